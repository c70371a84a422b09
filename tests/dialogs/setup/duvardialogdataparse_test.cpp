// Routes read back into the engine job description: route-wide options,
// layer methods and basis sets, ONIOM lists, words no table knows, and the
// canonical spelling of routes.

#include "dialogs/setup/duvardialogdata.h"

#include "testsupport.h"
#include "utils/core/persistentdata.h"

#include <QMessageBox>
#include <gtest/gtest.h>

namespace {

// Fixture for tests that feed a route to one job description and then check its fields. Slot 0 of
// m_layer takes the method of a route without layers, while slots 1 to 3 take the High, Medium and
// Low items of an ONIOM list. Tests that check written text pass the parsed job on to Route.
class DuvarParse : public ::testing::Test
{
protected:
    // Builds the word tables first, because ParseRoute looks the route's words up in them. Tests
    // that do not go through this helper must keep the same order.
    void Parse(const char* route)
    {
        job.BuildParseTables();
        job.ParseRoute(QLatin1String(route));
    }

    CDuvarDialogData job;
};

} // namespace

// The two job words combine into one job type: opt with freq gives 3, where opt alone gives 1. The
// word b3lyp sets two fields, model 3 for a density functional and method 2 for the functional
// itself. An empty keyword list shows that each word was recognised.
TEST_F(DuvarParse, OptFreqWithAFunctionalAndBasis)
{
    Parse("#p opt freq b3lyp/6-31g(d)");
    EXPECT_TRUE(job.m_additionalPrint);
    EXPECT_EQ(job.m_jobType, 3);
    EXPECT_EQ(job.m_layer[0].m_groundStateModel, 3);
    EXPECT_EQ(job.m_layer[0].m_dftMethod, 2);
    EXPECT_EQ(job.m_layer[0].m_basis.KeywordText(), QStringLiteral("6-31g(d)"));
    EXPECT_TRUE(job.m_additionalKeywords.isEmpty()) << qPrintable(job.m_additionalKeywords);
}

// The engine takes its default method when the route names none: the route
// is written as it was read, not emptied.
TEST_F(DuvarParse, ARouteWithoutAMethodWordIsWrittenAsRead)
{
    // Captures messages so that the last check can prove that reading and writing a route without
    // a method raises no "does not fit" message.
    testsupport::ScopedMessageCapture messages;
    Parse("# opt 6-31G(d)");
    EXPECT_EQ(job.m_jobType, 1);
    EXPECT_EQ(job.m_layer[0].m_basis.KeywordText(), QStringLiteral("6-31g(d)"));
    EXPECT_EQ(job.Route(false, false).toStdString(), "# opt 6-31g(d) geom=connectivity");
    EXPECT_TRUE(job.RouteFailure().isEmpty());
    EXPECT_FALSE(messages.Contains(QStringLiteral("does not fit")));
}

// Unrecognised words are sorted among themselves, so aaa comes before zzz although it was read
// later. The option list inside a word keeps its order: (b,a) does not become (a,b).
TEST_F(DuvarParse, UnknownWordsStaySortedAndAreWrittenAgain)
{
    Parse("# zzz=(b,a) hf/sto-3g aaa");
    EXPECT_EQ(job.m_additionalKeywords, QStringLiteral("aaa zzz=(b,a)"));
    EXPECT_EQ(job.m_layer[0].m_basis.KeywordText(), QStringLiteral("sto-3g"));
    const QString route = job.Route(false, false);
    EXPECT_TRUE(route.contains(QLatin1String("aaa"))) << qPrintable(route);
    EXPECT_TRUE(route.contains(QLatin1String("zzz=(b,a)"))) << qPrintable(route);
}

// Routes read from input files arrive upper-cased.
TEST_F(DuvarParse, PrintMarkersOfEitherCaseAreDropped)
{
    // The P after "#" has to set the print flag and vanish. If it were treated as a word, it would
    // turn up in the additional keywords and be written again as part of the route.
    Parse("#P OPT FREQ B3LYP/6-31G(D)");
    EXPECT_TRUE(job.m_additionalPrint);
    EXPECT_EQ(job.m_jobType, 3);
    EXPECT_EQ(job.m_layer[0].m_dftMethod, 2);
    EXPECT_EQ(job.m_additionalKeywords, QString());
    EXPECT_TRUE(job.Route(false, false).startsWith(QLatin1String("#p opt freq b3lyp/6-31g(d)")))
        << qPrintable(job.Route(false, false));

    // LoadFromInput is called here without a preceding BuildParseTables, unlike ParseRoute in the
    // helper. The T marker leaves the print flag off and leaves no word behind, and hf is read as
    // ground state model 2.
    CDuvarDialogData terse;
    terse.LoadFromInput(nullptr, "#T HF/STO-3G", nullptr, nullptr, nullptr, false, true, true);
    EXPECT_FALSE(terse.m_additionalPrint);
    EXPECT_EQ(terse.m_additionalKeywords, QString());
    EXPECT_EQ(terse.m_layer[0].m_groundStateModel, 2);

    // Any other letter after "#" stays a word of the route.
    CDuvarDialogData other;
    other.LoadFromInput(nullptr, "#X hf/sto-3g", nullptr, nullptr, nullptr, false, true, true);
    EXPECT_EQ(other.m_additionalKeywords, QStringLiteral("x"));
}

// With two items the first goes to slot 1 (High) and the second to slot 3 (Low). The uff item
// shows as model 0 with force field 0, and slot 2 must not pick up the functional of its
// neighbour.
TEST_F(DuvarParse, OniomListWithTwoItemsSkipsTheMediumLayer)
{
    Parse("# oniom(b3lyp/6-31g(d):uff)=embed");
    EXPECT_TRUE(job.m_useONIOM);
    EXPECT_EQ(job.m_layer[1].m_groundStateModel, 3);
    EXPECT_EQ(job.m_layer[1].m_dftMethod, 2);
    EXPECT_EQ(job.m_layer[1].m_basis.KeywordText(), QStringLiteral("6-31g(d)"));
    EXPECT_EQ(job.m_layer[3].m_groundStateModel, 0);
    EXPECT_EQ(job.m_layer[3].m_mmModel, 0);
    EXPECT_NE(job.m_layer[2].m_groundStateModel, 3);
    EXPECT_TRUE(job.m_routeEmbed);
    // The embed option belongs to the whole list, so it is set on each slot, including the
    // whole-molecule slot 0 and the unused Medium one.
    for (const CLayerModel& layer : job.m_layer)
        EXPECT_TRUE(layer.m_embed);
    EXPECT_TRUE(job.m_additionalKeywords.isEmpty()) << qPrintable(job.m_additionalKeywords);
}

// The only closing bracket belongs to 6-31g(d), so the list itself is never closed. The High item
// must still be read, and nosymm, which stands before the list, must not be lost.
TEST_F(DuvarParse, UnclosedLayerListRunsToTheEndOfTheWord)
{
    Parse("# nosymm oniom(b3lyp/6-31g(d):pm6");
    EXPECT_TRUE(job.m_useONIOM);
    EXPECT_EQ(job.m_layer[1].m_dftMethod, 2);
    EXPECT_TRUE(job.m_ignoreSymmetry);
}

// A solvent name without a table entry is kept as text, with solvent index 20 marking the free
// name. The leading u of ub3lyp is split off as constraint 2, and the rest is looked up as b3lyp,
// giving the same method 2 as without the prefix.
TEST_F(DuvarParse, FreeSolventAndSpinPrefix)
{
    Parse("# scrf=(smd,solvent=octanol) ub3lyp");
    EXPECT_EQ(job.m_solventModel, 3);
    EXPECT_EQ(job.m_customSolvent, QStringLiteral("octanol"));
    EXPECT_EQ(job.m_solvent, 20);
    EXPECT_EQ(job.m_layer[0].m_scfConstraint, 2);
    EXPECT_EQ(job.m_layer[0].m_dftMethod, 2);
    EXPECT_EQ(job.m_layer[0].m_groundStateModel, 3);
}

TEST_F(DuvarParse, UnknownWordBesideAKnownMethodWithoutBasisIsABasis)
{
    // No answers are prepared, because no question is expected: b3lyp already fills the method's
    // place, so the unknown word after the slash can only be the basis.
    testsupport::ScopedModalAnswers answers;
    // Parsing adds mybasis to the list of custom basis sets, which all tests in the process share.
    // The old list is kept here and put back at the end so that later tests do not find the word
    // already known.
    const QStringList before = GlobalPersistentData()->GetCustomBasis(false);
    Parse("# oniom(b3lyp/mybasis:uff)");
    EXPECT_TRUE(answers.Asked().empty());
    EXPECT_EQ(job.m_layer[1].m_basis.KeywordText(), QStringLiteral("mybasis"));
    EXPECT_TRUE(GlobalPersistentData()->GetCustomBasis(false).contains(QStringLiteral("mybasis")));
    GlobalPersistentData()->SetCustomBasis(before, false);
}

// One answer to the question about an unknown word, with the ground state model and basis text
// that must result for the High layer.
struct IdentifyCase
{
    int answer;
    int groundStateModel;
    const char* basis;
};

// Runs the same ambiguous route once for each possible answer.
class DuvarIdentifyKeyword : public ::testing::TestWithParam<IdentifyCase>
{
};

TEST_P(DuvarIdentifyKeyword, TheUserDecides)
{
    const QStringList methods = GlobalPersistentData()->GetCustomMethods(false);
    const QStringList bases = GlobalPersistentData()->GetCustomBasis(false);
    CDuvarDialogData job;
    testsupport::ScopedModalAnswers answers({ GetParam().answer });
    job.BuildParseTables();
    // Both b3lyp and 6-31g are known words, so foo could replace either of them and the parser has
    // to ask. Yes makes foo the method (model 11) and keeps 6-31g, No keeps model 3 and replaces
    // the basis, and Ignore leaves both as they were.
    job.ParseRoute(QStringLiteral("# oniom(b3lyp/6-31g/foo:uff)"));
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Identify keyword"));
    EXPECT_EQ(answers.Asked()[0].text, QStringLiteral("Is foo a method keyword or a basis set?\n"));
    EXPECT_EQ(job.m_layer[1].m_groundStateModel, GetParam().groundStateModel);
    EXPECT_EQ(job.m_layer[1].m_basis.KeywordText(), QLatin1String(GetParam().basis));
    GlobalPersistentData()->SetCustomMethods(methods, false);
    GlobalPersistentData()->SetCustomBasis(bases, false);
}

// Closed unanswered (0) counts as Ignore.
INSTANTIATE_TEST_SUITE_P(Answers, DuvarIdentifyKeyword,
                         ::testing::Values(IdentifyCase{ QMessageBox::Yes, 11, "6-31g" },
                                           IdentifyCase{ QMessageBox::No, 3, "foo" },
                                           IdentifyCase{ QMessageBox::Ignore, 3, "6-31g" },
                                           IdentifyCase{ 0, 3, "6-31g" }));

// The quotes only delimit the command and are not part of the stored text. After parsing, the list
// read with false contains the command. The list read with true must still lack it, even after
// SaveChanges.
TEST_F(DuvarParse, ExternalCommandIsOfferedButNeverStored)
{
    const QStringList before = GlobalPersistentData()->GetExternalJobCommands(false);
    Parse("# external=\"run this\"");
    EXPECT_EQ(job.m_layer[0].m_groundStateModel, 10);
    EXPECT_EQ(job.m_layer[0].m_externalJob, QStringLiteral("run this"));
    EXPECT_TRUE(GlobalPersistentData()->GetExternalJobCommands(false).contains(QStringLiteral("run this")));
    GlobalPersistentData()->SaveChanges();
    EXPECT_FALSE(GlobalPersistentData()->GetExternalJobCommands(true).contains(QStringLiteral("run this")));
    GlobalPersistentData()->SetExternalJobCommands(before, false);
}

TEST_F(DuvarParse, RouteTooLongForAKeywordLineIsKeptWhole)
{
    testsupport::ScopedMessageCapture messages;
    // The loop appends 768 characters to the 11 of the start, giving a route of 779. At that
    // length nothing is taken apart: the text, including its "#", lands unchanged in the
    // additional keywords, and NormalizeKeywords leaves it alone too.
    QString route = QStringLiteral("# hf/sto-3g");
    for (int i = 0; i < 60; ++i)
        route += QStringLiteral(" iop(%1/%2=3)").arg(i + 1).arg(i + 7);
    job.BuildParseTables();
    job.ParseRoute(route);
    EXPECT_EQ(job.m_additionalKeywords, route);

    QString normalized = route;
    NormalizeKeywords(normalized);
    EXPECT_EQ(normalized, route);
}

// A route as typed and the text that NormalizeKeywords must leave in its place.
struct NormalizeCase
{
    const char* route;
    const char* normalized;
};

class NormalizeRoute : public ::testing::TestWithParam<NormalizeCase>
{
};

// NormalizeKeywords changes its argument in place, so the route is copied into a local string
// first.
TEST_P(NormalizeRoute, GivesTheCanonicalSpelling)
{
    QString route = QLatin1String(GetParam().route);
    NormalizeKeywords(route);
    EXPECT_EQ(route, QLatin1String(GetParam().normalized));
}

// A non-empty result starts with a blank, and the slash between method and basis becomes one as
// well, while empty input stays empty. Abbreviations and old names are replaced by one spelling,
// for example modred by modredundant and rpa by td, and values such as the 2 of counter=2 are
// kept.
INSTANTIATE_TEST_SUITE_P(Routes, NormalizeRoute,
                         ::testing::Values(NormalizeCase{ "CP SVWN/6-31G counter=2", " admp lsda 6-31g counterpoise=2" },
                                           NormalizeCase{ "", "" },
                                           NormalizeCase{ "opt=modred geom=connect", " opt=modredundant geom=connectivity" },
                                           NormalizeCase{ "rpa cbs-4 counter", " td cbs-4m counterpoise" },
                                           // Quoted commands are neither lower-cased nor rewritten.
                                           NormalizeCase{ "OPT EXTERNAL=\"/usr/Local/cas/connect-RunMe.sh\"",
                                                          " opt external=\"/usr/Local/cas/connect-RunMe.sh\"" }));

// Job type 5 with scan method 1 writes opt=z-matrix by itself, so that word has to leave the
// additional keywords. Unrelated words such as nosymm stay.
TEST_F(DuvarParse, ZMatrixScanReplacesTheOptimisation)
{
    job.m_additionalKeywords = QStringLiteral("opt=z-matrix nosymm");
    job.SetZMatrixScan();
    EXPECT_EQ(job.m_jobType, 5);
    EXPECT_EQ(job.m_scanMethod, 1);
    EXPECT_EQ(job.m_additionalKeywords, QStringLiteral("nosymm"));
}
