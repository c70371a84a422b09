// The custom fragment window over temporary libraries: groups and fragments
// in the order their order files give, the order written back, libraries of
// the old layout converted (and a foreign name refused), the default library
// in the user's data folder, fragments written from a molecule, the window's
// place and size, its stored look, the builder's questions and switching
// libraries.

#include "dialogs/builder/customfragmentdialog.h"
#include "fragmentlibraryfiles.h"

#include "main/app/appregistry.h"
#include "main/window/windowplacement.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/listview.h"
#include "utils/widgets/popupmenu.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

namespace {

// Runs the custom fragment window on libraries built in a temporary folder. A test writes fragment
// files and stores the library paths in the settings, then constructs the dialog, which reads
// both; the list is flattened to one string for comparison, and files or settings written back are
// read from disk or store. Order files are written at OK, on a library switch and on destruction,
// so several tests depend on when the dialog dies. Body is what follows the header line of a
// fragment file; its second atom carries the HOT mark.
const QByteArray Body = "2\n6 0 0 0\n1 1.09 0 0 HOT\n1\n1 2 1\nZ-Matrix\n1\n2 1\n";

class CustomFragmentTest : public ::testing::Test
{
protected:
    // The window geometry is remembered outside any one dialog, so a size left by one test would
    // otherwise reach the next. It is forgotten on both sides of a test to protect tests of other
    // suites as well.
    void SetUp() override { CCustomFragmentDialog::ForgetWindowGeometry(); }
    void TearDown() override { CCustomFragmentDialog::ForgetWindowGeometry(); }

    QString Root() const { return m_Dir.path(); }
    QString Path(const QString& relative) const { return m_Dir.filePath(relative); }

    // A file; age in seconds before now sets the reading order (newest first).
    QString Write(const QString& relative, const QByteArray& text, int age = 0)
    {
        return fragmentlibrary::WriteAgedFile(Path(relative), text, age);
    }
    // The header gets a description and a name joined by "_;_" but no label, so name "x" gives
    // "desc x_;_x".
    QString Fragment(const QString& relative, const QString& name, int age)
    {
        return Write(relative, "desc " + name.toUtf8() + "_;_" + name.toUtf8() + "\n" + Body, age);
    }
    static QByteArray Read(const QString& path) { return fragmentlibrary::ReadWholeFile(path); }
    // The dialog reads these settings while it is constructed, so they must be stored first. The
    // list of paths is one string joined by "_;_"; the current library is a separate entry.
    static void StoreLibraries(const QStringList& paths, const QString& current)
    {
        CAppRegistry* store = GlobalAppRegistry();
        store->WriteGroupString(QStringLiteral("Builder"), QStringLiteral("Custom Fragment Library Paths"),
                                paths.join(QStringLiteral("_;_")));
        store->WriteGroupString(QStringLiteral("Builder"), QStringLiteral("Current Custom Fragment Library Path"),
                                current);
    }
    // Makes the temporary folder itself the only library. The dialog has no parent, so the
    // returned pointer owns it and a test can end its life early with reset(). A second call in
    // the same test meets the files and the geometry the first dialog left.
    std::unique_ptr<CCustomFragmentDialog> Open()
    {
        StoreLibraries({Root()}, Root());
        return std::make_unique<CCustomFragmentDialog>(nullptr, "customfragment_dialog", Qt::Window);
    }
    // Group texts and, under each, the fragment names: "./:a,b|g:c".
    static QString Rows(const CCustomFragmentDialog& dialog)
    {
        QStringList groups;
        // Group names are in column 0 of the top rows, fragment names in column 1 of their
        // children. A group without fragments still gives its name and a colon.
        TListView* list = dialog.ListView();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* group = list->topLevelItem(i);
            QStringList names;
            for (int j = 0; j < group->childCount(); ++j)
                names << group->child(j)->text(1);
            groups << group->text(0) + QLatin1Char(':') + names.join(QLatin1Char(','));
        }
        return groups.join(QLatin1Char('|'));
    }

    testsupport::ScopedSettingsStore m_Settings;
    QTemporaryDir m_Dir;
};

// ---- Reading a library

TEST_F(CustomFragmentTest, EmptyRootGivesOnlyTheTopRowSelected)
{
    auto dialog = Open();
    // The library's own folder is a row even when it holds nothing. Selecting it yields no
    // fragment, hence index -1 and an empty name.
    EXPECT_EQ(Rows(*dialog), QStringLiteral("./:"));
    EXPECT_TRUE(dialog->ListView()->topLevelItem(0)->isSelected());
    EXPECT_EQ(dialog->CurrentFragmentIndex(), -1);
    EXPECT_EQ(dialog->CurrentFragmentName(true), QString());
    EXPECT_TRUE(dialog->HasValidLibrary());
}

TEST_F(CustomFragmentTest, OrderFilesOrderGroupsAndFragmentsAndHandAddedOnesFollow)
{
    // By age alone y (10 seconds) would come before x (50 seconds). The root's order file names
    // x.frg, so x goes first and the unlisted y follows.
    Fragment(QStringLiteral("x.frg"), QStringLiteral("x"), 50);
    Fragment(QStringLiteral("y.frg"), QStringLiteral("y"), 10);
    // Groups "A" and "a" are two.
    Fragment(QStringLiteral("A/p.frg"), QStringLiteral("Ap"), 10);
    Fragment(QStringLiteral("a/p.frg"), QStringLiteral("p"), 30);
    Fragment(QStringLiteral("a/q.frg"), QStringLiteral("q"), 40);
    Fragment(QStringLiteral("a/r.frg"), QStringLiteral("r"), 0); // added by hand, newest
    Fragment(QStringLiteral("a/.h.frg"), QStringLiteral("h"), 60);
    // An order file alone makes a folder a group, even without fragments. The "junk" folder has
    // neither and is left out, and so is "deep", whose only fragment lies one level too far down.
    Write(QStringLiteral("empty/IsFragmentDir"), "");
    Write(QStringLiteral("junk/notes.txt"), "not a fragment\n");
    Fragment(QStringLiteral("deep/deeper/z.frg"), QStringLiteral("z"), 0);
    // A stale group name and Windows line ends are ignored.
    Write(QStringLiteral("IsFragmentDir"), "gone\r\na\r\nempty\r\n  x.frg  \r\n");
    // r.frg is missing from this list, so it goes last although it is the newest. The listed
    // .h.frg shows that hidden files count as fragments too.
    Write(QStringLiteral("a/IsFragmentDir"), "q.frg\np.frg\n.h.frg\n");

    auto dialog = Open();
    EXPECT_EQ(Rows(*dialog), QStringLiteral("./:x,y|a:q,p,h,r|empty:|A:Ap"));
    EXPECT_EQ(dialog->GroupPaths(),
              (QStringList{Root(), Path(QStringLiteral("a")), Path(QStringLiteral("empty")), Path(QStringLiteral("A"))}));
    // Records are numbered through all groups in list order: x 0, y 1, q 2, p 3, h 4, r 5, Ap 6.
    // The third child of group "a" is therefore 2 + 2 = 4, and a group row has no number.
    ASSERT_EQ(dialog->Records().size(), 7);
    EXPECT_EQ(dialog->Records().at(5).m_Path, Path(QStringLiteral("a/r.frg")));
    EXPECT_EQ(dialog->FragmentNames(true),
              (QStringList{"x", "y", "a/q", "a/p", "a/h", "a/r", "A/Ap"}));
    EXPECT_EQ(dialog->FragmentNames(false), (QStringList{"x", "y", "q", "p", "h", "r", "Ap"}));
    // The first fragment of the first group with fragments is current.
    EXPECT_EQ(dialog->CurrentFragmentIndex(), 0);
    EXPECT_EQ(dialog->CurrentFragmentDescription(), QStringLiteral("desc x"));
    EXPECT_EQ(dialog->FragmentIndex(dialog->ListView()->topLevelItem(1)->child(2)), 4);
    EXPECT_EQ(dialog->FragmentIndex(dialog->ListView()->topLevelItem(1)), -1);
}

TEST_F(CustomFragmentTest, OrderFilesAreWrittenAtOkAndWhenTheWindowGoes)
{
    Fragment(QStringLiteral("x.frg"), QStringLiteral("x"), 20);
    Fragment(QStringLiteral("y.frg"), QStringLiteral("y"), 10);
    Fragment(QStringLiteral("g/p.frg"), QStringLiteral("p"), 10);
    Fragment(QStringLiteral("g/q.frg"), QStringLiteral("q"), 20);
    auto dialog = Open();
    // Without order files the newest comes first: y at 10 seconds before x at 20, and p before q
    // in the group.
    EXPECT_EQ(Rows(*dialog), QStringLiteral("./:y,x|g:p,q"));
    // Opening a library only reads it; the order reaches the disk no earlier than OK.
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("IsFragmentDir"))));
    QSignalSpy done(dialog.get(), &CCustomFragmentDialog::DoneSignal);
    dialog->OkaySlot();
    EXPECT_EQ(done.count(), 1);
    // One file holds both kinds of name, groups first and fragments after them. The root row "./"
    // is not written.
    EXPECT_EQ(Read(Path(QStringLiteral("IsFragmentDir"))), "g\ny.frg\nx.frg\n");
    EXPECT_EQ(Read(Path(QStringLiteral("g/IsFragmentDir"))), "p.frg\nq.frg\n");

    // The order survives the end of the program even without a close.
    QFile::remove(Path(QStringLiteral("g/IsFragmentDir")));
    // The group's order file was removed after OK had written it, so its return can only come from
    // the destructor.
    dialog.reset();
    EXPECT_EQ(Read(Path(QStringLiteral("g/IsFragmentDir"))), "p.frg\nq.frg\n");
}

// A folder reached twice (a linked group folder, a link back to the root) is
// one group: its fragments are listed once and its order file keeps its order.
TEST_F(CustomFragmentTest, LinkedFolderIsOneGroupAndKeepsItsOrder)
{
    Fragment(QStringLiteral("x.frg"), QStringLiteral("x"), 0);
    Fragment(QStringLiteral("a/p.frg"), QStringLiteral("p"), 0);
    Fragment(QStringLiteral("a/q.frg"), QStringLiteral("q"), 10);
    Write(QStringLiteral("IsFragmentDir"), "a\nx.frg\n");
    Write(QStringLiteral("a/IsFragmentDir"), "q.frg\np.frg\n");
    // Read before the folders they name.
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("a")), Path(QStringLiteral("0linked"))));
    ASSERT_TRUE(QFile::link(Root(), Path(QStringLiteral("0self"))));

    auto dialog = Open();
    // The links must neither appear as groups of their own nor make x, p or q show up a second
    // time.
    EXPECT_EQ(Rows(*dialog), QStringLiteral("./:x|a:q,p"));
    dialog->OkaySlot();
    EXPECT_EQ(Read(Path(QStringLiteral("a/IsFragmentDir"))), "q.frg\np.frg\n");
    // Had the links counted as groups, "0linked" or "0self" would have been added to this list.
    EXPECT_EQ(Read(Path(QStringLiteral("IsFragmentDir"))), "a\nx.frg\n");
}

// An order file is a name list of ours: a link in its place is replaced, not
// written through (the linked file stays as it was), a plain order file keeps
// its permissions, and a pipe or an endless device in its place is not read.
TEST_F(CustomFragmentTest, OrderFilesAreNeverWrittenThroughLinksNorReadFromDevices)
{
    Fragment(QStringLiteral("x.frg"), QStringLiteral("x"), 10);
    Fragment(QStringLiteral("y.frg"), QStringLiteral("y"), 0);
    Fragment(QStringLiteral("a/p.frg"), QStringLiteral("p"), 10);
    Fragment(QStringLiteral("a/q.frg"), QStringLiteral("q"), 0);
    Fragment(QStringLiteral("b/r.frg"), QStringLiteral("r"), 0);
    Fragment(QStringLiteral("c/s.frg"), QStringLiteral("s"), 0);
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("precious"));
    {
        QFile file(outside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The first line is a usable entry: p is older than q, so "a:p,q" below shows that the
        // list was read through the link. The second line would be lost if the order were written
        // through it.
        file.write("p.frg\nmy own text\n");
    }
    ASSERT_TRUE(QFile::link(outside, Path(QStringLiteral("a/IsFragmentDir"))));
    // Reading this device to its end would never finish, and opening the pipe below for reading
    // would wait for a writer, so a wrong attempt shows as a hanging test.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), Path(QStringLiteral("b/IsFragmentDir"))));
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path(QStringLiteral("c/IsFragmentDir"))).constData(), 0600), 0);
    Write(QStringLiteral("IsFragmentDir"), "a\nb\nc\nx.frg\n");
    // A mode other than the usual default, so that a file created anew with default permissions
    // would be noticed after OK.
    ASSERT_TRUE(QFile::setPermissions(Path(QStringLiteral("IsFragmentDir")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));

    auto dialog = Open();
    // The linked file is read like any order file.
    EXPECT_EQ(Rows(*dialog), QStringLiteral("./:x,y|a:p,q|b:r|c:s"));
    dialog->OkaySlot();
    EXPECT_EQ(Read(outside), "p.frg\nmy own text\n");
    // The link, the device link and the pipe must each have given way to a regular file.
    for (const QString& group : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
        const QFileInfo order(Path(group + QStringLiteral("/IsFragmentDir")));
        EXPECT_TRUE(order.isFile() && !order.isSymLink()) << group.toStdString();
    }
    EXPECT_EQ(Read(Path(QStringLiteral("a/IsFragmentDir"))), "p.frg\nq.frg\n");
    EXPECT_EQ(Read(Path(QStringLiteral("c/IsFragmentDir"))), "s.frg\n");
    EXPECT_EQ(Read(Path(QStringLiteral("IsFragmentDir"))), "a\nb\nc\nx.frg\ny.frg\n");
    // Qt reports the rights of the current user next to those of the owner, so the owner's read
    // and write appear twice. The mode is still the one set above.
    EXPECT_EQ(QFileInfo(Path(QStringLiteral("IsFragmentDir"))).permissions(),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
    // Writing must leave no companion file behind, that is, none whose name goes on after
    // "IsFragmentDir.".
    EXPECT_EQ(QDir(Root()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("IsFragmentDir.")),
              QStringList());
}

// ---- Libraries of the old layout

struct ConversionCase
{
    const char* name;
    const char* thirdFile; // the third item's file name in the table
    bool converted;
};

class ConversionTest : public CustomFragmentTest, public ::testing::WithParamInterface<ConversionCase>
{
};

TEST_P(ConversionTest, TableItemsBecomeHeaderLinesOnlyInsideTheFolder)
{
    const ConversionCase& c = GetParam();
    Write(QStringLiteral("old/fragments/one.frg"), "first description\n" + Body);
    Write(QStringLiteral("old/fragments/two.frg"), "second\n" + Body);
    Write(QStringLiteral("old/fragments/3.frg"), "third\n" + Body);
    const QString outside = Write(QStringLiteral("outside.frg"), "outside\n" + Body);
    // Each item line gives name, label and file. The three lines cover double quotes, single
    // quotes and none; inside double quotes an apostrophe is plain text, so "Et's" comes through
    // whole. Only the third file name varies between the cases.
    Write(QStringLiteral("old/customfrag.ftb"),
          QByteArray("\nnItems = 3 defaultItem = 0\n"
                     "\"Methyl group\" 'Me' one.frg\n"
                     "Ethyl \"Et's\" \"two.frg\"\n"
                     "Third T ")
              + c.thirdFile + "\n");
    const QString old = Path(QStringLiteral("old"));
    ASSERT_TRUE(CCustomFragmentDialog::IsUnconvertedLibrary(old));

    EXPECT_EQ(CCustomFragmentDialog::ConvertOldLibrary(old), c.converted);
    // Converted or not, the folder is now a library and is not tried again.
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("old/fragments/IsFragmentDir"))));
    EXPECT_FALSE(CCustomFragmentDialog::IsUnconvertedLibrary(old));
    // Holds in every case, including the one whose table names this very file.
    EXPECT_EQ(Read(outside), "outside\n" + Body);
    if (c.converted) {
        // The name and the label from the table are appended to the description already in the
        // file: "first description" becomes "first description_;_Methyl group_;_Me".
        EXPECT_EQ(Read(Path(QStringLiteral("old/fragments/one.frg"))), "first description_;_Methyl group_;_Me\n" + Body);
        EXPECT_EQ(Read(Path(QStringLiteral("old/fragments/two.frg"))), "second_;_Ethyl_;_Et's\n" + Body);
        EXPECT_EQ(Read(Path(QStringLiteral("old/fragments/3.frg"))), "third_;_Third_;_T\n" + Body);
    } else {
        // Conversion is all or nothing: one bad item leaves even the files of the good items
        // before it untouched.
        EXPECT_EQ(Read(Path(QStringLiteral("old/fragments/one.frg"))), "first description\n" + Body);
        EXPECT_EQ(Read(Path(QStringLiteral("old/fragments/two.frg"))), "second\n" + Body);
    }
}

// Seen from old/fragments, "../../outside.frg" is a file that does exist, so that row is refused
// for leaving the folder and not for a missing file. A name with a folder in it is refused as
// well.
INSTANTIATE_TEST_SUITE_P(
    Tables, ConversionTest,
    ::testing::Values(ConversionCase{"present", "3.frg", true},
                      ConversionCase{"missing", "three.frg", false},
                      ConversionCase{"parent", "../../outside.frg", false},
                      ConversionCase{"separator", "sub/one.frg", false}),
    [](const ::testing::TestParamInfo<ConversionCase>& info) { return std::string(info.param.name); });

TEST_F(CustomFragmentTest, LegacySettingIsConvertedAndPutFirst)
{
    Write(QStringLiteral("old/fragments/one.frg"), "d\n" + Body);
    Write(QStringLiteral("old/customfrag.ftb"), "nItems = 1 defaultItem = 0\nOne O one.frg\n");
    // The older setting names the folder that holds the table. The dialog converts it during
    // construction and from then on lists its "fragments" subfolder as the library.
    GlobalAppRegistry()->WriteGroupString(QStringLiteral("General Preferences"),
                                          QStringLiteral("Custom Fragment Directory"), Path(QStringLiteral("old")));
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("lib"))));
    StoreLibraries({Path(QStringLiteral("lib"))}, Path(QStringLiteral("lib")));
    CCustomFragmentDialog dialog(nullptr, "customfragment_dialog", Qt::Window);
    const QString converted = Path(QStringLiteral("old")) + QStringLiteral("/fragments");
    EXPECT_EQ(dialog.LibraryBox()->stringList(), (QStringList{converted, Path(QStringLiteral("lib"))}));
    // The converted library becomes current although the settings named "lib" as the current one.
    EXPECT_EQ(dialog.LibraryBox()->currentText(), converted);
    EXPECT_EQ(Rows(dialog), QStringLiteral("./:One"));
    QString stored;
    GlobalAppRegistry()->ReadGroupString(QStringLiteral("Builder"), QStringLiteral("Custom Fragment Library Paths"),
                                         stored);
    // The stored list is rewritten at once, with the converted library in front.
    EXPECT_EQ(stored, converted + QStringLiteral("_;_") + Path(QStringLiteral("lib")));
}

// ---- Known libraries

TEST_F(CustomFragmentTest, WithoutLibrariesADefaultOneIsMadeInTheUsersDataFolder)
{
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    // Must be set before the dialog is constructed, because the default library is made there. The
    // variable belongs to the whole process, so the former value is put back after the dialog has
    // gone.
    qputenv("XDG_DATA_HOME", QFile::encodeName(Path(QStringLiteral("data"))));
    // A stored library that is gone is dropped.
    StoreLibraries({Path(QStringLiteral("gone"))}, Path(QStringLiteral("gone")));
    {
        CCustomFragmentDialog dialog(nullptr, "customfragment_dialog", Qt::Window);
        const QStringList libraries = dialog.LibraryBox()->stringList();
        ASSERT_EQ(libraries.size(), 1);
        const QFileInfo library(libraries.first());
        EXPECT_TRUE(library.isDir());
        EXPECT_EQ(library.absolutePath(), Path(QStringLiteral("data/velorix")));
        EXPECT_TRUE(library.fileName().startsWith(QLatin1String("fragments-")));
        // The mask covers the group and other bits of Qt's permission value, so the folder holding
        // the default library must be open to its owner only.
        EXPECT_EQ(QFileInfo(library.absolutePath()).permissions() & 0x0077, QFileDevice::Permissions());
        EXPECT_EQ(Rows(dialog), QStringLiteral("./:"));
        QString stored;
        GlobalAppRegistry()->ReadGroupString(QStringLiteral("Builder"),
                                             QStringLiteral("Current Custom Fragment Library Path"), stored);
        // The new library is stored as the current one, replacing the path that no longer exists.
        EXPECT_EQ(stored, libraries.first());
    }
    qputenv("XDG_DATA_HOME", previous);
}

TEST_F(CustomFragmentTest, SwitchingLibrariesWritesTheOldOrderAndStoresTheChoice)
{
    Fragment(QStringLiteral("one/x.frg"), QStringLiteral("x"), 0);
    Fragment(QStringLiteral("two/g/y.frg"), QStringLiteral("y"), 0);
    const QString one = Path(QStringLiteral("one"));
    const QString two = Path(QStringLiteral("two"));
    StoreLibraries({one, two}, two);
    CCustomFragmentDialog dialog(nullptr, "customfragment_dialog", Qt::Window);
    EXPECT_EQ(dialog.LibraryBox()->currentText(), two);
    // The root row has no fragments, so the current fragment comes from the next group that has
    // one, here g/y.
    EXPECT_EQ(Rows(dialog), QStringLiteral("./:|g:y"));
    EXPECT_EQ(dialog.CurrentFragmentName(true), QStringLiteral("g/y"));

    QSignalSpy changed(&dialog, &CCustomFragmentDialog::FragmentChangedSignal);
    dialog.LibraryBox()->setCurrentIndex(0);
    // The slot is called directly after the box is set. The single signal counted below covers
    // both calls, so the switch is announced once.
    dialog.LibsSlot(0);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(Rows(dialog), QStringLiteral("./:x"));
    // Leaving a library writes its order, though neither OK nor the destructor has run yet.
    EXPECT_EQ(Read(two + QStringLiteral("/IsFragmentDir")), "g\n");
    QString stored;
    GlobalAppRegistry()->ReadGroupString(QStringLiteral("Builder"),
                                         QStringLiteral("Current Custom Fragment Library Path"), stored);
    EXPECT_EQ(stored, one);
}

// ---- Writing a molecule as a fragment

TEST_F(CustomFragmentTest, WrittenMoleculeMarksItsFirstAtomHot)
{
    CMolecule molecule;
    // The source marks its second atom HOT, so the mark found on the first atom further down comes
    // from the writing and is not copied.
    ASSERT_TRUE(molecule.ReadFragmentFile(0, Write(QStringLiteral("source.frg"), "s\n" + Body)));
    const QString target = Path(QStringLiteral("lib/new.frg"));
    QDir().mkpath(Path(QStringLiteral("lib")));
    // The blanks around the path must be trimmed, or the file would not be found under the plain
    // target name.
    CCustomFragmentDialog::WriteMoleculeFragment(&molecule, QStringLiteral("  ") + target + QStringLiteral(" "),
                                                 QStringLiteral("N"), QStringLiteral("D"), QStringLiteral("L"));
    const QList<QByteArray> lines = Read(target).split('\n');
    ASSERT_GE(lines.size(), 4);
    // The arguments come as name, description, label, but the header line starts with the
    // description: "D_;_N_;_L".
    EXPECT_EQ(lines.at(0), "D_;_N_;_L");
    EXPECT_EQ(lines.at(1), "2");
    EXPECT_TRUE(lines.at(2).endsWith(" HOT"));
    EXPECT_FALSE(lines.at(3).contains("HOT"));
    const CFragmentData record(target);
    EXPECT_EQ(record.m_Label, QStringLiteral("L"));

    // Records the message raised by the failing write below. The folder is missing and is not
    // created, so the file cannot be opened and the user is told.
    testsupport::ScopedModalAnswers answers;
    CCustomFragmentDialog::WriteMoleculeFragment(&molecule, Path(QStringLiteral("missing/dir/f.frg")),
                                                 QStringLiteral("N"), QStringLiteral("D"), QStringLiteral("L"));
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked().front().caption, QStringLiteral("Saving Custom Fragment"));
    EXPECT_TRUE(answers.Asked().front().text.startsWith(
        QStringLiteral("Cannot open the following custom fragment file for writing:")));
}

// ---- The window

TEST_F(CustomFragmentTest, FirstShowIsAtTheDesktopCornerAndOkKeepsThePlace)
{
    const QRect desktop = DesktopAvailableRect();
    {
        auto dialog = Open();
        dialog->show();
        // With nothing remembered or stored, the window opens at its built-in size in the top left
        // corner of the available area.
        EXPECT_EQ(dialog->size(), QSize(400, 300));
        EXPECT_EQ(dialog->pos(), desktop.topLeft());
        dialog->move(desktop.left() + 30, desktop.top() + 40);
        dialog->resize(520, 410);
        // Uses the real button, so its connection is tested along with the slot. The first dialog
        // is destroyed at the end of this block, and the second has to get its place from what was
        // remembered.
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ok_button")), Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
    }
    auto dialog = Open();
    dialog->show();
    EXPECT_EQ(dialog->size(), QSize(520, 410));
    EXPECT_EQ(dialog->pos(), QPoint(desktop.left() + 30, desktop.top() + 40));

    // Puts the remembered geometry into the settings, as text; 520 is the width given by the
    // resize above.
    CCustomFragmentDialog::SaveCustomFragmentWindowGeometry();
    QString width;
    GlobalAppRegistry()->ReadGroupString(QStringLiteral("Builder/Custom Fragments Window"), QStringLiteral("Width"),
                                         width);
    EXPECT_EQ(width, QStringLiteral("520"));
}

TEST_F(CustomFragmentTest, AStoredSizeBeyondAnyScreenIsCutToTheAvailableArea)
{
    // A damaged store: such a window could not get its drawing buffers.
    const QString group = QStringLiteral("Builder/Custom Fragments Window");
    GlobalAppRegistry()->WriteGroupString(group, QStringLiteral("Width"), QStringLiteral("100000"));
    // The largest 32-bit signed integer, so adding even one to it as an int would overflow. The
    // width is merely far too big; both must end at the available area.
    GlobalAppRegistry()->WriteGroupString(group, QStringLiteral("Height"), QStringLiteral("2147483647"));
    auto dialog = Open();
    EXPECT_EQ(dialog->sizeHint(), DesktopAvailableRect().size());
}

struct LookCase
{
    const char* key;
    const char* value;
    bool grid;
    bool textChanged;
};

class StoredLookTest : public CustomFragmentTest, public ::testing::WithParamInterface<LookCase>
{
};

TEST_P(StoredLookTest, StoredValuesApplyOnlyWhenValid)
{
    GlobalAppRegistry()->WriteGroupString(QStringLiteral("Builder/Custom Fragments Window"),
                                          QLatin1String(GetParam().key), QLatin1String(GetParam().value));
    // Taken from a fresh list view, since the default text colour depends on the platform and its
    // palette.
    const QColor builtIn = TListView().palette().color(QPalette::Active, QPalette::Text);
    auto dialog = Open();
    EXPECT_EQ(dialog->ListView()->ShowGrid(), GetParam().grid);
    const QColor text = dialog->ListView()->palette().color(QPalette::Active, QPalette::Text);
    EXPECT_EQ(text != builtIn, GetParam().textChanged);
}

// Only "1" turns the grid on; "2" counts as off, just like "0" or no entry. A colour needs three
// numbers: with two, or with a part that is no number, the built-in colour stays.
INSTANTIATE_TEST_SUITE_P(Values, StoredLookTest,
                         ::testing::Values(LookCase{"Show Grid", "1", true, false},
                                           LookCase{"Show Grid", "2", false, false},
                                           LookCase{"Show Grid", "0", false, false},
                                           LookCase{"Text Color", "1_;_2_;_3", false, true},
                                           LookCase{"Text Color", "1_;_2", false, false},
                                           LookCase{"Text Color", "1_;_x_;_3", false, false}));

TEST_F(CustomFragmentTest, ContextMenuGridChoiceIsStoredAndEditEntriesFollowTheSelection)
{
    Fragment(QStringLiteral("x.frg"), QStringLiteral("x"), 0);
    auto dialog = Open();
    QMenu* menu = dialog->ContextMenu();
    bool editEnabled = true;
    // The hook answers in place of the user and picks the grid entry each time, so two calls turn
    // the grid on and off again. The edit entry is read inside the hook, when the menu has been
    // prepared for the current selection.
    SetPopupMenuAnswerHook([&](QMenu& shown) -> QAction* {
        EXPECT_EQ(&shown, menu);
        editEnabled = dialog->MenuAction(7)->isEnabled();
        return dialog->MenuAction(17);
    });
    QTreeWidgetItem* top = dialog->ListView()->topLevelItem(0);
    // The top group selected with a fragment: no editing, no deleting.
    top->setSelected(true);
    dialog->ContextMenuSlot(top->child(0), QPoint(), 1);
    EXPECT_FALSE(editEnabled);
    EXPECT_FALSE(dialog->MenuAction(13)->isEnabled());
    EXPECT_TRUE(dialog->MenuAction(1)->isEnabled());
    EXPECT_TRUE(dialog->ListView()->ShowGrid());

    top->setSelected(false);
    dialog->ContextMenuSlot(top->child(0), QPoint(), 1);
    // The hook refers to local variables of this test and must be removed before they go.
    SetPopupMenuAnswerHook(nullptr);
    EXPECT_TRUE(editEnabled);
    EXPECT_TRUE(dialog->MenuAction(13)->isEnabled());
    EXPECT_FALSE(dialog->ListView()->ShowGrid());
    QString stored;
    GlobalAppRegistry()->ReadGroupString(QStringLiteral("Builder/Custom Fragments Window"),
                                         QStringLiteral("Show Grid"), stored);
    // The second choice overwrote the first, so the stored value is the grid's final state, off.
    EXPECT_EQ(stored, QStringLiteral("0"));
}

TEST_F(CustomFragmentTest, SelectFragmentSelectsOneRowAndPastTheLastDoesNothing)
{
    Fragment(QStringLiteral("x.frg"), QStringLiteral("x"), 0);
    Fragment(QStringLiteral("g/p.frg"), QStringLiteral("p"), 0);
    auto dialog = Open();
    QSignalSpy changed(dialog.get(), &CCustomFragmentDialog::FragmentChangedSignal);
    // Two fragments give the valid numbers 0 and 1, so 2 is the first one past the end. The
    // selection stays and no signal is sent.
    dialog->SelectFragment(2);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(dialog->CurrentFragmentIndex(), 0);

    dialog->SelectFragment(1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(dialog->ListView()->selectedItems().size(), 1);
    EXPECT_EQ(dialog->CurrentFragmentName(true), QStringLiteral("g/p"));
    EXPECT_EQ(dialog->CurrentFragmentName(false), QStringLiteral("p"));
    EXPECT_EQ(dialog->CurrentFragmentPath(), Path(QStringLiteral("g/p.frg")));
    // The file's header has no label, so the name "p" takes its place.
    EXPECT_EQ(dialog->CurrentFragmentLabel(), QStringLiteral("p"));

    // A user's click announces the change; a selected group gives its first
    // fragment.
    dialog->show();
    // Drops the signal from SelectFragment, so that only those caused by the click are counted.
    changed.clear();
    QTreeWidgetItem* group = dialog->ListView()->topLevelItem(0);
    TListView* list = dialog->ListView();
    // Clicks into column 1, away from column 0, where a tree view draws its branch arrow; a hit
    // there could fold the group instead of selecting it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(list->columnViewportPosition(1) + 5, list->visualItemRect(group).center().y()));
    // The click may be announced more than once; what matters is that the current fragment went
    // from 1 back to 0, the first in the clicked group.
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(dialog->CurrentFragmentIndex(), 0);
}

} // namespace
