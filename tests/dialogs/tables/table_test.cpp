/*
 * Exercises the table widget through its public calls, header signals, and simulated keys and
 * mouse clicks. It covers row visibility and selection, the current cell, header labels, editing,
 * painting, and swaps of rows and columns. Most cases use a table with short-lived items, where a
 * FakeOwner answers requests and receives committed values; its counters and store then show what
 * the table did. Others let the table keep its own items, and the parameterised suites run the
 * same steps on both kinds. The usual path of an edit is to set the current cell, open the editor,
 * change its text, then finish or press a key, after which the store and the cellUpdated count are
 * checked.
 */
#include "dialogs/tables/table.h"

#include "fakeowner.h"
#include "testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Gives the selection as sorted pairs of first and last row. Qt promises no order for the ranges
// of a selection, so they are sorted before being compared.
std::vector<std::pair<int, int>> SelectedRuns(const TTable& table)
{
    std::vector<std::pair<int, int>> runs;
    for (const QItemSelectionRange& range : table.selectionModel()->selection())
        runs.emplace_back(range.top(), range.bottom());
    std::sort(runs.begin(), runs.end());
    return runs;
}

using Runs = std::vector<std::pair<int, int>>;

// ---- visible rows, selections and the entry row ----

TEST(TableRows, SelectAllVisibleRowsMakesOneSelectionPerRunOfVisibleRows)
{
    // The first constructor argument chooses short-lived items, made on request; false makes a
    // table that keeps the items it is given.
    TTable table(true, 8, 3);
    table.hideRow(2);
    table.hideRow(5);
    table.setCurrentCell(0, 1);
    table.SelectAllVisibleRows();
    EXPECT_EQ(SelectedRuns(table), (Runs{{0, 1}, {3, 4}, {6, 7}}));
    // The flag belongs to a column, and here column 1 is the current one.
    EXPECT_TRUE(table.AllRowsFlag(1));
    EXPECT_FALSE(table.IsVisibleRowSelected(2));
    EXPECT_EQ(table.NumVisibleRows(), 6);
}

// The entry row is the table's last row, here row 3. LastVisibleRow therefore gives 2 while
// NumVisibleRows still counts 4. Once rows 0 to 2 are hidden only the entry row is left, and the
// answer is -1.
TEST(TableRows, VisibleRowQueriesLeaveTheEntryRowOutOfLastButCountIt)
{
    TTable table(true, 4, 2);
    table.SetExtraRow(true);
    EXPECT_EQ(table.FirstVisibleRow(), 0);
    EXPECT_EQ(table.LastVisibleRow(), 2);
    EXPECT_EQ(table.NumVisibleRows(), 4);
    table.hideRow(0);
    table.hideRow(2);
    EXPECT_EQ(table.FirstVisibleRow(), 1);
    EXPECT_EQ(table.LastVisibleRow(), 1);
    table.hideRow(1);
    EXPECT_EQ(table.LastVisibleRow(), -1);
}

TEST(TableRows, HidingASelectedRowSplitsItsSelection)
{
    TTable table(true, 6, 2);
    int first = 1;
    int last = 4;
    // Both arguments are taken by reference and set to -1 once the range has been selected, so a
    // caller must assign them again before the next range. A range whose first row is past its
    // last, such as 3 to 2, selects nothing and keeps its values.
    table.AddRowRangeSelection(first, last);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, -1);
    table.hideRow(3);
    EXPECT_FALSE(table.isSelected(3, 0));
    EXPECT_TRUE(table.IsVisibleRowSelected(2));
    EXPECT_TRUE(table.IsVisibleRowSelected(4));
    int bad = 3;
    int below = 2;
    table.AddRowRangeSelection(bad, below);
    EXPECT_EQ(bad, 3) << "an empty range is left alone";
}

TEST(TableRows, EntryRowIsSelectedAloneAndLeavesOtherSelections)
{
    TTable table(true, 5, 2);
    table.SetExtraRow(true);
    table.setCurrentCell(1, 0);
    int first = 0;
    int last = 4;
    // The range includes the entry row 4. As soon as that row becomes current it is the only one
    // selected, and it loses its selection when the current cell moves to row 2.
    table.AddRowRangeSelection(first, last);
    table.setCurrentCell(4, 0);
    EXPECT_EQ(SelectedRuns(table), (Runs{{4, 4}}));
    table.setCurrentCell(2, 0);
    EXPECT_FALSE(table.IsVisibleRowSelected(4));
}

TEST(TableRows, OnlyAnEntryRowGivesNothingToSelect)
{
    TTable table(true, 1, 2);
    table.SetExtraRow(true);
    table.SetSortMode(2);
    table.setCurrentCell(0, 0);
    table.SelectAllVisibleRows();
    EXPECT_TRUE(table.selectionModel()->selection().isEmpty());
    EXPECT_FALSE(table.AllRowsFlag(0));
    // Emitting the header's signal stands in for a click without needing its geometry. A click on
    // the current column would select all rows, but the entry row does not count, so the flag
    // stays off.
    emit table.horizontalHeader()->sectionClicked(0);
    EXPECT_FALSE(table.AllRowsFlag(0));
}

TEST(TableCurrentCell, HiddenRowsAndColumnsAreNeverCurrent)
{
    TTable table(true, 5, 3);
    table.hideRow(0);
    table.hideRow(3);
    // Row 3 is hidden, so the request ends on the visible row 1. Qt's current cell and the table's
    // own record of it must agree.
    table.setCurrentCell(3, 1);
    EXPECT_EQ(table.currentRow(), 1);
    EXPECT_EQ(table.OwnCurrentRow(), 1);
    table.hideColumn(2);
    table.setCurrentCell(2, 2);
    EXPECT_EQ(table.currentColumn(), 1);
    for (int row : {1, 2, 4})
        table.hideRow(row);
    // No visible row is left, so the request is not followed, even though column 0 itself is still
    // shown.
    table.setCurrentCell(4, 0);
    EXPECT_EQ(table.currentRow(), 1);
    EXPECT_EQ(table.currentColumn(), 1);
}

// The table keeps its own current cell beside the one Qt reports. In column view setCurrentCell
// changes only the table's own, here to (3, 2), and leaving the view sets it back to Qt's (1, 1).
TEST(TableCurrentCell, ColumnViewMovesOnlyTheOwnCurrentCellUntilItEnds)
{
    TTable table(true, 5, 3);
    table.setCurrentCell(1, 1);
    table.SetColumnView(true);
    table.setCurrentCell(3, 2);
    EXPECT_EQ(table.currentRow(), 1);
    EXPECT_EQ(table.OwnCurrentRow(), 3);
    EXPECT_EQ(table.OwnCurrentColumn(), 2);
    table.SetColumnView(false);
    EXPECT_EQ(table.OwnCurrentRow(), 1);
    EXPECT_EQ(table.OwnCurrentColumn(), 1);
}

// ---- header clicks and the current-column marker ----

TEST(TableHeader, ClicksOnTheCurrentColumnToggleAllRowsAndTheCurrentRow)
{
    TTable table(true, 6, 3);
    table.SetSortMode(2);
    table.hideRow(4);
    table.setCurrentCell(2, 1);
    QHeaderView* header = table.horizontalHeader();
    // Column 1 is already current, so this click selects the visible rows, the next one goes back
    // to the current row alone, and a third selects them all again. Hidden row 4 splits the full
    // selection into 0 to 3 and 5.
    emit header->sectionClicked(1);
    EXPECT_EQ(SelectedRuns(table), (Runs{{0, 3}, {5, 5}}));
    EXPECT_TRUE(table.AllRowsFlag(1));
    emit header->sectionClicked(1);
    EXPECT_EQ(SelectedRuns(table), (Runs{{2, 2}}));
    EXPECT_FALSE(table.AllRowsFlag(1));
    emit header->sectionClicked(1);
    EXPECT_EQ(SelectedRuns(table), (Runs{{0, 3}, {5, 5}}));

    // A click on another column moves the current cell sideways, keeping row 2, and selects all
    // visible rows at once instead of toggling.
    emit header->sectionClicked(2);
    EXPECT_EQ(table.currentRow(), 2);
    EXPECT_EQ(table.currentColumn(), 2);
    EXPECT_TRUE(table.AllRowsFlag(2));
}

TEST(TableHeader, AsteriskMarksTheCurrentColumnAndEveryAsteriskGoesWhenItMoves)
{
    TTable table(true, 3, 2);
    table.SetSortMode(1);
    table.SetHeaderLabel(0, QStringLiteral("Ch*rge"));
    table.SetHeaderLabel(1, QStringLiteral("Name"));
    table.setCurrentCell(0, 0);
    // Labels are padded with blanks for centring, so they are trimmed before being compared.
    EXPECT_EQ(table.HeaderLabel(0).trimmed(), QStringLiteral("Ch*rge*"));
    table.setCurrentCell(0, 1);
    // Removing the marker strips each asterisk in the label, including one that belongs to the
    // name: "Ch*rge*" becomes "Chrge". A label with its own asterisk does not survive the move.
    EXPECT_EQ(table.HeaderLabel(0).trimmed(), QStringLiteral("Chrge"));
    EXPECT_EQ(table.HeaderLabel(1).trimmed(), QStringLiteral("Name*"));
}

TEST(TableHeader, LabelsArePaddedWithBlanksToCentreThem)
{
    TTable table(true, 1, 1);
    table.setColumnWidth(0, 200);
    table.SetHeaderLabel(0, QStringLiteral("X"));
    table.CentreHeaderLabel(0);
    const QString label = table.HeaderLabel(0);
    const int leading = label.indexOf(QLatin1Char('X'));
    EXPECT_GT(leading, 0);
    // The label is one letter with equally many blanks on both sides; 10 leading blanks, for
    // example, make a length of 21.
    EXPECT_EQ(label.size(), 2 * leading + 1);
}

// ---- editing and the commit rule ----

class TableEditing : public ::testing::Test
{
protected:
    // The table must be declared before the owner, because the owner keeps a reference to it and
    // registers with it on construction.
    TableEditing() : table(true, 6, 5), owner(table, 6, 5) { table.show(); }

    // Gives null both for a cell without a widget and for one whose widget is not a line edit, so
    // a non-null result also proves the kind of editor.
    QLineEdit* EditorAt(int row, int col) { return qobject_cast<QLineEdit*>(table.cellWidget(row, col)); }

    TTable table;
    FakeOwner owner;
};

TEST_F(TableEditing, UnchangedEditEmitsNothingAndAChangedOneExactlyOnce)
{
    table.setCurrentCell(1, 1);
    table.beginEdit(1, 1, false);
    ASSERT_NE(EditorAt(1, 1), nullptr);
    EXPECT_EQ(EditorAt(1, 1)->text(), QStringLiteral("r1c1"));
    EXPECT_EQ(table.editMode(), TTable::Editing);
    // True asks for the edit to be accepted. Since the text is unchanged, the table still emits no
    // cellUpdated, and the short-lived item is dropped.
    table.FinishEditing(true);
    EXPECT_TRUE(owner.m_updates.empty());
    EXPECT_EQ(table.item(1, 1), nullptr) << "the cell stores nothing again";

    table.beginEdit(1, 1, false);
    ASSERT_NE(EditorAt(1, 1), nullptr);
    EditorAt(1, 1)->setText(QStringLiteral("new"));
    table.FinishEditing(true);
    EXPECT_EQ(owner.Updates(1, 1), 1);
    // The owner copies the text from the table's item while the signal runs, so the value can only
    // have arrived if the item was still in place then. The next check shows it gone afterwards.
    EXPECT_EQ(owner.m_values[1][1], QStringLiteral("new")) << "the item held the new value during the signal";
    EXPECT_EQ(table.item(1, 1), nullptr);
    EXPECT_FALSE(table.isEditing());
}

TEST_F(TableEditing, EscapeInAWhenCurrentEditorClosesItWithoutCommitting)
{
    table.setCurrentCell(2, 0);
    table.beginEdit(2, 0, false);
    QLineEdit* editor = EditorAt(2, 0);
    ASSERT_NE(editor, nullptr);
    // The text differs from the stored one, so a commit by mistake would show up in the owner's
    // store.
    editor->setText(QStringLiteral("typed"));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(table.isEditing());
    EXPECT_TRUE(owner.m_updates.empty());
    EXPECT_EQ(owner.m_values[2][0], QStringLiteral("r2c0"));
}

TEST_F(TableEditing, ReturnInAnOnTypingCellCommitsReportsAndComesBackToTheCell)
{
    owner.m_types[1] = TBaseTableItem::OnTyping;
    QSignalSpy returns(&table, &TTable::ReturnPressed);
    // The owner moves on to another row when told of Return; the cell comes back.
    QObject::connect(&table, &TTable::ReturnPressed, [this](int, int col) { table.setCurrentCell(4, col); });
    table.setCurrentCell(2, 1);
    table.beginEdit(2, 1, false);
    QLineEdit* editor = EditorAt(2, 1);
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("v"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(owner.Updates(2, 1), 1);
    EXPECT_EQ(owner.m_values[2][1], QStringLiteral("v"));
    ASSERT_EQ(returns.count(), 1);
    // The signal carries the row and column of the edited cell, not of the cell the handler moved
    // to.
    EXPECT_EQ(returns.at(0).at(0).toInt(), 2);
    EXPECT_EQ(returns.at(0).at(1).toInt(), 1);
    EXPECT_EQ(table.currentRow(), 2);
    EXPECT_EQ(table.currentColumn(), 1);
    // The handler has moved the current cell to row 4 by now. The table still returns to (2, 1)
    // and has an editor open there again.
    EXPECT_TRUE(table.isEditing());
    EXPECT_NE(EditorAt(2, 1), nullptr);
}

TEST_F(TableEditing, ReturnInAWhenCurrentComboCommitsWithoutMovingOn)
{
    owner.m_kinds[3] = FakeOwner::Combo;
    owner.m_values[0][3] = QStringLiteral("Show");
    QSignalSpy returns(&table, &TTable::ReturnPressed);
    table.setCurrentCell(0, 3);
    table.beginEdit(0, 3, false);
    auto* combo = qobject_cast<QComboBox*>(table.cellWidget(0, 3));
    ASSERT_NE(combo, nullptr);
    // Index 1 is "Hide", which differs from the stored "Show", so Return has a change to commit.
    // ReturnPressed is not emitted for this edit type, unlike for the OnTyping cell above.
    combo->setCurrentIndex(1);
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(owner.Updates(0, 3), 1);
    EXPECT_EQ(owner.m_values[0][3], QStringLiteral("Hide"));
    EXPECT_EQ(returns.count(), 0);
}

TEST_F(TableEditing, TabSkipsZeroWidthAndReadOnlyColumns)
{
    owner.m_types[1] = TBaseTableItem::OnTyping;
    // Column 2 has no width and column 3 is read-only, so Tab from column 1 must pass both and
    // open an editor in column 4, the last one.
    table.setColumnWidth(2, 0);
    table.setColumnReadOnly(3, true);
    table.setCurrentCell(0, 1);
    table.beginEdit(0, 1, false);
    QLineEdit* editor = EditorAt(0, 1);
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("t"));
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(owner.m_values[0][1], QStringLiteral("t"));
    EXPECT_EQ(table.currentColumn(), 4);
    ASSERT_NE(EditorAt(0, 4), nullptr);
    EXPECT_EQ(EditorAt(0, 4)->text(), QStringLiteral("r0c4"));

    QTest::keyClick(EditorAt(0, 4), Qt::Key_Tab);
    EXPECT_EQ(table.currentColumn(), 4) << "Tab from the last column stays";
}

TEST_F(TableEditing, AReadOnlyCellOpensNoEditor)
{
    owner.m_types[0] = TBaseTableItem::Never;
    table.setCurrentCell(3, 0);
    EXPECT_EQ(table.beginEdit(3, 0, false), nullptr);
    // Typing is the second way into an edit and must be refused just as beginEdit is.
    QTest::keyClick(&table, Qt::Key_X);
    EXPECT_FALSE(table.isEditing());
    EXPECT_EQ(table.cellWidget(3, 0), nullptr);
}

TEST(TableReplacing, AcceptedReplacingEditTakesTheEditorTextOver)
{
    TTable table(false, 3, 2);
    table.show();
    // This table keeps its items and has no owner, so the result of the edit is looked for in the
    // item itself.
    auto* item = new TTableItem(&table, TBaseTableItem::OnTyping, QStringLiteral("old"));
    table.setItem(1, 0, item);
    table.setCurrentCell(1, 0);
    QSignalSpy updates(&table, &TTable::cellUpdated);
    // The key goes to the table, not to an editor. It opens one in Replacing mode, which starts
    // with the typed letter instead of the old text.
    QTest::keyClick(&table, Qt::Key_X);
    ASSERT_EQ(table.editMode(), TTable::Replacing);
    auto* editor = qobject_cast<QLineEdit*>(table.cellWidget(1, 0));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("x"));

    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_EQ(table.currentRow(), 1) << "arrow keys stay inside a replacing editor";
    EXPECT_EQ(table.cellWidget(1, 0), editor);

    QTest::keyClick(editor, Qt::Key_Return);
    // The edit changes the text of the existing item; the cell still holds the same object
    // afterwards.
    EXPECT_EQ(table.item(1, 0), item);
    EXPECT_EQ(item->text(), QStringLiteral("x"));
    EXPECT_EQ(updates.count(), 1);
}

// ---- cell painting ----

class TablePainting : public ::testing::Test
{
protected:
    // Gives the three palette roles different colours, so that a painted pixel tells which role
    // was used. Both the active and the inactive group are set, because the result must not depend
    // on whether the window has the focus. Column 1 alone allows editing several rows at once.
    TablePainting() : table(true, 4, 3), owner(table, 4, 3)
    {
        QPalette colours = table.palette();
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            colours.setColor(group, QPalette::Highlight, highlight);
            colours.setColor(group, QPalette::Link, link);
            colours.setColor(group, QPalette::LinkVisited, visited);
        }
        table.setPalette(colours);
        CTableColumn multi;
        multi.m_multiRowEdit = true;
        table.SetColumn(1, multi);
    }

    // Paints one cell into an image and returns its top left pixel, taken as the background
    // colour. The black fill makes a cell that paints nothing stand out, and the painter is ended
    // before the image is read.
    QColor CornerOf(int row, int col, bool selected)
    {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        table.paintCell(&painter, row, col, QRect(0, 0, 40, 20), selected);
        painter.end();
        return QColor(image.pixel(0, 0));
    }

    const QColor highlight{255, 255, 200};
    const QColor link{225, 255, 225};
    const QColor visited{225, 225, 255};
    TTable table;
    FakeOwner owner;
};

// The colour of a selected cell depends on the current column. In that column it is the link
// colour if several rows can be edited at once, as in column 1, and the visited colour if not, as
// in column 2. Selected cells in other columns get the plain highlight.
TEST_F(TablePainting, SelectedCellsShowWhereAnEditWillApply)
{
    table.setCurrentCell(0, 1);
    EXPECT_EQ(CornerOf(2, 1, true), link);
    EXPECT_EQ(CornerOf(2, 2, true), highlight);
    table.setCurrentCell(0, 2);
    EXPECT_EQ(CornerOf(2, 1, true), highlight);
    EXPECT_EQ(CornerOf(2, 2, true), visited);
}

TEST_F(TablePainting, ReadOnlyCellsLookGreyAndNeverShowTheEditColour)
{
    owner.m_types[1] = TBaseTableItem::Never;
    table.setCurrentCell(0, 1);
    // Column 1 allows editing several rows, but its items are read-only here, so the current
    // column shows the visited colour instead of the link colour.
    EXPECT_EQ(CornerOf(2, 1, true), visited);
    EXPECT_EQ(CornerOf(2, 1, false), QApplication::palette().color(QPalette::Disabled, QPalette::Window));
}

TEST_F(TablePainting, TextColourOfAShortLivedItemHoldsSelectedOrNot)
{
    owner.m_colour = QColor(0, 160, 0);
    table.setColumnWidth(0, 120);
    // Both states are tried because a selection may bring its own text colour, which must not
    // replace the item's.
    for (bool selected : {false, true}) {
        QImage image(120, 24, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        table.paintCell(&painter, 1, 0, QRect(0, 0, 120, 24), selected);
        painter.end();
        int green = 0;
        // Counts pixels that match the colour exactly. Smoothed edges of letters have mixed
        // colours, so the test asks for at least one match and not for a certain number.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                green += QColor(image.pixel(x, y)) == owner.m_colour;
        EXPECT_GT(green, 0) << "selected " << selected;
    }
    EXPECT_EQ(table.item(1, 0), nullptr) << "painting keeps no item";
}

TEST_F(TablePainting, ZeroWidthColumnsAndHiddenRowsAreNeverAskedFor)
{
    table.resize(400, 300);
    table.setColumnWidth(2, 0);
    table.hideRow(3);
    table.show();
    // Cleared after the set-up, so that the requests counted below come from the painting that
    // grab triggers.
    owner.m_requests = 0;
    table.grab();
    EXPECT_GT(owner.m_requests, 0);
    EXPECT_EQ(owner.m_requestedColumns.count(2), 0u);
    // Painting asks for items to display, never for items to edit.
    EXPECT_EQ(owner.m_editRequests, 0);
}

// Long tables stay cheap: no whole-table operation asks for every cell.
TEST(TableScale, LongTablesAskOnlyForThePaintedCells)
{
    const int rows = 100000;
    TTable table(true, rows, 4);
    // The owner stores just one row. Requests for the others are still counted but get no item,
    // which is enough here because only the counters matter.
    FakeOwner owner(table, 1, 4);
    table.resize(400, 300);
    table.show();
    // Hides rows 0, 3, 6 and so on, so the visible rows form tens of thousands of short runs and
    // selecting them all has real work to do.
    for (int row = 0; row < rows; row += 3)
        table.hideRow(row);
    table.setCurrentCell(1, 0);
    table.SelectAllVisibleRows();
    EXPECT_EQ(owner.m_requests, 0);
    EXPECT_TRUE(table.AllRowsFlag(0));
    table.scrollTo(table.model()->index(rows / 2, 0));
    table.grab();
    EXPECT_GT(owner.m_requests, 0);
    // The limit allows for the cells that fit a 400 by 300 window, with items and texts counted
    // together. Asking for the whole table would take 400000 requests.
    EXPECT_LT(owner.m_requests + owner.m_textRequests, 400);
}

} // namespace

namespace {

TEST(TableRequests, WithoutAnOwnerTheSignalAsksEvenWhenSignalsAreBlocked)
{
    TTable table(true, 3, 2);
    int asked = 0;
    // With no owner set, the table asks through this signal. Here only beginEdit triggers it, so
    // an item for editing is wanted and no text pointer is passed.
    QObject::connect(&table, &TTable::NeedTmpCellItem, [&](int row, int col, bool asEditItem, QString* text) {
        ++asked;
        EXPECT_EQ(text, nullptr);
        EXPECT_TRUE(asEditItem);
        table.SetTmpItem(new TTableItem(&table, TBaseTableItem::WhenCurrent, QStringLiteral("%1/%2").arg(row).arg(col)));
    });
    // The request must get through although signals are blocked, or the edit would have no item.
    // The blocking must be in force again afterwards.
    table.blockSignals(true);
    table.beginEdit(2, 1, false);
    EXPECT_TRUE(table.signalsBlocked());
    table.blockSignals(false);
    EXPECT_EQ(asked, 1);
    ASSERT_NE(table.item(2, 1), nullptr);
    EXPECT_EQ(table.item(2, 1)->text(), QStringLiteral("2/1"));
    EXPECT_TRUE(table.item(2, 1)->IsTemporary());
}

TEST(TableRequests, PlainItemsAsAnswerCountAsNone)
{
    TTable table(true, 2, 2);
    QObject::connect(&table, &TTable::NeedTmpCellItem, [&](int, int, bool, QString*) {
        // The answer is of the base class itself, not of a derived item class such as TTableItem.
        // The table treats it as no answer, and the cell stays empty.
        table.SetTmpItem(new TBaseTableItem(&table, TBaseTableItem::WhenCurrent, QStringLiteral("plain")));
    });
    table.show();
    table.beginEdit(0, 0, false);
    EXPECT_EQ(table.item(0, 0), nullptr);
}

TEST(TableStorage, AnItemOfAnotherTableIsReportedAndStoredAllTheSame)
{
    TTable table(false, 2, 2);
    TTable other(false, 1, 1);
    testsupport::ScopedMessageCapture messages;
    // The item is created for the other table and then stored in this one. That brings a message,
    // but the item is kept in the cell.
    auto* stranger = new TTableItem(&other, TBaseTableItem::Never, QStringLiteral("s"));
    table.setItem(1, 1, stranger);
    EXPECT_EQ(table.item(1, 1), stranger);
    ASSERT_FALSE(messages.Messages().isEmpty());
    EXPECT_TRUE(messages.Messages().first().startsWith(
        QStringLiteral("ASSERT: \"item->table() && item->table() == this\"")));
}

TEST(TableStorage, SwappedRowsTakeTheirItemsAndTheCurrentCellAlong)
{
    TTable table(false, 4, 2);
    auto* a = new TTableItem(&table, TBaseTableItem::Never, QStringLiteral("a"));
    auto* b = new TTableItem(&table, TBaseTableItem::Never, QStringLiteral("b"));
    table.setItem(0, 1, a);
    table.setItem(3, 1, b);
    table.setCurrentCell(0, 1);
    // Swapping cells also updates the row each item reports and carries the current cell from row
    // 0 to row 3.
    table.swapCells(0, 1, 3, 1);
    EXPECT_EQ(table.item(3, 1), a);
    EXPECT_EQ(table.item(0, 1), b);
    EXPECT_EQ(a->row(), 3);
    EXPECT_EQ(table.currentRow(), 3);
    testsupport::ScopedMessageCapture messages;
    // The third argument asks for the headers to be swapped as well. This only produces a message;
    // the rows themselves are swapped, so both items return to where they started.
    table.swapRows(0, 3, true);
    EXPECT_EQ(table.item(0, 1), a);
    EXPECT_EQ(table.item(3, 1), b);
    EXPECT_FALSE(messages.Messages().isEmpty()) << "headers are never swapped";
}

// ---- swaps and edits, in tables that keep items and in short-lived ones ----

// A table of five rows and two columns whose column 0 cells are typed over:
// either it keeps a text item per cell, or an owner makes them on demand.
class TableOfEitherKind
{
public:
    // Both kinds start with the same texts, "r1c0" for row 1 and column 0 for instance, so a test
    // can expect the same values from either.
    explicit TableOfEitherKind(bool shortLived)
        : table(shortLived, 5, 2)
    {
        if (shortLived) {
            owner = std::make_unique<FakeOwner>(table, 5, 2);
            // Only column 0 is set to be typed over here; column 1 of the owner keeps the
            // WhenCurrent default, while a table with kept items uses OnTyping in both.
            owner->m_types[0] = TBaseTableItem::OnTyping;
        } else {
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 2; ++col)
                    table.setItem(row, col,
                                  new TTableItem(&table, TBaseTableItem::OnTyping,
                                                 QStringLiteral("r%1c%2").arg(row).arg(col)));
        }
        table.resize(400, 300);
        table.show();
    }

    QLineEdit* EditorAt(int row, int col) { return qobject_cast<QLineEdit*>(table.cellWidget(row, col)); }

    // The records move with the rows in the owner's store as well.
    void SwapRows(int row1, int row2)
    {
        // The store is swapped first, so that a request made by the table during its own swap
        // already finds the records at their new rows.
        if (owner)
            std::swap(owner->m_values[row1], owner->m_values[row2]);
        table.swapRows(row1, row2);
    }

    TTable table;
    // Null for a table that keeps its items, which is how the tests tell the two kinds apart.
    // Declared after the table, it is destroyed before it.
    std::unique_ptr<FakeOwner> owner;
};

struct TypingCase
{
    bool shortLived;
    Qt::Key key;
};

class TableTypingOver : public ::testing::TestWithParam<TypingCase>
{
};

// Typing over a cell replaces its text; the keys that move between cells
// then belong to the editor, whichever kind the table is.
TEST_P(TableTypingOver, StartsReplacingAndKeepsTheMovingKeysInTheEditor)
{
    TableOfEitherKind t(GetParam().shortLived);
    t.table.setCurrentCell(1, 0);
    QTest::keyClicks(&t.table, QStringLiteral("X"));
    EXPECT_EQ(t.table.editMode(), TTable::Replacing);
    QLineEdit* editor = t.EditorAt(1, 0);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("X"));

    // An arrow or page key would normally move the current cell and end the edit. Here the
    // position, the mode, the editor object and its text must all stay as they were.
    QTest::keyClick(editor, GetParam().key);
    EXPECT_EQ(t.table.currentRow(), 1);
    EXPECT_EQ(t.table.currentColumn(), 0);
    EXPECT_TRUE(t.table.isEditing());
    EXPECT_EQ(t.table.editMode(), TTable::Replacing);
    EXPECT_EQ(t.EditorAt(1, 0), editor);
    EXPECT_EQ(editor->text(), QStringLiteral("X"));
}

// The same four keys run first on a table with kept items, then on one with short-lived items.
INSTANTIATE_TEST_SUITE_P(
    Keys, TableTypingOver,
    ::testing::Values(TypingCase{false, Qt::Key_Up}, TypingCase{false, Qt::Key_Down},
                      TypingCase{false, Qt::Key_PageUp}, TypingCase{false, Qt::Key_Left},
                      TypingCase{true, Qt::Key_Up}, TypingCase{true, Qt::Key_Down},
                      TypingCase{true, Qt::Key_PageUp}, TypingCase{true, Qt::Key_Left}));

class TableSwapping : public ::testing::TestWithParam<bool>
{
};

// An edit open during a swap follows its record: its editor, its edit mode
// and, on Return, the cell it reports.
TEST_P(TableSwapping, AnOpenEditFollowsItsRecordThroughASwapOfRows)
{
    TableOfEitherKind t(GetParam());
    t.table.setCurrentCell(1, 0);
    QTest::keyClicks(&t.table, QStringLiteral("X"));
    QLineEdit* editor = t.EditorAt(1, 0);
    ASSERT_NE(editor, nullptr);
    // Created after the edit has opened but before the swap, so a commit caused by the swap itself
    // would be counted.
    QSignalSpy updates(&t.table, &TTable::cellUpdated);

    t.SwapRows(1, 3);
    EXPECT_EQ(t.table.currEditRow(), 3);
    EXPECT_EQ(t.table.currEditCol(), 0);
    EXPECT_EQ(t.table.editMode(), TTable::Replacing);
    EXPECT_EQ(t.EditorAt(3, 0), editor) << "the editor moves with the edit cell";
    EXPECT_EQ(t.table.cellWidget(1, 0), nullptr);
    EXPECT_EQ(t.table.currentRow(), 3) << "the current cell follows its contents";
    ASSERT_EQ(updates.count(), 0) << "a swap commits nothing";

    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_EQ(updates.count(), 1);
    EXPECT_EQ(updates.at(0).at(0).toInt(), 3);
    EXPECT_EQ(updates.at(0).at(1).toInt(), 0);
    // Row 3 now holds the typed text, and row 1 holds what was in row 3 before. With an owner this
    // is read from its store, otherwise from the table.
    if (t.owner) {
        EXPECT_EQ(t.owner->m_values[3][0], QStringLiteral("X"));
        EXPECT_EQ(t.owner->m_values[1][0], QStringLiteral("r3c0"));
    } else {
        EXPECT_EQ(t.table.text(3, 0), QStringLiteral("X"));
        EXPECT_EQ(t.table.text(1, 0), QStringLiteral("r3c0"));
    }
}

TEST_P(TableSwapping, TheCurrentCellMovesWithItsContents)
{
    TableOfEitherKind t(GetParam());
    t.table.setCurrentCell(0, 1);
    // Closes an editor that may have opened with the current cell, so that this case swaps with no
    // edit in progress.
    t.table.FinishEditing(true);
    t.SwapRows(0, 4);
    EXPECT_EQ(t.table.currentRow(), 4);
    EXPECT_EQ(t.table.currentColumn(), 1);
    // The order of the two columns makes no difference: the current cell goes from column 1 to
    // column 0 and stays in row 4.
    t.table.swapColumns(1, 0);
    EXPECT_EQ(t.table.currentRow(), 4);
    EXPECT_EQ(t.table.currentColumn(), 0);
    // A swap that leaves the current cell out leaves it where it is.
    t.SwapRows(1, 2);
    EXPECT_EQ(t.table.currentRow(), 4);
}

TEST_P(TableSwapping, AnOpenEditFollowsItsCellThroughASwapOfColumns)
{
    TableOfEitherKind t(GetParam());
    // The owner's column 1 would otherwise be WhenCurrent. The edit moves into that column, so it
    // gets the same edit type as column 0.
    if (t.owner)
        t.owner->m_types[1] = TBaseTableItem::OnTyping;
    t.table.setCurrentCell(2, 0);
    QTest::keyClicks(&t.table, QStringLiteral("Y"));
    QLineEdit* editor = t.EditorAt(2, 0);
    ASSERT_NE(editor, nullptr);
    t.table.swapColumns(0, 1);
    EXPECT_EQ(t.table.currEditCol(), 1);
    EXPECT_EQ(t.EditorAt(2, 1), editor);
    EXPECT_EQ(t.table.currentColumn(), 1);
    QSignalSpy updates(&t.table, &TTable::cellUpdated);
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_EQ(updates.count(), 1);
    // Return reports the column the edit has moved to, not the one where it was opened.
    EXPECT_EQ(updates.at(0).at(1).toInt(), 1);
}

TEST_P(TableSwapping, CellWidgetsChangePlacesAndLive)
{
    TableOfEitherKind t(GetParam());
    // The guarded pointer turns null if the button is deleted, which the last check relies on.
    QPointer<QWidget> button = new QPushButton(QStringLiteral("Go"));
    t.table.insertWidget(0, 1, button);
    t.SwapRows(0, 2);
    EXPECT_EQ(t.table.cellWidget(2, 1), button.data());
    EXPECT_EQ(t.table.cellWidget(0, 1), nullptr);
    t.table.swapColumns(1, 0);
    EXPECT_EQ(t.table.cellWidget(2, 0), button.data());
    // Deletions requested with deleteLater are carried out only when their events are handled.
    // Sending them here makes a pending one take effect before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(button.isNull()) << "a moved widget is not deleted";
}

INSTANTIATE_TEST_SUITE_P(Kinds, TableSwapping, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // These names become part of the test names, where Google Test
                             // accepts only letters, digits and underscores.
                             return std::string(info.param ? "ShortLivedItems" : "KeptItems");
                         });

TEST(TableMouse, APressFetchesTheCellsItemAndOpensItsEditor)
{
    TTable table(true, 5, 3);
    FakeOwner owner(table, 5, 3);
    table.resize(400, 300);
    table.show();
    const QModelIndex cell = table.model()->index(2, 1);
    // visualRect gives viewport coordinates, so the click is sent to the viewport and not to the
    // table.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, table.visualRect(cell).center());
    // One click must ask for an editable item exactly once, though it both moves the current cell
    // and opens the editor.
    EXPECT_EQ(owner.m_editRequests, 1);
    EXPECT_EQ(table.currentRow(), 2);
    auto* editor = qobject_cast<QLineEdit*>(table.cellWidget(2, 1));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("r2c1"));
    editor->setText(QStringLiteral("clicked away"));
    const QModelIndex other = table.model()->index(4, 0);
    QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, table.visualRect(other).center());
    EXPECT_EQ(owner.m_values[2][1], QStringLiteral("clicked away")) << "a press elsewhere accepts the edit";
    EXPECT_EQ(table.item(2, 1), nullptr);
}

TEST(TableEditor, RemovingTheRowsUnderAnEditEndsIt)
{
    TTable table(true, 5, 2);
    FakeOwner owner(table, 5, 2);
    table.show();
    table.setCurrentCell(4, 0);
    table.beginEdit(4, 0, false);
    ASSERT_TRUE(table.isEditing());
    // Row 4, which holds the open edit, no longer exists after this. The edit is dropped and
    // nothing is reported to the owner.
    table.setNumRows(2);
    EXPECT_FALSE(table.isEditing());
    EXPECT_TRUE(owner.m_updates.empty());
}

// Adding or removing a column elsewhere keeps what the user has in hand: the
// open edit with its typed text, the current cell, hidden rows, the selection
// and the column widths.
TEST(TableEditor, ChangingTheColumnCountKeepsTheEditAndTheView)
{
    // From three columns, 2 removes the last one and 4 adds one. The edited column 0 is there in
    // both cases.
    for (const int cols : {2, 4}) {
        TTable table(true, 5, 3);
        FakeOwner owner(table, 5, 3);
        table.show();
        table.setColumnWidth(0, 77);
        table.hideRow(1);
        int first = 3;
        int last = 4;
        table.AddRowRangeSelection(first, last);
        table.setCurrentCell(2, 0);
        table.beginEdit(2, 0, false);
        table.setEditMode(TTable::Editing, 2, 0);
        auto* editor = qobject_cast<QLineEdit*>(table.cellWidget(2, 0));
        ASSERT_NE(editor, nullptr);
        editor->setText(QStringLiteral("typed"));

        table.setNumCols(cols);
        EXPECT_EQ(table.numCols(), cols);
        EXPECT_TRUE(table.isEditing()) << cols;
        EXPECT_EQ(table.cellWidget(2, 0), editor) << cols;
        EXPECT_EQ(table.currentRow(), 2) << cols;
        EXPECT_EQ(table.currentColumn(), 0) << cols;
        EXPECT_TRUE(table.isRowHidden(1)) << cols;
        EXPECT_TRUE(table.IsVisibleRowSelected(3)) << cols;
        EXPECT_EQ(table.columnWidth(0), 77) << cols;
        // Accepting the edit after the change shows that the editor is still tied to its cell and
        // not merely still visible.
        table.FinishEditing(true);
        EXPECT_EQ(owner.m_values[2][0], QStringLiteral("typed")) << cols;
    }
}

} // namespace

namespace {

TEST(TableRows, TheAllRowsFlagFollowsWhetherEveryVisibleRowIsSelected)
{
    TTable table(true, 5, 2);
    table.SetExtraRow(true);
    table.hideRow(1);
    table.setCurrentCell(0, 1);
    // The visible rows that count are 0, 2 and 3. Selecting row 0 alone leaves the flag off,
    // adding 2 and 3 turns it on, and deselecting row 3 turns it off again.
    int first = 0;
    int last = 0;
    table.AddRowRangeSelection(first, last);
    EXPECT_FALSE(table.AllRowsFlag(1));
    // The previous call has set both variables to -1, so they are assigned anew before the next
    // range.
    first = 2;
    last = 3;
    table.AddRowRangeSelection(first, last);
    EXPECT_TRUE(table.AllRowsFlag(1)) << "the hidden row and the entry row do not count";
    table.DeselectRow(3);
    EXPECT_FALSE(table.AllRowsFlag(1));
    table.clearSelection();
    EXPECT_FALSE(table.AllRowsFlag(1)) << "no selection changes nothing";
}

} // namespace

namespace {

TEST(TableModel, CellTextsComeFromTheOwnerWithoutItems)
{
    TTable table(true, 3, 2);
    FakeOwner owner(table, 3, 2);
    // Reading the model passes a text pointer to the owner, so the answer is a plain string. One
    // text request is counted, no item is made and the cell stays empty.
    EXPECT_EQ(table.model()->data(table.model()->index(2, 1)).toString(), QStringLiteral("r2c1"));
    EXPECT_EQ(owner.m_textRequests, 1);
    EXPECT_EQ(owner.m_requests, 0);
    EXPECT_EQ(table.item(2, 1), nullptr);
}

} // namespace
