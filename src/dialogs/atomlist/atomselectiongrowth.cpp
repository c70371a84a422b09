// Growing the atom selection outwards from its starting atoms: step by step
// through bonds (optionally taking whole PDB residues along), or all at once
// within a distance of a centre atom. Levels and residue members are sorted
// into lists in one pass, so that growth over a whole protein stays linear.

#include "dialogs/atomlist/atomselectionwidget.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/pdbdata.h"
#include "utils/math/mathutil.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/slider.h"

#include <limits>
#include <map>

namespace {

// The members of every residue by its index, from one pass over the atoms.
std::vector<std::vector<CAtom*>> ResidueMembers(const CAtomList& atoms)
{
    const int residues = atoms.HasPDBData() ? atoms.GetPDBData().ResidueCount() : 0;
    std::vector<std::vector<CAtom*>> members(std::size_t(residues) + 1);
    for (int i = 0; i < atoms.Count(); ++i) {
        CAtom* atom = atoms.AtomAt(i);
        if (!atom->HasPDBData())
            continue;
        const int index = atom->GetPDBData().m_ResidueIndex;
        if (index >= 1 && index <= residues)
            members[std::size_t(index)].push_back(atom);
    }
    return members;
}

int ResidueOf(const CAtom* atom)
{
    return atom->HasPDBData() ? atom->GetPDBData().m_ResidueIndex : 0;
}

} // namespace

void CAtomSelectionWidget::ExpandSelectionModeSlot()
{
    if (!Ready())
        return;
    DeselectAllAtomsSlot();
    m_GrowthLevel = 1;
    ResetSlider(0);
    Announce();
}

void CAtomSelectionWidget::ExpandSelectionRadiusSlot()
{
    if (!Ready())
        return;
    // "Up To:" lets the slider reach the largest int.
    const int value = m_Slider->value();
    const int target = value < std::numeric_limits<int>::max() ? value + 1 : value;
    bool changed = false;
    switch (m_GrowthMode->currentIndex()) {
    case DistanceGrowth:
        GrowByDistance(target, changed);
        break;
    case ResidueGrowth:
        GrowByBonds(target, true, changed);
        break;
    default:
        GrowByBonds(target, false, changed);
        break;
    }
    if (changed) {
        Announce();
        Redraw();
        ShowTags();
    }
}

void CAtomSelectionWidget::GrowByBonds(int target, bool wholeResidues, bool& changed)
{
    CAtomList* atoms = Atoms();
    if (target < m_GrowthLevel) {
        // An atom of a residue brought in at a level above the target has that
        // level itself, so one pass also empties the residues.
        for (int i = 0; i < atoms->Count(); ++i) {
            CAtom* atom = atoms->AtomAt(i);
            if (LevelOf(atom) > target)
                changed = SetAtom(atom, false, 0) || changed;
        }
        m_GrowthLevel = target;
        return;
    }
    if (target == m_GrowthLevel)
        return;

    // The atoms of each level still to grow from; the atoms reached join the
    // next level's list. Only levels that hold atoms are listed: the target
    // may lie far beyond the last level anything reaches.
    const int first = m_GrowthLevel;
    std::map<int, std::vector<CAtom*>> byLevel;
    for (int i = 0; i < atoms->Count(); ++i) {
        CAtom* atom = atoms->AtomAt(i);
        const int level = LevelOf(atom);
        if (level >= first && level < target)
            byLevel[level].push_back(atom);
    }
    std::vector<std::vector<CAtom*>> residues;
    std::vector<char> residueTaken;
    if (wholeResidues) {
        residues = ResidueMembers(*atoms);
        residueTaken.assign(residues.size(), 0);
    }
    while (!byLevel.empty()) {
        const int level = byLevel.begin()->first;
        const std::vector<CAtom*> current = std::move(byLevel.begin()->second);
        byLevel.erase(byLevel.begin());
        std::vector<CAtom*>* next = level + 1 < target ? &byLevel[level + 1] : nullptr;
        auto reach = [&](CAtom* atom) {
            if (IsSelected(atom))
                return false;
            changed = SetAtom(atom, true, level + 1) || changed;
            if (next)
                next->push_back(atom);
            return true;
        };
        for (CAtom* atom : current) {
            const CBondList& bonds = atom->GetBondList();
            for (int b = 0; b < bonds.CountBonds(); ++b) {
                const CBond* bond = bonds.GetBond(b);
                CAtom* partner = bond ? (bond->m_FirstAtom == atom ? bond->m_SecondAtom : bond->m_FirstAtom) : nullptr;
                if (!partner || !reach(partner) || !wholeResidues)
                    continue;
                // Once taken, a residue holds nothing more to take.
                const int residue = ResidueOf(partner);
                if (residue < 1 || residue >= int(residues.size()) || residueTaken[std::size_t(residue)])
                    continue;
                residueTaken[std::size_t(residue)] = 1;
                for (CAtom* member : residues[std::size_t(residue)])
                    reach(member);
            }
        }
        if (next && next->empty())
            byLevel.erase(level + 1);
    }
    m_GrowthLevel = target;
}

void CAtomSelectionWidget::GrowByDistance(int target, bool& changed)
{
    CAtomList* atoms = Atoms();
    // The centre stays while it is still a starting atom; the stored pointer
    // is only compared, as the atom may be gone.
    const CAtom* firstStart = nullptr;
    bool centreStays = false;
    for (int i = 0; i < atoms->Count(); ++i) {
        const CAtom* atom = atoms->AtomAt(i);
        if (!HasSelectedEntry(atom, 1))
            continue;
        if (!firstStart)
            firstStart = atom;
        if (atom == m_DistanceCentre)
            centreStays = true;
    }
    if (!centreStays)
        m_DistanceCentre = firstStart;
    if (!m_DistanceCentre) {
        Refresh();
        return;
    }
    const double* centre = m_DistanceCentre->Position();
    const double radius = target;
    for (int i = 0; i < atoms->Count(); ++i) {
        CAtom* atom = atoms->AtomAt(i);
        const bool inside = CMathUtil::Distance(atom->Position(), centre, 3) <= radius;
        if (inside && !IsSelected(atom))
            changed = SetAtom(atom, true, 1) || changed;
        else if (!inside && HasSelectedEntry(atom, 1))
            changed = SetAtom(atom, false, 0) || changed;
    }
}
