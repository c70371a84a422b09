/*
 * Builds small molecules by hand for tests and records Qt message output. Bond() stores the same
 * bond from both ends, the second time with the cell code reversed, so either atom can be asked
 * about it. The records are made from atom addresses, so the atoms must stay in place while bonds
 * are in use. CapturedMessages reaches its instance through one static pointer, so only one may
 * live at a time.
 */
#ifndef VELORIX_TESTS_RBUILDER_MOLECULEBUILDER_H
#define VELORIX_TESTS_RBUILDER_MOLECULEBUILDER_H

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/bond.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <deque>
#include <utility>

namespace testmolecule {

// Atoms with tags 1, 2, ... in a container that never moves them, and bonds
// stored in both atoms' lists as the program's editing code stores them.
class Molecule
{
public:
    CAtom& Add(int atomicNumber, double x = 0, double y = 0, double z = 0)
    {
        m_Atoms.emplace_back(atomicNumber, x, y, z);
        m_Atoms.back().SetTag(int(m_Atoms.size()));
        return m_Atoms.back();
    }
    // The tag must lie between 1 and Count(), as nothing checks it.
    CAtom& operator[](int tag) { return m_Atoms[size_t(tag - 1)]; }
    int Count() const { return int(m_Atoms.size()); }

    void Bond(int tag1, int tag2, int type = CBond::Single, int cellCode = 0)
    {
        AddRecord((*this)[tag1], (*this)[tag2], type, cellCode);
        AddRecord((*this)[tag2], (*this)[tag1], type, MirrorCellCode(cellCode));
    }

private:
    static void AddRecord(CAtom& atom, CAtom& partner, int type, int cellCode)
    {
        CBondList bonds = atom.GetBondList();
        bonds.AddBond(&atom, &partner, type, cellCode);
        atom.SetBondList(bonds);
    }
    // Swaps bits 0 to 2 with bits 3 to 5 and drops higher bits. Code 10 (bits 1 and 3) becomes 16
    // + 1 = 17, and mirroring 17 gives 10 again.
    static int MirrorCellCode(int code)
    {
        int mirrored = 0;
        for (int bit = 0; bit < 3; ++bit) {
            if (code & (1 << bit))
                mirrored |= 8 << bit;
            if (code & (8 << bit))
                mirrored |= 1 << bit;
        }
        return mirrored;
    }

    std::deque<CAtom> m_Atoms;
};

// Collects the debug and warning output written while it lives.
class CapturedMessages
{
public:
    CapturedMessages() { m_Previous = qInstallMessageHandler(&CapturedMessages::Handler); Current() = this; }
    ~CapturedMessages()
    {
        qInstallMessageHandler(m_Previous);
        Current() = nullptr;
    }
    const QStringList& Messages() const { return m_Messages; }

private:
    static CapturedMessages*& Current()
    {
        static CapturedMessages* current = nullptr;
        return current;
    }
    static void Handler(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        if (Current())
            Current()->m_Messages.append(message);
    }

    QtMessageHandler m_Previous = nullptr;
    QStringList m_Messages;
};

} // namespace testmolecule

#endif
