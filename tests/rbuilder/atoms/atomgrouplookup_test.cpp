// Atom group lookups on a changing group list: a long random run of joins,
// leaves, bulk selections, group additions and removals, class renames and a
// copied group (same identity) is applied to a list and, in parallel, to a
// plain rebuild of the membership rules that walks the groups in order. Every
// atom's memberships and every finder and counter must agree after each step.

#include "../atomlistsupport.h"

#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atomselectiondata.h"
#include "rbuilder/atoms/oniomdata.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using testatomlist::Fill;

namespace {

// The membership rules written out plainly over a vector of groups.
struct Reference
{
    // Kept in the same order as the tested list, since several rules take the first match and
    // removals use the same index in both.
    std::vector<CAtomGroup> groups;

    // An entry whose selected value is 0 does not count as membership.
    static bool HasKey(const CAtomGroup& group, const CAtom* atom)
    {
        const CAtomSelectionData& record = atom->GetSelectionData();
        return record.contains(group) && record.value(group).m_Selected != 0;
    }
    static void RemoveKey(CAtom* atom, const CAtomGroup& group)
    {
        // Returns before EnsureSelectionData, so an atom that was never in the group is left as it
        // was.
        if (!atom->GetSelectionData().contains(group))
            return;
        atom->EnsureSelectionData().remove(group);
        // Drops the record once its last entry is gone, so that leaving a group ends in the same
        // state as never having joined.
        atom->ReleaseEmptySelectionData();
    }
    static void SetLayer(CAtom* atom, int layer)
    {
        // Reads the whole ONIOM record and writes it back, so its other fields keep their values.
        CONIOMData oniom = atom->GetONIOMData();
        oniom.m_Layer = layer;
        atom->SetONIOMData(oniom);
    }
    // The groups an atom must give up when it joins self: the non-default ones of the same class
    // and family, self excepted.
    static bool IsOther(const CAtomGroup& self, const CAtomGroup& group)
    {
        return !IsDefaultGroupKind(group.m_Kind) && self.IsSameFamily(group.m_Kind)
               && group.m_ClassName == self.m_ClassName && group != self;
    }

    // There are three rules. An ONIOM group looks at the atom's layer, an ordinary group at its
    // own entry, and a default group holds an atom only if no other group of the class does.
    bool Contains(const CAtomGroup& self, const CAtom* atom) const
    {
        if (self.IsONIOMKind())
            return atom->GetONIOMData().m_Layer == self.m_Value;
        if (!IsDefaultGroupKind(self.m_Kind))
            return HasKey(self, atom);
        for (const CAtomGroup& group : groups) {
            if (!IsDefaultGroupKind(group.m_Kind) && self.IsSameFamily(group.m_Kind)
                && group.m_ClassName == self.m_ClassName && HasKey(group, atom))
                return false;
        }
        return true;
    }
    void LeaveOthers(const CAtomGroup& self, CAtom* atom) const
    {
        for (const CAtomGroup& group : groups) {
            if (IsOther(self, group))
                RemoveKey(atom, group);
        }
    }
    // A non-exclusive join of the default group leaves every other group, an exclusive one just
    // the first that holds the atom. An atom in both Freeze (Yes) and Freeze (-2) thus leaves the
    // first, stays in the second and is still not in Freeze (No).
    void LeaveFirstOther(const CAtomGroup& self, CAtom* atom, bool exclusive) const
    {
        if (!exclusive) {
            LeaveOthers(self, atom);
            return;
        }
        for (const CAtomGroup& group : groups) {
            if (IsOther(self, group) && HasKey(group, atom)) {
                RemoveKey(atom, group);
                return;
            }
        }
    }
    void Set(const CAtomGroup& self, CAtom* atom, bool exclusive) const
    {
        if (self.IsONIOMKind()) {
            SetLayer(atom, self.m_Value);
        } else if (!IsDefaultGroupKind(self.m_Kind)) {
            atom->EnsureSelectionData()[self].m_Selected = 1;
            // LeaveOthers skips self, so the entry just written survives.
            if (exclusive)
                LeaveOthers(self, atom);
        } else {
            LeaveFirstOther(self, atom, exclusive);
        }
    }
    void Remove(const CAtomGroup& self, CAtom* atom, bool exclusive) const
    {
        if (IsDefaultGroupKind(self.m_Kind)) {
            // Leaving the default group means joining the first other group in list order: Freeze
            // (No) leads to Freeze (Yes), and the High layer to Medium. Whether the atom was a
            // member is not asked, so an atom in Freeze (-2) ends up in Freeze (Yes) after an
            // exclusive call. With no other group nothing happens.
            for (const CAtomGroup& group : groups) {
                if (IsOther(self, group)) {
                    Set(group, atom, exclusive);
                    break;
                }
            }
        } else if (!self.IsONIOMKind()) {
            RemoveKey(atom, self);
        }
        // An atom that is in a different layer by now stays there; only one still in self's layer
        // is moved.
        if (self.IsONIOMKind() && atom->GetONIOMData().m_Layer == self.m_Value)
            SetLayer(atom, IsDefaultGroupKind(self.m_Kind) ? CONIOMData::Medium : CONIOMData::High);
    }
    // Walks every atom, so those not named leave the group. In an ONIOM class they go to High, or
    // to Medium if High is the group being set.
    void SetMany(const CAtomGroup& self, CAtomList& atoms, const std::vector<int>& tags, bool exclusive) const
    {
        for (int i = 0; i < atoms.Count(); ++i) {
            CAtom* atom = atoms.AtomAt(i);
            const bool wanted = std::find(tags.begin(), tags.end(), atom->Tag()) != tags.end();
            if (self.IsONIOMKind()) {
                if (wanted)
                    SetLayer(atom, self.m_Value);
                else if (!IsDefaultGroupKind(self.m_Kind) && atom->GetONIOMData().m_Layer == self.m_Value)
                    SetLayer(atom, CONIOMData::High);
                else if (IsDefaultGroupKind(self.m_Kind) && Contains(self, atom))
                    Remove(self, atom, exclusive);
            } else if (!IsDefaultGroupKind(self.m_Kind)) {
                if (wanted)
                    Set(self, atom, exclusive);
                else
                    RemoveKey(atom, self);
            } else if (wanted) {
                LeaveFirstOther(self, atom, exclusive);
            } else if (Contains(self, atom)) {
                // The membership test above matters: Remove would also move an atom that is
                // already in another group into the first one.
                Remove(self, atom, exclusive);
            }
        }
    }
    void Clear(const CAtomGroup& self, CAtomList& atoms) const
    {
        // Default groups of the built-in classes cannot be emptied, since their members are simply
        // the atoms in no other group.
        if (IsDefaultGroupKind(self.m_Kind) && self.m_Kind != UserDefaultKind)
            return;
        for (int i = 0; i < atoms.Count(); ++i) {
            if (!self.IsONIOMKind())
                RemoveKey(atoms.AtomAt(i), self);
            else if (atoms.AtomAt(i)->GetONIOMData().m_Layer == self.m_Value)
                SetLayer(atoms.AtomAt(i), CONIOMData::High);
        }
    }
    int Count(const QString& className) const
    {
        return int(std::count_if(groups.begin(), groups.end(),
                                 [&](const CAtomGroup& group) { return group.m_ClassName == className; }));
    }
    // The first group in list order wins when several share a value; -1 means there is none.
    int FindByValue(const QString& className, int value) const
    {
        for (std::size_t i = 0; i < groups.size(); ++i) {
            if (groups[i].m_ClassName == className && groups[i].m_Value == value)
                return int(i);
        }
        return -1;
    }
    // An atom in several groups of a class is reported under the first of them in list order.
    int FindOfAtom(const QString& className, const CAtom* atom) const
    {
        for (std::size_t i = 0; i < groups.size(); ++i) {
            if (groups[i].m_ClassName == className && Contains(groups[i], atom))
                return int(i);
        }
        return -1;
    }
};

void FillEight(CAtomList& list)
{
    Fill(list, { { 8, 0, 0, 0 }, { 1, 1, 0, 0 }, { 1, 0, 1, 0 }, { 6, 3, 0, 0 }, { 6, 4.5, 0, 0 }, { 7, 6, 0, 0 },
                 { 1, 6, 1, 0 }, { 17, 8, 0, 0 } });
}

TEST(AtomGroupLookup, RandomEditsAgreeWithAPlainWalkOfTheGroups)
{
    // Six fixed seeds give six different runs that can be repeated exactly; the trace names the
    // seed of a failure.
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        CAtomList list;
        // Supplies only atoms: its own groups are not used, and Reference changes these atoms in
        // step with the tested ones.
        CAtomList plain;
        FillEight(list);
        FillEight(plain);
        CAtomGroupList& groups = list.GetGroups();
        // Copied from the tested list and not from a new one, because the atoms' entries are keyed
        // by group and new lists give their groups other identities.
        Reference reference{ std::vector<CAtomGroup>(groups.begin(), groups.end()) };
        QStringList classes = groups.GetClassNames();
        // The class does not exist until the first user group is added, so until then the lookups
        // are checked on an unknown name, which must give a count of 0 and -1.
        classes.append(QStringLiteral("Solvent"));
        std::mt19937 random(seed);
        // Takes the generator's raw numbers, which the C++ standard fixes for a given seed, so
        // every platform runs the same steps. The argument must be above zero.
        const auto pick = [&](int n) { return int(random() % unsigned(n)); };

        for (int step = 0; step < 600; ++step) {
            const int action = pick(100);
            const int g = pick(int(groups.size()));
            const int a = pick(list.Count());
            // True in three of four steps, so atoms also get into several groups of a class at
            // once.
            const bool exclusive = pick(4) != 0;
            // A copy, so that edits of the list in this step cannot change what the reference is
            // given.
            const CAtomGroup group = groups[size_t(g)];
            if (action < 35) {
                groups[size_t(g)].SetAtomMember(&list, list.AtomAt(a), exclusive);
                reference.Set(group, plain.AtomAt(a), exclusive);
            } else if (action < 55) {
                groups[size_t(g)].RemoveAtomMember(&list, list.AtomAt(a), exclusive);
                reference.Remove(group, plain.AtomAt(a), exclusive);
            } else if (action < 63) {
                std::vector<int> tags;
                for (int tag = 1; tag <= list.Count(); ++tag) {
                    // Each tag is taken with a chance of one in three, so the selection can also
                    // be empty.
                    if (pick(3) == 0)
                        tags.push_back(tag);
                }
                groups[size_t(g)].SetAtomsMember(&list, tags, exclusive);
                reference.SetMany(group, plain, tags, exclusive);
            } else if (action < 78) {
                // A group of a fragment or user class, its value possibly
                // one the class has already.
                const int c = pick(3);
                const QString className = c == 0   ? QStringLiteral("Korvane Fragment")
                                          : c == 1 ? QStringLiteral("Counterpoise")
                                                   : classes.last();
                const int kind = c == 0 ? FragmentKind : c == 1 ? CounterpoiseFragmentKind : UserKind + pick(2) - 1;
                groups.AddGroup(className, QStringLiteral("G%1").arg(step), kind, 1 + pick(8), 0, 0);
                // Stores the group as the list made it, so both sides share its identity.
                reference.groups.push_back(groups.back());
            } else if (action < 85) {
                // The reference removes only what may be removed, while RemoveGroup is called in
                // either case and has to refuse by itself.
                if (group.IsRemovable()) {
                    reference.Clear(group, plain);
                    reference.groups.erase(reference.groups.begin() + g);
                }
                groups.RemoveGroup(&list, g);
            } else if (action < 88) {
                // A copy of a group stored beside it: same identity, another name.
                CAtomGroup twin = group;
                twin.m_Name += QStringLiteral(" twin");
                // Goes in by push_back and not through AddGroup, so the lookups must also notice
                // groups that enter the list this way.
                groups.push_back(twin);
                reference.groups.push_back(twin);
            } else if (action < 90) {
                // There are eight class names, so the index is 5, 6 or 7 and the first five
                // classes keep their names.
                const int c = 5 + pick(classes.size() - 5);
                const QString renamed = classes[c] + QStringLiteral("'");
                groups.RenameClass(classes[c], renamed);
                for (CAtomGroup& stored : reference.groups) {
                    if (stored.m_ClassName == classes[c])
                        stored.m_ClassName = renamed;
                }
                classes[c] = renamed;
            } else {
                // The last tenth of the steps takes the exclusive setting from the class instead
                // of from chance.
                groups[size_t(g)].SetAtomMember(&list, list.AtomAt(a), groups.IsClassExclusive(group.m_ClassName));
                reference.Set(group, plain.AtomAt(a), groups.IsClassExclusive(group.m_ClassName));
            }

            // Compared first, since the later checks match groups by index. ASSERT ends the test
            // at the first disagreement, before later steps can build on it.
            ASSERT_EQ(groups.size(), reference.groups.size()) << "step " << step;
            for (int i = 0; i < list.Count(); ++i) {
                ASSERT_EQ(list.AtomAt(i)->GetSelectionData(), plain.AtomAt(i)->GetSelectionData())
                    << "step " << step << ", atom " << i;
                ASSERT_EQ(list.AtomAt(i)->GetONIOMData().m_Layer, plain.AtomAt(i)->GetONIOMData().m_Layer);
            }
            for (const QString& className : classes) {
                ASSERT_EQ(groups.CountGroupsOfClass(className), reference.Count(className)) << "step " << step;
                // Default values run from -3 to 3 and added ones from 1 to 8, so -4 and 9 at the
                // ends are values that must not be found.
                for (int value = -4; value <= 9; ++value)
                    ASSERT_EQ(groups.FindGroupByValue(className, value), reference.FindByValue(className, value))
                        << "step " << step << ", " << qPrintable(className) << " " << value;
                for (int i = 0; i < list.Count(); ++i)
                    ASSERT_EQ(groups.FindGroupOfAtom(className, &list, list.AtomAt(i)),
                              reference.FindOfAtom(className, plain.AtomAt(i)))
                        << "step " << step << ", " << qPrintable(className) << ", atom " << i;
            }
        }
    }
}

} // namespace
