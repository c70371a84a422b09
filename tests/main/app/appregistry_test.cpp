/*
 * Checks a settings store against the JSON file behind it. A CAppRegistry keeps a stack of open
 * keys; typed reads and writes go to the key on top, while calls that take a key path work without
 * it. The tests write through one store and then look into the file or open a second store on it.
 * Machine-wide values come from a separate file and can be read but not written. Later tests take
 * a broken or unreadable file, and a second process that saves to the same one.
 */
#include "main/app/appregistry.h"

#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The key that OpenRoot opens for the user. In the file a key's whole path is one member name, so
// a group is found by this text plus a slash and the group's name.
const char UserKey[] = "Software/Korvane, Inc./Velorix/5";

// A store of its own in an empty settings folder, with the group "Test"
// open for reading and writing.
class AppRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { OpenGroup(); }

    void OpenGroup()
    {
        // The root has to be open first, because a group name is resolved from the key on top of
        // the stack. The two flags ask for reading and writing. CreateKey also opens a key that
        // exists, so tests call this again after CloseAllKeys.
        ASSERT_TRUE(m_registry.OpenRoot(true, true));
        ASSERT_TRUE(m_registry.CreateKey(QStringLiteral("Test"), true, true));
    }

    // The values of a key as the settings file holds them.
    QJsonObject StoredKey(const QString& path) const
    {
        QFile file(m_store.UserFile());
        if (!file.open(QIODevice::ReadOnly))
            return QJsonObject();
        // A missing file, text that does not parse and an unknown path end in an empty object, so
        // a later value() yields a default and the check fails without a crash.
        return QJsonDocument::fromJson(file.readAll()).object().value(path).toObject();
    }
    QJsonObject StoredGroup() const { return StoredKey(QLatin1String(UserKey) + QStringLiteral("/Test")); }

    // Declared before the registry, so the test's own settings folder is in place when the
    // registry is made and outlives it.
    testsupport::ScopedSettingsStore m_store;
    CAppRegistry m_registry;
};

TEST_F(AppRegistryTest, AValueEqualToItsDefaultIsNotKept)
{
    const int zero = 0;
    const int one = 1;
    // The third argument is the default. Value 0 with default 0 counts as success although nothing
    // is stored; the same 0 with default 1 further down is stored.
    EXPECT_TRUE(m_registry.WriteInt(QStringLiteral("X"), 0, 0));
    m_registry.CloseAllKeys();
    EXPECT_FALSE(StoredGroup().contains(QStringLiteral("X")));

    OpenGroup();
    EXPECT_TRUE(m_registry.WriteInt(QStringLiteral("X"), 0, 1));
    // Seven is neither the stored value nor the default, so a read that left the variable alone
    // would show.
    int value = 7;
    EXPECT_TRUE(m_registry.ReadInt(QStringLiteral("X"), &value, &one));
    EXPECT_EQ(value, 0);
    m_registry.CloseAllKeys();
    // Integers sit in the file as an object with a "dword" member; the fallback of -1 keeps a
    // missing value from passing as 0.
    EXPECT_EQ(StoredGroup().value(QStringLiteral("X")).toObject().value(QStringLiteral("dword")).toInt(-1), 0);

    // Writing the default again removes the stored value.
    OpenGroup();
    EXPECT_TRUE(m_registry.WriteInt(QStringLiteral("X"), 1, 1));
    value = 7;
    // False says that nothing is stored, but the variable still gets the default handed in: 7
    // becomes 0, not the 1 that was written.
    EXPECT_FALSE(m_registry.ReadInt(QStringLiteral("X"), &value, &zero));
    EXPECT_EQ(value, 0);
}

TEST_F(AppRegistryTest, TypedValuesComeBackAsWritten)
{
    ASSERT_TRUE(m_registry.WriteBool(QStringLiteral("Bool"), true, false));
    ASSERT_TRUE(m_registry.WriteInt(QStringLiteral("Int"), -42, 0));
    ASSERT_TRUE(m_registry.WriteUInt(QStringLiteral("Colour"), 0xff8000u, 0u));
    ASSERT_TRUE(m_registry.WriteFloat(QStringLiteral("Float"), 0.1f, 0.0f));
    ASSERT_TRUE(m_registry.WriteDouble(QStringLiteral("Double"), -2.5e-7, 0.0));
    ASSERT_TRUE(m_registry.WriteString(QStringLiteral("Text"), QStringLiteral("a\nb \u00e9"), QString()));
    m_registry.CloseAllKeys();

    // A new store reads what the old one saved.
    CAppRegistry reader;
    ASSERT_TRUE(reader.OpenRoot(true, true));
    ASSERT_TRUE(reader.OpenKey(QStringLiteral("Test"), true, false));
    bool flag = false;
    int number = 0;
    unsigned int colour = 0;
    float single = 0;
    double real = 0;
    QString text;
    EXPECT_TRUE(reader.ReadBool(QStringLiteral("Bool"), &flag, nullptr));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(reader.ReadInt(QStringLiteral("Int"), &number, nullptr));
    EXPECT_EQ(number, -42);
    EXPECT_TRUE(reader.ReadUInt(QStringLiteral("Colour"), &colour, nullptr));
    EXPECT_EQ(colour, 0xff8000u);
    EXPECT_TRUE(reader.ReadFloat(QStringLiteral("Float"), &single, nullptr));
    EXPECT_EQ(single, 0.1f);
    EXPECT_TRUE(reader.ReadDouble(QStringLiteral("Double"), &real, nullptr));
    // Exact equality holds although doubles are stored as text: -2.50000000E-07 has all the digits
    // of this value.
    EXPECT_EQ(real, -2.5e-7);
    EXPECT_TRUE(reader.ReadString(QStringLiteral("Text"), text, QString()));
    EXPECT_EQ(text, QStringLiteral("a\nb \u00e9"));
    // Value names do not depend on letter case.
    EXPECT_TRUE(reader.ReadInt(QStringLiteral("INT"), &number, nullptr));
}

TEST_F(AppRegistryTest, AFloatIsKeptBitForBitInADoubleWord)
{
    // 1.0f is 0x3f800000 and the half adds the top fraction bit 0x00400000, which gives the
    // pattern below, 1069547520 in the file. A conversion to an integer would have given 1.
    ASSERT_TRUE(m_registry.WriteFloat(QStringLiteral("F"), 1.5f, 0.0f));
    m_registry.CloseAllKeys();
    // 1.5f is 0x3fc00000.
    EXPECT_EQ(StoredGroup().value(QStringLiteral("F")).toObject().value(QStringLiteral("dword")).toDouble(),
              static_cast<double>(0x3fc00000u));
}

TEST_F(AppRegistryTest, ADoubleIsStoredAsTextWithEightDecimals)
{
    ASSERT_TRUE(m_registry.WriteDouble(QStringLiteral("D"), 0.1, 0.0));
    double value = 0;
    EXPECT_TRUE(m_registry.ReadDouble(QStringLiteral("D"), &value, nullptr));
    // 0.1 is written as 1.00000000E-01, which parses to the same double; 1.23456789012 would be
    // written as 1.23456789E+00 and come back shortened.
    EXPECT_EQ(value, 0.1);
    m_registry.CloseAllKeys();
    EXPECT_EQ(StoredGroup().value(QStringLiteral("D")).toObject().value(QStringLiteral("sz")).toString(),
              QStringLiteral("1.00000000E-01"));
}

TEST_F(AppRegistryTest, AValueOfAnotherKindOrSizeReadsAsMissing)
{
    ASSERT_TRUE(m_registry.WriteInt(QStringLiteral("Int"), 1, 0));
    ASSERT_TRUE(m_registry.WriteBool(QStringLiteral("Bool"), true, false));
    ASSERT_TRUE(m_registry.WriteString(QStringLiteral("Text"), QStringLiteral("x"), QString()));
    const bool no = false;
    const int minusOne = -1;
    const double half = 0.5;
    // The variables start with values other than the defaults, so a failed read must be seen to
    // put the default in.
    bool flag = true;
    int number = 0;
    double real = 0;
    EXPECT_FALSE(m_registry.ReadBool(QStringLiteral("Int"), &flag, &no));
    EXPECT_FALSE(flag);
    EXPECT_FALSE(m_registry.ReadInt(QStringLiteral("Bool"), &number, &minusOne));
    EXPECT_EQ(number, -1);
    // Doubles are kept as text, so the kind fits here; it is the content, "x", that is no number.
    // On the Int value below the kind itself is wrong.
    EXPECT_FALSE(m_registry.ReadDouble(QStringLiteral("Text"), &real, &half));
    EXPECT_EQ(real, 0.5);
    EXPECT_FALSE(m_registry.ReadDouble(QStringLiteral("Int"), &real, &half));
    QString text;
    EXPECT_FALSE(m_registry.ReadString(QStringLiteral("Int"), text, QStringLiteral("def")));
    EXPECT_EQ(text, QStringLiteral("def"));
    // No result pointer, no name, no key: nothing is read.
    EXPECT_FALSE(m_registry.ReadInt(QStringLiteral("Int"), nullptr, &minusOne));
    EXPECT_FALSE(m_registry.ReadInt(QString(), &number, nullptr));
    m_registry.CloseAllKeys();
    // With the stack empty, reads and writes fail instead of reopening the group.
    EXPECT_FALSE(m_registry.ReadInt(QStringLiteral("Int"), &number, nullptr));
    EXPECT_FALSE(m_registry.WriteInt(QStringLiteral("Int"), 5, 0));
}

TEST_F(AppRegistryTest, ATextLongerThan8192BytesReadsAsMissing)
{
    // 4095 characters and the terminator are 8192 bytes.
    ASSERT_TRUE(m_registry.WriteString(QStringLiteral("Fits"), QString(4095, QLatin1Char('a')), QString()));
    // The limit counts two bytes a character and the terminator: 4096 characters need 4097 * 2 =
    // 8194 bytes. The write still succeeds; the limit takes effect on reading.
    ASSERT_TRUE(m_registry.WriteString(QStringLiteral("Long"), QString(4096, QLatin1Char('a')), QString()));
    QString text;
    EXPECT_TRUE(m_registry.ReadString(QStringLiteral("Fits"), text, QString()));
    EXPECT_FALSE(m_registry.ReadString(QStringLiteral("Long"), text, QString()));
}

TEST_F(AppRegistryTest, NullAndEmptyTextsDiffer)
{
    ASSERT_TRUE(m_registry.WriteString(QStringLiteral("S"), QStringLiteral("kept"), QString()));
    // A null text deletes even when the default is not empty.
    EXPECT_TRUE(m_registry.WriteString(QStringLiteral("S"), QString(), QStringLiteral("default")));
    QString text;
    EXPECT_FALSE(m_registry.ReadString(QStringLiteral("S"), text, QStringLiteral("default")));
    EXPECT_EQ(text, QStringLiteral("default"));
    // An empty text that differs from the default is kept as empty.
    EXPECT_TRUE(m_registry.WriteString(QStringLiteral("S"), QLatin1String(""), QStringLiteral("default")));
    // QLatin1String("") makes a QString that is empty but not null, and that difference decides
    // between keeping and deleting. The read returns true, so the empty text is not replaced by
    // the default.
    EXPECT_TRUE(m_registry.ReadString(QStringLiteral("S"), text, QStringLiteral("default")));
    EXPECT_TRUE(text.isEmpty());
}

TEST_F(AppRegistryTest, KeysMustExistToOpenAndTheStackUnwinds)
{
    EXPECT_FALSE(m_registry.OpenKey(QStringLiteral("Missing"), true, false));
    ASSERT_TRUE(m_registry.CreateKey(QStringLiteral("Inner/Deeper"), true, true));
    ASSERT_TRUE(m_registry.WriteInt(QStringLiteral("N"), 3, 0));
    EXPECT_FALSE(m_registry.OpenKey(QStringLiteral("Sub"), false, false));
    // Unwinds the stack down to the root key but leaves that open, unlike CloseAllKeys.
    m_registry.CloseToRoot();
    ASSERT_NE(m_registry.CurrentKey(), nullptr);
    EXPECT_EQ(m_registry.CurrentKey()->path, QLatin1String(UserKey));
    // The "/" of a group name reaches the deeper key.
    ASSERT_TRUE(m_registry.OpenKey(QStringLiteral("Test/Inner/Deeper"), true, false));
    int n = 0;
    EXPECT_TRUE(m_registry.ReadInt(QStringLiteral("N"), &n, nullptr));
    EXPECT_EQ(n, 3);
    // A path of several parts is one entry on the stack, so with the root and Test/Inner/Deeper
    // open two calls empty it; the third finds nothing to close.
    m_registry.CloseKey();
    m_registry.CloseKey();
    EXPECT_EQ(m_registry.CurrentKey(), nullptr);
    m_registry.CloseKey();
    // The root key exists, so the refusal comes from asking for neither reading nor writing.
    EXPECT_FALSE(m_registry.OpenRoot(false, false));
}

TEST_F(AppRegistryTest, AKeyPathOperationClosesTheOpenGroup)
{
    ASSERT_TRUE(m_registry.WriteInt(QStringLiteral("N"), 3, 0));
    // The key does not exist and the result is not used; the call matters for closing the stack.
    // After it a typed read needs OpenRoot and the group again.
    m_registry.ReadKeyString(QStringLiteral("Software/Other"), QStringLiteral("V"), false);
    int n = 0;
    EXPECT_FALSE(m_registry.ReadInt(QStringLiteral("N"), &n, nullptr));
    EXPECT_EQ(m_registry.CurrentKey(), nullptr);
}

TEST_F(AppRegistryTest, KeyPathsReadWriteAndDelete)
{
    // The parts are joined with backslashes, and the slash inside the second part is turned into
    // one as well, so A/B becomes two levels.
    const QString key = CAppRegistry::KeyPath(QStringLiteral("Software\\Other"), QStringLiteral("A/B"));
    EXPECT_EQ(key, QStringLiteral("Software\\Other\\A\\B"));
    // The last argument picks the store: false is the user's, true the machine-wide one. Keys
    // missing along the path are created by the write.
    EXPECT_TRUE(m_registry.WriteKeyString(key, QStringLiteral("V"), QStringLiteral("text"), false));
    EXPECT_EQ(m_registry.ReadKeyString(key, QStringLiteral("V"), false), QStringLiteral("text"));
    EXPECT_TRUE(m_registry.KeyValueExists(key, QStringLiteral("V"), false));
    EXPECT_FALSE(m_registry.KeyIsEmpty(key, false));
    EXPECT_FALSE(m_registry.KeyIsEmpty(QStringLiteral("Software/Other"), false)); // has a sub-key
    // An empty text deletes the value; the key stays, empty.
    EXPECT_TRUE(m_registry.WriteKeyString(key, QStringLiteral("V"), QString(), false));
    EXPECT_FALSE(m_registry.KeyValueExists(key, QStringLiteral("V"), false));
    // Empty means that the key exists and has neither values nor sub-keys. A key that cannot be
    // opened is not reported as empty, as the check after DeleteKeyTree shows.
    EXPECT_TRUE(m_registry.KeyIsEmpty(key, false));
    // The default value has the empty name.
    EXPECT_TRUE(m_registry.WriteKeyString(key, QString(), QStringLiteral("default"), false));
    EXPECT_EQ(m_registry.ReadKeyString(key, QString(), false), QStringLiteral("default"));
    EXPECT_TRUE(m_registry.DeleteKeyValue(key, QString(), false));
    EXPECT_TRUE(m_registry.ReadKeyString(key, QString(), false).isEmpty());
    // Given with a slash, the path reaches the keys written with backslashes, and the sub-keys go
    // with it.
    EXPECT_TRUE(m_registry.DeleteKeyTree(QStringLiteral("Software/Other"), false));
    EXPECT_FALSE(m_registry.KeyIsEmpty(key, false)); // gone: does not open
    // Empty paths do nothing.
    EXPECT_FALSE(m_registry.WriteKeyString(QString(), QStringLiteral("V"), QStringLiteral("x"), false));
    EXPECT_TRUE(m_registry.ReadKeyString(QString(), QStringLiteral("V"), false).isEmpty());
    EXPECT_FALSE(m_registry.DeleteKeyTree(QString(), false));
}

TEST_F(AppRegistryTest, GroupStringsLiveUnderTheUserSettingsKey)
{
    QString text;
    EXPECT_FALSE(m_registry.ReadGroupString(QStringLiteral("View Format"), QStringLiteral("Style"), text));
    // No group is opened by the caller; the call works from the user settings key itself and
    // creates the group when it is missing.
    EXPECT_TRUE(m_registry.WriteGroupString(QStringLiteral("View Format"), QStringLiteral("Style"),
                                            QStringLiteral("Tubes")));
    EXPECT_TRUE(m_registry.ReadGroupString(QStringLiteral("View Format"), QStringLiteral("Style"), text));
    EXPECT_EQ(text, QStringLiteral("Tubes"));
    EXPECT_EQ(StoredKey(QLatin1String(UserKey) + QStringLiteral("/View Format"))
                  .value(QStringLiteral("Style")).toObject().value(QStringLiteral("sz")).toString(),
              QStringLiteral("Tubes"));
    EXPECT_TRUE(m_registry.DeleteGroupValue(QStringLiteral("View Format"), QStringLiteral("Style")));
    EXPECT_FALSE(m_registry.ReadGroupString(QStringLiteral("View Format"), QStringLiteral("Style"), text));
}

TEST_F(AppRegistryTest, StringListsDropEmptyItems)
{
    const QString key = QStringLiteral("Software/Lists");
    // Reading drops the empty item, writing keeps it: the stored text has two separators in a row,
    // which split into a, an empty part and b.
    EXPECT_TRUE(m_registry.WriteStringList(key, QStringLiteral("L"),
                                           {QStringLiteral("a"), QString(), QStringLiteral("b")}, false));
    EXPECT_EQ(m_registry.ReadStringList(key, QStringLiteral("L"), false),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(m_registry.ReadKeyString(key, QStringLiteral("L"), false), QStringLiteral("a_;__;_b"));
    // An item holding the separator comes back split.
    m_registry.WriteStringList(key, QStringLiteral("L"), {QStringLiteral("x_;_y")}, false);
    EXPECT_EQ(m_registry.ReadStringList(key, QStringLiteral("L"), false),
              (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
    // A list of empty items deletes the value.
    EXPECT_TRUE(m_registry.WriteStringList(key, QStringLiteral("L"), {QString(), QString()}, false));
    // Joined like the list above, two empty items would give "_;_", yet the value is gone: a list
    // counts as empty when its items are.
    EXPECT_FALSE(m_registry.KeyValueExists(key, QStringLiteral("L"), false));
    EXPECT_TRUE(m_registry.ReadStringList(key, QStringLiteral("L"), false).isEmpty());
}

TEST_F(AppRegistryTest, NamedListsAreValuesOfGeneralPreferences)
{
    m_registry.WriteCustomMethods({QStringLiteral("m1"), QStringLiteral("m2")});
    m_registry.WriteCustomBasis({QStringLiteral("b1")});
    m_registry.WriteJobCommands({QStringLiteral("j1")});
    m_registry.WriteKorvaneSchemes({QStringLiteral("k1")});
    m_registry.WriteOrlexSchemes({QStringLiteral("o1")});
    // A snapshot of the file, taken after the five writes; the helper below reads from it and
    // would not see later ones.
    const QJsonObject group = StoredKey(QLatin1String(UserKey) + QStringLiteral("/General Preferences"));
    const auto stored = [&group](const char* name) {
        return group.value(QLatin1String(name)).toObject().value(QStringLiteral("sz")).toString();
    };
    EXPECT_EQ(stored("Custom Methods"), QStringLiteral("m1_;_m2"));
    EXPECT_EQ(stored("Custom Basis"), QStringLiteral("b1"));
    EXPECT_EQ(stored("External Job Commands"), QStringLiteral("j1"));
    EXPECT_EQ(stored("Korvane Schemes"), QStringLiteral("k1"));
    EXPECT_EQ(stored("Orlex Schemes"), QStringLiteral("o1"));
    EXPECT_EQ(m_registry.ReadCustomMethods(), (QStringList{QStringLiteral("m1"), QStringLiteral("m2")}));
    EXPECT_EQ(m_registry.ReadOrlexSchemes(), QStringList{QStringLiteral("o1")});
}

TEST_F(AppRegistryTest, TheMachineStoreIsReadOnly)
{
    // An "expand_sz" text has its %NAME% parts replaced from the environment when read, so with
    // /srv in the variable below the second path becomes /srv/orlex.
    m_store.WriteMachineFile(R"({"Software/Korvane, Inc./Velorix/5.0": {"Path": {"sz": "/opt/velorix"}},
        "Software/Brintova, Inc./Orlex/5.0": {"Path": {"expand_sz": "%VX_TEST_ROOT%/orlex"}}})");
    qputenv("VX_TEST_ROOT", "/srv");
    EXPECT_EQ(m_registry.InstallPath(), QStringLiteral("/opt/velorix"));
    EXPECT_EQ(m_registry.OrlexInstallPath(), QStringLiteral("/srv/orlex"));
    const QString key = m_registry.InstallKeyPath();
    // The machine store refuses the write and both deletions; the value read back afterwards shows
    // that nothing changed.
    EXPECT_FALSE(m_registry.WriteKeyString(key, QStringLiteral("Path"), QStringLiteral("/x"), true));
    EXPECT_FALSE(m_registry.DeleteKeyTree(key, true));
    EXPECT_FALSE(m_registry.DeleteKeyValue(key, QStringLiteral("Path"), true));
    EXPECT_EQ(m_registry.ReadKeyString(key, QStringLiteral("Path"), true), QStringLiteral("/opt/velorix"));
    // The user's store does not see machine-wide values.
    EXPECT_TRUE(m_registry.ReadKeyString(key, QStringLiteral("Path"), false).isEmpty());
    qunsetenv("VX_TEST_ROOT");
}

TEST_F(AppRegistryTest, TheEngineInstallPathIsTheNewestEditionsAndIsLookedUpOnce)
{
    m_store.WriteMachineFile(R"({"Software/Microsoft/Windows/CurrentVersion/App Paths/kv2w.exe":
        {"Path": {"sz": "/opt/kv2w"}}})");
    // The first successful lookup is remembered by this store, so the changed machine file below
    // does not alter its answer; a new CAppRegistry looks again and finds kv4w.
    EXPECT_EQ(m_registry.KorvaneInstallPath(), QStringLiteral("/opt/kv2w"));
    m_store.WriteMachineFile(R"({"Software/Microsoft/Windows/CurrentVersion/App Paths/kv4w.exe":
        {"Path": {"sz": "/opt/kv4w"}}})");
    EXPECT_EQ(m_registry.KorvaneInstallPath(), QStringLiteral("/opt/kv2w"));
    CAppRegistry fresh;
    EXPECT_EQ(fresh.KorvaneInstallPath(), QStringLiteral("/opt/kv4w"));
}

TEST_F(AppRegistryTest, WithoutAWordProcessorThePreferredEditorIsTheTextEditor)
{
    QString arguments = QStringLiteral("stale");
    const QString preferred = m_registry.EditorPath(0, arguments);
    EXPECT_TRUE(arguments.isEmpty());
    EXPECT_FALSE(preferred.isEmpty());
    // Selector 0 is the preferred editor, 1 the word processor and 2 the text editor. Without a
    // word processor 0 falls back to 2, while 1 stays empty instead of falling back.
    EXPECT_EQ(preferred, m_registry.EditorPath(2, arguments));
    EXPECT_TRUE(m_registry.EditorPath(1, arguments).isEmpty());
    EXPECT_TRUE(m_registry.EditorPath(3, arguments).isEmpty());
}

TEST_F(AppRegistryTest, AWordProcessorEntryIsThePreferredEditor)
{
    m_store.WriteMachineFile(R"({"Software/Microsoft/Windows/CurrentVersion/App Paths/wordpad.exe":
        {"": {"sz": "/usr/bin/writer"}}})");
    QString arguments;
    // The path is stored as the key's default value, whose name is empty. With it present, 0 gives
    // the same as 1.
    EXPECT_EQ(m_registry.EditorPath(0, arguments), QStringLiteral("/usr/bin/writer"));
    EXPECT_EQ(m_registry.EditorPath(1, arguments), QStringLiteral("/usr/bin/writer"));
}

TEST_F(AppRegistryTest, AppPathFindsExecutablesOnTheSearchPathOnly)
{
    QTemporaryDir here;
    const QString program = here.filePath(QStringLiteral("vx-test-tool"));
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Search path and current directory belong to the whole process, so both are kept for putting
    // back at the end.
    const QByteArray oldPath = qgetenv("PATH");
    const QString oldDir = QDir::currentPath();
    QDir::setCurrent(here.path());
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // In the current directory but not on the search path: not found.
    EXPECT_TRUE(CAppRegistry::AppPath(QStringLiteral("vx-test-tool")).isEmpty());
    qputenv("PATH", QFile::encodeName(here.path()) + ":" + oldPath);
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link.
    EXPECT_EQ(QFileInfo(CAppRegistry::AppPath(QStringLiteral("vx-test-tool"))).canonicalFilePath(),
              QFileInfo(program).canonicalFilePath());
    // Not executable: not found.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_TRUE(CAppRegistry::AppPath(QStringLiteral("vx-test-tool")).isEmpty());
    qputenv("PATH", oldPath);
    QDir::setCurrent(oldDir);
}

TEST_F(AppRegistryTest, ATypedWriteThatCannotReachTheFileReportsFailure)
{
    m_registry.CloseAllKeys();
    // A config folder that nobody, not even the superuser, can write.
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    // The kernel allows no new folders under /proc, so creating the settings folder fails whatever
    // the user's rights.
    qputenv("XDG_CONFIG_HOME", "/proc/velorix-unwritable");
    {
        CAppRegistry registry;
        // Opening and creating keys succeed without a file; the failure comes with the write,
        // which has to save.
        ASSERT_TRUE(registry.OpenRoot(true, true));
        ASSERT_TRUE(registry.CreateKey(QStringLiteral("Test"), true, true));
        // The values written here differ from their defaults, because an equal one would need no
        // saving and so could not fail.
        EXPECT_FALSE(registry.WriteInt(QStringLiteral("N"), 5, 0));
        EXPECT_FALSE(registry.WriteBool(QStringLiteral("B"), true, false));
        EXPECT_FALSE(registry.WriteUInt(QStringLiteral("U"), 5u, 0u));
        EXPECT_FALSE(registry.WriteFloat(QStringLiteral("F"), 1.5f, 0.0f));
        EXPECT_FALSE(registry.WriteDouble(QStringLiteral("D"), 1.5, 0.0));
        EXPECT_FALSE(registry.WriteString(QStringLiteral("S"), QStringLiteral("text"), QString()));
        // Nothing there to delete: nothing to save, as the rule of defaults has it.
        EXPECT_TRUE(registry.WriteInt(QStringLiteral("Absent"), 0, 0));
        registry.CloseAllKeys();
    }
    qputenv("XDG_CONFIG_HOME", previous);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/velorix-unwritable")));
}

// The position of the fault (where the text stops making sense), counted by
// hand.
struct BrokenFileCase
{
    const char* name;
    const char* text;
    int line;
    int column;
};

class AppRegistryBrokenFile : public AppRegistryTest, public ::testing::WithParamInterface<BrokenFileCase>
{
};

TEST_P(AppRegistryBrokenFile, IsSetAsideWithAWarningAndNeverOverwritten)
{
    m_registry.CloseAllKeys();
    const QString folder = QFileInfo(m_store.UserFile()).absolutePath();
    QDir().mkpath(folder);
    const QByteArray broken = GetParam().text;
    {
        // The block closes the file, which writes the text out before the store reads it.
        QFile file(m_store.UserFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(broken);
    }
    testsupport::ScopedMessageCapture quiet;
    // Answers the warning dialog in place of a user and records its text; it has to exist before
    // the store meets the broken file.
    testsupport::ScopedModalAnswers answers;
    CAppRegistry registry;
    QString text;
    EXPECT_FALSE(registry.ReadGroupString(QStringLiteral("Test"), QStringLiteral("S"), text)) << "defaults stand";

    const QStringList aside = QDir(folder).entryList({QStringLiteral("settings.json.bad-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^settings\\.json\\.bad-\\d{8}-\\d{6}$")).match(aside[0]).hasMatch())
        << aside[0].toStdString();
    const QString asidePath = folder + QLatin1Char('/') + aside[0];
    QFile kept(asidePath);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), broken);
    // Qt reports the current user's rights next to the owner's, so read and write for the owner
    // shows as four flags. The mask covers owner, user, group and others; equality means that
    // group and others have no rights.
    EXPECT_EQ(kept.permissions() & 0x7777, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

    ASSERT_EQ(answers.Asked().size(), 1u);
    const QString warning = answers.Asked()[0].text;
    EXPECT_TRUE(warning.contains(m_store.UserFile())) << warning.toStdString();
    EXPECT_TRUE(warning.contains(asidePath)) << warning.toStdString();
    // The parser names the place at or just after the character it stopped at.
    const QString at = QStringLiteral("line %1, column %2").arg(GetParam().line);
    EXPECT_TRUE(warning.contains(at.arg(GetParam().column)) || warning.contains(at.arg(GetParam().column + 1)))
        << warning.toStdString();

    // The program goes on: a new file is written, the broken one stays aside.
    EXPECT_TRUE(registry.WriteGroupString(QStringLiteral("Test"), QStringLiteral("S"), QStringLiteral("new")));
    EXPECT_EQ(StoredGroup().value(QStringLiteral("S")).toObject().value(QStringLiteral("sz")).toString(),
              QStringLiteral("new"));
    // The earlier readAll() left the position at the end; without going back, this read would
    // return nothing.
    kept.seek(0);
    EXPECT_EQ(kept.readAll(), broken);
    EXPECT_EQ(answers.Asked().size(), 1u) << "one warning per broken file";
}

INSTANTIATE_TEST_SUITE_P(
    Files, AppRegistryBrokenFile,
    ::testing::Values(
        // A hand edit: a stray comma before the closing brace on line 4.
        BrokenFileCase{"StrayComma", "{\n    \"Software/A\": {\n    },\n}\n", 4, 1},
        // A file cut short by a full disk, in the middle of line 3.
        BrokenFileCase{"CutShort", "{\n    \"Software/A\": {\n        \"N\": {\"dw", 3, 18}),
    [](const ::testing::TestParamInfo<BrokenFileCase>& info) { return std::string(info.param.name); });

// Two stores on one file: this process has a change pending while another
// process saves. The other's keys are seen meanwhile and kept on saving; the
// keys this process changed win; nothing the other saved is put back stale.
TEST_F(AppRegistryTest, TwoStoresOnOneFileMergeTheirChanges)
{
    ASSERT_TRUE(m_registry.WriteInt(QStringLiteral("Kept"), 1, 0));
    ASSERT_TRUE(m_registry.WriteInt(QStringLiteral("Shared"), 1, 0));
    m_registry.CloseAllKeys();

    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    // The pipe sets the order: the child waits in read() until the parent has its unsaved changes.
    // The child closes its own write end, so if the parent goes away first, read() returns 0 and
    // the child leaves with status 2.
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        ::close(go[1]);
        char signal = 0;
        if (::read(go[0], &signal, 1) != 1)
            ::_exit(2);
        CAppRegistry store;
        // The child sets Kept, which the parent leaves alone, and Shared, which the parent changes
        // as well; the first must survive the parent's save and the second must lose. It ends with
        // _exit, so the copy of the test program runs no further tests.
        const bool saved = store.OpenRoot(true, true) && store.OpenKey(QStringLiteral("Test"), true, true)
                           && store.WriteInt(QStringLiteral("Other"), 2, 0)
                           && store.WriteInt(QStringLiteral("Kept"), 9, 0)
                           && store.WriteInt(QStringLiteral("Shared"), 5, 0);
        store.CloseAllKeys();
        ::_exit(saved ? 0 : 1);
    }
    ::close(go[0]);

    // Changes of this process, not saved yet.
    Registry::Key key;
    // The lower-level functions are used because SetValue leaves the change pending until Flush(),
    // while a typed write of CAppRegistry saves at once.
    ASSERT_TRUE(Registry::OpenKey(Registry::Root::CurrentUser, QLatin1String(UserKey) + QStringLiteral("/Test"), true,
                                  true, &key));
    ASSERT_TRUE(Registry::SetValue(key, QStringLiteral("Mine"), Registry::DWordValue(3)));
    ASSERT_TRUE(Registry::SetValue(key, QStringLiteral("Shared"), Registry::DWordValue(7)));

    ASSERT_EQ(::write(go[1], "x", 1), 1);
    ::close(go[1]);
    int status = 0;
    // Waiting for the child makes sure that its save is finished before the parent looks; status 0
    // says that its writes succeeded.
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    Registry::Value value;
    ASSERT_TRUE(Registry::QueryValue(key, QStringLiteral("Other"), &value)) << "seen while changes are pending";
    EXPECT_EQ(Registry::DWordOf(value), 2u);
    ASSERT_TRUE(Registry::QueryValue(key, QStringLiteral("Mine"), &value));
    EXPECT_EQ(Registry::DWordOf(value), 3u);

    // The saved result joins two sources: Other = 2 and Kept = 9 from the file, Mine = 3 from this
    // process, and for Shared the pending 7 over the 5 in the file.
    ASSERT_TRUE(Registry::Flush());
    const QJsonObject stored = StoredGroup();
    auto dword = [&](const char* name) { return stored.value(QLatin1String(name)).toObject().value("dword").toInt(); };
    EXPECT_EQ(dword("Other"), 2);
    EXPECT_EQ(dword("Kept"), 9) << "no stale copy";
    EXPECT_EQ(dword("Shared"), 7) << "the key this process changed wins";
    EXPECT_EQ(dword("Mine"), 3);
}

TEST_F(AppRegistryTest, ChangesOfAnotherProcessAreSeen)
{
    ASSERT_TRUE(m_registry.WriteInt(QStringLiteral("N"), 1, 0));
    m_registry.CloseAllKeys();
    QFile file(m_store.UserFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    // The text is edited in the layout the store writes, with one space after the colon. QSaveFile
    // then puts a new file in place of the old one.
    text.replace("\"dword\": 1", "\"dword\": 22");
    QSaveFile other(m_store.UserFile());
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write(text);
    ASSERT_TRUE(other.commit());
    OpenGroup();
    int n = 0;
    EXPECT_TRUE(m_registry.ReadInt(QStringLiteral("N"), &n, nullptr));
    EXPECT_EQ(n, 22);
}

// Another process saved within the clock's granularity: the file has the
// inode, time and size it had when this store last wrote it, but other
// content. Saving must still keep what the other process saved.
TEST_F(AppRegistryTest, ASaveKeepsAnotherProcesssChangeThatLeftTheFileStampAsItWas)
{
    ASSERT_TRUE(m_registry.WriteInt(QStringLiteral("N"), 1, 0));
    const QByteArray path = QFile::encodeName(m_store.UserFile());
    struct stat before {};
    ASSERT_EQ(::stat(path.constData(), &before), 0);
    QByteArray text;
    {
        QFile file(m_store.UserFile());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        text = file.readAll();
        ASSERT_TRUE(text.contains("\"dword\": 1"));
        // A digit for a digit keeps the size, and writing in place keeps the inode; QSaveFile
        // would have made a new one.
        text.replace("\"dword\": 1", "\"dword\": 7");
        file.seek(0);
        ASSERT_EQ(file.write(text), text.size());
    }
    // Writing moved the modification time, so the old times are set again. The file has to be
    // closed first, or a late flush would move them once more.
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);
    struct stat after {};
    ASSERT_EQ(::stat(path.constData(), &after), 0);
    ASSERT_EQ(after.st_ino, before.st_ino);
    ASSERT_EQ(after.st_size, before.st_size);

    // This save has to start from the file's content and not from the copy in memory, in which N
    // is still 1.
    ASSERT_TRUE(m_registry.WriteInt(QStringLiteral("Other"), 5, 0));
    m_registry.CloseAllKeys();
    EXPECT_EQ(StoredGroup().value(QStringLiteral("N")).toObject().value(QStringLiteral("dword")).toInt(), 7);
    EXPECT_EQ(StoredGroup().value(QStringLiteral("Other")).toObject().value(QStringLiteral("dword")).toInt(), 5);
}

// A settings file that exists but that this user may not read (left behind
// by a run under another account) may hold every setting: a write fails with
// a warning instead of replacing it with a file of one value, and the file is
// neither replaced nor moved. Run in a child process without the superuser's
// rights, which would read any file.
TEST_F(AppRegistryTest, ASettingsFileThatCannotBeReadIsNeverSavedOver)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QString folder = base.path() + QStringLiteral("/velorix");
    const QString file = folder + QStringLiteral("/settings.json");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray content = "{\n    \"Software/Korvane, Inc./Velorix/5/Test\": {\"Kept\": {\"dword\": 1}}\n}\n";
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    const bool superuser = ::geteuid() == 0;
    // QTemporaryDir makes its folder for the owner alone, so the base is opened for entering. The
    // inner folder lets others write: replacing the file would be possible, and it is the store's
    // own rule that has to prevent it.
    ASSERT_EQ(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    // For the superuser 0600 is enough, as the child turns into another account; an ordinary user
    // stays the owner, so the file loses its read right altogether.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), superuser ? 0600 : 0000), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Group rights go before the user id, because after setuid() the process may no longer
        // change its groups. Running in the child leaves the test program's own account as it was.
        if (superuser && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(base.path()));
        // Status 3 means that the test cannot be set up: the file is out of reach, or still
        // readable. The parent turns it into a skip rather than a failure.
        if (!QFileInfo::exists(file) || QFile(file).open(QIODevice::ReadOnly))
            ::_exit(3);
        testsupport::ScopedMessageCapture quiet;
        testsupport::ScopedModalAnswers answers;
        CAppRegistry store;
        const bool written = store.WriteGroupString(QStringLiteral("Test"), QStringLiteral("S"), QStringLiteral("x"));
        const bool warned = answers.Asked().size() == 1 && answers.Asked()[0].text.contains(file)
                            && answers.Asked()[0].text.contains(QStringLiteral("saves none over that file"));
        ::_exit(!written && warned ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3)
        GTEST_SKIP() << "no unprivileged account can reach the test folder";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write fails and the user is told";
    ::chmod(QFile::encodeName(file).constData(), 0600);
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), content);
    // The pattern matches both a copy set aside as .bad- and a temporary file left by saving.
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("settings.json.*")}, QDir::Files).isEmpty());
}

// The base class gives a German desktop, where 1.25 is written 1,25; the store must not follow
// that when it formats or parses.
class AppRegistryNumbers : public testsupport::GermanDesktopTest
{
protected:
    testsupport::ScopedSettingsStore m_store;
};

TEST_F(AppRegistryNumbers, DoublesAreWrittenAndReadWithADecimalPoint)
{
    CAppRegistry registry;
    ASSERT_TRUE(registry.OpenRoot(true, true));
    ASSERT_TRUE(registry.CreateKey(QStringLiteral("Test"), true, true));
    ASSERT_TRUE(registry.WriteDouble(QStringLiteral("D"), 1.25, 0.0));
    QString text;
    ASSERT_TRUE(registry.ReadString(QStringLiteral("D"), text, QString()));
    EXPECT_EQ(text, QStringLiteral("1.25000000E+00"));
    double value = 0;
    EXPECT_TRUE(registry.ReadDouble(QStringLiteral("D"), &value, nullptr));
    EXPECT_EQ(value, 1.25);
}

TEST(GlobalAppRegistry, IsOneStoreOwnedByTheApplicationUntilDeleted)
{
    CAppRegistry* store = GlobalAppRegistry();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(GlobalAppRegistry(), store);
    // The application is the parent, so it deletes the store at the end if DeleteAppRegistry() has
    // not.
    EXPECT_EQ(store->parent(), QCoreApplication::instance());
    // Starts after the first store exists, so the creation message found below comes from the
    // second one.
    testsupport::ScopedMessageCapture capture;
    DeleteAppRegistry();
    EXPECT_TRUE(capture.Contains(QStringLiteral("Destroying CAppRegistry")));
    EXPECT_NE(GlobalAppRegistry(), nullptr);
    EXPECT_TRUE(capture.Contains(QStringLiteral("Creating CAppRegistry")));
}

} // namespace
