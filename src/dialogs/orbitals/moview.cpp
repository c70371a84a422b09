// The energy-level diagram's canvas, its items and its place in the window:
// construction, new data, size hints and centring.

#include "dialogs/orbitals/moview.h"

#include "dialogs/orbitals/mocanvasitems.h"
#include "dialogs/orbitals/modata.h"
#include "dialogs/orbitals/moitem.h"
#include "dialogs/orbitals/molist.h"

#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

CMOView::CMOView(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QGraphicsView(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    if (flags)
        setWindowFlags(flags);
    CreateCanvas();
}

// The canvas goes first and takes every part with it at once; parts
// removed one by one from a large canvas cost time for each.
CMOView::~CMOView()
{
    delete m_canvas;
    m_canvas = nullptr;
}

void CMOView::CreateCanvas()
{
    if (m_canvasMade)
        return;
    m_canvasMade = true;
    m_canvas = new QGraphicsScene(this);
    m_canvas->setObjectName(QStringLiteral("MO Canvas"));
    m_canvas->setBackgroundBrush(Qt::white);
    // The diagram finds its levels itself; a spatial index of thousands of
    // parts that move on every layout would only cost time.
    m_canvas->setItemIndexMethod(QGraphicsScene::NoIndex);
    setScene(m_canvas);
    // The canvas is placed at its top left corner, as its integer
    // coordinates expect.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_hoverBand = m_canvas->addRect(QRectF(), Qt::NoPen, QBrush(Qt::lightGray));
    m_hoverBand->setZValue(-5);
    m_hoverBand->hide();
    m_dragPatch = m_canvas->addRect(QRectF(), Qt::NoPen, QBrush(QColor(180, 255, 255)));
    m_dragPatch->hide();
    m_hoverFrame = new QCElecShadeBox;
    m_hoverFrame->hide();
    m_canvas->addItem(m_hoverFrame);
    for (QGraphicsLineItem** line : {&m_alphaZeroLine, &m_betaZeroLine, &m_separator}) {
        *line = m_canvas->addLine(QLineF());
        (*line)->hide();
    }
    QFont titleFont = font();
    titleFont.setWeight(75);
    titleFont.setPointSize(m_margin * 3 / 2);
    for (QGraphicsSimpleTextItem** title : {&m_alphaTitle, &m_betaTitle}) {
        *title = m_canvas->addSimpleText(QString(), titleFont);
        (*title)->hide();
    }
    for (QGraphicsSimpleTextItem** text : {&m_alphaFrozenText, &m_betaFrozenText}) {
        *text = m_canvas->addSimpleText(QString(), font());
        (*text)->hide();
    }

    connect(this, &CMOView::ItemClicked, this, &CMOView::ItemClickedSlot);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    viewport()->setAcceptDrops(true);
}

void CMOView::ClearItems(ItemVector& items)
{
    for (const auto& item : items) {
        if (item.get() == m_pressedItem)
            m_pressedItem = nullptr;
        if (item.get() == m_releaseItem)
            m_releaseItem = nullptr;
    }
    // Levels that go are kept hidden for the next layout to reuse: making and
    // dropping thousands of canvas items on every new data is what costs.
    for (auto& item : items) {
        if (item) {
            item->HideParts();
            m_spareItems.push_back(std::move(item));
        }
    }
    items.clear();
}

void CMOView::SetMOData(CMOData* data)
{
    m_MOData = data;
    ClearItems(m_alphaItems);
    ClearItems(m_betaItems);
    // A drag begun on the levels that went has nothing left to move.
    m_dragAlpha = m_dragBeta = m_dragPair = m_dragMark = false;
    const CMOList* alpha = data ? data->AlphaList() : nullptr;
    const CMOList* beta = data ? data->BetaList() : nullptr;
    m_alphaItems.resize(alpha ? size_t(alpha->Count()) : 0);
    m_betaItems.resize(beta ? size_t(beta->Count()) : 0);
    Rebuild();
}

int CMOView::RightEdge() const
{
    const bool beta = m_MOData && m_MOData->BetaList();
    return beta ? m_betaExtents.right : m_alphaExtents.right;
}

void CMOView::CenterOnDiagram(int y)
{
    centerOn(RightEdge() / 2, y);
}

QSize CMOView::minimumSizeHint() const
{
    return QSize(60, 60);
}

QSize CMOView::sizeHint() const
{
    const QRect desktop = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                           : QRect(0, 0, 1024, 768);
    const QMargins margins = viewportMargins();
    const QRectF canvas = m_canvas->sceneRect();
    const int width = int(canvas.width()) + verticalScrollBar()->sizeHint().width() + margins.left() +
                      margins.right() + 2 * frameWidth();
    const int height = int(canvas.height()) + horizontalScrollBar()->sizeHint().height() + margins.top() +
                       margins.bottom() + 2 * frameWidth();
    return QSize(std::max(60, std::min(width, desktop.width() / 2)),
                 std::max(60, std::min(height, desktop.height() / 2)));
}

bool CMOView::event(QEvent* event)
{
    if (event->type() == QEvent::Polish)
        CenterOnDiagram(m_zeroLineY);
    return QGraphicsView::event(event);
}

void CMOView::showEvent(QShowEvent* event)
{
    QGraphicsView::showEvent(event);
    CenterOnDiagram(m_zeroLineY);
}

void CMOView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    // Keeps the vertical place the user scrolled to.
    const int visibleHeight = viewport()->height();
    const int contentsY = int(mapToScene(QPoint(0, 0)).y());
    CenterOnDiagram(visibleHeight / 2 + contentsY);
    const bool fits = RightEdge() - m_alphaExtents.left < viewport()->width() + 5;
    setHorizontalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
}
