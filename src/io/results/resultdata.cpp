/*
 * Holds the parts of a result record common to the engines: its tie to the connection, the casts
 * to the engine records, the predicates and the orbital electron count. Questions about the file
 * go to the connection and get a neutral answer once that is gone. Engine-specific predicates
 * first cast by resultType, so a plain record answers false to them. The orbital helpers work in
 * sequence: count the missing electrons, then either book them as frozen core or drop the lists.
 */
#include "io/results/resultdata.h"

#include "dialogs/orbitals/molist.h"
#include "io/connection/connection.h"
#include "io/results/duvarresultdata.h"
#include "io/results/orlexresultdata.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/core/messagebox.h"

#include <cstdlib>

CResultData::CResultData()
    : atomList(std::make_unique<CAtomList>())
{
}

CResultData::~CResultData()
{
    // A record still held by its connection leaves the connection's array
    // with it, so the array never keeps a pointer to a deleted record.
    if (connection)
        connection->ForgetResultData(this);
}

void CResultData::SetConnection(CConnection* owner)
{
    // The old connection must forget the record before the pointer changes, since afterwards
    // nothing here leads back to it. Setting the same owner again skips this, so the record keeps
    // its place in the array.
    if (connection && connection != owner)
        connection->ForgetResultData(this);
    connection = owner;
}

void CResultData::AllocUVVisData(int n)
{
    // The old table is freed first, so its rows do not survive a call with n <= 0, and pointers
    // obtained from UVVisData before the call become invalid.
    uvVisTable.reset();
    if (n > 0)
        uvVisTable = std::make_unique<CUVVisTable>(n);
}

CDuvarResultData* CResultData::AsDuvarResultData()
{
    // The static_cast is valid only if resultType matches the real class, so code 1 may be set on
    // no other kind of record.
    return resultType == 1 ? static_cast<CDuvarResultData*>(this) : nullptr;
}

const CDuvarResultData* CResultData::AsDuvarResultData() const
{
    return resultType == 1 ? static_cast<const CDuvarResultData*>(this) : nullptr;
}

COrlexResultData* CResultData::AsOrlexResultData()
{
    return resultType == 2 ? static_cast<COrlexResultData*>(this) : nullptr;
}

const COrlexResultData* CResultData::AsOrlexResultData() const
{
    return resultType == 2 ? static_cast<const COrlexResultData*>(this) : nullptr;
}

CVibData* CResultData::VibData(int i) const
{
    // The test for i >= 0 must come before the conversion to size_t, which would turn -1 into a
    // huge index.
    return i >= 0 && i < VibDataCount() ? vibDataSets[std::size_t(i)].get() : nullptr;
}

CVibData* CResultData::IsotopologueVibData(int i) const
{
    // Null has two meanings here: an index out of range, or an entry whose base set has not been
    // stored yet.
    return i >= 0 && i < int(isotopologueVibDataSets.size()) ? isotopologueVibDataSets[std::size_t(i)].get()
                                                              : nullptr;
}

bool CResultData::FileExists() const
{
    // The QPointer turns null when the connection is destroyed, so this test also covers a record
    // that outlives its connection.
    return connection && connection->FileExists();
}

bool CResultData::CanViewFile() const
{
    return connection && connection->CanViewFile();
}

bool CResultData::CanStreamFile() const
{
    return connection && connection->CanStreamFile();
}

bool CResultData::HasRelatedFiles() const
{
    return connection && connection->HasRelatedFiles();
}

QStringList CResultData::RelatedFiles() const
{
    return connection ? connection->RelatedFiles() : QStringList();
}

bool CResultData::IsTempFile() const
{
    return connection && connection->IsTempFile();
}

bool CResultData::HasTempFiles() const
{
    return connection && connection->HasTempFiles();
}

QStringList CResultData::TempFiles() const
{
    return connection ? connection->TempFiles() : QStringList();
}

QString CResultData::FileName(bool fullPath) const
{
    return connection ? connection->FileName(fullPath) : QString();
}

QString CResultData::FilePath() const
{
    return connection ? connection->FilePath() : QString();
}

int CResultData::FileType() const
{
    return connection ? connection->FileType() : 0;
}

JFile* CResultData::File() const
{
    return connection ? connection->File() : nullptr;
}

bool CResultData::HasCharges() const
{
    return hasCoulsonCharges || hasMullikenCharges || hasAPTCharges || hasESPCharges || hasNBOCharges
        || hasMMCharges || hasAIMCharges;
}

bool CResultData::HasDipoleVector() const
{
    // One unset component is enough to make the vector unusable; the magnitude is tested
    // separately by HasDipoleMoment.
    return dipole[0] != HUGE_VAL && dipole[1] != HUGE_VAL && dipole[2] != HUGE_VAL;
}

bool CResultData::HasIncidentFrequencySets() const
{
    for (const auto& set : vibDataSets) {
        // Static-limit sets carry -1 and a zero frequency is static as well, so only values above
        // 0 count.
        if (set && set->incidentFrequency > 0.0)
            return true;
    }
    return false;
}

bool CResultData::HasOptimization() const
{
    const CDuvarResultData* duvar = AsDuvarResultData();
    // The flag alone is not enough: without an energy the record does not count as an
    // optimization.
    return duvar && duvar->hasOptimization && duvar->energy != HUGE_VAL;
}

bool CResultData::HasIRC() const
{
    // Each engine record keeps its own flag for this path, so the type decides which one is read.
    if (const CDuvarResultData* duvar = AsDuvarResultData())
        return duvar->hasIRC;
    if (const COrlexResultData* orlex = AsOrlexResultData())
        return orlex->hasIRCPath;
    return false;
}

bool CResultData::HasTrajectory() const
{
    const CDuvarResultData* duvar = AsDuvarResultData();
    return duvar && duvar->trajectoryNumber > 0;
}

bool CResultData::HasSDPath() const
{
    const COrlexResultData* orlex = AsOrlexResultData();
    return orlex && orlex->hasSDPath;
}

bool CResultData::HasAnnealing() const
{
    const COrlexResultData* orlex = AsOrlexResultData();
    return orlex && orlex->hasAnnealing;
}

bool CResultData::HasChainCoordinate() const
{
    const COrlexResultData* orlex = AsOrlexResultData();
    return orlex && orlex->hasChainCoordinate;
}

bool CResultData::HasSummary() const
{
    // Without a connection FileType returns 0, which falls to the default and gives false.
    switch (FileType()) {
    case 2: case 3: case 4: case 6: case 7: case 8:
        return true;
    default:
        return false;
    }
}

bool CResultData::CanMakeSurfaces() const
{
    // File type 9 qualifies even when hasSurfaceData is not set, but the file itself must still
    // exist.
    return FileExists() && (hasSurfaceData || FileType() == 9);
}

// Requires atomList and alphaMOs to be non-null. The 0.001 guards the truncation to an integer: a
// nuclear charge summed to 9.9999 becomes 10, not 9. With charge 1 the atoms then need 9
// electrons, and lists holding 7 leave 2 missing.
qint64 CResultData::MissingOrbitalElectrons(int* listMultiplicity) const
{
    // In 64 bits: a charge read from a damaged file can be any int.
    const qint64 needed = qint64(atomList->TotalNuclearCharge() + 0.001) - charge;
    qint64 held = alphaMOs->ElectronCount();
    if (betaMOs) {
        // With separate lists the multiplicity follows from the difference in occupied orbitals: 5
        // alpha and 4 beta give 1 + 1 = 2, a doublet.
        held += betaMOs->ElectronCount();
        *listMultiplicity = 1 + std::abs(betaMOs->OccupiedCount() - alphaMOs->OccupiedCount());
    } else {
        *listMultiplicity = 1 + alphaMOs->SinglyOccupiedCount();
    }
    return needed - held;
}

void CResultData::SetFrozenCore(int missingElectrons)
{
    if (missingElectrons == 0)
        return;
    if (betaMOs) {
        // For 5 missing electrons alpha gets 2 + 1 = 3 and beta 2, so the two shares add up to the
        // whole.
        alphaMOs->SetFrozenCoreElectrons(missingElectrons / 2 + missingElectrons % 2);
        betaMOs->SetFrozenCoreElectrons(missingElectrons / 2);
    } else {
        alphaMOs->SetFrozenCoreElectrons(missingElectrons);
    }
}

void CResultData::DropOrbitals(const QString& warning)
{
    report_warning_mb(QStringLiteral("MO Data"), warning, 1);
    // Both lists go together, because a beta list has no meaning without its alpha list; later
    // code must test alphaMOs before counting electrons.
    alphaMOs.reset();
    betaMOs.reset();
}
