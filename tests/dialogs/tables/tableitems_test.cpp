/*
 * Exercises table cell items and the colour drag format without showing a window. The item tests
 * put text into an editor widget, pass it to setContentFromEditor and check what the item then
 * holds. The check item is painted into an image whose pixels are probed. The drag tests encode a
 * colour as MIME bytes, decode it again, and feed in foreign and truncated data.
 */
#include "dialogs/preferences/colordrag.h"
#include "dialogs/tables/table.h"
#include "dialogs/tables/tableitems.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QValidator>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(ComboTableItem, EditorTextSelectsOrAppendsAnEntry)
{
    TTable table(false, 1, 1);
    TComboTableItem item(&table, {QStringLiteral("Show"), QStringLiteral("Hide")}, true);
    item.setCurrentItem(1);
    // The test owns the created editor; being declared after the item and the table, it is
    // destroyed before them.
    std::unique_ptr<QWidget> editor(item.createEditor());
    auto* combo = qobject_cast<QComboBox*>(editor.get());
    ASSERT_NE(combo, nullptr);

    // Text equal to an existing entry selects it, moving the index from 1 to 0 without adding a
    // duplicate.
    combo->setEditText(QStringLiteral("Show"));
    item.setContentFromEditor(combo);
    EXPECT_EQ(item.Entries(), QStringList({QStringLiteral("Show"), QStringLiteral("Hide")}));
    EXPECT_EQ(item.currentItem(), 0);

    // Unknown text in an editable combo is appended as third entry, index 2, and selected.
    combo->setEditText(QStringLiteral("Other"));
    item.setContentFromEditor(combo);
    EXPECT_EQ(item.Entries().size(), 3);
    EXPECT_EQ(item.currentItem(), 2);
    EXPECT_EQ(item.currentText(), QStringLiteral("Other"));
}

TEST(ComboTableItem, UnknownTextAppendsOnlyWhenEditable)
{
    TTable table(false, 1, 1);
    TComboTableItem fixed(&table, {QStringLiteral("A"), QStringLiteral("B")}, false);
    fixed.setCurrentItem(1);
    // A fixed list ignores unknown text: both the entries and the selection at index 1 stay.
    fixed.setCurrentItem(QStringLiteral("C"));
    EXPECT_EQ(fixed.Entries().size(), 2);
    EXPECT_EQ(fixed.currentText(), QStringLiteral("B"));

    TComboTableItem open(&table, {QStringLiteral("A"), QStringLiteral("B")}, true);
    open.setCurrentItem(QStringLiteral("C"));
    EXPECT_EQ(open.Entries().size(), 3);
    EXPECT_EQ(open.currentText(), QStringLiteral("C"));
    // The selection and the item's own text are separate; the latter still holds the first entry
    // until SyncText copies the current one.
    EXPECT_EQ(open.OwnText(), QStringLiteral("A")) << "the own text changes only when synchronised";
    open.SyncText();
    EXPECT_EQ(open.OwnText(), QStringLiteral("C"));
}

// Never reports text as acceptable, so the upper-casing in fixup has to be applied when the item
// takes over the editor's text.
class UpperCase : public QValidator
{
public:
    State validate(QString&, int&) const override { return Intermediate; }
    void fixup(QString& text) const override { text = text.toUpper(); }
};

TEST(TableItem, EditorTextPassesTheValidatorFixup)
{
    TTable table(false, 1, 1);
    TTableItem item(&table, TBaseTableItem::WhenCurrent, QStringLiteral("h"));
    QLineEdit editor;
    UpperCase validator;
    editor.setValidator(&validator);
    editor.setText(QStringLiteral("he"));
    item.setContentFromEditor(&editor);
    EXPECT_EQ(item.text(), QStringLiteral("HE"));
    // Taking over editor text changes text() but leaves the committed text at the constructor's
    // value.
    EXPECT_EQ(item.CommittedText(), QStringLiteral("h"));
    // A combo box is not the editor this item expects, so its content is ignored and the text
    // stays "HE".
    QComboBox other;
    item.setContentFromEditor(&other);
    EXPECT_EQ(item.text(), QStringLiteral("HE"));
}

TEST(CheckTableItem, MarkerSquareSitsAtAFifthOfTheHeight)
{
    TTable table(false, 1, 1);
    TCheckTableItem item(&table, QString());
    item.SetMarkerColour(QColor(200, 0, 0));
    // An opaque format lets pixels compare exactly with QColor::rgb(), whose alpha is 255.
    QImage image(60, 18, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QPalette colours;
    colours.setColor(QPalette::Base, Qt::white);
    item.paint(&painter, colours, QRect(0, 0, 60, 18), false);
    painter.end();
    // 0.2 * 18 = 3.6 and 0.6 * 18 = 10.8: the square covers 3..12.
    const QRgb marker = QColor(200, 0, 0).rgb();
    // Offset 3 and side 10 make the last covered pixel 3 + 10 - 1 = 12; the probes at 2 and 13 lie
    // just outside.
    EXPECT_EQ(image.pixel(3, 3), marker);
    EXPECT_EQ(image.pixel(12, 12), marker);
    EXPECT_NE(image.pixel(2, 3), marker);
    EXPECT_NE(image.pixel(13, 12), marker);
    EXPECT_NE(image.pixel(3, 13), marker);
}

// Joins byte pairs, low byte first, and skips an odd last byte. Bytes 0x01 0xFE give 1 + 254 * 256
// = 65025. The unsigned casts stop bytes above 127 from turning negative where char is signed.
std::vector<unsigned> TableNumbers(const QByteArray& data)
{
    std::vector<unsigned> numbers;
    for (int i = 0; i + 1 < data.size(); i += 2)
        numbers.push_back(static_cast<unsigned char>(data[i]) | (static_cast<unsigned char>(data[i + 1]) << 8));
    return numbers;
}

TEST(ColorDrag, EncodesComponentsTimes255AndDecodesThemBack)
{
    KColorDrag drag(QColor(255, 128, 0));
    const QByteArray data = drag.data(QStringLiteral("application/x-color"));
    ASSERT_EQ(data.size(), 8);
    // Red and alpha are 255 * 255 = 65025, green is 128 * 255 = 32640; four 16-bit numbers fill
    // the 8 bytes.
    EXPECT_EQ(TableNumbers(data), (std::vector<unsigned>{65025, 32640, 0, 65025}));
    QColor colour;
    ASSERT_TRUE(KColorDrag::decode(&drag, colour));
    EXPECT_EQ(colour, QColor(255, 128, 0));
}

TEST(ColorDrag, FullRangeComponentsOfOtherProgramsClampAndShortDataFails)
{
    QMimeData foreign;
    // Each component reads as 65535, and 65535 / 255 = 257 exceeds QColor's range, so without
    // clamping the colour would be invalid.
    foreign.setData(QStringLiteral("application/x-color"), QByteArray(8, '\xff'));
    QColor colour;
    ASSERT_TRUE(KColorDrag::decode(&foreign, colour));
    EXPECT_TRUE(colour.isValid());
    EXPECT_EQ(colour, QColor(255, 255, 255, 255));

    QMimeData shortData;
    // Seven bytes are one short of four numbers; decoding must fail and leave the caller's colour
    // untouched.
    shortData.setData(QStringLiteral("application/x-color"), QByteArray(7, '\0'));
    QColor kept(Qt::blue);
    EXPECT_FALSE(KColorDrag::decode(&shortData, kept));
    EXPECT_EQ(kept, QColor(Qt::blue));
    EXPECT_FALSE(KColorDrag::canDecode(nullptr));
}

} // namespace
