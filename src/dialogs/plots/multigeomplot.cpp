/*
 * Shows a column of plots over the geometries of one molecule group and keeps them in step with
 * the group and with the current molecule. m_positions lists the group positions that have data
 * and a known abscissa; the property descriptors share it, so it is refilled in place and not
 * replaced. An update runs in a fixed order: refill the list, find the current molecule in it
 * again, fill the plots, move their markers. Three numberings meet here and must not be mixed: the
 * position in the group, the index into m_positions and the point index within one plot.
 */
#include "dialogs/plots/multigeomplot.h"

#include "graphics/windows/viewctrl.h"
#include "icons/iconfactory.h"
#include "main/app/appicon.h"
#include "main/groups/molgroup.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/messagebox.h"
#include "utils/math/mathutil.h"
#include "utils/plots/mgdataplot.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

Qt::WindowFlags PlotWindowFlags()
{
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
           | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
}

} // namespace

// The list is made before anything else runs, so the methods below can dereference m_positions
// without a null check, even with no group set.
CMultiGeomPlot::CMultiGeomPlot(QWidget* parent, const char* name)
    : QWidget(parent, PlotWindowFlags())
    , m_positions(std::make_shared<std::vector<int>>())
{
    setObjectName(QLatin1String(name));
    BuildWindow();
    setWindowIcon(QIcon(AppIcon(3)));
    setCaption(QString());
}

// Child widgets are deleted by the QWidget destructor, when the members of this class are already
// gone. A signal sent by a plot at that stage would reach slots that work on destroyed members.
CMultiGeomPlot::~CMultiGeomPlot()
{
    // The plots go with the scroll frame; none of them may call back.
    for (CMGDataPlot* plot : m_plots)
        plot->disconnect(this);
}

void CMultiGeomPlot::BuildWindow()
{
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("main_layout"));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);

    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("multigeom_menubar"));
    // Keeps the bar inside this window on platforms that would move it to a global menu bar.
    m_menuBar->setNativeMenuBar(false);
    m_plotsMenu = new QMenu(tr("&Plots"), m_menuBar);
    m_plotsMenu->setObjectName(QStringLiteral("multigeom_plots_menu"));
    m_menuBar->addMenu(m_plotsMenu);
    connect(m_plotsMenu, &QMenu::aboutToShow, this, &CMultiGeomPlot::LoadPlotsMenu);
    connect(m_plotsMenu, &QMenu::triggered, this, &CMultiGeomPlot::OnMenuTriggered);
    layout->addWidget(m_menuBar);

    m_scrollView = new QScrollArea(this);
    m_scrollView->setObjectName(QStringLiteral("scrollview"));
    // Lets the frame follow the width of the view, so the plots stretch with the window.
    m_scrollView->setWidgetResizable(true);
    m_scrollFrame = new QFrame;
    m_scrollFrame->setObjectName(QStringLiteral("scrollview_frame"));
    static_cast<QFrame*>(m_scrollFrame)->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    static_cast<QFrame*>(m_scrollFrame)->setLineWidth(1);
    m_grid = new QGridLayout(m_scrollFrame);
    m_grid->setObjectName(QStringLiteral("scrollview_grid"));
    m_grid->setContentsMargins(5, 5, 5, 5);
    m_grid->setSpacing(5);
    m_scrollView->setWidget(m_scrollFrame);
    layout->addWidget(m_scrollView, 1);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("statusbar"));
    m_helpButton = new QToolButton(m_statusBar);
    m_helpButton->setObjectName(QStringLiteral("plot_help"));
    m_statusBar->addPermanentWidget(m_helpButton);
    connect(m_helpButton, &QToolButton::clicked, this, &CMultiGeomPlot::HelpSlot);
    layout->addWidget(m_statusBar);

    connect(GlobalIconFactory(), &IconFactory::sizeChanged, this, &CMultiGeomPlot::LoadIconsSlot);
    // sizeChanged reports later changes, so the first icons are loaded by a direct call.
    LoadIconsSlot();
}

CMolGroup* CMultiGeomPlot::MolGroup() const
{
    return m_group.data();
}

// Gives null for an index out of range, which FillPlot relies on for its own check.
CMGDataPlot* CMultiGeomPlot::Plot(int index) const
{
    return index >= 0 && index < PlotCount() ? m_plots[size_t(index)] : nullptr;
}

void CMultiGeomPlot::setCaption(const QString& text)
{
    ApplyCaption(text, tr("Multi-geom Plot"));
}

void CMultiGeomPlot::ApplyCaption(const QString& text, const QString& kindTitle)
{
    // Kept for plots that are added later, which take it over in NewPlot. The text is put before
    // the kind title as it stands, so a separator has to be part of it.
    m_captionPrefix = text;
    setWindowTitle(text + kindTitle);
    for (CMGDataPlot* plot : m_plots)
        plot->SetCaption(text);
}

void CMultiGeomPlot::SetMolGroup(CMolGroup* group)
{
    // Without this, a group that was replaced would go on updating the window, and setting the
    // same group twice would connect its signals twice.
    if (m_group)
        disconnect(m_group.data(), nullptr, this, nullptr);
    m_group = group;
    if (group) {
        connect(group, &CMolGroup::Updated, this, &CMultiGeomPlot::UpdateSlot);
        connect(group, &QObject::destroyed, this, &CMultiGeomPlot::MolGroupDestroyedSlot);
    }
    // The descriptors must name the new group before UpdateSlot fills the plots, because the
    // values are computed through them.
    RebindDescriptors();
    UpdateSlot();
}

void CMultiGeomPlot::RebindDescriptors()
{
    for (CMGDataPlot* plot : m_plots) {
        // Plots of a plain quantity have no descriptor and need no rebinding.
        const CMolPropData* own = plot->PropertyDescriptor();
        if (!own)
            continue;
        // Group and list only: the user's choice of charge kind stays.
        CMolPropData rebound = *own;
        rebound.group = m_group.data();
        rebound.positions = m_positions;
        plot->SetPropertyDescriptor(&rebound);
    }
}

// The molecule is stored beside its index because the index loses its meaning when the list is
// refilled; UpdateSlot then finds it again. If the list grows from {0, 2} to {0, 1, 2}, the
// molecule at group position 2 moves from index 1 to index 2.
void CMultiGeomPlot::SetCurrentMolecule(CMolecule* molecule)
{
    m_currentMolecule = molecule;
    m_currentPosition = PositionOf(molecule);
    if (m_group)
        UpdateCurrentPoints();
}

// Returns an index into m_positions, not a group position: with the list {0, 2, 5}, the molecule
// at group position 5 gives 2. A null molecule, or one that is not plotted, gives -1.
int CMultiGeomPlot::PositionOf(const CMolecule* molecule) const
{
    const CMolGroup* group = m_group.data();
    if (!group || !molecule)
        return -1;
    const std::vector<int>& positions = *m_positions;
    for (size_t j = 0; j < positions.size(); ++j) {
        if (group->MoleculeAt(positions[j]) == molecule)
            return int(j);
    }
    return -1;
}

void CMultiGeomPlot::UpdateCurrentPoints()
{
    // Every plot clears the status bar as it moves its marker: the first,
    // which announces its point there, goes last.
    for (size_t i = m_plots.size(); i-- > 0;) {
        // The index runs down to 0 although it is unsigned, since the loop tests it before it
        // decrements. The second argument is true for the first plot alone, the one that announces
        // its point.
        m_plots[i]->SetCurrentPoint(m_currentPosition, i == 0);
        m_plots[i]->replot();
    }
}

int CMultiGeomPlot::UpdatePositions()
{
    // Refilled in place: the property descriptors hold this same list.
    std::vector<int>& positions = *m_positions;
    positions.clear();
    CMolGroup* group = m_group.data();
    const int count = group ? group->MoleculeCount() : 0;
    for (int i = 0; i < count; ++i) {
        // A geometry needs data as well as an abscissa to enter the list. Positions are appended
        // in ascending order, as the descriptors expect of it.
        if (HasData(i) && XValue(i) != HUGE_VAL)
            positions.push_back(i);
    }
    return int(positions.size());
}

void CMultiGeomPlot::UpdateSlot()
{
    const int count = UpdatePositions();
    // The view may have named its molecule before this refill, or not at
    // all: its old index can name another geometry now.
    m_currentPosition = PositionOf(m_currentMolecule.data());
    // With nothing to plot the window hides, and the plots keep their former curves until a later
    // update finds data again.
    if (count == 0) {
        hide();
        return;
    }
    for (int i = 0; i < PlotCount(); ++i)
        FillPlot(i);
    if (m_plots.empty())
        RefreshPlots();
    // What the menu can offer depends on the data, so its loaded state does not outlive an update.
    m_menuLoaded = false;
    if (m_fixOn && !HasDiscontinuity())
        FixPlotSlot();
    // A refilled plot keeps its marker's old point index: once a value comes
    // for an earlier geometry, that index names another geometry.
    UpdateCurrentPoints();
}

void CMultiGeomPlot::MolGroupDestroyedSlot()
{
    // The pointer is cleared before the other steps, so the descriptors are rebound to no group
    // and UpdateSlot counts no geometries and hides the window. SetCurrentMolecule then sets the
    // index to -1 without touching the plots.
    m_group = nullptr;
    RebindDescriptors();
    UpdateSlot();
    SetCurrentMolecule(nullptr);
}

void CMultiGeomPlot::FillPlot(int index)
{
    CMGDataPlot* plot = Plot(index);
    const std::vector<int>& positions = *m_positions;
    if (!plot || positions.empty())
        return;
    const int quantity = plot->QuantityIndex();
    const CMolPropData* descriptor = plot->PropertyDescriptor();
    QVector<double> x;
    QVector<double> y;
    // The two arrays translate between list indexes and plot points, as a plot may leave out
    // geometries. With the list {0, 2, 5} and no value at group position 2, pointOfPosition is {0,
    // -1, 1} and positionOfPoint is {0, 2}, where 2 is the list index of group position 5.
    QVector<int> pointOfPosition(int(positions.size()), -1);
    QVector<int> positionOfPoint;
    for (size_t j = 0; j < positions.size(); ++j) {
        const double xj = XValue(positions[j]);
        const double yj = YValue(positions[j], quantity, descriptor);
        // An unknown abscissa is left out as an unknown value is.
        if (xj == HUGE_VAL || yj == HUGE_VAL)
            continue;
        // x.size() is read before the append below, so it is the index the new point is about to
        // get.
        pointOfPosition[int(j)] = x.size();
        positionOfPoint.append(int(j));
        x.append(xj);
        y.append(yj);
    }
    // Points and index arrays describe the same fill and have to be replaced together; otherwise a
    // point would lead to the wrong geometry.
    plot->SetDataXY(x, y);
    plot->SetIndexArrays(pointOfPosition, positionOfPoint);
}

CMGDataPlot* CMultiGeomPlot::NewPlot()
{
    auto* plot = new CMGDataPlot(m_scrollFrame, "multigeometry_plot");
    plot->SetCaption(m_captionPrefix);
    plot->setMouseTracking(true);
    // PlotCount() does not include the new plot yet, so it names the next free row of the single
    // column.
    m_grid->addWidget(plot, PlotCount(), 0);
    connect(plot, &CDataPlot::pointSelected, this, &CMultiGeomPlot::pointSelectedSlot);
    // The status bar is the context object of this connection, so the connection ends when the
    // status bar is destroyed.
    connect(plot, &CDataPlot::plotClickedString, m_statusBar, [this](const QString& text) {
        m_statusBar->showMessage(text);
    });
    connect(plot, &CMGDataPlot::signalEdit, this, &CMultiGeomPlot::EditSlot);
    connect(plot, &CDataPlot::signalShowAll, this, &CMultiGeomPlot::ShowAllSlot);
    connect(plot, qOverload<CMGDataPlot*>(&CMGDataPlot::signalHideOthers), this, &CMultiGeomPlot::HideOthersSlot);
    m_plots.push_back(plot);
    return plot;
}

void CMultiGeomPlot::ApplyTitles(CMGDataPlot* plot)
{
    const int quantity = plot->QuantityIndex();
    const CMolPropData* descriptor = plot->PropertyDescriptor();
    QString title = YTitle(quantity, descriptor);
    // The mark tells the reader that the curve is not the raw data while the fix is on.
    if (m_fixOn)
        title += QStringLiteral(" (Modified)");
    plot->setTitle(title);
    plot->SetXAxisTitle(XTitle());
    plot->SetXAxisUnits(XUnits());
    plot->SetYAxisTitle(YName(quantity, descriptor));
    plot->SetYAxisUnits(YUnits(quantity, descriptor));
}

// Returns the index of the new plot, or -1 without creating one when the quantity has no value on
// the plotted geometries. One value is enough; geometries without one are left out by FillPlot.
int CMultiGeomPlot::AddPlot(int quantity, const CMolPropData* descriptor)
{
    bool anyValue = false;
    for (int position : *m_positions) {
        if (YValue(position, quantity, descriptor) != HUGE_VAL) {
            anyValue = true;
            break;
        }
    }
    if (!anyValue)
        return -1;
    CMGDataPlot* plot = NewPlot();
    // ApplyTitles and FillPlot read the quantity and the descriptor back from the plot, so both
    // must be set before those calls.
    plot->SetQuantityIndex(quantity);
    plot->SetPropertyDescriptor(descriptor);
    // A plot added while the fix is on is fixed like the others.
    plot->SetFixDiscontinuity(m_fixOn);
    ApplyTitles(plot);
    const int index = PlotCount() - 1;
    FillPlot(index);
    // The marker is placed after the fill, when the plot has the index arrays that belong to its
    // points.
    plot->SetCurrentPoint(m_currentPosition, false);
    plot->replot();
    plot->show();
    return index;
}

void CMultiGeomPlot::pointSelectedSlot(int index)
{
    // The index counts within m_positions, while the signal carries a group position: index 2 of
    // the list {0, 2, 5} emits 5. Indexes outside the list are dropped.
    if (index >= 0 && index < int(m_positions->size()))
        emit moleculeSelected((*m_positions)[size_t(index)]);
}

// Looks for an abscissa that changes direction. The values 1.0, 1.1, 1.2, 1.0 rise and then fall,
// which is a discontinuity; 1.2, 1.1, 1.0 just falls and is none, so a scan may run either way.
bool CMultiGeomPlot::HasDiscontinuity() const
{
    const std::vector<int>& positions = *m_positions;
    if (positions.size() < 2)
        return false;
    int direction = 0;
    double previous = HUGE_VAL;
    for (int position : positions) {
        const double x = XValue(position);
        // A point without abscissa is not plotted and turns nothing back.
        if (x == HUGE_VAL)
            continue;
        // The first known abscissa has no predecessor and gets sign 0. A sign of 0 neither sets
        // the direction nor counts as a turn, so repeated values are passed over.
        const int sign = previous == HUGE_VAL ? 0 : CMathUtil::Sign(x - previous);
        previous = x;
        if (sign == 0)
            continue;
        if (direction == 0)
            direction = sign;
        else if (sign != direction)
            return true;
    }
    return false;
}

void CMultiGeomPlot::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_firstShow || !HasDiscontinuity())
        return;
    // The flag falls together with the message, so a show without a discontinuity leaves it set
    // for a later one. It is cleared before the message, so another show event in the meantime
    // would not bring up a second.
    m_firstShow = false;
    report_info_mb(tr("Data Plot"),
                   tr("A discontinuity has been detected in the plotted data.\n"
                      "Perhaps this is the result of joining different data sets.\n"
                      "The \"Fix Discontinuity\" option in the \"Plots\" menu may fix this."));
}

QSize CMultiGeomPlot::sizeHint() const
{
    QSize size = QWidget::sizeHint();
    if (m_plots.empty())
        return size;
    const QSize plot = m_plots.front()->sizeHint();
    const int frame = m_scrollView->frameWidth();
    // The scroll view's own height hint is exchanged for the height of one plot, its frame on both
    // sides and 10 for the 5-wide grid margins. With a hint of 300, a scroll view of 200, a plot
    // of 250 and a frame of 1 this gives 300 - 200 + 250 + 2 + 10 = 362. Further plots are reached
    // by scrolling.
    size.setHeight(size.height() - m_scrollView->sizeHint().height() + plot.height() + 2 * frame + 10);
    // Room for the vertical scroll bar is included, so that its appearance does not cut into the
    // plot's width.
    size.setWidth(std::max(size.width(),
                           plot.width() + m_scrollView->verticalScrollBar()->sizeHint().width() + 2 * frame + 10));
    return size;
}

void CMultiGeomPlot::closeEvent(QCloseEvent* event)
{
    // Hiding comes first, so the window is already invisible when the view control is told below
    // that the shown results have changed.
    hide();
    // The property dialogs are hidden along with the window, or they would stay open without the
    // plot they belong to.
    for (CMGDataPlot* plot : m_plots)
        plot->HidePropertyDialog();
    QWidget::closeEvent(event);
    GlobalViewCtrl()->ResultsShowingChanged();
}
