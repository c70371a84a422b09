// The scheme editor window: the tree it builds from the stored lists, the
// scheme index its callers read and set, its place on the screen and the look
// and help chosen from its context menu.

#include "dialogs/schemes/schemedialog.h"

#include "dialogs/common/helpdialog.h"
#include "dialogs/schemes/korvaneschemebox.h"
#include "dialogs/schemes/scheme.h"
#include "dialogs/schemes/schemeitems.h"
#include "dialogs/setup/duvardialogdata.h"
#include "dialogs/setup/orlexdialogdata.h"
#include "graphics/windows/viewctrl.h"
#include "main/app/appregistry.h"
#include "main/window/windowplacement.h"
#include "schemetreesupport.h"
#include "testsupport.h"
#include "utils/core/persistentdata.h"
#include "utils/widgets/listview.h"
#include "utils/widgets/popupmenu.h"

#include <QColorDialog>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace schemetreesupport;

// Both kinds of editor use this one settings group, so a place saved from one is found by the
// other.
const QString SchemeWindowKeys = QStringLiteral("Schemes Window");

// The text starts out empty and the tests take an empty result to mean that nothing was written
// under the key.
QString SchemeWindowStored(const char* key)
{
    QString text;
    GlobalAppRegistry()->ReadGroupString(SchemeWindowKeys, QLatin1String(key), text);
    return text;
}

// Editors over a settings store of their own and no active molecule.
class SchemeDialogTest : public ::testing::Test
{
protected:
    // The active molecule is global, so one left over from an earlier test could otherwise reach
    // the editors made here.
    void SetUp() override { GlobalViewCtrl()->SetActiveMolecule(nullptr); }
    void TearDown() override
    {
        // The hook and the scheme lists are global and would outlive the test. m_store is a member
        // and still exists at this point, so the clearing happens before the test's own settings
        // store goes.
        SetPopupMenuAnswerHook(nullptr);
        GlobalPersistentData()->SetDuvarSchemes({}, {}, {}, {}, {}, {}, true);
    }

    // Kind 1 edits Korvane schemes and kind 2 Orlex schemes, which have no Link0 and Additional
    // Input columns. There is no parent, so the returned pointer is the editor's sole owner.
    static std::unique_ptr<CSchemeDialog> Editor(int kind = 1)
    {
        return std::make_unique<CSchemeDialog>(kind, nullptr, "scheme_editor", Qt::Window);
    }
    // Stored Korvane schemes by name; the other texts tell them apart.
    static void Store(const QStringList& names)
    {
        // The six lists are parallel: entry i of each belongs to name i, so they must have the
        // same length.
        QStringList routes;
        QStringList link0s;
        QStringList titles;
        QStringList inputs;
        QStringList used;
        for (int i = 0; i < names.size(); ++i) {
            routes << QStringLiteral("#p opt hf/sto-3g");
            // Two lines on purpose, as is the additional input: the tree joins Link0 lines with a
            // blank but keeps the line break of the input.
            link0s << QStringLiteral("%mem=1GB\n%chk=s%1.chk").arg(i);
            titles << QStringLiteral("title %1").arg(i);
            inputs << QStringLiteral("input %1\nline 2").arg(i);
            used << QString();
        }
        // A failed ASSERT leaves just this function. The test is marked as failed, but its body
        // goes on with whatever schemes are stored.
        ASSERT_TRUE(GlobalPersistentData()->SetDuvarSchemes(names, routes, link0s, titles, inputs, used, true));
    }
    static QList<QTreeWidgetItem*> Selected(const CSchemeDialog& editor)
    {
        return editor.SchemeTree()->selectedItems();
    }
    // Runs the context menu and chooses the entry with the id.
    static void Choose(CSchemeDialog& editor, int id)
    {
        // Stands in for the user: when the menu is about to be shown, the hook returns the action
        // for the id as the one chosen. It captures this function's arguments by reference and is
        // therefore removed again before returning.
        SetPopupMenuAnswerHook([&](QMenu& shown) -> QAction* {
            EXPECT_EQ(&shown, editor.ContextMenu());
            return editor.MenuAction(id);
        });
        // No item, no position and column -1: the menu is opened as for a click beside the rows.
        editor.ContextMenuSlot(nullptr, QPoint(), -1);
        SetPopupMenuAnswerHook(nullptr);
    }

    // Made before the test body runs, so editors created there read and write this store.
    testsupport::ScopedSettingsStore m_store;
};

struct SchemeColumnsCase
{
    int kind;
    QStringList headers;
};

class SchemeDialogColumns : public SchemeDialogTest, public ::testing::WithParamInterface<SchemeColumnsCase>
{
};

TEST_P(SchemeDialogColumns, WithoutStoredSchemesMainHoldsTheFixedRowsWithTheDefaultSelected)
{
    auto editor = Editor(GetParam().kind);
    QStringList headers;
    for (int column = 0; column < editor->SchemeTree()->columnCount(); ++column)
        headers << editor->SchemeTree()->headerItem()->text(column);
    EXPECT_EQ(headers, GetParam().headers);
    // Tree() lists a group's name followed by its schemes. Main is there even with nothing stored,
    // because it holds the two fixed rows.
    EXPECT_EQ(Tree(*editor), (QList<QStringList>{ { QStringLiteral("Main"), QStringLiteral("(Unnamed Scheme)"),
                                                    QStringLiteral("(Default Scheme)") } }));
    EXPECT_EQ(Selected(*editor), QList<QTreeWidgetItem*>{ editor->DefaultSchemeItem() });
    // Counts from the unnamed scheme at 0, so the default scheme is 1.
    EXPECT_EQ(editor->CurrentSchemeIndex(), 1);
    EXPECT_EQ(editor->SchemeTree()->indentation(), 30);
    EXPECT_EQ(editor->SchemeTree()->selectionMode(), QAbstractItemView::ExtendedSelection);
}

// The column sets differ, so the same column number means different things: the title is column 4
// for kind 1 but column 3 for kind 2.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SchemeDialogColumns,
    ::testing::Values(SchemeColumnsCase{ 1,
                                         { QStringLiteral("Group"), QStringLiteral("Name"),
                                           QStringLiteral("Keywords"), QStringLiteral("Link0"),
                                           QStringLiteral("Title"), QStringLiteral("Additional Input"),
                                           QStringLiteral("Last Used") } },
                      SchemeColumnsCase{ 2,
                                         { QStringLiteral("Group"), QStringLiteral("Name"),
                                           QStringLiteral("Keywords"), QStringLiteral("Title"),
                                           QStringLiteral("Last Used") } }));

// Scheme positions: Main 0 unnamed, 1 default, 2 Opt; main 3 X; A 4 B.
const QStringList SchemeDialogStoredNames{ QStringLiteral("Opt"), QStringLiteral("Solvent_/_(Empty)"),
                                           QStringLiteral("main_/_X"), QStringLiteral("G_/_(DEFAULT scheme)"),
                                           QStringLiteral("A_/_B_/_C") };

TEST_F(SchemeDialogTest, StoredNamesGiveGroupsAndSchemesInStoredOrder)
{
    // The names cover the special forms: "Opt" without a group lands in Main, "(Empty)" makes a
    // group without rows, "main" is a group apart from "Main", the default scheme's name in other
    // capitals gets no row, and of "A_/_B_/_C" the tree shows B in group A.
    Store(SchemeDialogStoredNames);
    auto editor = Editor();
    EXPECT_EQ(Tree(*editor),
              (QList<QStringList>{ { QStringLiteral("Main"), QStringLiteral("(Unnamed Scheme)"),
                                     QStringLiteral("(Default Scheme)"), QStringLiteral("Opt") },
                                   { QStringLiteral("Solvent") },
                                   { QStringLiteral("main"), QStringLiteral("X") },
                                   { QStringLiteral("G") },
                                   { QStringLiteral("A"), QStringLiteral("B") } }));
    const QTreeWidgetItem* opt = editor->FindScheme(QStringLiteral("Opt"), nullptr);
    ASSERT_NE(opt, nullptr);
    EXPECT_EQ(opt->text(0), QString());
    EXPECT_EQ(opt->text(2), QStringLiteral("#p opt hf/sto-3g"));
    EXPECT_EQ(opt->text(3), QStringLiteral("%mem=1GB %chk=s0.chk"));
    EXPECT_EQ(opt->text(4), QStringLiteral("title 0"));
    EXPECT_EQ(opt->text(5), QStringLiteral("input 0\nline 2"));
    // "title 4" belongs to the fifth stored name, so the row has kept the texts of its own entry
    // although others were left out of the tree.
    EXPECT_EQ(editor->FindScheme(QStringLiteral("B"), editor->FindGroup(QStringLiteral("A")))->text(4),
              QStringLiteral("title 4"));
    // Group names are matched with their capitals: neither "Main" nor "main" answers to "MAIN".
    EXPECT_EQ(editor->FindGroup(QStringLiteral("MAIN")), nullptr);
    EXPECT_EQ(editor->CurrentSchemeIndex(), 1);
}

struct SchemeIndexCase
{
    QStringList selected; // group names, or "group/scheme"
    // The scheme index expected for the selection, or -1 if it leads to no scheme.
    int index;
};

class SchemeDialogIndex : public SchemeDialogTest, public ::testing::WithParamInterface<SchemeIndexCase>
{
};

TEST_P(SchemeDialogIndex, ASelectedGroupStandsForItsFirstSchemeWhenNoSchemeIsSelected)
{
    Store(SchemeDialogStoredNames);
    auto editor = Editor();
    // A new editor starts with the default scheme selected, which would count as a selected scheme
    // and hide what the groups do.
    editor->SchemeTree()->clearSelection();
    for (const QString& path : GetParam().selected) {
        const QStringList parts = path.split(QLatin1Char('/'));
        QTreeWidgetItem* group = editor->FindGroup(parts.at(0));
        // A missing group has to stop the test here, because FindScheme() also accepts a null
        // group, as the test above uses it, and the search would not be the one meant.
        ASSERT_NE(group, nullptr) << qPrintable(path);
        (parts.size() > 1 ? editor->FindScheme(parts.at(1), group) : group)->setSelected(true);
    }
    EXPECT_EQ(editor->CurrentSchemeIndex(), GetParam().index);
}

// The rows are 0 unnamed, 1 default, 2 Opt, 3 main/X, 4 the G entry and 5 A/B; the "(Empty)" entry
// has none. Solvent with A gives 5, as Solvent has no scheme to offer. The group main with A/B
// also gives 5, since a selected scheme outranks a group. Of two selected schemes the first
// counts, giving 2.
INSTANTIATE_TEST_SUITE_P(
    Selections, SchemeDialogIndex,
    // Indices are the scheme boxes' rows, which count "G_/_(DEFAULT scheme)"
    // although the tree does not show it.
    ::testing::Values(SchemeIndexCase{ {}, -1 }, SchemeIndexCase{ { QStringLiteral("main") }, 3 },
                      SchemeIndexCase{ { QStringLiteral("Solvent") }, -1 },
                      SchemeIndexCase{ { QStringLiteral("Solvent"), QStringLiteral("A") }, 5 },
                      SchemeIndexCase{ { QStringLiteral("main"), QStringLiteral("A/B") }, 5 },
                      SchemeIndexCase{ { QStringLiteral("Main/Opt"), QStringLiteral("A/B") }, 2 }));

// The window's callers take its index for a row of their scheme box, which
// lists the stored schemes in stored order: a scheme chosen in the tree must
// be that row, also where the tree's groups put the schemes in another order.
TEST_F(SchemeDialogTest, TheIndexOfEveryChosenSchemeIsItsRowInTheSchemeBox)
{
    // Freq is stored last but stands right after Opt in the tree's Main group. Counting along the
    // tree would give it 3, whereas its box row is 5: Opt is 2, Solvent/X is 3, the G entry is 4
    // and the "(Empty)" entry takes no row.
    Store({ QStringLiteral("Opt"), QStringLiteral("Solvent_/_X"), QStringLiteral("Empty_/_(Empty)"),
            QStringLiteral("G_/_(DEFAULT scheme)"), QStringLiteral("Freq") });
    // Declared before the box that is loaded with its address, so it is destroyed after it.
    CDuvarDialogData setup;
    CKorvaneSchemeBox box(nullptr);
    box.LoadSchemes(&setup);
    auto editor = Editor();
    const QList<QPair<QString, QString>> chosen{ { QStringLiteral("Main"), QStringLiteral("Opt") },
                                                 { QStringLiteral("Main"), QStringLiteral("Freq") },
                                                 { QStringLiteral("Solvent"), QStringLiteral("X") } };
    for (const auto& scheme : chosen) {
        QTreeWidgetItem* group = editor->FindGroup(scheme.first);
        ASSERT_NE(group, nullptr) << qPrintable(scheme.first);
        QTreeWidgetItem* item = editor->FindScheme(scheme.second, group);
        ASSERT_NE(item, nullptr) << qPrintable(scheme.second);
        // Clears what the previous round selected; with two schemes selected the index would be
        // that of the first.
        editor->SchemeTree()->clearSelection();
        item->setSelected(true);
        const int row = editor->CurrentSchemeIndex();
        // The box shows display names, so the stored form is put together from group and name and
        // converted: "Main_/_Freq" becomes "Freq", "Solvent_/_X" becomes "Solvent/X".
        EXPECT_EQ(box.itemText(row), CScheme::DisplayNameOf(scheme.first + QStringLiteral("_/_") + scheme.second))
            << qPrintable(scheme.second);
        // And back: the box's row selects that scheme.
        editor->SetCurrentSchemeIndex(row);
        EXPECT_EQ(Selected(*editor), QList<QTreeWidgetItem*>{ item }) << qPrintable(scheme.second);
    }
}

TEST_F(SchemeDialogTest, TheUnnamedSchemeIsOfferedOnlyWhenItIsTheIndex)
{
    Store(SchemeDialogStoredNames);
    auto editor = Editor();
    // A negative index is taken as 0, the unnamed scheme, which also brings its row into view.
    editor->SetCurrentSchemeIndex(-3);
    EXPECT_FALSE(editor->UnnamedSchemeItem()->isHidden());
    EXPECT_EQ(Selected(*editor), QList<QTreeWidgetItem*>{ editor->UnnamedSchemeItem() });
    EXPECT_EQ(editor->CurrentSchemeIndex(), 0);

    editor->SetCurrentSchemeIndex(1);
    // Moving to another index hides the unnamed row again and takes away its selectable flag, so
    // it cannot be selected while it is not on offer.
    EXPECT_TRUE(editor->UnnamedSchemeItem()->isHidden());
    EXPECT_FALSE(editor->UnnamedSchemeItem()->flags() & Qt::ItemIsSelectable);
    EXPECT_EQ(Selected(*editor), QList<QTreeWidgetItem*>{ editor->DefaultSchemeItem() });
    EXPECT_EQ(editor->CurrentSchemeIndex(), 1);

    // Index 5 is A/B, counted in box rows, including the G entry at 4 that the tree leaves out.
    editor->SetCurrentSchemeIndex(5);
    EXPECT_EQ(Selected(*editor).size(), 1);
    EXPECT_EQ(Selected(*editor).value(0)->text(1), QStringLiteral("B"));
    // Past the last scheme, or on a row the tree does not show, the
    // selection stays.
    editor->SetCurrentSchemeIndex(6);
    EXPECT_EQ(editor->CurrentSchemeIndex(), 5);
    // Row 4 exists in the box but has no tree item, so the request is ignored just like the one
    // past the end, and 5 remains.
    editor->SetCurrentSchemeIndex(4);
    EXPECT_EQ(editor->CurrentSchemeIndex(), 5);
}

TEST_F(SchemeDialogTest, TheFixedRowsShowTheCallersSetupAndTheDefaults)
{
    // Held by pointer so that the test can destroy it while the editor lives on.
    auto data = std::make_unique<CDuvarDialogData>();
    data->LoadFromInput("%mem=2GB\n%nproc=4", "#p freq b3lyp/6-31g(d)", "Water", nullptr, nullptr, false, true,
                        true);
    data->SetAdditionalInput(QStringLiteral("extra\n"), false, false);
    auto editor = Editor();
    // The first argument is the Orlex setup and the second the Korvane one; the editor's own kind
    // gets the data and the other is null.
    editor->ShowWithSetupData(nullptr, data.get());
    const QTreeWidgetItem* unnamed = editor->UnnamedSchemeItem();
    EXPECT_TRUE(unnamed->text(2).contains(QLatin1String("freq"), Qt::CaseInsensitive)) << qPrintable(unnamed->text(2));
    EXPECT_FALSE(unnamed->text(3).contains(QLatin1Char('\n')));
    // The blank after 2GB is where the line break was, so the Link0 lines stand in one row. The
    // additional input below keeps its line break.
    EXPECT_TRUE(unnamed->text(3).startsWith(QLatin1String("%mem=2GB "))) << qPrintable(unnamed->text(3));
    EXPECT_EQ(unnamed->text(4), QStringLiteral("Water"));
    EXPECT_EQ(unnamed->text(5), QStringLiteral("extra\n"));

    QString route;
    CLink0Data link0;
    QString title;
    QString input;
    // The expected texts come from the same source as a default setup, so the test does not depend
    // on what the defaults are.
    CDuvarDialogData::GetDefaultSections(route, link0, title, input);
    EXPECT_EQ(editor->DefaultSchemeItem()->text(2), route);
    EXPECT_EQ(editor->DefaultSchemeItem()->text(4), title);
    // Only the unnamed row's texts can be edited, and neither fixed row dragged.
    EXPECT_TRUE(editor->UnnamedSchemeItem()->renameEnabled(2));
    // Column 2 holds the keywords and column 6 the last use; both stay closed to editing in the
    // default row.
    EXPECT_FALSE(editor->DefaultSchemeItem()->renameEnabled(2));
    EXPECT_FALSE(editor->DefaultSchemeItem()->renameEnabled(6));
    EXPECT_FALSE(editor->UnnamedSchemeItem()->flags() & Qt::ItemIsDragEnabled);
    // Dropping is still allowed on the unnamed row although it cannot be dragged itself.
    EXPECT_TRUE(editor->UnnamedSchemeItem()->flags() & Qt::ItemIsDropEnabled);

    // The setup data goes while the window is hidden: it is never read again.
    editor->hide();
    // The order counts: hiding ends the editor's use of the borrowed setup, and after that its
    // owner may destroy it. RequestedKorvaneData() is then null, and a reload leaves the unnamed
    // row blank.
    data.reset();
    EXPECT_EQ(editor->RequestedKorvaneData(), nullptr);
    editor->Reload();
    EXPECT_EQ(editor->UnnamedSchemeItem()->text(2), QString());
}

TEST_F(SchemeDialogTest, AnOrlexEditorsFixedRowsShowTheJobDescriptionAndTheStoredDefaults)
{
    QString defaultKeywords;
    QString defaultTitle;
    COrlexDialogData::DefaultScheme(defaultKeywords, defaultTitle);
    // Empty defaults would make the comparisons with the default row meaningless.
    ASSERT_FALSE(defaultKeywords.isEmpty());
    auto editor = Editor(2);
    QTreeWidgetItem* unnamed = editor->UnnamedSchemeItem();
    QTreeWidgetItem* defaults = editor->DefaultSchemeItem();
    EXPECT_EQ(defaults->text(2), defaultKeywords);
    EXPECT_EQ(defaults->text(3), defaultTitle);
    EXPECT_EQ(unnamed->text(2), QString());

    auto data = std::make_unique<COrlexDialogData>();
    data->LoadKeywordLine("pm3 1scf", "Water", nullptr, nullptr, false);
    QString keywords;
    QString title;
    data->RouteAndTitle(keywords, title);
    // The two rows must have different keywords, or a mix-up between them would pass unnoticed.
    ASSERT_NE(keywords, defaultKeywords);
    // Texts edited in the default row do not outlive the next show.
    defaults->setText(2, QStringLiteral("mndo"));
    // Showing with data fills both fixed rows anew: the unnamed one from the job description, the
    // default one from the stored defaults, which removes the "mndo" set above.
    editor->ShowWithSetupData(data.get(), nullptr);
    EXPECT_EQ(unnamed->text(1), QStringLiteral("(Unnamed Scheme)"));
    EXPECT_EQ(unnamed->text(2), keywords);
    EXPECT_EQ(unnamed->text(3), QStringLiteral("Water"));
    EXPECT_EQ(unnamed->text(4), QString());
    EXPECT_EQ(defaults->text(2), defaultKeywords);
    // A rebuilt tree still shows the job description it was given.
    editor->Reload();
    // The items are asked for again after Reload(), since rebuilding the tree may replace them and
    // the pointers fetched earlier must not be relied on.
    EXPECT_EQ(editor->UnnamedSchemeItem()->text(2), keywords);
    EXPECT_EQ(editor->UnnamedSchemeItem()->text(3), QStringLiteral("Water"));
    EXPECT_EQ(editor->DefaultSchemeItem()->text(3), defaultTitle);

    // The job description goes while the window is hidden: never read again.
    editor->hide();
    // Destroyed after the hide, as with Korvane data; the reload that follows must come up with an
    // empty row and not with the old keywords.
    data.reset();
    editor->Reload();
    EXPECT_EQ(editor->UnnamedSchemeItem()->text(2), QString());
}

TEST_F(SchemeDialogTest, EditorsOfBothEnginesShareTheRememberedPlace)
{
    // Positions are given relative to the available area, so the test does not assume a certain
    // screen size or panel.
    const QRect area = DesktopAvailableRect();
    // A window closed left of the screen: the place is not written, and the
    // next editor reads the settings again.
    auto editor = Editor();
    editor->show();
    editor->move(-50, area.top() + 10);
    editor->close();
    // SaveGeometry() is static: the remembered place belongs to the class and not to one editor. A
    // place left of the screen is refused, so X stays unwritten.
    CSchemeDialog::SaveGeometry();
    EXPECT_EQ(SchemeWindowStored("X"), QString());

    // First run: the corner of the available area.
    editor = Editor();
    editor->show();
    EXPECT_EQ(editor->pos(), area.topLeft());
    // 600 by 300 is the size used when nothing is remembered; the sizes set below differ from it
    // so that they can be told apart.
    EXPECT_EQ(editor->size(), QSize(600, 300));
    editor->move(area.left() + 20, area.top() + 30);
    editor->resize(650, 320);
    // Closing with OK records the place, and the Cancel button further down is used in the same
    // way.
    editor->findChild<QPushButton*>(QStringLiteral("ok_button"))->click();
    EXPECT_FALSE(editor->isVisible());

    // No SaveGeometry() call lies between the two editors, so the second one finds the place
    // before the test has asked for it to be saved.
    auto orlex = Editor(2);
    orlex->show();
    EXPECT_EQ(orlex->pos(), QPoint(area.left() + 20, area.top() + 30));
    EXPECT_EQ(orlex->size(), QSize(650, 320));
    orlex->findChild<QPushButton*>(QStringLiteral("cancel_button"))->click();
    CSchemeDialog::SaveGeometry();
    EXPECT_EQ(SchemeWindowStored("X"), QString::number(area.left() + 20));
    EXPECT_EQ(SchemeWindowStored("Width"), QStringLiteral("650"));

    // A place at the right edge of the area is no place to open at.
    orlex->show();
    // Leaves the remembered place invalid again, so that the next editor turns to the settings and
    // meets the X written below.
    orlex->move(-50, area.top());
    orlex->close();
    // QRect::right() is the last column still inside the area. A window opened there would show
    // one pixel, so such an X is expected to be passed over.
    GlobalAppRegistry()->WriteGroupString(SchemeWindowKeys, QStringLiteral("X"), QString::number(area.right()));
    editor = Editor();
    editor->show();
    EXPECT_NE(editor->pos(), QPoint(area.right(), area.top() + 30));
    EXPECT_TRUE(area.contains(editor->frameGeometry().topLeft())) << editor->x() << "," << editor->y();
}

// One stored setting and its expected effect on the grid, the text colour and the font; the
// effects it should not have are checked as well.
struct SchemeLookCase
{
    const char* key;
    const char* value;
    bool grid;
    bool textChanged;
    bool fontChanged;
};

class SchemeDialogStoredLook : public SchemeDialogTest, public ::testing::WithParamInterface<SchemeLookCase>
{
};

TEST_P(SchemeDialogStoredLook, StoredValuesApplyOnlyWhenValid)
{
    // Written before the editor is made, because the look is read when it is built.
    GlobalAppRegistry()->WriteGroupString(SchemeWindowKeys, QLatin1String(GetParam().key),
                                          QLatin1String(GetParam().value));
    // An untouched list view supplies the built-in colour and font, so the test need not know the
    // platform's values.
    const TListView plain;
    const QColor builtIn = plain.palette().color(QPalette::Active, QPalette::Text);
    auto editor = Editor();
    EXPECT_EQ(editor->SchemeTree()->ShowGrid(), GetParam().grid);
    EXPECT_EQ(editor->SchemeTree()->palette().color(QPalette::Active, QPalette::Text) != builtIn,
              GetParam().textChanged);
    EXPECT_EQ(editor->SchemeTree()->font() != plain.font(), GetParam().fontChanged);
}

// A colour needs three numbers and a font four parts: family, size, weight and italic. One missing
// or unreadable part discards the whole value and the built-in look stays. For the grid, "2" and
// "yes" count as off.
INSTANTIATE_TEST_SUITE_P(Values, SchemeDialogStoredLook,
                         ::testing::Values(SchemeLookCase{ "Show Grid", "1", true, false, false },
                                           SchemeLookCase{ "Show Grid", "2", false, false, false },
                                           SchemeLookCase{ "Show Grid", "yes", false, false, false },
                                           SchemeLookCase{ "Text Color", "1_;_2_;_3", false, true, false },
                                           SchemeLookCase{ "Text Color", "1_;_2", false, false, false },
                                           SchemeLookCase{ "Text Color", "1_;_x_;_3", false, false, false },
                                           SchemeLookCase{ "Font", "Serif_;_17_;_75_;_1", false, false, true },
                                           SchemeLookCase{ "Font", "Serif_;_17_;_75", false, false, false },
                                           SchemeLookCase{ "Font", "Serif_;_big_;_75_;_1", false, false, false }));

TEST_F(SchemeDialogTest, LookChosenFromTheMenuIsWrittenAtOnce)
{
    auto editor = Editor();
    {
        // Answers two modal dialogs with 0, which is QDialog::Rejected: the font dialog of entry
        // 14 and the colour dialog of entry 15. The block ends these answers before the next set
        // is installed.
        testsupport::ScopedModalAnswers answers({ 0, 0 });
        Choose(*editor, 14);
        Choose(*editor, 15);
        ASSERT_EQ(answers.Asked().size(), 2u);
    }
    // The font is written even when the user kept it; the colour is not.
    const QFont kept = editor->SchemeTree()->font();
    // Spells out the stored form: family, point size, weight and 1 or 0 for italic, joined by
    // "_;_". It is the form the stored look cases read back.
    EXPECT_EQ(SchemeWindowStored("Font"), kept.family() + QStringLiteral("_;_") + QString::number(kept.pointSize())
                                              + QStringLiteral("_;_") + QString::number(kept.weight())
                                              + (kept.italic() ? QStringLiteral("_;_1") : QStringLiteral("_;_0")));
    EXPECT_EQ(SchemeWindowStored("Text Color"), QString());

    {
        testsupport::ScopedModalAnswers answers({ QDialog::Accepted });
        // Runs on the dialog before it is accepted, so the colour set here is the one the editor
        // receives. The cast ignores a dialog of another type.
        answers.SetInspector([](QDialog& dialog) {
            if (auto* colors = qobject_cast<QColorDialog*>(&dialog))
                colors->setCurrentColor(QColor(10, 20, 30));
        });
        Choose(*editor, 16);
    }
    EXPECT_EQ(SchemeWindowStored("Background Color"), QStringLiteral("10_;_20_;_30"));
    EXPECT_EQ(editor->SchemeTree()->palette().color(QPalette::Active, QPalette::Base), QColor(10, 20, 30));

    // Entry 17 toggles the grid, so choosing it twice writes "1" and then "0" and returns the tree
    // to its first state.
    Choose(*editor, 17);
    EXPECT_EQ(SchemeWindowStored("Show Grid"), QStringLiteral("1"));
    EXPECT_TRUE(editor->SchemeTree()->ShowGrid());
    Choose(*editor, 17);
    EXPECT_EQ(SchemeWindowStored("Show Grid"), QStringLiteral("0"));
    EXPECT_FALSE(editor->SchemeTree()->ShowGrid());

    // Another editor reads what was written.
    GlobalAppRegistry()->WriteGroupString(SchemeWindowKeys, QStringLiteral("Font"),
                                          QStringLiteral("Serif_;_17_;_75_;_1"));
    auto later = Editor();
    EXPECT_EQ(later->SchemeTree()->font().pointSize(), 17);
    EXPECT_TRUE(later->SchemeTree()->font().italic());
    // The stored look is read by an editor when it is made; one that is already open does not
    // follow later changes.
    EXPECT_NE(editor->SchemeTree()->font().pointSize(), 17);
}

TEST_F(SchemeDialogTest, MenuEntriesCarryTheirIdsAndKeys)
{
    auto editor = Editor();
    // These ids are the ones MenuAction() and the Choose() helper take, so renumbering an entry
    // affects the tests that pick it by number.
    const QList<std::pair<int, const char*>> keys{ { 1, "Ctrl+G" }, { 2, "Ctrl+N" },  { 4, "Ctrl+O" },
                                                   { 6, "Ctrl+S" }, { 8, "Ctrl+X" },  { 9, "Ctrl+C" },
                                                   { 11, "Ctrl+V" }, { 13, "Del" } };
    for (const auto& key : keys) {
        QAction* action = editor->MenuAction(key.first);
        ASSERT_NE(action, nullptr) << key.first;
        EXPECT_EQ(action->shortcut(), QKeySequence(QLatin1String(key.second))) << key.first;
        // The action must be added to the window as well as to the menu, since Qt serves a
        // shortcut through the widgets its action belongs to, and it has to work while the menu is
        // closed.
        EXPECT_TRUE(editor->actions().contains(action)) << key.first;
    }
    EXPECT_EQ(editor->MenuAction(14)->text(), QStringLiteral("Font..."));
    EXPECT_EQ(editor->MenuAction(18)->text(), QStringLiteral("Help"));
}

// An editor kind, whether its window is modal, and the help page expected for it.
struct SchemeHelpCase
{
    int kind;
    bool modal;
    const char* page;
};

class SchemeDialogHelp : public SchemeDialogTest, public ::testing::WithParamInterface<SchemeHelpCase>
{
};

TEST_P(SchemeDialogHelp, HelpAsksForTheEnginesPage)
{
    auto editor = Editor(GetParam().kind);
    // Set before the click, as the choice between an own and the global help window depends on it.
    if (GetParam().modal)
        editor->setWindowModality(Qt::ApplicationModal);
    editor->findChild<QPushButton*>(QStringLiteral("help_button"))->click();
    // A modal window gets a help window of its own, which the global one
    // would be blocked by.
    CHelpDialog* own = editor->findChild<CHelpDialog*>();
    // An own help window is a child of the editor, so findChild() finds it; for an editor that is
    // not modal there must be none, and the page is then read from the global window.
    EXPECT_EQ(own != nullptr, GetParam().modal);
    CHelpDialog* help = own ? own : GlobalHelpDialog();
    EXPECT_EQ(help->RequestedPage(), QLatin1String(GetParam().page));
}

// The page depends on the kind alone: kind 1 asks for the same one whether modal or not.
INSTANTIATE_TEST_SUITE_P(Kinds, SchemeDialogHelp,
                         ::testing::Values(SchemeHelpCase{ 1, true, "dialogs/korvaneschemes" },
                                           SchemeHelpCase{ 1, false, "dialogs/korvaneschemes" },
                                           SchemeHelpCase{ 2, true, "dialogs/orlexschemes" }));

} // namespace
