// The space-group state of a CPBCData cell per dimension: the active group,
// the possible groups with the chosen one, and the approximate groups
// around a base group.

#include "rbuilder/periodic/pbcdata.h"

#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/periodic/spacegroup.h"

namespace {

// Spaces and apostrophes dropped, lower case: how symbols from files are
// compared with the database's.
QString NormalisedText(const QString& text)
{
    QString result = text;
    result.remove(QLatin1Char(' '));
    result.remove(QLatin1Char('\''));
    return result.toLower();
}

QString NormalisedSymbol(const QString& symbol)
{
    QString result = symbol;
    result.remove(QLatin1Char(' '));
    return result.toLower();
}

} // namespace

// Returns the group id, not the position in the list. A position outside the list gives 0, which
// serves as "no group" because ids start at 1.
int CPBCData::ActivePossibleSpaceGroup(int dim) const
{
    const int d = DimensionIndex(dim);
    const int position = m_possibleIndex[d];
    return position >= 0 && position < m_possibleGroups[d].size() ? m_possibleGroups[d][position] : 0;
}

int CPBCData::ActiveApproximateSpaceGroup(int dim) const
{
    const int d = DimensionIndex(dim);
    const int position = m_approxIndex[d];
    return position >= 0 && position < m_approxGroups[d].size() ? m_approxGroups[d][position] : 0;
}

// Position -1 is accepted and clears the choice; ActiveApproximateSpaceGroup then returns 0.
bool CPBCData::SetActiveApproximateIndex(int i, bool notify, int dim)
{
    const int d = DimensionIndex(dim);
    if (i < -1 || i >= m_approxGroups[d].size())
        return false;
    m_approxIndex[d] = i;
    if (notify)
        emit activePossibleSpaceGroupChanged();
    return true;
}

bool CPBCData::SetActiveApproximateSpaceGroup(int group, bool notify, int dim)
{
    const int d = DimensionIndex(dim);
    // A group that is not in the list gives -1, so asking for an absent group clears the choice,
    // and the call still returns true.
    m_approxIndex[d] = m_approxGroups[d].indexOf(group);
    if (notify)
        emit activePossibleSpaceGroupChanged();
    return true;
}

// Makes id the active group, rebuilds the possible groups around it and then chooses one of them.
// The id must be valid for the current dimension and the cell must fit its lattice type, otherwise
// nothing is changed.
bool CPBCData::SetActiveSpaceGroup(int id, bool emitSignal, const CAtomList* atoms)
{
    const int dim = m_latticeDim;
    if (!IsValidGroupNumber(id, unsigned(dim)))
        return false;
    const CSpaceGroup* group = FindSpaceGroup(id, unsigned(dim));
    if (!group || !CellFitsLatticeType(group->m_latticeType, group->m_uniqueAxis, PBCTolerance))
        return false;
    // Has to be read before the rebuild, because the stored choice is a position in the list that
    // BuildPossibleGroups replaces.
    const int previous = ActivePossibleSpaceGroup(-1);
    // Set before the rebuild, since without atoms the possible groups are found as subgroups of
    // m_activeGroup.
    m_activeGroup[dim] = id;
    BuildPossibleGroups(atoms);
    // The user's earlier choice survives if it is still possible; otherwise the choice falls back
    // to the active group.
    const int chosen = m_possibleGroups[dim].contains(previous) ? previous : id;
    return SetActivePossibleSpaceGroupByNumber(chosen, emitSignal, -1);
}

// Kind selects the symbol that is searched: 2 the short symbol, 3 the extended one with its
// fallbacks, 4 the Hall symbol. Each search runs from id 1 upwards and takes the first match. The
// group found is set without atoms, so its possible groups come from the subgroup test.
bool CPBCData::SetActiveSpaceGroupBySymbol(const QString& text, int kind, bool emitSignal)
{
    if (text.isEmpty() || kind < 2 || kind > 4)
        return false;
    const int dim = m_latticeDim;
    if (!IsValidLatticeDim(unsigned(dim)))
        return false;
    SpaceGroupDatabase(dim == 3);
    const int count = GroupCount(unsigned(dim));

    auto findExact = [&](const QString& wanted, QString CSpaceGroup::*field) {
        for (int id = 1; id <= count; ++id) {
            const CSpaceGroup* group = FindSpaceGroup(id, unsigned(dim));
            if (group && NormalisedSymbol(group->*field) == wanted)
                return id;
        }
        return 0;
    };
    auto findContaining = [&](const QString& wanted) {
        for (int id = 1; id <= count; ++id) {
            const CSpaceGroup* group = FindSpaceGroup(id, unsigned(dim));
            if (group && NormalisedSymbol(group->m_extendedSymbol).contains(wanted))
                return id;
        }
        return 0;
    };
    // Extended symbol exactly, then the short symbol exactly (so that
    // "P 21/c" means the standard setting, not the first one that merely
    // contains it), then containment.
    auto findExtended = [&](const QString& wanted) {
        int id = findExact(wanted, &CSpaceGroup::m_extendedSymbol);
        if (id == 0)
            id = findExact(wanted, &CSpaceGroup::m_symbol);
        if (id == 0)
            id = findContaining(wanted);
        return id;
    };

    const QString wanted = NormalisedText(text);
    // Rhombohedral groups read with hexagonal axes are written "H ..." by
    // some programs.
    QString retry;
    // "H -3 m" becomes "h-3m" and is retried as "r-3m" among the short symbols, or as "r-3m:h"
    // among the extended ones. The retry is used only after the text as given has found nothing.
    if (wanted.startsWith(QLatin1Char('h')))
        retry = QLatin1Char('r') + wanted.mid(1);
    int id = 0;
    switch (kind) {
    case 2:
        id = findExact(wanted, &CSpaceGroup::m_symbol);
        if (id == 0 && !retry.isEmpty())
            id = findExact(retry, &CSpaceGroup::m_symbol);
        break;
    case 3:
        id = findExtended(wanted);
        if (id == 0 && !retry.isEmpty())
            id = findExtended(retry + QStringLiteral(":h"));
        break;
    default:
        id = findExact(wanted, &CSpaceGroup::m_hallSymbol);
        break;
    }
    return id != 0 && SetActiveSpaceGroup(id, emitSignal, nullptr);
}

// Promotes the chosen approximate group to the active one. With no choice, group 0, nothing
// happens.
bool CPBCData::ApplyApproximateGroup(const CAtomList* atoms)
{
    const int group = ActiveApproximateSpaceGroup(-1);
    if (group == 0)
        return false;
    return SetActiveSpaceGroup(group, true, atoms);
}

// With atoms, a group is possible when the structure obeys it within PBCTolerance; without atoms,
// when it is a subgroup of the active group. Ids are visited downwards, so the list starts with
// the highest id. Positions held from before the call no longer point to the same groups.
void CPBCData::BuildPossibleGroups(const CAtomList* atoms)
{
    const int dim = m_latticeDim;
    QList<int>& list = m_possibleGroups[dim];
    list.clear();
    const Structure structure = BuildStructure(atoms);
    for (int id = GroupCount(unsigned(dim)); id >= 1; --id) {
        const bool possible = atoms ? IsStructureConsistent(id, structure, PBCTolerance)
                                    : IsSubgroup(m_activeGroup[dim], id, PBCTolerance, -1);
        if (possible)
            list.append(id);
    }
}

// Everything that depends on the chosen group is reset here: the asymmetric unit mode, the special
// position entry, the displayed points and the lattice classification. The signal comes last, so
// listeners see the finished state.
bool CPBCData::SetActivePossibleSpaceGroup(int position, bool emitSignal, int dim)
{
    const int d = DimensionIndex(dim);
    if (position < 0 || position >= m_possibleGroups[d].size())
        return false;
    m_possibleIndex[d] = position;
    CSpaceGroup* group = ActivePossibleSpaceGroupRecord(-1);
    m_asymUnitMode = 0;
    m_specialPosEntry = -1;
    if (group) {
        // The count below is read only after the expansion, and the entry must be in place before
        // UpdateSpecialPositions reads it. Entry -1 means the group has no special position to
        // show.
        group->ExpandSpecialPositions();
        if (group->m_specialPositionCount > 0)
            m_specialPosEntry = 0;
    }
    UpdateSpecialPositions();
    ClassifyLattice();
    if (emitSignal)
        emit activeSpaceGroupChanged();
    return true;
}

// An id that is valid but not in the list has position -1, which SetActivePossibleSpaceGroup
// rejects, so the previous choice stays.
bool CPBCData::SetActivePossibleSpaceGroupByNumber(int id, bool emitSignal, int dim)
{
    const int d = DimensionIndex(dim);
    if (!IsValidGroupNumber(id, unsigned(d)))
        return false;
    return SetActivePossibleSpaceGroup(m_possibleGroups[d].indexOf(id), emitSignal, dim);
}

// The counterpart of SetActiveSpaceGroup for the looser tolerance. The base group is stored before
// the rebuild, which tests subgroups of it when there are no atoms. If neither the previous choice
// nor id made it into the list, no approximate group is chosen.
void CPBCData::SetApproximateBaseGroup(int id, bool emitSignal, const CAtomList* atoms)
{
    const int dim = m_latticeDim;
    if (!IsValidGroupNumber(id, unsigned(dim)))
        return;
    const int previous = ActiveApproximateSpaceGroup(-1);
    m_currentGroup[dim] = id;
    BuildApproximateGroups(atoms);
    const int chosen = m_approxGroups[dim].contains(previous) ? previous : id;
    SetActiveApproximateSpaceGroup(chosen, emitSignal, -1);
}

// Lists the groups that hold only within m_symmTolerance. Those already possible are left out, so
// BuildPossibleGroups must have run for the current state first.
void CPBCData::BuildApproximateGroups(const CAtomList* atoms)
{
    const int dim = m_latticeDim;
    QList<int>& list = m_approxGroups[dim];
    list.clear();
    if (m_currentGroup[dim] < 1)
        return;
    const Structure structure = BuildStructure(atoms);
    for (int id = GroupCount(unsigned(dim)); id >= 1; --id) {
        if (m_possibleGroups[dim].contains(id))
            continue;
        const bool approximate = atoms ? IsStructureConsistent(id, structure, m_symmTolerance)
                                       : IsSubgroup(m_currentGroup[dim], id, m_symmTolerance, -1);
        if (approximate)
            list.append(id);
    }
}

void CPBCData::SetSymmetryEnabled(bool enabled)
{
    m_symmetryEnabled = enabled;
    ClassifyLattice();
}

// IsSubgroup accepts every group that fits the cell while the contents are empty, so a change of
// this flag changes both lists. They are rebuilt in this order because the approximate list leaves
// out the possible groups.
void CPBCData::SetEmptyContents(bool empty)
{
    if (m_emptyContents == empty)
        return;
    m_emptyContents = empty;
    SetActiveSpaceGroup(m_activeGroup[m_latticeDim], true, nullptr);
    SetApproximateBaseGroup(m_currentGroup[m_latticeDim], true, nullptr);
}

CSpaceGroup* CPBCData::ActiveSpaceGroupRecord(int dim) const
{
    const int d = DimensionIndex(dim);
    return FindSpaceGroup(m_activeGroup[d], unsigned(d));
}

CSpaceGroup* CPBCData::ActivePossibleSpaceGroupRecord(int dim) const
{
    const int d = DimensionIndex(dim);
    return FindSpaceGroup(ActivePossibleSpaceGroup(d), unsigned(d));
}

CSpaceGroup* CPBCData::ApproximateGroupRecord(int dim) const
{
    // The chosen approximate group is kept for the current dimension.
    const int d = DimensionIndex(dim);
    const int group = ActiveApproximateSpaceGroup(m_latticeDim);
    return group > 0 ? FindSpaceGroup(group, unsigned(d)) : nullptr;
}

CSpaceGroup* CPBCData::CurrentGroupRecord(int dim) const
{
    const int d = DimensionIndex(dim);
    return FindSpaceGroup(m_currentGroup[d], unsigned(d));
}

// Entry i belongs to id i + 1. A missing record still adds an empty label, so that later labels
// keep their positions.
QStringList CPBCData::AllGroupLabels(int dim) const
{
    const int d = DimensionIndex(dim);
    QStringList labels;
    for (int id = 1; id <= GroupCount(unsigned(d)); ++id) {
        const CSpaceGroup* group = FindSpaceGroup(id, unsigned(d));
        labels.append(group ? group->m_label : QString());
    }
    return labels;
}

// Entries run parallel to m_possibleGroups, so a row number can be passed to
// SetActivePossibleSpaceGroup as its position.
QStringList CPBCData::PossibleGroupLabels(int dim) const
{
    const int d = DimensionIndex(dim);
    QStringList labels;
    for (int id : m_possibleGroups[d]) {
        const CSpaceGroup* group = FindSpaceGroup(id, unsigned(d));
        labels.append(group ? group->m_label : QString());
    }
    return labels;
}

// Parallel to m_approxGroups in the same way; a row number is a valid argument for
// SetActiveApproximateIndex.
QStringList CPBCData::ApproximateGroupLabels(int dim) const
{
    const int d = DimensionIndex(dim);
    QStringList labels;
    for (int id : m_approxGroups[d]) {
        const CSpaceGroup* group = FindSpaceGroup(id, unsigned(d));
        labels.append(group ? group->m_label : QString());
    }
    return labels;
}
