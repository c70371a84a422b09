#ifndef VELORIX_RBUILDER_ATOMLIST_H
#define VELORIX_RBUILDER_ATOMLIST_H

#include "rbuilder/atom.h"
#include "rbuilder/atomgroup.h"
#include "rbuilder/atompartition.h"
#include "utils/uniqueid.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class CPDBData;

// A list of atoms that the holder does not own.
using CAtomPointerList = QList<CAtom*>;

// An atom picked for a geometry operation of the builder, with the periodic
// replica cell it was picked in (0 = the atom's own cell).
struct CRepAtom
{
    CAtom* atom = nullptr; // an atom of the list, not owned
    int replica = 0;
    int extra = 0;

    bool operator==(const CRepAtom& other) const
    {
        return atom == other.atom && replica == other.replica && extra == other.extra;
    }
    bool operator!=(const CRepAtom& other) const { return !(*this == other); }
};

// One geometry of a molecule: an ordered list of atoms that it owns, with
// what belongs to the geometry as a whole (PDB header data, atom groups, the
// builder's picked atoms, a spatial partition for neighbour searches, the
// Z-matrix connection defaults). An atom's tag is its 1-based position; every
// operation that changes order or count renumbers the tags before it
// returns. The molecule document owns its lists; readers fill them and
// writers read them. GUI thread only.
//
// The implementation is spread over files by concern: atomlist.cpp
// (lifecycle, access, tags), atomlistgroups.cpp, atomlistpartition.cpp,
// atomlistqueries.cpp, atomlistedits.cpp, atomlistmarks.cpp,
// atomlistpdb.cpp and atomlistremoval.cpp.
class CAtomList : public QObject
{
    Q_OBJECT

public:
    // ---- Lifecycle and whole-list operations (atomlist.cpp)
    CAtomList();
    CAtomList(const CAtomList& other);
    ~CAtomList() override;

    void Reset(int count);
    CAtomList& CopyFrom(const CAtomList& other);
    CAtomList& operator=(const CAtomList& other) { return CopyFrom(other); }
    bool operator==(const CAtomList& other) const;
    bool operator!=(const CAtomList& other) const { return !(*this == other); }
    void Clear(bool emitTagsChanged);
    int Count() const { return int(m_Atoms.size()); }
    // Grows with new default atoms or shrinks from the end, keeping every
    // reference of the remaining atoms consistent; no signal.
    void SetAtomCount(int count);
    void EmitSelectionChanged(const BRUtil_UniqueID& client);

    const BRUtil_UniqueID& ClientID() const { return m_ClientID; }
    int CoordinateSource() const { return m_CoordinateSource; }
    void SetCoordinateSource(int source) { m_CoordinateSource = source; }
    CAtom* PendingAtom() const { return m_PendingAtom.get(); }
    double AngleLimit() const { return m_AngleLimit; }
    void SetAngleLimit(double limit) { m_AngleLimit = limit; }
    bool UseBonds() const { return m_UseBonds; }
    void SetUseBonds(bool useBonds) { m_UseBonds = useBonds; }
    QList<CRepAtom>& RepAtoms() { return m_RepAtoms; }
    const QList<CRepAtom>& RepAtoms() const { return m_RepAtoms; }

    // ---- Access by position and tag (atomlist.cpp)
    CAtom* AtomAt(int position) const;
    CAtom* AtomByTag(int tag) const { return AtomAt(tag - 1); }
    bool IsValidTag(int tag) const;
    CAtom* GetNthAtom(int n, bool skipDummies) const;
    int IndexOf(const CAtom* atom, bool skipDummies) const;
    bool Contains(const CAtom* atom) const;
    bool IsValidRange(int first, int last) const;
    bool AreBonded(const CAtom* a, const CAtom* b) const;
    bool AreBondedByTags(int tag1, int tag2) const;

    // ---- Position index and tags (atomlist.cpp)
    void AddToIndex(CAtom* atom);
    void RebuildIndex();
    void RenumberTags();
    void BlankAllAtoms();
    void SortByTag();

    // ---- PDB data of the structure (atomlistpdb.cpp)
    const CPDBData& GetPDBData() const;
    bool HasPDBData() const;
    void SetPDBData(const CPDBData& data);
    static const CPDBData& SharedEmptyPDBData();

    // ---- Spatial partition (atomlistpartition.cpp)
    void RebuildPartitions();
    void ClearPartitions();
    void SetUsePartitions(bool on);
    bool UsePartitions() const { return m_UsePartitions; }
    const CALPartitionVector& Partitions() const { return m_Partitions; }
    // The nearest atom among positions 0..last, heavy atoms first; the row's
    // own NA when set and not excluded.
    CAtom* NearestEarlierAtom(double* distance, CAtom* atom, int last, const CAtomPointerList& excluded) const;

    // ---- Atom groups (atomlistgroups.cpp)
    CAtomGroupList& GetGroups() { return m_Groups; }
    const CAtomGroupList& GetGroups() const { return m_Groups; }
    void GetTagsByElement(const QStringList& symbols, std::vector<int>& tags) const;
    void CopyGroupsFrom(const CAtomList& other);
    // Sets (or clears) the flag of one identity in every atom's selection
    // record.
    void SetSelectionFlagAll(const BRUtil_UniqueID& key);
    void ClearSelectionFlagAll(const BRUtil_UniqueID& key);

    // ---- Queries (atomlistqueries.cpp)
    void GetMinCoordinates(double* out) const;
    void GetMaxCoordinates(double* out) const;

    // ---- Bulk edits (atomlistedits.cpp)
    void ValidateInternalCoordinate(CAtom* atom);
    void RemoveReferencesTo(CAtom* atom, const CAtom* gone);

signals:
    void SelectionChangedSignal(const BRUtil_UniqueID& client);
    void TagsChanged();

private:
    // Lifecycle helpers (atomlist.cpp).
    void CopyAtomRemapped(const CAtomList& other, const CAtom* source, CAtom* target) const;
    CAtom* MapAtomFrom(const CAtomList& other, CAtom* atom) const;
    void DeleteAllAtoms();
    void DropPendingReferences();

    // The least removal path (atomlistremoval.cpp): removes the atoms from a
    // position to the end with every reference to them.
    void RemoveTrailingAtoms(int first);

    std::vector<std::unique_ptr<CAtom>> m_Atoms;
    std::vector<CAtom*> m_PositionIndex; // not owning; entries at and above the count are never read
    BRUtil_UniqueID m_ClientID;
    int m_CoordinateSource = 0; // 0 unset, 4 Cartesian, 5 internal to derive, 6 fractional to convert
    bool m_UsePartitions = false;
    CALPartitionVector m_Partitions;
    std::unique_ptr<CPDBData> m_PDBData;
    std::unique_ptr<CAtom> m_PendingAtom;
    QList<CRepAtom> m_RepAtoms;
    double m_AngleLimit = 180.0;
    bool m_UseBonds = false;
    CAtomGroupList m_Groups;
};

#endif
