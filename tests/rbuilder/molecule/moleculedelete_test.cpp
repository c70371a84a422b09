// Atom deletion: an atom with its terminal hydrogens and open valences, the
// open valences left on its other neighbours, and its symmetry images under
// point-group and space-group constraints.

#include "../atomlistsupport.h"
#include "../cellsupport.h"
#include "dialogs/builder/pointgroupdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/atoms/symmetryorigin.h"
#include "rbuilder/building/internalcoord.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"
#include "symmetrymolecules.h"
#include "testsupport.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using cellsupport::CellShape;
using cellsupport::PlaceCell;
using testatomlist::Bond;
using testatomlist::Fill;

namespace {

int CountElement(const CAtomList& atoms, int element)
{
    int count = 0;
    for (int i = 0; i < atoms.Count(); ++i)
        count += atoms.AtomAt(i)->AtomicNumber() == element ? 1 : 0;
    return count;
}

// Staggered ethane (tags 1, 2 the carbons, 3-5 on the first, 6-8 on the
// second) or ethylene (tags 1, 2 the carbons, 3-4 and 5-6 their hydrogens).
void Ethane(CAtomList& atoms)
{
    Fill(atoms, { { 6, 0, 0, 0.765 }, { 6, 0, 0, -0.765 }, { 1, 1.02, 0, 1.16 }, { 1, -0.51, 0.88, 1.16 },
                  { 1, -0.51, -0.88, 1.16 }, { 1, -1.02, 0, -1.16 }, { 1, 0.51, 0.88, -1.16 },
                  { 1, 0.51, -0.88, -1.16 } });
    for (int h : { 3, 4, 5 })
        Bond(atoms, 1, h);
    for (int h : { 6, 7, 8 })
        Bond(atoms, 2, h);
    Bond(atoms, 1, 2);
}

void Ethylene(CAtomList& atoms)
{
    Fill(atoms, { { 6, 0, 0, 0.67 }, { 6, 0, 0, -0.67 }, { 1, 0.92, 0, 1.24 }, { 1, -0.92, 0, 1.24 },
                  { 1, 0.92, 0, -1.24 }, { 1, -0.92, 0, -1.24 } });
    Bond(atoms, 1, 3);
    Bond(atoms, 1, 4);
    Bond(atoms, 2, 5);
    Bond(atoms, 2, 6);
    Bond(atoms, 1, 2, CBond::Double);
}

void Methane(CAtomList& atoms)
{
    Fill(atoms, { { 6, 0, 0, 0 }, { 1, 0.63, 0.63, 0.63 }, { 1, -0.63, -0.63, 0.63 }, { 1, -0.63, 0.63, -0.63 },
                  { 1, 0.63, -0.63, -0.63 } });
    for (int h = 2; h <= 5; ++h)
        Bond(atoms, 1, h);
}

struct DeleteCase
{
    const char* name;
    void (*build)(CAtomList&);
    int tag;                   // the atom deleted
    bool withValences;
    int remaining;             // atoms left
    int removed;               // addresses handed back
    int valenceNeighbour;      // tag of the atom that takes the open valence, 0 for none
    int bondType;
};

class DeleteOneAtom : public ::testing::TestWithParam<DeleteCase>
{};

TEST_P(DeleteOneAtom, RemovesTerminalsAndCapsTheOtherNeighbours)
{
    const DeleteCase& c = GetParam();
    CMolecule molecule;
    CAtomList& atoms = *molecule.GetAtomList();
    c.build(atoms);
    CAtom* atom = atoms.AtomByTag(c.tag);
    const std::vector<double> place(atom->Position(), atom->Position() + 3);
    CAtom* neighbour = c.valenceNeighbour ? atoms.AtomByTag(c.valenceNeighbour) : nullptr;
    QList<CAtom*> removed;

    CAtom* valence = molecule.DeleteAtom(atom, c.withValences, &removed);

    EXPECT_EQ(atoms.Count(), c.remaining);
    EXPECT_EQ(removed.size(), c.removed);
    EXPECT_TRUE(removed.contains(atom));
    EXPECT_TRUE(molecule.IsModified());
    if (!neighbour) {
        EXPECT_EQ(valence, nullptr);
        EXPECT_EQ(CountElement(atoms, 112), 0);
        return;
    }
    ASSERT_NE(valence, nullptr);
    EXPECT_EQ(CountElement(atoms, 112), 1);
    EXPECT_EQ(valence->AtomicNumber(), 112);
    for (int k = 0; k < 3; ++k)
        EXPECT_DOUBLE_EQ(valence->Position()[k], place[size_t(k)]);
    ASSERT_EQ(valence->GetBondList().CountBonds(false), 1);
    const CBond* bond = valence->GetBondList().GetBond(0);
    EXPECT_EQ(bond->m_SecondAtom, neighbour);
    EXPECT_EQ(int(bond->m_Type), c.bondType);
    const CBond* back = neighbour->GetBondList().FindBond(valence, 0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(int(back->m_Type), c.bondType);
    EXPECT_FALSE(neighbour->GetBondList().HasPartner(atom));
    // The valence has a Z-matrix row of its own, on the neighbour.
    EXPECT_EQ(valence->GetInternalCoord().m_NA, neighbour);
}

INSTANTIATE_TEST_SUITE_P(
    Molecules, DeleteOneAtom,
    ::testing::Values(DeleteCase{ "MethaneCentre", Methane, 1, true, 0, 5, 0, 0 },
                      DeleteCase{ "EthaneCarbon", Ethane, 1, true, 5, 4, 2, CBond::Single },
                      DeleteCase{ "EthaneCarbonWithoutValences", Ethane, 1, false, 4, 4, 0, 0 },
                      DeleteCase{ "EthaneHydrogen", Ethane, 3, true, 7, 1, 0, 0 },
                      DeleteCase{ "EthyleneCarbonKeepsTheDoubleBond", Ethylene, 1, true, 4, 3, 2, CBond::Double }),
    [](const ::testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

TEST(DeleteOneAtom, TheOpenValenceTakesTheLayerOfTheAtomItReplaces)
{
    CMolecule molecule;
    CAtomList& atoms = *molecule.GetAtomList();
    Ethane(atoms);
    CONIOMData low;
    low.m_Layer = CONIOMData::Low;
    low.m_SecondLayer = CONIOMData::Medium;
    low.m_LinkElement = 1;
    atoms.AtomByTag(1)->SetONIOMData(low);

    CAtom* valence = molecule.DeleteAtom(atoms.AtomByTag(1), true);

    ASSERT_NE(valence, nullptr);
    EXPECT_EQ(valence->GetONIOMData().m_Layer, CONIOMData::Low);
    EXPECT_EQ(valence->GetONIOMData().m_SecondLayer, CONIOMData::Medium);
    // Only the layer and the fourth value: no link atom of the deleted carbon.
    EXPECT_EQ(valence->GetONIOMData().m_LinkElement, 0);
}

// ---- Point-group images

struct PointGroupCase
{
    const char* name;
    int clicked;         // 1 the source hydrogen, 2 its image
    int constraintMode;
    int remaining;
};

class DeleteUnderC2v : public ::testing::TestWithParam<PointGroupCase>
{};

TEST_P(DeleteUnderC2v, TakesTheSymmetricPartnerAlongOnlyUnderAllChanges)
{
    const PointGroupCase& c = GetParam();
    testsupport::ScopedModalAnswers answers;
    CMolecule molecule;
    symmetrymolecules::Place(molecule, symmetrymolecules::Water());
    molecule.SymmetrizePointGroup();
    molecule.GetPointGroupData()->SelectSubgroup(0);
    ASSERT_EQ(molecule.SymmetryStatusText(), QStringLiteral("C2v"));
    molecule.GetPointGroupData()->SetConstraintMode(c.constraintMode);
    CAtomList& atoms = *molecule.GetAtomList();
    ASSERT_EQ(atoms.AtomAt(2)->GetSymmetryOrigin().m_SecondSource, atoms.AtomAt(1));

    molecule.DeleteAtomWithImages(atoms.AtomAt(c.clicked), true);

    EXPECT_EQ(atoms.Count(), c.remaining);
    EXPECT_EQ(atoms.AtomAt(0)->AtomicNumber(), 8);
    EXPECT_EQ(CountElement(atoms, 112), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, DeleteUnderC2v,
    ::testing::Values(PointGroupCase{ "SourceAllChanges", 1, 1, 1 }, PointGroupCase{ "ImageAllChanges", 2, 1, 1 },
                      PointGroupCase{ "SourceNoConstraint", 1, 0, 2 },
                      PointGroupCase{ "ImageNoConstraint", 2, 0, 2 }),
    [](const ::testing::TestParamInfo<PointGroupCase>& info) { return std::string(info.param.name); });

// Dimethyl ether under C2v: deleting a methyl carbon takes its image along,
// each leaves an open valence on the oxygen, and the re-symmetrisation
// records the second valence as the image of the first.
TEST(DeleteUnderC2v, ValencesMadeForImagesAreSymmetrisedAgain)
{
    testsupport::ScopedModalAnswers answers;
    CMolecule molecule;
    symmetrymolecules::Place(molecule, { { 8, 0, 0, 0.6 }, { 6, 1.17, 0, -0.1 }, { 6, -1.17, 0, -0.1 },
                                         { 1, 2.05, 0, 0.55 }, { 1, -2.05, 0, 0.55 }, { 1, 1.2, 0.9, -0.73 },
                                         { 1, 1.2, -0.9, -0.73 }, { 1, -1.2, 0.9, -0.73 },
                                         { 1, -1.2, -0.9, -0.73 } });
    CAtomList& atoms = *molecule.GetAtomList();
    for (const auto& pair : std::vector<std::array<int, 2>>{ { 1, 2 }, { 1, 3 }, { 2, 4 }, { 2, 6 }, { 2, 7 },
                                                             { 3, 5 }, { 3, 8 }, { 3, 9 } })
        Bond(atoms, pair[0], pair[1]);
    molecule.SymmetrizePointGroup();
    molecule.GetPointGroupData()->SelectSubgroup(0);
    molecule.GetPointGroupData()->SetConstraintMode(1);
    ASSERT_EQ(molecule.SymmetryStatusText(), QStringLiteral("C2v"));
    ASSERT_EQ(molecule.PointGroupSource(atoms.AtomByTag(3)), atoms.AtomByTag(2));

    molecule.DeleteAtomWithImages(atoms.AtomByTag(3), true);

    ASSERT_EQ(atoms.Count(), 3);
    EXPECT_EQ(atoms.AtomAt(0)->AtomicNumber(), 8);
    EXPECT_EQ(CountElement(atoms, 112), 2);
    EXPECT_EQ(atoms.AtomAt(0)->GetBondList().CountBonds(false), 2);
    const CAtom* first = atoms.AtomAt(1);
    const CAtom* second = atoms.AtomAt(2);
    EXPECT_TRUE(first->GetSymmetryOrigin().m_SecondSource == second
                || second->GetSymmetryOrigin().m_SecondSource == first);
}

// ---- Space-group images

using Vec = std::array<double, 3>;
const int C2OverC = 90;   // C 1 2/c 1, unique axis b: eight copies of a general position
const CellShape Monoclinic = { "monoclinic", 3, { 0.5, -0.3, 0.2 }, { 6, 0, 0 }, { 0, 7, 0 },
                               { 8 * std::cos(100 * M_PI / 180), 0, 8 * std::sin(100 * M_PI / 180) } };

class Crystal
{
public:
    explicit Crystal(int constraintMode)
    {
        CPBCData& cell = *molecule.GetPBCData();
        PlaceCell(cell, Monoclinic);
        cell.SetSymmetryEnabled(true);
        EXPECT_TRUE(cell.SetActiveSpaceGroup(C2OverC, false, nullptr));
        EXPECT_TRUE(cell.SetActivePossibleSpaceGroupByNumber(C2OverC, false, -1));
        cell.SetSymmConstraintMode(constraintMode);
    }

    CAtom* Add(int element, const Vec& f, bool addImages)
    {
        const Vec p = Monoclinic.PointAt(f);
        CAtom* atom = new CAtom(element, p[0], p[1], p[2]);
        molecule.InsertAtom(atom, addImages, false);
        return atom;
    }

    static void MakeImage(CAtom* image, CAtom* source)
    {
        CSymmetryOrigin origin;
        origin.m_FirstSource = source;
        origin.m_FirstImage = 1;
        origin.m_FirstOperation = 1;
        image->SetSymmetryOrigin(origin);
    }

    CMolecule molecule;
};

struct CellCase
{
    int constraintMode;
    int remaining;
};

class DeleteUnderSpaceGroup : public ::testing::TestWithParam<CellCase>
{};

// Eight carbons from one source and a lone oxygen; an image is deleted.
TEST_P(DeleteUnderSpaceGroup, TakesEveryCopyOfTheSourceWhenContentsAreConstrained)
{
    const CellCase& c = GetParam();
    Crystal crystal(3);
    crystal.Add(6, { 0.1, 0.2, 0.3 }, true);
    crystal.Add(8, { 0.3, 0.1, 0.4 }, false);
    CAtomList& atoms = *crystal.molecule.GetAtomList();
    ASSERT_EQ(atoms.Count(), 9);
    crystal.molecule.GetPBCData()->SetSymmConstraintMode(c.constraintMode);

    crystal.molecule.DeleteAtomWithImages(atoms.AtomAt(3), true);

    EXPECT_EQ(atoms.Count(), c.remaining);
    EXPECT_EQ(CountElement(atoms, 8), 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, DeleteUnderSpaceGroup,
                         ::testing::Values(CellCase{ 0, 8 }, CellCase{ 1, 1 }, CellCase{ 2, 8 }, CellCase{ 3, 1 }));

// The image C2 carries a terminal hydrogen H3 that is itself an image of the
// same source C1, and a nitrogen N4 that takes an open valence. Deleting C2
// frees H3 before the family step reaches it: H3 must not be read or deleted
// again (AddressSanitizer reports it), and the valence that may have taken
// its address stays.
TEST(DeleteUnderSpaceGroup, NeverTouchesAnImageThatAnEarlierDeletionRemoved)
{
    Crystal crystal(1);
    CAtom* source = crystal.Add(6, { 0.1, 0.2, 0.3 }, false);
    CAtom* image = crystal.Add(6, { 0.6, 0.7, 0.3 }, false);
    CAtom* hydrogen = crystal.Add(1, { 0.6, 0.8, 0.3 }, false);
    CAtom* nitrogen = crystal.Add(7, { 0.7, 0.7, 0.3 }, false);
    Crystal::MakeImage(image, source);
    Crystal::MakeImage(hydrogen, source);
    CAtomList& atoms = *crystal.molecule.GetAtomList();
    Bond(atoms, 2, 3);
    Bond(atoms, 2, 4);
    QList<CAtom*> removed;

    crystal.molecule.DeleteAtomWithImages(image, true, &removed);

    EXPECT_EQ(removed, (QList<CAtom*>{ hydrogen, image, source }));
    ASSERT_EQ(atoms.Count(), 2);
    EXPECT_EQ(atoms.AtomAt(0), nitrogen);
    CAtom* valence = atoms.AtomAt(1);
    EXPECT_EQ(valence->AtomicNumber(), 112);
    ASSERT_EQ(valence->GetBondList().CountBonds(false), 1);
    EXPECT_EQ(valence->GetBondList().GetBond(0)->m_SecondAtom, nitrogen);
    // A valence was made for an image: the chosen group returns to the first
    // entry of the possible groups.
    EXPECT_EQ(crystal.molecule.GetPBCData()->ActivePossibleIndex(), 0);
}

TEST(DeleteUnderSpaceGroup, WithoutValencesMadeTheChosenGroupStays)
{
    Crystal crystal(1);
    crystal.Add(6, { 0.1, 0.2, 0.3 }, true);
    const int chosen = crystal.molecule.GetPBCData()->ActivePossibleIndex();
    ASSERT_GT(chosen, 0);

    crystal.molecule.DeleteAtomWithImages(crystal.molecule.GetAtomList()->AtomAt(5), true);

    EXPECT_EQ(crystal.molecule.GetAtomList()->Count(), 0);
    EXPECT_EQ(crystal.molecule.GetPBCData()->ActivePossibleIndex(), chosen);
}

} // namespace
