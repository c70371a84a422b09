// The second engine's keyword line written from the job description: whole
// lines for the usual jobs (file and template form), numbers in the C
// locale under a comma locale, the refusal of a line too long for the
// engine, the model test, the default scheme and the extra-data blocks.
#include "dialogs/setup/orlexdialogdata.h"

#include "../../rbuilder/atomlistsupport.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"
#include "utils/text/jfile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Water: neutral, closed shell.
class OrlexLine : public ::testing::Test
{
protected:
    // The electrons are counted after the atoms are in, and the molecule is set after the reset,
    // so the multiplicity in the lines comes from water: no charge and no unpaired electron give
    // "singlet".
    void SetUp() override
    {
        testatomlist::Fill(*molecule.GetAtomList(), { { 8, 0, 0, 0 }, { 1, 0.96, 0, 0 }, { 1, -0.24, 0.93, 0 } });
        molecule.RecountElectrons();
        data.Reset(false);
        data.SetMolecule(&molecule);
    }

    testsupport::ScopedModalAnswers answers;
    // Declared before the data, which keeps a pointer to it, so that the data is destroyed first.
    CMolecule molecule;
    COrlexDialogData data;
};

// One row of the table: "set" changes just the fields that matter to the case, and everything else
// in "line" comes from the defaults. The name becomes part of the test's name.
struct OrlexLineCase
{
    const char* name;
    std::function<void(COrlexDialogData&)> set;
    bool templateForm;
    const char* line;
};

class OrlexLines : public OrlexLine, public ::testing::WithParamInterface<OrlexLineCase>
{
};

TEST_P(OrlexLines, WriteTheExpectedLine)
{
    GetParam().set(data);
    EXPECT_EQ(data.KeywordLine(false, GetParam().templateForm).toStdString(), GetParam().line);
}

// An untouched record gives "am1 rhf singlet truste t=auto", and each row shows what its fields
// change in that. The order is fixed: model, wavefunction, multiplicity, charge, job words, time,
// then the additional keywords. The template form leaves out multiplicity and charge, which belong
// to a molecule.
const OrlexLineCase LineCases[] = {
    { "Optimisation", [](COrlexDialogData&) {}, false, "am1 rhf singlet truste t=auto" },
    { "SinglePoint", [](COrlexDialogData& d) { d.m_jobType = 0; }, false, "am1 rhf singlet 1scf t=auto" },
    { "Frequencies", [](COrlexDialogData& d) { d.m_jobType = 2; }, false, "am1 rhf singlet force thermo t=auto" },
    { "Cosmo", [](COrlexDialogData& d) { d.m_solvationMethod = 1; }, false,
      "am1 rhf singlet truste cosmo dielec=78.355 iofr=1.3328 rsolv=1 t=auto" },
    { "GridSquare",
      [](COrlexDialogData& d) {
          // The engine is told points, not steps: 10 steps make 11 points. As both directions have
          // the same number, the short form grid=11 is enough.
          d.m_jobType = 9;
          d.m_reactionGrid[0].SetNumSteps(10, false);
          d.m_reactionGrid[1].SetNumSteps(10, false);
      },
      false, "am1 rhf singlet step1=0.1 step2=0.1 grid=11 t=auto" },
    { "GridRectangle",
      [](COrlexDialogData& d) {
          // Unequal directions need both numbers: 10 and 5 steps are written as grid(11,6).
          d.m_jobType = 9;
          d.m_reactionGrid[0].SetNumSteps(10, false);
          d.m_reactionGrid[1].SetNumSteps(5, false);
      },
      false, "am1 rhf singlet step1=0.1 step2=0.1 grid(11,6) t=auto" },
    { "IrcReversed",
      [](COrlexDialogData& d) {
          // Number and direction are held apart and joined in the line: vector 2 with the reverse
          // flag becomes t.v.=-2.
          d.m_jobType = 6;
          d.m_ircTraverseVector = 2;
          d.m_ircReverse = 1;
          d.m_ircThermo = false;
      },
      false, "am1 rhf singlet irc t.v.=-2 t=auto" },
    { "RxnPathTemplate", [](COrlexDialogData& d) { d.m_jobType = 4; }, true, "am1 rhf {rxnpath} t=auto" },
    { "RxnPathFile", [](COrlexDialogData& d) { d.m_jobType = 4; }, false, "am1 rhf singlet t=auto" },
    { "TemplateHasNoCharge", [](COrlexDialogData& d) { d.m_charge = 1; }, true, "am1 rhf truste t=auto" },
    { "TransitionStateBfgs",
      [](COrlexDialogData& d) {
          // For a transition state the algorithm's word differs from that of a minimum: trustg
          // stands where the default job has truste.
          d.m_optimizationType = 1;
          d.m_optimizationAlgorithm = 3;
      },
      false, "am1 rhf singlet trustg t=auto" },
    { "ChargedDoublet", [](COrlexDialogData& d) { d.m_charge = 1; }, false, "am1 rhf doublet charge=1 truste t=auto" },
    { "AnnealTsQuenchWithHessian",
      [](COrlexDialogData& d) {
          // Only the method and the quench are chosen here; the numbers from ncheck=20 to std=0.08
          // are defaults that are written out all the same. A changed default therefore breaks
          // this row.
          d.m_jobType = 5;
          d.m_annealMethod = 1;
          d.m_annealQuench = 6;
      },
      false, "am1 rhf singlet ganneal trustg ltrd ncheck=20 filter=1 temp=50 tlaw=0.8 std=0.08 t=auto" },
    { "ChainWithNodes",
      [](COrlexDialogData& d) {
          // Type 1 selects fullchn, the count goes into its brackets, and the left end's
          // optimisation adds optil.
          d.m_jobType = 8;
          d.m_chainType = 1;
          d.m_chainSpecifyNodes = true;
          d.m_chainNodes = 8;
          d.m_chainOptimizeLeft = true;
      },
      false, "am1 rhf singlet fullchn(8) optil t=auto" },
    { "ChainOneNodeHasNoCount",
      [](COrlexDialogData& d) {
          // A count of 1 is left out even though the nodes are specified, so the word is plain
          // chn.
          d.m_jobType = 8;
          d.m_chainSpecifyNodes = true;
          d.m_chainNodes = 1;
      },
      false, "am1 rhf singlet chn t=auto" },
    { "NoVisWins",
      [](COrlexDialogData& d) {
          // With both flags set only novis is written: there is no file left to minimise.
          d.m_noVisFile = true;
          d.m_minimizeVisFile = true;
      },
      false, "am1 rhf singlet truste novis t=auto" },
    { "TimeInHours",
      [](COrlexDialogData& d) {
          // The unit is not set, so the hours in t=10h are the default unit.
          d.m_timeOption = 2;
          d.m_timeValue = 10;
      },
      false, "am1 rhf singlet truste t=10h" },
    { "AdditionalBalanced", [](COrlexDialogData& d) { d.m_additionalKeywords = QStringLiteral("XYZZY(1"); }, false,
      "am1 rhf singlet truste t=auto xyzzy(1)" },
};

// The generator makes the row's name the test's suffix, so names must be unique and consist of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Jobs, OrlexLines, ::testing::ValuesIn(LineCases),
                         [](const auto& info) { return std::string(info.param.name); });

class OrlexLineGerman : public testsupport::GermanDesktopTest
{
};

TEST_F(OrlexLineGerman, NumbersKeepTheDecimalPoint)
{
    testsupport::ScopedModalAnswers answers;
    COrlexDialogData data;
    data.Reset(false);
    // Each number chosen here has a fraction, so a comma from the desktop's locale would show in
    // any of them.
    data.m_solvationMethod = 1;
    data.m_gnormOption = 1;
    data.m_gnorm = 0.25;
    const QString line = data.KeywordLine(false, false);
    EXPECT_EQ(line.toStdString(),
              "am1 rhf singlet truste gnorm=0.25 cosmo dielec=78.355 iofr=1.3328 rsolv=1 t=auto");
    // And read back as written: a comma locale would stop at the point.
    COrlexDialogData read;
    read.LoadKeywordLine(line.toLatin1().constData(), nullptr, nullptr, nullptr, false);
    // Reading that stopped at the point would give 0 here and 78 for the dielectric constant.
    EXPECT_DOUBLE_EQ(read.m_gnorm, 0.25);
    EXPECT_DOUBLE_EQ(read.m_cosmoDielectric, 78.355);
    EXPECT_DOUBLE_EQ(read.m_cosmoRefractiveIndex, 1.3328);
}

TEST_F(OrlexLine, ALineOver511CharactersIsRefusedWhole)
{
    // The words alone come to 522 characters, so the line is past the limit whatever the job adds.
    QString words;
    for (int i = 0; words.size() < 520; ++i)
        words += QStringLiteral(" word%1").arg(i);
    data.m_additionalKeywords = words;
    data.BuildKeywords(false);
    EXPECT_TRUE(data.m_keywordString.isEmpty());
    // The text set beforehand shows that GetJobText really overwrites the caller's string with the
    // empty line and does not just leave it alone.
    QString keywords = QStringLiteral("not built");
    data.GetJobText(&keywords, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(keywords.isEmpty());
}

TEST_F(OrlexLine, JobTextHandsOutCopiesAndSkipsNullPointers)
{
    // Charge 1 leaves water with an odd number of electrons, so the spin choices are doublet,
    // quartet and so on: index 0 is the doublet, and index 1 gives the quartet, multiplicity 4.
    data.m_charge = 1;
    data.m_spin1 = 1;
    QString keywords, title;
    int charge = 0, multiplicity = 0;
    // The null pointer for the third text must be skipped while the others are filled. The line
    // handed out starts with a blank, unlike the one from KeywordLine.
    data.GetJobText(&keywords, &title, nullptr, &charge, &multiplicity);
    EXPECT_EQ(keywords.toStdString(), " am1 rhf quartet charge=1 truste t=auto");
    EXPECT_EQ(title, data.m_title);
    EXPECT_EQ(charge, 1);
    EXPECT_EQ(multiplicity, 4);
    // Rebuilding with another model must not reach the string handed out before, so the old am1
    // line is expected again.
    data.m_model = 7;
    data.BuildKeywords(false);
    EXPECT_EQ(keywords.toStdString(), " am1 rhf quartet charge=1 truste t=auto");
}

TEST(OrlexModelKeyword, FindsWholeWordsInAnyCase)
{
    // Only the first entry names std::pair; the braced ones take their type from it, so it has to
    // stay spelled out. "pm3x" fails because the model's name must end where the word ends.
    for (const auto& [text, found] : { std::pair{ "opt PM3 t=auto", true }, { "pm3x", false }, { "", false },
                                       { "x  rm1", true }, { "am1x pm", false } })
        EXPECT_EQ(COrlexDialogData::HasModelKeyword(QString::fromLatin1(text)), found) << text;
}

TEST(OrlexDefaultScheme, FollowsTheStoredDefaults)
{
    testsupport::ScopedSettingsStore store;
    testsupport::ScopedModalAnswers answers;
    COrlexDialogData data;
    data.Reset(false);
    data.m_model = 7;
    data.m_title = QStringLiteral("Stored title");
    // DefaultScheme is static and sees only what is stored, so the edits have to be saved before
    // it is called. Its line has no multiplicity, like the template form.
    ASSERT_TRUE(data.SaveRegData(true));
    QString keywords, title;
    COrlexDialogData::DefaultScheme(keywords, title);
    EXPECT_EQ(keywords.toStdString(), "pm3 rhf truste t=auto");
    EXPECT_EQ(title.toStdString(), "Stored title");
    // Leave the stored and previously stored records at the defaults.
    COrlexDialogData().SaveRegData(false);
    // One save would leave the edited record as the previously stored one, so it is done twice.
    COrlexDialogData().SaveRegData(false);
}

// Writes the extra data to a temporary file and returns the text. The checks are EXPECT and not
// ASSERT, because ASSERT cannot be used in a function that returns a value.
QString WrittenExtra(COrlexDialogData& data)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("extra.dat"));
    {
        // The inner block closes the file, so that everything is on disk before it is opened again
        // for reading.
        JFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        data.WriteExtraSections(file);
    }
    QFile file(name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromLatin1(file.readAll());
}

TEST_F(OrlexLine, ExtraSectionsOnlyWhenABlockIsDue)
{
    EXPECT_TRUE(WrittenExtra(data).isEmpty());
    data.m_jobType = 4;
    // The path values are given because job 4 is the one that writes the rxnpath block; the
    // default job above writes nothing at all.
    data.m_reactionPath.SetValuesFromPath({ 1.0, 1.5, 2.5 }, false);
    const QString text = WrittenExtra(data);
    EXPECT_TRUE(text.startsWith(QStringLiteral("$$ rxnpath"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("$$ end of extra data\n\n"))) << text.toStdString();
    // Without a molecule nothing is written, though the job type and the path are still set.
    data.SetMolecule(nullptr);
    EXPECT_TRUE(WrittenExtra(data).isEmpty());
}

} // namespace
