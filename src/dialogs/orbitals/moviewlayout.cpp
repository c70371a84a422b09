// Layout of the energy-level diagram: the levels of each column, the titles,
// frozen-core texts, zero lines and the canvas size.

#include "dialogs/orbitals/moview.h"

#include "dialogs/orbitals/mocanvasitems.h"
#include "dialogs/orbitals/modata.h"
#include "dialogs/orbitals/moitem.h"
#include "dialogs/orbitals/molist.h"
#include "utils/core/trace.h"

#include <QDebug>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QPen>
#include <QScrollBar>

#include <algorithm>
#include <iterator>

// Lays out one column in two passes: the first fills a level for each position and finds the
// widest, the second places the levels group by group. Rebuild must have updated the level numbers
// before, as the groups come from them. Besides the extents it sets m_zeroLineY, which both
// columns share.
void CMOView::LayoutList(CMOList* list, int x0, int y0, ItemVector& items, Extents& extents)
{
    if (!list)
        return;
    const int n = list->Count();
    // The vector follows the list, also when the window changed the data
    // without handing it over anew.
    if (int(items.size()) > n) {
        // The surplus levels go through ClearItems instead of being cut off by the resize, which
        // would destroy levels that the press and release pointers may still name. The moved-from
        // entries left behind are null.
        ItemVector dropped;
        std::move(items.begin() + n, items.end(), std::back_inserter(dropped));
        items.resize(size_t(n));
        ClearItems(dropped);
    }
    items.resize(size_t(n));
    const int largestNumber = n;
    const QString longestLabel = list->LongestSymmetry();
    const double largestEnergy = list->LargestAbsEnergy();
    const bool beta = m_MOData && list == m_MOData->BetaList();
    int widest = 0;
    for (int p = 0; p < n; ++p) {
        // An entry is null after new data or when the list grew. It takes a spare level first, and
        // a new one is made only when none is left.
        if (!items[size_t(p)] && !m_spareItems.empty()) {
            items[size_t(p)] = std::move(m_spareItems.back());
            m_spareItems.pop_back();
        }
        if (!items[size_t(p)])
            items[size_t(p)] = std::make_unique<CMOItem>(this, m_canvas, "CMOItem");
        CMOItem* item = items[size_t(p)].get();
        // A single electron in the beta column is drawn as a down arrow, and two electrons in an
        // alpha list as a pair.
        int state = CMOList::ElectronsOf(list->Occupation(p));
        if (beta && state == CMOItem::UpElectron)
            state = CMOItem::DownElectron;
        else if (!beta && state == 2)
            state = CMOItem::ElectronPair;
        item->SetData(list->FileIndex(p) + 1, list->Symmetry(p), state, list->Energy(p), QString(), largestNumber,
                      longestLabel, largestEnergy, 5);
        item->SetSelected(list->IsSelected(p));
        item->SetMark(list->SurfaceMark(p));
        widest = std::max(widest, item->Width());
    }

    // Sizes of the groups of consecutive positions on one level.
    std::vector<int> groups;
    // Levels 0, 0, 1 give groups of 2 and 1. The test for p > 0 also ensures that a group exists
    // before its count is raised.
    for (int p = 0; p < n; ++p) {
        if (p > 0 && list->LevelOf(p) == list->LevelOf(p - 1))
            ++groups.back();
        else
            groups.push_back(1);
    }
    const int largestGroup = groups.empty() ? 1 : *std::max_element(groups.begin(), groups.end());
    const int h = widest;
    // Each slot is as wide as the widest level, with a third of a slot between neighbours: three
    // slots of 90 take 270 + 60 = 330.
    const int columnWidth = largestGroup * h + ((largestGroup - 1) * h) / 3;
    // The height of the first level stands for all of them in the column's total height.
    const int pitch = n > 0 ? items[0]->ItemRect().height() + m_levelSpacing : m_levelSpacing;
    const int total = int(groups.size()) * pitch;
    extents.left = x0;
    extents.top = y0;
    extents.right = x0 + columnWidth + m_margin;
    extents.bottom = y0 + total + 5 * m_margin;
    extents.width = columnWidth + m_margin;
    extents.height = total + 5 * m_margin;

    // Canvas y grows downwards, so position 0 starts at the bottom and each further group is
    // placed above the one before.
    int y = y0 + total;
    int p = 0;
    for (const int count : groups) {
        const int groupWidth = count * h + ((count - 1) * h) / 3;
        CMOItem* last = nullptr;
        for (int k = 0; k < count; ++k, ++p) {
            if (p >= int(items.size())) {
                qCDebug(VelorixTrace) << "CMOView::LayoutList:"
                         << qPrintable(QStringLiteral("Size problem - num %1, count %2").arg(p).arg(items.size()));
                break;
            }
            last = items[size_t(p)].get();
            last->SetShowEnergy(true);
            // Centres the group in the column, stepping four thirds of a slot per level. With x0
            // 10, a column of 330 and a slot of 90, a lone level has its right end at 10 + 165 -
            // 45 + 90 = 220, so it spans 130 to 220 around the centre 175.
            last->MoveRightEndTo(x0 + columnWidth / 2 - groupWidth / 2 + h + (4 * k * h) / 3, y);
            last->SetSlotWidth(h);
        }
        if (last)
            y -= last->ItemRect().height() + m_levelSpacing;
    }

    if (n > 0) {
        // The zero line runs half a level spacing above the highest level whose energy is not
        // positive. An empty list skips this and keeps the earlier value.
        const int zero = std::min(list->HighestNonPositivePosition(), n - 1);
        m_zeroLineY = items[size_t(zero)]->ItemRect().top() - m_levelSpacing / 2;
        // The drag patch and hover frame must lie above the level boxes, whose depth is known only
        // from a level.
        const qreal z = int(items[0]->BoxZ()) + 5;
        m_dragPatch->setZValue(z);
        m_hoverFrame->setZValue(z);
    }
}

void CMOView::CenterOverColumn(QGraphicsSimpleTextItem* text, const Extents& extents, int y)
{
    // The width is measured from the current text, so callers set the text first. A text 60 wide
    // over a column with left 10 and width 340 starts at 10 + 170 - 30 = 150.
    const int width = CanvasTextRect(text).width();
    text->setPos(extents.width / 2 + extents.left - width / 2, y);
    text->show();
}

// Runs in a fixed order: level numbers, alpha column, beta column, canvas size, then centring.
// Each step uses results of the ones before it.
void CMOView::Rebuild()
{
    CMOList* alpha = m_MOData ? m_MOData->AlphaList() : nullptr;
    if (!alpha) {
        // Without an alpha list nothing is shown, even if there is a beta list. The canvas keeps
        // its last size.
        for (QGraphicsItem* item : std::initializer_list<QGraphicsItem*>{
                 m_alphaTitle, m_betaTitle, m_alphaFrozenText, m_betaFrozenText, m_alphaZeroLine, m_betaZeroLine,
                 m_separator, m_dragPatch, m_hoverBand, m_hoverFrame})
            item->hide();
        // Levels of hidden orbitals are no longer there to edit.
        ClearItems(m_alphaItems);
        ClearItems(m_betaItems);
        m_canvas->update();
        return;
    }
    m_MOData->UpdateLevels();
    QPen zeroPen(QColor(0, 255, 0), 2, Qt::DotLine);

    LayoutList(alpha, m_margin, 3 * m_margin, m_alphaItems, m_alphaExtents);
    m_alphaTitle->setText(tr("Alpha MOs"));
    CenterOverColumn(m_alphaTitle, m_alphaExtents, m_margin);
    if (alpha->FrozenCoreElectrons() > 0) {
        m_alphaFrozenText->setText(tr("%1 Frozen Core Electrons").arg(alpha->FrozenCoreElectrons()));
        CenterOverColumn(m_alphaFrozenText, m_alphaExtents, m_alphaExtents.bottom - m_margin);
    } else {
        m_alphaFrozenText->hide();
    }
    m_alphaZeroLine->setPen(zeroPen);
    // The line is set before the beta layout, which overwrites m_zeroLineY with its own value. The
    // right extent includes a margin, which is taken off again here.
    m_alphaZeroLine->setLine(m_alphaExtents.left, m_zeroLineY, m_alphaExtents.right - m_margin - 28, m_zeroLineY);
    m_alphaZeroLine->setVisible(m_byEnergy);

    CMOList* beta = m_MOData->BetaList();
    if (beta) {
        // The beta column starts one margin to the right of the alpha column's right edge, where
        // the separator is drawn.
        LayoutList(beta, m_margin + m_alphaExtents.right, 3 * m_margin, m_betaItems, m_betaExtents);
        m_betaZeroLine->setPen(zeroPen);
        m_betaZeroLine->setLine(m_betaExtents.left, m_zeroLineY, m_betaExtents.right - m_margin - 28, m_zeroLineY);
        m_betaZeroLine->setVisible(m_byEnergy);
        m_separator->setLine(m_alphaExtents.right, m_alphaExtents.top, m_alphaExtents.right, m_alphaExtents.bottom);
        m_separator->show();
        m_betaTitle->setText(tr("Beta MOs"));
        CenterOverColumn(m_betaTitle, m_betaExtents, m_margin);
        if (beta->FrozenCoreElectrons() > 0) {
            m_betaFrozenText->setText(tr("%1 Frozen Core Electrons").arg(beta->FrozenCoreElectrons()));
            CenterOverColumn(m_betaFrozenText, m_betaExtents, m_betaExtents.bottom - m_margin);
        } else {
            m_betaFrozenText->hide();
        }
    } else {
        for (QGraphicsItem* item :
             std::initializer_list<QGraphicsItem*>{m_betaTitle, m_betaFrozenText, m_betaZeroLine, m_separator})
            item->hide();
        // Levels of a beta list that is gone would still stand beside the
        // diagram and take clicks.
        ClearItems(m_betaItems);
    }

    // The beta extents are used only when a beta column was laid out just now; otherwise they may
    // still describe an earlier one.
    const int width = beta ? m_betaExtents.right : m_alphaExtents.right;
    const int height = m_margin + (beta ? std::max(m_alphaExtents.bottom, m_betaExtents.bottom) : m_alphaExtents.bottom);
    // The scene rectangle is set only when the size changed; the initial -1 values make the first
    // layout set it.
    if (width != m_lastCanvasWidth || height != m_lastCanvasHeight) {
        m_lastCanvasWidth = width;
        m_lastCanvasHeight = height;
        m_canvas->setSceneRect(0, 0, width, height);
    }
    // Centring follows the new scene rectangle, since the view can scroll only within it. With a
    // beta column that has levels, the height used is that column's zero line.
    CenterOnDiagram(m_zeroLineY);
    const bool fits = width - m_alphaExtents.left < viewport()->width();
    setHorizontalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    m_canvas->update();
}
