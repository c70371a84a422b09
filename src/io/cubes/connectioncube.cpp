/*
 * Turns a cube file's header into a connection with one result record holding the atoms. The
 * constructor does all the work and reports failure through fatal messages, leaving an object that
 * still has to be destroyed to release the shared file.
 */
#include "io/cubes/connectioncube.h"

#include "io/cubes/cubefile.h"
#include "io/cubes/cubefilefactory.h"
#include "io/results/resultdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"

namespace {

const char* const CubeReadSource = "Reading Cube File";

} // namespace

CConnectionCUBE::CConnectionCUBE(const QString& path, const CFileOpenInfo& request, bool warnUnfinished)
    : CConnection(path, request, warnUnfinished)
{
    // Stored in the member before any check, so that the destructor gives the file back after the
    // early returns below too.
    cubeFile = CCubeFileFactory::Get(path);
    if (!cubeFile) {
        GenFatalMessage(QStringLiteral("Creating cube object"), false)->SetSource(QLatin1String(CubeReadSource));
        return;
    }
    const QString cubeError = cubeFile->ErrorText();
    if (cubeFile->PointCount1() == 0 || cubeFile->ValuesPerPlane() == 0 || !cubeError.isEmpty()) {
        GenFatalMessage(cubeError, false)->SetSource(QLatin1String(CubeReadSource));
        return;
    }

    m_StructureCount = m_RecordCount = 1;
    if (CError* error = AllocateResultData()) {
        if (error->Severity() == CError::Information)
            return;
    }
    CResultData* record = GetResultData(1);
    const int atomCount = cubeFile->AtomCount();
    CAtomList* list = record->atomList.get();
    list->Reset(atomCount);
    for (int i = 0; i < atomCount; ++i) {
        const CCubeFile::Vector3 position = cubeFile->AtomPosition(i);
        CAtom* atom = list->AtomAt(i);
        atom->SetAtomicNumber(cubeFile->AtomicNumber(i));
        atom->SetPosition(position[0], position[1], position[2]);
    }
    record->hasSurfaceData = true;
    // Set last: after an early return the type stays as the base class left it.
    m_FileType = FileTypeCode;
}

CConnectionCUBE::~CConnectionCUBE()
{
    CCubeFileFactory::Release(cubeFile);
    cubeFile = nullptr;
}
