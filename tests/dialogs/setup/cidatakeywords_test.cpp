// CI settings as keyword words and the "$$ reclas" block: the written words
// of the usual settings, CI words read out of a line (the other words left
// in it), a selection written as range, bounds and block and read back
// through the job description, the CI keyword tests, and MO lists refused
// before a range past the molecule's MOs is expanded.
#include "dialogs/setup/cidata.h"

#include "../../rbuilder/atomlistsupport.h"
#include "dialogs/setup/orlexdialogdata.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"
#include "utils/text/jfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// Acetylene: 10 valence electrons in 5 occupied MOs, 5 virtual MOs.
void CIKeywordsFillAcetylene(CMolecule& molecule)
{
    testatomlist::Fill(*molecule.GetAtomList(),
                       { { 6, 0, 0, 0.6 }, { 6, 0, 0, -0.6 }, { 1, 0, 0, 1.66 }, { 1, 0, 0, -1.66 } });
    molecule.RecountElectrons();
}

// The molecule is filled before data is bound to it, so the counts that the range rules use are
// already there. It is also declared first and so outlives data.
class CIKeywordsAcetylene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CIKeywordsFillAcetylene(molecule);
        data.SetMolecule(&molecule);
    }

    CMolecule molecule;
    CCIData data;
};

// set changes the bound settings, and text is compared exactly, blanks included.
struct CIKeywordsWrittenCase
{
    const char* name;
    std::function<void(CCIData&)> set;
    const char* text;
};

class CIKeywordsWritten : public CIKeywordsAcetylene,
                          public ::testing::WithParamInterface<CIKeywordsWrittenCase>
{
};

TEST_P(CIKeywordsWritten, GiveTheWords)
{
    // An ASSERT that fails inside one of the set functions leaves just that function. The
    // comparison below still runs, so one mistake may give two messages.
    GetParam().set(data);
    EXPECT_EQ(data.KeywordText().toStdString(), GetParam().text);
}

// The default bracket of 2 is still written, as "c.i.=2". A micro state limit of 1200 is the
// default and adds no word, 0 writes "cimax=all", and another number such as 5000 is written out.
const CIKeywordsWrittenCase CIKeywordsWrittenCases[] = {
    { "Defaults", [](CCIData&) {}, "c.i.=2" },
    { "LevelRangeRootStates",
      [](CCIData& d) {
          d.SetLevel(1, false);
          // The list type is switched to a range before the bounds are set, so that the words come
          // out as "(5,10)" and not as a bracket.
          ASSERT_TRUE(d.SetMOListType(1, false));
          ASSERT_TRUE(d.SetRangeLower(5, false));
          ASSERT_TRUE(d.SetRangeUpper(10, false));
          d.SetRoot(2, false);
          d.SetNumEigenStates(3, false);
      },
      "sdc.i.(5,10) root=2 cistate=3" },
    { "AllMicroStates", [](CCIData& d) { d.SetMaxMicroStates(0, false); }, "c.i.=2 cimax=all" },
    { "DefaultMicroStates", [](CCIData& d) { d.SetMaxMicroStates(1200, false); }, "c.i.=2" },
    { "SpecifiedMicroStates", [](CCIData& d) { d.SetMaxMicroStates(5000, false); }, "c.i.=2 cimax=5000" },
    // The CI over exactly the open-shell MOs is the engine's own: no level word.
    { "OpenShellOnly",
      [](CCIData& d) {
          d.SetOpenRHFMethod(1, false);
          // Two open electrons take MOs 5 and 6, and the range set below is exactly those two, so
          // the level word is dropped. The expected text keeps the leading blank that is left in
          // its place.
          ASSERT_TRUE(d.SetNumOpenElectrons(2, false));
          ASSERT_TRUE(d.SetMOListType(1, false));
          ASSERT_TRUE(d.SetRangeLower(5, false));
          ASSERT_TRUE(d.SetRangeUpper(6, false));
      },
      " open(2,2)" },
};

// The names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Settings, CIKeywordsWritten, ::testing::ValuesIn(CIKeywordsWrittenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// line is the input and rest is what must remain of it once runs of blanks are collapsed. check
// then looks at the stored settings.
struct CIKeywordsParseCase
{
    const char* name;
    const char* line;
    bool bound;    // to acetylene
    bool asksCI;   // what ParseKeywords returns
    const char* rest; // the line afterwards
    std::function<void(const CCIData&)> check;
};

class CIKeywordsParse : public ::testing::TestWithParam<CIKeywordsParseCase>
{
};

TEST_P(CIKeywordsParse, ReadsTheWordsAndLeavesTheOthers)
{
    CMolecule molecule;
    CIKeywordsFillAcetylene(molecule);
    CCIData data;
    if (GetParam().bound)
        data.SetMolecule(&molecule);
    // Left from an earlier line: a read starts from the defaults.
    data.SetESR(true, false);
    // ParseKeywords() takes the CI words out of the buffer it is given, so it needs a writable
    // copy and not the literal from the table.
    char line[512];
    std::strcpy(line, GetParam().line);
    EXPECT_EQ(data.ParseKeywords(line), GetParam().asksCI);
    EXPECT_EQ(QString::fromLatin1(line).simplified().toStdString(), GetParam().rest);
    GetParam().check(data);
}

// The result does not simply say whether something was read. A "c.i." word gives true even
// unbound, "cimax" alone gives false though it is stored, and open-shell words give true just when
// a molecule is bound.
const CIKeywordsParseCase CIKeywordsParseCases[] = {
    { "OpenShellSCF", "scfci(2,1,1,0.5)", false, false, "",
      [](const CCIData& d) {
          EXPECT_EQ(d.OpenRHFMethod(), 2);
          EXPECT_EQ(d.NumOpenElectrons(), 2);
          EXPECT_EQ(d.SCFCINumOccMOs(), 1);
          EXPECT_EQ(d.SCFCINumVirtMOs(), 1);
          EXPECT_DOUBLE_EQ(d.SCFCIOccupancyRatio(), 0.5);
          EXPECT_EQ(d.NumOpenMOs(), 2);
          // The test turned ESR on before reading, so false here shows that the read started from
          // the defaults.
          EXPECT_FALSE(d.ESR());
      } },
    { "AllMicroStatesInCapitals", "CIMAX=ALL", false, false, "",
      [](const CCIData& d) {
          // "all" is stored as 0 with method 1, while a given number is stored as it is with
          // method 2.
          EXPECT_EQ(d.MaxMicroStates(), 0);
          EXPECT_EQ(d.MaxMicroStatesMethod(), 1);
      } },
    { "SpecifiedMicroStates", "cimax=5000", false, false, "",
      [](const CCIData& d) {
          EXPECT_EQ(d.MaxMicroStates(), 5000);
          EXPECT_EQ(d.MaxMicroStatesMethod(), 2);
      } },
    { "RangeWithReclassification", "am1 c.i.(4,7) reclas(3,8) t=auto", true, true, "am1 t=auto",
      [](const CCIData& d) {
          EXPECT_EQ(d.Level(), 3);
          EXPECT_EQ(d.MOListType(), 2);
          EXPECT_EQ(d.RangeLower(), 4);
          EXPECT_EQ(d.RangeUpper(), 7);
          EXPECT_EQ(d.ReclasFirst(), 3);
          EXPECT_EQ(d.ReclasLast(), 8);
          // The bounds make this type 2, but the line alone cannot tell which MOs were picked.
          // Until the block is read, the selection is the plain range.
          EXPECT_EQ(d.SelectedMOs(), (QList<int>{ 4, 5, 6, 7 }));
      } },
    { "LevelRangeAndOptions", "sdc.i.(5,10) root=2 cistate=3 cidip esr", true, true, "",
      [](const CCIData& d) {
          EXPECT_EQ(d.Level(), 1);
          EXPECT_EQ(d.MOListType(), 1);
          EXPECT_EQ(d.RangeLower(), 5);
          EXPECT_EQ(d.RangeUpper(), 10);
          EXPECT_EQ(d.Root(), 2);
          EXPECT_EQ(d.NumEigenStates(), 3);
          EXPECT_TRUE(d.ChargeAndDipole());
          EXPECT_TRUE(d.ESR());
          EXPECT_FALSE(d.DynamicPolarizability());
      } },
    { "Bracket", "c.i.=4", true, true, "",
      [](const CCIData& d) {
          EXPECT_EQ(d.MOListType(), 0);
          EXPECT_EQ(d.Bracket(), 4);
          // A bracket of 4 takes two occupied and two virtual MOs around the Fermi level: 4, 5, 6
          // and 7.
          EXPECT_EQ(d.RangeLower(), 4);
          EXPECT_EQ(d.RangeUpper(), 7);
      } },
    // Without a level word the open-shell MOs are the CI's.
    { "OpenShellWordsAlone", "open(2,2)", true, true, "",
      [](const CCIData& d) {
          EXPECT_EQ(d.OpenRHFMethod(), 1);
          EXPECT_EQ(d.NumOpenElectrons(), 2);
          EXPECT_EQ(d.NumOpenMOs(), 2);
          EXPECT_EQ(d.MOListType(), 1);
          // Two electrons in two MOs use the highest occupied and the lowest virtual one, 5 and 6,
          // and these become the range.
          EXPECT_EQ(d.RangeLower(), 5);
          EXPECT_EQ(d.RangeUpper(), 6);
      } },
    { "OpenShellWordsWithoutMolecule", "open(2,2)", false, false, "",
      [](const CCIData& d) { EXPECT_EQ(d.Level(), 3); } },
    // An open-shell range that is not exactly the open-shell MOs keeps its
    // level word, and reads back as the range it was.
    { "OpenShellSCFWithRange", "c.i.(5,7) scfci(2,1,1,0.5)", true, true, "",
      [](const CCIData& d) {
          EXPECT_EQ(d.MOListType(), 1);
          // The scfci word covers one occupied and one virtual MO, 5 and 6. The range given by the
          // level word must win over it.
          EXPECT_EQ(d.RangeLower(), 5);
          EXPECT_EQ(d.RangeUpper(), 7);
      } },
    { "NoCIWord", "pm3 xyzzy force", true, false, "pm3 xyzzy force",
      [](const CCIData& d) {
          EXPECT_EQ(d.Level(), 3);
          EXPECT_EQ(d.MaxMicroStates(), 1200);
      } },
    // Only part of the group is there: nothing is stored and its words stay
    // (joined again as the line tools join options).
    { "PartOfAGroup", "open=2", true, false, "open(2)",
      [](const CCIData& d) { EXPECT_EQ(d.NumOpenElectrons(), 0); } },
    // Unbound, a range is still listed MO by MO: one past the list limit is
    // not taken.
    { "RangeBeyondTheListLimit", "c.i.(1,1000001)", false, true, "",
      [](const CCIData& d) {
          // The word is still taken off the line and the result is true, but the range is dropped:
          // the bracket type stays and the selection holds two MOs at most.
          EXPECT_EQ(d.MOListType(), 0);
          EXPECT_LE(d.SelectedMOs().size(), 2);
      } },
};

INSTANTIATE_TEST_SUITE_P(Lines, CIKeywordsParse, ::testing::ValuesIn(CIKeywordsParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CIKeywordsParseLong, ALineTooLongIsNotRead)
{
    CCIData data;
    char line[700];
    // This fills 699 characters. The next copy brings no terminator along, so "c.i.=4 " becomes
    // the start of one long text and would be read as a bracket of 4 if the length were accepted.
    std::memset(line, 'x', sizeof line - 1);
    std::memcpy(line, "c.i.=4 ", 7);
    line[sizeof line - 1] = '\0';
    const std::string before = line;
    EXPECT_FALSE(data.ParseKeywords(line));
    EXPECT_EQ(std::string(line), before);
    // 2 is the default bracket, so nothing was stored from the refused line.
    EXPECT_EQ(data.Bracket(), 2);
}

TEST_F(CIKeywordsAcetylene, ASelectionIsWrittenAsRangeBoundsAndBlockAndReadBack)
{
    ASSERT_TRUE(data.SetSelectedMOs({ 3, 5, 6, 8 }, false));
    EXPECT_EQ(data.KeywordText().toStdString(), "c.i.(4,7) reclas(3,8)");
    // The block lists MOs 3 to 8 in their new order. The range 4 to 7 then falls on the second to
    // fifth entries, which are the selected 3, 5, 6 and 8, while the unselected 4 and 7 move to
    // the ends.
    EXPECT_EQ(data.ReclasText(true).toStdString(), "$$ reclas - ci permutation of mos\n4,3,5,6,8,7");
    // The list is read against the range and bounds that data already holds, so those have to be
    // set first. In the refused list the largest MO is 5, but the last bound is 8.
    EXPECT_TRUE(data.SetReclasList({ 4, 3, 5, 6, 8, 7 }));
    EXPECT_EQ(data.SelectedMOs(), (QList<int>{ 3, 5, 6, 8 }));
    EXPECT_FALSE(data.SetReclasList({ 4, 3, 5 })) << "largest is not the last bound";
}

// What an input file holds after its molecule.
QString CIKeywordsExtraData(COrlexDialogData& data)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("extra.dat"));
    {
        // The inner block destroys the JFile, and so closes it, before the same file is opened for
        // reading.
        JFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        data.WriteExtraSections(file);
    }
    QFile file(name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromLatin1(file.readAll());
}

TEST(CIKeywordsJob, ASelectionGoesThroughTheLineAndTheExtraDataAndBack)
{
    testsupport::ScopedModalAnswers answers;
    CMolecule molecule;
    CIKeywordsFillAcetylene(molecule);
    COrlexDialogData written;
    written.Reset(false);
    written.SetMolecule(&molecule);
    written.m_wavefunction = 2;
    ASSERT_TRUE(written.m_ciData.SetSelectedMOs({ 3, 5, 6, 8 }, false));
    const QString line = written.KeywordLine(false, false);
    // The line carries the range and the bounds but not the chosen MOs, which travel in the extra
    // data. Both are needed to get the selection back.
    EXPECT_EQ(line.toStdString(), "am1 c.i.(4,7) reclas(3,8) singlet truste t=auto");
    const QString extra = CIKeywordsExtraData(written);
    EXPECT_TRUE(extra.contains(QStringLiteral("$$ reclas - ci permutation of mos"))) << extra.toStdString();

    COrlexDialogData read;
    read.SetMolecule(&molecule);
    // The byte arrays made by toLatin1() live until this call ends, so the pointers into them are
    // valid during the read but must not be kept.
    read.LoadKeywordLine(line.toLatin1().constData(), nullptr, nullptr, extra.toLatin1().constData(), false);
    EXPECT_EQ(read.m_wavefunction, 2);
    // An empty text means that each word of the line was recognised, so no CI word was left over
    // as an unknown one.
    EXPECT_TRUE(read.m_additionalKeywords.isEmpty()) << read.m_additionalKeywords.toStdString();
    EXPECT_EQ(read.m_ciData.MOListType(), 2);
    EXPECT_EQ(read.m_ciData.SelectedMOs(), (QList<int>{ 3, 5, 6, 8 }));
    EXPECT_EQ(read.KeywordLine(false, false), line);
}

TEST(CIKeywordsJob, ALineWithoutCIWordsKeepsTheWavefunction)
{
    testsupport::ScopedModalAnswers answers;
    COrlexDialogData data;
    data.LoadKeywordLine("pm3 uhf xyzzy", nullptr, nullptr, nullptr, false);
    // The wavefunction is 1, set by "uhf", and must not be overwritten when no CI word follows.
    // The unknown word is kept as an additional keyword.
    EXPECT_EQ(data.m_wavefunction, 1);
    EXPECT_EQ(data.m_additionalKeywords.toStdString(), "xyzzy");
}

TEST(CIKeywords, RecognisedInWordsAndLines)
{
    // Surrounding blanks and letter case do not matter, but "open" counts only with its arguments,
    // and "cidip" is an option that does not ask for a CI by itself.
    for (const auto& [word, found] :
         { std::pair{ " Excited ", true }, { "c.i.=4", true }, { "SDTC.I.(3,9)", true }, { "open(2,2)", true },
           { "scfci(2,1,1,0.5)", true }, { "biradical", true }, { "open", false }, { "cidip", false },
           { "", false }, { "pm3", false } })
        EXPECT_EQ(CCIData::IsCIKeyword(QString::fromLatin1(word)), found) << word;
    // A whole line is searched word by word, and the doubled blank must not hide the word after
    // it.
    for (const auto& [line, found] : { std::pair{ "am1 c.i.=4", true }, { "am1  excited t=auto", true },
                                       { "am1 rhf t=auto", false }, { "", false } })
        EXPECT_EQ(CCIData::HasCIKeyword(QString::fromLatin1(line)), found) << line;
}

TEST_F(CIKeywordsAcetylene, MOListsStopAtTheMolecule)
{
    QList<int> values;
    // Ranges include both ends, and 10 is the last MO of acetylene, so it is still accepted.
    EXPECT_TRUE(data.ReadMOList(QStringLiteral("1-3,10"), values));
    EXPECT_EQ(values, (QList<int>{ 1, 2, 3, 10 }));
    EXPECT_FALSE(data.ReadMOList(QStringLiteral("1-2000000000"), values));
    // The refusal also clears what the earlier read had put in the list, so a caller cannot
    // mistake old values for new ones.
    EXPECT_TRUE(values.isEmpty());
    CCIData unbound;
    // Without a molecule a fixed limit applies instead: 1000000 is still taken as an MO number,
    // while a range running to 1000001 is refused.
    EXPECT_TRUE(unbound.ReadMOList(QStringLiteral("999999-1000000"), values));
    EXPECT_FALSE(unbound.ReadMOList(QStringLiteral("1-1000001"), values));
}

} // namespace
