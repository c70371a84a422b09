// Schemes as plain text: what the scheme editor writes for files, the
// clipboard and drags, and where what it reads back lands in its tree.

#include "dialogs/schemes/schemedialog.h"

#include "dialogs/schemes/schemeitems.h"
#include "dialogs/setup/duvardialogdata.h"
#include "graphics/windows/viewctrl.h"
#include "main/app/product.h"
#include "platform/useraccount.h"
#include "schemetreesupport.h"
#include "testsupport.h"
#include "utils/core/beep.h"
#include "utils/core/modalanswer.h"
#include "utils/core/persistentdata.h"
#include "utils/widgets/listview.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace schemetreesupport;

// Store and Record both use this route, so stored schemes and expected texts agree. Its plain "/"
// is part of the route; the separator between group and scheme name is "_/_".
const QString SchemeTextRoute = QStringLiteral("#p opt b3lyp/6-31g(d)");

// Fixture for the tests below. A test usually stores schemes, opens an editor with Shown, selects
// rows, and then sends keys, drops data or calls the text methods directly. It checks the outcome
// by comparing the whole tree as lists, where a group's name comes first and its schemes follow in
// order. Store has to run before Shown for the editor to open with those schemes.
class SchemeTextTest : public ::testing::Test
{
protected:
    // The current folder belongs to the whole process, so the old one is remembered here before
    // the temporary folder takes its place. File dialogs and relative paths then stay inside a
    // folder that goes away with the test.
    void SetUp() override
    {
        GlobalViewCtrl()->SetActiveMolecule(nullptr);
        ASSERT_TRUE(m_dir.isValid());
        m_previousDir = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
    }
    // Runs before the members are destroyed, so the process has left the temporary folder by the
    // time m_dir removes it. The empty lists take the stored schemes away, so that the next test
    // doesn't inherit them.
    void TearDown() override
    {
        QDir::setCurrent(m_previousDir);
        GlobalPersistentData()->SetDuvarSchemes({}, {}, {}, {}, {}, {}, true);
    }

    // Stored Korvane schemes "group_/_name" with their titles.
    static void Store(const QStringList& names)
    {
        // The six lists run in parallel: entry i of each belongs to scheme i, so every pass of the
        // loop must append to all of them.
        QStringList routes;
        QStringList link0s;
        QStringList titles;
        QStringList inputs;
        QStringList used;
        for (const QString& name : names) {
            routes << SchemeTextRoute;
            // Stored Link0 text has one command per line and starts with a line break. The tree
            // and the written records have it on one line with blanks instead, so this becomes "
            // %mem=1GB %chk=x.chk", leading blank included.
            link0s << QStringLiteral("\n%mem=1GB\n%chk=x.chk");
            titles << QStringLiteral("title of ") + name;
            // Several lines, because additional input keeps its line breaks in a record. It shows
            // whether the reader can tell such a break from the end of a record.
            inputs << QStringLiteral("line 1\nline 2\nline 3");
            used << QStringLiteral("Mon Jan 4 10:00:00 2027");
        }
        // A failed ASSERT returns from Store and not from the test that called it.
        ASSERT_TRUE(GlobalPersistentData()->SetDuvarSchemes(names, routes, link0s, titles, inputs, used, true));
    }
    // Opens an editor that the caller owns. Qt delivers shortcuts according to the active window
    // and focus, so the window is activated and the tree focused before it is handed out.
    static std::unique_ptr<CSchemeDialog> Shown(int kind = 1)
    {
        auto editor = std::make_unique<CSchemeDialog>(kind, nullptr, "scheme_editor", Qt::Window);
        editor->show();
        QApplication::setActiveWindow(editor.get());
        editor->SchemeTree()->setFocus();
        return editor;
    }
    // Sends the key to the tree itself. Ctrl is the default modifier, so Key(editor, Qt::Key_C) is
    // a copy.
    static void Key(CSchemeDialog& editor, int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(editor.SchemeTree(), Qt::Key(key), modifiers);
    }
    // The records of a text, its four header lines left out.
    static QStringList Records(const QString& text)
    {
        // The split is by line and not by record: a record with three input lines gives three
        // entries. Text ending in a line break also gives an empty last entry, so joining the
        // result with line breaks restores everything after the header.
        QStringList lines = text.split(QLatin1Char('\n'));
        return lines.mid(4);
    }
    // Builds the expected text of a stored scheme. The name ends at "_=_", the route follows
    // without a marker of its own, and then come _Link0_, _Title_, _AddInp_ and _LastUsed_ in that
    // order. The name is "G_/_A" when the group travels along and "A" when it doesn't.
    static QString Record(const QString& name, const QString& title, const QString& lastUsed = QStringLiteral(
                                                                          "Mon Jan 4 10:00:00 2027"))
    {
        return name + QStringLiteral("_=_") + SchemeTextRoute + QStringLiteral("_Link0_ %mem=1GB %chk=x.chk_Title_")
               + title + QStringLiteral("_AddInp_line 1\nline 2\nline 3_LastUsed_") + lastUsed;
    }
    // Drops the data on the cell as a drag with the button and keys.
    static void Drop(CSchemeDialog& editor, QTreeWidgetItem* row, QMimeData* data,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        TListView* tree = editor.SchemeTree();
        // Drop positions are in viewport coordinates, which is why the events go to the viewport.
        // The 5 pixels put the point inside column 1 instead of on its edge. The row has to be
        // showing, since a row in a collapsed group has no rectangle to aim at.
        const QPoint at(tree->header()->sectionViewportPosition(1) + 5, tree->visualItemRect(row).center().y());
        // A real drag enters before it drops, so the tree gets the same order here. Both actions
        // are offered, which leaves the choice between copy and move to the tree. The events don't
        // own the data; the caller keeps it alive until Drop returns.
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(tree->viewport(), &enter);
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(tree->viewport(), &drop);
    }
    // What the tree hands a drag of its selected rows.
    static std::unique_ptr<QMimeData> DragOfSelection(CSchemeDialog& editor)
    {
        TListView* tree = editor.SchemeTree();
        // Asks the model for the data, as Qt does when it starts a drag. The object returned by
        // mimeData belongs to the caller, hence the unique_ptr.
        return std::unique_ptr<QMimeData>(tree->model()->mimeData(tree->selectionModel()->selectedIndexes()));
    }

    // Members are destroyed after TearDown has run, so the clearing of the schemes there still
    // happens while this store is in place.
    testsupport::ScopedSettingsStore m_store;
    QTemporaryDir m_dir;
    QString m_previousDir;
};

// Carries a group from one editor to a second one through the clipboard, with different schemes
// stored in between.
TEST_F(SchemeTextTest, ASelectedGroupIsWrittenWithHeaderAndMergedAfterTheTargetGroup)
{
    Store({ QStringLiteral("G_/_A"), QStringLiteral("G_/_B"), QStringLiteral("H_/_C") });
    auto source = Shown();
    Select(*source, { QStringLiteral("G") });
    Key(*source, Qt::Key_C);
    const QString text = QApplication::clipboard()->text();
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Asserted first because the at() calls below need four lines to exist.
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.at(0), QStringLiteral("### Korvane Calculation Schemes"));
    EXPECT_EQ(lines.at(1), QStringLiteral("### ") + ProductFullVersionString());
    EXPECT_EQ(lines.at(2), QStringLiteral("### ") + UserAndComputerName());
    EXPECT_TRUE(lines.at(3).startsWith(QLatin1String("### "))) << qPrintable(lines.at(3));
    // Selecting just the group row writes both of its schemes with the group in their names. H is
    // not selected and stays out. Every record ends with a line break, the last one too.
    EXPECT_EQ(Records(text).join(QLatin1Char('\n')),
              Record(QStringLiteral("G_/_A"), QStringLiteral("title of G_/_A")) + QLatin1Char('\n')
                  + Record(QStringLiteral("G_/_B"), QStringLiteral("title of G_/_B")) + QLatin1Char('\n'));
    // The first editor is gone before other schemes are stored. From here on the text lives on the
    // clipboard alone.
    source.reset();

    Store({ QStringLiteral("X_/_P"), QStringLiteral("Y_/_Q") });
    auto target = Shown();
    Select(*target, { QStringLiteral("X") });
    Key(*target, Qt::Key_V);
    // mid(1) leaves out the Main group with its fixed rows. G arrives between X and Y: a new group
    // goes right after the selected one and not to the end.
    EXPECT_EQ(Tree(*target).mid(1), (QList<QStringList>{ { QStringLiteral("X"), QStringLiteral("P") },
                                                         { QStringLiteral("G"), QStringLiteral("A"),
                                                           QStringLiteral("B") },
                                                         { QStringLiteral("Y"), QStringLiteral("Q") } }));
    // Two schemes came in, but the selection afterwards is the first of them.
    EXPECT_EQ(SelectedPaths(*target), QStringList{ QStringLiteral("G/A") });
    const QTreeWidgetItem* a = Row(*target, QStringLiteral("G/A"));
    EXPECT_EQ(a->text(2), SchemeTextRoute);
    EXPECT_EQ(a->text(3), QStringLiteral(" %mem=1GB %chk=x.chk"));
    EXPECT_EQ(a->text(4), QStringLiteral("title of G_/_A"));
    EXPECT_EQ(a->text(5), QStringLiteral("line 1\nline 2\nline 3"));
    EXPECT_EQ(a->text(6), QStringLiteral("Mon Jan 4 10:00:00 2027"));
}

// One selection and the resulting order of group G, for text whose schemes G already contains.
struct SchemeTextPlaceCase
{
    QStringList selected;
    QStringList group; // G afterwards
};

class SchemeTextPlace : public SchemeTextTest, public ::testing::WithParamInterface<SchemeTextPlaceCase>
{
};

// G/A and G/B are read into a tree that already has both. The present schemes keep their names and
// the arriving ones become A(2) and B(2).
TEST_P(SchemeTextPlace, SchemesOfAnExistingGroupAreRenamedAndPlaced)
{
    Store({ QStringLiteral("G_/_A"), QStringLiteral("G_/_B"), QStringLiteral("G_/_S"), QStringLiteral("H_/_C") });
    auto editor = Shown();
    const QString text = Record(QStringLiteral("G_/_A"), QStringLiteral("title of G_/_A")) + QLatin1Char('\n')
                         + Record(QStringLiteral("G_/_B"), QStringLiteral("title of G_/_B")) + QLatin1Char('\n');
    Select(*editor, GetParam().selected);
    // The second argument is true to merge and false to replace the tree. The third names the
    // source in messages, as in "Data from Clipboard is not valid scheme data."
    editor->ReadSchemeText(text, true, QStringLiteral("Clipboard"));
    // Index 1 is G, after Main. value() gives an empty list if the group is absent, so the
    // comparison fails without an index error.
    EXPECT_EQ(Tree(*editor).value(1), GetParam().group);
    const QTreeWidgetItem* copy = Row(*editor, QStringLiteral("G/A(2)"));
    ASSERT_NE(copy, nullptr);
    // The title shows that A(2) is the scheme from the text, and that the number is added to the
    // name alone.
    EXPECT_EQ(copy->text(4), QStringLiteral("title of G_/_A"));
}

// With G/S selected, the arriving schemes go directly behind S: A(2) is put there first, then B(2)
// takes the same place and pushes it down, giving S, B(2), A(2). With H selected, G is not the
// target group, so they are appended to G in the order of the text.
INSTANTIATE_TEST_SUITE_P(
    Selections, SchemeTextPlace,
    ::testing::Values(SchemeTextPlaceCase{ { QStringLiteral("G/S") },
                                           { QStringLiteral("G"), QStringLiteral("A"), QStringLiteral("B"),
                                             QStringLiteral("S"), QStringLiteral("B(2)"), QStringLiteral("A(2)") } },
                      SchemeTextPlaceCase{ { QStringLiteral("H") },
                                           { QStringLiteral("G"), QStringLiteral("A"), QStringLiteral("B"),
                                             QStringLiteral("S"), QStringLiteral("A(2)"), QStringLiteral("B(2)") } }));

// One selection and mode, with the group that a scheme named without a group should land in.
struct SchemeTextLoneCase
{
    QStringList selected;
    bool merge;
    const char* group; // where A lands
};

class SchemeTextLone : public SchemeTextTest, public ::testing::WithParamInterface<SchemeTextLoneCase>
{
};

// Selecting a scheme and not its group writes the bare name "A", so the reader has to choose a
// group from the selection.
TEST_P(SchemeTextLone, ASchemeWithoutItsGroupGoesToTheTargetGroup)
{
    Store({ QStringLiteral("G_/_A"), QStringLiteral("H_/_C"), QStringLiteral("K_/_D") });
    auto editor = Shown();
    Select(*editor, { QStringLiteral("G/A") });
    const QString text = editor->SchemeText();
    // Records splits at line breaks, so its first entry stops after "_AddInp_line 1". section()
    // cuts the expected record at the same place.
    EXPECT_EQ(Records(text).value(0), Record(QStringLiteral("A"), QStringLiteral("title of G_/_A")).section(QLatin1Char('\n'), 0, 0));
    Select(*editor, GetParam().selected);
    // The Yes is for the question asked before a replace. A merge asks nothing and leaves it
    // unused, which the count of questions below checks.
    testsupport::ScopedModalAnswers answers({ QMessageBox::Yes });
    editor->ReadSchemeText(text, GetParam().merge, QStringLiteral("Clipboard"));
    const QString group = QLatin1String(GetParam().group);
    const QTreeWidgetItem* a = Row(*editor, group + QStringLiteral("/A"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(5), QStringLiteral("line 1\nline 2\nline 3"));
    EXPECT_EQ(answers.Asked().size(), GetParam().merge ? 0u : 1u);
    if (!GetParam().merge) {
        // A replace removes G, H and K. With the selected H gone as well, A goes to Main, behind
        // the two fixed rows.
        EXPECT_EQ(Tree(*editor), (QList<QStringList>{ { QStringLiteral("Main"), QStringLiteral("(Unnamed Scheme)"),
                                                        QStringLiteral("(Default Scheme)"), QStringLiteral("A") } }));
    }
}

// A selected group and a selected scheme inside it name the same target. Without a selection the
// last group, K, is taken. The last case replaces, so Main is left whatever was selected.
INSTANTIATE_TEST_SUITE_P(Targets, SchemeTextLone,
                         ::testing::Values(SchemeTextLoneCase{ { QStringLiteral("H") }, true, "H" },
                                           SchemeTextLoneCase{ { QStringLiteral("H/C") }, true, "H" },
                                           SchemeTextLoneCase{ {}, true, "K" },
                                           SchemeTextLoneCase{ { QStringLiteral("H") }, false, "Main" }));

// A group without schemes has no record of its own to write, so a record with "(Empty)" in every
// field stands for it.
TEST_F(SchemeTextTest, AnEmptyGroupTravelsAsItsPlaceholder)
{
    Store({ QStringLiteral("E_/_(Empty)"), QStringLiteral("G_/_A") });
    auto editor = Shown();
    Select(*editor, { QStringLiteral("E") });
    const QString text = editor->SchemeText();
    EXPECT_EQ(Records(text), (QStringList{ QStringLiteral("E_/_(Empty)_=_(Empty)_Link0_(Empty)_Title_(Empty)_AddInp_("
                                                          "Empty)_LastUsed_(Empty)"),
                                           QString() }));
    Store({ QStringLiteral("G_/_A") });
    auto other = Shown();
    Select(*other, { QStringLiteral("G") });
    other->ReadSchemeText(text, true, QStringLiteral("Clipboard"));
    // Read back, the placeholder yields the group E with no scheme listed under it. E follows the
    // selected group G, and the group row itself gets selected, as there is no scheme to select.
    EXPECT_EQ(Tree(*other).mid(1), (QList<QStringList>{ { QStringLiteral("G"), QStringLiteral("A") },
                                                        { QStringLiteral("E") } }));
    EXPECT_EQ(SelectedPaths(*other), QStringList{ QStringLiteral("E") });
}

// Exports, refuses an overwrite, then reads the file back. The dialogs are modal, so a hook
// answers them while the editor waits.
TEST_F(SchemeTextTest, FilesAreWrittenAndReadThroughTheFileDialogs)
{
    Store({ QStringLiteral("G_/_A"), QStringLiteral("G_/_B") });
    auto editor = Shown();
    Select(*editor, { QStringLiteral("G") });
    testsupport::ScopedModalAnswers restoreHook;
    QStringList captions;
    QString typed = m_dir.filePath(QStringLiteral("schemes"));
    int fileAnswer = QMessageBox::No;
    // The return value is the dialog's answer: fileAnswer for message boxes, Accepted for file
    // dialogs, 0 for others. The locals are captured by reference, so changing typed or fileAnswer
    // between steps steers the next dialog.
    SetModalAnswerHook([&](QDialog& shown) -> int {
        // A first look at the current folder may warn of a missing engine.
        if (shown.windowTitle() != QLatin1String("Warning"))
            captions << shown.windowTitle();
        if (qobject_cast<QMessageBox*>(&shown))
            return fileAnswer;
        auto* files = qobject_cast<QFileDialog*>(&shown);
        if (!files)
            return 0;
        EXPECT_EQ(files->nameFilters(), (QStringList{ QStringLiteral("Text Files (*.txt)"),
                                                      QStringLiteral("All Files (*)") }));
        files->selectFile(typed);
        return QDialog::Accepted;
    });
    // The name typed is "schemes" without a suffix, yet the file looked for below is
    // "schemes.txt": the export adds the suffix.
    Key(*editor, Qt::Key_S);
    QFile written(m_dir.filePath(QStringLiteral("schemes.txt")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    written.close();
    EXPECT_EQ(Records(QString::fromLocal8Bit(bytes)), Records(editor->SchemeText()));
    // Must hold on Windows too, where a file opened in text mode would get "\r\n" line ends.
    EXPECT_FALSE(bytes.contains('\r'));

    // An existing file is kept when the user says No.
    typed = written.fileName();
    // Another selection than before, so an overwrite would change the bytes and show up in the
    // comparison below.
    Select(*editor, { QStringLiteral("G/A") });
    Key(*editor, Qt::Key_S);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), bytes);
    written.close();
    // The first export asks for a name and nothing more. The second finds the file in place and
    // asks once more before writing.
    EXPECT_EQ(captions, (QStringList{ QStringLiteral("Specify a Text File To Export Scheme Data To"),
                                      QStringLiteral("Specify a Text File To Export Scheme Data To"),
                                      QStringLiteral("File Exists") }));

    // Read back with other line ends into a fresh tree: a replace.
    QFile crlf(m_dir.filePath(QStringLiteral("crlf.txt")));
    ASSERT_TRUE(crlf.open(QIODevice::WriteOnly));
    // Changes the breaks inside the additional input as well as those between records. Both have
    // to come back as a plain "\n".
    crlf.write(QByteArray(bytes).replace("\n", "\r\n"));
    crlf.close();
    typed = crlf.fileName();
    fileAnswer = QMessageBox::Yes;
    // False replaces the tree, and the Yes set above confirms it. A and B therefore return under
    // their own names; a merge would have made them A(2) and B(2).
    editor->OpenSchemeFile(false);
    EXPECT_EQ(Tree(*editor).mid(1), (QList<QStringList>{ { QStringLiteral("G"), QStringLiteral("A"),
                                                           QStringLiteral("B") } }));
    EXPECT_EQ(Row(*editor, QStringLiteral("G/B"))->text(5), QStringLiteral("line 1\nline 2\nline 3"));
    // Choosing files must leave the current folder as it was. The canonical path is compared
    // because the temporary folder may be reached through a symbolic link, which currentPath()
    // shows resolved.
    EXPECT_EQ(QDir::currentPath(), QFileInfo(m_dir.path()).canonicalFilePath());
}

// Points both the export and the import at a folder named like a text file, which fails on any
// platform without needing special file permissions.
TEST_F(SchemeTextTest, FilesThatCannotBeWrittenOrOpenedAreReportedAndChangeNothing)
{
    Store({ QStringLiteral("G_/_A") });
    auto editor = Shown();
    Select(*editor, { QStringLiteral("G") });
    // A folder where the file should be can be neither replaced nor read.
    const QString folder = m_dir.filePath(QStringLiteral("taken.txt"));
    ASSERT_TRUE(QDir().mkdir(folder));
    testsupport::ScopedModalAnswers restoreHook;
    QStringList boxes;
    // Warnings are answered but not recorded, since they can depend on the machine. The other
    // message boxes get Yes, so the export goes past the overwrite question and reaches the write
    // that fails.
    SetModalAnswerHook([&](QDialog& shown) -> int {
        if (auto* box = qobject_cast<QMessageBox*>(&shown)) {
            if (shown.windowTitle() != QLatin1String("Warning"))
                boxes << box->windowTitle() + QStringLiteral(": ") + box->text();
            return QMessageBox::Yes;
        }
        if (auto* files = qobject_cast<QFileDialog*>(&shown)) {
            files->selectFile(folder);
            return QDialog::Accepted;
        }
        return 0;
    });
    Key(*editor, Qt::Key_S);
    const QList<QStringList> before = Tree(*editor);
    editor->OpenSchemeFile(true);
    // The export accounts for the first two boxes and the import for the third. The import merges,
    // so no question about replacing comes in between.
    EXPECT_EQ(boxes, (QStringList{ QStringLiteral("File Exists: File already exists.  Overwrite it?"),
                                   QStringLiteral("Can't Write File: ") + folder + QStringLiteral(" can't be written."),
                                   QStringLiteral("Opening Text File: The following file could not be opened:\n\n     ")
                                       + folder }));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // No file may be left beside the folder by the failed export, such as a partly written one.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList());
    EXPECT_EQ(Tree(*editor), before);
}

// A raw text and the fields expected from its one valid scheme. The texts have no "###" header,
// which the reader doesn't require.
struct SchemeTextReadCase
{
    const char* text;
    const char* name;     // the scheme read, in group "R"
    const char* link0;    // null: the default setup's
    const char* title;
    const char* input;
};

class SchemeTextRead : public SchemeTextTest, public ::testing::WithParamInterface<SchemeTextReadCase>
{
};

// Nothing is stored, so the tree starts with Main alone and has two groups after reading. No
// message may appear, even where a text also contains records that are skipped.
TEST_P(SchemeTextRead, RecordsAreSplitIntoTheirFields)
{
    auto editor = Shown();
    editor->SchemeTree()->clearSelection();
    testsupport::ScopedModalAnswers answers;
    editor->ReadSchemeText(QString::fromUtf8(GetParam().text), true, QStringLiteral("File"));
    EXPECT_TRUE(answers.Asked().empty());
    ASSERT_EQ(Tree(*editor).size(), 2);
    EXPECT_EQ(Tree(*editor).at(1), (QStringList{ QStringLiteral("R"), QString::fromUtf8(GetParam().name) }));
    const QTreeWidgetItem* row = Row(*editor, QStringLiteral("R/") + QString::fromUtf8(GetParam().name));
    QString link0 = QString::fromUtf8(GetParam().link0);
    // Null means that the text has no _Link0_ field, in which case the default setup's commands
    // are filled in. They are computed here the way the tree shows them, on one line. An empty
    // string is different: the field is present but empty, and stays so.
    if (!GetParam().link0) {
        QString route;
        CLink0Data data;
        QString title;
        QString input;
        CDuvarDialogData::GetDefaultSections(route, data, title, input);
        link0 = CSchemeDialog::Link0OneLine(data.Link0String(true, false));
    }
    EXPECT_EQ(row->text(2), QStringLiteral("#p sp"));
    EXPECT_EQ(row->text(3), link0);
    EXPECT_EQ(row->text(4), QString::fromUtf8(GetParam().title));
    EXPECT_EQ(row->text(5), QString::fromUtf8(GetParam().input));
}

// The first two cases turn "\r\n" and a lone "\r" into "\n". The next two leave fields out: a
// missing title or input becomes empty, a missing Link0 the default. The last has two records to
// skip, the first a fixed row's name in other capitals, and "_Link0_" followed at once by
// "_Title_", which gives an empty Link0.
INSTANTIATE_TEST_SUITE_P(
    Texts, SchemeTextRead,
    ::testing::Values(
        SchemeTextReadCase{ "R_/_S_=_#p sp_Link0_%mem=1GB_Title_t_AddInp_a\r\nb_LastUsed_\r\n", "S", "%mem=1GB", "t",
                            "a\nb" },
        SchemeTextReadCase{ "R_/_S_=_#p sp_Link0_%mem=1GB_Title_t_AddInp_a\rb\rc_LastUsed_\r", "S", "%mem=1GB", "t",
                            "a\nb\nc" },
        SchemeTextReadCase{ "R_/_S_=_#p sp_Title_t_LastUsed_\n", "S", nullptr, "t", "" },
        SchemeTextReadCase{ "R_/_S_=_#p sp_Link0_%mem=1GB_LastUsed_x\n", "S", "%mem=1GB", "", "" },
        // Fixed rows' names and names of separators alone are no schemes.
        SchemeTextReadCase{ "R_/_(DEFAULT scheme)_=_#p hf\n_/__/__=_#p hf\nR_/_S_=_#p sp_Link0__Title_\n", "S", "",
                            "", "" }));

TEST_F(SchemeTextTest, TextWithoutSchemesIsRefusedAndChangesNothing)
{
    Store({ QStringLiteral("G_/_A") });
    auto editor = Shown();
    Select(*editor, { QStringLiteral("Main/(Default Scheme)"), QStringLiteral("Main/(Unnamed Scheme)") });
    Key(*editor, Qt::Key_C);
    // Fixed rows are not written as records. The four line breaks are those of the header lines,
    // so the clipboard contains a header and nothing else.
    EXPECT_EQ(QApplication::clipboard()->text().count(QLatin1Char('\n')), 4);
    const QList<QStringList> before = Tree(*editor);
    // Answers are used in order: 0 closes the message after the paste, Yes agrees to the replace,
    // 0 closes the message after that.
    testsupport::ScopedModalAnswers answers({ 0, QMessageBox::Yes, 0 });
    Key(*editor, Qt::Key_V);
    // A replace by nothing keeps the tree, which the next Ok would store.
    editor->ReadSchemeText(QApplication::clipboard()->text(), false, QStringLiteral("File"));
    ASSERT_EQ(answers.Asked().size(), 3u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Merging Scheme Data"));
    EXPECT_EQ(answers.Asked()[0].text, QStringLiteral("Data from Clipboard is not valid scheme data."));
    // The question about replacing comes before the text is found to have no schemes. The tree
    // must therefore survive even after a Yes.
    EXPECT_EQ(answers.Asked()[1].caption, QStringLiteral("Replacing Scheme Data"));
    EXPECT_EQ(answers.Asked()[2].text, QStringLiteral("Data from File is not valid scheme data."));
    EXPECT_EQ(Tree(*editor), before);
}

TEST_F(SchemeTextTest, CutTakesTheRowsAndNothingSelectedBeeps)
{
    Store({ QStringLiteral("G_/_A"), QStringLiteral("G_/_B") });
    auto editor = Shown();
    Select(*editor, { QStringLiteral("G/A") });
    Key(*editor, Qt::Key_X);
    EXPECT_EQ(Tree(*editor).value(1), (QStringList{ QStringLiteral("G"), QStringLiteral("B") }));
    // The line break in front of "A" proves that the name was written without its group, since
    // "G_/_A_=_" wouldn't match.
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QLatin1String("\nA_=_")));
    editor->SchemeTree()->clearSelection();
    // The counter may already have run up in earlier tests, so the difference is compared: one
    // beep for the cut and one for the copy.
    const int beeps = BeepCount();
    Key(*editor, Qt::Key_X);
    Key(*editor, Qt::Key_C);
    EXPECT_EQ(BeepCount(), beeps + 2);
}

// Goes through four drops in a row on one tree, each starting from the state that the one before
// left.
TEST_F(SchemeTextTest, DropsMoveOnlyRowsDraggedInThisTree)
{
    Store({ QStringLiteral("G_/_A"), QStringLiteral("G_/_B"), QStringLiteral("H_/_C") });
    auto editor = Shown();

    // A drag within the tree moves.
    Select(*editor, { QStringLiteral("G/A") });
    std::unique_ptr<QMimeData> own = DragOfSelection(*editor);
    EXPECT_TRUE(own->text().contains(QLatin1String("\nA_=_")));
    // Dropped on a scheme, A lands right behind it in that scheme's group and leaves G.
    Drop(*editor, Row(*editor, QStringLiteral("H/C")), own.get());
    EXPECT_EQ(Tree(*editor).mid(1), (QList<QStringList>{ { QStringLiteral("G"), QStringLiteral("B") },
                                                         { QStringLiteral("H"), QStringLiteral("C"),
                                                           QStringLiteral("A") } }));
    EXPECT_EQ(SelectedPaths(*editor), QStringList{ QStringLiteral("H/A") });

    // The same text from elsewhere is a copy: the selected H/A stays.
    auto outside = std::make_unique<QMimeData>();
    // Hands over the text alone, without anything else the tree put into its own drag data. The
    // data in own is still valid after the move, as the test owns it.
    outside->setText(own->text());
    Drop(*editor, Row(*editor, QStringLiteral("G/B")), outside.get());
    EXPECT_EQ(Tree(*editor).mid(1), (QList<QStringList>{ { QStringLiteral("G"), QStringLiteral("B"),
                                                           QStringLiteral("A") },
                                                         { QStringLiteral("H"), QStringLiteral("C"),
                                                           QStringLiteral("A") } }));

    // A group dropped on one of its own schemes does nothing.
    Select(*editor, { QStringLiteral("H") });
    own = DragOfSelection(*editor);
    // Carrying this out would mean moving H into itself, so the order of its schemes has to stay
    // C, A.
    Drop(*editor, Row(*editor, QStringLiteral("H/C")), own.get());
    EXPECT_EQ(Tree(*editor).value(2), (QStringList{ QStringLiteral("H"), QStringLiteral("C"), QStringLiteral("A") }));

    // Copied with Ctrl onto the unnamed row: right after the default one.
    Select(*editor, { QStringLiteral("G/B") });
    own = DragOfSelection(*editor);
    // Ctrl turns a drag within the tree into a copy. The unnamed row comes first in Main, but B
    // goes behind the default row, so the two fixed rows stay together at the top.
    Drop(*editor, editor->UnnamedSchemeItem(), own.get(), Qt::ControlModifier);
    EXPECT_EQ(Tree(*editor).value(0), (QStringList{ QStringLiteral("Main"), QStringLiteral("(Unnamed Scheme)"),
                                                     QStringLiteral("(Default Scheme)"), QStringLiteral("B") }));
    // The source row is still there, which tells the copy from a move.
    EXPECT_NE(Row(*editor, QStringLiteral("G/B")), nullptr);
}

} // namespace
