#ifndef VELORIX_RBUILDER_MOLECULE_H
#define VELORIX_RBUILDER_MOLECULE_H

#include "rbuilder/atomlist.h"

#include <QObject>
#include <memory>

class CAtom;
class CModRedundant;
class CPBCData;

// The document of one geometry: its atoms and bonds with what the program
// keeps about them. This is the least of it that the redundant coordinates
// need (the atoms, the cell, the replica-atom numbering and measurements,
// the update signal and the coordinate list it owns); the molecule document
// grows it.
class CMolecule : public QObject
{
    Q_OBJECT

public:
    CMolecule();
    ~CMolecule() override;
    CMolecule(const CMolecule&) = delete;
    CMolecule& operator=(const CMolecule&) = delete;

    CAtomList* GetAtomList() const { return m_AtomList.get(); }
    CPBCData* GetPBCData() const { return m_PBCData.get(); }
    CModRedundant* GetModRedundant() const { return m_ModRedundant; }

    // Replica-extended atom numbers: n names image (n - 1) / N of atom
    // (n - 1) mod N + 1, N atoms and 1, 3, 9 or 27 images.
    bool IsValidReplicaAtomNumber(int n) const;
    int HomeAtomNumber(int n) const;

    double ReplicaDistance(const CRepAtom& pick1, const CRepAtom& pick2) const;
    double ReplicaAngle(CAtom* a1, CAtom* a2, CAtom* a3, int cell1, int cell2, int cell3) const;
    double ReplicaDihedral(CAtom* a1, CAtom* a2, CAtom* a3, CAtom* a4, int cell1, int cell2, int cell3,
                           int cell4) const;
    double PairCoordinateValue(CAtom* a1, CAtom* a2, CAtom* a3, CAtom* a4, bool sum, int cell1, int cell2,
                               int cell3, int cell4) const;

signals:
    void signalUpdate(CMolecule* molecule);

private:
    void ReplicaPosition(const CAtom* atom, int cell, double* position) const;

    std::unique_ptr<CAtomList> m_AtomList;
    std::unique_ptr<CPBCData> m_PBCData;
    CModRedundant* m_ModRedundant = nullptr; // child object
};

#endif
