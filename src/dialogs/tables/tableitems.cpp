/*
 * Implements the cell items of TTable: how each kind measures and paints itself, creates its
 * editor and takes the result back. Painting works in coordinates local to the cell, with the
 * painter already translated, and goes in layers from background to pixmap or marker to text. The
 * text, combo and check items choose their background through CellBackgroundRole, so selected
 * cells look alike across these kinds. Editors are created as children of the table's viewport,
 * and setContentFromEditor must run while the editor still exists. Text and combo items also
 * remember a committed text, against which the table detects a change.
 */
#include "dialogs/tables/tableitems.h"

#include "dialogs/tables/table.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QValidator>

namespace {

// The starting alignment of text and combo items, and one of the two values for which JTableItem
// centres its pixmap.
const int CentredBothWays = Qt::AlignHCenter | Qt::AlignVCenter;

int TextFlags(int alignment, bool wordWrap)
{
    return wordWrap ? (alignment | Qt::TextWordWrap) : alignment;
}

// Looked up on each call, so a changed application palette shows at the next paint.
QColor DisabledBackground()
{
    return QApplication::palette().color(QPalette::Disabled, QPalette::Window);
}

} // namespace

// ---- the plain item ----

TBaseTableItem::TBaseTableItem(TTable* table, EditType editType, const QString& text, const QPixmap& pixmap)
    : m_table(table), m_editType(editType), m_text(text), m_pixmap(pixmap)
{
}

TBaseTableItem::~TBaseTableItem() = default;

// The whole text has to convert: 12.5 is right-aligned, while 12 kg and an empty text go left. The
// conversion uses the C locale, so 1,5 counts as text.
int TBaseTableItem::alignment() const
{
    bool number = false;
    m_text.toDouble(&number);
    return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

// Reads the virtual text(), so a derived kind that overrides it fills the editor with its own
// value.
QWidget* TBaseTableItem::createEditor() const
{
    auto* editor = new QLineEdit(m_table ? m_table->viewport() : nullptr);
    editor->setFrame(false);
    editor->setText(text());
    return editor;
}

void TBaseTableItem::setContentFromEditor(QWidget* editor)
{
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        setText(line->text());
}

// Text and alignment come from virtual calls, so a derived kind can change either without painting
// itself.
void TBaseTableItem::paint(QPainter* painter, const QPalette& colours, const QRect& rect, bool selected)
{
    PaintTextCell(painter, colours, rect, selected, selected ? QPalette::Highlight : QPalette::Base, m_pixmap,
                  text(), alignment(), m_wordWrap);
}

QSize TBaseTableItem::sizeHint() const
{
    return SizeHintInFont(m_table ? m_table->font() : QFont());
}

// Measures the cell in the font it is painted with. A text without wrapping or line breaks is
// measured as one line; otherwise it is laid out in the column's present width.
QSize TBaseTableItem::SizeHintInFont(const QFont& font) const
{
    const QSize strut = QApplication::globalStrut();
    // An item whose editor is always shown takes the size of that widget, since the widget covers
    // the painted text.
    if (m_editType == Always && m_table) {
        if (QWidget* widget = m_table->cellWidget(m_row, m_col))
            return widget->sizeHint().expandedTo(strut);
    }
    // A default QSize is -1 by -1, which enters the sums below: a text 40 pixels wide asks for 49
    // without a pixmap, and for 68 with one 16 pixels wide.
    QSize pixmapPart;
    if (!m_pixmap.isNull())
        pixmapPart = QSize(m_pixmap.width() + 2, m_pixmap.height());
    const QFontMetrics metrics(font);
    const QString shown = text();
    if (!m_wordWrap && !shown.contains(QLatin1Char('\n'))) {
        return QSize(pixmapPart.width() + metrics.horizontalAdvance(shown) + 10,
                     qMax(pixmapPart.height(), metrics.height()))
            .expandedTo(strut);
    }
    const int columnWidth = m_table ? m_table->columnWidth(m_col) : 0;
    const QRect layout = metrics.boundingRect(0, 0, columnWidth - pixmapPart.width() - 4, 0,
                                              TextFlags(alignment(), m_wordWrap), shown);
    // The width is at least that of the column, so wrapped text asks for more height and not for a
    // narrower column.
    return QSize(qMax(layout.width() + 10, columnWidth), qMax(pixmapPart.height(), layout.height()))
        .expandedTo(strut);
}

// ---- shared painting ----

QPalette::ColorRole CellBackgroundRole(bool selected, bool inCurrentColumn, bool multiRowColumn, bool editCondition)
{
    // The tests narrow step by step, so multiRowColumn and editCondition matter just for a
    // selected cell in the current column.
    if (!selected)
        return QPalette::Base;
    if (!inCurrentColumn)
        return QPalette::Highlight;
    return multiRowColumn && editCondition ? QPalette::Link : QPalette::LinkVisited;
}

// The painter must already carry the cell's font, because the pixmap's place depends on the
// measured text. The background role is passed apart from selected, which here decides the text
// colour alone.
void PaintTextCell(QPainter* painter, const QPalette& colours, const QRect& rect, bool selected,
                   QPalette::ColorRole background, const QPixmap& pixmap, const QString& text, int alignment,
                   bool wordWrap)
{
    const int width = rect.width();
    const int height = rect.height();
    painter->fillRect(0, 0, width, height, colours.brush(background));
    int offset = 0;
    if (!pixmap.isNull()) {
        const int textWidth = painter->fontMetrics().horizontalAdvance(text.trimmed());
        // The pixmap is moved left from the centre by the text width and stops at the cell's edge.
        // In a cell 100 wide, a pixmap of 16 and a text of 30 give 42 - 30 = 12; a text of 50
        // gives 0. The text area begins at 16 + 2 + 2 = 20 in both cases.
        painter->drawPixmap(qMax(0, (width - pixmap.width()) / 2 - textWidth), (height - pixmap.height()) / 2, pixmap);
        offset = pixmap.width() + 2;
    }
    painter->setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(offset + 2, 0, width - offset - 4, height, TextFlags(alignment, wordWrap), text);
}

// ---- TTableItem ----

TTableItem::TTableItem(TTable* table, EditType editType)
    : TTableItem(table, editType, QString())
{
}

TTableItem::TTableItem(TTable* table, EditType editType, const QString& text)
    : TTableItem(table, editType, text, QPixmap())
{
}

// The committed text starts equal to the text, so a new item does not count as changed. A later
// setText leaves it behind until Commit is called.
TTableItem::TTableItem(TTable* table, EditType editType, const QString& text, const QPixmap& pixmap)
    : TBaseTableItem(table, editType, text, pixmap), m_alignment(CentredBothWays), m_committedText(text)
{
}

// The text is stored as fixup leaves it, without being validated again. Any editor other than a
// line edit leaves the item unchanged.
void TTableItem::setContentFromEditor(QWidget* editor)
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line)
        return;
    QString value = line->text();
    if (const QValidator* validator = line->validator())
        validator->fixup(value);
    setText(value);
}

QSize TTableItem::sizeHint() const
{
    return SizeHintInFont(m_font);
}

void TTableItem::paint(QPainter* painter, const QPalette& colours, const QRect& rect, bool selected)
{
    QPalette shown(colours);
    // The grey replaces the Base colour alone, so it shows while the cell is not selected;
    // selected cells are filled from other roles.
    if (editType() == Never)
        shown.setColor(QPalette::Base, DisabledBackground());
    // Set before PaintTextCell, which measures the text with the painter's font.
    painter->setFont(m_font);
    TTable* holder = table();
    const bool inCurrentColumn = holder && holder->currentColumn() == col();
    const bool multiRow = holder && holder->IsMultiRowEditColumn(col());
    // A read-only item with a pixmap still meets the condition and can get the Link background.
    const bool editCondition = editType() != Never || !pixmap().isNull();
    PaintTextCell(painter, shown, rect, selected,
                  CellBackgroundRole(selected, inCurrentColumn, multiRow, editCondition), pixmap(), text(),
                  m_alignment, wordWrap());
}

// ---- TComboTableItem ----

TComboTableItem::TComboTableItem(TTable* table, const QStringList& choices, bool editable)
    : TBaseTableItem(table, WhenCurrent), m_entries(choices), m_editable(editable), m_alignment(CentredBothWays)
{
    // Makes the table open the item's own combo box, and not an empty line edit, when the user
    // types on the cell.
    setReplaceable(false);
    // The first entry is current from the start; taking it as the committed text keeps a new item
    // from counting as changed.
    SyncText();
}

// While the combo box is open its choice is reported before it has been stored in the item. The
// guarded pointer becomes null when the widget is destroyed, and the stored entry counts again.
QString TComboTableItem::currentText() const
{
    if (auto* combo = qobject_cast<QComboBox*>(m_editor.data()))
        return combo->currentText();
    return m_current >= 0 && m_current < m_entries.size() ? m_entries.at(m_current) : QString();
}

// An index out of range leaves the selection as it was, which is also how an unknown text ends on
// an item that is not editable.
void TComboTableItem::setCurrentItem(int index)
{
    if (index < 0 || index >= m_entries.size())
        return;
    m_current = index;
    if (auto* combo = qobject_cast<QComboBox*>(m_editor.data()))
        combo->setCurrentIndex(index);
}

void TComboTableItem::setCurrentItem(const QString& text)
{
    int index = m_entries.indexOf(text);
    if (index < 0 && m_editable) {
        m_entries.append(text);
        // The open combo gets the new entry too, so that the same index means the same text in
        // both lists.
        if (auto* combo = qobject_cast<QComboBox*>(m_editor.data()))
            combo->addItem(text);
        index = m_entries.size() - 1;
    }
    setCurrentItem(index);
}

QWidget* TComboTableItem::createEditor() const
{
    auto* combo = new QComboBox(table() ? table()->viewport() : nullptr);
    combo->setEditable(m_editable);
    // The combo box must not add typed text on its own; setContentFromEditor does that and avoids
    // duplicates.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(m_entries);
    combo->setCurrentIndex(m_current);
    m_editor = combo;
    return combo;
}

// Takes over the combo's whole list, not just the choice, so that texts typed by the user remain
// available as entries.
void TComboTableItem::setContentFromEditor(QWidget* editor)
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo)
        return;
    const QString typed = combo->currentText();
    // Typed text does not move the combo's index, so it has to be matched with an entry first.
    // With entries A and B, typing C appends it and makes index 2 current; typing b also adds an
    // entry, as case counts.
    if (typed != combo->itemText(combo->currentIndex())) {
        const int existing = combo->findText(typed, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (existing >= 0) {
            combo->setCurrentIndex(existing);
        } else {
            combo->addItem(typed);
            combo->setCurrentIndex(combo->count() - 1);
        }
    }
    m_entries.clear();
    for (int i = 0; i < combo->count(); ++i)
        m_entries.append(combo->itemText(i));
    m_current = combo->currentIndex();
}

// The style draws a picture of a combo box, so no widget is needed until the cell is edited.
void TComboTableItem::paint(QPainter* painter, const QPalette& colours, const QRect& rect, bool selected)
{
    TTable* holder = table();
    const bool inCurrentColumn = holder && holder->currentColumn() == col();
    const bool multiRow = holder && holder->IsMultiRowEditColumn(col());
    painter->fillRect(0, 0, rect.width(), rect.height(),
                      colours.brush(CellBackgroundRole(selected, inCurrentColumn, multiRow, true)));
    QStyleOptionComboBox option;
    option.rect = QRect(0, 0, rect.width(), rect.height());
    option.palette = colours;
    option.state = QStyle::State_Enabled;
    option.currentText = currentText();
    // The style leaves out the label of an editable combo because a line edit would show it; a
    // painted cell has none, so the option is declared not editable.
    option.editable = false;
    QStyle* style = holder ? holder->style() : QApplication::style();
    style->drawComplexControl(QStyle::CC_ComboBox, &option, painter);
    style->drawControl(QStyle::CE_ComboBoxLabel, &option, painter);
}

// A real combo box holding the entries is built just to be measured, so that the hint includes the
// style's frame and arrow.
QSize TComboTableItem::sizeHint() const
{
    QComboBox probe;
    probe.addItems(m_entries);
    return probe.sizeHint().expandedTo(QApplication::globalStrut());
}

// ---- TCheckTableItem ----

TCheckTableItem::TCheckTableItem(TTable* table, const QString& text)
    : TBaseTableItem(table, WhenCurrent, text)
{
    // Typing then reaches the check box itself, and the cell is not replaced by a line edit.
    setReplaceable(false);
}

QWidget* TCheckTableItem::createEditor() const
{
    auto* box = new QCheckBox(text(), table() ? table()->viewport() : nullptr);
    box->setChecked(m_checked);
    // The box fills its own background, or the indicator and text painted in the cell would show
    // through beneath it.
    box->setAutoFillBackground(true);
    return box;
}

void TCheckTableItem::setContentFromEditor(QWidget* editor)
{
    if (auto* box = qobject_cast<QCheckBox*>(editor))
        m_checked = box->isChecked();
}

void TCheckTableItem::paint(QPainter* painter, const QPalette& colours, const QRect& rect, bool selected)
{
    TTable* holder = table();
    QBrush fill;
    // An own background colour takes precedence over the selection colours. Just the colour of the
    // Base brush is changed; its pattern stays.
    if (m_background.isValid()) {
        fill = colours.brush(QPalette::Base);
        fill.setColor(m_background);
    } else {
        const bool inCurrentColumn = holder && holder->currentColumn() == col();
        const bool multiRow = holder && holder->IsMultiRowEditColumn(col());
        fill = colours.brush(CellBackgroundRole(selected, inCurrentColumn, multiRow, true));
    }
    painter->fillRect(0, 0, rect.width(), rect.height(), fill);
    if (m_marker.isValid()) {
        // Both values are cut to whole pixels: a cell 22 high gets a square of 13 pixels at (4,
        // 4).
        const int corner = static_cast<int>(0.2 * rect.height());
        const int side = static_cast<int>(0.6 * rect.height());
        painter->fillRect(corner, corner, side, side, m_marker);
    }
    // NoRole keeps PaintCheckCell from filling the cell again, which would wipe out the marker.
    PaintCheckCell(painter, colours, rect, selected, QPalette::NoRole, *this);
}

// Draws the indicator through the style and the text beside it. Any role but NoRole fills the cell
// first; with NoRole the caller must have painted the background.
void PaintCheckCell(QPainter* painter, const QPalette& colours, const QRect& rect, bool selected,
                    QPalette::ColorRole background, const TCheckTableItem& item)
{
    if (background != QPalette::NoRole)
        painter->fillRect(0, 0, rect.width(), rect.height(), colours.brush(background));
    TTable* holder = item.table();
    QStyle* style = holder ? holder->style() : QApplication::style();
    const int indicatorWidth = style->pixelMetric(QStyle::PM_IndicatorWidth);
    const int indicatorHeight = style->pixelMetric(QStyle::PM_IndicatorHeight);
    QStyleOptionButton option;
    option.palette = colours;
    option.palette.setBrush(QPalette::Window, colours.brush(QPalette::Base));
    // Without text the indicator is centred: 16 pixels in a cell 60 wide start at 22. With text it
    // sits at the left edge, and the text area begins 6 pixels after it.
    const int x = item.text().isEmpty() ? (rect.width() - indicatorWidth) / 2 : 0;
    option.rect = QRect(x, (rect.height() - indicatorHeight) / 2, indicatorWidth, indicatorHeight);
    option.state = item.isChecked() ? QStyle::State_On : QStyle::State_Off;
    // The indicator looks enabled when both the item and its table are.
    if (item.isEnabled() && (!holder || holder->isEnabled()))
        option.state |= QStyle::State_Enabled;
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, painter);
    painter->setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const int textLeft = indicatorWidth + 6;
    painter->drawText(textLeft, 0, rect.width() - textLeft, rect.height(),
                      TextFlags(item.alignment(), item.wordWrap()), item.text());
}

// ---- JTableItem ----

JTableItem::JTableItem(TTable* table, EditType editType, const QString& text, int alignment)
    : JTableItem(table, editType, text, QPixmap(), alignment)
{
}

// The kind code stays 0, so the table treats this as a plain item: it is refused as an answer to
// an item request, and CommitCell has no earlier text to compare it with.
JTableItem::JTableItem(TTable* table, EditType editType, const QString& text, const QPixmap& pixmap, int alignment)
    : TBaseTableItem(table, editType, text, pixmap), m_alignment(alignment)
{
}

QSize JTableItem::sizeHint() const
{
    return SizeHintInFont(m_font);
}

void JTableItem::paint(QPainter* painter, const QPalette& colours, const QRect& rect, bool selected)
{
    QPalette shown(colours);
    // Shading changes the Base colour, so a selected cell shows the ordinary highlight.
    if (m_shaded)
        shown.setColor(QPalette::Base, DisabledBackground());
    const int width = rect.width();
    const int height = rect.height();
    painter->fillRect(0, 0, width, height, shown.brush(selected ? QPalette::Highlight : QPalette::Base));
    int offset = 0;
    const QPixmap picture = pixmap();
    if (!picture.isNull()) {
        // Just these two exact values centre the pixmap; a horizontal centre combined with
        // AlignTop, for instance, puts it at the left edge.
        const bool centred = m_alignment == CentredBothWays || m_alignment == Qt::AlignHCenter;
        const int y = (height - picture.height()) / 2;
        if (centred) {
            // The offset stays 0 here, so the text is laid out over the whole cell and may run
            // across the pixmap. A pixmap at the left, 16 wide, pushes the text to 16 + 2 + 2 =
            // 20.
            painter->drawPixmap((width - picture.width()) / 2, y, picture);
        } else {
            painter->drawPixmap(0, y, picture);
            offset = picture.width() + 2;
        }
    }
    painter->setFont(m_font);
    painter->setPen(shown.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(offset + 2, 0, width - offset - 4, height, TextFlags(m_alignment, wordWrap()), text());
}
