#include "rbuilder/atoms/atomlist.h"

#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/atoms/symmetryorigin.h"
#include "rbuilder/building/internalcoord.h"
#include "utils/core/error.h"

#include <QHash>
#include <QSet>
#include <algorithm>

// ---- Adding atoms

void CAtomList::AddAtom(CAtom* atom, bool connect, bool updatePending)
{
    if (!atom)
        return;
    m_Atoms.emplace_back(atom);
    atom->SetTag(Count());
    AddToIndex(atom);
    if (connect)
        ConnectInternalCoordinate(atom, m_AngleLimit, m_UseBonds);
    if (updatePending)
        ConnectPendingAtom();
}

void CAtomList::AddAtomCopy(const CAtom& atom, bool connect, bool updatePending)
{
    AddAtom(new CAtom(atom), connect, updatePending);
}

// ---- Removing atoms

namespace {

// Every atom that a record of the atom names: bond partners, symmetry
// sources, the link partner and the Z-matrix references.
QVector<const CAtom*> NamedAtoms(const CAtom* atom)
{
    QVector<const CAtom*> named;
    const CBondList& bonds = atom->GetBondList();
    for (int i = 0; i < bonds.CountBonds(false); ++i)
        named.append(bonds.GetBond(i)->m_SecondAtom);
    const CSymmetryOrigin& origin = atom->GetSymmetryOrigin();
    named.append(origin.m_FirstSource);
    named.append(origin.m_SecondSource);
    named.append(atom->GetONIOMData().m_LinkPartner);
    const CInternalCoord& row = atom->GetInternalCoord();
    named.append(row.m_NA);
    named.append(row.m_NB);
    named.append(row.m_NC);
    return named;
}

} // namespace

void CAtomList::RemoveAtomsInOrder(const CAtomPointerList& atoms)
{
    // Position of each atom in the removal order; pointers are compared only,
    // never followed, since an atom outside the list may be gone already.
    QHash<const CAtom*, int> order;
    for (int i = 0; i < atoms.size(); ++i) {
        if (!order.contains(atoms[i]))
            order.insert(atoms[i], i);
    }

    // Each atom drops its references in the removal order, as if every
    // removed atom in turn were looked for in every atom; only the atoms it
    // names are visited.
    auto dropReferences = [&](CAtom* atom) {
        QVector<int> named;
        for (const CAtom* other : NamedAtoms(atom)) {
            const auto found = order.constFind(other);
            if (found != order.constEnd())
                named.append(found.value());
        }
        std::sort(named.begin(), named.end());
        named.erase(std::unique(named.begin(), named.end()), named.end());
        for (int i : named)
            RemoveReferencesTo(atom, atoms[i]);
    };
    for (const auto& atom : m_Atoms)
        dropReferences(atom.get());
    dropReferences(m_PendingAtom.get());
    // A pick of a removed atom would point at freed memory.
    m_RepAtoms.erase(std::remove_if(m_RepAtoms.begin(), m_RepAtoms.end(),
                                    [&](const CRepAtom& pick) { return order.contains(pick.atom); }),
                     m_RepAtoms.end());

    m_Atoms.erase(std::remove_if(m_Atoms.begin(), m_Atoms.end(),
                                 [&](const std::unique_ptr<CAtom>& atom) { return order.contains(atom.get()); }),
                  m_Atoms.end());
}

void CAtomList::FinishRemoval(bool emitTagsChanged)
{
    RenumberTags();
    RebuildIndex();
    // A warning about an awkward row is no reason to refuse a removal.
    UpdateInternalCoordinateData(false, 0, -1, m_AngleLimit, m_UseBonds);
    if (emitTagsChanged)
        emit TagsChanged();
}

void CAtomList::RemoveAtom(CAtom* atom, bool emitTagsChanged)
{
    if (!atom)
        return;
    RemoveAtoms(CAtomPointerList { atom }, emitTagsChanged, false);
}

void CAtomList::RemoveAtomAt(int position, bool emitTagsChanged)
{
    RemoveAtom(AtomAt(position), emitTagsChanged);
}

void CAtomList::RemoveAtoms(const CAtomPointerList& atoms, bool emitTagsChanged, bool onlyContained)
{
    if (atoms.isEmpty())
        return;
    if (onlyContained) {
        // One set of the list's atoms, so a long request stays linear.
        QSet<const CAtom*> own;
        own.reserve(Count());
        for (const auto& atom : m_Atoms)
            own.insert(atom.get());
        CAtomPointerList contained;
        for (CAtom* atom : atoms) {
            if (atom && own.contains(atom))
                contained.append(atom);
        }
        RemoveAtomsInOrder(contained);
    } else {
        RemoveAtomsInOrder(atoms);
    }
    FinishRemoval(emitTagsChanged);
}

void CAtomList::RemoveAtomsAt(const QList<int>& positions, bool emitTagsChanged, bool onlyContained)
{
    if (positions.isEmpty())
        return;
    CAtomPointerList atoms;
    for (int position : positions) {
        if (CAtom* atom = AtomAt(position))
            atoms.append(atom);
    }
    RemoveAtoms(atoms, emitTagsChanged, onlyContained);
}

void CAtomList::RemoveElement(int atomicNumber, bool emitTagsChanged)
{
    CAtomPointerList atoms;
    CollectAtomsOfElement(atoms, atomicNumber);
    if (!atoms.isEmpty())
        RemoveAtoms(atoms, emitTagsChanged, false);
}

void CAtomList::KeepOnlyAtoms(const CAtomPointerList& keep, bool emitTagsChanged)
{
    if (keep.isEmpty()) {
        Clear(emitTagsChanged);
        return;
    }
    const QSet<CAtom*> kept(keep.begin(), keep.end());
    CAtomPointerList removed;
    for (const auto& atom : m_Atoms) {
        if (!kept.contains(atom.get()))
            removed.append(atom.get());
    }
    RemoveAtomsInOrder(removed);
    FinishRemoval(emitTagsChanged);
}
