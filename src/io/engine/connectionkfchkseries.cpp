// The multi-geometry arrays of a formatted checkpoint file (optimisations,
// trajectories, series of optimisations, reaction paths): one record per
// geometry, the file's descriptive data given to every record, and the
// points of a reaction path sorted by their coordinate.
#include "io/engine/connectionkfchk.h"

#include "io/results/duvarresultdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atomlist.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

// Each array is read geometry by geometry: ReadSeriesLine recognises a header and works out how
// many geometries g it covers, SeriesTarget names the record that takes geometry k, and one of
// three readers consumes its numbers. The file's own record may be among the targets; it is then
// read past without replacing what it already holds of energy, coordinates and gradient.
// PropagateResultData and SortRecordsBySeriesCoordinate work on the finished m_Records, the sort
// relying on the seriesCoordinate values set while reading.
CDuvarResultData* CConnectionKFCHK::SeriesTarget(int point, int k, int g, bool* isCurrent)
{
    CDuvarResultData* target = nullptr;
    if (m_SeriesKind == 3) {
        // For kind 3 only the last geometry of an optimisation gets a record. With point 2 and g =
        // 5, k = 0 to 3 go to the scratch record and k = 4 goes to record 1 with series coordinate
        // 2.
        if (k == g - 1) {
            target = DuvarResultData(point - 1);
            if (target)
                target->seriesCoordinate = point;
        } else {
            target = m_PointScratch.get();
        }
    } else {
        // Null for a k beyond the records; ReadSeriesLine turns that into an error.
        target = k < int(m_Records.size()) ? DuvarResultData(k) : nullptr;
        if (target && m_SeriesKind == 1)
            target->seriesCoordinate = k + 1;
    }
    // Selecting a record makes it the base's current one; the file's own
    // record stays current for the sections after the array.
    m_CurrentRecord = m_Current;
    *isCurrent = target == m_Current;
    return target;
}

// Returns null both for a line that is no wanted header and for an array read in full. After a
// match the array's numbers have been consumed from the stream.
CError* CConnectionKFCHK::ReadSeriesLine(const char* line)
{
    // While either count is negative no header is considered, so the lines that give the counts
    // have to come before the arrays.
    if (m_ResultsPerGeometry < 0 || m_ValuesPerGeometry < 0)
        return nullptr;
    // Every geometry must be Cartesian: 4 atoms and 3 translation vectors need 3 * (3 + 4) = 21
    // values. The readers count on exactly this layout.
    if (qint64(m_ValuesPerGeometry) != 3 * (qint64(m_TranslationVectorCount) + m_AtomCount))
        return FatalText(
            QStringLiteral("BOMD/ADMP/Scan/Opt/IRC multi-geometry data cannot accpet internal coordinates"));
    QString message;
    int value = 0;
    int g = m_StructureCount;
    int point = 0;
    if (m_SeriesKind == 2) {
        // The header names its trajectory. One without the label, or with another number than the
        // selected trajectory, is passed over without reading its array.
        if (!ReadIntegerLabel(line, "Traj num", message, value, 2, -1))
            return nullptr;
        if (!message.isEmpty())
            return FatalText(message);
        if (value != m_SelectedTrajectory)
            return nullptr;
    } else if (m_SeriesKind == 3) {
        if (!ReadIntegerLabel(line, "Opt point", message, value, 2, -1))
            return nullptr;
        if (!message.isEmpty())
            return FatalText(message);
        // Points count from 1. The second bound guards the lookup of point - 1 in
        // m_GeometriesPerJob, which can be shorter than the structure count.
        if (value < 1 || value > m_StructureCount || std::size_t(value) > m_GeometriesPerJob.size())
            return nullptr;
        point = value;
        // Each optimisation has its own number of geometries, so g replaces the structure count
        // for this array.
        g = m_GeometriesPerJob[std::size_t(point - 1)];
    }
    const qint64 geometries = g;
    enum { None, Results, Geometries, Gradients } kind = None;
    // Matches a label and checks its count against geometries times values: 10 geometries of 21
    // values must announce 210. A mismatch is reported through message, not through the return
    // value.
    const auto expect = [&](const char* label, int skip, qint64 perGeometry) {
        const qint64 expected = geometries * perGeometry;
        // An expected count beyond an int matches no count the file can give.
        return ReadIntegerLabel(line, label, message, value, skip, expected > INT_MAX ? -2 : int(expected));
    };
    if (expect("Results for each geome", 7, m_ResultsPerGeometry))
        kind = Results;
    else if (expect("Geometries", 4, m_ValuesPerGeometry))
        kind = Geometries;
    else if (expect("Gradient at each geome", 7, m_ValuesPerGeometry))
        kind = Gradients;
    if (kind == None)
        return nullptr;
    if (!message.isEmpty())
        return FatalText(message);
    for (int k = 0; k < g; ++k) {
        bool isCurrent = false;
        CDuvarResultData* target = SeriesTarget(point, k, g, &isCurrent);
        // Skipping a geometry without a record would leave its numbers in the stream and shift all
        // that follow, so the array fails instead.
        if (!target)
            return BadData(kind == Results ? QStringLiteral("Results for each geome")
                           : kind == Geometries ? QStringLiteral("Geometries")
                                                : QStringLiteral("Gradient at each geome"));
        // isCurrent goes in as keepExisting or readOnly: the numbers of the file's own record are
        // consumed, but its positions, cell and gradient norm stay as they were.
        CError* error = kind == Results      ? ReadGeometryResults(target, isCurrent)
                        : kind == Geometries ? ReadCoordinates(target, isCurrent, true)
                                             : ReadGradient(target, isCurrent, true);
        if (error)
            return error;
    }
    return nullptr;
}

// Builds a list of destinations in the order of the file's values, then fills it in one loop. The
// order of each list is therefore part of the file format and must not be rearranged.
CError* CConnectionKFCHK::ReadGeometryResults(CDuvarResultData* record, bool isCurrent)
{
    std::vector<double*> targets;
    double dropped = 0.0;
    double energy = 0.0;
    // For the file's own record the energy goes to a local that is then forgotten; the other
    // listed fields are still written.
    double* energyTarget = isCurrent ? &energy : &record->energy;
    if (m_SeriesKind == 2) {
        targets = { &record->time,
                    &record->seriesCoordinate,
                    &record->nuclearKineticEnergy,
                    &record->electronicKineticEnergy,
                    energyTarget,
                    &dropped,
                    &record->totalEnergy,
                    &record->totalAngularMomentum,
                    &record->alphaConservation,
                    &record->alphaIdempotencyAverage,
                    &record->alphaIdempotencyRMS,
                    &record->betaConservation,
                    &record->betaIdempotencyAverage,
                    &record->betaIdempotencyRMS,
                    &record->velocityAutocorrelation };
    } else if (m_SeriesKind == 4) {
        targets = { energyTarget, &record->seriesCoordinate };
    } else {
        // Kinds 1 and 3 take the energy alone; their series coordinate comes from SeriesTarget.
        targets = { energyTarget };
    }
    // Values past the results per geometry belong to the next geometry.
    if (int(targets.size()) > m_ResultsPerGeometry)
        targets.resize(std::size_t(std::max(0, m_ResultsPerGeometry)));
    // A result that does not read would stand as a value the file never
    // gave: it fails like every other array value.
    for (double* target : targets) {
        if (!ReadTokenReal(*target))
            return BadData(QStringLiteral("Results for each geome"));
    }
    // Consumes the results that have no destination. With 17 results per geometry and the 15
    // destinations of kind 2, two more are read and dropped.
    for (int i = int(targets.size()); i < m_ResultsPerGeometry; ++i) {
        if (!ReadTokenReal(dropped))
            return BadData(QStringLiteral("Results for each geome"));
    }
    return nullptr;
}

// Gives every other record what the file states only once. Positions, energies and series values
// are not touched, since they belong to the single geometry.
void CConnectionKFCHK::PropagateResultData()
{
    CDuvarResultData* current = m_Current;
    if (!current)
        return;
    CAtomList* source = current->atomList.get();
    const CAtomGroupList& groups = source->GetGroups();
    // One counterpoise, fragment or guess group alone does not ask for a copy, but a single freeze
    // group does.
    const bool copyGroups = groups.CountUsedCounterpoiseGroups(source, true) > 1
        || groups.CountUsedFragments(source) > 1 || groups.CountUsedInitialGuessGroups(source, true) > 1
        || groups.CountUsedFreezeGroups(source) > 0;
    for (CResultData* other : m_Records) {
        CDuvarResultData* record = other ? other->AsDuvarResultData() : nullptr;
        if (!record || record == current)
            continue;
        record->trajectoryNumber = current->trajectoryNumber;
        record->hasOptimization = current->hasOptimization;
        record->hasScan = current->hasScan;
        record->hasIRC = current->hasIRC;
        record->title = current->title;
        record->method = current->method;
        record->route = current->route;
        record->basisSet = current->basisSet;
        record->jobType = current->jobType;
        record->mmForceField = current->mmForceField;
        record->chargeAndMultiplicity = current->chargeAndMultiplicity;
        record->numAlphaElectrons = current->numAlphaElectrons;
        record->numBetaElectrons = current->numBetaElectrons;
        record->numElectrons = current->numElectrons;
        record->numBasisFunctions = current->numBasisFunctions;
        record->vibState = current->vibState;
        CAtomList* list = record->atomList.get();
        // Atoms are matched by index, up to the end of the shorter list.
        for (int i = 0; i < list->Count() && i < source->Count(); ++i) {
            const CAtom* from = source->AtomAt(i);
            CAtom* to = list->AtomAt(i);
            to->SetAtomicNumber(from->AtomicNumber());
            // Mass slot 0 is removed where the source has none, so no earlier mass stays behind.
            if (from->massData.HasMass(0))
                to->massData.SetMass(0, from->massData.GetMass(0, true, true));
            else
                to->massData.RemoveMass(0);
        }
        if (source->HasONIOMData())
            list->CopyONIOMDataFrom(*source);
        if (copyGroups)
            list->GetGroups().Assign(groups);
        if (source->HasMMTyping())
            list->CopyMMTypesFrom(*source);
        if (source->HasPDBData())
            list->CopyPDBDataFrom(*source);
    }
    if (m_SeriesKind == 2 || m_SeriesKind == 3)
        source->DeleteAllBondLists();
}

// A selection sort that exchanges only the pointers. Coordinates 0.3, -0.1, 0.0 become -0.1, 0.3,
// 0.0 after the first pass and -0.1, 0.0, 0.3 after the second.
void CConnectionKFCHK::SortRecordsBySeriesCoordinate()
{
    const std::size_t n = m_Records.size();
    if (n < 2)
        return;
    const auto key = [this](std::size_t i) {
        const CDuvarResultData* record = m_Records[i] ? m_Records[i]->AsDuvarResultData() : nullptr;
        // An entry without a usable record gets the largest key and so moves to the end.
        return record ? record->seriesCoordinate : HUGE_VAL;
    };
    for (std::size_t i = 0; i + 1 < n; ++i) {
        std::size_t smallest = i;
        for (std::size_t j = i + 1; j < n; ++j) {
            if (key(j) < key(smallest))
                smallest = j;
        }
        if (smallest != i)
            std::swap(m_Records[i], m_Records[smallest]);
    }
    // Structure numbers follow the new order.
    for (std::size_t i = 0; i < n; ++i) {
        if (m_Records[i])
            m_Records[i]->structureNumber = int(i) + 1;
    }
}
