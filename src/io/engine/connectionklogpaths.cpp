// Series of structures in an engine log: points of a reaction path and their
// ordering, rigid and relaxed scans with their grids, and the steps of
// BOMD and ADMP trajectories with their energies and coordinates.
#include "io/engine/connectionklog.h"

#include "io/results/duvarresultdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/building/modcoord.h"
#include "rbuilder/building/modredundant.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/core/trace.h"
#include "utils/math/mathutil.h"
#include "utils/text/stringutil.h"

#include <QtDebug>

#include <climits>
#include <cmath>
#include <cstdio>

namespace {

// Skips the given number of fields and reads one number. Working on a copy lets one line be read
// several times at different fields, as the trajectory readers do for their energy lines.
bool ValueAfter(const char* line, int skip, double* value)
{
    char copy[CConnection::LineBufferSize];
    std::snprintf(copy, sizeof copy, "%s", line);
    return ReadDoubles(copy, value, 1, skip, nullptr) == 1;
}

// -1 marks an integer scan value that was not given, and HUGE_VAL below does the same for a
// double. Zero counts as set in both.
bool IsSet(int value)
{
    return value != -1;
}

bool IsSet(double value)
{
    return value != HUGE_VAL;
}

} // namespace

// Takes the reaction coordinate of one path point. If the line occurs more than once the last one
// holds; if it is absent the coordinate stays 0, which FinishIRC treats as the transition
// structure.
CError* CConnectionKLOG::Parse_IRC(const LogPartition& partition)
{
    CDuvarResultData* record = DuvarResultData();
    record->seriesCoordinate = 0.0;
    RestorePosition(partition.start);
    char line[LineBufferSize];
    bool atEnd = false;
    while (Before(SavePosition(), partition) && ReadLine(LineBufferSize, line, &atEnd)) {
        if (!HasText(line, "NET REACTION COORDINATE UP TO THIS POINT"))
            continue;
        double value = 0.0;
        // "NET REACTION COORDINATE UP TO THIS POINT = 0.1" has eight fields before the number, the
        // "=" included.
        if (!ValueAfter(line, 8, &value)) {
            CError* warning = GenWarningMessage(QStringLiteral("Unable to read data item"), true);
            warning->SetSource(QStringLiteral("CConnectionKLOG::Parse_IRC()"));
            return warning;
        }
        record->seriesCoordinate = value;
    }
    return nullptr;
}

// Works on all records together, so it has to run after Parse_IRC has set the coordinate of each.
// It first shifts the transition structure into the frame of the path, then orders the points
// along the path.
void CConnectionKLOG::FinishIRC(bool ircMax)
{
    std::vector<CDuvarResultData*> records;
    for (CResultData* record : m_Records) {
        if (record && record->AsDuvarResultData())
            records.push_back(record->AsDuvarResultData());
    }
    // With fewer than two points there is no path, and with a record of another kind the keys
    // would no longer match m_Records one to one.
    if (records.size() < 2 || records.size() != m_Records.size())
        return;
    CDuvarResultData* first = records.front();
    qCDebug(VelorixTrace, "FinishIRC:  reaction coordinate of the first point %f", first->seriesCoordinate);

    // The transition structure is printed in its own frame; the path points
    // have their centre at the origin. Move it there by the centre they share.
    if (first->atomList && first->atomList->Count() > 0 && std::fabs(first->seriesCoordinate) <= 1e-6) {
        // The order is the order of preference: the first kind of centre that fits is used and the
        // rest are not tried.
        const struct {
            int mode;
            const char* text;
        } centres[] = {
            { 2, "Shifting the origin of the TS geometry to the center of mass" },
            { 3, "Shifting the origin of the TS geometry to the center of nuclear charge" },
            { 0, "Shifting the origin of the TS geometry to the center of unweighted nuclei" },
        };
        for (const auto& centre : centres) {
            // Starts at the second record, as the first is the structure to be moved. One point
            // off the origin by more than 1e-4 rules this kind of centre out; a record without
            // atoms keeps zeros and does not object.
            bool atOrigin = true;
            for (std::size_t i = 1; i < records.size() && atOrigin; ++i) {
                double c[3] = { 0.0, 0.0, 0.0 };
                if (records[i]->atomList)
                    records[i]->atomList->GetCenter(c, centre.mode, true);
                qCDebug(VelorixTrace, "i = %d:  %f %f %f", int(i), c[0], c[1], c[2]);
                atOrigin = std::fabs(c[0]) <= 1e-4 && std::fabs(c[1]) <= 1e-4 && std::fabs(c[2]) <= 1e-4;
            }
            // If none of the three kinds fits, the first structure stays where it is.
            if (atOrigin) {
                qCDebug(VelorixTrace, "%s", centre.text);
                first->atomList->MoveCenterToOrigin(centre.mode);
                break;
            }
        }
    }

    // Keys stand in record order, one for each record, and SortRecords relies on that pairing.
    std::vector<double> keys;
    for (CDuvarResultData* record : records)
        keys.push_back(record->seriesCoordinate);
    if (!ircMax) {
        // The coordinate grows along the first branch and starts small again on the second, so the
        // first drop marks the turn. For 0, 0.1, 0.2, 0.1, 0.2 it is index 3. Index 0 cannot be a
        // drop and so serves as "none".
        std::size_t turn = 0;
        for (std::size_t i = 1; i < keys.size() && turn == 0; ++i) {
            if (keys[i] < keys[i - 1])
                turn = i;
        }
        // Without a drop the points already stand in rising order.
        if (turn == 0)
            return;
        // The second branch gets negative coordinates: the example becomes 0, 0.1, 0.2, -0.1,
        // -0.2, which places the branches on either side of zero. Key and record are changed
        // together so that they still agree after the sort.
        for (std::size_t i = turn; i < keys.size(); ++i) {
            keys[i] = -keys[i];
            records[i]->seriesCoordinate = keys[i];
        }
    }
    SortRecords(keys);
}

// Reads either of two tables, told apart by the heading: the definition with start, steps and step
// size, or the point with an index and a value for each variable. Both start with the variable's
// number.
void CConnectionKLOG::ReadRigidScanTable(const LogPartition& partition)
{
    CDuvarResultData* record = DuvarResultData();
    RestorePosition(partition.start);
    char line[LineBufferSize];
    bool atEnd = false;
    if (!ReadLine(LineBufferSize, line, &atEnd))
        return;
    const bool definition = HasText(line, "No. Steps") && HasText(line, "Step-Size");
    // Passes over the line between the heading and the first row.
    ReadLine(LineBufferSize, line, &atEnd);
    for (int i = 0;; ++i) {
        // The first line that is no row is put back, so the file is left right behind the table.
        const JFile::Position before = SavePosition();
        if (!Before(before, partition) || !ReadLine(LineBufferSize, line, &atEnd) || !StartsWithInteger(line)) {
            RestorePosition(before);
            return;
        }
        int variable = 0;
        if (definition) {
            double initial = 0.0;
            double stepSize = 0.0;
            int steps = 0;
            // The same limits as for a Z-matrix scan: the record stores steps + 1 points, which
            // must not overflow. A row "1 1.0 5 0.1" gives 6 points.
            if (std::sscanf(line, "%d %lf %d %lf", &variable, &initial, &steps, &stepSize) != 4 || steps < 0
                || steps == INT_MAX) {
                RestorePosition(before);
                return;
            }
            // Rows are expected in the order 1, 2, 3. A row whose number does not fit its place is
            // passed over, and the place still counts.
            if (variable == i + 1) {
                record->SetNumScanVar(i + 1);
                record->SetScanData(i, initial, steps + 1, stepSize);
            }
        } else {
            int index = 0;
            double value = 0.0;
            if (std::sscanf(line, "%d %d %lf", &variable, &index, &value) != 3) {
                RestorePosition(before);
                return;
            }
            if (variable == i + 1) {
                record->SetNumScanVar(i + 1);
                record->SetScanPoint(i, index, value);
            }
        }
    }
}

// Derives the scan variables from the stored ModRedundant text. Start values are measured on the
// record's present geometry, so the atoms must have been read before this is called.
void CConnectionKLOG::ReadModRedundantScan(bool bohr, bool radians)
{
    CDuvarResultData* record = DuvarResultData();
    if (!record || record->modRedundantInput.isEmpty() || !record->atomList)
        return;
    // The values are measured on a molecule that holds only the record's
    // atoms and cell: nothing is bonded, filled in or asked during the read.
    CMolecule molecule;
    molecule.AssignAtomList(record->atomList.get(), false);
    if (record->pbcData)
        molecule.SetPBCData(record->pbcData.get());
    CModRedundant coordinates(&molecule, nullptr, QStringLiteral("mod_redundant"));
    coordinates.ReadFromInput(record->modRedundantInput, bohr, radians);
    const int n = coordinates.ScanCount();
    if (n < 1)
        return;
    // Makes room for all variables before the loop fills them by index.
    record->SetNumScanVar(n);
    for (int i = 0; i < n; ++i) {
        CModCoord* coordinate = coordinates.ScanAt(i);
        // Stops at the first coordinate that cannot be used; those before it keep their data.
        if (!coordinate || !coordinate->IsValid())
            break;
        const double value = coordinate->CurrentValue(0);
        const int steps = coordinate->ScanSteps();
        // The measured value serves twice, as point 0 and as the start of the scan. Steps become
        // points by adding one, except at INT_MAX, where that would overflow.
        record->SetScanPoint(i, 0, value);
        record->SetScanData(i, value, steps < INT_MAX ? steps + 1 : steps, coordinate->ScanStepSize());
    }
}

// Spreads the scan definition of the first record over all structures, computing each value from
// start and step. It needs the definition to be complete and its point count to equal the number
// of structures; otherwise the records stay as they are.
void CConnectionKLOG::ProcessScan1D()
{
    CDuvarResultData* first = DuvarResultData(0);
    const int n = first->ScanNumSteps(0);
    const int index = first->ScanIndex(0);
    const double value = first->ScanValue(0);
    const double step = first->StepSize(0);
    if (!IsSet(n) || !IsSet(index) || !IsSet(value) || !IsSet(step) || n != m_StructureCount) {
        qCDebug(VelorixTrace, "ProcessScan1D - Bad Scan Data for head molecule");
        return;
    }
    // Bounded by the records as well, since there may be fewer of them than structures counted.
    for (int i = 0; i < n && i < int(m_Records.size()); ++i) {
        CDuvarResultData* record = m_Records[std::size_t(i)] ? m_Records[std::size_t(i)]->AsDuvarResultData() : nullptr;
        if (!record)
            continue;
        if (record->NumScanVar() != 1)
            record->SetNumScanVar(1);
        // With start 1.0, step 0.1 and 6 points, the record at index 5 gets 1.5.
        record->SetScanData(0, value + i * step, n, step);
        record->SetScanPoint(0, i, value + i * step);
        record->scanUsesCoordinate = true;
    }
}

// Does for two variables what ProcessScan1D does for one. The first variable is the inner one, so
// the structure at outer step j and inner step k is record j * nx + k.
void CConnectionKLOG::ProcessScanGrid()
{
    CDuvarResultData* first = DuvarResultData(0);
    const int nx = first->ScanNumSteps(0);
    const int ny = first->ScanNumSteps(1);
    const double vx = first->ScanValue(0);
    const double vy = first->ScanValue(1);
    const double hx = first->StepSize(0);
    const double hy = first->StepSize(1);
    // All records are checked before one is written. The product is formed in 64 bits because two
    // large int counts could overflow, and the record count must match because the loop below
    // indexes without a further check.
    if (!IsSet(nx) || !IsSet(ny) || !IsSet(first->ScanIndex(0)) || !IsSet(first->ScanIndex(1)) || !IsSet(vx)
        || !IsSet(vy) || !IsSet(hx) || !IsSet(hy) || nx < 1 || ny < 1
        || qint64(nx) * qint64(ny) != qint64(m_StructureCount) || m_Records.size() != std::size_t(m_StructureCount)) {
        qCDebug(VelorixTrace, "ProcessScanGrid - Bad Scan Grid Data for head molecule");
        return;
    }
    std::vector<std::pair<int, int>> keys;
    for (int j = 0; j < ny; ++j) {
        // Scanning back and forth means that with nx = 3 the second row holds the inner points 2,
        // 1, 0, while a rigid scan begins each row at 0 again.
        for (int k = 0; k < nx; ++k) {
            // A relaxed scan runs the inner coordinate back and forth.
            const int g = m_JobType == LogOptScan && j % 2 == 1 ? nx - 1 - k : k;
            CDuvarResultData* record = m_Records[std::size_t(j * nx + k)]->AsDuvarResultData();
            record->SetNumScanVar(2);
            record->SetScanData(0, vx + hx * g, nx, hx);
            record->SetScanData(1, vy + hy * j, ny, hy);
            record->SetScanGridPoint(g, j, vx + hx * g, vy + hy * j);
            // Added in record order, so that each key belongs to the record at the same index. The
            // sort then undoes the back and forth.
            keys.emplace_back(g, j);
        }
    }
    SortRecords(keys);
}

// Reads one trajectory step in two stages: first forward to the summary heading, then the values
// below it. Without a summary nothing is stored and the result is null. A missing number ends the
// read with a warning and keeps what was stored before.
CError* CConnectionKLOG::Parse_BOMD(const LogPartition& partition)
{
    CDuvarResultData* record = DuvarResultData();
    RestorePosition(partition.start);
    char line[LineBufferSize];
    bool atEnd = false;
    bool summary = false;
    while (!summary && Before(SavePosition(), partition) && ReadLine(LineBufferSize, line, &atEnd))
        summary = HasText(line, "Summary information for step");
    const auto missing = [this]() {
        CError* warning = GenWarningMessage(QStringLiteral("Unable to read data item"), true);
        warning->SetSource(QStringLiteral("CConnectionKLOG::Parse_BOMD()"));
        return warning;
    };
    while (summary && Before(SavePosition(), partition) && ReadLine(LineBufferSize, line, &atEnd)) {
        double a = 0.0;
        double b = 0.0;
        if (HasText(line, "Time (fs)")) {
            if (!ValueAfter(line, 2, &a))
                return missing();
            record->time = a;
        } else if (HasText(line, "EKin") && HasText(line, "EPot") && HasText(line, "ETot")) {
            // In "EKin = 0.1; EPot = -75.0; ETot = -74.9" the kinetic energy follows two fields
            // and the potential energy five.
            if (!ValueAfter(line, 2, &a) || !ValueAfter(line, 5, &b))
                return missing();
            record->nuclearKineticEnergy = a;
            record->energy = b;
            // This kind of step line gives no electronic part, so the field is set to zero instead
            // of being left as it was.
            record->electronicKineticEnergy = 0.0;
        } else if (HasText(line, "Total energy")) {
            if (!ValueAfter(line, 2, &a))
                return missing();
            record->totalEnergy = a;
        } else if (HasText(line, "Total angular momentum")) {
            if (!ValueAfter(line, 3, &a))
                return missing();
            record->totalAngularMomentum = a;
        } else if (HasText(line, "Cartesian coordinates:")) {
            // The heading has just been read, so the file stands at the first atom line, as
            // Parse_Coord requires.
            if (CError* error = Parse_Coord()) {
                error->SetSource(QStringLiteral("CConnectionKLOG::Parse_BOMD()"));
                return error;
            }
        } else if (HasText(line, "Predicted information for step") || HasText(line, "Final analysis for traj")
                   || HasText(line, "Trajectory summary")) {
            // Predicted values for the next step use similar lines; stopping here keeps them from
            // overwriting those of the summary.
            break;
        }
    }
    return nullptr;
}

// Reads one step from the start of the partition, without waiting for a summary heading as
// Parse_BOMD does. Where a quantity is printed more than once, the last value holds.
CError* CConnectionKLOG::Parse_ADMP(const LogPartition& partition)
{
    CDuvarResultData* record = DuvarResultData();
    RestorePosition(partition.start);
    char line[LineBufferSize];
    bool atEnd = false;
    const auto missing = [this]() {
        CError* warning = GenWarningMessage(QStringLiteral("Unable to read data item"), true);
        warning->SetSource(QStringLiteral("CConnectionKLOG::Parse_ADMP()"));
        return warning;
    };
    struct Trace
    {
        const char* marker;
        double* alpha; // null: the beta value alone
        double* beta;
    };
    // The pointers lead into the current record, so a matching line writes straight to its fields.
    // No marker is contained in another, so their order does not matter.
    const Trace traces[] = {
        { "Tr(PA)-NA", &record->alphaConservation, &record->betaConservation },
        { "Tr(PA**2-PA)", &record->alphaIdempotencyAverage, &record->betaIdempotencyAverage },
        { "Tr[(PA**2-PA)**2]", &record->alphaIdempotencyRMS, &record->betaIdempotencyRMS },
        { "Tr(PB)-NB", nullptr, &record->betaConservation },
        { "Tr(PB**2-PB)", nullptr, &record->betaIdempotencyAverage },
        { "Tr[(PB**2-PB)**2]", nullptr, &record->betaIdempotencyRMS },
    };
    while (Before(SavePosition(), partition) && ReadLine(LineBufferSize, line, &atEnd)) {
        double a = 0.0;
        double b = 0.0;
        double c = 0.0;
        const Trace* trace = nullptr;
        for (const Trace& candidate : traces) {
            if (HasText(line, candidate.marker)) {
                trace = &candidate;
                break;
            }
        }
        if (HasText(line, "Time (fs)")) {
            if (!ValueAfter(line, 2, &a))
                return missing();
            record->time = a;
        } else if (HasText(line, "EKinC") && HasText(line, "EKinPA") && HasText(line, "EKinPB")) {
            // The three energies follow 2, 5 and 8 fields. The last two are the electronic parts
            // and are stored as one sum.
            if (!ValueAfter(line, 2, &a) || !ValueAfter(line, 5, &b) || !ValueAfter(line, 8, &c))
                return missing();
            record->nuclearKineticEnergy = a;
            record->electronicKineticEnergy = b + c;
        } else if (HasText(line, "EKin") && HasText(line, "EPot") && HasText(line, "ETot")) {
            // Only the potential energy is taken here; the kinetic parts come from the line with
            // EKinC.
            if (!ValueAfter(line, 5, &a))
                return missing();
            record->energy = a;
        } else if (HasText(line, "Total energy")) {
            if (!ValueAfter(line, 2, &a))
                return missing();
            record->totalEnergy = a;
        } else if (HasText(line, "Total angular momentum")) {
            if (!ValueAfter(line, 3, &a))
                return missing();
            record->totalAngularMomentum = a;
        } else if (trace) {
            if (!ValueAfter(line, 2, &a))
                return missing();
            // An alpha line sets the beta field too, so a log without beta lines ends with equal
            // values. A beta line that follows replaces the beta field alone.
            if (trace->alpha)
                *trace->alpha = a;
            *trace->beta = a;
        } else if (HasText(line, "Integrand for the Velocity-Velocity Auto-Correlation  Function =")) {
            if (!ValueAfter(line, 2, &a))
                return missing();
            record->velocityAutocorrelation = a;
        } else if (HasText(line, "Cartesian coordinates:")) {
            if (CError* error = Parse_Coord()) {
                error->SetSource(QStringLiteral("CConnectionKLOG::Parse_ADMP()"));
                return error;
            }
        } else if (HasText(line, "Final analysis for traj") || HasText(line, "Trajectory summary")) {
            break;
        }
    }
    return nullptr;
}

// Reads positions into the current record's atom list, which must exist. The file has to stand at
// the first atom line. If a line fails, the atoms before it have already been moved, and the fatal
// error tells the caller not to use the structure.
CError* CConnectionKLOG::Parse_Coord()
{
    CDuvarResultData* record = DuvarResultData();
    CAtomList* list = record->atomList.get();
    char line[LineBufferSize];
    bool atEnd = false;
    const auto isCoordinateLine = [](const char* text) {
        return HasText(text, "X=") && HasText(text, "Y=") && HasText(text, "Z=");
    };
    // An empty list is sized from the text: the coordinate lines are counted, the file goes back
    // and the same lines are read again. A list that has atoms keeps its count, and the table must
    // then supply at least that many lines.
    if (list->Count() == 0) {
        const JFile::Position start = SavePosition();
        int count = 0;
        while (ReadLine(LineBufferSize, line, &atEnd) && isCoordinateLine(line))
            ++count;
        RestorePosition(start);
        list->Reset(count);
    }
    if (list->Count() > 0) {
        for (int i = 0; i < list->Count(); ++i) {
            double xyz[3];
            // In "I= 1 X= 0.5 Y= 0.0 Z= 0.0" the two skipped fields are "I=" and the atom number,
            // which would otherwise be taken for x.
            if (!ReadLine(LineBufferSize, line, &atEnd) || !isCoordinateLine(line)
                || ReadDoubles(line, xyz, 3, 2, nullptr) != 3) {
                CError* error = GenFatalMessage(QStringLiteral("Failure reading atomic coordinates"), true);
                error->SetSource(QStringLiteral("CConnectionKLOG::Parse_Coord()"));
                return error;
            }
            // The log prints these positions in bohr and the list holds angstrom: 0.5 becomes
            // about 0.26.
            list->AtomAt(i)->SetPosition(xyz[0] * BohrToAngstrom, xyz[1] * BohrToAngstrom, xyz[2] * BohrToAngstrom);
        }
    }
    list->SetCoordinateSource(4);
    return nullptr;
}
