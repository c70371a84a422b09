/*
 * Finds atoms by element, copies groups together with per-atom selection data, and switches one
 * key's selected flag across the list. Setting creates entries where needed, while clearing
 * removes those left at their defaults, so atoms do not keep empty selection data.
 */
#include "rbuilder/atoms/atomlist.h"

#include "main/app/isotopes.h"
#include "rbuilder/atoms/atomselectiondata.h"

#include <algorithm>

void CAtomList::GetTagsByElement(const QStringList& symbols, std::vector<int>& tags) const
{
    if (symbols.isEmpty())
        return;
    std::vector<int> elements;
    for (const QString& symbol : symbols) {
        const int element = AtomicNumberFromSymbol(symbol);
        // A symbol that yields 0 is dropped, so it cannot match atoms whose number is 0.
        if (element != 0)
            elements.push_back(element);
    }
    for (const auto& atom : m_Atoms) {
        if (std::find(elements.begin(), elements.end(), atom->AtomicNumber()) != elements.end())
            tags.push_back(atom->Tag());
    }
}

void CAtomList::CopyGroupsFrom(const CAtomList& other)
{
    // Atoms are paired by position, so lists of different length are left untouched.
    if (&other == this || other.Count() != Count())
        return;
    m_Groups.Assign(other.m_Groups);
    for (int i = 0; i < Count(); ++i)
        AtomAt(i)->SetSelectionData(other.AtomAt(i)->GetSelectionData());
}

void CAtomList::SetSelectionFlagAll(const BRUtil_UniqueID& key)
{
    for (const auto& atom : m_Atoms)
        atom->EnsureSelectionData()[key].m_Selected = 1;
}

void CAtomList::ClearSelectionFlagAll(const BRUtil_UniqueID& key)
{
    for (const auto& atom : m_Atoms) {
        // Tested first because EnsureSelectionData()[key] would create the entry.
        if (!atom->GetSelectionData().contains(key))
            continue;
        CAtomSelectionData& selection = atom->EnsureSelectionData();
        selection[key].m_Selected = 0;
        if (selection[key] == CAtomSelectionEntry())
            selection.remove(key);
        atom->ReleaseEmptySelectionData();
    }
}
