// Input sections read into the engine job description: the charge and
// multiplicity line with its layer and fragment pairs, and the lines of the
// additional input that the setup dialog shows by its own controls.

#include "dialogs/setup/duvardialogdata.h"

#include "duvarjobsupport.h"
#include "rbuilder/atoms/atomgroup.h"
#include "testsupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <climits>

using duvarjob::FillMolecule;

// One charge and multiplicity line with what it must leave in the job. Multiplicities are held as
// list positions, odd and even ones apart: an odd value n sits at (n - 1) / 2, so 5 is index 2,
// and an even one at n / 2 - 1, so 4 is index 1.
struct ChargeMultCase
{
    const char* line;
    int charge;
    int oddIndex;
    int evenIndex;
};

class DuvarChargeMultLine : public ::testing::TestWithParam<ChargeMultCase>
{
};

TEST_P(DuvarChargeMultLine, SetsEveryLayer)
{
    CDuvarDialogData job;
    // The bare route names no ONIOM layers, so the single pair on the line has to reach every
    // entry of m_layer.
    job.LoadFromInput(nullptr, "#", nullptr, GetParam().line, nullptr, false, true, true);
    for (const CLayerModel& layer : job.m_layer) {
        EXPECT_EQ(layer.m_charge, GetParam().charge);
        EXPECT_EQ(layer.m_oddMultIndex, GetParam().oddIndex);
        EXPECT_EQ(layer.m_evenMultIndex, GetParam().evenIndex);
    }
    // Written again from whatever was read (no overflow with the extreme ints).
    EXPECT_TRUE(job.ChargeMultLine().startsWith(QString::number(GetParam().charge) + QLatin1Char(' ')));
    // Holds for negative input too, where the sign of the number must not survive into the
    // multiplicity.
    EXPECT_GT(job.Multiplicity(), 0);
}

// A comma separates as well as a space. A lone number such as "7" is no pair, so the charge stays
// 0. The last two lines probe the int limits: INT_MIN has no positive counterpart, and 2147483647
// is odd but far beyond the list, so both fall back to index 0.
INSTANTIATE_TEST_SUITE_P(Lines, DuvarChargeMultLine,
                         ::testing::Values(ChargeMultCase{ "0 1", 0, 0, 0 }, ChargeMultCase{ "-1 2", -1, 0, 0 },
                                           ChargeMultCase{ "0 -3", 0, 1, 0 }, ChargeMultCase{ "2,5", 2, 2, 0 },
                                           ChargeMultCase{ "1 4", 1, 0, 1 }, ChargeMultCase{ "7", 0, 0, 0 },
                                           ChargeMultCase{ "-2147483648 -2147483648", INT_MIN, 0, 0 },
                                           ChargeMultCase{ "2147483647 -2147483647", INT_MAX, 0, 0 }));

// The pairs of a two-layer line are the real system, then the model system twice. The two model
// pairs must agree; when they differ, as 1 2 against 0 1 here, the first of them wins and one
// message box is shown.
TEST(DuvarSections, OniomPairsMustRepeatTheirModelSystem)
{
    {
        testsupport::ScopedModalAnswers answers;
        CDuvarDialogData job;
        job.LoadFromInput(nullptr, "# oniom(hf:uff)", nullptr, "0 1 0 1 0 1", nullptr, false, true, true);
        EXPECT_TRUE(answers.Asked().empty());
    }
    testsupport::ScopedModalAnswers answers;
    CDuvarDialogData job;
    job.LoadFromInput(nullptr, "# oniom(hf:uff)", nullptr, "0 1 1 2 0 1", nullptr, false, true, true);
    // Both entries take the second pair of the line, 1 2, and not the contradicting third.
    for (int layer : { 1, 2 }) {
        EXPECT_EQ(job.m_layer[layer].m_charge, 1);
        EXPECT_EQ(job.m_layer[layer].m_evenMultIndex, 0); // multiplicity 2
    }
    // The real system keeps the first pair, 0 1.
    EXPECT_EQ(job.m_layer[3].m_charge, 0);
    // Fatal on purpose, because the next line indexes the list of boxes.
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Read Input File"));
}

// Six pairs: one for the real system, two equal ones for the middle model and three equal ones for
// the small model. They land in m_layer[3], [2] and [1] in that order, and as the repeats agree no
// box appears. Multiplicity 3 gives odd index 1.
TEST(DuvarSections, ThreeLayerLineGivesEachModelItsPair)
{
    testsupport::ScopedModalAnswers answers;
    CDuvarDialogData job;
    job.LoadFromInput(nullptr, "#", nullptr, "0 1 -1 2 -1 2 1 3 1 3 1 3", nullptr, false, true, true);
    EXPECT_TRUE(answers.Asked().empty());
    EXPECT_EQ(job.m_layer[3].m_charge, 0);
    EXPECT_EQ(job.m_layer[2].m_charge, -1);
    EXPECT_EQ(job.m_layer[1].m_charge, 1);
    EXPECT_EQ(job.m_layer[1].m_oddMultIndex, 1);
}

TEST(DuvarSections, InitialGuessFragmentsTakeThePairs)
{
    CMolecule molecule;
    FillMolecule(molecule, { { 8, 0 }, { 1, 0 }, { 6, 0 }, { 1, 0 } });
    CAtomList* atoms = molecule.GetAtomList();
    CAtomGroupList& groups = atoms->GetGroups();
    // References into the molecule's own group list, so the values checked after the load are
    // those the load wrote.
    const CAtomGroup& first = groups[std::size_t(groups.FindGroup("Initial Guess", "Initial Guess (1)"))];
    const CAtomGroup& second = groups[std::size_t(groups.FindGroup("Initial Guess", "Initial Guess (2)"))];
    first.SetAtomMember(atoms, atoms->AtomAt(0), true);
    first.SetAtomMember(atoms, atoms->AtomAt(1), true);
    second.SetAtomMember(atoms, atoms->AtomAt(2), true);
    second.SetAtomMember(atoms, atoms->AtomAt(3), true);

    CDuvarDialogData* job = molecule.GetDuvarDialogData();
    // The first pair is for the whole molecule, then comes one pair for each fragment in group
    // order. The minus sign in -2 marks unpaired beta electrons; the multiplicity itself is stored
    // as 2.
    job->LoadFromInput(nullptr, "#", nullptr, "0 1 0 2 0 -2", nullptr, false, true, true);
    EXPECT_EQ(first.m_SpinMultiplicity, 2);
    EXPECT_FALSE(first.m_BetaUnpaired);
    EXPECT_EQ(second.m_SpinMultiplicity, 2);
    EXPECT_TRUE(second.m_BetaUnpaired);
    // No ONIOM pair was read from the fragment pairs.
    EXPECT_EQ(job->m_layer[1].m_oddMultIndex, 0);
    EXPECT_EQ(job->m_layer[1].m_evenMultIndex, 0);
}

TEST(DuvarSections, InputCheckpointLineIsTakenOnlyForItsGuess)
{
    CDuvarDialogData job;
    // The guess type under which a checkpoint name in the additional input belongs to the job.
    job.m_guessType = 5;
    job.SetAdditionalInput(QStringLiteral("\nold/run.chk\nmore text\n"), false, true);
    EXPECT_EQ(job.InputChkFile(), QStringLiteral("old/run.chk"));
    // The name is cut out with its line, the leading blank line stays, and the text gains a
    // closing blank line.
    EXPECT_EQ(job.AdditionalInput(), QStringLiteral("\nmore text\n\n"));

    // Quotes and the carriage return are stripped, and the extension is matched without regard to
    // case.
    job.SetAdditionalInput(QStringLiteral("\"Other.CHK\"\r\n"), false, true);
    EXPECT_EQ(job.InputChkFile(), QStringLiteral("Other.CHK"));

    CDuvarDialogData other;
    // Under the default guess type the same kind of line is plain text and must stay. The spy is
    // attached before the call so that its one signal is counted.
    QSignalSpy changed(&other, &CDuvarDialogData::dataChanged);
    other.SetAdditionalInput(QStringLiteral("run.chk\n"), true, true);
    EXPECT_EQ(other.AdditionalInput(), QStringLiteral("run.chk\n"));
    EXPECT_TRUE(other.InputChkFile().isEmpty());
    EXPECT_EQ(changed.count(), 1);
}

namespace {

// A five-atom molecule, O H H C C with tags 1 to 5, and the job it owns. With N = 5 the highest
// mode number accepted is 3 N = 15.
class DuvarModeSelection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FillMolecule(molecule, { { 8, 0 }, { 1, 0 }, { 1, 0 }, { 6, 0 }, { 6, 0 } });
        job = molecule.GetDuvarDialogData();
    }

    // Looks the group up again on each call and asks it about the atom with this tag, which counts
    // from 1.
    bool Selected(int tag)
    {
        CAtomList* atoms = molecule.GetAtomList();
        const CAtomGroupList& groups = atoms->GetGroups();
        const int index = groups.FindGroup("Select Normal Modes", "Select Normal Modes (Yes)");
        return groups[std::size_t(index)].ContainsAtom(atoms, atoms->AtomByTag(tag));
    }

    CMolecule molecule;
    // Belongs to the molecule above; not to be deleted here.
    CDuvarDialogData* job = nullptr;
};

} // namespace

TEST_F(DuvarModeSelection, FirstBlockGivesModesAndAtoms)
{
    job->m_selectNormalModes = true;
    // The range takes tags 1 to 3 and the symbol C adds both carbons, 4 and 5. Reading ends at the
    // blank line, so the later modes=1 stays as text, as does the unrecognised thresh line.
    job->SetAdditionalInput(QStringLiteral("atoms=1-3 C\nmodes=5-7\nthresh=10\n\nmodes=1\n"), false, true);
    EXPECT_EQ(job->AdditionalInput(), QStringLiteral("thresh=10\n\nmodes=1\n\n"));
    EXPECT_EQ(job->m_selectedNormalModes, (std::vector<int>{ 5, 6, 7 }));
    for (int tag : { 1, 2, 3, 4, 5 })
        EXPECT_TRUE(Selected(tag)) << tag;
}

TEST_F(DuvarModeSelection, RangesStopAtWhatTheMoleculeCanHave)
{
    job->m_selectNormalModes = true;
    job->m_selectAnharmonicModes = true;
    // The huge upper ends must be cut to the molecule before the ranges are expanded. Modes 3 to
    // 15 make 13 entries, and the repeated 2 is added once, after them, which shows that typed
    // order is kept.
    job->SetAdditionalInput(QStringLiteral("atoms=2-2000000000\nmodes=3-2000000000,2,2\n"), false, true);
    EXPECT_EQ(job->m_selectedNormalModes.size(), 14u); // 3 to 3 N (N = 5), then 2
    EXPECT_EQ(job->m_selectedNormalModes.front(), 3);
    EXPECT_EQ(job->m_selectedNormalModes.back(), 2);
    EXPECT_FALSE(Selected(1));
    EXPECT_TRUE(Selected(5));

    // With both selections on, the modes went to the normal list; with that one off, they go to
    // the anharmonic list.
    job->m_selectNormalModes = false;
    // The reversed range 9-4 is read as 4 to 9. The values -1 and 0 lie below the first mode and
    // 16 lies above 3 N = 15, so all three are dropped.
    job->SetAdditionalInput(QStringLiteral("modes=9-4 -1 0 16\n"), false, true);
    EXPECT_EQ(job->m_selectedAnharmonicModes, (std::vector<int>{ 4, 5, 6, 7, 8, 9 }));
}
