// The fragment palettes: the biological palette's combo boxes and item index,
// the grid palette's pick, pin and remembered pin, the place of items without
// a cell, and the element palette's per-element memory and empty elements.

#include "dialogs/builder/biofragdialog.h"
#include "dialogs/builder/fragmentdialog.h"
#include "dialogs/builder/fragmenttable.h"
#include "dialogs/builder/periodictable.h"
#include "main/app/appregistry.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// CustomizeWindowHint turns off the default title bar hints, so the title, system menu and close
// button are asked for one by one.
const Qt::WindowFlags PaletteFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                     | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// The runtime folder is a string literal joined to "/data/" by the compiler; the relative part is
// added at run time and must be Latin-1.
QString DataFile(const char* relative)
{
    return QStringLiteral(VELORIX_RUNTIME_DIR "/data/") + QLatin1String(relative);
}

// The search goes through nested children too. It gives null when nothing has that name or the
// object found is of another type.
template <class Widget>
Widget* Child(QObject* parent, const QString& name)
{
    return parent->findChild<Widget*>(name);
}

QAbstractButton* Button(QObject* parent, const QString& name)
{
    return Child<QAbstractButton>(parent, name);
}

// The visible buttons named "button%d" that are pressed.
int PressedGridButtons(QWidget* palette)
{
    int pressed = 0;
    // isHidden asks whether the button itself was hidden, not whether it can be seen now, so the
    // count also works while the palette is not on screen.
    for (QToolButton* button : palette->findChildren<QToolButton*>())
        if (button->objectName().startsWith(QLatin1String("button")) && !button->isHidden() && button->isChecked())
            ++pressed;
    return pressed;
}

// Tells whether a pin value is stored for the palette of this name. A false result means that no
// value could be read, which differs from a stored false; that one would come back through value.
bool StickyStored(const QString& name, bool* value)
{
    CAppRegistry* store = GlobalAppRegistry();
    // A step runs only if the one before succeeded. CloseAllKeys stands outside the chain, so the
    // root is also closed when the key or the value is missing.
    bool found = store->OpenRoot(true, false) && store->OpenKey(QStringLiteral("Fragment Dialogs"), true, false)
                 && store->ReadBool(name + QStringLiteral(" sticky"), value, nullptr);
    store->CloseAllKeys();
    return found;
}

// ---- The biological palette

struct BioCase
{
    // Seven indexes, the first being the fragment type. The others belong to the boxes of one type
    // or another, and those of a type that is not chosen must have no effect.
    RBioFragDialog::Selection selection;
    int item;
    const char* name; // of that item in the shipped table
};

class BioItemIndexTest : public ::testing::TestWithParam<BioCase>
{
};

TEST_P(BioItemIndexTest, SelectionNamesTheTableItem)
{
    EXPECT_EQ(RBioFragDialog::ItemIndexOf(GetParam().selection), GetParam().item);
    CFragmentTable table(DataFile("biofrags/biofrags.ftb"), true, true);
    // Stops before ItemAt if the shipped table has another length, since the fixed item numbers
    // would then name different fragments.
    ASSERT_EQ(table.ItemCount(), 103);
    EXPECT_EQ(table.ItemAt(GetParam().item)->Name(), QLatin1String(GetParam().name));
}

// The numbers fit three runs of items. Type 0 has three forms each: 22 * 3 + 2 = 68. Type 1 starts
// at 69 with four forms each: 69 + 0 * 4 + 1 = 70 and 69 + 7 * 4 + 3 = 100. Type 2 starts at 101:
// 101 + 1 = 102. The last case also sets indexes of the other types, which must be ignored.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BioItemIndexTest,
    ::testing::Values(BioCase{{0, 0, 0, 0, 0, 0, 0}, 0, "Alanine Central Fragment"},
                      BioCase{{0, 22, 2, 0, 0, 0, 0}, 68, "Valine Carboxyl-Terminal Fragment"},
                      BioCase{{1, 0, 0, 0, 1, 0, 0}, 70, "DeOxyAdenosine C3'-Terminal Fragment"},
                      BioCase{{1, 0, 0, 7, 3, 0, 0}, 100, "Uridine Free Nucleoside"},
                      BioCase{{2, 5, 1, 3, 2, 1, 0}, 102, "NME Cap"}));

TEST(BioFragDialogTest, ItemSeventyShowsItsCombosAndNmeGivesItemOneHundredTwo)
{
    testsupport::ScopedSettingsStore settings;
    RBioFragDialog palette(DataFile("biofrags/biofrags.ftb"), nullptr, "bio_dialog", false, PaletteFlags);
    QSignalSpy changed(&palette, &CAbstractFragDialog::fragmentChanged);
    palette.show();
    // The reverse of ItemIndexOf: 70 lies one past the start of the nucleosides at 69, so it gives
    // the first nucleoside and its second form. The stacked widget's page follows the type, hence
    // page 1.
    palette.SelectItem(70);
    EXPECT_EQ(palette.ComboBox(RBioFragDialog::CB_TYPE)->currentText(), QStringLiteral("Nucleoside"));
    EXPECT_EQ(palette.ComboBox(RBioFragDialog::CB_NS)->currentText(), QStringLiteral("DeOxyAdenosine"));
    EXPECT_EQ(palette.ComboBox(RBioFragDialog::CB_NS_FORM)->currentText(), QStringLiteral("C3'-Terminal Fragment"));
    EXPECT_EQ(Child<QStackedWidget>(&palette, QStringLiteral("fragtype_ws"))->currentIndex(), 1);
    EXPECT_EQ(palette.CurrentItem(), 70);
    EXPECT_EQ(palette.CurrentItemButtonText(), QStringLiteral("DA3"));

    // A user picks "Other", then "NME", with the keyboard.
    changed.clear();
    QComboBox* type = palette.ComboBox(RBioFragDialog::CB_TYPE);
    type->setFocus();
    // One step down from "Nucleoside" reaches "Other", whose first entry is item 101. The next key
    // press, in that type's own box, moves on to 102.
    QTest::keyClick(type, Qt::Key_Down);
    EXPECT_EQ(palette.CurrentItem(), 101);
    QComboBox* other = palette.ComboBox(RBioFragDialog::CB_OTHER);
    QTest::keyClick(other, Qt::Key_Down);
    EXPECT_EQ(palette.CurrentItem(), 102);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(Child<QStackedWidget>(&palette, QStringLiteral("fragtype_ws"))->currentIndex(), 2);
    EXPECT_EQ(palette.CurrentItemName(), QStringLiteral("NME Cap"));
    // The biological palette stays up after a pick, pinned or not.
    EXPECT_FALSE(palette.IsPinned());
    EXPECT_TRUE(palette.isVisible());

    // Hidden and shown again it comes back as it was left.
    palette.hide();
    palette.show();
    EXPECT_EQ(palette.CurrentItem(), 102);
    EXPECT_EQ(other->currentText(), QStringLiteral("NME"));
}

TEST(BioFragDialogTest, UnreadableTableGivesTheNoItemsLabelAndNullAnswers)
{
    RBioFragDialog palette(QStringLiteral("/nonexistent/biofrags.ftb"), nullptr, "", false, PaletteFlags);
    // Selecting an item when no table could be read must leave the current item at -1.
    palette.SelectItem(70);
    EXPECT_NE(Child<QWidget>(&palette, QStringLiteral("empty_label")), nullptr);
    EXPECT_EQ(palette.CurrentItem(), -1);
    // isNull is stricter than isEmpty: the answer must be a null string, not just one without
    // characters.
    EXPECT_TRUE(palette.CurrentItemName().isNull());
    EXPECT_TRUE(palette.CurrentItemText().isNull());
    EXPECT_EQ(palette.CurrentItemElement(), 0);
    EXPECT_FALSE(palette.CurrentItemIsBitmap());
}

// ---- The grid palettes

class RingPaletteTest : public ::testing::Test
{
protected:
    // The same name is given each time, and the pin is stored under it, so a second palette finds
    // what the first one left.
    std::unique_ptr<CFragmentDialog> NewPalette()
    {
        return std::make_unique<CFragmentDialog>(DataFile("rings/rings.ftb"), nullptr, "ring_dialog", false,
                                                 PaletteFlags);
    }
    // A fixture member outlives the palettes, which are locals of the test bodies, so this store
    // is still there when a palette is destroyed.
    testsupport::ScopedSettingsStore m_Settings;
};

TEST_F(RingPaletteTest, UnpinnedPickHidesAndSignalsAndLeavesNoStoredValue)
{
    auto palette = NewPalette();
    QSignalSpy changed(palette.get(), &CAbstractFragDialog::fragmentChanged);
    palette->show();
    // In this palette the number in the button's name is the item's index in the table, so button3
    // picks item 3.
    QTest::mouseClick(Button(palette.get(), QStringLiteral("button3")), Qt::LeftButton);
    EXPECT_FALSE(palette->isVisible());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(palette->CurrentItem(), 3);
    EXPECT_EQ(palette->CurrentItemName(), QStringLiteral("Cyclopentane"));
    EXPECT_TRUE(palette->CurrentItemText().endsWith(QLatin1String("/rings/fragments/cyclopentane.frg")));
    {
        // The capture must be alive while reset destroys the palette, because the message comes
        // from that destruction.
        testsupport::ScopedMessageCapture messages;
        palette.reset();
        EXPECT_TRUE(messages.Contains(QStringLiteral("Deleting Fragment Dialog: ring_dialog")))
            << qPrintable(messages.Messages().join(QLatin1Char('\n')));
    }
    bool sticky = true;
    // Looked up after the palette is gone, so a value written during its destruction would be
    // found as well.
    EXPECT_FALSE(StickyStored(QStringLiteral("ring_dialog"), &sticky));
}

TEST_F(RingPaletteTest, PinnedPaletteStaysUpAndIsPinnedWhenBuiltAgain)
{
    auto palette = NewPalette();
    palette->show();
    QAbstractButton* pin = Button(palette.get(), QStringLiteral("autoshow_button"));
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->toolTip(), QStringLiteral("Window Stays Up"));
    QTest::mouseClick(pin, Qt::LeftButton);
    QTest::mouseClick(Button(palette.get(), QStringLiteral("button1")), Qt::LeftButton);
    EXPECT_TRUE(palette->isVisible());
    EXPECT_EQ(palette->CurrentItem(), 1);

    // The first palette is destroyed before the second is built, so the second can learn of the
    // pin just from the settings.
    palette.reset();
    palette = NewPalette();
    // The pin is already known before the palette is shown; the button's pressed state is checked
    // after showing it.
    EXPECT_TRUE(palette->IsPinned());
    bool sticky = false;
    EXPECT_TRUE(StickyStored(QStringLiteral("ring_dialog"), &sticky));
    EXPECT_TRUE(sticky);
    palette->show();
    EXPECT_TRUE(Button(palette.get(), QStringLiteral("autoshow_button"))->isChecked());

    // Unpinning deletes the value again.
    QTest::mouseClick(Button(palette.get(), QStringLiteral("autoshow_button")), Qt::LeftButton);
    palette.reset();
    EXPECT_FALSE(StickyStored(QStringLiteral("ring_dialog"), &sticky));
}

TEST_F(RingPaletteTest, ShowCurrentDecidesWhetherTheCurrentButtonIsPressed)
{
    auto palette = NewPalette();
    palette->SelectItem(4);
    // Hides the mark without giving up the choice: item 4 stays current while no button is
    // pressed.
    palette->ShowCurrentItem(false);
    palette->show();
    EXPECT_EQ(palette->CurrentItem(), 4);
    EXPECT_EQ(PressedGridButtons(palette.get()), 0);
    // Takes effect at once on a palette that is already on screen, with no need to show it again.
    palette->ShowCurrentItem(true);
    EXPECT_TRUE(Button(palette.get(), QStringLiteral("button4"))->isChecked());
    EXPECT_EQ(PressedGridButtons(palette.get()), 1);
}

TEST(FragmentDialogTest, ItemsWithoutACellTakeTheNextFreeCellsAfterThePlacedOnes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cells.ftb"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The two numbers at the end of a line are row and column. B has none and D has a negative
    // row, which counts as none too. C's column 2 makes the grid three wide.
    file.write("nItems = 5\n"
               "\"A\" \"a\" a.frg 0 0\n"
               "\"B\" \"b\" b.frg\n"
               "\"C\" \"c\" c.frg 0 2\n"
               "\"D\" \"d\" d.frg -1 1\n"
               "\"E\" \"e\" e.frg 1 0\n");
    file.close();
    CFragmentTable table(path, true, true);
    ASSERT_EQ(table.ItemCount(), 5);
    // Three columns; A, C and E take (0,0), (0,2), (1,0); B and D follow E.
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {1, 1}, {0, 2}, {1, 2}, {1, 0}};
    EXPECT_EQ(CFragmentDialog::GridCells(table), expected);
}

TEST(FragmentDialogTest, APositionFarOffThePaletteCountsAsNone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("far.ftb"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Taken at its word, B's row would stretch the grid to two billion rows. A and C alone make it
    // two columns wide, and the cell after C at (0,1) is (1,0).
    file.write("nItems = 3\n"
               "\"A\" \"a\" a.frg 0 0\n"
               "\"B\" \"b\" b.frg 2000000000 0\n"
               "\"C\" \"c\" c.frg 0 1\n");
    file.close();
    CFragmentTable table(path, true, true);
    ASSERT_EQ(table.ItemCount(), 3);
    // B is placed like an item without a cell: after the placed ones.
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {1, 0}, {0, 1}};
    EXPECT_EQ(CFragmentDialog::GridCells(table), expected);
}

TEST(FragmentDialogTest, ItemsNoLineDescribesGetNoButton)
{
    // A short table keeps its header's count: a damaged count must not make
    // tens of thousands of blank buttons.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("short.ftb"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("nItems = 60000\n"
               "\"A\" \"a\" a.frg 0 0\n"
               "\"B\" \"b\" b.frg 0 1\n");
    file.close();
    // Building the palette is the step at risk: with one button for each counted item it would
    // make 60000.
    CFragmentDialog palette(path, nullptr, "", false, PaletteFlags);
    palette.show();
    ASSERT_EQ(palette.Table()->ItemCount(), 60000);
    int gridButtons = 0;
    // Unlike PressedGridButtons, this counts hidden buttons too, which is why the result is one
    // more than the two described items.
    for (QToolButton* button : palette.findChildren<QToolButton*>())
        if (button->objectName().startsWith(QLatin1String("button")))
            ++gridButtons;
    EXPECT_EQ(gridButtons, 3); // A, B and the hidden one
    QSignalSpy changed(&palette, &CAbstractFragDialog::fragmentChanged);
    QTest::mouseClick(Button(&palette, QStringLiteral("button1")), Qt::LeftButton);
    EXPECT_EQ(palette.CurrentItem(), 1);
    EXPECT_EQ(palette.CurrentItemName(), QStringLiteral("B"));
    EXPECT_EQ(changed.count(), 1);
    // Chosen from outside, an undescribed item is current but nothing shows pressed.
    palette.SelectItem(5);
    palette.show();
    palette.ShowCurrentItem(true);
    // The count skips hidden buttons, so this says that no button the user could see is pressed.
    EXPECT_EQ(PressedGridButtons(&palette), 0);
    EXPECT_TRUE(palette.CurrentItemName().isNull());
    EXPECT_TRUE(palette.CurrentItemPixmap().isNull());
}

// ---- The element palette

TEST(PeriodicTableTest, OpensOnCarbonAndRemembersThePickPerElement)
{
    testsupport::ScopedSettingsStore settings;
    CPeriodicTable palette(DataFile("elements/elements.eftb"), nullptr, "element_dialog", false, PaletteFlags);
    palette.show();
    // 6 is carbon's atomic number. That the default item is also 6 is a coincidence of its line in
    // the table.
    EXPECT_EQ(palette.CurrentElement(), 6);
    EXPECT_EQ(Child<QLabel>(&palette, QStringLiteral("fragment_label"))->text(),
              QStringLiteral("Select Carbon Fragment:"));
    EXPECT_TRUE(Button(&palette, QStringLiteral("Carbon"))->isChecked());
    // Carbon's line: default 6, then items 6 14 16 15 17 18 12 0.
    EXPECT_EQ(palette.CurrentItem(), 6);
    EXPECT_EQ(palette.CurrentItemElement(), 6);
    EXPECT_EQ(palette.ItemNames().size(), 8);

    // Here a button's number is a place in the element's own list, not a table index. Carbon's
    // list starts 6 14 16, so button2 gives item 16.
    QTest::mouseClick(Button(&palette, QStringLiteral("button2")), Qt::LeftButton);
    EXPECT_EQ(palette.CurrentItem(), 16);
    EXPECT_FALSE(palette.isVisible());

    // The unpinned pick hid the palette, so it has to be shown again before the next click.
    palette.show();
    // Created after the opening on carbon, so it counts just the two clicks below, to nitrogen and
    // back.
    QSignalSpy elementChanged(&palette, &CPeriodicTable::elementChanged);
    QTest::mouseClick(Button(&palette, QStringLiteral("Nitrogen")), Qt::LeftButton);
    EXPECT_EQ(palette.CurrentElement(), 7);
    EXPECT_EQ(palette.CurrentItem(), 5);
    EXPECT_EQ(palette.CurrentItemElement(), 7);
    EXPECT_EQ(Child<QLabel>(&palette, QStringLiteral("fragment_label"))->text(),
              QStringLiteral("Select Nitrogen Fragment:"));
    QTest::mouseClick(Button(&palette, QStringLiteral("Carbon")), Qt::LeftButton);
    // Carbon returns with the picked item 16, not its default 6, although nitrogen showed its own
    // item 5 in between.
    EXPECT_EQ(palette.CurrentItem(), 16);
    EXPECT_EQ(elementChanged.count(), 2);
}

TEST(PeriodicTableTest, ElementWithoutItemsHidesEveryFragmentButton)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("elements.eftb"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A fragment line starts with its index, and "%1" in its text is replaced by the element's
    // name. An element line holds the atomic number, the default item and then its items: "6 1 0
    // 1" is carbon with default 1 and items 0 and 1, while "2 0" has a default but no items at
    // all.
    file.write("Fragment nItems = 2\n"
               "0 \"A\" atom.frg 0 0 \"%1 Atom\"\n"
               "1 \"B\" bond.frg 0 0 \"%1 One Bond\"\n"
               "Element nItems = 7\n"
               "1 0 0 1\n"
               "2 0\n"
               "3 0 0\n4 0 0\n5 0 0\n6 1 0 1\n7 0 0\n");
    file.close();
    CPeriodicTable palette(path, nullptr, "", false, PaletteFlags);
    // The palette opens on carbon, whose default is item 1, so its text "%1 One Bond" becomes
    // "Carbon One Bond".
    EXPECT_EQ(palette.CurrentItem(), 1);
    EXPECT_EQ(palette.CurrentItemName(), QStringLiteral("Carbon One Bond"));

    palette.elementSelectedSlot(2);
    // The default 0 on the line of element 2 must not be used, since the element has no items; the
    // answer is -1, not item 0.
    EXPECT_EQ(palette.CurrentItem(), -1);
    EXPECT_TRUE(palette.ItemNames().isEmpty());
    // The buttons made for other elements still exist, so they are checked for being hidden rather
    // than for being gone.
    for (QToolButton* button : palette.findChildren<QToolButton*>()) {
        if (button->objectName().startsWith(QLatin1String("button"))) {
            EXPECT_TRUE(button->isHidden()) << qPrintable(button->objectName());
        }
    }
    EXPECT_TRUE(palette.CurrentItemName().isNull());
    EXPECT_TRUE(palette.CurrentItemText().isNull());
    EXPECT_TRUE(palette.CurrentItemButtonText().isNull());
    // Element 2 is selected, but the question is about the current item, and without one the
    // answer is 0.
    EXPECT_EQ(palette.CurrentItemElement(), 0);
    EXPECT_TRUE(palette.CurrentItemPixmap().isNull());
}

} // namespace
