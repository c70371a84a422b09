#ifndef VELORIX_TESTS_DIALOGS_SURFACES_SURFDIALOGSUPPORT_H
#define VELORIX_TESTS_DIALOGS_SURFACES_SURFDIALOGSUPPORT_H

#include "../../main/jobrunfixture.h"
#include "../../rbuilder/resultsupport.h"

#include "dialogs/surfaces/surfdialog.h"
#include "graphics/surfaces/cube.h"
#include "io/cubes/cubefile.h"
#include "io/results/duvarresultdata.h"
#include "main/app/gapp.h"
#include "main/jobs/job.h"
#include "main/jobs/voxmakejob.h"
#include "rbuilder/molecule/molecule.h"

#include <QAction>
#include <QListWidget>
#include <QPointer>

namespace surfdialogs {

// A molecule whose result record comes from a file of a chosen type, a
// surfaces dialog (without a view window) bound to it, and the cube
// utilities as recording stand-ins that hand back a small density cube.
class SurfDialogTest : public JobRunFixture
{
protected:
    void SetUp() override
    {
        JobRunFixture::SetUp();
        if (HasFatalFailure())
            return;
        UseEngineDirectory();
        qputenv("VX_TEST_CUBE", QFile::encodeName(DensityFixture()));
        qunsetenv("VX_TEST_OUT");
    }
    void TearDown() override
    {
        delete m_dialog.data();
        delete m_molecule.data();
        testresults::CloseAllConnections();
        JobRunFixture::TearDown();
    }

    static QString DensityFixture() { return testsupport::TestDataPath(QStringLiteral("io/cube/density.cube")); }

    // A copy of the density cube at the relative path.
    QString CubeCopy(const QString& relative)
    {
        const QString path = MakeFile(relative);
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(DensityFixture(), path));
        return path;
    }

    // Gives the molecule a result record read from a file of the type (9
    // cube, 8 checkpoint); an engine record when engine is set.
    CResultData* Attach(int fileType, bool engine = false)
    {
        const QString path = fileType == 9 ? CubeCopy(QStringLiteral("calc/result.cube"))
                                           : MakeFile(QStringLiteral("calc/result.fchk"), "checkpoint");
        CResultData* record = engine ? testresults::EngineRecord({{8, 0, 0, 0}, {1, 1, 0, 0}})
                                     : testresults::Record({{8, 0, 0, 0}, {1, 1, 0, 0}});
        record->hasSurfaceData = true;
        EXPECT_NE(testresults::OpenRecords(fileType, 0, {record}, path), nullptr);
        m_molecule->SetResultData(record, false, true);
        return m_molecule->ResultData();
    }

    // As Attach; an engine record gets the counts of a closed-shell molecule
    // with total densities, so that its functions can be chosen.
    CResultData* AttachWithDensities(int fileType, bool engine)
    {
        CResultData* record = Attach(fileType, engine);
        if (CDuvarResultData* results = record->AsDuvarResultData()) {
            results->numAlphaElectrons = results->numBetaElectrons = 5;
            results->numBasisFunctions = 10;
            results->totalDensities = 1;
        }
        return record;
    }

    // The cube utility command can be built, or cannot.
    void UseVoxmake(bool available)
    {
        if (available)
            UseCustomCommand(JobKind::Voxmake, Stub("stubvoxutility.sh")
                                                   + QStringLiteral(" @MEMORY @KIND @INFILE @OUTFILE @NPTS @HEADER"));
        else
            SetExecutionMode(JobKind::Voxmake, 1);
        ASSERT_EQ(CheckVoxmakeCommand(true), available);
    }

    // A cube as a finished job hands it over: a temporary file of its own.
    CCube* Generated(const QString& name = QStringLiteral("tmp/ab123.cub"))
    {
        CCube* cube = ReadGeneratedCube(CubeCopy(name));
        m_molecule->AddCubeSlot(cube);
        return cube;
    }

    CSurfDialog* Bind()
    {
        if (!m_dialog)
            m_dialog = new CSurfDialog(nullptr, nullptr, "surf_dialog");
        m_dialog->SetMolecule(m_molecule.data());
        return m_dialog.data();
    }

    bool CubeEntryEnabled(int id) const { return m_dialog->CubeMenuAction(id)->isEnabled(); }
    bool SurfaceEntryEnabled(int id) const { return m_dialog->SurfaceMenuAction(id)->isEnabled(); }
    void Select(QListWidget* list, int row) const { list->setCurrentRow(row); }

    QPointer<CMolecule> m_molecule = new CMolecule;
    QPointer<CSurfDialog> m_dialog;
};

} // namespace surfdialogs

#endif
