/*
 * Checks the combo box with its list and edit field: the placeholder, deletion from the open
 * popup, typed entries, disabled and hidden items, and ids. Indices count the placeholder as item
 * 0, while stringList and contentsChanged leave it out. Deletion goes through the list's
 * highlight, which is separate from the combo's current item. Tests that type need an active
 * window, and those that may raise an error box install modal answers first.
 */
#include "utils/widgets/combobox.h"

#include "utils/core/beep.h"
#include "utils/validators/elementvalidator.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/listbox.h"

#include "testsupport.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QStringList BasisSets = {QStringLiteral("STO-3G"), QStringLiteral("6-31G"), QStringLiteral("cc-pVDZ")};

// Reads the rows as shown, placeholder included, in contrast to stringList.
QStringList ComboTexts(const TComboBox& combo)
{
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts << combo.itemText(i);
    return texts;
}

TEST(TComboBoxTest, PlaceholderStaysFirstAndOutOfTheStringList)
{
    TComboBox combo("{No Basis}", nullptr, "basis");
    EXPECT_TRUE(combo.isEditable());
    EXPECT_EQ(combo.itemId(0), -1);
    EXPECT_EQ(combo.currentText(), QStringLiteral("{No Basis}"));
    EXPECT_TRUE(combo.setStringList(BasisSets));
    EXPECT_EQ(ComboTexts(combo), QStringList{QStringLiteral("{No Basis}")} + BasisSets);
    EXPECT_EQ(combo.stringList(), BasisSets);
    EXPECT_EQ(combo.currentText(), QStringLiteral("{No Basis}"));
}

// The result is true if the text shown before the call is also in the new list: "6-31G" survives
// the first change and keeps being shown, but is missing from the second list.
TEST(TComboBoxTest, SetStringListTellsWhetherTheShownTextSurvives)
{
    TComboBox combo(false, nullptr);
    combo.insertStringList(BasisSets);
    combo.setCurrentItem(1);
    EXPECT_TRUE(combo.setStringList({QStringLiteral("6-31G"), QStringLiteral("def2-SVP")}));
    EXPECT_EQ(combo.currentText(), QStringLiteral("6-31G"));
    EXPECT_FALSE(combo.setStringList({QStringLiteral("def2-TZVP")}));
}

// An editable combo with the placeholder and three texts, its popup open.
class ComboDeleteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Filled before the signals are connected, so events holds nothing but what the test
        // itself causes.
        combo.setStringList(BasisSets);
        combo.show();
        combo.showPopup();
        // Both signals write to one list, which lets a test check their order as well as their
        // arguments.
        QObject::connect(&combo, &TComboBox::deleteItem, [this](int index) { events << QStringLiteral("delete %1").arg(index); });
        QObject::connect(&combo, &TComboBox::contentsChanged,
                [this](const QStringList& texts) { events << QStringLiteral("contents ") + texts.join(','); });
    }
    void TearDown() override { combo.hidePopup(); }

    // Moves the highlight in the list and leaves the combo's current item to the test.
    void highlight(int index) { combo.listBox()->setCurrentIndex(combo.model()->index(index, 0)); }

    TComboBox combo{"{No Basis}", nullptr, "basis"};
    QStringList events;
};

TEST_F(ComboDeleteTest, DeleteOnThePlaceholderBeepsAndChangesNothing)
{
    highlight(0);
    const int beeps = BeepCount();
    QTest::keyClick(combo.listBox(), Qt::Key_Delete);
    EXPECT_EQ(BeepCount(), beeps + 1);
    // The placeholder and the three basis sets.
    EXPECT_EQ(combo.count(), 4);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(ComboDeleteTest, DeleteRemovesTheHighlightedItemAndReportsIt)
{
    // The item to be deleted is also the one shown, so the combo has to find something else to
    // show afterwards.
    combo.setCurrentItem(2);
    highlight(2);
    QTest::keyClick(combo.listBox(), Qt::Key_Backspace);
    EXPECT_EQ(ComboTexts(combo), (QStringList{QStringLiteral("{No Basis}"), QStringLiteral("STO-3G"),
                                         QStringLiteral("cc-pVDZ")}));
    // deleteItem comes first and counts the placeholder, so "6-31G" is 2. The contents that follow
    // are already without the removed text and without the placeholder.
    EXPECT_EQ(events, (QStringList{QStringLiteral("delete 2"), QStringLiteral("contents STO-3G,cc-pVDZ")}));
    EXPECT_EQ(combo.currentIndex(), 0); // the shown item went: back to the first
}

// The receiver destroys the sender in the middle of the emission, so deleteCurrentItem must not
// touch the combo once deleteItem has returned; the missing contentsChanged shows that it stopped
// there.
TEST(TComboBoxTest, ReceiverMayDeleteTheComboOnADeletion)
{
    auto* combo = new TComboBox("{No Basis}", nullptr, "basis");
    combo->setStringList(BasisSets);
    combo->show();
    combo->showPopup();
    QSignalSpy contents(combo, &TComboBox::contentsChanged);
    // Captured by reference, so that the outer pointer is cleared and the check below can see that
    // the slot ran.
    QObject::connect(combo, &TComboBox::deleteItem, [&combo] {
        delete combo;
        combo = nullptr;
    });
    combo->listBox()->setCurrentIndex(combo->model()->index(1, 0));
    combo->deleteCurrentItem();
    EXPECT_EQ(combo, nullptr);
    EXPECT_EQ(contents.count(), 0);
}

TEST(TComboBoxTest, ReadOnlyComboIgnoresDelete)
{
    TComboBox combo;
    combo.insertStringList(BasisSets);
    QSignalSpy deleted(&combo, &TComboBox::deleteItem);
    combo.listBox()->setCurrentIndex(combo.model()->index(1, 0));
    QTest::keyClick(combo.listBox(), Qt::Key_Delete);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(deleted.count(), 0);
    // No edit field exists in this mode, so callers must expect a null editor.
    EXPECT_EQ(combo.editor(), nullptr);
}

TEST(TComboBoxTest, TypedEntriesGoThroughTheFieldCycle)
{
    // Has to be alive before anything is typed: the refused entry raises an error box, which would
    // otherwise wait for a user.
    testsupport::ScopedModalAnswers answers;
    TComboBox combo(true, nullptr, "element_filter");
    auto* validator = new RElementValidator(combo.editor());
    // "All" is no element, so it needs this entry to get past the validator.
    validator->extraTexts << QStringLiteral("All");
    combo.setValidator(validator);
    EXPECT_EQ(combo.editor()->validator(), validator);
    combo.insertStringList({QStringLiteral("All"), QStringLiteral("C")});
    combo.setCurrentItem(1);
    combo.show();
    combo.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&combo));
    combo.setFocus();

    QSignalSpy updated(&combo, &TComboBox::textUpdated);
    QSignalSpy contents(&combo, &TComboBox::contentsChanged);
    combo.editor()->selectAll();
    // "Z" is Intermediate, so it can be typed, but Return does not accept it.
    QTest::keyClicks(combo.editor(), QStringLiteral("Z"));
    QTest::keyClick(combo.editor(), Qt::Key_Return);
    // The old text is back at once, whereas the error box is raised from the event loop; hence
    // processEvents before the answers are counted.
    EXPECT_EQ(combo.currentText(), QStringLiteral("C"));
    QApplication::processEvents();
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_TRUE(answers.Asked()[0].text.startsWith(QStringLiteral("Error modifying \"TComboBox InputField\"!\n")));
    EXPECT_EQ(updated.count(), 0);
    EXPECT_EQ(combo.count(), 2);

    // A valid entry is announced with the new contents and joins the items at
    // the bottom, as an item without an id.
    combo.editor()->selectAll();
    QTest::keyClicks(combo.editor(), QStringLiteral("N"));
    QTest::keyClick(combo.editor(), Qt::Key_Return);
    // At least one announcement is asked for, and the first one is examined.
    ASSERT_GE(updated.count(), 1);
    EXPECT_EQ(updated.first().first().toString(), QStringLiteral("N"));
    EXPECT_EQ(contents.first().first().toStringList(),
              (QStringList{QStringLiteral("All"), QStringLiteral("C"), QStringLiteral("N")}));
    EXPECT_EQ(ComboTexts(combo), (QStringList{QStringLiteral("All"), QStringLiteral("C"), QStringLiteral("N")}));
    EXPECT_EQ(combo.itemId(2), -1);
    EXPECT_TRUE(combo.isSelectable(2));
}

TEST(TComboBoxTest, OpeningTheListKeepsAHalfTypedEntry)
{
    testsupport::ScopedModalAnswers answers;
    TComboBox combo(true, nullptr, "element_filter");
    combo.setValidator(new RElementValidator(combo.editor()));
    combo.insertStringList({QStringLiteral("C"), QStringLiteral("N")});
    combo.show();
    combo.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&combo));
    combo.setFocus();
    combo.editor()->selectAll();
    QTest::keyClicks(combo.editor(), QStringLiteral("Z")); // may still become "Zn"
    combo.showPopup();
    EXPECT_EQ(combo.editor()->text(), QStringLiteral("Z"));
    combo.hidePopup();
    // Checked as the list has closed: the headless platform then also moves
    // the window activation, which a desktop does not.
    EXPECT_EQ(combo.editor()->text(), QStringLiteral("Z"));
    EXPECT_TRUE(combo.editor()->isModified());
    QApplication::processEvents(); // anything posted meanwhile meets the answers above
}

// Items 2 and 4 are disabled. Down from 1 skips 2 and lands on 3, Up from 3 skips it again and
// lands on 1, and Down from 3 finds nothing selectable below and stays.
TEST(TComboBoxTest, KeyboardSkipsDisabledItemsInTheDirectionOfTravel)
{
    TComboBox combo;
    combo.insertStringList({"a", "b", "c", "d", "e"});
    combo.setSelectable(2, false);
    combo.setSelectable(4, false);
    TListBox* list = combo.listBox();
    combo.show();
    combo.showPopup();
    struct Move
    {
        int from;
        Qt::Key key;
        int to;
    };
    for (const Move& move : {Move{1, Qt::Key_Down, 3}, Move{3, Qt::Key_Up, 1}, Move{3, Qt::Key_Down, 3}}) {
        list->setCurrentIndex(combo.model()->index(move.from, 0));
        QTest::keyClick(list, move.key);
        EXPECT_EQ(list->currentIndex().row(), move.to) << move.from << " " << move.key;
    }
    // The same rule when the highlight is set directly.
    list->setCurrentIndex(combo.model()->index(1, 0));
    // Going from 1 to 2 counts as travelling down, so the highlight goes on to 3 and not back to
    // 1.
    list->setCurrentItem(2);
    EXPECT_EQ(list->currentIndex().row(), 3);
    combo.hidePopup();
}

TEST(TComboBoxTest, SetCurrentItemRefusesDisabledAndOutOfRangeIndices)
{
    TComboBox combo;
    combo.insertStringList({"a", "b", "c"});
    combo.setSelectable(2, false);
    combo.setCurrentItem(1);
    // One disabled index, one before the start and one just past the end of three items; the
    // current item stays at 1 throughout.
    for (int index : {2, -1, 3}) {
        combo.setCurrentItem(index);
        EXPECT_EQ(combo.currentIndex(), 1) << index;
    }
    EXPECT_FALSE(combo.isSelectable(2));
    EXPECT_FALSE(combo.isSelectable(3));
    EXPECT_EQ(combo.itemId(3), -1);
}

TEST(TComboBoxTest, HiddenItemsTakeNoRoomButKeepTheirIndex)
{
    TComboBox combo;
    combo.insertStringList({"a", "b", "c"});
    combo.setItemVisible(1, false);
    EXPECT_TRUE(combo.listBox()->isRowHidden(1));
    EXPECT_EQ(combo.itemText(1), QStringLiteral("b"));
    // Lookup by id still counts the hidden row, so "c" remains at 2.
    EXPECT_EQ(combo.indexOfId(2), 2);
    combo.setAllItemsVisible(true);
    EXPECT_FALSE(combo.listBox()->isRowHidden(1));
}

TEST(TComboBoxTest, IdsAreSetAtInsertionAndDoNotFollowLaterMoves)
{
    TComboBox combo;
    combo.insertStringList({"a", "b", "c"});
    // The new item takes the index it is inserted at as its id. "c" moves to index 3 but keeps id
    // 2, so two items now share an id.
    combo.insertItem(QStringLiteral("new"), 2);
    EXPECT_EQ(combo.itemText(2), QStringLiteral("new"));
    EXPECT_EQ(combo.itemId(2), 2);
    EXPECT_EQ(combo.itemId(3), 2); // "c" keeps the id it got
    // Appended without an index, an item gets no id, which reads as -1.
    combo.insertItem(QStringLiteral("last"));
    EXPECT_EQ(combo.itemId(4), -1);
    combo.setItemId(0, 42);
    EXPECT_EQ(combo.indexOfId(42), 0);
    EXPECT_EQ(combo.indexOfId(7), -1);
}

TEST(TComboBoxTest, InsertingAtTheCurrentIndexShowsTheFirstInsertedText)
{
    TComboBox combo(true, nullptr);
    combo.insertStringList({"a", "b"});
    combo.setCurrentItem(1);
    // The list becomes a, x, y, b. The current index stays at 1 and the edit text follows it to
    // "x"; a plain QComboBox would instead follow "b" to index 3.
    combo.insertStringList({"x", "y"}, 1);
    EXPECT_EQ(combo.currentText(), QStringLiteral("x"));
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(combo.itemId(2), 2);
}

TEST(TComboBoxTest, SizeHintTextWidensTheCombo)
{
    TComboBox combo;
    const QString sample = QStringLiteral("01234567890123456789");
    combo.setSizeHintText(sample);
    // Strictly wider than the text, since the frame and the arrow need room too.
    EXPECT_GT(combo.minimumWidth(), combo.fontMetrics().horizontalAdvance(sample));
    EXPECT_EQ(combo.width(), combo.minimumWidth());
}

} // namespace
