/*
 * Draws node markers, a title and a caption over a Qwt3D surface and turns mouse clicks into node
 * numbers. Each paint lets the library draw first, then sets up the data space again and stores
 * its matrices and viewport. Picking projects the nodes through these stored values, so it answers
 * for the picture last drawn and finds nothing before the first one. Press, move and release share
 * two flags that tell a click from a drag, and only a left click on a node emits NodeSelected.
 */
#include "utils/plots/nodesurfaceplot.h"

#include <qwt3d_label.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <GL/glu.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// How far (in pixels) a click may be from a node's marker to pick it.
const double NodePickRadius = 8.0;
const float MarkerSize = 8.0f;

} // namespace

// Relative y grows upwards, so each further line is placed one line step lower. A font 16 pixels
// high in a window of 400 gives a step of 0.04, and a text starting at 0.97 has its second line at
// 0.93. An empty line draws nothing but keeps its place. The early return also keeps a height of 0
// out of the division.
void CLabelObject::Draw(double relX, double relY, Qwt3D::ANCHOR anchor, int windowHeight, const Qwt3D::RGBA& color)
{
    if (m_text.isEmpty() || windowHeight <= 0)
        return;
    const QFont font = QApplication::font();
    const double lineStep = double(QFontMetrics(font).height()) / windowHeight;
    const QStringList lines = m_text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        // A font whose size was set in pixels reports a point size of -1; 10 points are used then.
        Qwt3D::Label label(font.family(), font.pointSize() > 0 ? font.pointSize() : 10);
        label.setColor(color);
        label.setString(lines[i]);
        label.setRelPosition(Qwt3D::Tuple(relX, relY - i * lineStep), anchor);
        label.draw();
    }
}

CNodeSurfacePlot::CNodeSurfacePlot(QWidget* parent)
    : Qwt3D::SurfacePlot(parent)
{
    // The member starts as false, so the call is needed to bring the flag and the library's floor
    // style into step.
    SetContourLines(true);
}

CNodeSurfacePlot::~CNodeSurfacePlot() = default;

void CNodeSurfacePlot::SetShowNodes(ShowNodesEnum mode)
{
    if (mode == m_showNodes)
        return;
    m_showNodes = mode;
    update();
}

void CNodeSurfacePlot::setActiveNode(int node)
{
    // All values below -1 become -1 before the comparison, so clearing an already cleared node
    // causes no repaint. A number without an entry in m_nodes is still kept, and it gets its
    // marker once SetNodes supplies a place for it.
    if (node < -1)
        node = -1;
    if (node == m_activeNode)
        return;
    m_activeNode = node;
    update();
}

void CNodeSurfacePlot::SetNodes(const std::map<int, Qwt3D::Triple>& nodes)
{
    m_nodes = nodes;
    update();
}

QString CNodeSurfacePlot::AxisLabelString(int axis) const
{
    if (axis < 0 || axis >= int(m_axisLabels.size()))
        return QString();
    return m_axisLabels[std::size_t(axis)];
}

void CNodeSurfacePlot::SetAxisLabelString(int axis, const QString& text)
{
    // Both arrays are checked before either is written, so the readable copy and the library's
    // label change together or not at all.
    if (axis < 0 || axis >= int(m_axisLabels.size()) || std::size_t(axis) >= coordinates()->axes.size())
        return;
    m_axisLabels[std::size_t(axis)] = text;
    coordinates()->axes[std::size_t(axis)].setLabelString(text);
}

void CNodeSurfacePlot::SetContourLines(bool on)
{
    m_contourLines = on;
    setFloorStyle(on ? Qwt3D::FLOORISO : Qwt3D::NOFLOOR);
}

void CNodeSurfacePlot::initializeGL()
{
    Qwt3D::SurfacePlot::initializeGL();
    // Data loaded before the window existed were compiled without a context:
    // build them again now that there is one.
    if (hasData())
        updateData();
}

void CNodeSurfacePlot::LoadDataModelView() const
{
    // The same transformation that the library applies before drawing its data.
    const Qwt3D::Triple beg = const_cast<CNodeSurfacePlot*>(this)->coordinates()->first();
    const Qwt3D::Triple end = const_cast<CNodeSurfacePlot*>(this)->coordinates()->second();
    const Qwt3D::Triple center = beg + (end - beg) / 2;
    // Replaces the current matrix, so the caller must have pushed it. OpenGL applies the calls to
    // a point in reverse order: first the middle of the data box moves to the origin, then come
    // scaling and the turns about z, y and x. For a box from 0 to 10 without shift, 5 lands on 0.
    // The -90 makes the data's z axis point up when all rotations are 0.
    glLoadIdentity();
    glRotated(xRotation() - 90, 1.0, 0.0, 0.0);
    glRotated(yRotation(), 0.0, 1.0, 0.0);
    glRotated(zRotation(), 0.0, 0.0, 1.0);
    glScaled(zoom() * xScale(), zoom() * yScale(), zoom() * zScale());
    glTranslated(xShift() - center.x, yShift() - center.y, zShift() - center.z);
}

void CNodeSurfacePlot::paintGL()
{
    // The library has to paint first: the markers are tested against the depth its surface leaves,
    // and its projection is the one read below.
    Qwt3D::SurfacePlot::paintGL();

    // The library leaves its projection in place and restores the model view.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    LoadDataModelView();
    glGetDoublev(GL_MODELVIEW_MATRIX, m_modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, m_projection);
    glGetIntegerv(GL_VIEWPORT, m_viewport);
    // From here on the stored matrices are valid, which NodeWindowPosition checks before using
    // them.
    m_drawn = true;
    DrawNodes();
    glPopMatrix();

    // Texts in window-relative places: the title on top, the node caption at
    // the bottom left.
    glPushMatrix();
    const Qwt3D::RGBA textColor(0, 0, 0, 1);
    const int height = m_viewport[3] > 0 ? m_viewport[3] : this->height();
    m_title.Draw(0.5, 0.97, Qwt3D::TopCenter, height, textColor);
    // The caption's first line is raised by one step for each line break, so that its last line
    // ends at 0.03 whatever the count. With three lines and a step of 0.04, the first is drawn at
    // 0.11.
    const int lines = m_nodeLabel.Text().count(QLatin1Char('\n'));
    const double lineStep = double(QFontMetrics(QApplication::font()).height()) / std::max(height, 1);
    m_nodeLabel.Draw(0.02, 0.03 + lines * lineStep, Qwt3D::BottomLeft, height, textColor);
    glPopMatrix();
}

// Expects the data model view to be loaded, since the vertices are given in data coordinates.
void CNodeSurfacePlot::DrawNodes()
{
    if (m_showNodes == ShowNoNodes || m_nodes.empty())
        return;
    // Saves the state changed below, such as lighting, depth test and point size; without the
    // matching pop it would leak into the library's next drawing.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    // A marker lying exactly on the surface has the same depth as the surface, and a strict "less"
    // test could drop it.
    glDepthFunc(GL_LEQUAL);
    glPointSize(MarkerSize);
    glBegin(GL_POINTS);
    // In the mode for the active node only, this block adds no vertex. In the mode for all nodes
    // the active one is left out here, as it is drawn larger and in red below.
    if (m_showNodes == ShowAllNodes) {
        glColor4d(0.1, 0.1, 0.1, 1.0);
        for (const auto& node : m_nodes) {
            if (node.first != m_activeNode)
                glVertex3d(node.second.x, node.second.y, node.second.z);
        }
    }
    glEnd();
    // The active node stays visible whatever hides it.
    const auto active = m_nodes.find(m_activeNode);
    if (active != m_nodes.end()) {
        // Depth test and point size may not be changed between glBegin and glEnd, so the active
        // node needs a pair of its own.
        glDisable(GL_DEPTH_TEST);
        glPointSize(MarkerSize + 2);
        glBegin(GL_POINTS);
        glColor4d(1.0, 0.0, 0.0, 1.0);
        glVertex3d(active->second.x, active->second.y, active->second.z);
        glEnd();
    }
    glPopAttrib();
}

// On false, position is left untouched. It may be null when the caller only asks whether the node
// has a place.
bool CNodeSurfacePlot::NodeWindowPosition(int node, QPoint* position) const
{
    const auto found = m_nodes.find(node);
    if (!m_drawn || found == m_nodes.end())
        return false;
    double x = 0, y = 0, z = 0;
    if (gluProject(found->second.x, found->second.y, found->second.z, m_modelView, m_projection, m_viewport, &x, &y,
                   &z)
        == GL_FALSE)
        return false;
    // The viewport counts device pixels from the bottom; events logical ones
    // from the top.
    const double ratio = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
    // With a viewport 800 high starting at 0 and a pixel ratio of 2, a projected y of 600 is 200
    // from the top and gives a logical y of 100.
    const double top = double(m_viewport[1] + m_viewport[3]) - y;
    if (position)
        *position = QPoint(int(std::lround(x / ratio)), int(std::lround(top / ratio)));
    return true;
}

int CNodeSurfacePlot::NodeAt(const QPoint& position) const
{
    int best = -1;
    double bestDistance = std::numeric_limits<double>::max();
    for (const auto& node : m_nodes) {
        QPoint place;
        if (!NodeWindowPosition(node.first, &place))
            continue;
        const double distance = std::hypot(double(place.x() - position.x()), double(place.y() - position.y()));
        if (distance <= NodePickRadius && distance < bestDistance) {
            best = node.first;
            bestDistance = distance;
        }
    }
    return best;
}

void CNodeSurfacePlot::mousePressEvent(QMouseEvent* event)
{
    m_buttonDown = true;
    m_moved = false;
    m_pressPosition = event->pos();
    Qwt3D::SurfacePlot::mousePressEvent(event);
}

void CNodeSurfacePlot::mouseMoveEvent(QMouseEvent* event)
{
    // Once set, the flag stays until the next press, so a drag that returns to its starting point
    // is still no click.
    if (m_buttonDown && event->pos() != m_pressPosition)
        m_moved = true;
    Qwt3D::SurfacePlot::mouseMoveEvent(event);
}

void CNodeSurfacePlot::mouseReleaseEvent(QMouseEvent* event)
{
    // Must be worked out before the next line overwrites m_buttonDown. button() is the one just
    // released, while buttons() holds those still down, so the gesture lasts until the last is up.
    const bool click = m_buttonDown && !m_moved && event->button() == Qt::LeftButton;
    m_buttonDown = event->buttons() != Qt::NoButton;
    Qwt3D::SurfacePlot::mouseReleaseEvent(event);
    if (click) {
        const int node = NodeAt(event->pos());
        // Since -1 stands for no hit, a node with a negative number is never reported.
        if (node >= 0)
            emit NodeSelected(node);
    }
}
