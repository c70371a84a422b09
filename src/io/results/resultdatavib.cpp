// Vibration sets of a result record. Isotopologue 0 lives in vibDataSets: its
// static-limit set at entry 0, then one set per incident light frequency. Each
// further isotopologue is a run in isotopologueVibDataSets: its base (static
// limit) set, then its incident-frequency sets; a base entry may stay empty
// until the reader stores it.
#include "io/results/resultdata.h"

namespace {

// Data kinds that only a static-limit set can carry alone: VCD, Raman, ROA
// and depolarisation.
constexpr int StaticOnlyKinds = 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40;

// Six significant digits keep the set descriptions short; the exact frequency is stored in the set
// itself.
QString FrequencyText(double frequency)
{
    return QString::number(frequency, 'g', 6);
}

} // namespace

void CResultData::ResetVibData(int atomCount, int sourceCode)
{
    // Clearing comes first, so an atom count of 0 or less leaves no sets at all.
    vibDataSets.clear();
    if (atomCount > 0)
        vibDataSets.push_back(std::make_unique<CVibData>(atomCount, QStringLiteral("Isotopologue 0"),
                                                         QStringLiteral("Isotopologue 0:  Static Limit"), sourceCode));
}

void CResultData::SetIncidentFrequencies(const std::vector<double>& frequencies, int atomCount, int sourceCode)
{
    if (frequencies.empty() || atomCount <= 0)
        return;
    // Entry 0, with whatever was read into it, is kept and the rest cut off, so a second call
    // replaces the earlier incident sets instead of adding to them.
    if (vibDataSets.empty())
        ResetVibData(atomCount, sourceCode);
    else
        vibDataSets.resize(1);
    for (double frequency : frequencies) {
        auto set = std::make_unique<CVibData>(atomCount, QStringLiteral("Isotopologue 0"),
                                              QStringLiteral("Isotopologue 0:  Incident Frequency = ")
                                                  + FrequencyText(frequency),
                                              sourceCode);
        set->incidentFrequency = frequency;
        vibDataSets.push_back(std::move(set));
    }
}

void CResultData::DropStaticLimitSet()
{
    // The static-limit set is removed only if another set can take its place as entry 0.
    if (vibDataSets.size() < 2 || !vibDataSets[0] || !vibDataSets[1])
        return;
    // It is redundant if the first incident frequency is 0, or if it has none of the static-only
    // kinds. Flags 0x101 (IR intensities and dipole derivatives) give 0 under the mask, so it
    // goes; 0x105 keeps Raman activities, so it stays. Call this after SetIncidentFrequencies,
    // which treats entry 0 as the set to preserve.
    if (vibDataSets[1]->incidentFrequency == 0.0 || (vibDataSets[0]->flags & StaticOnlyKinds) == 0)
        vibDataSets.erase(vibDataSets.begin());
}

void CResultData::AddIsotopologueIncidentSets(const std::vector<double>& frequencies, int atomCount,
                                              int maxIsotopologues, bool baseStored, int sourceCode)
{
    if (frequencies.empty() || atomCount <= 0)
        return;
    // Counts the base sets already stored, to find the number of this isotopologue. If its own
    // base is among them it is taken off again: two bases with baseStored give k = 1 and the name
    // "Isotopologue 2", without it k = 2 and "Isotopologue 3". Empty placeholders are not counted,
    // so a pending base must be stored before the next isotopologue is added.
    int k = 0;
    for (const auto& set : isotopologueVibDataSets) {
        if (set && set->isBase)
            ++k;
    }
    if (baseStored)
        --k;
    if (k >= maxIsotopologues)
        return;
    // The empty entry reserves the place in front of the incident sets, where
    // AddIsotopologueBaseSet later puts the base.
    if (!baseStored)
        isotopologueVibDataSets.push_back(nullptr);
    const QString name = QStringLiteral("Isotopologue %1").arg(k + 1);
    for (double frequency : frequencies) {
        auto set = std::make_unique<CVibData>(atomCount, name,
                                              name + QStringLiteral(":  Incident Frequency = ") + FrequencyText(frequency),
                                              sourceCode);
        set->incidentFrequency = frequency;
        set->isIsotopologue = true;
        // A new CVibData has isBase true; left so, each incident set would be taken for the start
        // of a new run.
        set->isBase = false;
        isotopologueVibDataSets.push_back(std::move(set));
    }
}

void CResultData::AddIsotopologueBaseSet(std::unique_ptr<CVibData> set)
{
    for (auto& entry : isotopologueVibDataSets) {
        // The first empty entry belongs to the earliest isotopologue still waiting, so bases must
        // arrive in the order of their runs.
        if (!entry) {
            entry = std::move(set);
            return;
        }
    }
    isotopologueVibDataSets.push_back(std::move(set));
}

int CResultData::IncidentSetsPerIsotopologue() const
{
    const auto& sets = isotopologueVibDataSets;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        if (!sets[i] || !sets[i]->isBase)
            continue;
        int count = 0;
        // Only the first run with a stored base is measured, up to the next base or empty entry:
        // base, incident, incident, base gives 2.
        for (std::size_t j = i + 1; j < sets.size() && sets[j] && !sets[j]->isBase; ++j)
            ++count;
        return count;
    }
    return 0;
}

bool CResultData::HasIsotopologueIncidentSets() const
{
    for (const auto& set : isotopologueVibDataSets) {
        if (set && set->isIsotopologue && !set->isBase)
            return true;
    }
    return false;
}

void CResultData::PruneIsotopologueSets()
{
    auto& sets = isotopologueVibDataSets;
    std::size_t i = 0;
    // Written as i + 1 < size because size() - 1 would wrap around on an empty list.
    while (i + 1 < sets.size()) {
        CVibData* base = sets[i].get();
        CVibData* follower = sets[i + 1].get();
        if (!base || !base->isBase || !follower || follower->isBase) {
            ++i;
            continue;
        }
        if (follower->incidentFrequency < 1e-11 || (base->flags & StaticOnlyKinds) == 0) {
            // The follower takes over as head of its run, so that counts based on isBase still
            // find one. The index stays put, and the promoted set is itself tested against the
            // entry after it.
            follower->isBase = true;
            sets.erase(sets.begin() + std::ptrdiff_t(i));
            continue;
        }
        ++i;
    }
}
