/*
 * Turns the grid data of a molecule group into a surface with one node per molecule, and keeps the
 * current molecule, the active node and the caption in step. Binding a group frees the old grid,
 * resets the plot, loads the new grid and only then binds the group's current molecule. Later
 * update signals refresh the caption and redraw; heights are read again only by another
 * SetMolGroup. A picked node goes the other way, from its number to the molecule at that position
 * and on to SetMolecule.
 */
#include "utils/plots/dataplot3d.h"

#include "icons/iconfactory.h"
#include "main/groups/molgroup.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/trace.h"
#include "utils/math/arrayutil.h"

#include <QApplication>
#include <QDebug>
#include <QPalette>

#include <algorithm>
#include <cmath>

CDataPlot3D::CDataPlot3D(QWidget* parent, const QString& name)
    : CNodeSurfacePlot(parent)
{
    setObjectName(name);
    SetTitleText(QStringLiteral("3D Data Plot"));
    // Gives the six range members their first values, which the header leaves unset. Virtual calls
    // made from here do not reach a derived kind yet, so the axes get this class's own titles
    // until SetKind runs.
    ResetPlot();
    connect(this, &CNodeSurfacePlot::NodeSelected, this, &CDataPlot3D::NodeSelectedSlot);
    connect(GlobalIconFactory(), &IconFactory::sizeChanged, this, &CDataPlot3D::LoadIconsSlot);
}

CDataPlot3D::~CDataPlot3D()
{
    FreeGrid();
}

void CDataPlot3D::FreeGrid()
{
    // The allocated row count is held apart from m_nx, because ResetPlot sets m_nx to 0 without
    // freeing the matrix.
    if (m_grid)
        FreeDoubleMatrix(m_grid, m_gridRows);
    m_grid = nullptr;
    m_gridRows = 0;
}

double CDataPlot3D::GridHeight(int i, int j) const
{
    // The limits are m_nx and m_ny, so a plot that was reset answers 0 even while a matrix is
    // still held.
    if (!m_grid || i < 0 || j < 0 || i >= m_nx || j >= m_ny)
        return 0.0;
    return m_grid[i][j];
}

CMolecule* CDataPlot3D::MoleculeForIndex(int i) const
{
    if (i == -1)
        return m_molecule;
    return m_group ? m_group->MoleculeAt(i) : nullptr;
}

void CDataPlot3D::SetKind(const QString& title, const QString& helpPage)
{
    SetTitleText(title);
    m_helpPage = helpPage;
    // The base's labels were made before the kind existed: the kind's
    // axis-title defaults label a fresh plot.
    for (int axis = 0; axis < 12; ++axis)
        SetAxisLabelString(axis, QString());
    SetupAxes();
}

void CDataPlot3D::ResetPlot()
{
    m_nx = m_ny = 0;
    // Minima above maxima stand for an empty range; ScaleAxes returns before using them while m_nx
    // is 0.
    m_xMax = m_yMax = m_zMax = -HUGE_VAL;
    m_xMin = m_yMin = m_zMin = HUGE_VAL;
    // Disconnected before the pointer is dropped, or a molecule no longer shown would go on
    // triggering UpdateSlot.
    if (m_molecule)
        disconnect(m_molecule, nullptr, this, nullptr);
    if (m_group)
        disconnect(m_group, nullptr, this, nullptr);
    m_molecule = nullptr;
    m_group = nullptr;
    setActiveNode(-1);
    ClearNodes();
    NodeLabel().SetText(QString());

    if (actualData_p)
        actualData_p->clear();

    const QColor background = QApplication::palette().color(QPalette::Active, QPalette::Button);
    setBackgroundColor(Qwt3D::RGBA(background.red() / 255.0, background.green() / 255.0, background.blue() / 255.0, 1.0));

    setPlotStyle(Qwt3D::FILLEDMESH);
    setIsolines(20);
    SetContourLines(true);

    SetupAxes();
    setZoom(1.0);
    setOrtho(true);
}

void CDataPlot3D::SetMolGroup(CMolGroup* group)
{
    if (m_group)
        disconnect(m_group, nullptr, this, nullptr);
    FreeGrid();
    // This also clears m_molecule, so the SetMolecule call below sees a change and binds again
    // even if the new group has the same current molecule.
    ResetPlot();

    m_group = group;
    if (m_group) {
        connect(m_group, &CMolGroup::Updated, this, &CDataPlot3D::UpdateSlot);
        connect(m_group, &QObject::destroyed, this, &CDataPlot3D::MolGroupDestroyedSlot);
        // Loaded before the molecule is bound, because BindMolecule writes a caption that quotes
        // the grid size and marks one of the nodes set here.
        LoadGrid();
    }

    SetMolecule(m_group ? m_group->CurrentMolecule() : nullptr);
    SetupAxes();
    ScaleAxes();
    // Needed although binding a molecule updates too: SetMolecule returns early when the group has
    // no current molecule, and the axes were scaled after it.
    UpdateSlot();
    // Unbound, the update leaves the drawing alone: the surface of the group
    // let go must not stay on screen.
    if (!m_group) {
        if (initializedGL())
            updateData();
        update();
    }
}

namespace {

// The coordinate values at the lowest and the highest grid index met in one
// direction of the scan, to tell whether the scan stepped it downwards.
struct ScanDirection
{
    int lowIndex = -1;
    int highIndex = -1;
    double lowValue = 0.0;
    double highValue = 0.0;

    void See(int index, double value)
    {
        if (index < 0 || !std::isfinite(value))
            return;
        if (lowIndex < 0 || index < lowIndex)
            lowIndex = index, lowValue = value;
        if (index > highIndex)
            highIndex = index, highValue = value;
    }
    // Values 1.8, 1.6, 1.4 at indices 0, 1, 2 leave 1.8 as low and 1.4 as high, so the scan falls.
    // With a single index met, both ends coincide and the answer is false.
    bool Falls() const { return highIndex > lowIndex && highValue < lowValue; }
};

} // namespace

// Works in two passes: the first finds the grid size, the ranges and the scan directions, the
// second fills the cells and nodes. Members are set only after both allocations succeed, so an
// early return leaves the plot empty as ResetPlot made it.
void CDataPlot3D::LoadGrid()
{
    const int count = m_group->MoleculeCount();
    int maxIndexX = -1;
    int maxIndexY = -1;
    double xMin = HUGE_VAL, yMin = HUGE_VAL, zMin = HUGE_VAL;
    double xMax = -HUGE_VAL, yMax = -HUGE_VAL, zMax = -HUGE_VAL;
    const auto widen = [](double value, double& low, double& high) {
        if (value == HUGE_VAL || !std::isfinite(value))
            return;
        low = std::min(low, value);
        high = std::max(high, value);
    };
    ScanDirection directionX, directionY;
    for (int i = 0; i < count; ++i) {
        if (!HasGridData(i))
            continue;
        maxIndexX = std::max(maxIndexX, GridIndexX(i));
        maxIndexY = std::max(maxIndexY, GridIndexY(i));
        widen(GridValueX(i), xMin, xMax);
        widen(GridValueY(i), yMin, yMax);
        widen(GridValueZ(i), zMin, zMax);
        directionX.See(GridIndexX(i), GridValueX(i));
        directionY.See(GridIndexY(i), GridValueY(i));
    }
    // Testing the minima is enough, since widen moves both ends of a range with the first finite
    // value.
    const bool found = xMin != HUGE_VAL && yMin != HUGE_VAL && zMin != HUGE_VAL;
    if (maxIndexX < 0 || maxIndexY < 0 || !found)
        return;

    const int nx = maxIndexX + 1;
    const int ny = maxIndexY + 1;
    // The library spreads the nodes evenly over the ranges, from the smallest
    // value up. A scan that stepped a coordinate downwards is handed over
    // mirrored in that direction, so that every height stands over its own
    // coordinate values.
    const bool fallsX = directionX.Falls();
    const bool fallsY = directionY.Falls();
    // With five columns and a falling x, index 0 goes to column 4 and index 4 to column 0.
    const auto columnOf = [nx, fallsX](int ix) { return fallsX ? nx - 1 - ix : ix; };
    const auto rowOf = [ny, fallsY](int iy) { return fallsY ? ny - 1 - iy : iy; };
    double** grid = AllocDoubleMatrix(nx, ny, true);
    // A second matrix exists only for a mirrored scan; otherwise both names point to the same one,
    // which is why the frees below compare them first.
    double** drawn = fallsX || fallsY ? AllocDoubleMatrix(nx, ny, true) : grid;
    if (!grid || !drawn) {
        if (grid)
            FreeDoubleMatrix(grid, nx);
        if (drawn && drawn != grid)
            FreeDoubleMatrix(drawn, nx);
        return;
    }
    m_xMin = xMin, m_yMin = yMin, m_zMin = zMin;
    m_xMax = xMax, m_yMax = yMax, m_zMax = zMax;
    m_nx = nx;
    m_ny = ny;
    m_grid = grid;
    m_gridRows = nx;

    // The spacing the library will use: a range of 1.0 to 2.0 over 5 columns gives 0.25. A single
    // column or row gets 0 instead of a division by zero.
    const double stepX = nx > 1 ? (xMax - xMin) / (nx - 1) : 0.0;
    const double stepY = ny > 1 ? (yMax - yMin) / (ny - 1) : 0.0;
    std::map<int, Qwt3D::Triple> nodes;
    for (int i = 0; i < count; ++i) {
        if (!HasGridData(i))
            continue;
        const int ix = GridIndexX(i);
        const int iy = GridIndexY(i);
        // HasGridData alone does not rule out a negative index, which would write outside the
        // matrix.
        if (ix < 0 || iy < 0)
            continue;
        // A node without an energy stays at 0 like a node no molecule
        // supplies, rather than rising to an infinite height.
        const double z = GridValueZ(i);
        if (z != HUGE_VAL && std::isfinite(z))
            m_grid[ix][iy] = z;
        // m_grid keeps the scan's own index order, which GridHeight answers in; only the drawn
        // copy is mirrored.
        drawn[columnOf(ix)][rowOf(iy)] = m_grid[ix][iy];
        // The key is the position in the group, the number NodeSelectedSlot hands to MoleculeAt.
        // If two molecules share a cell, both keep a node and the later finite height stays in the
        // grid.
        nodes[i] = Qwt3D::Triple(xMin + columnOf(ix) * stepX, yMin + rowOf(iy) * stepY, m_grid[ix][iy]);
    }
    loadFromData(drawn, unsigned(nx), unsigned(ny), xMin, xMax, yMin, yMax);
    // The library holds its own copy of the heights by now, so the mirrored matrix can go.
    if (drawn != grid)
        FreeDoubleMatrix(drawn, nx);
    SetNodes(nodes);
}

void CDataPlot3D::SetMolecule(CMolecule* molecule)
{
    if (molecule == m_molecule)
        return;
    if (m_molecule)
        disconnect(m_molecule, nullptr, this, nullptr);
    BindMolecule(molecule);
}

void CDataPlot3D::BindMolecule(CMolecule* molecule)
{
    m_molecule = molecule;
    if (m_molecule) {
        connect(m_molecule, &CMolecule::signalUpdate, this, &CDataPlot3D::UpdateSlot);
        connect(m_molecule, &QObject::destroyed, this, &CDataPlot3D::MoleculeDestroyedSlot);
    }
    // A molecule outside the group may still be current; it just has no node to mark.
    setActiveNode(m_group && m_molecule && m_group->Contains(m_molecule) ? m_group->IndexOf(m_molecule) : -1);
    UpdateSlot();
}

void CDataPlot3D::MoleculeDestroyedSlot()
{
    // The molecule is going: forget it without touching it.
    m_molecule = nullptr;
    // Called directly because SetMolecule would find the null pointer unchanged and return without
    // clearing the node mark.
    BindMolecule(nullptr);
}

void CDataPlot3D::MolGroupDestroyedSlot()
{
    // Cleared first so that neither SetMolGroup nor ResetPlot calls disconnect on the group being
    // destroyed.
    m_group = nullptr;
    SetMolGroup(nullptr);
}

QString CDataPlot3D::NodeText(bool oneLine)
{
    if (!HasGridData(-1))
        return QString();
    const int position = m_group ? m_group->IndexOf(m_molecule) : -1;
    const int count = m_group ? m_group->MoleculeCount() : 0;
    // Indices count from 0 but are shown from 1: the node at (0, 2) reads (1,3).
    QString text = QStringLiteral("Current node (%1,%2)").arg(GridIndexX(-1) + 1).arg(GridIndexY(-1) + 1);
    text += QStringLiteral(" of %1x%2").arg(m_nx).arg(m_ny);
    text += (oneLine ? QStringLiteral(", Molecule %1 of %2 ; ") : QStringLiteral(", Molecule %1 of %2\n"))
                .arg(position + 1)
                .arg(count);
    // The titles are the user's texts: joined, not filled in, so that a "%1"
    // in one is not taken for a place of the values.
    text += XAxisTitle() + QStringLiteral(" = %1").arg(GridValueX(-1));
    text += QStringLiteral(", ") + YAxisTitle() + QStringLiteral(" = %1").arg(GridValueY(-1));
    text += QStringLiteral(", ") + ZAxisTitle() + QStringLiteral(" = %1").arg(GridValueZ(-1));
    return text;
}

QString CDataPlot3D::XAxisTitle()
{
    return QStringLiteral("X-Axis");
}

QString CDataPlot3D::YAxisTitle()
{
    return QStringLiteral("Y-Axis");
}

QString CDataPlot3D::ZAxisTitle()
{
    return QStringLiteral("Z-Axis");
}

void CDataPlot3D::UpdateSlot()
{
    qCDebug(VelorixTrace, "In CDataPlot3D::UpdateSlot()");
    if (!m_group)
        return;
    NodeLabel().SetText(NodeText(false));
    // Without a window there is no drawing context yet; the first one builds
    // the data.
    if (initializedGL())
        updateData();
    update();
}

void CDataPlot3D::NodeSelectedSlot(int node)
{
    // The product is taken in 64 bits so that a large grid cannot overflow int.
    if (!m_group || node < 0 || node >= qint64(m_nx) * m_ny || node >= m_group->MoleculeCount())
        return;
    // Picking the node that is already current changes nothing here, but the signal below is still
    // sent.
    SetMolecule(m_group->MoleculeAt(node));
    emit MoleculeSelected(node);
}

void CDataPlot3D::SetupAxes()
{
    Qwt3D::CoordinateSystem* system = coordinates();
    setCoordinateStyle(Qwt3D::BOX);
    system->setGridLines(false, false, Qwt3D::NOSIDEGRID);
    system->setAutoDecoration(true);
    system->adjustNumbers(5);
    system->adjustLabels(15);

    const QString titles[3] = { XAxisTitle(), YAxisTitle(), ZAxisTitle() };
    const int firsts[3] = { Qwt3D::X1, Qwt3D::Y1, Qwt3D::Z1 };
    // Each direction has four parallel box edges, and all four carry the same title.
    const int others[3][3] = { { Qwt3D::X2, Qwt3D::X3, Qwt3D::X4 },
                               { Qwt3D::Y2, Qwt3D::Y3, Qwt3D::Y4 },
                               { Qwt3D::Z2, Qwt3D::Z3, Qwt3D::Z4 } };
    for (int direction = 0; direction < 3; ++direction) {
        SetAxisLabelString(firsts[direction], titles[direction]);
        for (int axis : others[direction])
            SetAxisLabelString(axis, titles[direction]);
    }
    for (Qwt3D::Axis& axis : system->axes) {
        axis.setMajors(9);
        axis.setMinors(5);
    }
}

void CDataPlot3D::ScaleAxes()
{
    if (!m_group || m_nx == 0 || m_ny == 0)
        return;
    const double dx = std::fabs(m_xMax - m_xMin);
    const double dy = std::fabs(m_yMax - m_yMin);
    const double dz = std::fabs(m_zMax - m_zMin);
    // Extents of 2, 4 and 0.5 give a longest of 4 and factors of 2, 1 and 8, so each side is drawn
    // 4 long.
    const double longest = std::max({ dx, dy, dz });
    // A direction without extent keeps its natural scale.
    const auto factor = [longest](double extent) { return extent > 0.0 ? longest / extent : 1.0; };
    const double sx = factor(dx);
    const double sy = factor(dy);
    const double sz = factor(dz);
    const double t = longest / 100.0;

    std::vector<Qwt3D::Axis>& axes = coordinates()->axes;
    for (std::size_t i = 0; i < axes.size(); ++i) {
        const bool xAxis = i == Qwt3D::X1 || i == Qwt3D::X2 || i == Qwt3D::X3 || i == Qwt3D::X4;
        // Tic lengths are divided by the factor of another direction, y for the x axes and x for
        // the rest, to offset the stretching by setScale. With the extents above, t is 0.04 and
        // the major tics are 0.08 on x axes and 0.04 on the others.
        const double s = xAxis ? sy : sx;
        axes[i].setTicLength(2.0 * t / s, 0.6 * 2.0 * t / s);
    }
    setScale(sx, sy, sz);
}
