// Hydrogen addition on a molecule: whole molecules, one atom by its domains,
// names and data of new hydrogens, the progress texts, the busy guard, and
// the residue and nucleotide template passes.

#include "../atomlistsupport.h"
#include "testsupport.h"

#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "utils/math/mathutil.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <cmath>

namespace {

using testatomlist::Bond;
using testatomlist::Fill;

std::vector<CAtom*> HydrogensOn(const CAtom* atom)
{
    std::vector<CAtom*> hydrogens;
    const CBondList& bonds = atom->GetBondList();
    for (int i = 0; i < bonds.CountBonds(false); ++i) {
        if (bonds.GetBond(i)->m_SecondAtom->AtomicNumber() == 1)
            hydrogens.push_back(bonds.GetBond(i)->m_SecondAtom);
    }
    return hydrogens;
}

TEST(MoleculeHydrogens, LoneCarbonBecomesTetrahedralMethane)
{
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), { { 6, 0.5, -0.25, 1.0 } });
    const int undoBefore = molecule.UndoCount();
    molecule.AddHydrogens(false, true);
    const CAtomList& list = *molecule.GetAtomList();
    ASSERT_EQ(list.Count(), 5);
    const CAtom* carbon = list.AtomAt(0);
    const std::vector<CAtom*> h = HydrogensOn(carbon);
    ASSERT_EQ(h.size(), 4u);
    const double tetrahedral = std::acos(-1.0 / 3.0) * 180.0 / M_PI;
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = i + 1; j < 4; ++j)
            EXPECT_NEAR(CMathUtil::AngleDegrees(h[i]->Position(), carbon->Position(), h[j]->Position(), 3), tetrahedral,
                        1.0);
    EXPECT_EQ(molecule.UndoCount(), undoBefore + 1);
    EXPECT_TRUE(molecule.IsModified());
}

TEST(MoleculeHydrogens, WaterOxygenGetsTwoHydrogensAndTwoLonePairs)
{
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), { { 8, 0, 0, 0 } });
    molecule.AddHydrogens(false, false);
    const CAtom* oxygen = molecule.GetAtomList()->AtomAt(0);
    EXPECT_EQ(HydrogensOn(oxygen).size(), 2u);
    EXPECT_EQ(oxygen->LoneElectrons(), 4);
}

TEST(MoleculeHydrogens, OneMoreBondOfFourDomainsGoesOppositeWithoutCleanUp)
{
    CMolecule molecule;
    CAtomList& list = *molecule.GetAtomList();
    const double c = std::sqrt(8.0 / 9.0), s = 1.0 / 3.0, t = std::sqrt(2.0 / 3.0);
    Fill(list, { { 6, 0, 0, 0 }, { 9, 1.4 * c, 0, -1.4 * s }, { 17, -1.8 * c / 2, 1.8 * t, -1.8 * s },
                 { 35, -1.9 * c / 2, -1.9 * t, -1.9 * s } });
    for (int tag : { 2, 3, 4 })
        Bond(list, 1, tag);
    const CAtomList before(list);
    molecule.AddHydrogensToAtom(list.AtomAt(0), 1, 4, false, false, false);
    ASSERT_EQ(list.Count(), 5);
    const CAtom* h = list.AtomAt(4);
    // Opposite the sum of the unit bond vectors, which points along -z.
    EXPECT_NEAR(h->Position()[0], 0.0, 1e-9);
    EXPECT_NEAR(h->Position()[1], 0.0, 1e-9);
    EXPECT_NEAR(h->Position()[2], CBond::IdealLength(6, 1, CBond::Single), 1e-9);
    // No clean-up: the other atoms stay where they were.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(CMathUtil::Distance(list.AtomAt(i)->Position(), before.AtomAt(i)->Position(), 3), 0.0);
}

TEST(MoleculeHydrogens, NewHydrogensTakeNamesSelectionsAndMarksOfTheirAtom)
{
    CMolecule molecule;
    CAtomList& list = *molecule.GetAtomList();
    Fill(list, { { 6, 0, 0, 0 }, { 7, -1.46, 0, 0 }, { 6, 0.5, 1.4, 0 } });
    Bond(list, 1, 2);
    Bond(list, 1, 3);
    CPDBAtomData data;
    data.m_AtomName = QStringLiteral(" CA ");
    data.m_ResidueName = QStringLiteral("GLY");
    data.m_ResidueNumber = 7;
    list.AtomAt(0)->SetPDBData(data);
    CAtomMarkMap marks;
    marks.SetSelected(true, list.ClientID());
    list.AtomAt(0)->SetMarks(marks);

    molecule.AddHydrogensToAtom(list.AtomAt(0), 2, 4, true, true, true);
    ASSERT_EQ(list.Count(), 5);
    EXPECT_EQ(list.AtomAt(3)->GetPDBData().m_AtomName, QStringLiteral("1HA "));
    EXPECT_EQ(list.AtomAt(4)->GetPDBData().m_AtomName, QStringLiteral("2HA "));
    EXPECT_EQ(list.AtomAt(4)->GetPDBData().m_ResidueName, QStringLiteral("GLY"));
    EXPECT_EQ(list.AtomAt(4)->GetPDBData().m_ResidueNumber, 7);
    EXPECT_TRUE(list.AtomAt(3)->GetMarks().IsSelected(list.ClientID()));

    // Without the flags nothing is copied; one hydrogen alone is " H..".
    CMolecule plain;
    Fill(*plain.GetAtomList(), { { 7, 0, 0, 0 } });
    CPDBAtomData nitrogen;
    nitrogen.m_AtomName = QStringLiteral("N");
    plain.GetAtomList()->AtomAt(0)->SetPDBData(nitrogen);
    plain.GetAtomList()->AtomAt(0)->SetMarks(marks);
    plain.AddHydrogensToAtom(plain.GetAtomList()->AtomAt(0), 1, 4, true, false, false);
    EXPECT_EQ(plain.GetAtomList()->AtomAt(1)->GetPDBData().m_AtomName, QStringLiteral(" H  "));
    EXPECT_FALSE(plain.GetAtomList()->AtomAt(1)->HasMarks());

    // No atom, no hydrogens or no domains: nothing.
    plain.AddHydrogensToAtom(nullptr, 1, 4, false, false, false);
    plain.AddHydrogensToAtom(plain.GetAtomList()->AtomAt(0), 0, 4, false, false, false);
    plain.AddHydrogensToAtom(plain.GetAtomList()->AtomAt(0), 1, 0, false, false, false);
    EXPECT_EQ(plain.GetAtomList()->Count(), 2);
}

TEST(MoleculeHydrogens, ProgressIsPostedOncePerPercentAndTheMoleculeStaysBusy)
{
    auto* molecule = new CMolecule;
    QPointer<CMolecule> watch(molecule);
    CAtomList& list = *molecule->GetAtomList();
    list.Reset(250);
    // Argon needs no hydrogen; a block rather than a row, so that the
    // Z-matrix rows of the update find non-collinear references at once.
    for (int i = 0; i < 250; ++i)
        list.AtomAt(i)->Set(18, 4.0 * (i % 7), 4.0 * (i / 7 % 7), 4.0 * (i / 49));
    list.RenumberTags();
    QSignalSpy held(molecule, qOverload<const QString&>(&CMolecule::message));
    QSignalSpy passing(molecule, qOverload<const QString&, int>(&CMolecule::message));
    bool busyMeanwhile = false, undoRefused = false;
    QObject::connect(molecule, qOverload<const QString&>(&CMolecule::message), [&](const QString& text) {
        if (text != QStringLiteral("Add Hydrogens (Percent Complete:  50%)"))
            return;
        busyMeanwhile = molecule->IsBusy();
        undoRefused = !molecule->Undo();
        molecule->DeleteWhenIdle(); // the close of the molecule arrives meanwhile
    });

    molecule->SaveUndo(CMolecule::UndoCopyFlags);
    molecule->AddHydrogens(false, true);
    ASSERT_FALSE(watch.isNull()); // still there for the rest of the run
    EXPECT_TRUE(busyMeanwhile);
    EXPECT_TRUE(undoRefused);
    EXPECT_FALSE(molecule->IsBusy());
    EXPECT_EQ(list.Count(), 250);

    // 1% to 99%, then the held text cleared (the update may clear it again).
    ASSERT_GE(held.count(), 100);
    EXPECT_EQ(held.at(0).at(0).toString(), QStringLiteral("Add Hydrogens (Percent Complete:  1%)"));
    EXPECT_EQ(held.at(98).at(0).toString(), QStringLiteral("Add Hydrogens (Percent Complete:  99%)"));
    EXPECT_EQ(held.at(99).at(0).toString(), QString());
    ASSERT_EQ(passing.count(), 1);
    EXPECT_EQ(passing.at(0).at(0).toString(), QStringLiteral("Add Hydrogens Completed"));
    EXPECT_EQ(passing.at(0).at(1).toInt(), 2000);

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
}

// The last atom of the molecule completes the run whatever the atom count,
// also where count / (count / 100) falls short of 100 in floating point.
TEST(MoleculeHydrogens, TheLastAtomPostsCompletedForEveryAtomCount)
{
    for (int count : { 7, 110, 245, 250 }) {
        CMolecule molecule;
        CAtomList& list = *molecule.GetAtomList();
        list.Reset(count);
        for (int i = 0; i < count; ++i)
            list.AtomAt(i)->Set(18, 4.0 * (i % 7), 4.0 * (i / 7 % 7), 4.0 * (i / 49));
        list.RenumberTags();
        QSignalSpy passing(&molecule, qOverload<const QString&, int>(&CMolecule::message));
        molecule.AddHydrogens(false, false);
        ASSERT_EQ(passing.count(), 1) << count;
        EXPECT_EQ(passing.at(0).at(0).toString(), QStringLiteral("Add Hydrogens Completed")) << count;
    }
}

// Positions spread on a helix, so that no three atoms of a test residue lie
// on one line.
void SpreadOut(CAtomList& list)
{
    for (int i = 0; i < list.Count(); ++i)
        list.AtomAt(i)->SetPosition(1.4 * std::cos(1.7 * i) + 0.3 * i, 1.4 * std::sin(1.7 * i), 0.9 * i);
}

TEST(MoleculeHydrogens, InnerAlanineTakesTheResidueTemplate)
{
    CMolecule molecule;
    CAtomList& list = *molecule.GetAtomList();
    // 1 N, 2 CA, 3 C, 4 O, 5 CB, 6 previous C, 7 its O, 8 its CA, 9 next N.
    Fill(list, { { 7, 0, 0, 0 }, { 6, 0, 0, 0 }, { 6, 0, 0, 0 }, { 8, 0, 0, 0 }, { 6, 0, 0, 0 }, { 6, 0, 0, 0 },
                 { 8, 0, 0, 0 }, { 6, 0, 0, 0 }, { 7, 0, 0, 0 } });
    SpreadOut(list);
    Bond(list, 1, 2);
    Bond(list, 2, 3);
    Bond(list, 3, 4, CBond::Double);
    Bond(list, 2, 5);
    Bond(list, 6, 1);
    Bond(list, 6, 7, CBond::Double);
    Bond(list, 6, 8);
    Bond(list, 3, 9);
    CAtom* n = list.AtomAt(0);
    CAtom* ca = list.AtomAt(1);
    CAtom* o = list.AtomAt(3);
    CAtom* cb = list.AtomAt(4);
    molecule.AddHydrogens(true, true);
    EXPECT_EQ(HydrogensOn(ca).size(), 1u);
    EXPECT_EQ(HydrogensOn(cb).size(), 3u);
    EXPECT_EQ(HydrogensOn(n).size(), 1u);
    EXPECT_EQ(HydrogensOn(o).size(), 0u);
}

TEST(MoleculeHydrogens, CTerminalCarbonylGetsOxtAndNoHydrogenOnItsOxygens)
{
    CMolecule molecule;
    CAtomList& list = *molecule.GetAtomList();
    // 1 N (N-terminal), 2 CA, 3 C, 4 O.
    Fill(list, { { 7, 0, 0, 0 }, { 6, 0, 0, 0 }, { 6, 0, 0, 0 }, { 8, 0, 0, 0 } });
    SpreadOut(list);
    Bond(list, 1, 2);
    Bond(list, 2, 3);
    Bond(list, 3, 4, CBond::Double);
    CAtom* n = list.AtomAt(0);
    CAtom* carbonyl = list.AtomAt(2);
    molecule.AddHydrogens(true, true);
    ASSERT_EQ(carbonyl->GetBondList().CountOxygens(), 2);
    const CBondList& bonds = carbonyl->GetBondList();
    for (int i = 0; i < bonds.CountBonds(false); ++i) {
        const CAtom* partner = bonds.GetBond(i)->m_SecondAtom;
        if (partner->AtomicNumber() == 8) {
            EXPECT_EQ(HydrogensOn(partner).size(), 0u);
        }
    }
    EXPECT_EQ(HydrogensOn(n).size(), 3u); // both ends: glycine variant 3
    EXPECT_EQ(HydrogensOn(list.AtomAt(1)).size(), 2u);
}

TEST(MoleculeHydrogens, DeoxyNucleotideInsideAChainTakesTheSugarTemplate)
{
    CMolecule molecule;
    CAtomList& list = *molecule.GetAtomList();
    // Sugar 1 C1', 2 C2', 3 C3', 4 C4', 5 O4', 6 O3', 7 C5', 8 O5'; phosphates
    // 9 P (5'), 10 OP1, 11 OP2, 12 O3' of the previous sugar, 13 its C3';
    // 14 P (3'), 15, 16 its oxygens, 17 O5' of the next, 18 its C5';
    // adenine 19 N9, 20 C8, 21 N7, 22 C5, 23 C4, 24 N3, 25 C2, 26 N1, 27 C6, 28 N6.
    const int elements[] = { 6, 6, 6, 6, 8, 8, 6, 8, 15, 8, 8, 8, 6, 15, 8, 8, 8, 6, 7, 6, 7, 6, 6, 7, 6, 7, 6, 7 };
    list.Reset(28);
    for (int i = 0; i < 28; ++i)
        list.AtomAt(i)->Set(elements[i], 0, 0, 0);
    list.RenumberTags();
    SpreadOut(list);
    const int bonds[][2] = { { 1, 2 }, { 2, 3 }, { 3, 4 }, { 4, 5 }, { 5, 1 }, { 3, 6 }, { 4, 7 }, { 7, 8 },
                             { 8, 9 }, { 9, 10 }, { 9, 11 }, { 9, 12 }, { 12, 13 }, { 6, 14 }, { 14, 15 }, { 14, 16 },
                             { 14, 17 }, { 17, 18 }, { 1, 19 }, { 19, 20 }, { 20, 21 }, { 21, 22 }, { 22, 23 },
                             { 23, 19 }, { 23, 24 }, { 24, 25 }, { 25, 26 }, { 26, 27 }, { 27, 22 }, { 27, 28 } };
    for (const auto& b : bonds)
        Bond(list, b[0], b[1]);
    std::vector<CAtom*> atoms;
    for (int i = 0; i < 28; ++i)
        atoms.push_back(list.AtomAt(i));
    molecule.AddHydrogens(true, true);
    const int sugarHydrogens[] = { 1, 2, 1, 1, 0, 0, 2, 0 }; // C1' C2' C3' C4' O4' O3' C5' O5'
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(HydrogensOn(atoms[size_t(i)]).size(), size_t(sugarHydrogens[i])) << "sugar atom " << i + 1;
    EXPECT_EQ(HydrogensOn(atoms[19]).size(), 1u); // C8
    EXPECT_EQ(HydrogensOn(atoms[24]).size(), 1u); // C2
    EXPECT_EQ(HydrogensOn(atoms[27]).size(), 2u); // N6
    EXPECT_EQ(HydrogensOn(atoms[25]).size(), 0u); // N1
    EXPECT_EQ(HydrogensOn(atoms[9]).size(), 0u);  // OP1
}

} // namespace
