#ifndef VELORIX_DIALOGS_ORBITALS_MOVIEW_H
#define VELORIX_DIALOGS_ORBITALS_MOVIEW_H

#include <QElapsedTimer>
#include <QGraphicsView>
#include <QPoint>
#include <QPointer>

#include <memory>
#include <vector>

class CMOData;
class CMOItem;
class CMOList;
class QCElecShadeBox;
class QGraphicsLineItem;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QIODevice;

// The energy-level diagram of a molecule's orbitals: one column of levels per
// orbital list, near-degenerate levels side by side, electrons as arrows. The
// user edits occupations, the active-space selection and the MO whose surface
// is shown with the mouse; the diagram changes the lists and tells the
// orbital editor window through the orbital data's signals. The window owns
// the view and the orbital data it shows.
class CMOView : public QGraphicsView
{
    Q_OBJECT

public:
    CMOView(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CMOView() override;

    // Shows data (none for null), dropping every level of the data before.
    void SetMOData(CMOData* data);
    CMOData* MOData() const { return m_MOData; }
    // Lays out every level and the diagram's titles, lines and size.
    void Rebuild();
    // The window sets it while the MOs are arranged by energy, the only
    // arrangement with a meaningful zero line.
    void SetByEnergy(bool byEnergy) { m_byEnergy = byEnergy; }
    bool IsByEnergy() const { return m_byEnergy; }

    // The data text of the diagram.
    void WriteData(QIODevice* device) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The levels by display position, and the view's own items, for the
    // window and for checks.
    const std::vector<std::unique_ptr<CMOItem>>& AlphaItems() const { return m_alphaItems; }
    const std::vector<std::unique_ptr<CMOItem>>& BetaItems() const { return m_betaItems; }
    QGraphicsSimpleTextItem* AlphaTitle() const { return m_alphaTitle; }
    QGraphicsSimpleTextItem* BetaTitle() const { return m_betaTitle; }
    QGraphicsSimpleTextItem* AlphaFrozenCoreText() const { return m_alphaFrozenText; }
    QGraphicsSimpleTextItem* BetaFrozenCoreText() const { return m_betaFrozenText; }
    QGraphicsLineItem* AlphaZeroLine() const { return m_alphaZeroLine; }
    QGraphicsLineItem* BetaZeroLine() const { return m_betaZeroLine; }
    QGraphicsLineItem* ColumnSeparator() const { return m_separator; }
    QGraphicsRectItem* DragSourcePatch() const { return m_dragPatch; }
    QGraphicsRectItem* HoverBand() const { return m_hoverBand; }
    QCElecShadeBox* HoverFrame() const { return m_hoverFrame; }
    int ZeroLineY() const { return m_zeroLineY; }
    // Left, right, top, bottom, width and height of a laid-out column.
    struct Extents
    {
        int left = 0;
        int right = 0;
        int top = 0;
        int bottom = 0;
        int width = 0;
        int height = 0;
    };
    const Extents& AlphaExtents() const { return m_alphaExtents; }
    const Extents& BetaExtents() const { return m_betaExtents; }

public slots:
    // Asks for a file name and writes the data text or the picture there.
    void SaveData();
    void ExportPicture();
    // A quick click on a level: toggles its selection.
    void ItemClickedSlot(CMOItem* item);

signals:
    void ItemClicked(CMOItem* item);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // The second press of a quick double click arrives only as this event.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    using ItemVector = std::vector<std::unique_ptr<CMOItem>>;

    void CreateCanvas();
    void LayoutList(CMOList* list, int x0, int y0, ItemVector& items, Extents& extents);
    // Places a title or frozen-core text centred over a column.
    void CenterOverColumn(QGraphicsSimpleTextItem* text, const Extents& extents, int y);
    void WriteList(QIODevice* device, const CMOList& list, const QString& spinName) const;
    // The diagram's right edge: the beta column's when one is shown.
    int RightEdge() const;
    void CenterOnDiagram(int y);
    // Drops every level (and the press and release levels with them), keeping
    // their parts hidden for reuse.
    void ClearItems(ItemVector& items);

    // Mouse editing.
    CMOItem* ItemAt(const QPoint& point, bool withMark) const;
    int PositionOf(const CMOItem* item, bool* beta) const;
    bool InAlphaColumn(const CMOItem* item) const;
    bool InBetaColumn(const CMOItem* item) const;
    bool IsLevel(const CMOItem* item) const;
    void StartDrag(const QPoint& point);
    void ShowHoverFrame(CMOItem* item, const QPoint& point);
    // The moves of a plain left-button release; true when one was made.
    bool DropElectrons();
    // The electron toggles of a right click or Control-click.
    void ToggleElectrons(const QPoint& release);
    // Marks the pressed level as the one whose surface is shown; the number
    // of marks changed, each of which the window hears of.
    int MoveSurfaceMark();
    // Hides the press feedback and puts the pressed level's arrows and look
    // back; clears the drag kinds.
    void EndPressFeedback();
    // After an edit the window may re-sort a list; a level that no longer
    // shows the MO at its position would make the next click edit another
    // MO than the one shown, so the diagram is laid out again.
    void RebuildWhenStale();
    bool AnyDrag() const { return m_dragAlpha || m_dragBeta || m_dragPair || m_dragMark; }

    ItemVector m_alphaItems;
    ItemVector m_betaItems;
    // Hidden levels that a layout takes before it makes new ones.
    ItemVector m_spareItems;
    CMOData* m_MOData = nullptr;
    CMOItem* m_pressedItem = nullptr;
    CMOItem* m_releaseItem = nullptr;
    QGraphicsScene* m_canvas = nullptr;
    QElapsedTimer m_pressTimer;
    QPoint m_pressPosition;
    QPoint m_lastMovePosition;
    QGraphicsRectItem* m_hoverBand = nullptr;
    QGraphicsRectItem* m_dragPatch = nullptr;
    QCElecShadeBox* m_hoverFrame = nullptr;
    QGraphicsLineItem* m_alphaZeroLine = nullptr;
    QGraphicsLineItem* m_betaZeroLine = nullptr;
    QGraphicsLineItem* m_separator = nullptr;
    QGraphicsSimpleTextItem* m_alphaTitle = nullptr;
    QGraphicsSimpleTextItem* m_betaTitle = nullptr;
    QGraphicsSimpleTextItem* m_alphaFrozenText = nullptr;
    QGraphicsSimpleTextItem* m_betaFrozenText = nullptr;
    int m_margin = 10;
    int m_levelSpacing = 8;
    int m_zeroLineY = -1;
    bool m_dragAlpha = false;
    bool m_dragBeta = false;
    bool m_dragPair = false;
    bool m_dragMark = false;
    bool m_wasSelected = false;
    bool m_byEnergy = true;
    int m_lastCanvasWidth = -1;
    int m_lastCanvasHeight = -1;
    Extents m_alphaExtents;
    Extents m_betaExtents;
    bool m_canvasMade = false;
};

#endif
