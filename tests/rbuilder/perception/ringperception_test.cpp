#include "rbuilder/perception/ringperception.h"

#include "../typingpipeline.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/bond.h"

#include <cmath>
#include <gtest/gtest.h>

// Conjugation marks of chains and lone double bonds, ring marks with an atom
// in too many rings, and the free-valence test with cumulated double bonds.

namespace {

using testmolecule::Builder;

constexpr unsigned Candidate = CAtom::ConjugationCandidateFlag;
constexpr unsigned Resonant = CAtom::ResonantFlag;

unsigned ConjugationMarks(Builder& b, int tag)
{
    return b.m[tag].Flags() & (Candidate | Resonant);
}

TEST(Conjugation, ButadieneIsOneConjugatedRun)
{
    Builder b;
    const int c1 = b.Add(6);
    const int c2 = b.AddTo(c1, 6, CBond::Double);
    const int c3 = b.AddTo(c2, 6);
    const int c4 = b.AddTo(c3, 6, CBond::Double);
    const int h = b.Hydrogens(c1, 2);
    b.Hydrogens(c2, 1);
    b.Hydrogens(c3, 1);
    b.Hydrogens(c4, 2);
    MarkConjugation(b.Atoms());
    for (int tag : { c1, c2, c3, c4 })
        EXPECT_EQ(ConjugationMarks(b, tag), Candidate | Resonant) << tag;
    for (int tag = h; tag <= b.m.Count(); ++tag)
        EXPECT_EQ(ConjugationMarks(b, tag), 0u) << tag;
}

TEST(Conjugation, LoneDoubleBondIsNoRun)
{
    Builder b;
    const int c1 = b.Add(6);
    const int c2 = b.AddTo(c1, 6, CBond::Double);
    b.Hydrogens(c1, 2);
    b.Hydrogens(c2, 2);
    b.m[c1].SetFlag(Resonant, true); // from an earlier run
    MarkConjugation(b.Atoms());
    EXPECT_EQ(ConjugationMarks(b, c1), Candidate);
    EXPECT_EQ(ConjugationMarks(b, c2), Candidate);
}

TEST(Conjugation, MethanolOxygenIsTheOnlyCandidate)
{
    Builder b;
    const int c = b.Add(6);
    const int o = b.AddTo(c, 8);
    b.Hydrogens(o, 1);
    b.Hydrogens(c, 3);
    MarkConjugation(b.Atoms());
    for (int tag = 1; tag <= b.m.Count(); ++tag)
        EXPECT_EQ(ConjugationMarks(b, tag), tag == o ? Candidate : 0u) << tag;
}

// A centre bonded to all six atoms of a ring lies in more small rings than
// the search holds. Its old ring marks go, and the atoms after it are still
// searched.
TEST(RingMarks, AtomInTooManyRingsLosesItsMarksAndTheSearchGoesOn)
{
    Builder b;
    const int centre = b.Add(6);
    int rim[6];
    for (int i = 0; i < 6; ++i)
        rim[i] = b.AddTo(centre, 6);
    for (int i = 0; i < 6; ++i)
        b.Bond(rim[i], rim[(i + 1) % 6]);
    int benzene[6];
    benzene[0] = b.Add(6);
    for (int i = 1; i < 6; ++i)
        benzene[i] = b.AddTo(benzene[i - 1], 6, CBond::Aromatic);
    b.Bond(benzene[5], benzene[0], CBond::Aromatic);

    int rings = 0;
    ASSERT_EQ(b.m[centre].FindRings(rings, nullptr, nullptr), -1);
    const unsigned ringMarks = CAtom::FiveRingFlag | CAtom::SixRingFlag | CAtom::FusedRingFlag;
    b.m[centre].SetFlag(ringMarks, true);
    MarkSmallRings(b.Atoms());
    EXPECT_EQ(b.m[centre].Flags() & ringMarks, 0u);
    for (int tag : benzene)
        EXPECT_EQ(b.m[tag].Flags() & ringMarks, unsigned(CAtom::SixRingFlag)) << tag;
}

TEST(FreeValence, LoneCarbonHasFreeValenceCompleteMoleculesDoNot)
{
    EXPECT_FALSE(AnyFreeValence({}));
    Builder complete;
    complete.Hydrogens(complete.Add(6), 4);
    complete.Hydrogens(complete.Add(8), 2);
    EXPECT_FALSE(AnyFreeValence(complete.Atoms()));
    complete.Add(6);
    EXPECT_TRUE(AnyFreeValence(complete.Atoms()));
}

// H2C=C=CH2: the centre's two double bonds fill its valence only when the
// three carbons lie on a line.
TEST(FreeValence, CumulatedDoubleBondsCountOnlyWhenLinear)
{
    for (const bool linear : { true, false }) {
        SCOPED_TRACE(linear ? "linear" : "bent");
        testmolecule::Molecule m;
        m.Add(6, -1.3, 0, 0);
        m.Add(6, 0, 0, 0);
        m.Add(6, linear ? 1.3 : 0.9, linear ? 0 : 0.9, 0);
        m.Bond(1, 2, CBond::Double);
        m.Bond(2, 3, CBond::Double);
        for (int end : { 1, 3 }) {
            for (int k = 0; k < 2; ++k) {
                const double* p = m[end].Position();
                m.Add(1, p[0] + (end == 1 ? -0.6 : 0.6), p[1] + (k ? 0.8 : -0.8), p[2] + 0.3);
                m.Bond(end, m.Count());
            }
        }
        std::vector<CAtom*> atoms;
        for (int tag = 1; tag <= m.Count(); ++tag)
            atoms.push_back(&m[tag]);
        EXPECT_EQ(AnyFreeValence(atoms), !linear);
    }
}

} // namespace
