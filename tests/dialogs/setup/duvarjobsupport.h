#ifndef VELORIX_TESTS_DIALOGS_SETUP_DUVARJOBSUPPORT_H
#define VELORIX_TESTS_DIALOGS_SETUP_DUVARJOBSUPPORT_H

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/molecule/molecule.h"

#include <initializer_list>

namespace duvarjob {

struct AtomRow
{
    int element;
    int layer; // CONIOMData layer
};

// Fills the molecule with atoms of the given elements and ONIOM layers, on a
// line 1.5 apart, tags 1, 2, ...
inline void FillMolecule(CMolecule& molecule, std::initializer_list<AtomRow> rows)
{
    CAtomList& atoms = *molecule.GetAtomList();
    atoms.Reset(int(rows.size()));
    int i = 0;
    for (const AtomRow& row : rows) {
        CAtom* atom = atoms.AtomAt(i);
        atom->Set(row.element, 1.5 * i, 0, 0);
        atom->SetTag(++i);
        CONIOMData oniom = atom->GetONIOMData();
        oniom.m_Layer = row.layer;
        atom->SetONIOMData(oniom);
    }
    molecule.RecountElectrons();
}

} // namespace duvarjob

#endif
