/*
 * Draws one orbital level on a graphics scene as a row of separate items: number, label, level
 * line with an electron box and two arrows, energy text and surface mark, over a selection
 * background. The parts are made once, hidden, and then reused. SetData has to come first, because
 * it fills the texts and measures the widths from which MoveTo places the parts and shows them.
 * The rectangles for hit tests are worked out from the parts' present positions, so they follow
 * later moves. Electron, mark and visibility states are kept in members, so that a later MoveTo
 * can apply them again.
 */
#include "dialogs/orbitals/moitem.h"

#include "dialogs/orbitals/mocanvasitems.h"

#include <QBrush>
#include <QFontMetrics>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QPen>

#include <algorithm>

namespace {

const int MarkSide = 10;
// The space between the energy text and the surface mark.
const int MarkSpace = 15;

QFont LevelFont()
{
    QFont font(QStringLiteral("Courier"), 10);
    // The columns of numbers line up only in a fixed-pitch face.
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

QPoint ItemPosition(const QGraphicsItem* item)
{
    return item->pos().toPoint();
}

// A pen of width 0 is cosmetic in Qt: one pixel wide at any zoom. The shaft runs from the origin,
// downwards for a positive length and upwards for a negative one.
QGraphicsLineItem* RedShaft(QGraphicsScene* canvas, int length)
{
    auto* shaft = canvas->addLine(0, 0, 0, length, QPen(Qt::red, 0, Qt::SolidLine));
    shaft->hide();
    return shaft;
}

RCanvasPolygon* RedHead(QGraphicsScene* canvas, const QPolygon& points)
{
    auto* head = new RCanvasPolygon;
    head->setPolygon(QPolygonF(points));
    head->setPen(QPen(Qt::red, 0, Qt::SolidLine));
    head->setBrush(QBrush(Qt::red, Qt::SolidPattern));
    head->hide();
    canvas->addItem(head);
    return head;
}

} // namespace

// The size comes from the font and not from the item's bounds, so an empty text still has a full
// line height. CreateParts measures the line height in this way.
QRect CanvasTextRect(const QGraphicsSimpleTextItem* text)
{
    const QFontMetrics metrics(text->font());
    return QRect(ItemPosition(text), QSize(metrics.horizontalAdvance(text->text()), metrics.height()));
}

CMOItem::CMOItem(QGraphicsView* view, QGraphicsScene* canvas, const char* name)
    : m_canvas(canvas)
{
    Q_UNUSED(view);
    Q_UNUSED(name);
    CreateParts();
}

// Deleting an item also takes it off its scene. Without a canvas there are no parts to delete.
CMOItem::~CMOItem()
{
    // Parts of a level that goes would only pile up on a long-lived canvas.
    if (m_canvas)
        ForEachPart([](QGraphicsItem* part) { delete part; });
}

template <typename Operation>
void CMOItem::ForEachPart(Operation operation) const
{
    // Deleting, moving and hiding all go through this list, so a new part has to be added here or
    // it would stay behind on the canvas. Parts that were not made are null and are skipped.
    for (QGraphicsItem* part : std::initializer_list<QGraphicsItem*>{
             m_numberText, m_labelText, m_energyText, m_levelLine, m_electronBox, m_upArrowHead, m_downArrowHead,
             m_upArrowShaft, m_downArrowShaft, m_selectionBackground, m_surfaceMark}) {
        if (part)
            operation(part);
    }
}

// Runs once. Without a canvas no parts are made, and SetData and MoveTo use them unchecked, so an
// item needs its canvas from the start.
void CMOItem::CreateParts()
{
    if (m_partsMade || !m_canvas)
        return;
    m_partsMade = true;
    QGraphicsScene* canvas = m_canvas;
    const auto makeText = [canvas](const QColor& colour) {
        auto* text = canvas->addSimpleText(QString(), LevelFont());
        text->setBrush(colour);
        text->hide();
        return text;
    };
    m_numberText = makeText(Qt::black);
    m_lineHeight = CanvasTextRect(m_numberText).height();
    const int h = m_lineHeight;
    m_labelText = makeText(Qt::magenta);
    // All sizes follow from the line height: 16 gives a box side of 28, cut down from 28.8, and
    // from that an arrow size of 16.
    m_boxSide = int(1.8 * h);
    m_electronBox = canvas->addRect(0, 0, m_boxSide, m_boxSide, QPen(Qt::black));
    m_electronBox->hide();
    m_energyText = makeText(Qt::blue);
    m_levelLine = canvas->addLine(0, 0, m_gap + 2 * m_boxSide + 1, 0, QPen(Qt::black, 0));
    m_levelLine->hide();

    // Half arrowheads with their tips at the origin.
    const int size = int(0.6 * m_boxSide);
    // In scene coordinates y grows downwards. For size 16 the points are (0, 0), (-4, 6) and (0,
    // 4): the left half of a head pointing up, with the shaft running down from its tip.
    m_upArrowHead = RedHead(canvas, QPolygon({QPoint(0, 0), QPoint(int(-0.25 * size), int(0.4 * size)),
                                              QPoint(0, int(0.25 * size))}));
    m_downArrowHead = RedHead(canvas, QPolygon({QPoint(0, 0), QPoint(int(0.25 * size), -int(0.4 * size)),
                                                QPoint(0, -int(0.25 * size))}));
    m_upArrowShaft = RedShaft(canvas, size);
    m_downArrowShaft = RedShaft(canvas, -size);

    m_selectionBackground = canvas->addRect(QRectF(), Qt::NoPen, QBrush(Qt::white));
    // Lies behind the other parts, which it would otherwise cover. Its rectangle is empty until
    // SetSlotWidth sets it.
    m_selectionBackground->setZValue(-10);
    m_selectionBackground->hide();
    m_surfaceMark = canvas->addRect(0, 0, MarkSide, MarkSide, QPen(Qt::black), QBrush(Qt::white));
    m_surfaceMark->hide();
}

// Pads each text on the left to the longest one of its column, so that the levels line up below
// each other. With 120 as the largest number, 7 becomes two spaces and "7". The parts are not
// moved or shown here.
void CMOItem::SetData(int number, const QString& label, int state, double energy, const QString& unit,
                      int largestNumber, const QString& longestLabel, double largestEnergy, int precision)
{
    m_number = number;
    const int numberWidth = QString::number(largestNumber).size();
    m_numberText->setText(QString::number(number).rightJustified(numberWidth));
    m_labelText->setText(label.trimmed().rightJustified(longestLabel.trimmed().size()));
    const auto energyText = [&unit, precision](double value) {
        return (QString::number(value, 'f', precision) + unit).trimmed();
    };
    // One space more than the longest text. With three decimals and no unit, -0.5 gives "-0.500"
    // and a largest energy of -11.25 gives "-11.250", so the padded text has 8 characters.
    m_energyText->setText(energyText(energy).rightJustified(energyText(largestEnergy).size() + 1));
    m_numberWidth = CanvasTextRect(m_numberText).width();
    m_labelWidth = CanvasTextRect(m_labelText).width();
    m_energyWidth = CanvasTextRect(m_energyText).width();
    m_electronState = state;
    // The level line is always two boxes long once placed; measuring that
    // rather than the line's current length keeps a level's width the same
    // before and after its first placement.
    m_width = (m_numberWidth + m_gap) + (m_labelWidth + m_gap) + (2 * m_boxSide + m_gap) + m_energyWidth +
              (MarkSide + MarkSpace);
}

// Places the parts from left to right, each from the end of the one before, using the widths
// measured by SetData.
void CMOItem::MoveTo(int x, int y)
{
    m_numberText->setPos(x, y);
    m_labelText->setPos(x + m_numberWidth + m_gap, y);
    const QRect label = TextRect(m_labelText, m_labelWidth);
    const int lineX = label.x() + label.width() + m_gap;
    // The line runs at half the text height and the box is centred on it. With y 100, line height
    // 16 and box side 28, the line is at 108 and the box starts at 94.
    const int lineY = int(y + label.height() / 2.0);
    m_levelLine->setLine(lineX, lineY, lineX + 2 * m_boxSide, lineY);
    m_electronBox->setPos(lineX + m_boxSide - m_boxSide / 2, lineY - m_boxSide / 2);
    m_electronBox->setZValue(m_levelLine->zValue() + 1);
    m_electronBox->setBrush(QColor(161, 191, 223));
    PlaceArrows();
    // SetData only stores the electron state; the arrows are shown or hidden for it here.
    SetElectrons(m_electronState);
    m_energyText->setPos(lineX + 2 * m_boxSide + m_gap, y);
    const QRect energy = TextRect(m_energyText, m_energyWidth);
    // Placed after the energy text even when energies are hidden, so the mark keeps its column.
    m_surfaceMark->setPos(energy.x() + energy.width() + MarkSpace, lineY - MarkSide / 2);

    m_numberText->show();
    m_labelText->show();
    m_levelLine->show();
    m_electronBox->show();
    m_energyText->setVisible(m_showEnergy);
    m_surfaceMark->setVisible(m_markState != -1);
    m_selectionBackground->show();
    m_visible = true;
}

// Puts the arrows at their rest places, which also undoes any MoveArrowsBy. For a box of side 28
// at (100, 94), the tips are at (108, 98) and (118, 116). Head and shaft share one position
// because both are drawn from the tip.
void CMOItem::PlaceArrows()
{
    const QRect box = BoxRect();
    const QPoint up(UpShaftX(), int(box.y() + 0.15 * box.height()));
    const QPoint down(DownShaftX(), int(box.y() + 0.8 * box.height()));
    const qreal z = m_electronBox->zValue() + 10;
    for (QGraphicsItem* part : {static_cast<QGraphicsItem*>(m_upArrowHead), static_cast<QGraphicsItem*>(m_upArrowShaft)}) {
        part->setPos(up);
        part->setZValue(z);
    }
    for (QGraphicsItem* part :
         {static_cast<QGraphicsItem*>(m_downArrowHead), static_cast<QGraphicsItem*>(m_downArrowShaft)}) {
        part->setPos(down);
        part->setZValue(z);
    }
}

// A state other than the three named here shows no arrow.
void CMOItem::SetElectrons(int state)
{
    m_electronState = state;
    const bool up = state == UpElectron || state == ElectronPair;
    const bool down = state == DownElectron || state == ElectronPair;
    m_upArrowHead->setVisible(up);
    m_upArrowShaft->setVisible(up);
    m_downArrowHead->setVisible(down);
    m_downArrowShaft->setVisible(down);
}

// Moves head and shaft together. The shifts add up and the rest place is not changed, so MoveTo
// brings the arrows back.
void CMOItem::MoveArrowsBy(int dx, int dy, int which)
{
    if (dx == 0 && dy == 0)
        return;
    if (which == UpArrow || which == BothArrows) {
        m_upArrowHead->moveBy(dx, dy);
        m_upArrowShaft->moveBy(dx, dy);
    }
    if (which == DownArrow || which == BothArrows) {
        m_downArrowHead->moveBy(dx, dy);
        m_downArrowShaft->moveBy(dx, dy);
    }
}

void CMOItem::SetSelected(bool selected)
{
    m_selected = selected;
    m_selectionBackground->setBrush(selected ? Qt::yellow : Qt::white);
}

// 0 is light grey, 1 is red and any other state hides the mark. On a level not on show the state
// is only kept, and MoveTo applies it later.
void CMOItem::SetMark(int state)
{
    m_markState = state;
    if (state == 0 || state == 1) {
        m_surfaceMark->setBrush(state == 0 ? Qt::lightGray : Qt::red);
        m_surfaceMark->setVisible(m_visible);
    } else {
        m_surfaceMark->setBrush(Qt::white);
        m_surfaceMark->hide();
    }
}

// Widens the background to the left only, so that levels of different widths fill equal slots. If
// the slot is 300 and the level 280, the background starts 21 left of the number, while its right
// edge is the same as without the extra.
void CMOItem::SetSlotWidth(int width)
{
    const QRect r = ItemRect();
    const int extra = width - m_width;
    m_selectionBackground->setRect(r.x() - extra - 1, r.y() - 1, r.width() + extra + 4, r.height() + 4);
}

void CMOItem::MoveByX(int dx)
{
    if (dx != 0)
        ForEachPart([dx](QGraphicsItem* part) { part->moveBy(dx, 0); });
}

void CMOItem::MoveByY(int dy)
{
    if (dy != 0)
        ForEachPart([dy](QGraphicsItem* part) { part->moveBy(0, dy); });
}

// Clearing the flag keeps a later SetMark from showing a lone mark on a hidden level.
void CMOItem::HideParts()
{
    ForEachPart([](QGraphicsItem* part) { part->hide(); });
    m_visible = false;
}

QString CMOItem::NumberText() const
{
    return m_numberText->text();
}

QString CMOItem::LabelText() const
{
    return m_labelText->text();
}

QString CMOItem::EnergyText() const
{
    return m_energyText->text();
}

bool CMOItem::ArrowShown(int which) const
{
    return which == UpArrow ? m_upArrowHead->isVisible() : m_downArrowHead->isVisible();
}

QRect CMOItem::ItemRect() const
{
    // Measured once per SetData: the pointer asks on every move.
    const QRect number = TextRect(m_numberText, m_numberWidth);
    const QRect label = TextRect(m_labelText, m_labelWidth);
    const QRect energy = TextRect(m_energyText, m_energyWidth);
    const QRect box = BoxRect();
    // Without energies the row ends at the level line. Its end is in the line's own coordinates,
    // so the position that moves have given it is added.
    const int end = m_showEnergy ? energy.x() + energy.width() : int(m_levelLine->pos().x() + m_levelLine->line().x2());
    const int height = std::max({number.height(), label.height(), box.height(), energy.height()});
    return QRect(number.x(), std::min(number.y(), box.y()), end - number.x() - 2, height - 2);
}

// Reaches to the mark's right side even while the mark is hidden, since its space is kept.
QRect CMOItem::ItemRectWithMark() const
{
    QRect rect = ItemRect();
    rect.setWidth(MarkRect().x() + MarkSide - rect.x() - 2);
    return rect;
}

QRect CMOItem::TextRect(const QGraphicsSimpleTextItem* text, int width) const
{
    return QRect(ItemPosition(text), QSize(width, m_lineHeight));
}

QRect CMOItem::BoxRect() const
{
    return QRect(ItemPosition(m_electronBox), QSize(m_boxSide, m_boxSide));
}

// The corners given to QRect here are both inside the rectangle, so neighbouring parts must not
// share a column.
QRect CMOItem::PartRect(int left, int right) const
{
    const QRect box = BoxRect();
    return QRect(QPoint(left, box.top()), QPoint(right, box.bottom()));
}

// The parts are divided at the arrows' rest places, so that they stay put
// while the arrows follow a drag.
int CMOItem::UpShaftX() const
{
    const QRect box = BoxRect();
    return int(box.x() + 0.3 * box.width());
}

int CMOItem::DownShaftX() const
{
    const QRect box = BoxRect();
    return int(box.x() + 0.65 * box.width());
}

QRect CMOItem::LeftPartRect() const
{
    return PartRect(BoxRect().left(), UpShaftX());
}

QRect CMOItem::RightPartRect() const
{
    return PartRect(DownShaftX(), BoxRect().right());
}

QRect CMOItem::MiddlePartRect() const
{
    // One column in from each shaft, so the three parts do not overlap. For a box of side 28 at x
    // 100 they are 100 to 108, 109 to 117 and 118 to 127.
    return PartRect(UpShaftX() + 1, DownShaftX() - 1);
}

QRect CMOItem::MarkRect() const
{
    return QRect(ItemPosition(m_surfaceMark), QSize(MarkSide, MarkSide));
}

QRect CMOItem::SelectionRect() const
{
    // The rectangle is in the item's own coordinates and moves change only the position, so both
    // are combined to get the place on the canvas.
    return m_selectionBackground->rect().translated(m_selectionBackground->pos()).toRect();
}

qreal CMOItem::BoxZ() const
{
    return m_electronBox->zValue();
}
