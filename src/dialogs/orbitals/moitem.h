#ifndef VELORIX_DIALOGS_ORBITALS_MOITEM_H
#define VELORIX_DIALOGS_ORBITALS_MOITEM_H

#include <QPointer>
#include <QRect>
#include <QString>

class QGraphicsLineItem;
class QGraphicsRectItem;
class QGraphicsScene;
class QGraphicsSimpleTextItem;
class QGraphicsView;
class RCanvasPolygon;

// The place a text item takes on the canvas in whole pixels: its position,
// the advance of its text and the height of one line of its font.
QRect CanvasTextRect(const QGraphicsSimpleTextItem* text);

// One level of the energy-level diagram: the MO number, symmetry label, the
// short level line with its electron box and arrows, the energy, the surface
// mark and the selection background, all items of the diagram's scene. The
// diagram owns the levels; a level deletes its parts when it goes.
class CMOItem
{
public:
    // Electron states.
    enum { NoElectron = 0, UpElectron = 1, DownElectron = 2, ElectronPair = 3 };
    // Which arrows MoveArrowsBy moves.
    enum { UpArrow = 1, DownArrow = 2, BothArrows = 3 };

    CMOItem(QGraphicsView* view, QGraphicsScene* canvas, const char* name);
    ~CMOItem();
    CMOItem(const CMOItem&) = delete;
    CMOItem& operator=(const CMOItem&) = delete;

    void CreateParts();
    // The texts of the level, right-justified to the widths the largest
    // number, longest label and largest energy of its list need, so that the
    // columns line up; also measures the level's width.
    void SetData(int number, const QString& label, int state, double energy, const QString& unit,
                 int largestNumber, const QString& longestLabel, double largestEnergy, int precision);
    // Places the level with the number text's top left corner at (x, y).
    void MoveTo(int x, int y);
    void MoveRightEndTo(int x, int y) { MoveTo(x - m_width, y); }
    void PlaceArrows();
    void SetElectrons(int state);
    void MoveArrowsBy(int dx, int dy, int which);
    void SetSelected(bool selected);
    // -1 no surface, 0 one exists (gray), 1 it is shown (red).
    void SetMark(int state);
    void SetSlotWidth(int width);
    void SetShowEnergy(bool show) { m_showEnergy = show; }
    void MoveByX(int dx);
    void MoveByY(int dy);
    void HideParts();

    int Width() const { return m_width; }
    int Number() const { return m_number; }
    int ElectronState() const { return m_electronState; }
    bool IsSelected() const { return m_selected; }
    int MarkState() const { return m_markState; }
    bool IsShown() const { return m_visible; }
    QString NumberText() const;
    QString LabelText() const;
    QString EnergyText() const;
    // Whether the up (1) or down (2) arrow is drawn.
    bool ArrowShown(int which) const;

    // Hit-test rectangles in canvas coordinates.
    QRect ItemRect() const;
    QRect ItemRectWithMark() const;
    QRect BoxRect() const;
    QRect LeftPartRect() const;
    QRect RightPartRect() const;
    QRect MiddlePartRect() const;
    QRect MarkRect() const;
    // The background behind the level, as the slot width sized it.
    QRect SelectionRect() const;

    // The box's stacking height, which the diagram's pointer feedback goes
    // just above.
    qreal BoxZ() const;

private:
    QRect TextRect(const QGraphicsSimpleTextItem* text, int width) const;
    QRect PartRect(int left, int right) const;
    int UpShaftX() const;
    int DownShaftX() const;
    // Every part, for the operations that apply to all.
    template <typename Operation>
    void ForEachPart(Operation operation) const;

    QPointer<QGraphicsScene> m_canvas;
    QGraphicsSimpleTextItem* m_numberText = nullptr;
    QGraphicsSimpleTextItem* m_labelText = nullptr;
    QGraphicsSimpleTextItem* m_energyText = nullptr;
    QGraphicsLineItem* m_levelLine = nullptr;
    QGraphicsRectItem* m_electronBox = nullptr;
    RCanvasPolygon* m_upArrowHead = nullptr;
    RCanvasPolygon* m_downArrowHead = nullptr;
    QGraphicsLineItem* m_upArrowShaft = nullptr;
    QGraphicsLineItem* m_downArrowShaft = nullptr;
    QGraphicsRectItem* m_selectionBackground = nullptr;
    QGraphicsRectItem* m_surfaceMark = nullptr;
    int m_electronState = NoElectron;
    bool m_showEnergy = false;
    bool m_selected = false;
    int m_markState = -1;
    int m_gap = 3;
    int m_width = 0;
    int m_number = 0;
    int m_boxSide = 0;
    // Text widths as SetData measured them, and the height of a line.
    int m_numberWidth = 0;
    int m_labelWidth = 0;
    int m_energyWidth = 0;
    int m_lineHeight = 0;
    bool m_partsMade = false;
    bool m_visible = true;
};

#endif
