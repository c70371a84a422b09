/*
 * Exercises the cache of lists kept in the settings store: the schemes of two engines, custom
 * methods, basis sets and job commands, besides the solvent names read from a data file. A scheme
 * is stored as one string with marker texts between its fields, and the tests go both ways, from
 * handwritten strings to fields and from fields to the store. A getter called with true reads the
 * source again, while false keeps what is already loaded. A setter's last argument chooses between
 * writing at once and waiting for the destructor. What was stored is checked through CAppRegistry
 * or a second cache.
 */
#include "utils/core/persistentdata.h"

#include "dialogs/schemes/scheme.h"
#include "main/app/appregistry.h"
#include "main/app/gapp.h"
#include "testsupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Expected for a stored scheme without a _Link0_ marker. A marker with nothing behind it means an
// empty text instead, so the two forms are different.
const char DefaultLink0[] = "%chk={parent file name}.chk";

// A cache of its own over an empty settings store.
class PersistentDataTest : public ::testing::Test
{
protected:
    QStringList StoredKorvane() { return m_registry.ReadKorvaneSchemes(); }
    // The packed texts as the store holds them, read through the cache.
    void Load(const QStringList& packed)
    {
        m_registry.WriteKorvaneSchemes(packed);
        // true forces the read from the store. This one call refreshes the other five lists too,
        // which the tests then get with false.
        m_data.GetDuvarSchemeNames(true);
    }

    // The order matters: members are destroyed from the last to the first, and m_data writes
    // unsaved lists in its destructor, which must still land in the test's store.
    testsupport::ScopedSettingsStore m_store;
    CAppRegistry m_registry;
    CPersistentData m_data;
};

struct Scheme
{
    QString name, route, link0, title, addInput, lastUsed;
};

void ExpectScheme(CPersistentData& data, int i, const Scheme& expected)
{
    EXPECT_EQ(data.GetDuvarSchemeNames(false).value(i), expected.name);
    EXPECT_EQ(data.GetDuvarSchemeRoutes(false).value(i), expected.route);
    EXPECT_EQ(data.GetDuvarSchemeLink0s(false).value(i), expected.link0);
    EXPECT_EQ(data.GetDuvarSchemeTitles(false).value(i), expected.title);
    EXPECT_EQ(data.GetDuvarSchemeAddInputs(false).value(i), expected.addInput);
    EXPECT_EQ(data.GetDuvarSchemeLastUsed(false).value(i), expected.lastUsed);
}

struct UnpackCase
{
    const char* packed;
    Scheme expected;
};

class UnpackDuvarTest : public PersistentDataTest, public ::testing::WithParamInterface<UnpackCase>
{
};

TEST_P(UnpackDuvarTest, FindsTheSixFields)
{
    Load({QString::fromUtf8(GetParam().packed)});
    ASSERT_EQ(m_data.GetDuvarSchemeNames(false).size(), 1) << GetParam().packed;
    ExpectScheme(m_data, 0, GetParam().expected);
    ASSERT_EQ(m_data.GetDuvarSchemes(false).size(), 1);
    EXPECT_EQ(m_data.GetDuvarSchemes(false).at(0)->Route(), GetParam().expected.route);
}

const QString D = QLatin1String(DefaultLink0);

// Name and rest are divided at the first "_=_"; the rest begins with the route, and the markers
// that follow are optional. In "n_=_r_Title_t_LastUsed_u" there is no _Link0_, giving the default,
// and no _AddInp_, giving an empty text.
INSTANTIATE_TEST_SUITE_P(
    StoredForms, UnpackDuvarTest,
    ::testing::Values(
        UnpackCase{"n_=_r_Link0_l_Title_t_AddInp_a_LastUsed_u", {"n", "r", "l", "t", "a", "u"}},
        UnpackCase{"n_=_r_Link0_l_Title_t", {"n", "r", "l", "t", "", ""}},
        UnpackCase{"n_=_r_Title_t_LastUsed_u", {"n", "r", D, "t", "", "u"}},
        UnpackCase{"n_=_r_Title_t", {"n", "r", D, "t", "", ""}},
        UnpackCase{"n_=_r_Link0_l_LastUsed_u", {"n", "r", "l", "", "", "u"}},
        UnpackCase{"n_=_r_Link0_l", {"n", "r", "l", "", "", ""}},
        UnpackCase{"n_=_r_LastUsed_u", {"n", "r", D, "", "", "u"}},
        UnpackCase{"n_=_r", {"n", "r", D, "", "", ""}},
        // Additional input up to the end, each marker inside it removed.
        UnpackCase{"n_=_r_Title_t_AddInp_a_AddInp_b\nc", {"n", "r", D, "t", "ab\nc", ""}},
        // Pieces after a second "_=_" are ignored.
        UnpackCase{"n_=_r_=_x", {"n", "r", D, "", "", ""}}));

TEST_F(PersistentDataTest, PackingAndUnpackingKeepsAllSixFieldsAlsoEmptyOnes)
{
    const QStringList names{QStringLiteral("Main_/_Opt"), QStringLiteral("b"), QStringLiteral("c")};
    const QStringList routes{QStringLiteral("#p opt b3lyp/6-31g(d)"), QString(), QStringLiteral("r")};
    const QStringList link0s{QStringLiteral("%mem=1GB\n%chk=x.chk"), QString(), QString()};
    const QStringList titles{QStringLiteral("Title"), QString(), QString()};
    const QStringList addInputs{QStringLiteral("1 2 3\n\n4"), QString(), QString()};
    const QStringList lastUsed{QStringLiteral("Mon Jan 2 10:00:00 2023"), QString(), QStringLiteral("(Empty)")};
    const QStringList packed = m_data.PackedDuvarSchemeList(names, routes, link0s, titles, addInputs, lastUsed);
    // An empty field keeps its marker: b, "_=_", an empty route, then "_Link0_", "_Title_",
    // "_AddInp_" and "_LastUsed_" with nothing between. That is why b's link0 comes back empty and
    // not as the default.
    EXPECT_EQ(packed.at(1), QStringLiteral("b_=__Link0__Title__AddInp__LastUsed_"));
    Load(packed);
    EXPECT_EQ(m_data.GetDuvarSchemeNames(false), names);
    EXPECT_EQ(m_data.GetDuvarSchemeRoutes(false), routes);
    EXPECT_EQ(m_data.GetDuvarSchemeLink0s(false), link0s);
    EXPECT_EQ(m_data.GetDuvarSchemeTitles(false), titles);
    EXPECT_EQ(m_data.GetDuvarSchemeAddInputs(false), addInputs);
    EXPECT_EQ(m_data.GetDuvarSchemeLastUsed(false), lastUsed);
}

TEST_F(PersistentDataTest, StringsWithoutANameOrRestAreSkipped)
{
    // The first has no name, the second nothing after the separator and the third no separator; a
    // bad entry is left out without stopping the ones behind it.
    Load({QStringLiteral("_=_r_Title_t"), QStringLiteral("n_=_"), QStringLiteral("plain"), QStringLiteral("ok_=_r")});
    EXPECT_EQ(m_data.GetDuvarSchemeNames(false), QStringList{QStringLiteral("ok")});
    EXPECT_EQ(m_data.GetDuvarSchemes(false).size(), 1);
    // Unpacking replaces the lists, so an empty input clears them.
    m_data.UnpackDuvarSchemeList({});
    EXPECT_TRUE(m_data.GetDuvarSchemeNames(false).isEmpty());
    EXPECT_TRUE(m_data.GetDuvarSchemes(false).isEmpty());
}

TEST_F(PersistentDataTest, UnequalListsPackTheCommonLengthWithAWarning)
{
    testsupport::ScopedMessageCapture capture;
    const QStringList two{QStringLiteral("a"), QStringLiteral("b")};
    const QStringList one{QStringLiteral("x")};
    // Five lists of two and one of one: the shortest sets the length, and the second entry is
    // dropped rather than filled up.
    EXPECT_EQ(m_data.PackedDuvarSchemeList(two, two, two, one, two, two).size(), 1);
    EXPECT_TRUE(capture.Contains(
        QStringLiteral("CPersistentData::PackedDuvarSchemeList:  Inconsistency detected in build lists")));
    EXPECT_EQ(m_data.PackedOrlexSchemeList(one, two, two, two).size(), 1);
    EXPECT_TRUE(capture.Contains(
        QStringLiteral("CPersistentData::PackedOrlexSchemeList:  Inconsistency detected in build lists")));
}

TEST_F(PersistentDataTest, SchemesAreStoredAndReadBack)
{
    QSignalSpy changed(&m_data, &CPersistentData::DuvarSchemesChanged);
    const QStringList one{QStringLiteral("s")};
    const QStringList empty{QString()};
    ASSERT_TRUE(m_data.SetDuvarSchemes(one, {QStringLiteral("#p sp")}, empty, {QStringLiteral("t")}, empty, empty,
                                       true));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(StoredKorvane(), QStringList{QStringLiteral("s_=_#p sp_Link0__Title_t_AddInp__LastUsed_")});
    // A second cache has nothing loaded, so its getters read the store at first use even with
    // false. The link0 is empty, not the default, because the marker was written.
    CPersistentData other;
    ExpectScheme(other, 0, Scheme{"s", "#p sp", "", "t", "", ""});
}


class RefusedSchemes : public PersistentDataTest, public ::testing::WithParamInterface<Scheme>
{
};

TEST_P(RefusedSchemes, AreNotTakenAndTheUserIsWarned)
{
    const Scheme& s = GetParam();
    ASSERT_TRUE(m_data.SetDuvarSchemes({QStringLiteral("kept")}, {QStringLiteral("r")}, {QString()}, {QString()},
                                       {QString()}, {QString()}, true));
    testsupport::ScopedModalAnswers answers;
    testsupport::ScopedMessageCapture quiet;
    QSignalSpy changed(&m_data, &CPersistentData::DuvarSchemesChanged);
    // The faulty scheme comes first and a valid one second: the whole call is refused, with one
    // box, no signal, and both cache and store as before.
    EXPECT_FALSE(m_data.SetDuvarSchemes({s.name, QStringLiteral("kept")}, {s.route, QStringLiteral("r")},
                                        {s.link0, QString()}, {s.title, QString()}, {s.addInput, QString()},
                                        {s.lastUsed, QString()}, true));
    EXPECT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(m_data.GetDuvarSchemeNames(false), QStringList{QStringLiteral("kept")});
    EXPECT_EQ(StoredKorvane().size(), 1);
}

// A name may not be empty, and no field may hold a marker or the list separator. The name "a_="
// would pack to "a_=_=_r", where the first "_=_" comes one step early and the name would read back
// as "a".
INSTANTIATE_TEST_SUITE_P(Texts, RefusedSchemes,
                         ::testing::Values(Scheme{"", "r", "", "", "", ""}, Scheme{"a_=_b", "r", "", "", "", ""},
                                           Scheme{"n", "r_Link0_", "", "", "", ""},
                                           Scheme{"n", "r", "x_Title_y", "", "", ""},
                                           Scheme{"n", "r", "", "t_AddInp_", "", ""},
                                           Scheme{"n", "r", "", "", "a_LastUsed_b", ""},
                                           Scheme{"n", "r", "", "", "", "x_;_y"},
                                           // Joined with the next item it would form a separator.
                                           Scheme{"n", "r", "", "", "", "x_;"},
                                           Scheme{"a_=", "r", "", "", "", ""}));

TEST_F(PersistentDataTest, OrlexSchemesRoundTripAndRefuseMarkers)
{
    ASSERT_TRUE(m_data.SetOrlexSchemes({QStringLiteral("o"), QStringLiteral("p")}, {QStringLiteral("am1"), QString()},
                                       {QStringLiteral("t"), QString()}, {QString(), QStringLiteral("(Empty)")},
                                       true));
    CPersistentData other;
    EXPECT_EQ(other.GetOrlexSchemeNames(false), (QStringList{QStringLiteral("o"), QStringLiteral("p")}));
    EXPECT_EQ(other.GetOrlexSchemeKeywords(false), (QStringList{QStringLiteral("am1"), QString()}));
    EXPECT_EQ(other.GetOrlexSchemeTitles(false), (QStringList{QStringLiteral("t"), QString()}));
    EXPECT_EQ(other.GetOrlexSchemeLastUsed(false), (QStringList{QString(), QStringLiteral("(Empty)")}));
    EXPECT_EQ(other.GetOrlexSchemes(false).size(), 2);
    // Texts with missing markers still add an entry to the title and last-used lists, so that
    // these stay as long as the names. Unlike link0, a missing title has no default.
    other.UnpackOrlexSchemeList({QStringLiteral("a_=_k_LastUsed_u"), QStringLiteral("b_=_k")});
    EXPECT_EQ(other.GetOrlexSchemeLastUsed(false), (QStringList{QStringLiteral("u"), QString()}));
    EXPECT_EQ(other.GetOrlexSchemeTitles(false), (QStringList{QString(), QString()}));

    testsupport::ScopedModalAnswers answers;
    testsupport::ScopedMessageCapture quiet;
    EXPECT_FALSE(m_data.SetOrlexSchemes({QString()}, {QStringLiteral("k")}, {QString()}, {QString()}, true));
    EXPECT_FALSE(m_data.SetOrlexSchemes({QStringLiteral("n")}, {QStringLiteral("k_Title_")}, {QString()},
                                        {QString()}, true));
    EXPECT_EQ(answers.Asked().size(), 2u);
}

TEST_F(PersistentDataTest, AnUnsavedReplacementIsLostOnReloadAndWrittenAtDestruction)
{
    m_registry.WriteCustomMethods({QStringLiteral("stored")});
    {
        CPersistentData data;
        QSignalSpy changed(&data, &CPersistentData::CustomMethodsChanged);
        data.SetCustomMethods({QStringLiteral("new")}, false);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(data.GetCustomMethods(false), QStringList{QStringLiteral("new")});
        // The reload throws "new" away, so "stored" is what the store still holds at the end. The
        // basis and the commands are not reloaded and reach the store when the block ends and the
        // cache is destroyed.
        EXPECT_EQ(data.GetCustomMethods(true), QStringList{QStringLiteral("stored")});
        data.SetCustomBasis({QStringLiteral("basis")}, false);
        data.SetExternalJobCommands({QStringLiteral("cmd")}, false);
    }
    EXPECT_EQ(m_registry.ReadCustomMethods(), QStringList{QStringLiteral("stored")});
    EXPECT_EQ(m_registry.ReadCustomBasis(), QStringList{QStringLiteral("basis")});
    EXPECT_EQ(m_registry.ReadJobCommands(), QStringList{QStringLiteral("cmd")});
}

TEST_F(PersistentDataTest, NamesByLastUsedPutTheNewestFirstAndUndatedLast)
{
    // These texts begin with the weekday, so they have to be read as dates to be put in order.
    const QString older = QDateTime(QDate(2020, 5, 1), QTime(8, 0)).toString(Qt::TextDate);
    const QString newer = QDateTime(QDate(2021, 1, 3), QTime(9, 30)).toString(Qt::TextDate);
    const QStringList names{QStringLiteral("old"), QStringLiteral("none"), QStringLiteral("new")};
    const QStringList empty{QString(), QString(), QString()};
    ASSERT_TRUE(m_data.SetDuvarSchemes(names, empty, empty, empty, empty, {older, QString(), newer}, false));
    EXPECT_EQ(m_data.GetDuvarSchemeNamesByLastUsed(false),
              (QStringList{QStringLiteral("new"), QStringLiteral("old"), QStringLiteral("none")}));
    // Here "(Empty)" counts as no date: "none" has the 2021 date, "new" the 2020 one and "old"
    // comes last, whatever the names say.
    ASSERT_TRUE(m_data.SetOrlexSchemes(names, empty, empty, {QStringLiteral("(Empty)"), newer, older}, false));
    EXPECT_EQ(m_data.GetOrlexSchemeNamesByLastUsed(false),
              (QStringList{QStringLiteral("none"), QStringLiteral("new"), QStringLiteral("old")}));
    // One last-used text fewer than names: the stored order.
    Load({QStringLiteral("a_=_r_LastUsed_") + older, QStringLiteral("b_=_r_LastUsed_") + newer});
    // Both stored texts carry a date, so b from 2021 goes before a from 2020, against the stored
    // order.
    EXPECT_EQ(m_data.GetDuvarSchemeNamesByLastUsed(false), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
}

// The second engine's directory and a program directory with the data file.
class SolventNamesTest : public PersistentDataTest
{
protected:
    void SetUp() override
    {
        m_previousVx = qgetenv("VX_DIR");
        QDir().mkpath(m_dir.filePath(QStringLiteral("program/data")));
        QDir().mkpath(m_dir.filePath(QStringLiteral("orlex")));
        QFile(m_dir.filePath(QStringLiteral("orlex/orlex_sf.exe"))).open(QIODevice::WriteOnly);
        qputenv("VX_DIR", QFile::encodeName(m_dir.filePath(QStringLiteral("program"))));
        qputenv("ORLEX_DIR", QFile::encodeName(m_dir.filePath(QStringLiteral("orlex"))));
        // Comes after the variables are set, so that the directories are looked up again from the
        // new values.
        GApp::ForgetDirectories();
    }
    void TearDown() override
    {
        // An unset variable reads as an empty text; putting that back can leave the variable
        // defined, so it is removed afterwards.
        qputenv("VX_DIR", m_previousVx);
        if (m_previousVx.isEmpty())
            qunsetenv("VX_DIR");
        qunsetenv("ORLEX_DIR");
        GApp::ForgetDirectories();
    }
    void WriteSolvents(const QByteArray& text)
    {
        QFile file(m_dir.filePath(QStringLiteral("program/data/solvent.data")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QByteArray m_previousVx;
    QTemporaryDir m_dir;
    // As members these two are in force for the whole test, SetUp and TearDown included.
    testsupport::ScopedModalAnswers m_answers;
    testsupport::ScopedMessageCapture m_quiet;
};

TEST_F(SolventNamesTest, NamesAreTheColumnBeforeTheTitleIofr)
{
    // "iofr" starts after ten characters of the title line, so the first ten characters of a line
    // make the name: "Carbon tetrachloride" is cut to "Carbon tet", and the spaces after "Water"
    // are dropped. A blank line stays in the list as an empty name, and the shorter "DMSO" is
    // taken whole.
    WriteSolvents("Name      iofr  eps\r\nWater     1.33  78.4\n\nCarbon tetrachloride 1.46\nDMSO\n");
    EXPECT_EQ(m_data.GetSolventNames(false),
              (QStringList{QStringLiteral("Water"), QString(), QStringLiteral("Carbon tet"), QStringLiteral("DMSO")}));
    // The list stays until a reload.
    WriteSolvents("Name      IOFR\n");
    EXPECT_EQ(m_data.GetSolventNames(false).size(), 4);
    EXPECT_TRUE(m_data.GetSolventNames(true).isEmpty());
}

TEST_F(SolventNamesTest, WithoutTheSecondEngineTheListIsEmpty)
{
    WriteSolvents("Name      IOFR\nWater     1.33\n");
    qunsetenv("ORLEX_DIR");
    // The file does list Water, so the empty result comes from the absent engine directory.
    EXPECT_TRUE(m_data.GetSolventNames(false).isEmpty());
    // The switched-off engine support tells that it was reached.
    ASSERT_FALSE(m_answers.Asked().empty());
    EXPECT_EQ(m_answers.Asked()[0].caption, QStringLiteral("GApp::OrlexExeDir() Illegally Called"));
}

TEST(GlobalPersistentData, IsAChildOfTheMainWindow)
{
    testsupport::ScopedSettingsStore store;
    CPersistentData* data = GlobalPersistentData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(GlobalPersistentData(), data);
    EXPECT_EQ(data->objectName(), QStringLiteral("persistent_data"));
    ASSERT_NE(data->parent(), nullptr);
    EXPECT_EQ(data->parent()->metaObject()->className(), QByteArray("AppWindow"));
    testsupport::ScopedMessageCapture capture;
    delete data;
    EXPECT_TRUE(capture.Contains(QStringLiteral("Destroying CPersistentData")));
    // After the delete a new object is made instead of the old pointer being handed out.
    EXPECT_NE(GlobalPersistentData(), nullptr);
    // Removed while the test's store still exists, because the destructor writes lists that are
    // unsaved.
    delete GlobalPersistentData();
}

} // namespace
