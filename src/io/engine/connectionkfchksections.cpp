// Section readers of the formatted checkpoint file: coordinates, the cell
// vectors, the gradient norm, atomic charges and NMR shielding tensors.
#include "io/engine/connectionkfchk.h"

#include "io/results/duvarresultdata.h"
#include "io/results/nmrdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/mmdata.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/core/trace.h"
#include "utils/math/eigenvalues.h"

#include <QtDebug>

#include <cmath>

namespace {
// Atomic units of magnetic shielding to ppm: 10^6 alpha^2, 1/alpha = 137.03599976.
constexpr double ShieldingToPPM = 53.251353995053925;
} // namespace

// These readers pull numbers one at a time from the stream that ReadTokenReal advances, so a
// reader has to consume its whole array even when the values are thrown away. ReadCoordinates goes
// on to ReadCellVectors for a geometry of a series, whose translation vectors follow its atoms,
// and ReadGradient counts the same extra rows. The charge and shielding readers keep their results
// in the record passed in but raise or clear the availability flag on m_Current. A null return
// means success.
CError* CConnectionKFCHK::ReadCoordinates(CDuvarResultData* record, bool keepExisting, bool withCellVectors)
{
    // The file's own geometry or one of the geometries of a series.
    const QString label
        = withCellVectors ? QStringLiteral("Geometries") : QStringLiteral("Current cartesian coordinates");
    CAtomList* list = record->atomList.get();
    const int n = list->Count();
    for (int atom = 0; atom < n; ++atom) {
        double xyz[3];
        for (double& value : xyz) {
            // A coordinate that does not read would put the atom at a place
            // the file never gave.
            if (!ReadTokenReal(value))
                return BadData(label);
            value *= BohrToAngstrom;
        }
        // The test sits after the read: with keepExisting the three numbers are still consumed, so
        // the next geometry of the array starts at the right token.
        if (!keepExisting)
            list->AtomAt(atom)->SetPosition(xyz);
    }
    CError* error = nullptr;
    if (withCellVectors)
        error = ReadCellVectors(record, keepExisting);
    list->SetCoordinateSource(4);
    return error;
}

// Consumes three numbers per periodic direction, for instance 6 for a two-dimensional cell, and
// none when the record has no cell or its dimension is 0. The cell's dimension must therefore be
// known before the first geometry is read.
CError* CConnectionKFCHK::ReadCellVectors(CDuvarResultData* record, bool readOnly)
{
    CPBCData* cell = record->pbcData.get();
    if (!cell || cell->LatticeDimension() == 0)
        return nullptr;
    const int dimension = cell->LatticeDimension();
    double vectors[3][3] = {};
    for (int i = 0; i < dimension; ++i) {
        for (double& value : vectors[i]) {
            if (!ReadTokenReal(value))
                return FatalText(QStringLiteral("The PBC translation vector data is invalid."));
        }
    }
    // Leaves only after the numbers are consumed, with the cell untouched.
    if (readOnly)
        return nullptr;
    // Group number 1 has no symmetry beyond the translations, so it ties none of the vectors
    // placed below to another.
    cell->SetActiveSpaceGroup(cell->SpaceGroupIdForNumber(dimension, 1), false, nullptr);
    cell->SetActivePossibleSpaceGroupByNumber(1, false, dimension);
    cell->PlaceTV(CPBCVert::O, 0.0, 0.0, 0.0, false, false);
    bool placed = true;
    for (int i = 0; i < dimension; ++i) {
        // The last vector alone passes true as the fifth argument, and placed keeps the result of
        // that last call for the check below. With dimension 3 this is i = 2, vertex A + 2.
        placed = cell->PlaceTV(CPBCVert::A + i, vectors[i][0] * BohrToAngstrom, vectors[i][1] * BohrToAngstrom,
                               vectors[i][2] * BohrToAngstrom, i + 1 == dimension, false);
    }
    if (!placed || !cell->IsRightHanded())
        return FatalText(QStringLiteral("The PBC translation vectors do not correspond to a right-handed system."));
    // Needs both the finished cell and the atom positions, which ReadCoordinates has stored by
    // now.
    cell->DetectSymmetryImages(record->atomList.get());
    return nullptr;
}

// Reduces the array to its root mean square; the single components are not kept. One atom with
// 0.01, 0.02 and 0.02 gives a sum of 0.0009, divided by 3 is 0.0003, and a norm of about 0.0173.
CError* CConnectionKFCHK::ReadGradient(CDuvarResultData* record, bool readOnly, bool withCellVectors)
{
    const QString label
        = withCellVectors ? QStringLiteral("Gradient at each geome") : QStringLiteral("Cartesian Gradient");
    int extra = 0;
    if (withCellVectors && record->pbcData)
        extra = record->pbcData->LatticeDimension();
    // Widened before the multiplication so that it cannot overflow an int. Two atoms in a
    // three-dimensional cell give 3 * (2 + 3) = 15 values, and the cell rows enter the mean like
    // atoms.
    const qint64 count = 3 * (qint64(record->atomList->Count()) + extra);
    double sum = 0.0;
    for (qint64 i = 0; i < count; ++i) {
        double value = 0.0;
        if (!ReadTokenReal(value))
            return BadData(label);
        sum += value * value;
    }
    if (!readOnly && count > 0)
        record->rmsGradientNorm = std::sqrt(sum / double(count));
    return nullptr;
}

// Kind 1 selects Mulliken, 3 ESP, and any other value the NPA slot with the NBO flag. A failure is
// returned as a warning, not as a fatal error.
CError* CConnectionKFCHK::Read_Duvar_Charge_Data(CDuvarResultData* record, int kind)
{
    const int slot = kind == 1 ? CMMData::Mulliken : kind == 3 ? CMMData::ESP : CMMData::NPA;
    // A pointer to member lets the one assignment after the loop serve all three flags, for
    // success and failure alike.
    bool CResultData::*flag = kind == 1   ? &CResultData::hasMullikenCharges
                              : kind == 3 ? &CResultData::hasESPCharges
                                          : &CResultData::hasNBOCharges;
    const QString name = kind == 1 ? QStringLiteral("Mulliken") : kind == 3 ? QStringLiteral("ESP")
                                                                            : QStringLiteral("NBO");
    CAtomList* list = record->atomList.get();
    bool ok = list->Count() > 0;
    if (!ok)
        qCDebug(VelorixTrace, "Parse_Duvar_Charge_Data:  Atomlist not initialized");
    for (int i = 0; ok && i < list->Count(); ++i) {
        CAtom* atom = list->AtomAt(i);
        double charge = 0.0;
        // Atoms with number 110 have no entry in the array: they get charge 0 and consume no
        // token. Reading one for them would shift the charges of all later atoms.
        if (atom->AtomicNumber() != 110 && !ReadTokenReal(charge)) {
            ok = false;
            break;
        }
        // The data is changed in a copy and written back whole, so the charges in the other slots
        // survive.
        CMMData data = atom->GetMMData();
        data.SetCharge(slot, charge);
        atom->SetMMData(data);
    }
    m_Current->*flag = ok;
    if (ok)
        return nullptr;
    CError* warning = GenWarningMessage(QStringLiteral("Error reading %1 atomic charge data").arg(name), true);
    warning->SetSource(QStringLiteral("CConnectionKFCHK::Read_Duvar_Charge_Data()"));
    return warning;
}

CError* CConnectionKFCHK::Read_NMR_data(CDuvarResultData* record)
{
    CAtomList* list = record->atomList.get();
    const int n = list->Count();
    if (n == 0)
        return GenWarningMessage(QStringLiteral("Uninitialized Geometry"), true);
    if (!record->nmrData)
        record->nmrData = std::make_unique<NmrData>();
    const QString method = record->route.contains(QLatin1String("mp2")) ? QStringLiteral("MP2 GIAO Magnetic shielding")
                                                                         : QStringLiteral("SCF GIAO Magnetic shielding");
    // The set joins the record before its values are read, which is why a failure below has to
    // take nmrData down again.
    record->nmrData->push_back(std::make_unique<NmrDataSet>(n, method));
    NmrDataSet* set = record->nmrData->back().get();
    // Atoms are numbered from 1 here, so n + 1 entries are needed and entry 0 stays unused.
    if (set->atoms.empty())
        set->atoms.resize(std::size_t(n) + 1);
    if (set->tensors.empty())
        set->tensors.resize(std::size_t(n) + 1);
    for (int i = 1; i <= n; ++i) {
        const CAtom* atom = list->AtomAt(i - 1);
        if (atom->AtomicNumber() == 110)
            continue;
        double t[3][3];
        for (auto& row : t) {
            for (double& value : row) {
                if (!ReadTokenReal(value)) {
                    CError* error = FatalText(QStringLiteral("NMR shielding data is invalid."));
                    error->SetSource(QStringLiteral("CConnectionKFCHK::Read_NMR_data()"));
                    m_Current->hasNMRData = false;
                    // Drops the whole container, including sets added by earlier calls, to match
                    // the cleared flag.
                    record->nmrData.reset();
                    return error;
                }
                value *= ShieldingToPPM;
            }
        }
        // Averages the tensor with its transpose, because the Jacobi method needs a symmetric
        // matrix: 10 and 14 across the diagonal both become 12. The diagonal does not change, so
        // the isotropic value can be taken from t.
        double s[3][3];
        for (int j = 0; j < 3; ++j) {
            for (int k = 0; k < 3; ++k)
                s[j][k] = (t[j][k] + t[k][j]) / 2.0;
        }
        double* rows[3] = { s[0], s[1], s[2] };
        double eigenvalues[3] = { 0.0, 0.0, 0.0 };
        NmrTensor& tensor = set->tensors[std::size_t(i)];
        // On a negative result the eigenvalues and vectors of this tensor are not written, but the
        // atom's entry below still is.
        if (JacobiDiagonalize(3, rows, eigenvalues, 1e-12, 1) >= 0) {
            for (int k = 0; k < 3; ++k) {
                tensor.eigenvalues[std::size_t(k)] = eigenvalues[k];
                // Vector k is column k of the rotated matrix; stored row by row.
                for (int j = 0; j < 3; ++j)
                    tensor.eigenvectors[std::size_t(k)][std::size_t(j)] = s[j][k];
            }
        }
        NmrAtomData& entry = set->atoms[std::size_t(i)];
        entry.atomicNumber = atom->AtomicNumber();
        entry.atomNumber = i;
        entry.isotropic = (t[0][0] + t[1][1] + t[2][2]) / 3.0;
        // Points into set->tensors, so that vector must not be resized once entries are filled.
        entry.tensor = &tensor;
    }
    m_Current->hasNMRData = true;
    return nullptr;
}
