#ifndef VELORIX_UTILS_PLOTS_NODESURFACEPLOT_H
#define VELORIX_UTILS_PLOTS_NODESURFACEPLOT_H

#include <qwt3d_surfaceplot.h>

#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>
#include <map>

// A text shown on a 3-D plot whose text can be read back (the library's
// labels keep theirs to themselves). Several lines are drawn one below the
// other, as the library draws one line per label.
class CLabelObject
{
public:
    void SetText(const QString& text) { m_text = text; }
    QString Text() const { return m_text; }
    // Draws the lines with the first line's anchor point at the relative
    // window position; must run inside the plot's painting.
    void Draw(double relX, double relY, Qwt3D::ANCHOR anchor, int windowHeight, const Qwt3D::RGBA& color);

private:
    QString m_text;
};

// The library's surface plot with what our grid plots need beyond it: node
// markers, an active node, picking a node with the mouse, a node caption, and
// readable copies of the title and axis label texts. A node is any number
// the owner chooses, placed at a point of the data space.
class CNodeSurfacePlot : public Qwt3D::SurfacePlot
{
    Q_OBJECT

public:
    // Node markers: none, the active node only, or all nodes.
    enum ShowNodesEnum { ShowNoNodes = 0, ShowActiveNode = 1, ShowAllNodes = 2 };

    explicit CNodeSurfacePlot(QWidget* parent = nullptr);
    ~CNodeSurfacePlot() override;

    void SetShowNodes(ShowNodesEnum mode);
    ShowNodesEnum ShowNodes() const { return m_showNodes; }
    // -1 for none.
    void setActiveNode(int node);
    int ActiveNode() const { return m_activeNode; }
    // The nodes by number with their places in data coordinates.
    void SetNodes(const std::map<int, Qwt3D::Triple>& nodes);
    void ClearNodes() { SetNodes({}); }
    const std::map<int, Qwt3D::Triple>& Nodes() const { return m_nodes; }

    // The title and the node caption.
    CLabelObject& TitleLabel() { return m_title; }
    CLabelObject& NodeLabel() { return m_nodeLabel; }
    void SetTitleText(const QString& text) { m_title.SetText(text); }

    // The label text of one of the twelve axes (Qwt3D::X1 .. Qwt3D::Z4).
    QString AxisLabelString(int axis) const;
    void SetAxisLabelString(int axis, const QString& text);

    // Contour lines: the library's isolines projected onto the floor.
    void SetContourLines(bool on);
    bool ContourLines() const { return m_contourLines; }

    // The current mouse gesture: a button is down, and the pointer moved
    // since the press.
    bool ButtonDown() const { return m_buttonDown; }
    bool MovedInGesture() const { return m_moved; }

    // The window position of a node as last drawn (y from the top), false
    // before the plot was drawn or for an unknown node.
    bool NodeWindowPosition(int node, QPoint* position) const;
    // The node drawn nearest to the window position within a few pixels,
    // -1 when none is.
    int NodeAt(const QPoint& position) const;

signals:
    void NodeSelected(int node);

protected:
    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The data space's model-view matrix as the library sets it for drawing.
    void LoadDataModelView() const;
    void DrawNodes();

    ShowNodesEnum m_showNodes = ShowNoNodes;
    int m_activeNode = -1;
    std::map<int, Qwt3D::Triple> m_nodes;
    CLabelObject m_title;
    CLabelObject m_nodeLabel;
    std::array<QString, 12> m_axisLabels;
    bool m_contourLines = false;
    bool m_buttonDown = false;
    bool m_moved = false;
    QPoint m_pressPosition;
    // The matrices of the last drawing, for picking.
    bool m_drawn = false;
    double m_modelView[16] = {};
    double m_projection[16] = {};
    int m_viewport[4] = {};
};

#endif
