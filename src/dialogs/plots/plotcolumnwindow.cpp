/*
 * Builds and runs a window with a column of plots, a menu that shows or hides them and a status
 * line. A derived window adds plots through AddPlot(), and ShowData() calls its UpdateSlot()
 * before marking the first item. The position of a plot in m_plots serves as its grid row and its
 * menu id, so the menu has to be loaded again when the plots change. Visibility changes made here
 * go through SetPlotVisible(), which keeps tick and plot in step.
 */
#include "dialogs/plots/plotcolumnwindow.h"

#include "dialogs/common/helpdialog.h"
#include "icons/iconfactory.h"
#include "main/app/appicon.h"
#include "utils/plots/dataplot.h"
#include "utils/text/textlist.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Qt::CustomizeWindowHint turns off the default title bar hints, so each wanted button has to be
// named here.
Qt::WindowFlags SpectraWindowFlags()
{
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
           | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
}

QIcon HelpIcon()
{
    return GlobalIconFactory()->makeIconSet(IconFactory::MenuUse, IconFactory::ToolUse, QStringLiteral("help"),
                                            QString());
}

} // namespace

// The widgets come first. The setCaption() call then sets the bare title; being virtual, it still
// runs this class's version during construction, not a derived override.
CPlotColumnWindow::CPlotColumnWindow(QWidget* parent, const char* name, const char* menuBarName,
                                     const char* menuName, const QString& title, const QString& helpPage)
    : QWidget(parent, SpectraWindowFlags())
    , m_title(title)
    , m_helpPage(helpPage)
{
    if (name)
        setObjectName(QLatin1String(name));
    BuildWidgets(menuBarName, menuName);
    setWindowIcon(QIcon(AppIcon(3)));
    setCaption(QString());
}

CPlotColumnWindow::~CPlotColumnWindow()
{
    // The plots go before the frame that is their parent.
    m_plots.clear();
}

void CPlotColumnWindow::BuildWidgets(const char* menuBarName, const char* menuName)
{
    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("main_layout"));
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);

    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QLatin1String(menuBarName));
    // Keeps the bar inside the window, also on platforms that have a global menu bar.
    m_menuBar->setNativeMenuBar(false);
    m_plotsMenu = new QMenu(tr("&Plots"), m_menuBar);
    m_plotsMenu->setObjectName(QLatin1String(menuName));
    m_menuBar->addMenu(m_plotsMenu);
    // The menu is filled only when it is about to open, by which time the plots may have been
    // added or replaced.
    connect(m_plotsMenu, &QMenu::aboutToShow, this, &CPlotColumnWindow::LoadPlotsMenu);
    connect(m_plotsMenu, &QMenu::triggered, this,
            [this](QAction* action) { TogglePlotVisible(action->data().toInt()); });
    mainLayout->setMenuBar(m_menuBar);

    m_scrollView = new QScrollArea(this);
    m_scrollView->setObjectName(QStringLiteral("scrollview"));
    m_scrollView->setWidgetResizable(true);
    // Made without a parent, since setWidget() below hands it to the scroll area, which then owns
    // it.
    m_frame = new QFrame;
    m_frame->setObjectName(QStringLiteral("scrollview_frame"));
    m_grid = new QGridLayout(m_frame);
    m_grid->setObjectName(QStringLiteral("scrollview_grid"));
    m_grid->setContentsMargins(5, 5, 5, 5);
    m_grid->setSpacing(5);
    m_scrollView->setWidget(m_frame);
    mainLayout->addWidget(m_scrollView, 1);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("statusbar"));
    m_statusLabel = new QLabel(m_statusBar);
    // One line of text, whatever a clicked point's text holds.
    m_statusLabel->setText(QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    m_statusLabel->setMaximumHeight(m_statusLabel->sizeHint().height() + 5);
    m_statusLabel->clear();
    m_statusBar->addPermanentWidget(m_statusLabel, 1);
    m_helpButton = new QToolButton(m_statusBar);
    m_helpButton->setObjectName(QStringLiteral("plot_help"));
    m_helpButton->setIcon(HelpIcon());
    m_statusBar->addPermanentWidget(m_helpButton);
    connect(m_helpButton, &QToolButton::clicked, this, &CPlotColumnWindow::HelpSlot);
    connect(GlobalIconFactory(), &IconFactory::sizeChanged, this, &CPlotColumnWindow::LoadIconsSlot);
    mainLayout->addWidget(m_statusBar);
}

// Gives null for an index outside the column; the window keeps ownership of the plot returned.
CDataPlot* CPlotColumnWindow::PlotAt(int index) const
{
    return index >= 0 && index < PlotCount() ? m_plots[std::size_t(index)].get() : nullptr;
}

// The prefix is remembered so that LabelPlot() can give it to plots made later.
void CPlotColumnWindow::setCaption(const QString& prefix)
{
    m_captionPrefix = prefix;
    setWindowTitle(prefix + m_title);
    for (const auto& plot : m_plots)
        plot->SetCaption(prefix);
}

void CPlotColumnWindow::AddPlot(CDataPlot* plot)
{
    plot->setMouseTracking(true);
    // The count is read before the plot is appended, so it is the next free row: the third plot
    // finds two and goes to row 2.
    m_grid->addWidget(plot, PlotCount(), 0);
    // The vector owns the plot although the frame is its Qt parent. Deleting a child removes it
    // from its parent, so clearing the vector first avoids a second deletion.
    m_plots.emplace_back(plot);
    connect(plot, &CDataPlot::plotClickedString, m_statusLabel, &QLabel::setText);
    connect(plot, &CDataPlot::signalShowAll, this, &CPlotColumnWindow::ShowAllSlot);
}

void CPlotColumnWindow::LabelPlot(CDataPlot* plot, const QString& title, const QString& xTitle,
                                  const QString& xUnits, const QString& yTitle, const QString& y2Title)
{
    plot->setTitle(title);
    plot->SetCaption(m_captionPrefix);
    plot->SetXAxisTitle(xTitle);
    plot->SetXAxisUnits(xUnits);
    plot->SetYAxisTitle(yTitle);
    // No kind has y units.
    plot->SetYAxisUnits(QString());
    plot->SetY2AxisTitle(y2Title);
}

// Without items it only hides the frame; the plots and m_current keep their former state.
void CPlotColumnWindow::ShowData(bool hasItems)
{
    if (!hasItems) {
        m_frame->hide();
        return;
    }
    m_frame->show();
    // Has to run before the marking below, which reaches only the plots present at that moment.
    UpdateSlot();
    m_current = 0;
    UpdateCurrentPoint(true);
}

// An unchanged item returns early and saves replotting the whole column.
void CPlotColumnWindow::SetCurrentItem(int item)
{
    if (item == m_current)
        return;
    m_current = item;
    UpdateCurrentPoint(false);
}

// Leaves the menu alone: its entries stay until MarkPlotsMenuStale() has been called and the menu
// is next loaded.
void CPlotColumnWindow::DeletePlots()
{
    m_plots.clear();
}

void CPlotColumnWindow::UpdateCurrentPoint(bool announce)
{
    for (int i = 0; i < PlotCount(); ++i) {
        CDataPlot* plot = m_plots[std::size_t(i)].get();
        plot->EnablePlotGroupItems(PlotCount() > 1);
        plot->SetCurrentPoint(m_current, announce && i == 0);
        plot->replot();
    }
}

// Finds a plot's entry by its id. The entries for showing all and closing carry ids as well, but
// they are not checkable and so never match.
QAction* CPlotColumnWindow::PlotAction(int index) const
{
    for (QAction* action : m_plotsMenu->actions()) {
        if (!action->isSeparator() && action->isCheckable() && action->data().toInt() == index)
            return action;
    }
    return nullptr;
}

// The index must be valid, as it is not checked here. A missing menu entry is tolerated, and the
// plot still changes.
void CPlotColumnWindow::SetPlotVisible(int index, bool visible)
{
    if (QAction* action = PlotAction(index))
        action->setChecked(visible);
    m_plots[std::size_t(index)]->setVisible(visible);
}

// A rebuild makes every plot visible again, so earlier hiding is lost once the menu has been
// marked stale.
void CPlotColumnWindow::LoadPlotsMenu()
{
    if (m_menuLoaded)
        return;
    m_plotsMenu->clear();
    for (int i = 0; i < PlotCount(); ++i) {
        QAction* action = m_plotsMenu->addAction(RemoveSupSubTags(m_plots[std::size_t(i)]->title().text()));
        // Id and checkable state must be set before SetPlotVisible(), because PlotAction()
        // searches by both.
        action->setData(i);
        action->setCheckable(true);
        SetPlotVisible(i, true);
    }
    m_plotsMenu->addSeparator();
    // Ids past the plots' own, so that no plot is mistaken for them.
    m_showAllId = PlotCount();
    // With three plots, showing all is 3 and closing is 4. Closing stays at count plus one even
    // for a single plot, where it is 2 and id 1 has no entry.
    m_closeId = PlotCount() + 1;
    if (PlotCount() > 1)
        m_plotsMenu->addAction(tr("&Show All Plots"))->setData(m_showAllId);
    m_plotsMenu->addAction(tr("&Close"))->setData(m_closeId);
    m_menuLoaded = true;
}

// Loads the menu first so that the two special ids fit the present number of plots.
void CPlotColumnWindow::TogglePlotVisible(int id)
{
    LoadPlotsMenu();
    if (id == m_showAllId && PlotCount() > 1) {
        ShowAllSlot();
        return;
    }
    if (id == m_closeId) {
        close();
        return;
    }
    if (id < 0 || id >= PlotCount())
        return;
    // The plots' visibility is the record of what is ticked: a menu click has
    // already flipped the item's own tick by the time it arrives here.
    QList<int> ticked;
    for (int i = 0; i < PlotCount(); ++i) {
        if (!m_plots[std::size_t(i)]->isHidden())
            ticked.append(i);
    }
    // The last visible plot stays.
    if (ticked.isEmpty() || (ticked.size() == 1 && ticked.first() == id)) {
        SetPlotVisible(id, ticked.contains(id));
        return;
    }
    SetPlotVisible(id, !ticked.contains(id));
}

void CPlotColumnWindow::ShowAllSlot()
{
    LoadPlotsMenu();
    for (int i = 0; i < PlotCount(); ++i)
        SetPlotVisible(i, true);
}

// A plot that is not in this column changes nothing.
void CPlotColumnWindow::HideOthers(CDataPlot* plot)
{
    const auto found = std::find_if(m_plots.begin(), m_plots.end(),
                                    [plot](const std::unique_ptr<CDataPlot>& own) { return own.get() == plot; });
    if (found == m_plots.end())
        return;
    // Loading can show all plots, so it must precede the hiding loop.
    LoadPlotsMenu();
    for (int i = 0; i < PlotCount(); ++i)
        SetPlotVisible(i, false);
    SetPlotVisible(int(found - m_plots.begin()), true);
}

void CPlotColumnWindow::HelpSlot()
{
    GlobalHelpDialog()->ShowPage(m_helpPage, true, true);
}

// Makes the icon again after the icon factory has reported a new size.
void CPlotColumnWindow::LoadIconsSlot()
{
    m_helpButton->setIcon(HelpIcon());
    m_helpButton->hide();
    m_helpButton->show();
}

QSize CPlotColumnWindow::sizeHint() const
{
    const QSize hint = QWidget::sizeHint();
    if (m_plots.empty())
        return hint;
    const QSize plot = m_plots.front()->sizeHint();
    const int frame = 2 * m_scrollView->frameWidth();
    // Swaps the scroll area's own height for the first plot's. With a hint of 300, a scroll area
    // of 200, a plot of 400 and a frame width of 1, this gives 300 - 200 + 400 + 2 + 10 = 512. The
    // 10 equals the grid's two margins of 5.
    const int height = hint.height() - m_scrollView->sizeHint().height() + plot.height() + frame + 10;
    // Counts the vertical scroll bar in, so that it does not take its width from the plot.
    const int width = std::max(hint.width(),
                               plot.width() + m_scrollView->verticalScrollBar()->sizeHint().width() + frame + 10);
    return QSize(width, height);
}

// Property dialogs belonging to the plots are put away first, so none stays open after its window
// is gone.
void CPlotColumnWindow::closeEvent(QCloseEvent* event)
{
    for (const auto& plot : m_plots)
        plot->HidePropertyDialog();
    hide();
    QWidget::closeEvent(event);
}
