/*
 * Checks a tree list whose rows take dropped text, supply dragged text, can be renamed and can
 * draw grid lines. Events are sent to the viewport, from where the list passes them to the row
 * concerned; the row answers with signals that the tests record. Renaming runs either in an editor
 * inside the cell or, for a multi-line column, in a dialog that a scoped helper answers. The list
 * keeps track of the row being renamed and must forget it when the rename ends, whether accepted
 * or not.
 */
#include "utils/widgets/listview.h"

#include "testsupport.h"

#include <QApplication>
#include <QDialog>
#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <memory>

namespace {

class ListViewTest : public ::testing::Test
{
protected:
    // The second row is made with the first as its predecessor, so the rows have model indexes 0
    // and 1, which later tests use directly. The list is shown because row rectangles and column
    // positions are needed for sending events.
    ListViewTest()
    {
        list.setColumnCount(3);
        list.setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Route"), QStringLiteral("Note")});
        first = new TListViewItem(&list, nullptr, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        second = new TListViewItem(&list, first, {QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f")});
        list.resize(400, 200);
        list.show();
    }

    QPoint CellCentre(QTreeWidgetItem* row, int column)
    {
        // The x lies five pixels inside the column, not at its middle; only the y is the centre of
        // the row. Both are viewport coordinates, which is where the tests send their events.
        return list.visualItemRect(row).center() * 0 + QPoint(list.header()->sectionViewportPosition(column) + 5,
                                                               list.visualItemRect(row).center().y());
    }

    // Owns both rows, so the pointers below are valid only while the list lives and the rows stay
    // in it.
    TListView list;
    TListViewItem* first;
    TListViewItem* second;
};

// ---- drops ----

struct DropCase
{
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    bool accepted;
    // True only for a plain left-button drag. It is compared with the third argument of the drop
    // signal, and only when the drop is accepted.
    bool leftAlone;
};

class ListViewDrop : public ListViewTest, public ::testing::WithParamInterface<DropCase>
{
};

TEST_P(ListViewDrop, ButtonsThatStartedTheDragDecide)
{
    const DropCase c = GetParam();
    QSignalSpy drops(second, &TListItemBase::DropRequestedSignal);
    QMimeData data;
    data.setText(QStringLiteral("payload"));
    const QPoint at = CellCentre(second, 0);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, c.buttons, c.modifiers);
    QApplication::sendEvent(list.viewport(), &enter);
    // Entering is accepted in all the cases, including those whose drop is refused. The buttons
    // and modifiers decide at the drop itself.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, c.buttons, c.modifiers);
    QApplication::sendEvent(list.viewport(), &drop);
    EXPECT_EQ(drop.isAccepted(), c.accepted);
    // A refused drop must also stay silent, so the number of signals is checked as well as the
    // event's state.
    ASSERT_EQ(drops.count(), c.accepted ? 1 : 0);
    if (c.accepted) {
        EXPECT_EQ(drops.at(0).at(1).toString(), QStringLiteral("payload"));
        EXPECT_EQ(drops.at(0).at(2).toBool(), c.leftAlone);
    }
}

// A plain left button is accepted with the flag set. The right button, or left with Control, is
// accepted with the flag cleared. The middle button, or left with Shift, is refused.
INSTANTIATE_TEST_SUITE_P(Buttons, ListViewDrop,
                         ::testing::Values(DropCase{Qt::LeftButton, Qt::NoModifier, true, true},
                                           DropCase{Qt::RightButton, Qt::NoModifier, true, false},
                                           DropCase{Qt::LeftButton, Qt::ControlModifier, true, false},
                                           DropCase{Qt::MiddleButton, Qt::NoModifier, false, false},
                                           DropCase{Qt::LeftButton, Qt::ShiftModifier, false, false}));

TEST_F(ListViewTest, ADropIsTakenAsACopyAndRefusedWhenTheSourceCanOnlyMoveIt)
{
    // A source told "moved" deletes what it sent; the row copies it.
    QSignalSpy drops(second, &TListItemBase::DropRequestedSignal);
    QMimeData data;
    data.setText(QStringLiteral("payload"));
    const QPoint at = CellCentre(second, 0);
    for (const Qt::DropActions actions : { Qt::DropActions(Qt::CopyAction | Qt::MoveAction),
                                           Qt::DropActions(Qt::MoveAction) }) {
        // True in the first round, which offers copy and move, and false in the second, which
        // offers only move.
        const bool copies = actions & Qt::CopyAction;
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &enter);
        EXPECT_EQ(enter.isAccepted(), copies);
        QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &drop);
        EXPECT_EQ(drop.isAccepted(), copies);
        if (copies) {
            // The action reported back must be copy although a move was on offer, as the source
            // acts on this answer.
            EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
        }
    }
    // The one signal comes from the first round; the move-only round must add none.
    EXPECT_EQ(drops.count(), 1);
}

TEST_F(ListViewTest, ADragEnteringOverASelectedRowCanBeDroppedOnAnother)
{
    // As a drag of the list's own selection does.
    first->setSelected(true);
    QSignalSpy drops(second, &TListItemBase::DropRequestedSignal);
    QMimeData data;
    data.setText(QStringLiteral("row a"));
    // A widget that refuses the enter event gets no move events from Qt. Refusing here because the
    // first row is selected would therefore block the drop on the second row too.
    QDragEnterEvent enter(CellCentre(first, 0), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent overFirst(CellCentre(first, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &overFirst);
    // The refusal belongs to the row under the pointer: the selected row declines the move, and
    // the next move over another row is judged afresh.
    EXPECT_FALSE(overFirst.isAccepted());
    QDragMoveEvent overSecond(CellCentre(second, 0), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &overSecond);
    EXPECT_TRUE(overSecond.isAccepted());
    QDropEvent drop(CellCentre(second, 0), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &drop);
    ASSERT_EQ(drops.count(), 1);
    EXPECT_EQ(drops.at(0).at(1).toString(), QStringLiteral("row a"));
}

TEST(ListViewDragTest, RowsAreOfferedForCopyingOnly)
{
    // A move taken elsewhere would have the view remove the rows itself.
    struct DraggingList : TListView
    {
        using TListView::startDrag;
    } list;
    auto* row = new TListViewItem(&list, nullptr, { QStringLiteral("a") });
    list.show();
    row->setSelected(true);
    // Both actions are passed in, as a view allowing moves would do, so the copy-only result must
    // come from the list.
    list.startDrag(Qt::CopyAction | Qt::MoveAction);
    auto* drag = list.findChild<QDrag*>();
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->supportedActions(), Qt::DropActions(Qt::CopyAction));
    EXPECT_EQ(list.topLevelItemCount(), 1);
}

TEST_F(ListViewTest, ASelectedRowOrNonTextNeverTakesADrop)
{
    // Called directly in place of a drag event, giving the row the button information before
    // acceptDrop is asked.
    second->dragEntered(LeftButtonCode);
    QMimeData text;
    text.setText(QStringLiteral("x"));
    EXPECT_TRUE(second->acceptDrop(&text));
    second->setSelected(true);
    // The same text was accepted a moment ago, so the selection alone causes the refusal.
    EXPECT_FALSE(second->acceptDrop(&text));
    second->setSelected(false);
    QMimeData picture;
    picture.setData(QStringLiteral("image/png"), QByteArray("x"));
    EXPECT_FALSE(second->acceptDrop(&picture));
    EXPECT_FALSE(second->acceptDrop(nullptr));
}

TEST_F(ListViewTest, DraggedRowsCarryTheTextTheOwnerGives)
{
    // The owner has to set the text while the signal is being handled, because the list reads it
    // as soon as the signal returns.
    QObject::connect(&list, &TListView::DragRequestedSignal,
                     [this] { list.SetDragText(QStringLiteral("rows a and d")); });
    // The model hands over a new object that the caller must delete, hence the smart pointer. Only
    // row 0 is passed, yet the text names two rows: it comes from the owner, not from the indexes.
    std::unique_ptr<QMimeData> drag(list.model()->mimeData({list.model()->index(0, 0)}));
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->text(), QStringLiteral("rows a and d"));
}

// ---- renaming ----

TEST_F(ListViewTest, DoubleClickOnAColumnWithoutRenamingDoesNothing)
{
    // Gives the first row something to expand. A tree view expands such a row on a double click by
    // default, and without a child the check below could not notice it.
    auto* child = new TListViewItem(first, nullptr, {QStringLiteral("child")});
    Q_UNUSED(child);
    QSignalSpy starts(first, &TListItemBase::StartRenameSignal);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(first, 0));
    EXPECT_EQ(starts.count(), 0);
    EXPECT_FALSE(first->isExpanded());
    EXPECT_EQ(list.RenamingItem(), nullptr);
}

TEST_F(ListViewTest, InPlaceRenameReportsStartAndResult)
{
    first->setRenameEnabled(1, true);
    QSignalSpy starts(first, &TListItemBase::StartRenameSignal);
    QSignalSpy renamed(first, &TListItemBase::RenamedSignal);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(first, 1));
    ASSERT_EQ(starts.count(), 1);
    EXPECT_EQ(starts.at(0).at(1).toInt(), 1);
    EXPECT_EQ(list.RenamingItem(), first);
    // The editor is the widget set on the cell's index, so it can only be found while the rename
    // is running.
    auto* editor = qobject_cast<QLineEdit*>(list.indexWidget(list.model()->index(0, 1)));
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("route"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(renamed.count(), 1);
    // Argument 2 is the text before the rename and argument 3 the text after it.
    EXPECT_EQ(renamed.at(0).at(2).toString(), QStringLiteral("b"));
    EXPECT_EQ(renamed.at(0).at(3).toString(), QStringLiteral("route"));
    EXPECT_EQ(list.RenamingItem(), nullptr);
    // A column of -1 means that this row is not being renamed.
    EXPECT_EQ(first->RenameColumn(), -1);
}

TEST_F(ListViewTest, AClickOnEmptySpaceEndsTheRenameByTheDefaultAction)
{
    first->setRenameEnabled(0, true);
    QSignalSpy renamed(first, &TListItemBase::RenamedSignal);
    first->startRename(0);
    ASSERT_EQ(list.RenamingItem(), first);
    // Three pixels above the lower edge of the viewport, well below the two rows, so the click
    // hits no row.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, list.viewport()->height() - 3));
    EXPECT_EQ(list.RenamingItem(), nullptr);
    EXPECT_EQ(renamed.count(), 0) << "rejected by default";
    EXPECT_EQ(first->text(0), QStringLiteral("a"));

    list.setDefaultRenameAction(TListView::Accept);
    first->startRename(0);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(second, 0));
    // The editor was left unchanged, so accepting reports a rename even when old and new text are
    // the same.
    EXPECT_EQ(renamed.count(), 1);
}

TEST_F(ListViewTest, AMultiLineColumnIsEditedInADialogWithTheSchemeCaption)
{
    // A child of the first row, because the caption is put together from several places: the
    // header of column 2 gives Note, the parent's column 0 gives a, and this row's column 1 gives
    // B3.
    auto* scheme = new TListViewItem(first, nullptr, {QStringLiteral("x"), QStringLiteral("B3"), QStringLiteral("one\ntwo")});
    scheme->m_schemeKind = 1;
    scheme->SetColumnMultiLine(2, true);
    scheme->setRenameEnabled(2, true);
    QSignalSpy renamed(scheme, &TListItemBase::RenamedSignal);
    // Holds a single answer, for the first dialog. The second dialog finds none left and is closed
    // unanswered.
    testsupport::ScopedModalAnswers answers({QDialog::Accepted});
    int shown = 0;
    answers.SetInspector([&shown](QDialog& dialog) {
        // The inspector also runs for the second dialog; the counter limits the text change to the
        // first.
        if (shown++ > 0)
            return;
        auto* editor = dialog.findChild<QTextEdit*>(QStringLiteral("text"));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->toPlainText(), QStringLiteral("one\ntwo"));
        editor->setPlainText(QStringLiteral("three\nfour"));
    });
    scheme->startRename(2);
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption,
              QStringLiteral("Edit \"Note\" for Korvane Calculation Scheme \"a/B3\""));
    ASSERT_EQ(renamed.count(), 1);
    EXPECT_EQ(renamed.at(0).at(3).toString(), QStringLiteral("three\nfour"));
    EXPECT_EQ(scheme->text(2), QStringLiteral("three\nfour"));

    // The earlier result must stay in place, so the count remains 1 from the accepted rename.
    scheme->startRename(2);
    EXPECT_EQ(renamed.count(), 1) << "closing the dialog unanswered abandons the rename";
}

TEST_F(ListViewTest, ColumnsOutsideTheListAreIgnored)
{
    // The list has columns 0 to 2. A plain QTreeWidgetItem would store text set beyond them and
    // return it, so the row needs a range check of its own for reading and writing.
    first->setText(5, QStringLiteral("far"));
    EXPECT_EQ(first->text(5), QString());
    EXPECT_EQ(first->text(-1), QString());
    first->SetColumnGrid(7, true);
    EXPECT_FALSE(first->ColumnGrid(7));
    first->setText(2, QStringLiteral("near"));
    EXPECT_EQ(first->text(2), QStringLiteral("near"));
}

TEST_F(ListViewTest, GridFramesOnlyTheChosenColumnsWhenShown)
{
    first->SetColumnGrid(1, true);
    list.setStyleSheet(QString());
    // The top line of a framed cell, seen a little inside the cell.
    auto blackOnTop = [this](int column) {
        // Grabbed anew at every call, since the grid setting changes in between. Ten pixels into
        // the column the sample misses any vertical frame line and sees only the top one.
        const QImage image = list.viewport()->grab().toImage();
        const QRect row = list.visualItemRect(first);
        const int x = list.header()->sectionViewportPosition(column) + 10;
        return QColor(image.pixel(x, row.top())) == QColor(Qt::black);
    };
    // Choosing a column draws nothing by itself; the list's grid switch has to be on as well.
    EXPECT_FALSE(blackOnTop(1));
    list.SetShowGrid(true);
    EXPECT_TRUE(blackOnTop(1));
    EXPECT_FALSE(blackOnTop(2));
}

TEST(CheckListItem, TellsOfEveryChangeOfItsState)
{
    TListView list;
    auto* item = new TCheckListItem(&list, QStringLiteral("Water"));
    QSignalSpy toggled(item, &TCheckListItem::toggled);
    item->setOn(true);
    item->setOn(true);
    item->setOn(false);
    // Three calls make two changes: off to on, no change, on to off. Setting the current state
    // again sends no signal.
    EXPECT_EQ(toggled.count(), 2);
    EXPECT_FALSE(item->isOn());
    EXPECT_EQ(item->type(), 1002);
}

} // namespace

namespace {

TEST_F(ListViewTest, AMultiLineColumnShowsOneLineUnlessTheRowIsInMultiLineMode)
{
    first->setText(1, QStringLiteral("one\ntwo"));
    const QStyleOptionViewItem option;
    QAbstractItemDelegate* delegate = list.itemDelegate();
    const QModelIndex cell = list.model()->index(0, 1);
    // Measured before the column is marked, when both lines of the text count towards the height.
    const int twoLines = delegate->sizeHint(option, cell).height();
    first->SetColumnMultiLine(1, true);
    const int oneLine = delegate->sizeHint(option, cell).height();
    // Marking the column as multi-line makes the cell lower, not higher: it shrinks to the height
    // of the one-line cell in the next row until the row's own mode is switched on.
    EXPECT_LT(oneLine, twoLines);
    EXPECT_EQ(oneLine, delegate->sizeHint(option, list.model()->index(1, 1)).height());
    first->setMultiLinesEnabled(true);
    EXPECT_EQ(delegate->sizeHint(option, cell).height(), twoLines);
}

} // namespace
