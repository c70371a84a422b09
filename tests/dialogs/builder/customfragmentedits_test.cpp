// Editing a custom fragment library through its window, over temporary
// libraries: new groups and fragments, a fragment from the active molecule and
// from the molecule clipboard, renaming groups and editing fragments in place,
// deleting with the row chosen next, the selection as text, moving and
// copying rows by drag and drop, and choosing a library folder.

#include "dialogs/builder/customfragmentdialog.h"
#include "fragmentlibraryfiles.h"

#include "dialogs/builder/customfragmentitems.h"
#include "dialogs/builder/fragment.h"
#include "graphics/windows/viewctrl.h"
#include "main/actions/builderaction.h"
#include "main/app/appregistry.h"
#include "main/window/appwindow.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"
#include "utils/core/beep.h"
#include "utils/text/fileutil.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/listview.h"
#include "qtprinters.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <ostream>


namespace {

// The part of a fragment file below its first line: two atoms, the bond between them and a
// Z-Matrix section. Fragment() puts a header in front of it and Molecule() the plain line "m". The
// word HOT on the second atom is what the clipboard test looks for to tell that the atoms were
// written again.
const QByteArray EditsBody = "2\n6 0 0 0\n1 1.09 0 0 HOT\n1\n1 2 1\nZ-Matrix\n1\n2 1\n";
const QString TopGroupCaption = QStringLiteral("Illegal Change to \"./\" custom fragment group");

class CustomFragmentEditTest : public ::testing::Test
{
protected:
    // The geometry is kept outside the dialog object, so it is dropped on both sides of a test:
    // before, so that no earlier window shapes this one, and after, so that this one leaves
    // nothing behind.
    void SetUp() override { CCustomFragmentDialog::ForgetWindowGeometry(); }
    void TearDown() override
    {
        CCustomFragmentDialog::ForgetWindowGeometry();
        // The view control may still point at the molecule owned by m_Molecule. TearDown runs
        // before the fixture's members are destroyed, so the pointer has to be cleared here or it
        // would dangle.
        GlobalViewCtrl()->SetActiveMolecule(nullptr);
    }

    QString Path(const QString& relative) const { return m_Dir.filePath(relative); }

    // A file; age in seconds before now sets the reading order (newest first).
    QString Write(const QString& relative, const QByteArray& text, int age = 0)
    {
        return fragmentlibrary::WriteAgedFile(Path(relative), text, age);
    }
    // A fragment "name" described "d name"; older ones are listed later.
    QString Fragment(const QString& relative, const QString& name, int age = 0)
    {
        // The header has two fields, description and name: Fragment("g/f.frg", "f") starts with "d
        // f_;_f". Headers written by the window have a third field, so a two-field header found
        // later shows that the window has not rewritten the file.
        return Write(relative, "d " + name.toUtf8() + "_;_" + name.toUtf8() + "\n" + EditsBody, age);
    }
    // An empty IsFragmentDir is enough to make a folder show up as a group. The same file, when it
    // has lines, gives the order of the rows, which is why several tests write it with names in
    // it.
    void Group(const QString& name) { Write(name + QStringLiteral("/IsFragmentDir"), ""); }
    static QByteArray Read(const QString& path) { return fragmentlibrary::ReadWholeFile(path); }
    static QByteArray FirstLine(const QString& path) { return Read(path).split('\n').value(0); }

    // The library is given to the window through the settings, so both values must be stored
    // before the dialog is constructed. Files and groups a test needs must also be on disk by
    // then. The caller owns the window, and a test that wants to see what was saved destroys it
    // and calls this again.
    std::unique_ptr<CCustomFragmentDialog> Open()
    {
        CAppRegistry* store = GlobalAppRegistry();
        store->WriteGroupString(QStringLiteral("Builder"), QStringLiteral("Custom Fragment Library Paths"),
                                m_Dir.path());
        store->WriteGroupString(QStringLiteral("Builder"), QStringLiteral("Current Custom Fragment Library Path"),
                                m_Dir.path());
        auto dialog = std::make_unique<CCustomFragmentDialog>(nullptr, "customfragment_dialog", Qt::Window);
        // Keys reach the window only while it is up and active.
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        // Tests send Ctrl+G and Delete to the list, so it takes the focus here.
        dialog->ListView()->setFocus();
        return dialog;
    }
    // Group texts and, under each, the fragment names: "./:a,b|g:c".
    static QString Rows(const CCustomFragmentDialog& dialog)
    {
        QStringList groups;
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
    // The lists stay aligned with the rows: one path per group row, one record
    // per fragment row, names alike, each file in its group's folder.
    static void ExpectAligned(const CCustomFragmentDialog& dialog)
    {
        TListView* list = dialog.ListView();
        ASSERT_EQ(dialog.GroupPaths().size(), list->topLevelItemCount());
        int record = 0;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* group = list->topLevelItem(i);
            for (int j = 0; j < group->childCount(); ++j, ++record) {
                // Stops before at() is called with an index past the end when there are fewer
                // records than rows.
                ASSERT_LT(record, dialog.Records().size());
                EXPECT_EQ(dialog.Records().at(record).m_Name, group->child(j)->text(1));
                // Catches a record whose name is right but whose path still points into the folder
                // it was moved or renamed from.
                EXPECT_EQ(QFileInfo(dialog.Records().at(record).m_Path).absolutePath(),
                          QFileInfo(dialog.GroupPaths().at(i)).absoluteFilePath());
            }
        }
        // The loop only visits rows, so a record left behind by a deleted row is found by this
        // count alone.
        EXPECT_EQ(record, dialog.Records().size());
    }
    // Looks at top-level rows only, since the search is not recursive. The result is null when no
    // group has the text, and Select() does not check for that, so a test must ask only for rows
    // it knows to be there.
    static QTreeWidgetItem* GroupRow(const CCustomFragmentDialog& dialog, const QString& text)
    {
        const QList<QTreeWidgetItem*> found = dialog.ListView()->findItems(text, Qt::MatchExactly, 0);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Searches below the groups too and returns the first match in row order. When two groups hold
    // a fragment of the same name, the one in the upper group is found; the copy test depends on
    // this to get g's "a" and not h's.
    static QTreeWidgetItem* FragmentRow(const CCustomFragmentDialog& dialog, const QString& name)
    {
        const QList<QTreeWidgetItem*> found =
            dialog.ListView()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive, 1);
        return found.isEmpty() ? nullptr : found.first();
    }
    static void Select(const CCustomFragmentDialog& dialog, const QList<QTreeWidgetItem*>& rows)
    {
        // Selecting a row adds to what is already selected, so rows left selected by the window's
        // own last action have to be cleared first.
        dialog.ListView()->clearSelection();
        for (QTreeWidgetItem* row : rows)
            row->setSelected(true);
    }
    // Types text into the row's cell in place and presses Return.
    static void TypeInto(CCustomFragmentDialog& dialog, QTreeWidgetItem* row, int column, const QString& text)
    {
        // Rename starts by code and not by a double click, so the column is exact. The editor is
        // then found as the widget set on that cell; if the row refuses to be edited there is
        // none, and the assertion ends this helper.
        static_cast<TListItemBase*>(row)->startRename(column);
        TListView* list = dialog.ListView();
        auto* editor = qobject_cast<QLineEdit*>(list->itemWidget(row, column));
        ASSERT_NE(editor, nullptr);
        // The old text is removed before typing, so that the field holds exactly the given text,
        // including text made of blanks only.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor hands its text over from the event loop.
        QApplication::processEvents();
    }
    // Drops the window's selection on target while a drag of its own runs:
    // the drop comes when the list has made its drag object, as a drop
    // arrives while that drag runs.
    static void DropOwn(CCustomFragmentDialog& dialog, QTreeWidgetItem* target, bool move)
    {
        auto* list = static_cast<CFragmentListView*>(dialog.ListView());
        DropWhenDragStarts drop(dialog, target, move);
        // Must be installed before startDrag, because the child event is sent while the drag
        // object is being constructed, inside that call.
        list->installEventFilter(&drop);
        list->startDrag(Qt::CopyAction | Qt::MoveAction);
        list->removeEventFilter(&drop);
        // Several tests expect a drop to change nothing. Without this check they would also pass
        // if no drag had started and no drop had been made.
        EXPECT_TRUE(drop.m_Done);
    }
    // Waits for the list to get a child, which is the drag object, and calls the window's drop
    // slot at that moment with the text of its current selection. It owns neither the dialog nor
    // the target row; both must outlive the call to startDrag.
    class DropWhenDragStarts : public QObject
    {
    public:
        DropWhenDragStarts(CCustomFragmentDialog& dialog, QTreeWidgetItem* target, bool move)
            : m_Dialog(dialog), m_Target(target), m_Move(move)
        {
        }
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::ChildAdded && !m_Done) {
                // Set before the drop and not after it, because the drop may itself add children
                // to the list and would otherwise be made a second time from within.
                m_Done = true;
                m_Dialog.DropRequestedSlot(m_Target, m_Dialog.SelectionText(), m_Move);
            }
            // The event is only watched, never swallowed, so the list still handles its new child
            // as usual.
            return QObject::eventFilter(watched, event);
        }
        CCustomFragmentDialog& m_Dialog;
        QTreeWidgetItem* m_Target;
        bool m_Move;
        bool m_Done = false;
    };
    // Builds the molecule on the first call and returns the same one afterwards, so a test can
    // pass it repeatedly. The fixture keeps ownership; callers only borrow the pointer.
    CMolecule* Molecule()
    {
        if (!m_Molecule) {
            m_Molecule = std::make_unique<CMolecule>();
            // This folder is separate from the library, so the source file never appears as a row.
            // It is removed at the end of the block, by which time the molecule has been read.
            QTemporaryDir source;
            const QString path = source.filePath(QStringLiteral("m.frg"));
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("m\n" + EditsBody);
            // Closing writes out what is still buffered; the molecule opens the file by its path
            // and could otherwise find it short.
            file.close();
            EXPECT_TRUE(m_Molecule->ReadFragmentFile(0, path));
        }
        return m_Molecule.get();
    }

    // Members are destroyed in reverse order, so the settings go last, after the folder and the
    // molecule. A dialog is a local of the test body and is gone before any of them.
    testsupport::ScopedSettingsStore m_Settings;
    QTemporaryDir m_Dir;
    std::unique_ptr<CMolecule> m_Molecule;
};

// ---- New groups

struct EditsNewGroupCase
{
    // The groups present before the window opens, and the name the next new group must get.
    QStringList groups;
    QString expected;
};

class NewGroupTest : public CustomFragmentEditTest, public ::testing::WithParamInterface<EditsNewGroupCase>
{
};

TEST_P(NewGroupTest, FirstFreeNameAfterTheSelectedGroupWithAnEmptyOrderFile)
{
    int age = 0;
    for (const QString& name : GetParam().groups) {
        Group(name);
        // The first group listed is the newest.
        QFile(Path(name)).setFileTime(QDateTime::currentDateTime().addSecs(-age++),
                                      QFileDevice::FileModificationTime);
    }
    auto dialog = Open();
    QSignalSpy changed(dialog.get(), &CCustomFragmentDialog::FragmentChangedSignal);
    // Counts the "./" row as well, which is there even in a library without groups, as in the
    // first case.
    const int before = dialog->ListView()->topLevelItemCount();
    // The top group selected: the new group follows it.
    Select(*dialog, {dialog->ListView()->topLevelItem(0)});
    // Drops signals sent while the selection was being set up, so that the count below belongs to
    // the key press.
    changed.clear();
    QTest::keyClick(dialog->ListView(), Qt::Key_G, Qt::ControlModifier);

    ASSERT_EQ(dialog->ListView()->topLevelItemCount(), before + 1);
    // The selected top group is row 0, so the new group has to be row 1, above the groups that
    // were there before.
    QTreeWidgetItem* row = dialog->ListView()->topLevelItem(1);
    EXPECT_EQ(row->text(0), GetParam().expected);
    EXPECT_EQ(dialog->ListView()->selectedItems(), QList<QTreeWidgetItem*>{row});
    EXPECT_GE(changed.count(), 1);
    EXPECT_TRUE(QFileInfo(Path(GetParam().expected + QStringLiteral("/IsFragmentDir"))).isFile());
    // The folder of a new group gets its order file at once, though with nothing in it; this is
    // what makes it a group when the library is read again.
    EXPECT_EQ(Read(Path(GetParam().expected + QStringLiteral("/IsFragmentDir"))), QByteArray());
    EXPECT_EQ(dialog->GroupPaths().at(1), Path(GetParam().expected));
    ExpectAligned(*dialog);
}

QStringList AllLetters()
{
    QStringList names;
    for (char c = 'A'; c <= 'Z'; ++c)
        names << QStringLiteral("Group ") + QLatin1Char(c);
    return names;
}

// No groups gives "Group A". With "Group A" and "group b" the answer is "Group C", because names
// are compared without regard to case. With the 26 names from A to Z taken, a digit is appended
// and the search starts over at "Group A1".
INSTANTIATE_TEST_SUITE_P(Names, NewGroupTest,
                         ::testing::Values(EditsNewGroupCase{{}, QStringLiteral("Group A")},
                                           EditsNewGroupCase{{QStringLiteral("Group A"), QStringLiteral("group b")},
                                                        QStringLiteral("Group C")},
                                           EditsNewGroupCase{AllLetters(), QStringLiteral("Group A1")}));

TEST_F(CustomFragmentEditTest, NewGroupThatCannotBeMadeIsReported)
{
    // A plain file is not a group, so it gets no row and the name "Group A" looks free, but the
    // folder of that name cannot be created. One message is expected and no row, and no attempt at
    // the next letter.
    Write(QStringLiteral("Group A"), "a plain file in the way\n");
    auto dialog = Open();
    testsupport::ScopedModalAnswers answers;
    dialog->NewGroupSlot();
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked().front().caption, QStringLiteral("Creating Directory for Fragment Group"));
    EXPECT_EQ(Rows(*dialog), QStringLiteral("./:"));
    ExpectAligned(*dialog);
}

// ---- New fragments

TEST_F(CustomFragmentEditTest, NewFragmentInAnEmptyGroupIsItsFirstRowWithoutAFile)
{
    Group(QStringLiteral("g"));
    auto dialog = Open();
    Select(*dialog, {GroupRow(*dialog, QStringLiteral("g"))});
    dialog->NewMemberSlot();
    EXPECT_EQ(Rows(*dialog), QStringLiteral("./:|g:Fragment A"));
    ASSERT_EQ(dialog->Records().size(), 1);
    const CFragmentData& record = dialog->Records().front();
    // The record already names the file it will be written to, while the file itself does not
    // exist yet. Code that handles records must therefore cope with a path that leads nowhere.
    EXPECT_EQ(record.m_Path, Path(QStringLiteral("g/Fragment A.frg")));
    EXPECT_EQ(record.m_Description, QStringLiteral("Fragment A"));
    EXPECT_FALSE(QFileInfo::exists(record.m_Path));
    EXPECT_EQ(dialog->CurrentFragmentIndex(), 0);
}

TEST_F(CustomFragmentEditTest, NewFragmentFollowsTheSelectedRowAndTakesNoOtherFragmentsFile)
{
    // "Fragment A.frg" holds the fragment "Other"; "fragment b" is taken.
    Fragment(QStringLiteral("g/Fragment A.frg"), QStringLiteral("Other"), 30);
    Fragment(QStringLiteral("g/b.frg"), QStringLiteral("fragment b"), 20);
    Fragment(QStringLiteral("g/c.frg"), QStringLiteral("c"), 10);
    // The order file wins over the ages. By age alone, newest first, the rows would be c, fragment
    // b, Other; with it they are Other, fragment b, c, and the new row goes in after Other as
    // record 1.
    Write(QStringLiteral("g/IsFragmentDir"), "Fragment A.frg\nb.frg\nc.frg\n");
    auto dialog = Open();
    Select(*dialog, {FragmentRow(*dialog, QStringLiteral("Other"))});
    dialog->NewMemberSlot();
    EXPECT_EQ(Rows(*dialog), QStringLiteral("./:|g:Other,Fragment A,fragment b,c"));
    const CFragmentData& record = dialog->Records().at(1);
    // "Fragment A" is free as a name but not as a file name, so the new record keeps the name and
    // gets a different file name that still begins with it.
    EXPECT_NE(record.m_Path, Path(QStringLiteral("g/Fragment A.frg")));
    EXPECT_TRUE(QFileInfo(record.m_Path).fileName().startsWith(QStringLiteral("Fragment A")));
    EXPECT_FALSE(QFileInfo::exists(record.m_Path));
    ExpectAligned(*dialog);
}

// A new row has no file until written. Renamed meanwhile, it must not keep a
// path that the next new fragment, or a fragment renamed to the row's first
// name, then writes: deleting the row would take that fragment's file.
TEST_F(CustomFragmentEditTest, RowsWithoutAFileShareNoPathWithOtherFragments)
{
    Fragment(QStringLiteral("g/x.frg"), QStringLiteral("x"));
    auto dialog = Open();
    // With the group row selected, a new row goes to the end of the group and becomes the selected
    // one, which is how it is picked up for renaming. No file is written by either step.
    auto newRowNamed = [&](const QString& name) {
        Select(*dialog, {GroupRow(*dialog, QStringLiteral("g"))});
        dialog->NewMemberSlot();
        TypeInto(*dialog, dialog->ListView()->selectedItems().value(0), 1, name);
    };
    newRowNamed(QStringLiteral("Later"));
    GlobalViewCtrl()->SetActiveMolecule(Molecule());
    // The first row is now called Later, so the name "Fragment A" is free again and the molecule
    // takes it, with a file. Had Later kept its first path, both rows would now stand for this one
    // file.
    dialog->SaveActiveMoleculeSlot();
    newRowNamed(QStringLiteral("Soon"));
    TypeInto(*dialog, FragmentRow(*dialog, QStringLiteral("x")), 1, QStringLiteral("Fragment B"));
    // Two names that make one file name.
    newRowNamed(QStringLiteral("a?"));
    newRowNamed(QStringLiteral("a_"));
    // How the rows came about: x is followed by Later, the saved Fragment A goes in after the
    // selected Later, and Soon, a? and a_ are each added at the end. Renaming x to Fragment B does
    // not move it.
    EXPECT_EQ(Rows(*dialog), QStringLiteral("./:|g:Fragment B,Later,Fragment A,Soon,a?,a_"));
    ExpectAligned(*dialog);
    QStringList paths;
    for (const CFragmentData& record : dialog->Records()) {
        EXPECT_FALSE(paths.contains(record.m_Path)) << record.m_Path.toStdString();
        paths << record.m_Path;
    }

    Select(*dialog, {FragmentRow(*dialog, QStringLiteral("Later")), FragmentRow(*dialog, QStringLiteral("Soon")),
                     FragmentRow(*dialog, QStringLiteral("a?")), FragmentRow(*dialog, QStringLiteral("a_"))});
    dialog->DeleteSlot();
    EXPECT_EQ(Rows(*dialog), QStringLiteral("./:|g:Fragment B,Fragment A"));
    // The four deleted rows never had files. Reading the two that remain proves that no deletion
    // hit a file belonging to someone else; x keeps its description "d x" under its new name.
    EXPECT_TRUE(Read(dialog->Records().at(0).m_Path).startsWith("d x_;_Fragment B"));
    EXPECT_TRUE(Read(dialog->Records().at(1).m_Path).startsWith("Fragment A_;_Fragment A"));
}

TEST_F(CustomFragmentEditTest, FragmentFromTheActiveMoleculeIsWrittenAndAnnounced)
{
    Group(QStringLiteral("g"));
    auto dialog = Open();
    Select(*dialog, {GroupRow(*dialog, QStringLiteral("g"))});
    {
        testsupport::ScopedModalAnswers answers;
        dialog->SaveActiveMoleculeSlot();
        // Without an active molecule there is one message, and the row must not be added first and
        // left behind.
        ASSERT_EQ(answers.Asked().size(), 1u);
        EXPECT_EQ(answers.Asked().front().caption, QStringLiteral("Saving Active Molecule as a Custom Fragment"));
        EXPECT_EQ(answers.Asked().front().text, QStringLiteral("There is no active molecule."));
        EXPECT_EQ(Rows(*dialog), QStringLiteral("./:|g:"));
    }
    GlobalViewCtrl()->SetActiveMolecule(Molecule());
    // Created after the refused attempt, so the single signal counted below comes from the save
    // that worked.
    QSignalSpy changed(dialog.get(), &CCustomFragmentDialog::FragmentChangedSignal);
    dialog->SaveActiveMoleculeSlot();
    EXPECT_EQ(Rows(*dialog), QStringLiteral("./:|g:Fragment A"));
    // A fragment saved by the window starts with its name in each of the three header fields.
    // Later edits change the first two independently, while the third stays as it is.
    EXPECT_EQ(FirstLine(Path(QStringLiteral("g/Fragment A.frg"))), "Fragment A_;_Fragment A_;_Fragment A");
    EXPECT_EQ(changed.count(), 1);
}

// ---- The clipboard fragment

TEST_F(CustomFragmentEditTest, ClipboardFragmentIsAddedFirstOnceAndKeepsItsDescription)
{
    Fragment(QStringLiteral("x.frg"), QStringLiteral("x"));
    auto dialog = Open();
    QSignalSpy changed(dialog.get(), &CCustomFragmentDialog::FragmentChangedSignal);
    // The clipboard fragment goes to the top group as its first row, ahead of x, and is written to
    // Clipboard.frg straight away, without a row being selected first.
    dialog->ClipboardMolChangedSlot(Molecule());
    EXPECT_EQ(Rows(*dialog), QStringLiteral("./:Clipboard,x"));
    const QString path = Path(QStringLiteral("Clipboard.frg"));
    EXPECT_EQ(FirstLine(path), "Clipboard_;_Clipboard_;_Clipboard");
    EXPECT_EQ(dialog->CurrentFragmentIndex(), 0);
    EXPECT_EQ(changed.count(), 1);

    TypeInto(*dialog, FragmentRow(*dialog, QStringLiteral("Clipboard")), 2, QStringLiteral("my copy"));
    // With the file emptied, the second call can only pass by writing the atoms again. The
    // description "my copy" must then come from the window's record, since the file no longer
    // holds it.
    QFile::resize(path, 0);
    dialog->ClipboardMolChangedSlot(Molecule());
    EXPECT_EQ(Rows(*dialog), QStringLiteral("./:Clipboard,x"));
    EXPECT_EQ(FirstLine(path), "my copy_;_Clipboard_;_Clipboard");
    EXPECT_TRUE(Read(path).contains(" HOT"));
    ExpectAligned(*dialog);
}

// ---- Renaming groups

struct GroupRenameCase
{
    QString typed;
    QStringList messages; // empty: accepted
};

class GroupRenameTest : public CustomFragmentEditTest, public ::testing::WithParamInterface<GroupRenameCase>
{
};

TEST_P(GroupRenameTest, RefusedNamesGiveTheirMessagesAndTheOldTextBack)
{
    Fragment(QStringLiteral("g/f.frg"), QStringLiteral("f"));
    Group(QStringLiteral("Other"));
    auto dialog = Open();
    QTreeWidgetItem* row = GroupRow(*dialog, QStringLiteral("g"));
    testsupport::ScopedModalAnswers answers;
    // The answers object is already in place here, because a refused name opens its message box
    // during this call and the box would otherwise wait for a user.
    TypeInto(*dialog, row, 0, GetParam().typed);

    QStringList asked;
    for (const testsupport::AskedQuestion& question : answers.Asked()) {
        EXPECT_EQ(question.caption, QStringLiteral("Illegal Group Name"));
        asked << question.text;
    }
    // Compares the whole list, so a refused name must give exactly one message and an accepted one
    // none.
    EXPECT_EQ(asked, GetParam().messages);
    if (!GetParam().messages.isEmpty()) {
        EXPECT_EQ(row->text(0), QStringLiteral("g"));
        EXPECT_TRUE(QFileInfo(Path(QStringLiteral("g/f.frg"))).isFile());
        return;
    }
    // The directory gets the text as typed, blanks included.
    const QString path = Path(GetParam().typed);
    EXPECT_TRUE(QFileInfo(path + QStringLiteral("/f.frg")).isFile());
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("g"))));
    // The row is looked up by its present index, because the path list is kept in row order. Both
    // the group's path and the paths of the fragments in it must follow the renamed folder.
    EXPECT_EQ(dialog->GroupPaths().value(dialog->ListView()->indexOfTopLevelItem(row)), path);
    EXPECT_EQ(dialog->Records().front().m_Path, path + QStringLiteral("/f.frg"));
}

// Blanks alone count as an empty name. " other " clashes with the group Other, since the
// comparison ignores case and outer blanks. " X " is accepted, and although blanks do not count in
// comparisons they stay in the folder's name.
INSTANTIATE_TEST_SUITE_P(
    Names, GroupRenameTest,
    ::testing::Values(
        GroupRenameCase{QStringLiteral("  "), {QStringLiteral("Group names cannot be empty")}},
        GroupRenameCase{QStringLiteral("a/b"),
                        {QStringLiteral("Group names must consist of ASCII characters, excluding\n\nASCII control "
                                        "characters and:  !?*\"'`;/$<>()|{}[]\\:")}},
        GroupRenameCase{QStringLiteral(" other "), {QStringLiteral("Group names must be unique")}},
        GroupRenameCase{QStringLiteral(" X "), {}}));

// ---- Editing fragments

struct MemberEditCase
{
    // Column 1 is the fragment's name and column 2 its description.
    int column;
    QString typed;
    QString caption;  // empty: accepted
    QString message;
    QByteArray header; // of the edited fragment's file afterwards
    QString file;      // its file afterwards, relative to the library
};

class MemberEditTest : public CustomFragmentEditTest, public ::testing::WithParamInterface<MemberEditCase>
{
};

TEST_P(MemberEditTest, NamesAreUniqueInTheGroupOnlyAndTheHeaderFollows)
{
    Fragment(QStringLiteral("g/f.frg"), QStringLiteral("f"), 10);
    Fragment(QStringLiteral("g/s.frg"), QStringLiteral("Sibling"), 20);
    Fragment(QStringLiteral("h/o.frg"), QStringLiteral("Elsewhere"));
    auto dialog = Open();
    QTreeWidgetItem* row = FragmentRow(*dialog, QStringLiteral("f"));
    // Taken before the edit, because a refused edit has to put exactly this text back into the
    // cell.
    const QString old = row->text(GetParam().column);
    QSignalSpy changed(dialog.get(), &CCustomFragmentDialog::FragmentChangedSignal);
    testsupport::ScopedModalAnswers answers;
    TypeInto(*dialog, row, GetParam().column, GetParam().typed);

    if (GetParam().caption.isEmpty()) {
        EXPECT_TRUE(answers.Asked().empty());
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(row->text(GetParam().column), GetParam().typed);
    } else {
        ASSERT_EQ(answers.Asked().size(), 1u);
        EXPECT_EQ(answers.Asked().front().caption, GetParam().caption);
        EXPECT_EQ(answers.Asked().front().text, GetParam().message);
        EXPECT_EQ(row->text(GetParam().column), old);
    }
    const QString file = Path(GetParam().file);
    // After a refused edit the header still has its two fields, "d f_;_f", so the file was not
    // touched. An accepted edit writes three, the last being the "f" the fragment started with.
    EXPECT_EQ(FirstLine(file), GetParam().header);
    EXPECT_EQ(dialog->Records().at(dialog->FragmentIndex(row)).m_Path, file);
    ExpectAligned(*dialog);
}

// SIBLING is refused because Sibling is in the same group, differing only in case; Elsewhere is
// accepted because its owner is in group h. "_;_" is refused in both columns since it separates
// the header's fields. A new name also renames the file, to g/Elsewhere.frg, while a new
// description leaves the file name alone.
INSTANTIATE_TEST_SUITE_P(
    Edits, MemberEditTest,
    ::testing::Values(
        MemberEditCase{1, QStringLiteral("SIBLING"), QStringLiteral("Illegal Fragment Name"),
                       QStringLiteral("Fragment names should be unique within a group"), "d f_;_f", "g/f.frg"},
        MemberEditCase{1, QStringLiteral(" "), QStringLiteral("Illegal Fragment Name"),
                       QStringLiteral("Fragment names cannot be empty"), "d f_;_f", "g/f.frg"},
        MemberEditCase{2, QStringLiteral(" "), QStringLiteral("Illegal Fragment Description"),
                       QStringLiteral("Fragment descriptions cannot be empty"), "d f_;_f", "g/f.frg"},
        MemberEditCase{1, QStringLiteral("a_;_b"), QStringLiteral("Illegal Fragment Name"),
                       QStringLiteral("Fragment names cannot contain \"_;_\""), "d f_;_f", "g/f.frg"},
        MemberEditCase{2, QStringLiteral("x_;_y"), QStringLiteral("Illegal Fragment Description"),
                       QStringLiteral("Fragment descriptions cannot contain \"_;_\""), "d f_;_f", "g/f.frg"},
        MemberEditCase{1, QStringLiteral("Elsewhere"), QString(), QString(), "d f_;_Elsewhere_;_f",
                       "g/Elsewhere.frg"},
        MemberEditCase{2, QStringLiteral("new words"), QString(), QString(), "new words_;_f_;_f", "g/f.frg"}));

// The builder writes the fragment it has read back to its file later (on the
// next pick, at exit); an edit in the window must not be undone by that.
TEST_F(CustomFragmentEditTest, EditsOfTheBuildersReadFragmentOutliveItsNextSave)
{
    const QString path = Fragment(QStringLiteral("g/f.frg"), QStringLiteral("f"));
    auto dialog = Open();
    // This fragment belongs to the application window and lives on after the test, so the test has
    // to leave it without a file.
    CFragment* fragment = GlobalAppWindow()->BuilderAction()->Fragment();
    // Resets the shared fragment from a destructor, so it also happens when an assertion leaves
    // the test early. With its file name empty, the fragment no longer refers to a file in the
    // temporary library.
    struct Forget
    {
        CFragment* fragment;
        ~Forget()
        {
            fragment->Invalidate();
            fragment->SetFileName(QString());
        }
    } forget{fragment};
    // The second edit builds on the first: its header still has "new words" as the description,
    // and only the name changes to g2.
    const struct
    {
        int column;
        QString typed;
        QByteArray header;
    } edits[] = {{2, QStringLiteral("new words"), "new words_;_f_;_f"},
                 {1, QStringLiteral("g2"), "new words_;_g2_;_f"}};
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.typed.toStdString());
        const int index = dialog->FragmentIndex(FragmentRow(*dialog, dialog->Records().front().m_Name));
        const CFragmentData record = dialog->Records().at(index);
        // Puts the builder's fragment in the state it has after this record was picked.
        // GetMolecule then makes it read the file, so that it holds content of its own to write
        // back.
        fragment->SetKind(QStringLiteral("custom"));
        fragment->SetName(QStringLiteral("g/") + record.m_Name, record.m_Name);
        fragment->SetDescription(record.m_Description);
        fragment->SetLabel(record.m_Label);
        fragment->SetFileName(record.m_Path);
        ASSERT_NE(fragment->GetMolecule(), nullptr);
        TypeInto(*dialog, FragmentRow(*dialog, record.m_Name), edit.column, edit.typed);
        // Save writes what the builder's fragment knows. If the edit had changed only the window's
        // record and the file, this would bring back the old description, or the old name under
        // the old path.
        fragment->Save();
        EXPECT_EQ(FirstLine(dialog->Records().front().m_Path), edit.header);
    }
    // The second edit renamed the file. A save that still used the old path would have created
    // g/f.frg again.
    EXPECT_FALSE(QFileInfo::exists(path));
}

// ---- Deleting

struct EditsDeleteCase
{
    QStringList selected; // "g" a group row, "g/x" a fragment row
    QString rows;         // afterwards
    QString next;         // the row selected afterwards, the same way
};

class DeleteTest : public CustomFragmentEditTest, public ::testing::WithParamInterface<EditsDeleteCase>
{
};

TEST_P(DeleteTest, RowsGoWithTheirFilesAndTheNextRowIsSelected)
{
    Fragment(QStringLiteral("top.frg"), QStringLiteral("top"));
    Fragment(QStringLiteral("one/a.frg"), QStringLiteral("a"));
    Fragment(QStringLiteral("two/b.frg"), QStringLiteral("b"), 10);
    Fragment(QStringLiteral("two/c.frg"), QStringLiteral("c"), 20);
    Fragment(QStringLiteral("two/d.frg"), QStringLiteral("d"), 30);
    // Fixes the order of the groups as one, then two. The fragments in two have no order file and
    // are listed by age: b, c, d.
    Write(QStringLiteral("IsFragmentDir"), "one\ntwo\ntop.frg\n");
    auto dialog = Open();
    // Looks rows up anew at each call, because pointers to deleted rows are no longer valid. "./"
    // has to be tested first: it contains a slash and would otherwise be taken for a fragment.
    auto find = [&](const QString& text) {
        if (text == QLatin1String("./"))
            return dialog->ListView()->topLevelItem(0);
        return text.contains(QLatin1Char('/')) ? FragmentRow(*dialog, text.section(QLatin1Char('/'), 1))
                                               : GroupRow(*dialog, text);
    };
    QList<QTreeWidgetItem*> rows;
    for (const QString& text : GetParam().selected)
        rows << find(text);
    Select(*dialog, rows);
    QSignalSpy changed(dialog.get(), &CCustomFragmentDialog::FragmentChangedSignal);
    // The answer is there for the cases that delete a group, which asks before it goes on.
    testsupport::ScopedModalAnswers answers({QMessageBox::Ok});
    QTest::keyClick(dialog->ListView(), Qt::Key_Delete);

    EXPECT_EQ(Rows(*dialog), GetParam().rows);
    EXPECT_EQ(dialog->ListView()->selectedItems(), QList<QTreeWidgetItem*>{find(GetParam().next)});
    EXPECT_EQ(changed.count(), 1);
    for (const QString& text : GetParam().selected) {
        // Only fragment entries can be checked this way, as their text is also the file's path:
        // "two/d" stands for two/d.frg.
        if (text.contains(QLatin1Char('/'))) {
            EXPECT_FALSE(QFileInfo::exists(Path(text + QStringLiteral(".frg"))));
        }
    }
    ExpectAligned(*dialog);
}

// Deleting the only fragment of a group selects the group. Otherwise the row that moves up is
// selected, as c after b and two after one. When the last row goes there is none to move up, and
// the selection returns to the first: d gives b, not c, and two gives "./".
INSTANTIATE_TEST_SUITE_P(
    Selections, DeleteTest,
    ::testing::Values(
        EditsDeleteCase{{QStringLiteral("one/a")}, QStringLiteral("./:top|one:|two:b,c,d"), QStringLiteral("one")},
        EditsDeleteCase{{QStringLiteral("two/d")}, QStringLiteral("./:top|one:a|two:b,c"), QStringLiteral("two/b")},
        EditsDeleteCase{{QStringLiteral("two/b")}, QStringLiteral("./:top|one:a|two:c,d"), QStringLiteral("two/c")},
        EditsDeleteCase{{QStringLiteral("two")}, QStringLiteral("./:top|one:a"), QStringLiteral("./")},
        EditsDeleteCase{{QStringLiteral("one")}, QStringLiteral("./:top|two:b,c,d"), QStringLiteral("two")}));

TEST_F(CustomFragmentEditTest, DeletedGroupKeepsForeignFilesAndSubfoldersAndAsksFirst)
{
    Fragment(QStringLiteral("g/a.frg"), QStringLiteral("a"));
    Write(QStringLiteral("g/IsFragmentDir"), "a.frg\n");
    Write(QStringLiteral("g/notes.txt"), "the user's own\n");
    Write(QStringLiteral("g/sub/keep.txt"), "kept\n");
    Fragment(QStringLiteral("h/b.frg"), QStringLiteral("b"));
    auto dialog = Open();
    // Two groups are selected, yet a single question covers both. Group g holds things that are
    // not fragments, while h holds nothing else, so the two folders end differently.
    Select(*dialog, {GroupRow(*dialog, QStringLiteral("g")), GroupRow(*dialog, QStringLiteral("h"))});
    {
        // Cancelled: nothing goes.
        testsupport::ScopedModalAnswers answers({QMessageBox::Cancel});
        dialog->DeleteSlot();
        ASSERT_EQ(answers.Asked().size(), 1u);
        EXPECT_EQ(answers.Asked().front().caption, QStringLiteral("Deleting Fragment Group"));
        EXPECT_EQ(answers.Asked().front().text,
                  QStringLiteral("Deleting a fragment group will delete all of the fragments in the group."));
        EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("g/a.frg"))));
    }
    testsupport::ScopedModalAnswers answers({QMessageBox::Ok});
    dialog->DeleteSlot();
    // Group g is gone from the list although its folder still exists: without its order file and
    // fragments it is no longer a group.
    EXPECT_EQ(Rows(*dialog), QStringLiteral("./:"));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("g/a.frg"))));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("g/IsFragmentDir"))));
    EXPECT_EQ(Read(Path(QStringLiteral("g/notes.txt"))), "the user's own\n");
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("g/sub/keep.txt"))).isFile());
    // A group of fragments only goes whole.
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("h"))));
    ExpectAligned(*dialog);
}

TEST_F(CustomFragmentEditTest, TopGroupCannotBeDeletedCutOrMovedAndCutCopiesFirst)
{
    Fragment(QStringLiteral("x.frg"), QStringLiteral("x"));
    Fragment(QStringLiteral("g/y.frg"), QStringLiteral("y"));
    auto dialog = Open();
    QTreeWidgetItem* top = dialog->ListView()->topLevelItem(0);
    // The fragment x is selected along with the top group to show that the refusal covers the
    // whole selection; x keeps its row and its file.
    Select(*dialog, {top, FragmentRow(*dialog, QStringLiteral("x"))});
    QApplication::clipboard()->clear();
    testsupport::ScopedModalAnswers answers;
    dialog->DeleteSlot();
    dialog->CutSlot();
    // The cut is refused, but the text is on the clipboard by then. The clipboard was cleared
    // above, so the text can only come from this cut.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("G_;_0_;_./\nF_;_0_;_x_;_d x"));
    DropOwn(*dialog, GroupRow(*dialog, QStringLiteral("g")), true);
    // One message each from the delete, the cut and the drop.
    ASSERT_EQ(answers.Asked().size(), 3u);
    for (const testsupport::AskedQuestion& question : answers.Asked()) {
        EXPECT_EQ(question.caption, TopGroupCaption);
        EXPECT_EQ(question.text, QStringLiteral("The \"./\" custom fragment group cannot be renamed,\ndeleted, cut "
                                                "or moved from the top of the list."));
    }
    EXPECT_EQ(Rows(*dialog), QStringLiteral("./:x|g:y"));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("x.frg"))));
}

TEST_F(CustomFragmentEditTest, NothingSelectedBeepsAndSelectionTextWalksTheRows)
{
    Fragment(QStringLiteral("x.frg"), QStringLiteral("x"), 10);
    Fragment(QStringLiteral("w.frg"), QStringLiteral("w"), 20);
    Fragment(QStringLiteral("g/y.frg"), QStringLiteral("y"));
    Group(QStringLiteral("h"));
    Write(QStringLiteral("IsFragmentDir"), "g\nh\n");
    auto dialog = Open();
    dialog->ListView()->clearSelection();
    EXPECT_EQ(dialog->SelectionText(), QString());
    // Read after SelectionText(), so only the three slots count. Each must beep once on an empty
    // selection and do nothing else.
    const int beeps = BeepCount();
    dialog->DeleteSlot();
    dialog->CopySlot();
    dialog->CutSlot();
    EXPECT_EQ(BeepCount(), beeps + 3);

    Select(*dialog, {FragmentRow(*dialog, QStringLiteral("y")), GroupRow(*dialog, QStringLiteral("h")),
                     GroupRow(*dialog, QStringLiteral("g")), FragmentRow(*dialog, QStringLiteral("w"))});
    dialog->CopySlot();
    // The text follows the order of the rows, not the order in which they were selected. The
    // number after G is the group's row and the one after F is the record's index over the whole
    // library: x is 0, w is 1 and y is 2, though y is the first fragment in g.
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("F_;_1_;_w_;_d w\nG_;_1_;_g\nF_;_2_;_y_;_d y\nG_;_2_;_h"));
}

// ---- Drag and drop

TEST_F(CustomFragmentEditTest, MovedFragmentTakesAFreeFileNameAndLeavesItsGroup)
{
    Fragment(QStringLiteral("g/a.frg"), QStringLiteral("a"), 10);
    Fragment(QStringLiteral("g/b.frg"), QStringLiteral("b"), 20);
    // "h" holds another fragment in a file named "a.frg".
    Fragment(QStringLiteral("h/a.frg"), QStringLiteral("other"));
    Write(QStringLiteral("IsFragmentDir"), "g\nh\n");
    auto dialog = Open();
    const QByteArray content = Read(Path(QStringLiteral("g/a.frg")));
    Select(*dialog, {FragmentRow(*dialog, QStringLiteral("a"))});
    // The target is a fragment row, so the moved fragment goes in directly after it, in the
    // target's group.
    QTreeWidgetItem* target = FragmentRow(*dialog, QStringLiteral("other"));
    DropOwn(*dialog, target, true);

    EXPECT_EQ(Rows(*dialog), QStringLiteral("./:|g:b|h:other,a"));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("g/a.frg"))));
    EXPECT_EQ(Read(Path(QStringLiteral("h/a.frg"))).left(8), "d other_");
    // The rows are now b, other, a, so the moved fragment is record 2.
    const CFragmentData& moved = dialog->Records().at(2);
    const QString file = QFileInfo(moved.m_Path).fileName();
    // The name a.frg is taken in h, so the file name gets five more characters after the "a". What
    // they are is not fixed, so only the length and the first letter are compared.
    EXPECT_EQ(file.size(), QStringLiteral("a12345.frg").size());
    EXPECT_TRUE(file.startsWith(QLatin1Char('a')));
    // A move keeps the content byte for byte; the header is not rewritten, since the name stays
    // the same.
    EXPECT_EQ(Read(moved.m_Path), content);
    EXPECT_EQ(moved.m_Description, QStringLiteral("d a"));
    // After the drop the target is selected, not the row that was moved.
    EXPECT_EQ(dialog->ListView()->selectedItems(), QList<QTreeWidgetItem*>{target});
    ExpectAligned(*dialog);
}

TEST_F(CustomFragmentEditTest, CopiesGetFilesAndNamesOfTheirOwn)
{
    Fragment(QStringLiteral("g/a.frg"), QStringLiteral("a"));
    Fragment(QStringLiteral("h/c.frg"), QStringLiteral("c"));
    Write(QStringLiteral("IsFragmentDir"), "g\nh\n");
    auto dialog = Open();

    // Into another group: the source stays.
    Select(*dialog, {FragmentRow(*dialog, QStringLiteral("a"))});
    DropOwn(*dialog, GroupRow(*dialog, QStringLiteral("h")), false);
    // The copy keeps the name "a", because names need to be unique only within a group. A drop on
    // a group row puts the fragment at the end of that group.
    EXPECT_EQ(Rows(*dialog), QStringLiteral("./:|g:a|h:c,a"));
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("g/a.frg"))).isFile());
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("h/a.frg"))).isFile());

    // Into its own group: "a copy", then "a copy 2", each with a file.
    for (int i = 0; i < 2; ++i) {
        Select(*dialog, {FragmentRow(*dialog, QStringLiteral("a"))});
        DropOwn(*dialog, GroupRow(*dialog, QStringLiteral("g")), false);
    }
    EXPECT_EQ(Rows(*dialog), QStringLiteral("./:|g:a,a copy,a copy 2|h:c,a"));
    // Only the name field is changed in a copy. The description "d a" and the last field "a" are
    // those of the source.
    EXPECT_EQ(FirstLine(Path(QStringLiteral("g/a copy.frg"))), "d a_;_a copy_;_a");
    EXPECT_EQ(FirstLine(Path(QStringLiteral("g/a copy 2.frg"))), "d a_;_a copy 2_;_a");

    // A whole group: its own folder with copies of its files.
    Select(*dialog, {GroupRow(*dialog, QStringLiteral("h"))});
    DropOwn(*dialog, GroupRow(*dialog, QStringLiteral("g")), false);
    // A group dropped on a group goes in after it, so "h copy" stands between g and h. The
    // fragments inside keep their names, as they are alone in their new folder.
    EXPECT_EQ(Rows(*dialog), QStringLiteral("./:|g:a,a copy,a copy 2|h copy:c,a|h:c,a"));
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("h copy/IsFragmentDir"))).isFile());
    EXPECT_EQ(Read(Path(QStringLiteral("h copy/c.frg"))), Read(Path(QStringLiteral("h/c.frg"))));
    ExpectAligned(*dialog);

    // Deleting the copy leaves the source whole.
    Select(*dialog, {GroupRow(*dialog, QStringLiteral("h copy"))});
    testsupport::ScopedModalAnswers answers({QMessageBox::Ok});
    dialog->DeleteSlot();
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("h/c.frg"))).isFile());
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("h/a.frg"))).isFile());
    ExpectAligned(*dialog);
}

TEST_F(CustomFragmentEditTest, CopyInItsOwnGroupNeverSharesTheSourceFile)
{
    // Fragment "a" lives in a file that already bears the name its copy gets.
    const QString source = Fragment(QStringLiteral("g/a copy.frg"), QStringLiteral("a"));
    const QByteArray content = Read(source);
    auto dialog = Open();
    Select(*dialog, {FragmentRow(*dialog, QStringLiteral("a"))});
    DropOwn(*dialog, GroupRow(*dialog, QStringLiteral("g")), false);
    EXPECT_EQ(Rows(*dialog), QStringLiteral("./:|g:a,a copy"));
    ExpectAligned(*dialog);
    const QString copy = dialog->Records().at(1).m_Path;
    // The two paths must lead to different files. The rows alone would not show a clash, as they
    // look right even when both records share one file.
    EXPECT_FALSE(SameFile(copy, source));
    EXPECT_EQ(FirstLine(copy), "d a_;_a copy_;_a");
    EXPECT_EQ(Read(source), content);

    // Deleting the copy leaves the source's file.
    Select(*dialog, {FragmentRow(*dialog, QStringLiteral("a copy"))});
    dialog->DeleteSlot();
    EXPECT_EQ(Read(source), content);
    EXPECT_FALSE(QFileInfo::exists(copy));
}

// A program the rows are dragged to may take them by a move; the list then
// removes the selected rows itself, and the rows left no longer match their
// files. The rows are offered for copying only.
TEST_F(CustomFragmentEditTest, RowsAreOfferedToOtherProgramsForCopyingOnly)
{
    Fragment(QStringLiteral("g/a.frg"), QStringLiteral("a"));
    auto dialog = Open();
    Select(*dialog, {FragmentRow(*dialog, QStringLiteral("a"))});
    auto* list = static_cast<CFragmentListView*>(dialog->ListView());
    // Only remembers the child the list gets during the drag. When the event arrives the object is
    // still under construction and not yet a QDrag, so the cast has to wait until startDrag has
    // returned.
    class DragWatch : public QObject
    {
    public:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::ChildAdded)
                m_Child = static_cast<QChildEvent*>(event)->child();
            return QObject::eventFilter(watched, event);
        }
        // A guarded pointer, so it turns null if the drag object is deleted before the test looks
        // at it, and the assertion below reports that.
        QPointer<QObject> m_Child;
    } watch;
    list->installEventFilter(&watch);
    list->startDrag(Qt::CopyAction | Qt::MoveAction);
    list->removeEventFilter(&watch);
    auto* drag = qobject_cast<QDrag*>(watch.m_Child.data());
    ASSERT_NE(drag, nullptr);
    // The list was asked for a drag with both actions, and still only copying may be offered.
    EXPECT_EQ(drag->supportedActions(), Qt::CopyAction);
}

TEST_F(CustomFragmentEditTest, DropsOutsideTheWindowsOwnDragAndOnSelectedRowsDoNothing)
{
    Fragment(QStringLiteral("g/a.frg"), QStringLiteral("a"));
    Group(QStringLiteral("h"));
    Write(QStringLiteral("IsFragmentDir"), "g\nh\n");
    auto dialog = Open();
    Select(*dialog, {FragmentRow(*dialog, QStringLiteral("a"))});
    QSignalSpy changed(dialog.get(), &CCustomFragmentDialog::FragmentChangedSignal);
    // A text dragged in from another program.
    dialog->DropRequestedSlot(GroupRow(*dialog, QStringLiteral("h")), QStringLiteral("F_;_0_;_a_;_d a"), true);
    // The selected row itself.
    DropOwn(*dialog, FragmentRow(*dialog, QStringLiteral("a")), true);
    EXPECT_EQ(Rows(*dialog), QStringLiteral("./:|g:a|h:"));
    // Even a signal without a change would be wrong here, so none may be sent.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("g/a.frg"))).isFile());
}

TEST_F(CustomFragmentEditTest, MovedGroupsAndRowsKeepRecordsInRowOrder)
{
    Fragment(QStringLiteral("g/a.frg"), QStringLiteral("a"), 10);
    Fragment(QStringLiteral("g/b.frg"), QStringLiteral("b"), 20);
    Fragment(QStringLiteral("h/c.frg"), QStringLiteral("c"));
    Fragment(QStringLiteral("k/d.frg"), QStringLiteral("d"));
    Write(QStringLiteral("IsFragmentDir"), "g\nh\nk\n");
    auto dialog = Open();
    // Onto the group above: nothing changes.
    Select(*dialog, {GroupRow(*dialog, QStringLiteral("h"))});
    // A moved group goes in after its target. Group h already follows g, so this drop leaves the
    // order as it was.
    DropOwn(*dialog, GroupRow(*dialog, QStringLiteral("g")), true);
    EXPECT_EQ(Rows(*dialog), QStringLiteral("./:|g:a,b|h:c|k:d"));
    ExpectAligned(*dialog);
    // A group after another.
    Select(*dialog, {GroupRow(*dialog, QStringLiteral("g"))});
    DropOwn(*dialog, GroupRow(*dialog, QStringLiteral("k")), true);
    EXPECT_EQ(Rows(*dialog), QStringLiteral("./:|h:c|k:d|g:a,b"));
    ExpectAligned(*dialog);
    // Within a group only the order changes.
    Select(*dialog, {FragmentRow(*dialog, QStringLiteral("a"))});
    // Fragment a lands after b, in the same group, so its file stays where it is and keeps its
    // name.
    DropOwn(*dialog, FragmentRow(*dialog, QStringLiteral("b")), true);
    EXPECT_EQ(Rows(*dialog), QStringLiteral("./:|h:c|k:d|g:b,a"));
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("g/a.frg"))).isFile());
    ExpectAligned(*dialog);
    // The new order is what the order files keep.
    dialog.reset();
    dialog = Open();
    EXPECT_EQ(Rows(*dialog), QStringLiteral("./:|h:c|k:d|g:b,a"));
}

// ---- Choosing a library

TEST_F(CustomFragmentEditTest, ChosenFolderIsAddedEveryTimeAndAnOldLayoutIsConverted)
{
    Group(QStringLiteral("start"));
    const QString fresh = Path(QStringLiteral("fresh"));
    // An empty folder without an order file, so it is not a library yet. Choosing it must add the
    // file that makes it one.
    QDir().mkpath(fresh);
    // The old layout: a list file naming each fragment, and the fragment files in a subfolder. The
    // fragment's name, n, is found only in the list; one.frg has just a description in its first
    // line.
    Write(QStringLiteral("old/customfrag.ftb"), "nItems = 1 defaultItem = 0\n\"n\" \"L\" one.frg\n");
    Write(QStringLiteral("old/fragments/one.frg"), "described\n" + EditsBody);
    auto dialog = Open();
    // Choosing a folder changes the current directory of the whole process, so it is saved here
    // and put back at the end, before the temporary folder is removed.
    const QString startDirectory = QDir::currentPath();
    QDir::setCurrent(m_Dir.path());
    {
        // The program's first look at its temporary folders may tell of a
        // missing engine; that box is not this test's.
        testsupport::ScopedModalAnswers setup;
        CheckCurrentDirectory(false, false);
    }
    QString answer;
    // The answers are used in order: the first three choices are accepted and the fourth is
    // cancelled.
    testsupport::ScopedModalAnswers answers({QDialog::Accepted, QDialog::Accepted, QDialog::Accepted,
                                              QDialog::Rejected});
    // Called for the file dialog when it is shown, to select the folder before the dialog is
    // answered. It reads the variable by reference, so a test step sets the variable and then
    // opens the dialog; the variable must outlive the answers object.
    answers.SetInspector([&answer](QDialog& shown) {
        auto* files = qobject_cast<QFileDialog*>(&shown);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->windowTitle(), QStringLiteral("Select Directory for New or Existing Custom Fragment Library"));
        files->selectFile(answer);
    });
    QSignalSpy changed(dialog.get(), &CCustomFragmentDialog::FragmentChangedSignal);
    answer = fresh;
    // The first choice goes through the button, which checks that it is connected; the others call
    // the slot directly.
    QTest::mouseClick(dialog->findChild<QToolButton*>(QStringLiteral("browse_button")), Qt::LeftButton);
    dialog->LibsBrowseSlot();
    EXPECT_TRUE(QFileInfo(fresh + QStringLiteral("/IsFragmentDir")).isFile());
    // Choosing the same folder twice adds it twice, and the later entry, index 2, becomes the
    // current one.
    EXPECT_EQ(dialog->LibraryBox()->stringList(), (QStringList{m_Dir.path(), fresh, fresh}));
    EXPECT_EQ(dialog->LibraryBox()->currentIndex(), 2);
    // The canonical path is used because the temporary folder may be reached through a symbolic
    // link, which the current directory shows resolved.
    EXPECT_EQ(QDir::currentPath(), QFileInfo(fresh).canonicalFilePath());

    answer = Path(QStringLiteral("old"));
    dialog->LibsBrowseSlot();
    // For the old layout the library is not the chosen folder but its fragments subfolder. That
    // path is also what goes into the settings, and the row n shows that the name was taken over
    // from the list file.
    EXPECT_EQ(dialog->LibraryBox()->currentText(), Path(QStringLiteral("old/fragments")));
    EXPECT_EQ(Rows(*dialog), QStringLiteral("./:n"));
    EXPECT_GE(changed.count(), 3);
    QString stored;
    GlobalAppRegistry()->ReadGroupString(QStringLiteral("Builder"),
                                         QStringLiteral("Current Custom Fragment Library Path"), stored);
    EXPECT_EQ(stored, Path(QStringLiteral("old/fragments")));

    // Cancelled: nothing changes.
    dialog->LibsBrowseSlot();
    // The starting library, fresh twice and the converted one make four entries, and the cancelled
    // dialog adds no fifth.
    EXPECT_EQ(dialog->LibraryBox()->count(), 4);
    QDir::setCurrent(startDirectory);
}

} // namespace
