// Fragment tables: ".ftb" headers, item words and quoting, ".eftb" items and
// element entries with their look-ups, element names in item texts and the
// element symbol drawn onto an item's picture.

#include "dialogs/builder/fragmenttable.h"

#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>
#include <utility>

namespace {

// Gives each test a temporary directory of its own and a way to put small table, fragment and
// picture files in it. It has no gtest base, so a fixture can join it with either ::testing::Test
// or ::testing::TestWithParam without getting two Test bases. The tests write a file, let
// CFragmentTable read it and compare the items, entries and messages that come out.
class FragmentTableFiles
{
protected:
    // Writes a file under the temporary directory, making its folders.
    QString Write(const QString& relative, const QByteArray& text)
    {
        // The relative path may name folders that don't exist yet, such as
        // "palette/fragments/benzene.frg", so the parent path is made first; QFile creates no
        // folders.
        const QString path = m_Dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        // The local QFile closes as the function returns, which flushes the text, so a table
        // loaded from the returned path sees the whole file.
        return path;
    }

    // Removed with its contents when the fixture is destroyed. gtest builds a new fixture for each
    // test, so no file leaks from one test to the next.
    QTemporaryDir m_Dir;
};

// ---- ".ftb" headers

struct TableHeaderCase
{
    const char* text;
    // The count expected after loading; a negative number in the file gives 0.
    int items;
    // The default expected after clamping to 0 .. items - 1, or -1 when there are no items to
    // choose from.
    int defaultItem;
};

class FragmentTableHeader : public FragmentTableFiles, public ::testing::TestWithParam<TableHeaderCase>
{
};

TEST_P(FragmentTableHeader, CountAndClampedDefault)
{
    const QString path = Write(QStringLiteral("t.ftb"), GetParam().text);
    // The second argument makes the constructor load the file at once, which is why no Load()
    // follows here.
    CFragmentTable table(path, true, true);
    EXPECT_TRUE(table.IsLoaded());
    EXPECT_EQ(table.ItemCount(), GetParam().items);
    EXPECT_EQ(table.DefaultItem(), GetParam().defaultItem);
}

// The pairs cover both clamps: default 9 of 3 items becomes 2, and -3 of 2 items becomes 0. A
// header without a default gives 0, and a count of 0 or -4 gives -1 whatever default is named.
// Comment lines, blank lines and missing blanks around "=" must not hide the header.
INSTANTIATE_TEST_SUITE_P(
    Headers, FragmentTableHeader,
    ::testing::Values(TableHeaderCase{ "nItems = 0\n", 0, -1 }, TableHeaderCase{ "nItems = 3 defaultItem = 9\n", 3, 2 },
                      TableHeaderCase{ "# Custom Fragment Table\n#\n\nnItems=2 defaultItem=1\n", 2, 1 },
                      TableHeaderCase{ "nItems = 2\n", 2, 0 }, TableHeaderCase{ "nItems = -4 defaultItem = 1\n", 0, -1 },
                      TableHeaderCase{ "nItems = 2 defaultItem = -3\n", 2, 0 }));

class FragmentTableTest : public FragmentTableFiles, public ::testing::Test
{
};

TEST_F(FragmentTableTest, MissingFileOrHeaderGivesAWarningAndNoItems)
{
    // Must exist before the table, because the constructor already loads and reports.
    testsupport::ScopedMessageCapture messages;
    const QString missing = m_Dir.filePath(QStringLiteral("none.ftb"));
    CFragmentTable table(missing, true, true);
    EXPECT_EQ(table.ItemCount(), 0);
    EXPECT_TRUE(messages.Contains(QStringLiteral("CFragmentTable::Load(%1) failed!").arg(missing)));

    const QString headerless = Write(QStringLiteral("h.ftb"), "# only a comment\n");
    // The same object is pointed at another file; the table is then loaded by hand, and the
    // message has to name the new path, not the first one.
    table.SetFile(headerless);
    table.Load();
    EXPECT_EQ(table.ItemCount(), 0);
    EXPECT_TRUE(messages.Contains(QStringLiteral("CFragmentTable::Load(%1) failed!").arg(headerless)));
}

// A count no file could hold is refused instead of allocated.
TEST_F(FragmentTableTest, HugeCountIsRefused)
{
    testsupport::ScopedMessageCapture messages;
    // 2000000000 still fits in a 32-bit int (limit 2147483647), so reading the number can't be
    // what rejects it. The table ends up like one with no items, default -1 included.
    CFragmentTable table(Write(QStringLiteral("huge.ftb"), "nItems = 2000000000\n\"a\" \"b\" \"c\"\n"), true, true);
    EXPECT_EQ(table.ItemCount(), 0);
    EXPECT_EQ(table.DefaultItem(), -1);
}

TEST_F(FragmentTableTest, ItemWordsQuotingAndCells)
{
    // The first line of a fragment file serves as the item's description, with the blanks around
    // it trimmed.
    Write(QStringLiteral("palette/fragments/benzene.frg"), "  Benzene ring  \n1\n6 0 0 0\n0\n");
    // The words of a line are name, button, fragment file, row, column, atomic number, symbol x
    // and symbol y. The lines differ in quoting, word count and bad numbers, so each one pins
    // another rule.
    const QString path = Write(QStringLiteral("palette/rings.ftb"),
                               "nItems = 5\n"
                               "\"Lone Pair's Ring\" \"Text's\" \"benzene.frg\" 2 3 6 10 12\n"
                               "Plain benzene.png benzene.frg 1 4 7\n"
                               "'Two words' \"B\" x.frg\n"
                               "\"Bad numbers\" \"C\" y.frg a 9 z 1 q\n"
                               "\"Seven\" \"D\" z.frg 1 1 8 5\n");
    CFragmentTable table(path, true, true);
    ASSERT_EQ(table.ItemCount(), 5);
    const QString directory = m_Dir.filePath(QStringLiteral("palette"));

    const CFragmentTableItem* quoted = table.ItemAt(0);
    EXPECT_EQ(quoted->m_Name, QStringLiteral("Lone Pair's Ring"));
    EXPECT_EQ(quoted->ButtonText(), QStringLiteral("Text's"));
    // A button in double quotes is a text, so no bitmap file may be set beside it.
    EXPECT_TRUE(quoted->BitmapFile().isNull());
    // File names in a table are relative: the folder is "fragments" next to the table file,
    // because the third constructor argument is true.
    EXPECT_EQ(quoted->FragmentFile(), directory + QStringLiteral("/fragments/benzene.frg"));
    EXPECT_EQ(quoted->m_Description, QStringLiteral("Benzene ring"));
    EXPECT_EQ(quoted->m_Row, 2);
    EXPECT_EQ(quoted->m_Column, 3);
    EXPECT_EQ(quoted->m_AtomicNumber, 6);
    EXPECT_EQ(quoted->m_SymbolX, 10);
    EXPECT_EQ(quoted->m_SymbolY, 12);

    // An unquoted button is a bitmap even when there is no such file.
    const CFragmentTableItem* bitmap = table.ItemAt(1);
    // This item's line is "Plain benzene.png benzene.frg 1 4 7"; with the quotes left off, the
    // second word is a file name in the "bitmaps" folder next to the table.
    EXPECT_TRUE(bitmap->m_IsBitmap);
    EXPECT_EQ(bitmap->BitmapFile(), directory + QStringLiteral("/bitmaps/benzene.png"));
    EXPECT_TRUE(bitmap->ButtonText().isNull());

    // Apostrophes never group words in a ".ftb" line.
    EXPECT_EQ(table.ItemAt(2)->m_Name, QStringLiteral("Two"));
    EXPECT_TRUE(table.ItemAt(2)->m_Description.isNull()); // "words'" names no fragment file

    const CFragmentTableItem* bad = table.ItemAt(3);
    // The numbers of this line are "a 9 z 1 q". Each word is read by itself: a bad row becomes -1,
    // which means no cell, and a bad atomic number becomes 0, which means no element, while the
    // good column 9 between them is kept.
    EXPECT_EQ(bad->m_Row, -1);
    EXPECT_EQ(bad->m_Column, 9);
    EXPECT_EQ(bad->m_AtomicNumber, 0);

    // Seven words: row, column and atomic number, but no symbol position.
    const CFragmentTableItem* seven = table.ItemAt(4);
    EXPECT_EQ(seven->m_AtomicNumber, 8);
    EXPECT_EQ(seven->m_SymbolX, 0);
    EXPECT_EQ(seven->m_SymbolY, 0);

    // The extents are the highest row and column of the items, each taken alone: the 9 comes from
    // the item whose row was unreadable. Items without a cell hold -1 and don't count.
    EXPECT_EQ(table.RowExtent(), 2);
    EXPECT_EQ(table.ColumnExtent(), 9);
    // An index equal to the count, or below zero, gives a null pointer instead of an item, so
    // callers have to test the result.
    EXPECT_EQ(table.ItemAt(5), nullptr);
    EXPECT_EQ(table.ItemAt(-1), nullptr);
}

TEST_F(FragmentTableTest, ShortFileKeepsTheCountAndTheOwnFragmentFolder)
{
    // Three items are announced and one line follows. The count of the header stands, and the
    // items without a line stay at their defaults.
    const QString path = Write(QStringLiteral("lib/custom.ftb"), "nItems = 3\n\"A\" \"a\" \"a.frg\"\n");
    CFragmentTable table(path, true, false);
    ASSERT_EQ(table.ItemCount(), 3);
    // With the third argument false, the fragment folder is named after the table file:
    // "custom.ftb" looks in "custom_fragments".
    EXPECT_EQ(table.ItemAt(0)->FragmentFile(),
              m_Dir.filePath(QStringLiteral("lib")) + QStringLiteral("/custom_fragments/a.frg"));
    EXPECT_TRUE(table.ItemAt(2)->m_Name.isNull());
}

// A fragment file that is no text is not read whole for the item's tooltip.
TEST_F(FragmentTableTest, DescriptionOfAFileWithoutLineEndsIsOnlyItsStart)
{
    // Just over 4 MiB (4 << 20 is 4194304) without a line end, so reading "the first line" without
    // a limit would pull in the whole file.
    Write(QStringLiteral("t/fragments/blob.frg"), "  Blob" + QByteArray(4 << 20, 'x'));
    CFragmentTable table(Write(QStringLiteral("t/t.ftb"), "nItems = 1\n\"Blob\" \"B\" \"blob.frg\"\n"), true, true);
    ASSERT_EQ(table.ItemCount(), 1);
    const QString description = table.ItemAt(0)->m_Description;
    // Leading blanks are trimmed here as well, although the line was cut off.
    EXPECT_TRUE(description.startsWith(QStringLiteral("Blobxxx")));
    EXPECT_LT(description.size(), 64 * 1024);
}

// ---- ".eftb"

const QByteArray ElementTable = "# element table\n"
                                "Fragment nItems = 6\n"
                                "0 atom.png \"atom.frg\" 20 20 \"%1 Atom\"\n"
                                "1 \"S\" single.frg 5 x \"%1 One Bond\"\n"
                                "2 bent.png bent.frg 1 2 'Lone Pair\"s'\n"
                                "3 t.png t.frg 0 0 Tri\n"
                                "4 q.png q.frg 0 0 Quad\n"
                                "5 o.png o.frg 0 0 Octa\n"
                                "Element nItems = 8\n"
                                "1 1 1 0\n"
                                "\n"
                                "3\n"
                                "4 x 0 z 2\n"
                                "5 -1 3 4\n"
                                "6 4 3 4\n"
                                "7 9 3 4\n"
                                "8 2 0 1 2 3 4 5 9\n";

// An item line is index, button, fragment file, symbol x, symbol y and name. An element line is
// the element's number, its current item and then its item indexes: "6 4 3 4" gives element 6 the
// items 3 and 4, with item 4 current. The current item is a table index, not a position in the
// entry.
TEST_F(FragmentTableTest, ElementTableItemsAndEntries)
{
    const QString path = Write(QStringLiteral("elements/elements.eftb"), ElementTable);
    // Here the second argument is false, so nothing is read until Load() is called.
    CFragmentTable table(path, false, true);
    table.Load();
    ASSERT_EQ(table.ItemCount(), 6);
    EXPECT_EQ(table.DefaultItem(), 0);
    // m_Name keeps the raw marker; the element's name is put in only when Name() is asked for.
    EXPECT_EQ(table.ItemAt(0)->m_Name, QStringLiteral("%1 Atom"));
    EXPECT_TRUE(table.ItemAt(0)->m_IsBitmap);
    EXPECT_EQ(table.ItemAt(0)->m_SymbolX, 20);
    // The items of an element table name no cell in their lines, so the row keeps its "none"
    // value.
    EXPECT_EQ(table.ItemAt(0)->m_Row, -1);
    EXPECT_EQ(table.ItemAt(1)->ButtonText(), QStringLiteral("S"));
    // The line has "5 x". One unreadable coordinate drops the good one too, since half a position
    // is no use for drawing.
    EXPECT_EQ(table.ItemAt(1)->m_SymbolX, 0); // both or neither
    // In an ".eftb" an apostrophe quotes like a double quote.
    EXPECT_EQ(table.ItemAt(2)->m_Name, QStringLiteral("Lone Pair\"s"));
    EXPECT_EQ(table.ItemAt(3)->FragmentFile(),
              m_Dir.filePath(QStringLiteral("elements")) + QStringLiteral("/fragments/t.frg"));

    ASSERT_EQ(table.ElementCount(), 8);
    EXPECT_EQ(table.RowExtent(), 1);
    // The columns of an element table are the longest entry: element 8 lists 0 1 2 3 4 5 9, seven
    // positions, and the 9 counts although no such item exists.
    EXPECT_EQ(table.ColumnExtent(), 7);
    EXPECT_EQ(table.Element(2)->m_Items.size(), 0u); // blank line: empty, counted
    EXPECT_EQ(table.Element(3)->m_AtomicNumber, 0);  // two words or fewer
    // The entry is "4 x 0 z 2": the unreadable "z" is left out of the list, and the unreadable
    // current item "x" becomes -1.
    EXPECT_EQ(table.Element(4)->m_Items, std::vector<int>({ 0, 2 }));
    EXPECT_EQ(table.Element(4)->m_CurrentItem, -1);

    struct EntryCase
    {
        int element;
        int current;
    };
    // Element 5 names no current item, 6 names one from its own list, 7 names 9, which isn't in
    // its list and so becomes -1, and 8 names 2.
    for (const EntryCase& c : { EntryCase{ 5, -1 }, EntryCase{ 6, 4 }, EntryCase{ 7, -1 }, EntryCase{ 8, 2 } }) {
        EXPECT_EQ(table.Element(c.element)->m_AtomicNumber, c.element);
        EXPECT_EQ(table.Element(c.element)->m_CurrentItem, c.current) << c.element;
    }
    EXPECT_EQ(table.Element(5)->m_Items, std::vector<int>({ 3, 4 }));

    EXPECT_EQ(table.ItemIndex(8, 6), -1); // index 9 is no item
    EXPECT_EQ(table.ItemIndex(8, 7), -1); // position outside the entry
    EXPECT_EQ(table.ItemIndex(8, 5), 5);
    // Elements count from 1, so both 0 and 9, one past the last of the 8 entries, have no items.
    EXPECT_EQ(table.ItemIndex(9, 0), -1);
    EXPECT_EQ(table.ItemIndex(0, 0), -1);
    // Item 4 is the second of element 6's items { 3, 4 }, hence position 1.
    EXPECT_EQ(table.CurrentPosition(6), 1);
    EXPECT_EQ(table.CurrentPosition(5), -1);
    EXPECT_EQ(table.PositionOf(8, 3), 3);
    EXPECT_EQ(table.Item(6, 0), table.ItemAt(3));
    // The argument is an item index: 3 is the first item of the entry, so the position becomes 0.
    table.SetCurrentItem(6, 3);
    EXPECT_EQ(table.CurrentPosition(6), 0);
    // Item 0 exists in the table but not in element 6's list, so the choice is cleared instead of
    // kept. Read as a position, 0 would have chosen item 3.
    table.SetCurrentItem(6, 0);
    EXPECT_EQ(table.Element(6)->m_CurrentItem, -1);

    // Sets the atomic number on the items of the element's entry and 0 on the others, so that only
    // they show its name and symbol.
    table.SetElement(5);
    EXPECT_EQ(table.ItemAt(3)->m_AtomicNumber, 5);
    EXPECT_EQ(table.ItemAt(4)->m_AtomicNumber, 5);
    EXPECT_EQ(table.ItemAt(0)->m_AtomicNumber, 0);
    // Changing the element has to clear items 3 and 4 again; otherwise they would still carry
    // element 5.
    table.SetElement(1);
    EXPECT_EQ(table.ItemAt(3)->m_AtomicNumber, 0);
    EXPECT_EQ(table.ItemAt(0)->m_AtomicNumber, 1);
    table.SetElement(99); // outside the entries: no effect
    EXPECT_EQ(table.ItemAt(0)->m_AtomicNumber, 1);
}

class ElementItemLineTest : public FragmentTableFiles, public ::testing::TestWithParam<const char*>
{
};

// An item line of another word count or index ends item reading; the items
// before it stay.
TEST_P(ElementItemLineTest, EndsItemReading)
{
    // Declared first, as the table loads and reports in its constructor.
    testsupport::ScopedMessageCapture messages;
    // The bad line stands between two good ones, so the test can tell stopping from skipping. The
    // QByteArray around the first text is needed because two const char pointers can't be added.
    const QByteArray text = QByteArray("Fragment nItems = 3\n0 a.png a.frg 1 1 A\n") + GetParam()
                            + "\n2 c.png c.frg 1 1 C\nElement nItems = 1\n1 0 0\n";
    const QString path = Write(QStringLiteral("x.eftb"), text);
    CFragmentTable table(path, true, true);
    // The count comes from the header and doesn't shrink when reading stops early.
    EXPECT_EQ(table.ItemCount(), 3);
    EXPECT_EQ(table.ItemAt(0)->m_Name, QStringLiteral("A"));
    EXPECT_TRUE(table.ItemAt(1)->m_Name.isNull());
    // Line "2 c.png ..." is valid, yet it stays unread because the line before it ended the
    // reading.
    EXPECT_TRUE(table.ItemAt(2)->m_Name.isNull());
    EXPECT_TRUE(messages.Contains(QStringLiteral("CFragmentTable::LoadElementTable(%1) failed!").arg(path)));
}

// A file that ends before its element header: the items read, no entries,
// and the one row an element table always has.
TEST_F(FragmentTableTest, ElementTableWithoutElementHeader)
{
    testsupport::ScopedMessageCapture messages;
    const QString path = Write(QStringLiteral("e.eftb"), "Fragment nItems = 1\n0 a.png a.frg 1 1 A\n\n");
    CFragmentTable table(path, true, true);
    // A failed load is reported but not undone: what was read before the failure stays usable.
    EXPECT_EQ(table.ItemCount(), 1);
    EXPECT_EQ(table.ElementCount(), 0);
    EXPECT_EQ(table.RowExtent(), 1);
    EXPECT_EQ(table.ColumnExtent(), 0);
    EXPECT_TRUE(messages.Contains(QStringLiteral("CFragmentTable::LoadElementTable(%1) failed!").arg(path)));
}

// A good line has six words, starting with the index that is due. The cases have five words, seven
// words, index 7 where 1 is due, and an apostrophe pair that joins two words into one, which
// leaves five again.
INSTANTIATE_TEST_SUITE_P(BadLines, ElementItemLineTest,
                         ::testing::Values("1 b.png b.frg 1 B", "1 b.png b.frg 1 1 B extra", "7 b.png b.frg 1 1 B",
                                           "1 'b.png b.frg' 1 1 B"));

TEST_F(FragmentTableTest, ElementLineWithAnotherNumberStopsTheEntries)
{
    testsupport::ScopedMessageCapture messages;
    // Entries have to come in the order 1, 2, 3. The second line says 3 where 2 is due, so reading
    // stops there: entry 3 isn't filled from it, and the later line for 2 isn't reached.
    const QString path = Write(QStringLiteral("s.eftb"), "Fragment nItems = 1\n0 a.png a.frg 1 1 A\n"
                                                         "Element nItems = 3\n1 0 0\n3 0 0\n2 0 0\n");
    CFragmentTable table(path, true, true);
    ASSERT_EQ(table.ElementCount(), 3);
    EXPECT_EQ(table.Element(1)->m_Items, std::vector<int>({ 0 }));
    EXPECT_TRUE(table.Element(2)->m_Items.empty());
    EXPECT_TRUE(table.Element(3)->m_Items.empty());
    EXPECT_TRUE(messages.Contains(QStringLiteral("CFragmentTable::LoadElementTable(%1) failed!").arg(path)));
}

// ---- item texts and pictures

TEST(FragmentTableItem, ElementNameTakesTheLowestMarker)
{
    CFragmentTableItem item;
    item.m_Name = QStringLiteral("%1 Atom");
    item.m_Description = QStringLiteral("%2 and %1");
    // Atomic number 0 means no element, so the marker stays in the text.
    EXPECT_EQ(item.Name(), QStringLiteral("%1 Atom"));
    item.m_AtomicNumber = 8;
    EXPECT_EQ(item.Name(), QStringLiteral("Oxygen Atom"));
    // Only the lowest marker is replaced, as QString::arg does: "%1" takes the name and "%2" is
    // left alone, wherever they stand in the text.
    EXPECT_EQ(item.Description(), QStringLiteral("%2 and Oxygen"));
    // A number beyond the known elements still gives a text, not an empty name.
    item.m_AtomicNumber = 200;
    EXPECT_EQ(item.Name(), QStringLiteral("undefined Atom"));
    // The "%" here isn't followed by a digit, so the text has no marker and comes back unchanged
    // although an atomic number is set.
    item.m_Name = QStringLiteral("100% Ring");
    EXPECT_EQ(item.Name(), QStringLiteral("100% Ring"));
}

class FragmentItemPicture : public FragmentTableFiles, public ::testing::Test
{
protected:
    // A picture without alpha: a red field.
    QString WriteOpaqueBitmap()
    {
        // RGB32 can't hold clear pixels, so drawing a symbol with a clear box must first give the
        // picture an alpha channel. PNG is lossless, which lets the tests compare colours exactly.
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(QColor(200, 0, 0));
        const QString path = m_Dir.filePath(QStringLiteral("red.png"));
        EXPECT_TRUE(image.save(path));
        return path;
    }
};

TEST_F(FragmentItemPicture, SymbolIsCutIntoTheBoxOnly)
{
    CFragmentTableItem item;
    EXPECT_TRUE(item.Pixmap().isNull()); // a text item has no picture
    item.SetBitmapFile(WriteOpaqueBitmap());
    item.m_SymbolX = 20;
    item.m_SymbolY = 20;
    // The position is set but the atomic number is still 0, so no symbol may be drawn yet.
    const QImage plain = item.PixmapImage();
    ASSERT_FALSE(plain.isNull());
    EXPECT_EQ(plain.pixelColor(20, 20), QColor(200, 0, 0));

    item.m_AtomicNumber = 8;
    // Converted to one known format, so that alpha and colour can be compared whatever format
    // PixmapImage() returns.
    const QImage marked = item.PixmapImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(marked.size(), QSize(40, 40));
    // The box is the symbol's size plus 4 about (20, 20); a pixel in the
    // box is clear or black, outside it the picture is unchanged.
    int black = 0;
    int clear = 0;
    int unchanged = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const QColor c = marked.pixelColor(x, y);
            // QColor compares alpha too, so a half-clear black or red pixel falls into none of the
            // three groups.
            if (c.alpha() == 0)
                ++clear;
            else if (c == QColor(0, 0, 0))
                ++black;
            else if (c == QColor(200, 0, 0))
                ++unchanged;
        }
    }
    // All 1600 pixels belong to a group only if the symbol is drawn without smoothed edges and
    // nothing beside the box is tinted.
    EXPECT_EQ(black + clear + unchanged, 40 * 40);
    EXPECT_GT(black, 0);
    // The strokes of the letter cover less of the box than the clear ground around them.
    EXPECT_GT(clear, black);
    EXPECT_EQ(marked.pixelColor(0, 0), QColor(200, 0, 0));
    EXPECT_EQ(marked.pixelColor(39, 39), QColor(200, 0, 0));
    // At least 1600 - 900 = 700 pixels stay red, so the box covers no more than a 30 by 30 square
    // would.
    EXPECT_GE(unchanged, 40 * 40 - 30 * 30); // the box is far smaller than the picture

    // The cached image stays as loaded.
    EXPECT_EQ(item.m_Image.pixelColor(20, 20), QColor(200, 0, 0));
    // Without an element the plain picture has to come back, which fails if the symbol was ever
    // drawn into the cached image.
    item.m_AtomicNumber = 0;
    EXPECT_EQ(item.PixmapImage().pixelColor(20, 20), QColor(200, 0, 0));
}

TEST_F(FragmentItemPicture, MissingBitmapGivesNoPictureAndIsTriedAgain)
{
    CFragmentTableItem item;
    const QString path = m_Dir.filePath(QStringLiteral("late.png"));
    item.SetBitmapFile(path);
    // A failed load must not be remembered as the result, or the file saved below would never be
    // picked up.
    EXPECT_TRUE(item.Pixmap().isNull());
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(path));
    EXPECT_FALSE(item.Pixmap().isNull());
    item.SetBitmapFile(m_Dir.filePath(QStringLiteral("other.png")));
    EXPECT_TRUE(item.m_Image.isNull()); // another file drops the cached image
}

// Takes WithParamInterface instead of TestWithParam, because FragmentItemPicture already derives
// from ::testing::Test and a second Test base would make the class ambiguous.
class FragmentItemPictureFar : public FragmentItemPicture, public ::testing::WithParamInterface<std::pair<int, int>>
{
};

// A symbol position far off the picture (bad table words) changes nothing in
// it; near the limits of int the box's edges must not wrap onto the picture.
TEST_P(FragmentItemPictureFar, SymbolFarOutsideLeavesThePicture)
{
    CFragmentTableItem item;
    item.SetBitmapFile(WriteOpaqueBitmap());
    item.m_SymbolX = GetParam().first;
    item.m_SymbolY = GetParam().second;
    // Without an element no symbol is drawn, and the test would pass without reaching the box
    // arithmetic.
    item.m_AtomicNumber = 8;
    const QImage marked = item.PixmapImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(marked.size(), QSize(40, 40));
    // Counts the pixels that differ, so a failure shows how much of the picture was touched.
    int changed = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            changed += marked.pixelColor(x, y) != QColor(200, 0, 0);
    EXPECT_EQ(changed, 0);
}

// Half the box is taken off and added around the position, so INT_MIN would wrap at the left or
// top edge and INT_MAX at the right or bottom one. INT_MAX - 3 leaves room for only 3 more, less
// than half a box. The last pair, -30, is an ordinary position off the left side.
INSTANTIATE_TEST_SUITE_P(Far, FragmentItemPictureFar,
                         ::testing::Values(std::make_pair(INT_MIN, 20), std::make_pair(INT_MAX, 20),
                                           std::make_pair(20, INT_MIN), std::make_pair(20, INT_MAX),
                                           std::make_pair(INT_MAX - 3, INT_MAX - 3), std::make_pair(-30, 20)));

} // namespace
