// The preferences' own values: built-in defaults on an empty store, the two
// settings groups written without default values and read back (texts and
// numbers removed by someone else), the setters' refusals, whole-object
// copies, and the settings objects it holds.

#include "dialogs/preferences/prefdata.h"

#include "dialogs/builder/builderdata.h"
#include "dialogs/builder/cleandata.h"
#include "dialogs/plots/viewvibdata.h"
#include "dialogs/preferences/chargedata.h"
#include "dialogs/setup/kddmanager.h"
#include "graphics/surfaces/graphicdefs.h"
#include "graphics/view/displaydata.h"
#include "main/app/appregistry.h"
#include "platform/registryhive.h"
#include "platform/useraccount.h"
#include "utils/core/desktopdata.h"

#include "testsupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives each test its own settings store. Constructing a CPrefData already reads that store, which
// is why many tests build a second object to see what was saved.
class PrefDataTest : public ::testing::Test
{
protected:
    // The process-wide records outlive the store: leave them at the
    // defaults.
    void TearDown() override
    {
        // The constructor loads what the test left behind, so the defaults must be set explicitly
        // before saving. The store member is still alive here, since members are destroyed after
        // TearDown().
        CPrefData defaults;
        defaults.LoadDefaultData();
        defaults.SaveRegData(true);
    }

    void WriteJobInt(const char* key, int value)
    {
        CAppRegistry* store = GlobalAppRegistry();
        ASSERT_TRUE(store->OpenRoot(true, true));
        ASSERT_TRUE(store->CreateKey(QStringLiteral("Job Preferences"), true, true));
        // The last argument is the default to compare with, and a value equal to its default is
        // not kept. Passing value + 1 keeps them apart, as 7 against 8; value must stay below the
        // largest int.
        store->WriteInt(QString::fromLatin1(key), value, value + 1);
        store->CloseAllKeys();
    }

    testsupport::ScopedSettingsStore m_store;
};

TEST_F(PrefDataTest, EmptyStoreGivesTheBuiltInValuesAndWritesNothing)
{
    CPrefData preferences;
    // False reports that nothing was found to load; the record is still filled with usable
    // defaults, as the checks below show.
    EXPECT_FALSE(preferences.LoadRegData(true));
    const CPrefRecord& r = preferences.record;
    EXPECT_TRUE(r.m_StartDirectory.isEmpty());
    EXPECT_TRUE(r.m_ScratchDirectory.isEmpty());
    EXPECT_EQ(r.m_MaxRecentFiles, 5);
    EXPECT_EQ(r.m_MenuIconSize, 0);
    EXPECT_EQ(r.m_ToolIconSize, 0);
    EXPECT_EQ(r.m_PaletteIconSize, 2);
    EXPECT_EQ(r.m_ImageCaptureQuality, 50);
    EXPECT_EQ(r.m_ImageCaptureResolution, 3);
    EXPECT_TRUE(r.m_PrinterCaptureAutoResolution);
    EXPECT_EQ(r.m_PrinterCaptureMaxResolution, 4);
    EXPECT_TRUE(r.m_PrinterCaptureWhiteBackground);
    EXPECT_EQ(r.m_MovieCaptureResolution, 1);
    EXPECT_EQ(r.m_ViewX, -1);
    EXPECT_EQ(r.m_AppHeight, -1);
    EXPECT_EQ(r.m_BuilderY, -1);
    EXPECT_TRUE(r.m_BuilderOnTop);
    EXPECT_TRUE(r.m_NewWindowOnStartup);
    EXPECT_FALSE(r.m_AppOnTop);
    EXPECT_TRUE(r.m_AppToolBarData.isEmpty());
    // The order of the job kinds matters here: those before KorvaneJobKind start with an empty
    // custom line, the rest with a copy of their direct template.
    for (int kind = 0; kind < JobKindCount; ++kind) {
        EXPECT_EQ(r.m_ExecutionMode[kind], 0) << kind;
        EXPECT_EQ(r.m_MemoryValue[kind], 0) << kind;
        EXPECT_EQ(r.m_MemoryUnits[kind], 0) << kind;
        if (kind < KorvaneJobKind)
            EXPECT_TRUE(r.m_CustomCommandLine[kind].isEmpty()) << kind;
        else
            EXPECT_EQ(r.m_CustomCommandLine[kind], preferences.GetJobCommandLine(DirectExecution, kind)) << kind;
    }
    // The loop compares the record with the class's own template, so both could be wrong together.
    // This literal pins down one of them.
    EXPECT_EQ(r.m_CustomCommandLine[KorvaneJobKind], QStringLiteral("@KXXW -run -inp=@INFILE -out=@OUTFILE"));
    // Opening the store may make its empty root key, but no value is
    // written.
    Registry::Flush();
    QFile file(m_store.UserFile());
    // A file that cannot be opened, for instance because it was never created, counts as nothing
    // written.
    if (file.open(QIODevice::ReadOnly)) {
        // Each top-level entry of the file is a settings key holding an object of values, so an
        // empty object means a key without values.
        const QJsonObject keys = QJsonDocument::fromJson(file.readAll()).object();
        for (auto key = keys.begin(); key != keys.end(); ++key)
            EXPECT_TRUE(key.value().toObject().isEmpty()) << qPrintable(key.key());
    }
}

TEST_F(PrefDataTest, SavingTheDefaultsLeavesNoValueInAnyGroup)
{
    // The preferences show what the desktop holds: let it hold the defaults.
    OverrideUserAdministrator(1);
    // Has to come before the CPrefData below is built, as that object picks up the desktop's state
    // when constructed.
    CDesktopData().ApplyAssociations(true, CDesktopData::DefaultTable);
    OverrideUserAdministrator(-1);
    CPrefData preferences;
    // Three general values, two job values and one value in each further group are moved off their
    // defaults, so the names and counts found after saving can be predicted exactly.
    preferences.record.m_MaxRecentFiles = 9;
    preferences.record.m_ShowBuilder = true;
    preferences.record.m_StartDirectory = QStringLiteral("/tmp");
    preferences.record.m_ExecutionMode[VoxmakeJobKind] = ScriptExecution;
    preferences.record.m_MemoryValue[VibScanJobKind] = 3;
    preferences.GetChargeData()->settings.showDipole = true;
    preferences.GetDisplayData()->m_FontSize = 12;
    preferences.GetViewVibData()->m_displacement = 20;
    preferences.GetBuilderData()->m_CleanAfterPlacement = true;
    preferences.GetGraphicDefs()->vibVector.scheme = 3;
    preferences.GetCleanData()->record.maximumCycles = 3;
    preferences.GetDesktopData()->SetValue(0, 12, 2, false);
    ASSERT_TRUE(preferences.SaveRegData(true));
    // The list is exact: a further name would mean that an unchanged default had been written. The
    // names are in alphabetical order, not in the order of the assignments above.
    EXPECT_EQ(m_store.ValueNames(QStringLiteral("General Preferences")),
              QStringList({ "Maximum Recent Files", "Show Builder", "Start Directory" }));
    EXPECT_EQ(m_store.ValueNames(QStringLiteral("Job Preferences")),
              QStringList({ "Vibscan Memory Value", "Voxmake Execution Mode" }));
    for (const char* group : { "Charges", "View Format", "Vibrations", "Builder", "Graphic Defs", "Clean",
                               "Desktop/File Extension Association - User" })
        EXPECT_EQ(m_store.ValueNames(QString::fromLatin1(group)).size(), 1) << group;

    // Saving defaults over changed values has to delete the stored ones, not merely skip them.
    // Otherwise the 9 recent files written above would come back at the next load.
    preferences.LoadDefaultData();
    ASSERT_TRUE(preferences.SaveRegData(true));
    for (const char* group : { "General Preferences", "Job Preferences", "Charges", "View Format", "Vibrations",
                               "Builder", "Graphic Defs", "Clean", "Desktop/File Extension Association - User",
                               "Desktop/File Extension Association - Global" })
        EXPECT_TRUE(m_store.ValueNames(QString::fromLatin1(group)).isEmpty()) << group;
    // Built from the now empty groups, so equality shows that missing values and defaults give the
    // same record.
    CPrefData later;
    EXPECT_EQ(later.record, preferences.record);
}

// A custom command line is kept only while it differs from the kind's
// direct template; one stored empty stays empty.
struct CustomLineCase
{
    int kind;
    const char* line;
    // Whether the line takes up a value in the store. When false, reading it back still gives the
    // same text, supplied by the template.
    bool stored;
};

class CustomLineTest : public PrefDataTest, public ::testing::WithParamInterface<CustomLineCase>
{
};

TEST_P(CustomLineTest, IsStoredOnlyWhenItDiffersFromTheDirectTemplate)
{
    const CustomLineCase& c = GetParam();
    CPrefData preferences;
    preferences.record.m_CustomCommandLine[c.kind] = QString::fromLatin1(c.line);
    ASSERT_TRUE(preferences.SaveRegData(true));
    // Nothing else in the record was changed, so the number of names in the group shows whether
    // the line itself was written.
    EXPECT_EQ(m_store.ValueNames(QStringLiteral("Job Preferences")).size(), c.stored ? 1 : 0);
    CPrefData later;
    EXPECT_EQ(later.record.m_CustomCommandLine[c.kind], QString::fromLatin1(c.line));
    // Custom mode has to hand out the line as it was set, the empty one included, without falling
    // back to the direct template.
    EXPECT_EQ(later.GetJobCommandLine(CustomExecution, c.kind), QString::fromLatin1(c.line));
}

// The comparison is exact: the first line equals the template and is dropped, while one extra
// blank in the second makes it a custom line. The empty line must be stored as a present but empty
// value, since a missing one would read as the template.
INSTANTIATE_TEST_SUITE_P(
    Lines, CustomLineTest,
    ::testing::Values(CustomLineCase{ KorvaneMMJobKind, "@KMM @INFILE @OUTFILE", false },
                      CustomLineCase{ KorvaneMMJobKind, "@KMM  @INFILE @OUTFILE", true },
                      CustomLineCase{ KorvaneMMJobKind, "", true },
                      CustomLineCase{ OrlexJobKind, "orlex @INFILE", true }));

TEST_F(PrefDataTest, RemovedTextsReadAsDefaultsAndRemovedNumbersAsLastKnown)
{
    CPrefData preferences;
    preferences.record.m_StartDirectory = QStringLiteral("/tmp");
    preferences.record.m_MaxRecentFiles = 8;
    ASSERT_TRUE(preferences.SaveRegData(true));
    CAppRegistry* store = GlobalAppRegistry();
    // Deletes straight from the store, past the preferences object, as another program might do
    // between a save and the next load.
    store->DeleteGroupValue(QStringLiteral("General Preferences"), QStringLiteral("Start Directory"));
    store->DeleteGroupValue(QStringLiteral("General Preferences"), QStringLiteral("Maximum Recent Files"));

    CPrefData later;
    EXPECT_TRUE(later.record.m_StartDirectory.isEmpty());
    // A missing number comes back as the last value known in this process, 8, not as the default
    // 5. That memory outlasts the store, which is why TearDown() saves the defaults.
    EXPECT_EQ(later.record.m_MaxRecentFiles, 8);
}

TEST_F(PrefDataTest, NegativeStoredMemoryLoadsAsTheDefault)
{
    WriteJobInt("Voxmake Memory Value", -1);
    // These units are valid in themselves, yet they are dropped together with the negative value:
    // the load gives 0 KiloWords, not 0 MegaBytes.
    WriteJobInt("Voxmake Memory Units", MegaBytes);
    // A valid neighbour, to show that one bad entry does not discard the rest of the group.
    WriteJobInt("Vibscan Memory Value", 7);
    CAppRegistry* store = GlobalAppRegistry();
    ASSERT_TRUE(store->OpenRoot(true, true));
    ASSERT_TRUE(store->CreateKey(QStringLiteral("General Preferences"), true, true));
    store->CloseAllKeys();

    CPrefData preferences;
    EXPECT_EQ(preferences.record.m_MemoryValue[VoxmakeJobKind], 0);
    EXPECT_EQ(preferences.record.m_MemoryUnits[VoxmakeJobKind], KiloWords);
    EXPECT_EQ(preferences.record.m_MemoryValue[VibScanJobKind], 7);
}

struct ExecutionModeCase
{
    int kind;
    int mode;
    // Whether the setter accepts the pair; a refused pair must change nothing and send no signal.
    bool taken;
};

class ExecutionModeTest : public ::testing::TestWithParam<ExecutionModeCase>
{
};

TEST_P(ExecutionModeTest, SetterTakesOnlyKnownKindsAndTheFirstThreeModes)
{
    const ExecutionModeCase& c = GetParam();
    CPrefData preferences;
    QSignalSpy updated(&preferences, &CPrefData::dataUpdated);
    // The whole record is copied, so a refused call that wrote to some other field would be
    // noticed as well.
    const CPrefRecord before = preferences.record;
    preferences.SetExecutionMode(c.kind, c.mode, true);
    EXPECT_EQ(updated.count(), c.taken ? 1 : 0);
    // Besides choosing the expectation this guards the index: kinds 12 and -1 occur in refused
    // cases only and lie outside the array.
    if (c.taken)
        EXPECT_EQ(preferences.record.m_ExecutionMode[c.kind], c.mode);
    else
        EXPECT_EQ(preferences.record, before);
}

// PlainEngineExecution is refused as a setting even for KorvaneJobKind, although
// GetJobCommandLine() has a template for that pair.
INSTANTIATE_TEST_SUITE_P(Modes, ExecutionModeTest,
                         ::testing::Values(ExecutionModeCase{ KorvaneJobKind, CustomExecution, true },
                                           ExecutionModeCase{ FileEditorJobKind, ScriptExecution, true },
                                           ExecutionModeCase{ KorvaneJobKind, PlainEngineExecution, false },
                                           ExecutionModeCase{ 12, DirectExecution, false },
                                           ExecutionModeCase{ -1, DirectExecution, false },
                                           ExecutionModeCase{ VoxmakeJobKind, -1, false }));

// Which template a mode gives; null where the kind has none in that mode.
struct TemplateCase
{
    int mode;
    int kind;
    const char* expected; // null: a null string
};

class JobCommandLineTest : public ::testing::TestWithParam<TemplateCase>
{
};

TEST_P(JobCommandLineTest, ModeChoosesTheTemplate)
{
    const TemplateCase& c = GetParam();
    CPrefData preferences;
    const QString line = preferences.GetJobCommandLine(c.mode, c.kind);
    // Null needs its own check because Qt treats a null and an empty string as equal, so EXPECT_EQ
    // could not tell "no template" from an empty one.
    if (c.expected)
        EXPECT_EQ(line, QString::fromLatin1(c.expected));
    else
        EXPECT_TRUE(line.isNull()) << qPrintable(line);
}

// On fresh preferences custom mode gives VoxmakeJobKind its direct template. The last rows use
// unknown modes and kinds; the kind has to be checked before it serves as an index, in custom mode
// too.
INSTANTIATE_TEST_SUITE_P(
    Templates, JobCommandLineTest,
    ::testing::Values(
        TemplateCase{ DirectExecution, VoxmakeJobKind, "@VOXMAKE @MEMORY @KIND @INFILE @OUTFILE @NPTS @HEADER" },
        TemplateCase{ CustomExecution, VoxmakeJobKind, "@VOXMAKE @MEMORY @KIND @INFILE @OUTFILE @NPTS @HEADER" },
        TemplateCase{ DirectExecution, VoxMixJobKind, "@VOXMIX\n@KIND\n@INFILE1\ny\n@INFILE2\ny\n@OUTFILE\ny\n@SCALE\n" },
        TemplateCase{ ScriptExecution, VibScanJobKind,
                      "@VIBSCAN_SCRIPT @TMPFILE @VIBSCAN @INFILE @OUTFILE @SAVE @NFD @SEL\nn\n@TEMP\n@PRESS\n@SCALE\n@ISO\n"
                      "@PROJ\n@SELINPUT\n" },
        TemplateCase{ ScriptExecution, KorvaneHelpJobKind, "@KORVANEHELP_SCRIPT @KORVANEHELP_URL" },
        TemplateCase{ PlainEngineExecution, KorvaneJobKind, "@KXX @INFILE @OUTFILE" },
        TemplateCase{ DirectExecution, OrlexHelpJobKind, "" },
        TemplateCase{ ScriptExecution, OrlexHelpJobKind, nullptr },
        TemplateCase{ PlainEngineExecution, VoxmakeJobKind, nullptr },
        TemplateCase{ 4, KorvaneJobKind, nullptr },
        TemplateCase{ DirectExecution, 12, nullptr },
        TemplateCase{ CustomExecution, -1, nullptr }));

struct PrefConversionCase
{
    int from;
    int to;
    // 64 bits are needed: 3000 gigawords are 3000000000 kilowords, more than a signed 32-bit int
    // holds.
    qint64 amount;
    qint64 expected;
};

class MemoryUnitsTest : public ::testing::TestWithParam<PrefConversionCase>
{
};

// A word counts as 8 bytes and the prefixes are decimal, so 1 megabyte is 1000 / 8 = 125
// kilowords. Amounts go to kilowords first and from there to the target: 2 gigabytes become 250000
// kilowords, then 250 megawords.
TEST_P(MemoryUnitsTest, ConvertsThroughKiloWordsTruncating)
{
    const PrefConversionCase& c = GetParam();
    EXPECT_EQ(ConvertMemoryUnits(c.from, c.to, c.amount), c.expected);
}

// Fractions are cut off at either step: 7 kilobytes are 7 / 8 of a kiloword and give 0, as do 999
// kilowords in megawords. The unknown unit 6 gives 0 on either side instead of passing the amount
// through.
INSTANTIATE_TEST_SUITE_P(Units, MemoryUnitsTest,
                         ::testing::Values(PrefConversionCase{ MegaBytes, KiloWords, 100, 12500 },
                                           PrefConversionCase{ KiloWords, MegaBytes, 12500, 100 },
                                           PrefConversionCase{ MegaBytes, MegaBytes, 7, 7 },
                                           PrefConversionCase{ MegaBytes, KiloWords, 1, 125 },
                                           PrefConversionCase{ KiloBytes, KiloWords, 7, 0 },
                                           PrefConversionCase{ KiloWords, MegaWords, 999, 0 },
                                           PrefConversionCase{ GigaBytes, MegaWords, 2, 250 },
                                           PrefConversionCase{ GigaWords, KiloWords, 3000, 3000000000LL },
                                           PrefConversionCase{ 6, KiloWords, 5, 0 },
                                           PrefConversionCase{ KiloWords, 6, 5, 0 }));

struct MemoryDefinitionCase
{
    int kind;
    int value;
    int units;
    const char* expected;
};

class MemoryDefinitionTest : public ::testing::TestWithParam<MemoryDefinitionCase>
{
};

TEST_P(MemoryDefinitionTest, IsTheValueInWords)
{
    const MemoryDefinitionCase& c = GetParam();
    CPrefData preferences;
    // Kind 12 has no slot in the record's arrays, so it is passed to MemoryDefinition() alone,
    // which must answer with an empty text.
    if (c.kind >= 0 && c.kind < JobKindCount) {
        preferences.record.m_MemoryValue[c.kind] = c.value;
        preferences.record.m_MemoryUnits[c.kind] = c.units;
    }
    EXPECT_EQ(preferences.MemoryDefinition(c.kind), QString::fromLatin1(c.expected));
}

// 400 megabytes are 400 * 125 = 50000 kilowords, so 50000000 words. The 3000 gigaword row needs
// 64-bit arithmetic. Zero and negative values give an empty text whatever the units.
INSTANTIATE_TEST_SUITE_P(Definitions, MemoryDefinitionTest,
                         ::testing::Values(MemoryDefinitionCase{ VoxmakeJobKind, 400, MegaBytes, "50000000" },
                                           MemoryDefinitionCase{ PtxConvJobKind, 2, GigaWords, "2000000000" },
                                           MemoryDefinitionCase{ VibScanJobKind, 3000, GigaWords, "3000000000000" },
                                           MemoryDefinitionCase{ VoxMixJobKind, 0, GigaWords, "" },
                                           MemoryDefinitionCase{ VoxMixJobKind, -5, MegaWords, "" },
                                           MemoryDefinitionCase{ 12, 0, 0, "" }));

TEST(PrefDataMemory, EnvironmentVariableIsSetThenRemovedOnce)
{
    // The variable may be inherited from the environment the tests run in; clearing it gives the
    // steps below a known start.
    qunsetenv("DUVAR_MEMDEF");
    CPrefData preferences;
    preferences.record.m_MemoryValue[VoxmakeJobKind] = 400;
    preferences.record.m_MemoryUnits[VoxmakeJobKind] = MegaBytes;
    {
        // Each step has a capture of its own, so messages from an earlier step cannot satisfy a
        // later check.
        testsupport::ScopedMessageCapture capture;
        preferences.SetMemDefEnvironment(VoxmakeJobKind);
        EXPECT_TRUE(capture.Contains(QStringLiteral("Setting DUVAR_MEMDEF to 50000000 using SetEnvironmentVariable()")));
    }
    EXPECT_EQ(qgetenv("DUVAR_MEMDEF"), QByteArray("50000000"));
    {
        testsupport::ScopedMessageCapture capture;
        // A kind without a memory value must remove the variable. Leaving it would pass the
        // 50000000 set for the previous kind on to this one.
        preferences.SetMemDefEnvironment(VoxMixJobKind); // no value for this utility
        EXPECT_TRUE(capture.Contains(QStringLiteral("Unsetting DUVAR_MEMDEF using SetEnvironmentVariable()")));
    }
    EXPECT_FALSE(qEnvironmentVariableIsSet("DUVAR_MEMDEF"));
    {
        testsupport::ScopedMessageCapture capture;
        // The variable is already gone, so this repeat has nothing to undo and must stay silent;
        // the unknown kind 12 behaves the same.
        preferences.SetMemDefEnvironment(VoxMixJobKind);
        EXPECT_TRUE(capture.Messages().isEmpty()) << qPrintable(capture.Messages().join(QLatin1Char('|')));
        preferences.SetMemDefEnvironment(12);
        EXPECT_TRUE(capture.Messages().isEmpty());
    }
}

TEST(PrefDataDirectories, OnlyEmptyOrExistingDirectoriesAreTaken)
{
    QTemporaryDir directory;
    CPrefData preferences;
    QSignalSpy updated(&preferences, &CPrefData::dataUpdated);
    preferences.SetStartDirectory(directory.path(), true);
    EXPECT_EQ(preferences.StartDirectory(), directory.path());
    // A path that does not exist is refused: the earlier directory stays and no signal is sent,
    // which the count of 1 below confirms.
    preferences.SetStartDirectory(directory.path() + QStringLiteral("/missing"), true);
    EXPECT_EQ(preferences.StartDirectory(), directory.path());
    EXPECT_EQ(updated.count(), 1);
    // With false as second argument the value is taken but dataUpdated is not sent.
    preferences.SetScratchDirectory(directory.path(), false);
    EXPECT_EQ(preferences.ScratchDirectory(), directory.path());
    preferences.SetStartDirectory(QString(), true);
    EXPECT_TRUE(preferences.StartDirectory().isEmpty());
    // Of the four calls two are counted: setting the existing directory and clearing it. The
    // missing path was refused and the scratch directory was set silently.
    EXPECT_EQ(updated.count(), 2);
}

TEST(PrefDataCopy, CopyTakesRecordAndSettingsAndSignalsOnce)
{
    CPrefData working;
    // The changes are spread over the record and three of the settings objects, so a copy that
    // took the record alone would fail the comparison below.
    working.record.m_JobPriority[2] = HighPriority;
    working.record.m_MaxRecentFiles = 11;
    working.GetChargeData()->settings.dipoleScale = 50.0;
    working.GetBuilderData()->m_BondToTargetAtom = true;
    working.GetGraphicDefs()->dipVector.scheme = 2;

    CPrefData target;
    // Makes sure the two differ beforehand; otherwise the equality after the copy would prove
    // nothing.
    EXPECT_FALSE(target == working);
    // Both signals append to one list, which records their order relative to each other; separate
    // spies would give just the counts.
    QStringList order;
    QObject::connect(&target, &CPrefData::dataChanged, [&] { order << QStringLiteral("changed"); });
    QObject::connect(&target, &CPrefData::dataUpdated, [&] { order << QStringLiteral("updated"); });
    // Copying from null must be a silent no-op, without either signal.
    target.CopyFrom(nullptr);
    EXPECT_TRUE(order.isEmpty());
    target.CopyFrom(&working);
    EXPECT_EQ(order, QStringList({ "changed", "updated" }));
    EXPECT_TRUE(target == working);
    // These fields are also checked one by one, so the test does not rest on operator== alone,
    // which might overlook a member.
    EXPECT_EQ(target.record.m_JobPriority[2], HighPriority);
    EXPECT_EQ(target.GetChargeData()->settings.dipoleScale, 50.0);
    EXPECT_EQ(target.GetGraphicDefs()->dipVector.scheme, 2);
}

TEST(PrefDataGlobal, HoldsEveryNamedSettingsObject)
{
    CPrefData* preferences = GlobalPrefData();
    ASSERT_NE(preferences, nullptr);
    // Repeated calls must return the same object, as callers share its state across the process.
    EXPECT_EQ(preferences, GlobalPrefData());
    EXPECT_EQ(preferences->objectName(), QStringLiteral("global_prefdata"));
    const QObject* children[] = { preferences->GetDisplayData(), preferences->GetKDDManager(),
                                  preferences->GetBuilderData(), preferences->GetChargeData(),
                                  preferences->GetViewVibData(), preferences->GetCleanData(),
                                  preferences->GetGraphicDefs(),  preferences->GetDesktopData() };
    // Runs parallel to the array above, entry by entry. A new settings object needs a place in
    // both and a higher bound in the loop.
    const char* names[] = { "pref_display_data", "pref_korvadialogdata_manager", "pref_builder_data",
                            "pref_charge_data",  "pref_viewvib_data",            "pref_clean_data",
                            "pref_graphicdefs_data", "" };
    for (int i = 0; i < 8; ++i) {
        ASSERT_NE(children[i], nullptr) << i;
        // As Qt children these objects are deleted together with the preferences, so code that
        // fetches one must not delete it.
        EXPECT_EQ(children[i]->parent(), preferences);
        EXPECT_EQ(children[i]->objectName(), QString::fromLatin1(names[i]));
    }
}

TEST(PrefDataGlobal, ResetsTouchOnlyTheirFields)
{
    CPrefData preferences;
    // Fields belonging to several resets are changed up front, so each reset can be checked both
    // for what it restores and for what it leaves alone.
    preferences.record.m_MaxRecentFiles = 2;
    preferences.record.m_ViewX = 10;
    preferences.record.m_JobPriority[0] = HighPriority;
    preferences.record.m_JobPriority[3] = HighPriority;
    preferences.record.m_ExecutionMode[KorvaneJobKind] = CustomExecution;
    preferences.record.m_MovieCaptureGrayScale = true;
    // Restores priority 0 and the execution mode, but not priority 3 or the number of recent
    // files.
    preferences.ResetJobs();
    EXPECT_EQ(preferences.record.m_JobPriority[0], LowPriority);
    EXPECT_EQ(preferences.record.m_JobPriority[3], HighPriority); // second engine's priority kept
    EXPECT_EQ(preferences.record.m_ExecutionMode[KorvaneJobKind], DirectExecution);
    EXPECT_EQ(preferences.record.m_MaxRecentFiles, 2);
    preferences.ResetDirectories();
    preferences.ResetMovieCapture();
    // The two resets above together bring back the 5 recent files and the movie setting, while the
    // window position stays at 10 until its own reset.
    EXPECT_EQ(preferences.record.m_MaxRecentFiles, 5);
    EXPECT_FALSE(preferences.record.m_MovieCaptureGrayScale);
    EXPECT_EQ(preferences.record.m_ViewX, 10);
    preferences.ResetWindowLayout();
    EXPECT_EQ(preferences.record.m_ViewX, -1);
}

} // namespace
