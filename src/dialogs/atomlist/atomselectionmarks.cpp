// Choosing and dropping atoms in the atom selection editor: all, none, an
// atom group, a tag list, clicks, the rubber band and the lists of other
// tools. Each pass over the atoms is one pass, so that a whole protein stays
// quick.

#include "dialogs/atomlist/atomselectionwidget.h"

#include "dialogs/atomlist/atomtageditor.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/atoms/atomselectiondata.h"
#include "rbuilder/molecule/molecule.h"

#include <algorithm>
#include <unordered_set>

// Reads the atom's mark, which is kept apart from the selection entry that IsSelected reads. Both
// are keyed by the molecule's ID, and SetAtom keeps them in step.
bool CAtomSelectionWidget::IsMarked(const CAtom* atom) const
{
    return atom->HasMarks() && atom->GetMarks().IsSelected(m_Molecule->ID());
}

bool CAtomSelectionWidget::IsSelected(const CAtom* atom) const
{
    if (!atom->HasSelectionData())
        return false;
    const auto entry = atom->GetSelectionData().find(m_Molecule->ID());
    // A level other than 0 counts as selected even when m_Selected is not set.
    return entry != atom->GetSelectionData().end() && (entry->m_Selected || entry->m_Level != 0);
}

int CAtomSelectionWidget::LevelOf(const CAtom* atom) const
{
    if (!atom->HasSelectionData())
        return 0;
    return atom->GetSelectionData().value(m_Molecule->ID()).m_Level;
}

// Needs both the selected flag and the exact level. GrowByDistance asks for level 1 this way to
// find the atoms that growth started from.
bool CAtomSelectionWidget::HasSelectedEntry(const CAtom* atom, int level) const
{
    if (!atom->HasSelectionData())
        return false;
    const auto entry = atom->GetSelectionData().find(m_Molecule->ID());
    return entry != atom->GetSelectionData().end() && entry->m_Selected && entry->m_Level == level;
}

// Writes the mark and the selection entry together. The result tells only whether the mark
// changed: moving a marked atom from level 1 to level 0 returns false, so a caller that announces
// on the result stays silent.
bool CAtomSelectionWidget::SetAtom(CAtom* atom, bool selected, int level, bool removeEntry)
{
    const BRUtil_UniqueID& key = m_Molecule->ID();
    const bool changed = IsMarked(atom) != selected;
    if (changed) {
        CAtomMarkMap marks = atom->GetMarks();
        marks.SetSelected(selected, key);
        atom->SetMarks(marks);
    }
    // Removal drops the entry altogether, while a plain deselection with level 0 leaves an entry
    // that reads as unselected.
    if (removeEntry) {
        if (atom->HasSelectionData() && atom->GetSelectionData().contains(key)) {
            CAtomSelectionData data = atom->GetSelectionData();
            data.remove(key);
            atom->SetSelectionData(data);
        }
    } else {
        atom->EnsureSelectionData()[key] = CAtomSelectionEntry{selected ? 1 : 0, level};
    }
    // Runs after the entry is settled, so that data left empty by a removal does not stay on the
    // atom.
    atom->ReleaseEmptySelectionData();
    return changed;
}

bool CAtomSelectionWidget::IsGenerallySelected(const CAtom* atom) const
{
    return atom && Ready() && IsSelected(atom);
}

// With all false the count stops at the first hit, so the result is 0 or 1 and answers only
// whether something is selected.
int CAtomSelectionWidget::CountSelectedAtoms(bool all) const
{
    if (!Ready())
        return 0;
    const CAtomList* atoms = Atoms();
    int count = 0;
    for (int i = 0; i < atoms->Count(); ++i) {
        if (IsSelected(atoms->AtomAt(i))) {
            ++count;
            if (!all)
                break;
        }
    }
    return count;
}

// Rewrites the tag editor from the marks, so it lists what is marked now and not what was typed.
void CAtomSelectionWidget::ShowTags()
{
    if (!Ready())
        return;
    const CAtomList* atoms = Atoms();
    std::vector<int> tags;
    for (int i = 0; i < atoms->Count(); ++i) {
        const CAtom* atom = atoms->AtomAt(i);
        if (IsMarked(atom))
            tags.push_back(atom->Tag());
    }
    m_TagEditor->SetTags(tags);
}

void CAtomSelectionWidget::SelectAllAtomsSlot()
{
    if (!Ready())
        return;
    CAtomList* atoms = Atoms();
    // In the loops that collect this flag, SetAtom stands to the left of the ||, as otherwise the
    // first change would keep the later atoms from being set.
    bool changed = false;
    for (int i = 0; i < atoms->Count(); ++i)
        changed = SetAtom(atoms->AtomAt(i), true, 1) || changed;
    if (changed) {
        Announce();
        Redraw();
    }
    // The slider value is one less than the growth level, so value 0 goes with level 1. This reset
    // happens even when no mark changed.
    m_GrowthLevel = 1;
    ResetSlider(0);
    m_TagEditor->ShowFullRange();
}

// Removes the entries as well as the marks, so no old level is left for a later growth to start
// from.
void CAtomSelectionWidget::DeselectAllAtomsSlot()
{
    if (!Ready())
        return;
    CAtomList* atoms = Atoms();
    bool changed = false;
    for (int i = 0; i < atoms->Count(); ++i)
        changed = SetAtom(atoms->AtomAt(i), false, 0, true) || changed;
    if (changed) {
        Announce();
        Redraw();
    }
    m_GrowthLevel = 1;
    ResetSlider(0);
    m_TagEditor->Clear();
}

void CAtomSelectionWidget::SelectAtomGroupSlot(int index)
{
    // Ready comes first because the group count is read through the atom list.
    if (!Ready() || index < 0 || index >= Atoms()->GetGroups().GroupCount())
        return;
    CAtomList* atoms = Atoms();
    // A copy: whoever hears the announcement may change the group list.
    const CAtomGroup group = atoms->GetGroups()[std::size_t(index)];
    bool changed = false;
    // Group atoms join at the current growth level, so the next step grows from them too: at level
    // 3 they get level 3, and a target of 4 takes their bond partners.
    for (int i = 0; i < atoms->Count(); ++i) {
        CAtom* atom = atoms->AtomAt(i);
        if (group.ContainsAtom(atoms, atom))
            changed = SetAtom(atom, true, m_GrowthLevel) || changed;
    }
    if (changed) {
        Announce();
        Redraw();
        ShowTags();
    }
}

void CAtomSelectionWidget::DeselectAtomGroupSlot(int index)
{
    if (!Ready() || index < 0 || index >= Atoms()->GetGroups().GroupCount())
        return;
    CAtomList* atoms = Atoms();
    const CAtomGroup group = atoms->GetGroups()[std::size_t(index)];
    // Recomputed as the highest level among the atoms that stay selected, starting from 1. If
    // levels 1 and 2 remain, the growth level becomes 2 and the slider 1; if nothing remains, they
    // become 1 and 0.
    m_GrowthLevel = 1;
    bool changed = false;
    for (int i = 0; i < atoms->Count(); ++i) {
        CAtom* atom = atoms->AtomAt(i);
        if (group.ContainsAtom(atoms, atom))
            changed = SetAtom(atom, false, 0, true) || changed;
        else if (IsSelected(atom))
            m_GrowthLevel = std::max(m_GrowthLevel, LevelOf(atom));
    }
    if (changed) {
        Announce();
        Redraw();
        ShowTags();
    }
    ResetSlider(m_GrowthLevel - 1);
}

void CAtomSelectionWidget::AtomTagEditorSlot(const std::vector<int>& tags)
{
    if (!Ready())
        return;
    CAtomList* atoms = Atoms();
    const int before = CountSelectedAtoms(true);
    // Listed by tag, so that each atom is looked up, not searched for.
    std::vector<char> listed(std::size_t(atoms->Count()) + 1, 0);
    int valid = 0;
    // Tags count from 1 and match the atom's position plus one, so slot 0 of the table stays
    // unused. Tags outside the range are skipped here and show up below as a difference in the
    // counts.
    for (int tag : tags) {
        if (tag < 1 || tag > atoms->Count())
            continue;
        ++valid;
        listed[std::size_t(tag)] = 1;
    }
    bool changed = false;
    for (int i = 0; i < atoms->Count(); ++i) {
        CAtom* atom = atoms->AtomAt(i);
        if (listed[std::size_t(i + 1)]) {
            // A listed atom that already seeds growth keeps its level.
            const int level = LevelOf(atom);
            // An atom that is selected at level 0, such as an earlier click, does not seed growth
            // and is raised to the current growth level.
            const bool seeds = level != 0 && HasSelectedEntry(atom, level);
            changed = SetAtom(atom, true, seeds ? level : m_GrowthLevel) || changed;
        } else {
            changed = SetAtom(atom, false, 0, true) || changed;
        }
    }
    if (changed || valid != before || valid != int(tags.size())) {
        Announce();
        Redraw();
    }
    // Replaces the typed list when part of it was invalid: with 10 atoms, the tags 2, 5 and 99
    // leave 2 and 5.
    if (valid != int(tags.size()))
        ShowTags();
}

void CAtomSelectionWidget::ToggleAtom(CAtom* atom)
{
    if (atom)
        ToggleAtoms({atom});
}

void CAtomSelectionWidget::ToggleAtoms(const std::vector<CAtom*>& toggled)
{
    // An empty list, or one holding nothing but null pointers, ends here without an announcement.
    if (!Ready() || std::none_of(toggled.begin(), toggled.end(), [](const CAtom* atom) { return atom != nullptr; }))
        return;
    const bool deselection = ClickDeselectionAllowed();
    // Toggled one by one, every newly picked atom would demote all marked
    // atoms to level 0. After the first such walk only the previous pick is
    // left at level 1, so it alone needs demoting.
    bool demoted = false;
    CAtom* lastPick = nullptr;
    for (CAtom* atom : toggled) {
        if (!atom)
            continue;
        // A marked atom is dropped only where clicks may deselect; otherwise it stays untouched,
        // level included.
        if (IsMarked(atom)) {
            if (deselection)
                SetAtom(atom, false, 0);
            continue;
        }
        if (!demoted) {
            // The earlier picks stay selected but no longer seed growth.
            CAtomList* atoms = Atoms();
            for (int i = 0; i < atoms->Count(); ++i) {
                CAtom* other = atoms->AtomAt(i);
                if (IsMarked(other))
                    SetAtom(other, true, 0);
            }
            demoted = true;
            m_GrowthLevel = 1;
            // Growth starts afresh from the new pick, so the level and the slider go back
            // together.
            ResetSlider(0);
        } else if (lastPick && IsMarked(lastPick)) {
            // The mark is tested because the previous pick may have been dropped again within the
            // same list. With A, A, B, the second A deselects it, and demoting it at B would
            // select it once more.
            SetAtom(lastPick, true, 0);
        }
        SetAtom(atom, true, 1);
        lastPick = atom;
    }
    // Announced once for the whole batch, after the last atom has its final state.
    Announce();
    ShowTags();
    Redraw();
}

void CAtomSelectionWidget::SelectInRectangle(const std::vector<CAtom*>& atoms)
{
    if (!Ready())
        return;
    const bool additive = AdditiveRubberband();
    const bool deselection = RubberbandDeselectionAllowed();
    std::vector<char> markedBefore(atoms.size(), 0);
    // The old marks are noted before the deselection wipes them; afterwards the loop could not
    // tell which atoms had been selected before the band was drawn.
    if (!additive) {
        if (deselection) {
            for (std::size_t i = 0; i < atoms.size(); ++i)
                markedBefore[i] = atoms[i] && IsMarked(atoms[i]);
        }
        DeselectAllAtomsSlot();
    }
    // A periodic view lists an atom once per image inside the band; taken
    // twice it would be selected and deselected again.
    std::unordered_set<const CAtom*> seen;
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        CAtom* atom = atoms[i];
        if (!atom || !seen.insert(atom).second)
            continue;
        // In a replacing band that may deselect, an atom marked beforehand ends up off and an
        // unmarked one on. In an additive band the present mark decides instead, and a marked atom
        // is dropped only if deselection is allowed.
        const bool excluded = !additive && deselection && markedBefore[i];
        if (!excluded && !IsMarked(atom))
            SetAtom(atom, true, m_GrowthLevel);
        else if (deselection)
            SetAtom(atom, false, 0);
    }
    Announce();
    ShowTags();
}

void CAtomSelectionWidget::SelectAtoms(const std::vector<CAtom*>& atoms)
{
    if (!Ready())
        return;
    // Atoms already marked are skipped, so they keep their level; new ones join at the current
    // growth level.
    for (CAtom* atom : atoms) {
        if (atom && !IsMarked(atom))
            SetAtom(atom, true, m_GrowthLevel);
    }
    Announce();
    ShowTags();
}

void CAtomSelectionWidget::DeselectAtoms(const std::vector<CAtom*>& atoms)
{
    if (!Ready())
        return;
    // The growth level and the slider stay where they are, unlike in DeselectAtomGroupSlot, which
    // recomputes them.
    for (CAtom* atom : atoms) {
        if (atom && IsMarked(atom))
            SetAtom(atom, false, 0);
    }
    Announce();
    ShowTags();
}
