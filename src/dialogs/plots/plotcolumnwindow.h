#ifndef VELORIX_DIALOGS_PLOTS_PLOTCOLUMNWINDOW_H
#define VELORIX_DIALOGS_PLOTS_PLOTCOLUMNWINDOW_H

#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class CDataPlot;
class QFrame;
class QGridLayout;
class QLabel;
class QMenu;
class QMenuBar;
class QScrollArea;
class QStatusBar;
class QToolButton;

// A top-level window that stacks spectra of one data source in a scrolling
// column, with a "&Plots" menu to show or hide them, one current item marked
// in every plot and a status line for the clicked point. The electronic and
// vibrational spectra windows are its kinds; they build the plots. The
// window owns its plots.
class CPlotColumnWindow : public QWidget
{
    Q_OBJECT

public:
    ~CPlotColumnWindow() override;

    int PlotCount() const { return int(m_plots.size()); }
    CDataPlot* PlotAt(int index) const;
    QMenu* PlotsMenu() const { return m_plotsMenu; }
    QMenuBar* MenuBar() const { return m_menuBar; }
    QFrame* PlotFrame() const { return m_frame; }
    QLabel* StatusLabel() const { return m_statusLabel; }
    QToolButton* HelpButton() const { return m_helpButton; }

    // Room for the first plot at its preferred size.
    QSize sizeHint() const override;

public slots:
    // The caption is prefix followed by the window's own title; the plots
    // get the prefix for their dialogs.
    virtual void setCaption(const QString& prefix);
    virtual void UpdateSlot() = 0;
    void LoadPlotsMenu();
    void TogglePlotVisible(int id);
    void ShowAllSlot();
    void HelpSlot();
    void LoadIconsSlot();

protected:
    CPlotColumnWindow(QWidget* parent, const char* name, const char* menuBarName, const char* menuName,
                      const QString& title, const QString& helpPage);

    // After new data: with items, the plots are built and the first item is
    // current and announced; without, the plot area hides (the window stays).
    void ShowData(bool hasItems);
    // Marks another current item in every plot, announcing nothing.
    void SetCurrentItem(int item);
    // Takes a plot made inside PlotFrame() into the next row of the column.
    void AddPlot(CDataPlot* plot);
    // Title, caption prefix, axis titles and unit lists of a new plot.
    void LabelPlot(CDataPlot* plot, const QString& title, const QString& xTitle, const QString& xUnits,
                   const QString& yTitle, const QString& y2Title);
    void DeletePlots();
    // The plots menu lists the plots anew at its next use.
    void MarkPlotsMenuStale() { m_menuLoaded = false; }
    void HideOthers(CDataPlot* plot);
    // Marks the current item in every plot; only the first plot may put
    // its text on the status line.
    void UpdateCurrentPoint(bool announce);

    void closeEvent(QCloseEvent* event) override;

    int m_current = -1;

private:
    void BuildWidgets(const char* menuBarName, const char* menuName);
    QAction* PlotAction(int index) const;
    void SetPlotVisible(int index, bool visible);

    std::vector<std::unique_ptr<CDataPlot>> m_plots;
    QString m_title;
    QString m_helpPage;
    QString m_captionPrefix;
    int m_showAllId = 0;
    int m_closeId = 0;
    bool m_menuLoaded = false;
    QMenuBar* m_menuBar = nullptr;
    QMenu* m_plotsMenu = nullptr;
    QScrollArea* m_scrollView = nullptr;
    QFrame* m_frame = nullptr;
    QGridLayout* m_grid = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QLabel* m_statusLabel = nullptr;
    QToolButton* m_helpButton = nullptr;
};

#endif
