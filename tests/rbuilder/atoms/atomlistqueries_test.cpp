// Atom-list queries: counts over the atoms, layer and flag tests, searches
// (hot atom, near atoms, isotopologues, reaction coordinates) and the
// geometric measures.

#include "../atomlistsupport.h"

#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/element.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/atoms/symmetryorigin.h"
#include "rbuilder/building/internalcoord.h"
#include "rbuilder/pdb/pdbatomdata.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>

using testatomlist::Bond;
using testatomlist::Fill;

namespace {

// Reads the record, changes only its layer and writes it back, so the atom's other ONIOM settings
// survive the change.
void SetQueryLayer(CAtom* atom, int layer)
{
    CONIOMData oniom = atom->GetONIOMData();
    oniom.m_Layer = layer;
    atom->SetONIOMData(oniom);
}

} // namespace

TEST(AtomListQueries, EmptyListAnswersNeutrally)
{
    CAtomList list;
    EXPECT_EQ(list.AtomCount(true), 0);
    EXPECT_EQ(list.BondCount(false), 0);
    // Without atoms the two extremes stay at their search start values, so the minimum is larger
    // than the maximum. A caller must test for an empty list before using them as a range.
    EXPECT_EQ(list.MaxAtomicNumber(), INT_MIN);
    EXPECT_EQ(list.MinAtomicNumber(), INT_MAX);
    EXPECT_EQ(list.MaxBondCount(), 0);
    EXPECT_FALSE(list.HasBonds());
    EXPECT_FALSE(list.HasHighLayerAtoms());
    EXPECT_FALSE(list.HasFragmentMoveMarks(false));
    // The argument true asks whether every atom is marked, which holds trivially when there are
    // none; false asks for at least one marked atom.
    EXPECT_TRUE(list.HasFragmentMoveMarks(true));
    EXPECT_TRUE(list.AllOptFlagsSet(true));
    EXPECT_FALSE(list.HasHiddenGroups());
    double centre[3] = { 7, 7, 7 };
    list.GetCenter(centre, 1, true);
    // GetCenter overwrites its output even without atoms, while GetMinCoordinates below leaves its
    // output as it was, so the caller has to initialise that one.
    EXPECT_EQ(centre[0], 0.0);
    EXPECT_EQ(list.BoundingRadius(nullptr), 0.0);
    EXPECT_EQ(list.FindDefaultHotAtom(), nullptr);
    double bounds[3] = { 7, 7, 7 };
    list.GetMinCoordinates(bounds);
    EXPECT_EQ(bounds[0], 7.0);
}

TEST(AtomListQueries, BondCountsSkipDummies)
{
    CAtomList list;
    Fill(list, { { 110, 0, 0, 0 }, { 6, 1, 0, 0 }, { 1, 2, 0, 0 } });
    Bond(list, 1, 2);
    Bond(list, 2, 3);
    // With true, a bond that touches a dummy is left out: of 1-2 and 2-3 only the second remains,
    // since atom 1 is element 110.
    EXPECT_EQ(list.BondCount(true), 1);
    EXPECT_EQ(list.BondCount(false), 2);
    EXPECT_EQ(list.AtomCount(true), 2);
    EXPECT_EQ(list.AtomCount(false), 3);
    // The carbon's two bonds, the one to the dummy included; MaxBondCount makes no exception for
    // dummies. The same goes for MaxAtomicNumber, which reports 110.
    EXPECT_EQ(list.MaxBondCount(), 2);
    EXPECT_TRUE(list.HasBonds());
    EXPECT_EQ(list.MaxAtomicNumber(), 110);
    EXPECT_EQ(list.MinAtomicNumber(), 1);
}

TEST(AtomListQueries, ElementCountsAndCharges)
{
    CAtomList list;
    // Water, a ghost atom, an open valence and a dummy.
    Fill(list, { { 8, 0, 0, 0 }, { 1, 1, 0, 0 }, { 1, 0, 1, 0 }, { 111, 3, 0, 0 }, { 113, 4, 0, 0 },
                 { 110, 5, 0, 0 } });
    EXPECT_EQ(list.CountElement(1), 2);
    QMap<int, int> counts;
    // An entry left from earlier use must be gone afterwards: CountElements replaces the map and
    // does not add to it.
    counts[99] = 1;
    list.CountElements(counts);
    EXPECT_EQ(counts, (QMap<int, int>{ { 1, 2 }, { 8, 1 }, { 110, 1 }, { 111, 1 }, { 113, 1 } }));
    // 8 + 1 + 1 from the water alone; the three special atoms add nothing, although their element
    // numbers exceed 100.
    EXPECT_DOUBLE_EQ(list.TotalNuclearCharge(), 10.0);
    // One more than the total above for the same atoms, so the special elements are not all left
    // out here and the two charge functions are not interchangeable.
    EXPECT_EQ(list.RealNuclearCharge(), 11);
    // The oxygen's 1s pair; hydrogen has no core electrons.
    EXPECT_EQ(list.CoreElectronCount(), 2);
}

TEST(AtomListQueries, LayersAndTheirTests)
{
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 6, 1, 0, 0 }, { 6, 2, 0, 0 } });
    EXPECT_FALSE(list.HasONIOMData());
    // Only the middle atom gets a layer. The other two have none of their own and are counted as
    // high in the test below, which gives 0 low, 1 medium and 2 high.
    SetQueryLayer(list.AtomAt(1), CONIOMData::Medium);
    EXPECT_TRUE(list.HasONIOMData());
    int low = -1, medium = -1, high = -1;
    list.CountLayers(low, medium, high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(medium, 1);
    EXPECT_EQ(high, 2);
    // True when some atom of the list lies in a higher layer than the given one. The medium atom
    // is topped by the two high ones, a high atom by none, and a null atom gives false.
    EXPECT_TRUE(list.HasHigherLayerThan(list.AtomAt(1)));
    EXPECT_FALSE(list.HasHigherLayerThan(list.AtomAt(0)));
    EXPECT_FALSE(list.HasHigherLayerThan(nullptr));
    SetQueryLayer(list.AtomAt(0), CONIOMData::Low);
    SetQueryLayer(list.AtomAt(2), CONIOMData::Low);
    // The layers are now low, medium, low, so the medium atom has become the highest: it tops atom
    // 0, and nothing tops it.
    EXPECT_TRUE(list.HasHigherLayerThan(list.AtomAt(0)));
    EXPECT_FALSE(list.HasHighLayerAtoms());
    EXPECT_TRUE(list.HasLowLayerAtoms());
    EXPECT_FALSE(list.HasHigherLayerThan(list.AtomAt(1)));
}

// One run of the parameterised test below: which atom gets the zeros, whether all three
// coordinates of every atom count, and how many flags must then be found changed.
struct OptFlagCase
{
    int position;                 // the atom whose bond and angle flags are 0
    bool allCoordinates;
    int expectedNonDefault;
};

class OptFlagPositions : public ::testing::TestWithParam<OptFlagCase>
{
};

TEST_P(OptFlagPositions, OnlyCoordinatesAZMatrixGivesCount)
{
    const OptFlagCase& c = GetParam();
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 6, 1, 0, 0 }, { 6, 2, 0, 0 }, { 6, 3, 0, 0 } });
    // The third flag keeps its default 1, so no case can count more than two.
    list.AtomAt(c.position)->SetOptFlags(0, 0, 1);
    EXPECT_EQ(list.CountNonDefaultOptFlags(c.allCoordinates), c.expectedNonDefault);
    // Both functions must follow the same rule: all flags are set exactly when no flag is counted
    // as changed.
    EXPECT_EQ(list.AllOptFlagsSet(c.allCoordinates), c.expectedNonDefault == 0);
}

// With false, the place in the list decides what counts. Place 0 has no internal coordinates, so
// its two zeros count as 0; place 1 has only a bond and gives 1; place 3 has all three and gives
// 2. With true, both zeros count wherever the atom stands.
INSTANTIATE_TEST_SUITE_P(AtomListQueries, OptFlagPositions,
                         ::testing::Values(OptFlagCase { 2, false, 1 }, OptFlagCase { 2, true, 2 },
                                           OptFlagCase { 0, false, 0 }, OptFlagCase { 1, false, 1 },
                                           OptFlagCase { 3, false, 2 }));

TEST(AtomListQueries, DummyAtomsHaveNoOptFlagsThatCount)
{
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 110, 1, 0, 0 }, { 6, 2, 0, 0 }, { 6, 3, 0, 0 } });
    list.AtomAt(1)->SetOptFlags(0, 0, 0);
    // Even with all coordinates asked for, the three zeros of the dummy are passed over, and the
    // carbons still have their defaults.
    EXPECT_EQ(list.CountNonDefaultOptFlags(true), 0);
    list.AtomAt(3)->SetOptFlags(-1, 1, -1);
    // Counted per coordinate and not per atom: -1, 1, -1 on a single atom gives 2.
    EXPECT_EQ(list.CountNegativeOptFlags(), 2);
}

TEST(AtomListQueries, ReactionCoordinatesInAtomThenCoordinateOrder)
{
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 }, { 8, 1.5, 1.2, 0 }, { 1, 0, -1, 0 } });
    CInternalCoord row;
    row.m_NA = list.AtomAt(1);
    row.m_NB = list.AtomAt(0);
    list.AtomAt(2)->SetInternalCoord(row);
    // The flag -1 marks a reaction coordinate. Here it is the angle, and on atom 3 below it is the
    // bond.
    list.AtomAt(2)->SetOptFlags(1, -1, 1);
    // The row is reused, so m_NB still names atom 0 as well. That does no harm, because only the
    // bond of atom 3 is read.
    row.m_NA = list.AtomAt(0);
    list.AtomAt(3)->SetInternalCoord(row);
    list.AtomAt(3)->SetOptFlags(-1, 1, 1);

    EXPECT_EQ(list.ReactionCoordinateAtom(0), list.AtomAt(2));
    EXPECT_EQ(list.ReactionCoordinateAtom(1), list.AtomAt(3));
    // An index past the last marked coordinate, or a negative one, gives null.
    EXPECT_EQ(list.ReactionCoordinateAtom(2), nullptr);
    EXPECT_EQ(list.ReactionCoordinateAtom(-1), nullptr);
    double first = 0, second = 0;
    list.ReactionCoordinateValues(&first, &second);
    // Seen from C2 at (1.5, 0, 0), the oxygen lies along +y and C1 along -x, hence the right
    // angle. The rows above only name reference atoms; the test puts no lengths or angles into
    // them.
    EXPECT_NEAR(first, 90.0, 1e-9);  // angle O-C2-C1
    EXPECT_NEAR(second, 1.0, 1e-12); // bond H-C1
    bool firstAngular = false, secondAngular = true;
    list.ReactionCoordinateKinds(&firstAngular, &secondAngular);
    EXPECT_TRUE(firstAngular);
    EXPECT_FALSE(secondAngular);
    // The last marked coordinate is the bond of atom 3, so the answer is no, although an angle is
    // marked before it.
    EXPECT_FALSE(list.LastReactionCoordinateIsAngular());

    list.AtomAt(3)->SetOptFlags(1, 1, 1);
    list.AtomAt(2)->SetOptFlags(1, 1, 1);
    list.ReactionCoordinateValues(&first, &second);
    // With no coordinate marked, the value is HUGE_VAL, which callers must test for. The question
    // about the last coordinate then answers true, so it cannot tell whether there is one.
    EXPECT_EQ(first, HUGE_VAL);
    EXPECT_TRUE(list.LastReactionCoordinateIsAngular());
}

TEST(AtomListQueries, DefaultHotAtomPrefersOpenValencesThenHydrogens)
{
    CAtomList list;
    Fill(list, { { 8, 0, 0, 0 }, { 1, 1, 0, 0 }, { 6, 2, 0, 0 }, { 112, 3, 0, 0 } });
    Bond(list, 1, 2);
    Bond(list, 3, 4);
    // The carbon bonded to the special atom 112 wins over the oxygen that carries a hydrogen,
    // although the oxygen comes first in the list.
    EXPECT_EQ(list.FindDefaultHotAtom(), list.AtomAt(2));
    CAtomList noBonds;
    Fill(noBonds, { { 8, 0, 0, 0 }, { 6, 1, 0, 0 } });
    // Without any bonds the choice falls back to the first atom.
    EXPECT_EQ(noBonds.FindDefaultHotAtom(), noBonds.AtomAt(0));
    // FindDefaultHotAtom only proposes an atom and sets no flag, so after the call above there is
    // still no hot atom. FindHotAtom goes by the flag alone.
    EXPECT_EQ(list.FindHotAtom(), nullptr);
    list.AtomAt(1)->SetFlag(CAtom::HotAtomFlag, true);
    EXPECT_EQ(list.FindHotAtom(), list.AtomAt(1));
}

TEST(AtomListQueries, AtomsNearAPoint)
{
    CAtomList list;
    Fill(list, { { 6, 0.25, 0.5, 0.75 }, { 8, 0.1, 0.1, 0.1 } });
    const double exact[3] = { 0.25, 0.5, 0.75 };
    // Off by 2e-6 along x, twice the tolerance.
    const double off[3] = { 0.25 + 2e-6, 0.5, 0.75 };
    EXPECT_EQ(list.FindAtomNear(exact, 1e-6, false), list.AtomAt(0));
    EXPECT_EQ(list.FindAtomNear(off, 1e-6, false), nullptr);
    EXPECT_EQ(list.FindAtomNear(nullptr, 1, false), nullptr);
    // Per axis, fractional coordinates one cell apart are the same place.
    const double image[3] = { 1.25, -0.5, 0.75 };
    // The differences per axis are 1, -1 and 0, all whole cells, so the carbon is found once the
    // last argument allows for periodic images.
    EXPECT_EQ(list.FindAtomNear(image, 1e-6, true), list.AtomAt(0));
    // The atom at this place is the carbon; a matching position is not enough when the element
    // differs.
    EXPECT_EQ(list.FindAtomOfElementNear(8, image, 1e-6, true), nullptr);
    const double oxygen[3] = { 0.1, 1.1, 0.1 };
    EXPECT_EQ(list.FindAtomOfElementNear(8, oxygen, 1e-6, true), list.AtomAt(1));
}

TEST(AtomListQueries, IsotopologueByMasses)
{
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 1, 1, 0, 0 } });
    CMassData masses = list.AtomAt(1)->massData;
    // The mass 2 goes to isotopologue 2 of the hydrogen only; the carbon keeps its defaults.
    masses.SetMass(2, 2);
    list.AtomAt(1)->SetMassData(masses);
    EXPECT_TRUE(list.HasIsotopologueMass(2));
    EXPECT_FALSE(list.HasIsotopologueMass(1));
    // One mass cannot describe a list of two atoms, so the search reports -1.
    EXPECT_EQ(list.FindIsotopologueByMasses({ 1.0 }, false), -1);
    // The masses to search for come from the same GetMass call for both atoms, so the test needs
    // no tabulated values of its own.
    const double carbon = list.AtomAt(0)->massData.GetMass(2, true, true);
    const double deuterium = list.AtomAt(1)->massData.GetMass(2, true, true);
    EXPECT_EQ(list.FindIsotopologueByMasses({ carbon, deuterium }, true), 2);
    EXPECT_EQ(list.CountAtomsWithMass(2, deuterium), 1);
}

TEST(AtomListQueries, CentreWeightsAndMoments)
{
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 1, 2, 0, 0 }, { 110, 10, 10, 10 } });
    double centre[3];
    list.GetCenter(centre, 3, true); // weights 6, 1, 0
    EXPECT_NEAR(centre[0], 2.0 / 7.0, 1e-12);
    EXPECT_NEAR(centre[1], 0.0, 1e-12);
    // Mode 0 gives each atom the weight 1, the dummy included, and false leaves the sum undivided:
    // 0 + 2 + 10 = 12. Dividing by the three atoms gives the 4 below.
    list.GetCenter(centre, 0, false);
    EXPECT_DOUBLE_EQ(centre[0], 12.0);
    list.GetCenter(centre, 0, true);
    EXPECT_DOUBLE_EQ(centre[0], 4.0);

    CAtomList dummies;
    Fill(dummies, { { 110, 1, 1, 1 }, { 110, 3, 3, 3 } });
    dummies.GetCenter(centre, 3, true);
    // The element weights of dummies add up to 0; the result is then the origin and no division by
    // zero takes place.
    EXPECT_EQ(centre[0], 0.0);

    // Two unit weights at x = +-1: the xx moment is 1, the rest 0.
    CAtomList pair;
    Fill(pair, { { 6, -1, 5, 0 }, { 6, 1, 5, 0 } });
    double m[3][3];
    double* rows[3] = { m[0], m[1], m[2] };
    pair.GetSecondMoments(rows, 0, false);
    EXPECT_DOUBLE_EQ(m[0][0], 1.0);
    // Both atoms lie at y = 5, so a zero here shows that the moments are taken about the centre
    // and not about the origin.
    EXPECT_DOUBLE_EQ(m[1][1], 0.0);
    EXPECT_DOUBLE_EQ(m[0][1], 0.0);
    dummies.GetSecondMoments(rows, 3, false);
    // With a total weight of 0 the result is the unit matrix. The buffer still held 0 at [2][2]
    // from the pair, so the 1 there shows that it was written.
    EXPECT_EQ(m[0][0], 1.0);
    EXPECT_EQ(m[0][1], 0.0);
    EXPECT_EQ(m[2][2], 1.0);
}

TEST(AtomListQueries, BoundingRadiusAddsTheRadiusUnderTheRoot)
{
    CAtomList list;
    Fill(list, { { 6, 3, 0, 0 }, { 113, 0, 0, 0.5 } });
    const double rC = ElementBondRadius(6);
    const double rH = ElementBondRadius(1);
    // The open valence, element 113, takes the bond radius of hydrogen. Without a given centre the
    // distances run from the origin: 9 is 3 squared and 0.25 is 0.5 squared.
    const double expected = std::max(std::sqrt(9 + rC * rC), std::sqrt(0.25 + rH * rH));
    EXPECT_DOUBLE_EQ(list.BoundingRadius(nullptr), expected);
    const double centre[3] = { 3, 0, 0 };
    // From (3, 0, 0) the carbon has distance 0 and leaves just its radius; the other atom has the
    // squared distance 9 + 0.25.
    EXPECT_DOUBLE_EQ(list.BoundingRadius(centre), std::max(rC, std::sqrt(9.25 + rH * rH)));
}

TEST(AtomListQueries, ComparingWithAnotherList)
{
    CAtomList a;
    CAtomList b;
    Fill(a, { { 6, 0, 0, 0 }, { 8, 1, 0, 0 } });
    Fill(b, { { 6, 0, 0, 0.05 }, { 8, 1, 0, 0 } });
    EXPECT_TRUE(a.HasSameElements(b));
    // The limit itself still counts as the same geometry: a shift of 0.05 passes at 0.05 and fails
    // at 0.049.
    EXPECT_TRUE(a.HasSameGeometry(b, 0.05));
    EXPECT_FALSE(a.HasSameGeometry(b, 0.049));
    b.AtomAt(1)->SetAtomicNumber(7);
    EXPECT_FALSE(a.HasSameElements(b));
}

TEST(AtomListQueries, ResidueMatchAndSymmetryOrigin)
{
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 6, 1, 0, 0 } });
    CPDBAtomData pdb;
    pdb.m_ResidueName = "ALA";
    pdb.m_ChainID = 'A';
    pdb.m_ResidueNumber = 12;
    list.AtomAt(0)->SetPDBData(pdb);
    CAtom* atom = list.AtomAt(0);
    // An empty name, an empty chain text and the number 0 each mean no condition, but with no
    // condition at all nothing matches.
    EXPECT_FALSE(list.MatchesResidue(atom, "", "", 0));
    EXPECT_TRUE(list.MatchesResidue(atom, "ALA", "", 0));
    // The chain text is a set of one-letter chains, so chain A is found in AB.
    EXPECT_TRUE(list.MatchesResidue(atom, "", "AB", 12));
    EXPECT_FALSE(list.MatchesResidue(atom, "ALA", "B", 0));
    EXPECT_FALSE(list.MatchesResidue(atom, "", "", 13));
    EXPECT_FALSE(list.MatchesResidue(nullptr, "ALA", "", 0));
    // A chain entry beyond Latin-1 names no chain, not the atoms without one.
    EXPECT_FALSE(list.MatchesResidue(list.AtomAt(1), "", QString(QChar(0x416)), 0));

    // An atom without a symmetry origin counts as coming from operation 0; once an origin is set,
    // only the operation it names matches.
    EXPECT_TRUE(list.IsFromSymmetryOperation(list.AtomAt(1), 0));
    CSymmetryOrigin origin;
    origin.m_FirstSource = list.AtomAt(0);
    origin.m_FirstOperation = 3;
    list.AtomAt(1)->SetSymmetryOrigin(origin);
    EXPECT_TRUE(list.IsFromSymmetryOperation(list.AtomAt(1), 3));
    EXPECT_FALSE(list.IsFromSymmetryOperation(list.AtomAt(1), 0));
}

TEST(AtomListQueries, HiddenGroupsAndFlagTests)
{
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 6, 1, 0, 0 } });
    EXPECT_FALSE(list.HasHiddenGroups());
    // Indexing creates the entry for group 4 if there is none yet.
    list.GetGroups()[4].m_DisplayState = 2;
    EXPECT_TRUE(list.HasHiddenGroups());
    list.GetGroups().clear();
    // Clearing the groups does not restore the state of a new list, which had no hidden groups; a
    // list stripped of its groups reports hidden ones.
    EXPECT_TRUE(list.HasHiddenGroups());

    EXPECT_FALSE(list.HasMMTyping());
    list.AtomAt(1)->SetResidueTemplateCode(3);
    EXPECT_TRUE(list.HasMMTyping());
    list.AtomAt(0)->SetFlag(CAtom::FragmentMoveFlag, true);
    EXPECT_TRUE(list.HasFragmentMoveMarks(false));
    // Only one of the two atoms is marked, so the question about every atom fails.
    EXPECT_FALSE(list.HasFragmentMoveMarks(true));

    // The list starts with the pending atom to show that GetAtoms replaces the old content, and
    // that the pending atom is not one of the list's atoms.
    CAtomPointerList out { list.PendingAtom() };
    list.GetAtoms(out);
    EXPECT_EQ(out, CAtomPointerList({ list.AtomAt(0), list.AtomAt(1) }));
    list.CollectAtomsOfElement(out, 8);
    EXPECT_TRUE(out.isEmpty());
}
