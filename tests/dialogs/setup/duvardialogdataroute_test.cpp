// The engine job description written as a route, layer methods, title and
// charge/multiplicity line.

#include "dialogs/setup/duvardialogdata.h"

#include "duvarjobsupport.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using duvarjob::FillMolecule;

namespace {

// Factory defaults: energy, Hartree-Fock/3-21G, connectivity.
class DuvarRoute : public ::testing::Test
{
protected:
    // Each test starts from the factory defaults and changes only the fields it is about, so the
    // expected texts below depend on those defaults.
    void SetUp() override { job.InitDefaults(); }

    // Passes false as the first argument to get the route on one line, without wrapping. The
    // scheme form puts placeholders in braces where the plain form has real keywords.
    QString Route(bool forScheme = false) const { return job.Route(false, forScheme); }

    CDuvarDialogData job;
};

} // namespace

TEST_F(DuvarRoute, FactoryDefaultsWithoutAMolecule)
{
    EXPECT_EQ(Route(), QStringLiteral("# hf/3-21g geom=connectivity"));
    job.m_additionalPrint = true;
    EXPECT_TRUE(Route().startsWith(QStringLiteral("#p ")));
}

// Raman and ROA are both switched on, but only roa may be written. Projected frequencies are left
// out as long as the job also optimises (type 3) and appear once it computes frequencies alone
// (type 2).
TEST_F(DuvarRoute, FrequencyOptions)
{
    job.m_jobType = 3;
    job.m_ramanMethod = 2;
    job.m_roaMethod = 1;
    job.m_computeProjectedFreq = true;
    const QString route = Route();
    EXPECT_TRUE(route.contains(QLatin1String("roa")));
    EXPECT_FALSE(route.contains(QLatin1String("raman")));
    EXPECT_FALSE(route.contains(QLatin1String("projected")));
    EXPECT_TRUE(route.contains(QLatin1String("opt")));
    job.m_jobType = 2;
    EXPECT_TRUE(Route().contains(QLatin1String("projected")));
}

// Method 0 writes the word scan, while method 1 is expressed as opt=z-matrix and must not mention
// scan as well. In the scheme form method 1 becomes the placeholder {scan_zmat}.
TEST_F(DuvarRoute, ScanKinds)
{
    job.m_jobType = 5;
    job.m_scanMethod = 0;
    EXPECT_TRUE(Route().contains(QLatin1String(" scan")));
    job.m_scanMethod = 1;
    EXPECT_TRUE(Route().contains(QLatin1String("opt=z-matrix")));
    EXPECT_FALSE(Route().contains(QLatin1String("scan")));
    EXPECT_TRUE(Route(true).contains(QLatin1String("{scan_zmat}")));
}

TEST_F(DuvarRoute, FreeSolventNameAndReadInput)
{
    job.m_solventModel = 2;
    // Index 20 selects the free name, the same index that the parser sets for an unlisted solvent.
    // The blanks typed around the name are trimmed before it is written.
    job.m_solvent = 20;
    job.m_customSolvent = QStringLiteral("  octanol ");
    job.m_readSolventInput = true;
    QString route = Route();
    EXPECT_TRUE(route.contains(QLatin1String("solvent=octanol"))) << qPrintable(route);
    EXPECT_TRUE(route.contains(QLatin1String("read"))) << qPrintable(route);
    // The request to read solvent input is still set, but with model 4 it is not written, so the
    // flag alone does not decide whether read appears.
    job.m_solventModel = 4;
    route = Route();
    EXPECT_TRUE(route.contains(QLatin1String("ipcm"))) << qPrintable(route);
    EXPECT_FALSE(route.contains(QLatin1String("read"))) << qPrintable(route);
}

// These options refer to the atoms of a structure. The flags may stay set without one, and the
// route then simply omits the words.
TEST_F(DuvarRoute, MoleculeWordsNeedAMolecule)
{
    job.m_guessPermute = true;
    job.m_useCounterpoise = true;
    job.m_jobType = 1;
    const QString route = Route();
    EXPECT_FALSE(route.contains(QLatin1String("permute")));
    EXPECT_FALSE(route.contains(QLatin1String("modredundant")));
    EXPECT_FALSE(route.contains(QLatin1String("counterpoise")));
}

TEST_F(DuvarRoute, LayerMethodTexts)
{
    // A reference into the job, so changes made through it are seen by LayerMethodText at once.
    // Constraint 3 puts ro before the functional, and the count of 6 is written as nstates only
    // because more states are requested.
    CLayerModel& whole = job.m_layer[0];
    whole.m_scfConstraint = 3;
    whole.m_excitedMethod = 4;
    whole.m_findMoreStates = true;
    whole.m_stateCount = 6;
    whole.m_groundStateModel = 3;
    whole.m_dftMethod = 2;
    whole.m_basis.ParseKeyword(QStringLiteral("6-31g(d)"));
    EXPECT_EQ(job.LayerMethodText(0), QByteArray(" td=(nstates=6) rob3lyp/6-31g(d)"));

    // The text of the Low layer has no leading blank, unlike that of slot 0, because it is placed
    // between the colons and brackets of a layer list.
    CLayerModel& low = job.m_layer[3];
    low.m_groundStateModel = 0;
    low.m_mmModel = 0;
    job.SetMMChargeOption(3, 1);
    EXPECT_EQ(job.LayerMethodText(3), QByteArray("uff=qeq"));

    // Replaces the whole slot in the job, which clears the excited-state and constraint settings
    // that would otherwise still apply to the external command.
    whole = CLayerModel();
    whole.m_groundStateModel = 10;
    // The blanks in the command make quotes necessary. A single plain word, as in the next case,
    // is written without them.
    whole.m_externalJob = QStringLiteral("my program -x");
    EXPECT_EQ(job.LayerMethodText(0), QByteArray(" external=\"my program -x\""));
    whole.m_externalJob = QStringLiteral("myprogram");
    EXPECT_EQ(job.LayerMethodText(0), QByteArray(" external=myprogram"));
}

TEST_F(DuvarRoute, LongMethodWordsAreWrittenWhole)
{
    // 161 characters long, 11 for the folder and 150 for the name, to show that neither the layer
    // text nor the route cuts a long command short.
    const QString program = QStringLiteral("/opt/tools/") + QString(150, QLatin1Char('x'));
    job.m_layer[0].m_groundStateModel = 10;
    job.m_layer[0].m_externalJob = program;
    // A path is quoted, or combining the route would split it at its "/".
    EXPECT_EQ(job.LayerMethodText(0), " external=\"" + program.toLatin1() + "\"");
    EXPECT_TRUE(job.Route(false, false).contains(QLatin1String("external=\"") + program + QLatin1Char('"')));
}

// The written route is wrapped between words only: a command longer than
// what is left of a line goes whole onto the next and reads back unchanged.
TEST_F(DuvarRoute, AWrappedRouteKeepsALongCommandWhole)
{
    // With external= and the two quotes around it, these 70 characters become a word of 81. It
    // contains a blank too, where a careless wrap could break it.
    const QString program = QStringLiteral("/opt/Vendor-Tools/external-engines/bin/run_the_external_jobs_now.sh -x");
    ASSERT_EQ(program.size(), 70);
    job.m_jobType = 3;
    job.m_layer[0].m_groundStateModel = 10;
    job.m_layer[0].m_externalJob = program;
    job.m_additionalKeywords = QStringLiteral("scf=(xqc,maxcycle=512) int=ultrafine nosymm");
    const QString wrapped = job.Route(true, false);
    const QStringList lines = wrapped.split(QLatin1Char('\n'));
    ASSERT_GT(lines.size(), 1) << qPrintable(wrapped);
    // The command must be a line of its own, exactly as written, with nothing before or after it.
    EXPECT_TRUE(lines.contains(QLatin1String("external=\"") + program + QLatin1Char('"'))) << qPrintable(wrapped);
    for (const QString& line : lines)
        EXPECT_FALSE(line.startsWith(QLatin1Char(' ')) || line.endsWith(QLatin1Char(' '))) << qPrintable(wrapped);

    // The lines of a route are read as one, joined by blanks.
    CDuvarDialogData back;
    back.BuildParseTables();
    back.ParseRoute(lines.join(QLatin1Char(' ')));
    EXPECT_EQ(back.m_layer[0].m_externalJob.toStdString(), program.toStdString());
    EXPECT_EQ(back.m_jobType, 3);
}

// The second argument selects the form for writing, in which each blank line inside the title
// becomes "!" and an empty title gets the placeholder text. Without it the title is only trimmed.
// A line of blanks and tabs counts as blank too, so the last example gains three marks.
TEST_F(DuvarRoute, TitleForWriting)
{
    EXPECT_EQ(job.Title(false, true), QStringLiteral("Title Card Required"));
    EXPECT_EQ(job.Title(false, false), QString());
    job.m_title = QStringLiteral(" first\n\nsecond ");
    EXPECT_EQ(job.Title(false, true), QStringLiteral("first\n!\nsecond"));
    EXPECT_EQ(job.Title(false, false), QStringLiteral("first\n\nsecond"));
    // Written titles never hold a blank line, nor are they blank.
    job.m_title = QStringLiteral(" \n  ");
    EXPECT_EQ(job.Title(false, true), QStringLiteral("Title Card Required"));
    job.m_title = QStringLiteral("first\n\n\nsecond\n \t\nthird");
    EXPECT_EQ(job.Title(false, true), QStringLiteral("first\n!\n!\nsecond\n!\nthird"));
}

TEST_F(DuvarRoute, OniomWithAnEmptyMediumLayer)
{
    CMolecule molecule;
    // Each atom is given as its atomic number and its layer. High has 8 + 1 = 9 electrons and the
    // Low atoms add 6 + 1 = 7, which makes 16 for the whole system. The even total gives
    // multiplicity 1 and the odd 9 gives 2.
    FillMolecule(molecule, { { 8, CONIOMData::High }, { 1, CONIOMData::High }, { 6, CONIOMData::Low },
                             { 1, CONIOMData::Low } });
    job.SetMolecule(&molecule);
    job.m_useONIOM = true;
    // Only High and Low are set up. No atom lies in Medium, so the list is written with two items
    // instead of three.
    job.m_layer[1].m_groundStateModel = 3;
    job.m_layer[3].m_groundStateModel = 0;
    const QString route = Route();
    EXPECT_TRUE(route.contains(QLatin1String("oniom(b3lyp/3-21g:uff)"))) << qPrintable(route);
    // Low (16 electrons), then High (9 electrons) written twice.
    EXPECT_EQ(job.ChargeMultLine(), QStringLiteral("0 1 0 2 0 2"));
    // The molecule is local to this test while the job belongs to the fixture and lives longer, so
    // the pointer is taken back before the molecule goes.
    job.SetMolecule(nullptr);
}

TEST_F(DuvarRoute, TooLongARouteIsNoRouteAtAll)
{
    testsupport::ScopedMessageCapture messages;
    QString extra;
    for (int i = 0; i < 60; ++i)
        extra += QStringLiteral(" iop(%1/%2=3)").arg(i + 1).arg(i + 7);
    // These words alone come to 768 characters, too many for one keyword line. Building then gives
    // an empty text and a message, not a shortened route.
    job.m_additionalKeywords = extra;
    EXPECT_TRUE(job.BuildRoute(false).isEmpty());
    // Not a bare "#": the input writer must refuse it.
    EXPECT_TRUE(job.Route(false, false).isEmpty());
    EXPECT_TRUE(messages.Contains(QStringLiteral("CombineKeywords:  line to long")));
}

namespace {

// A job whose one layer runs an external command, written as a route and
// read back into a fresh job description.
struct QuotedRouteCase
{
    // Used as the suffix of the test name, so it must be unique and made of letters and digits.
    const char* name;
    int jobType;
    bool oniom;
    bool ircMax;
    // Slot that gets the command: 0 for a plain job, 1 for the High layer when the route holds a
    // layer list.
    int externalLayer;
    const char* command;
    const char* additional;
    const char* route;
};

// Sets up a job from the case's fields, on a molecule with High and Low atoms only, so that layer
// lists have two items.
class DuvarQuotedRoute : public ::testing::TestWithParam<QuotedRouteCase>
{
protected:
    void SetUp() override
    {
        const QuotedRouteCase& c = GetParam();
        job.InitDefaults();
        FillMolecule(molecule, { { 8, CONIOMData::High }, { 1, CONIOMData::High }, { 6, CONIOMData::Low },
                                 { 1, CONIOMData::Low } });
        job.SetMolecule(&molecule);
        job.m_jobType = c.jobType;
        job.m_useONIOM = c.oniom;
        job.m_haveIRCMax = c.ircMax;
        // Keeps geom=connectivity out of the route, so the expected texts hold only the words
        // under test.
        job.m_writeConnectivity = false;
        // ONIOM and IRCMax both write a layer list, and its last item becomes uff through model 0
        // in the Low slot. A plain job writes slot 0 only.
        if (c.oniom || c.ircMax)
            job.m_layer[3].m_groundStateModel = 0;
        job.m_layer[c.externalLayer].m_groundStateModel = 10;
        job.m_layer[c.externalLayer].m_externalJob = QLatin1String(c.command);
        job.m_additionalKeywords = QLatin1String(c.additional);
    }
    void TearDown() override { job.SetMolecule(nullptr); }

    // Declared before the job that points to it, and therefore destroyed after it.
    CMolecule molecule;
    CDuvarDialogData job;
};

} // namespace

// Checks the written text first, then reads it into a fresh job and writes that again. The second
// text must equal the first, so nothing is lost or added on the way.
TEST_P(DuvarQuotedRoute, TheCommandIsWrittenAndReadBackAsTyped)
{
    const QuotedRouteCase& c = GetParam();
    const QString route = job.Route(false, false);
    EXPECT_EQ(route.toStdString(), c.route);

    CDuvarDialogData back;
    // The second job needs the same molecule, since the layers in use depend on which ones have
    // atoms.
    back.SetMolecule(&molecule);
    back.BuildParseTables();
    back.ParseRoute(route);
    EXPECT_EQ(back.m_layer[c.externalLayer].m_groundStateModel, 10);
    EXPECT_EQ(back.m_layer[c.externalLayer].m_externalJob.toStdString(), c.command);
    EXPECT_EQ(back.m_useONIOM, c.oniom);
    // Reading a route without geom=connectivity does not switch the option off, so it is done by
    // hand before the two texts are compared.
    back.m_writeConnectivity = false;
    EXPECT_EQ(back.Route(false, false).toStdString(), route.toStdString());
    back.SetMolecule(nullptr);
}

// The slashes and blanks inside the quotes must not be taken for a method/basis separator or a
// word boundary, neither in a plain route nor inside a layer list. The last case also shows that
// NoSymm and IOp are lower-cased while the command keeps its capitals.
INSTANTIATE_TEST_SUITE_P(
    Routes, DuvarQuotedRoute,
    ::testing::Values(
        QuotedRouteCase{ "OptFreqPath", 3, false, false, 0, "/opt/extprog/bin/wrapper", "",
                         "# opt freq external=\"/opt/extprog/bin/wrapper\"" },
        QuotedRouteCase{ "OniomPath", 3, true, false, 1, "/opt/extprog/bin/wrapper", "",
                         "# opt freq oniom(external=\"/opt/extprog/bin/wrapper\":uff)" },
        QuotedRouteCase{ "OniomArguments", 1, true, false, 1, "my prog -x", "",
                         "# opt oniom(external=\"my prog -x\":uff)" },
        QuotedRouteCase{ "IrcMaxArguments", 4, false, true, 1, "my prog -x", "",
                         "# irc=(calcfc,external=\"my prog -x\":uff)" },
        QuotedRouteCase{ "MixedCaseWithOtherKeywords", 1, false, false, 0, "/usr/Local/RunMe.sh", "NoSymm IOp(2/9=2000)",
                         "# opt external=\"/usr/Local/RunMe.sh\" nosymm iop(2/9=2000)" }),
    [](const ::testing::TestParamInfo<QuotedRouteCase>& info) { return std::string(info.param.name); });

TEST(DuvarExternalJobs, EveryWrittenLayerNeedsACommand)
{
    CDuvarDialogData job;
    job.InitDefaults();
    job.m_jobType = 4;
    job.m_haveIRCMax = true;
    job.m_layer[1].m_groundStateModel = 10;
    // The placeholder text counts as no command. The check guards the premise of the test: if the
    // default changed, the next line would no longer test a missing command.
    ASSERT_EQ(job.m_layer[1].m_externalJob, QStringLiteral("{Unspecified}"));
    EXPECT_FALSE(job.ExternalJobsSpecified());
    job.m_layer[1].m_externalJob = QStringLiteral("run.sh");
    EXPECT_TRUE(job.ExternalJobsSpecified());
    // Layer 0 is not written with IRCMax.
    job.m_layer[0].m_groundStateModel = 10;
    EXPECT_TRUE(job.ExternalJobsSpecified());
    // Without IRCMax the job writes slot 0, which is set to external but still holds the
    // placeholder. The command in slot 1 no longer helps.
    job.m_haveIRCMax = false;
    EXPECT_FALSE(job.ExternalJobsSpecified());
}
