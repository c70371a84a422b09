// The builder's current fragment: read on first use, the hot atom the user
// chose kept in the builder settings for a table fragment and in the file for
// a custom one, and what each setter saves and clears.

#include "dialogs/builder/fragment.h"

#include "dialogs/builder/builderdata.h"
#include "dialogs/preferences/prefdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"

#include "testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Ethanol with an open valence on the first carbon, which is therefore the
// default hot atom (tag 1).
const QByteArray Ethyl = "Ethyl\n"
                         "5\n"
                         "6 0 0 0\n"
                         "6 1.5 0 0\n"
                         "8 2.0 1.3 0\n"
                         "1 2.9 1.3 0\n"
                         "-1 -0.9 0 0\n"
                         "4\n1 2 1\n2 3 1\n3 4 1\n1 5 1\n";

// A new fixture object, with its own settings store and folder, is built for each test. The tests
// describe an item, load its molecule, move the hot atom, then cause a save and look for the
// result in the settings or in the file's bytes.
class FragmentTest : public ::testing::Test
{
protected:
    // Runs before the fixture's members are destroyed, so m_Store is still in place when the
    // default builder settings are written back.
    void TearDown() override
    {
        CBuilderData data;
        data.SetDefaults(true);
        data.SaveRegData(false);
    }

    // WriteOnly truncates, so a second call with the same name replaces the whole file. The QFile
    // closes on return, which flushes the text before the caller uses the path.
    QString Write(const QString& name, const QByteArray& text)
    {
        const QString path = m_Dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    // Opened without the Text flag, so line ends arrive unchanged and comparisons are exact to the
    // byte.
    QByteArray Read(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // Describes an item in the builder action's order.
    static void Describe(CFragment& fragment, const QString& kind, const QString& name, const QString& file)
    {
        // The kind and name go in before the path. When an item is replaced, its hot atom has to
        // be saved under the old path, so that save must come before SetFileName takes the new
        // one.
        fragment.SetKind(kind);
        fragment.SetName(name, name);
        fragment.SetDescription(name);
        fragment.SetFileName(file);
        fragment.SetElement(0);
        fragment.SetPixmap(QPixmap());
        fragment.SetLabel(name);
    }

    // Tags count from 1 and list positions from 0, so the first atom, at position 0, gives tag 1.
    static int HotTag(CMolecule* molecule)
    {
        const CAtomList* atoms = molecule->GetAtomList();
        return atoms->IndexOf(atoms->FindHotAtom(), false) + 1;
    }

    testsupport::ScopedSettingsStore m_Store;
    QTemporaryDir m_Dir;
};

TEST_F(FragmentTest, TableFragmentHotAtomIsStoredRestoredAndRemoved)
{
    ASSERT_NE(GlobalPrefData(), nullptr);
    // Both files hold the same bytes and differ just in path, so a hot atom other than the default
    // can't come from the file's text.
    const QString ethyl = Write(QStringLiteral("ethyl.frg"), Ethyl);
    const QString other = Write(QStringLiteral("other.frg"), Ethyl);
    CFragment fragment;
    EXPECT_EQ(fragment.objectName(), QStringLiteral("builder_action_fragment"));
    Describe(fragment, QStringLiteral("ring"), QStringLiteral("Ethyl"), ethyl);
    CMolecule* molecule = fragment.GetMolecule();
    ASSERT_NE(molecule, nullptr);
    EXPECT_TRUE(fragment.IsLoaded());
    EXPECT_EQ(HotTag(molecule), 1);

    // Tag 3 is the oxygen, the third atom line of Ethyl. No save is asked for here; describing the
    // next item has to trigger it.
    molecule->GetAtomList()->SetHotAtomByTag(3);
    Describe(fragment, QStringLiteral("ring"), QStringLiteral("Other"), other);
    EXPECT_FALSE(fragment.IsLoaded());
    // The entry is the kind, the path and the hot atom's tag joined by "_;_". It names ethyl's
    // path although the fragment already describes the other file.
    EXPECT_EQ(CBuilderData::FragmentList(), QStringList({ QStringLiteral("ring_;_") + ethyl + QStringLiteral("_;_3") }));
    EXPECT_EQ(m_Store.ValueNames(QStringLiteral("Builder/Fragment Data")),
              QStringList({ "Fragment 0", "Number of Fragments" }));

    // Loading the other fragment puts ethyl's molecule out of use, so the tag 3 found below must
    // come from the stored entry and not from memory.
    ASSERT_NE(fragment.GetMolecule(), nullptr);
    Describe(fragment, QStringLiteral("ring"), QStringLiteral("Ethyl"), ethyl);
    molecule = fragment.GetMolecule();
    ASSERT_NE(molecule, nullptr);
    EXPECT_EQ(HotTag(molecule), 3);

    // Back to the default: the entry goes.
    molecule->GetAtomList()->SetHotAtomByTag(1);
    fragment.Save();
    EXPECT_TRUE(CBuilderData::FragmentList().isEmpty());
    // The count value goes together with the last entry; it does not stay behind as a zero.
    EXPECT_TRUE(m_Store.ValueNames(QStringLiteral("Builder/Fragment Data")).isEmpty());
}

TEST_F(FragmentTest, PickingTheSameCustomItemAgainRewritesItsHotAtom)
{
    const QString path = Write(QStringLiteral("custom.frg"), Ethyl);
    CFragment fragment;
    Describe(fragment, QStringLiteral("custom"), QStringLiteral("Mine"), path);
    CMolecule* molecule = fragment.GetMolecule();
    ASSERT_NE(molecule, nullptr);
    molecule->GetAtomList()->SetHotAtomByTag(2);

    // Nothing in the description differs, yet the hot atom must still be written. The molecule
    // stays loaded, unlike after a change to another item.
    Describe(fragment, QStringLiteral("custom"), QStringLiteral("Mine"), path);
    EXPECT_TRUE(fragment.IsLoaded());
    const QList<QByteArray> lines = Read(path).split('\n');
    // Describe passes one text as description, name and label, so the header holds it three times
    // in place of the file's first line, "Ethyl".
    EXPECT_EQ(lines.at(0), QByteArray("Mine_;_Mine_;_Mine"));
    EXPECT_TRUE(lines.at(3).endsWith(" HOT")); // the second atom
    EXPECT_EQ(Read(path).count(" HOT"), 1);
    // A custom fragment keeps its hot atom in its own file, so the settings get no entry.
    EXPECT_TRUE(CBuilderData::FragmentList().isEmpty());

    // Read again, the file's own mark names the hot atom.
    fragment.Invalidate();
    // Invalidate dropped the molecule, so this call reads the file again. A lost mark would show
    // as the default tag 1.
    ASSERT_NE(fragment.GetMolecule(), nullptr);
    EXPECT_EQ(HotTag(fragment.GetMolecule()), 2);

    // After the library changed the file, a save writes nothing back.
    fragment.Invalidate();
    // The order matters: the molecule is dropped first, then the file changes, then Save runs.
    // With the old molecule still held, Save could put its five atoms over this single one.
    const QByteArray rewritten = "Rewritten\n1\n6 0 0 0\n0\n";
    Write(QStringLiteral("custom.frg"), rewritten);
    fragment.Save();
    EXPECT_EQ(Read(path), rewritten);
}

TEST_F(FragmentTest, EmptyNameSavesNothingButClearsLoaded)
{
    const QString path = Write(QStringLiteral("custom.frg"), Ethyl);
    CFragment fragment;
    Describe(fragment, QStringLiteral("custom"), QStringLiteral("Mine"), path);
    ASSERT_NE(fragment.GetMolecule(), nullptr);
    // Leaves a change waiting, so that a save would show as a HOT mark and a new header in the
    // file.
    fragment.GetMolecule()->GetAtomList()->SetHotAtomByTag(2);
    fragment.SetName(QString(), QStringLiteral("Mine"));
    EXPECT_FALSE(fragment.IsLoaded());
    EXPECT_EQ(Read(path), Ethyl);
}

TEST_F(FragmentTest, VanishedCustomFileIsReportedAndNotMadeAgain)
{
    const QString path = Write(QStringLiteral("custom.frg"), Ethyl);
    CFragment fragment;
    Describe(fragment, QStringLiteral("custom"), QStringLiteral("Mine"), path);
    ASSERT_NE(fragment.GetMolecule(), nullptr);
    // Removed after loading, so the fragment still holds a molecule that Save would want to write.
    ASSERT_TRUE(QFile::remove(path));
    // Must exist before Save, since the message expected from it is looked up in this object.
    testsupport::ScopedModalAnswers answers;
    fragment.Save();
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Updating Fragment"));
    EXPECT_EQ(answers.Asked()[0].text,
              QStringLiteral("Cannot open the following fragment file for updating:\n\n     ") + path);
    // Opening a missing file for writing would normally create it, hence the check that no new
    // file appeared.
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(FragmentTest, UnreadableFileGivesNoMolecule)
{
    CFragment fragment;
    EXPECT_EQ(fragment.GetMolecule(), nullptr); // no file
    testsupport::ScopedModalAnswers answers;
    // Now a path is set but nothing is there to read. The test asks for a null molecule and a
    // fragment that is not loaded, and leaves open whether a message is shown.
    fragment.SetFileName(m_Dir.filePath(QStringLiteral("none.frg")));
    EXPECT_EQ(fragment.GetMolecule(), nullptr);
    EXPECT_FALSE(fragment.IsLoaded());
}

} // namespace
