#ifndef VELORIX_MAIN_MOLGROUP_H
#define VELORIX_MAIN_MOLGROUP_H

#include <QObject>
#include <QPixmap>
#include <vector>

class CMolecule;

// A group of molecules (the geometries of one file or job) shown in one or
// more views; it owns its molecules. For now: the group number, the ordered
// molecules with a current one, and the making of a new molecule; the views,
// results and group list come with the application shell.
class CMolGroup : public QObject
{
    Q_OBJECT

public:
    explicit CMolGroup(int number);
    ~CMolGroup() override;

    int GroupNumber() const { return m_Number; }
    int MoleculeCount() const { return int(m_Molecules.size()); }
    CMolecule* MoleculeAt(int index) const;
    // 0-based position of the molecule, -1 when it is not in the group.
    int IndexOf(const CMolecule* molecule) const;
    CMolecule* CurrentMolecule() const { return MoleculeAt(m_Current); }

    // Makes a molecule, takes its first undo snapshot so that its first edit
    // can be undone, puts it behind the current molecule and makes it
    // current.
    CMolecule* NewMolecule();
    // Removes the molecule from the group and deletes it (once no long edit
    // holds it).
    void RemoveMolecule(CMolecule* molecule);

    QPixmap Icon(int sizeCode) const;

    // The largest atom count of the molecules; -1 when they differ and that
    // is not allowed; 0 for an empty group.
    int NumAtoms(bool allowDifferent) const;
    // Whether the group holds `expected` molecules with the same atoms in the
    // same order; else the reason goes to message. With a flag not yet set,
    // each later molecule's internal coordinates are tried too, and the first
    // failure is shown and sets the flag.
    bool CheckGeometries(int expected, bool* flag, QString* message);

signals:
    void Updated();
    void SigNewMolCreated(CMolecule* molecule);
    void MolClosing(CMolecule* molecule);

private:
    int m_Number;
    int m_Current = -1;
    std::vector<CMolecule*> m_Molecules; // owned
};

#endif
