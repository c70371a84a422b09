// The post-edit pipeline of an atom list: conjugation and ring marks, the
// three force fields' types (user types kept), residue charges and the
// residue kinds of the list's PDB data.

#include "../atomlistsupport.h"

#include "../typingpipeline.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/pdbdata.h"
#include "rbuilder/perception/ambertypes.h"
#include "rbuilder/perception/mmtypes.h"

#include <gtest/gtest.h>

namespace {

// Copies a built molecule's atoms and bonds into a list (same tags).
void CopyInto(testmolecule::Molecule& m, CAtomList& list)
{
    list.Reset(m.Count());
    for (int tag = 1; tag <= m.Count(); ++tag) {
        const double* p = m[tag].Position();
        list.AtomByTag(tag)->Set(m[tag].AtomicNumber(), p[0], p[1], p[2]);
        list.AtomByTag(tag)->SetTag(tag);
    }
    for (int tag = 1; tag <= m.Count(); ++tag) {
        const CBondList& bonds = m[tag].GetBondList();
        for (int i = 0; i < bonds.CountBonds(false); ++i) {
            const CBond* bond = bonds.GetBond(i);
            if (bond->m_SecondAtom->Tag() > tag)
                testatomlist::Bond(list, tag, bond->m_SecondAtom->Tag(), bond->m_Type);
        }
    }
}

void RunUpdate(CAtomList& list)
{
    list.PerceiveConjugation();
    list.PerceiveRings();
    for (int i = 0; i < list.Count(); ++i) {
        CBondSummary summary;
        list.AtomAt(i)->BondSummary(summary);
        list.AtomAt(i)->SetOxidationNumber(summary.oxidationNumber);
        list.AtomAt(i)->SetLoneElectrons(summary.loneElectrons);
    }
    list.UpdateMMTypes(true);
}

// H3N+-Ala-NH-CH3 with PDB records naming residue 1 (ALA) and 2 (NME).
struct AlanineMethylAmide
{
    AlanineMethylAmide()
    {
        testmolecule::Builder b;
        const int n = b.Add(7);
        b.Hydrogens(n, 3);
        const int ca = b.AddTo(n, 6);
        b.Hydrogens(ca, 1);
        const int cb = b.AddTo(ca, 6);
        b.Hydrogens(cb, 3);
        const int c = b.AddTo(ca, 6);
        b.AddTo(c, 8, CBond::Double);
        lastAlanine = b.m.Count();
        const int amide = b.AddTo(c, 7);
        b.Hydrogens(amide, 1);
        const int methyl = b.AddTo(amide, 6);
        b.Hydrogens(methyl, 3);
        CopyInto(b.m, list);

        CPDBData pdb;
        pdb.m_ResidueKeys = QStringList{ QStringLiteral("ALA A   1 "), QStringLiteral("NME A   2 ") };
        pdb.m_ResidueNames = QStringList{ QStringLiteral("ALA"), QStringLiteral("NME") };
        pdb.m_ResidueKinds = { 0, 0 };
        list.SetPDBData(pdb);
        for (int tag = 1; tag <= list.Count(); ++tag) {
            CPDBAtomData atom;
            atom.m_ResidueIndex = tag <= lastAlanine ? 1 : 2;
            list.AtomByTag(tag)->SetPDBData(atom);
        }
    }

    CAtomList list;
    int lastAlanine = 0;
};

TEST(AtomListTyping, UpdateChargesResiduesAndRebuildsResidueKinds)
{
    AlanineMethylAmide molecule;
    CAtomList& list = molecule.list;
    RunUpdate(list);
    double sum = 0;
    for (int tag = 1; tag <= list.Count(); ++tag) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(list.AtomByTag(tag)->GetResidueTemplateCode(), tag <= molecule.lastAlanine ? 201 : 3000);
        sum += list.AtomByTag(tag)->GetMMCharge();
    }
    EXPECT_NEAR(sum, 1.0, 1e-4);
    // N-terminal amino acid, then a residue inside a chain.
    EXPECT_EQ(list.GetPDBData().m_ResidueKinds, (QVector<qint32>{ 2, 1 }));
    EXPECT_EQ(list.AtomByTag(5)->GetPDBData().m_AtomRole, 1); // the alpha carbon
}

TEST(AtomListTyping, UserTypesAndChargesSurviveTheUpdate)
{
    AlanineMethylAmide molecule;
    CAtomList& list = molecule.list;
    CAtom* alpha = list.AtomByTag(5);
    alpha->SetMMType(9, UFFForceField, CAtom::TypeExplicit);          // C_2 by hand
    alpha->SetMMType(AmberCM, AMBERForceField, CAtom::TypeExplicit); // not CT: no alpha carbon
    RunUpdate(list);
    EXPECT_EQ(MMTypeName(alpha->GetMMType(UFFForceField), UFFForceField), "C_2");
    EXPECT_EQ(alpha->GetMMTypeState(UFFForceField), CAtom::TypeExplicit);
    EXPECT_EQ(MMTypeName(alpha->GetMMType(DreidingForceField), DreidingForceField), "C_3");
    EXPECT_EQ(alpha->GetMMType(AMBERForceField), AmberCM);
    EXPECT_EQ(alpha->GetResidueTemplateCode(), -1);
    EXPECT_EQ(list.GetPDBData().m_ResidueKinds, (QVector<qint32>{ 0, 1 }));
}

TEST(AtomListTyping, FreeValenceOfTheList)
{
    CAtomList list;
    EXPECT_FALSE(list.HasFreeValence());
    AlanineMethylAmide molecule;
    EXPECT_FALSE(molecule.list.HasFreeValence());
    // The methyl carbon of the cap loses the record of one of its hydrogens.
    CAtom* methyl = molecule.list.AtomByTag(15);
    CBondList bonds = methyl->GetBondList();
    bonds.RemovePartner(molecule.list.AtomByTag(16));
    methyl->SetBondList(bonds);
    EXPECT_TRUE(molecule.list.HasFreeValence());
}

} // namespace
