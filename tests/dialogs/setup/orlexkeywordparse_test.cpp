// Reading the second engine's keyword line back: job types derived from the
// words, values read from option words, unknown words kept sorted, the
// solvent check, lines too long for the engine kept whole, a written line
// read back, and the extra-data blocks after an input file's molecule.
#include "dialogs/setup/orlexdialogdata.h"

#include "testsupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One row: the line to read and a check of the fields it should set. The check gets the data as
// const, so it can only look.
struct ReadCase
{
    const char* name;
    const char* line;
    std::function<void(const COrlexDialogData&)> check;
};

class OrlexRead : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(OrlexRead, SetsTheFields)
{
    testsupport::ScopedModalAnswers answers;
    // A fresh record for each row: what the line does not mention keeps its initial value, and no
    // row depends on another.
    COrlexDialogData data;
    data.LoadKeywordLine(GetParam().line, nullptr, nullptr, nullptr, false);
    GetParam().check(data);
}

const ReadCase ReadCases[] = {
    { "SinglePoint", "am1 1scf", [](const COrlexDialogData& d) { EXPECT_EQ(d.m_jobType, 0); } },
    { "TransitionState", "pm3 ts",
      [](const COrlexDialogData& d) {
          // No word names the job here. "ts" alone makes it an optimisation, type 1 for a
          // transition state, with algorithm 1 instead of the 0 that a bare model gives.
          EXPECT_EQ(d.m_jobType, 1);
          EXPECT_EQ(d.m_model, 7);
          EXPECT_EQ(d.m_optimizationType, 1);
          EXPECT_EQ(d.m_optimizationAlgorithm, 1);
      } },
    { "TransitionStateFrequencies", "pm3 ts force", [](const COrlexDialogData& d) { EXPECT_EQ(d.m_jobType, 3); } },
    { "ModelAlone", "am1",
      [](const COrlexDialogData& d) {
          EXPECT_EQ(d.m_jobType, 1);
          EXPECT_EQ(d.m_optimizationAlgorithm, 0);
      } },
    { "Force", "force",
      [](const COrlexDialogData& d) {
          // "force" by itself means frequencies without the thermochemistry; the next row shows
          // that "thermo" raises the option to 1.
          EXPECT_EQ(d.m_frequencyOption, 0);
          EXPECT_EQ(d.m_jobType, 2);
      } },
    { "ForceThermo", "force thermo", [](const COrlexDialogData& d) { EXPECT_EQ(d.m_frequencyOption, 1); } },
    { "WholeXyz", "anneal whole=xyz", [](const COrlexDialogData& d) { EXPECT_EQ(d.m_annealRelaxation, 2); } },
    { "Whole", "anneal whole", [](const COrlexDialogData& d) { EXPECT_EQ(d.m_annealRelaxation, 1); } },
    { "ChainNodes", "fullchn(8)",
      [](const COrlexDialogData& d) {
          // The number in brackets does two things: it sets the count and switches on the choice
          // to specify nodes, without which the count would not be written back.
          EXPECT_EQ(d.m_chainType, 1);
          EXPECT_EQ(d.m_chainNodes, 8);
          EXPECT_TRUE(d.m_chainSpecifyNodes);
          EXPECT_EQ(d.m_jobType, 8);
      } },
    { "GridRectangle", "grid(11,6)",
      [](const COrlexDialogData& d) {
          // Points are turned back into steps by taking one off: 11 and 6 become 10 and 5.
          EXPECT_EQ(d.m_reactionGrid[0].NumSteps(), 10);
          EXPECT_EQ(d.m_reactionGrid[1].NumSteps(), 5);
          EXPECT_TRUE(d.m_reactionGrid[1].IsRecentrePending());
          EXPECT_EQ(d.m_jobType, 9);
      } },
    { "GridSquare", "grid=11",
      [](const COrlexDialogData& d) {
          // A single number stands for both directions, so the second grid gets 10 steps too.
          EXPECT_EQ(d.m_reactionGrid[0].NumSteps(), 10);
          EXPECT_EQ(d.m_reactionGrid[1].NumSteps(), 10);
      } },
    { "Minutes", "t=30m",
      [](const COrlexDialogData& d) {
          // Option 2 stands for a given time, and the letter picks the unit: 0 for seconds, 1 for
          // minutes, 2 for hours.
          EXPECT_EQ(d.m_timeOption, 2);
          EXPECT_EQ(d.m_timeValue, 30);
          EXPECT_EQ(d.m_timeUnits, 1);
      } },
    { "NoUnitIsSeconds", "t=30",
      [](const COrlexDialogData& d) {
          EXPECT_EQ(d.m_timeValue, 30);
          EXPECT_EQ(d.m_timeUnits, 0);
      } },
    { "FractionalHours", "t=1.5h",
      [](const COrlexDialogData& d) {
          // A fraction is not taken as a given time: the option stays at 0, the value for t=auto,
          // although the whole part 1 and the unit are stored.
          EXPECT_EQ(d.m_timeOption, 0);
          EXPECT_EQ(d.m_timeValue, 1);
          EXPECT_EQ(d.m_timeUnits, 2);
      } },
    { "Unlimited", "t=unlimited", [](const COrlexDialogData& d) { EXPECT_EQ(d.m_timeOption, 1); } },
    { "ReversedVector", "irc t.v.=-2 irc=0.05",
      [](const COrlexDialogData& d) {
          // The minus sign goes to the reverse flag and the vector keeps 2. The separate word
          // irc=0.05 sets the path step and turns its use on.
          EXPECT_EQ(d.m_ircTraverseVector, 2);
          EXPECT_EQ(d.m_ircReverse, 1);
          EXPECT_EQ(d.m_jobType, 6);
          EXPECT_TRUE(d.m_ircUsePathStep);
          EXPECT_DOUBLE_EQ(d.m_ircPathStep, 0.05);
      } },
    { "Cosmo", "cosmo dielec=4.5 iofr=1.4",
      [](const COrlexDialogData& d) {
          EXPECT_EQ(d.m_solvationMethod, 1);
          EXPECT_DOUBLE_EQ(d.m_cosmoDielectric, 4.5);
          // The dielectric constant is held twice, in its own field and in the solvent properties,
          // and reading must keep the two equal.
          EXPECT_DOUBLE_EQ(d.m_solventProperties[2], 4.5);
          EXPECT_DOUBLE_EQ(d.m_cosmoRefractiveIndex, 1.4);
      } },
    { "UnknownWordsStaySorted", "zeta am1 xyzzy",
      [](const COrlexDialogData& d) { EXPECT_EQ(d.m_additionalKeywords.toStdString(), "xyzzy zeta"); } },
    { "WrittenDefaultsReadBack", "am1 rhf singlet truste t=auto",
      [](const COrlexDialogData& d) {
          // Words that are not recognised end up in the additional keywords, and those are
          // appended when a line is written. One left here would be repeated in the next line.
          EXPECT_TRUE(d.m_additionalKeywords.isEmpty()) << d.m_additionalKeywords.toStdString();
          EXPECT_EQ(d.m_jobType, 1);
          EXPECT_EQ(d.m_model, 0);
          EXPECT_EQ(d.m_wavefunction, 0);
          EXPECT_EQ(d.m_optimizationAlgorithm, 0);
          EXPECT_EQ(d.m_timeOption, 0);
          EXPECT_EQ(d.m_frequencyOption, 0);
          EXPECT_FALSE(d.m_ircThermo);
      } },
};

INSTANTIATE_TEST_SUITE_P(Lines, OrlexRead, ::testing::ValuesIn(ReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Asking for the solvent list shows boxes of its own while the engine is
// off; only the solvent warnings count here.
std::vector<testsupport::AskedQuestion> SolventWarnings(const testsupport::ScopedModalAnswers& answers)
{
    std::vector<testsupport::AskedQuestion> found;
    for (const testsupport::AskedQuestion& asked : answers.Asked()) {
        // The caption is the only thing that tells the solvent warning from the other boxes, so a
        // change to its wording must be made here too.
        if (asked.caption == QLatin1String("Bad Solvent Name"))
            found.push_back(asked);
    }
    return found;
}

TEST(OrlexReadSolvent, AnUnknownNameGivesWaterWithAWarning)
{
    testsupport::ScopedModalAnswers answers;
    COrlexDialogData data;
    data.LoadKeywordLine("sm5.2 solvnt='benzene'", nullptr, nullptr, nullptr, false);
    EXPECT_EQ(data.m_solvent, 0);
    // This has to be an ASSERT, because back() in the next check needs a list that is not empty.
    ASSERT_EQ(SolventWarnings(answers).size(), 1u);
    EXPECT_TRUE(SolventWarnings(answers).back().text.startsWith(QStringLiteral("\"benzene\"")));
    EXPECT_TRUE(data.m_additionalKeywords.isEmpty()) << data.m_additionalKeywords.toStdString();

    // The answers record every box since the start of the test, so a count still at 1 means that
    // the known name brought no second warning.
    data.LoadKeywordLine("sm5.2 solvnt='water'", nullptr, nullptr, nullptr, false);
    EXPECT_EQ(SolventWarnings(answers).size(), 1u);
    EXPECT_EQ(data.m_solvent, 0);
    // The lookup ignores quotes, case and leading blanks. An unknown or null name gives -1, and
    // turning that into water is left to the reading of the line.
    EXPECT_EQ(COrlexDialogData::SolventIndex("'Water'"), 0);
    EXPECT_EQ(COrlexDialogData::SolventIndex(" genorg"), 1);
    EXPECT_EQ(COrlexDialogData::SolventIndex("benzene"), -1);
    EXPECT_EQ(COrlexDialogData::SolventIndex(nullptr), -1);
    EXPECT_EQ(COrlexDialogData::SolventName(1).toStdString(), "genorg");
    EXPECT_TRUE(COrlexDialogData::SolventName(2).isEmpty());
}

// The line comes to 602 characters. It starts with pm3, which would otherwise set model 7; the
// model staying at 0 shows that no word of a line this long is interpreted, and the whole of it is
// kept as additional keywords.
TEST(OrlexReadLong, ALineOver511CharactersIsKeptWhole)
{
    testsupport::ScopedModalAnswers answers;
    QByteArray line = "pm3";
    for (int i = 0; line.size() < 600; ++i)
        line += " word" + QByteArray::number(i);
    COrlexDialogData data;
    data.LoadKeywordLine(line.constData(), nullptr, nullptr, nullptr, false);
    EXPECT_EQ(data.m_additionalKeywords.toLatin1(), line);
    EXPECT_EQ(data.m_model, 0);
}

TEST(OrlexExtraSections, PathValuesUpToTheEndLine)
{
    testsupport::ScopedModalAnswers answers;
    COrlexDialogData data;
    // The block mixes commas, both kinds of line end and a line without numbers, which must add
    // nothing. The 9.9 after the end line must not be read.
    data.ReadExtraSections(QStringLiteral("$$ rxnpath\n1.0, 1.1, 1.2\r\n1.3\nnot numbers\n$$ end of extra data\n9.9\n"));
    const QList<double> expected = { 1.0, 1.1, 1.2, 1.3 };
    QList<double> values = data.m_reactionPath.Values(data.m_reactionPath.StepMethod());
    // The values are asked for by the current step method first, and by method 0 if that one holds
    // none.
    if (values.isEmpty())
        values = data.m_reactionPath.Values(0);
    // Stops the test on a wrong count, so that the loop does not index past the list.
    ASSERT_EQ(values.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(values[i], expected[i], 1e-12) << i;
}

} // namespace

namespace {

struct AbbreviationCase
{
    const char* line;
    const char* expanded;
};

class OrlexAbbreviations : public ::testing::TestWithParam<AbbreviationCase>
{
};

TEST_P(OrlexAbbreviations, ExpandToTheFullWords)
{
    QString line = QString::fromLatin1(GetParam().line);
    // The line is rewritten in place. Blanks left where words were dropped are squeezed out before
    // the comparison, so only the words and their order count.
    COrlexDialogData::ExpandAbbreviations(line);
    EXPECT_EQ(line.simplified().toStdString(), GetParam().expanded) << GetParam().line;
}

// Short forms become full words, and one may become two, as optilr does. Words such as prec, bonds
// and pi are dropped, while full words like ganneal stay as they are. After marlune "thermo" goes
// too, but after marluscf it stays. In the last row the trip outside the quotes becomes triplet
// and the one inside the name does not.
const AbbreviationCase AbbreviationCases[] = {
    { "sing anne", "singlet anneal" },
    { "cycles=50", "optmax=50" },
    { "eps=4.5", "dielec=4.5" },
    { "optilr", "optil optir" },
    { "am1 prec", "am1" },
    { "tsanneal ganneal", "tsanneal ganneal" },
    { "marluscf bonds pi thermo", "marluscf thermo" },
    { "marlune thermo", "marlune" },
    // Quoted names are not keywords: nothing inside them is rewritten.
    { "sm5.2 solvnt='quinoline'", "sm5.2 solvnt='quinoline'" },
    { "solvnt='tripropylamine' trip", "solvnt='tripropylamine' triplet" },
};

// Without a name generator these tests are numbered by their place in the table, so a row put in
// the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Lines, OrlexAbbreviations, ::testing::ValuesIn(AbbreviationCases));

} // namespace
