#ifndef VELORIX_TESTS_RBUILDER_TYPINGPIPELINE_H
#define VELORIX_TESTS_RBUILDER_TYPINGPIPELINE_H

#include "moleculebuilder.h"
#include "rbuilder/pdb/residuecharges.h"
#include "rbuilder/perception/ringperception.h"

#include <vector>

namespace testmolecule {

// Builds molecules atom by atom with hydrogens added on request; positions
// are distinct but carry no meaning (the passes used here do not read them).
class Builder
{
public:
    int Add(int atomicNumber)
    {
        const int i = m.Count();
        m.Add(atomicNumber, 0.7 * i, 0.9 * (i % 3), 0.4 * (i % 5));
        return m.Count();
    }
    // An atom bonded to a partner.
    int AddTo(int partner, int atomicNumber, int type = CBond::Single)
    {
        const int tag = Add(atomicNumber);
        m.Bond(partner, tag, type);
        return tag;
    }
    // Hydrogens on an atom; returns the tag of the first.
    int Hydrogens(int tag, int count)
    {
        const int first = m.Count() + 1;
        for (int i = 0; i < count; ++i)
            AddTo(tag, 1);
        return first;
    }
    void Bond(int tag1, int tag2, int type = CBond::Single) { m.Bond(tag1, tag2, type); }

    std::vector<CAtom*> Atoms()
    {
        std::vector<CAtom*> atoms;
        for (int tag = 1; tag <= m.Count(); ++tag)
            atoms.push_back(&m[tag]);
        return atoms;
    }

    // What the molecule's update runs after an edit: conjugation and ring
    // marks, oxidation numbers and lone electrons from the bonding summary,
    // the three force fields' types and the residue charges.
    void Update()
    {
        const std::vector<CAtom*> atoms = Atoms();
        MarkConjugation(atoms);
        MarkSmallRings(atoms);
        for (CAtom* atom : atoms) {
            CBondSummary summary;
            atom->BondSummary(summary);
            atom->SetOxidationNumber(summary.oxidationNumber);
            atom->SetLoneElectrons(summary.loneElectrons);
        }
        AssignForceFieldTypes(atoms);
        AssignResidueTemplateCharges(atoms);
    }

    double ChargeSum(int first, int last)
    {
        double sum = 0;
        for (int tag = first; tag <= last; ++tag)
            sum += m[tag].GetMMCharge();
        return sum;
    }

    Molecule m;
};

} // namespace testmolecule

#endif
