#ifndef VELORIX_DIALOGS_PLOTS_MULTIGEOMPLOT_H
#define VELORIX_DIALOGS_PLOTS_MULTIGEOMPLOT_H

#include "dialogs/plots/molpropdata.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

class CMGDataPlot;
class CMolecule;
class CMolGroup;
class QAction;
class QGridLayout;
class QMenu;
class QMenuBar;
class QScrollArea;
class QStatusBar;
class QToolButton;

// The tool window that plots result quantities of the geometries of one
// molecule group (optimisation steps, IRC or scan points, trajectory frames)
// over a per-geometry abscissa, one stacked plot per quantity, marks the
// geometry the view shows and reports a picked one. What is plotted comes
// from the engine kinds below it. The view window creates, binds and deletes
// it; closing only hides it.
//
// multigeomplot.cpp holds the window, binding and filling;
// multigeomplotmenu.cpp the Plots menu and the property plots.
class CMultiGeomPlot : public QWidget
{
    Q_OBJECT

public:
    // Quantity code of a molecular property plot.
    enum { PropertyQuantity = 14 };

    explicit CMultiGeomPlot(QWidget* parent = nullptr, const char* name = nullptr);
    ~CMultiGeomPlot() override;

    void SetMolGroup(CMolGroup* group);
    void SetCurrentMolecule(CMolecule* molecule);

    CMolGroup* MolGroup() const;
    // Group positions (0-based, ascending) of the plotted geometries.
    const std::vector<int>& PlottedPositions() const { return *m_positions; }
    int CurrentPosition() const { return m_currentPosition; }
    int PlotCount() const { return int(m_plots.size()); }
    CMGDataPlot* Plot(int index) const;
    QMenu* PlotsMenu() const { return m_plotsMenu; }
    QStatusBar* StatusBar() const { return m_statusBar; }
    QToolButton* HelpButton() const { return m_helpButton; }
    bool FixOn() const { return m_fixOn; }

    // Whether the plotted abscissa turns back somewhere.
    bool HasDiscontinuity() const;

    QSize sizeHint() const override;

signals:
    void moleculeSelected(int position);

public slots:
    // The caption: the text, then the kind's title; the text also goes to
    // every plot for its property dialog.
    virtual void setCaption(const QString& text);

protected slots:
    void pointSelectedSlot(int index);
    void UpdateSlot();
    void MolGroupDestroyedSlot();
    void LoadPlotsMenu();
    void TogglePlotVisible(int id);
    void EditSlot(CMGDataPlot* plot);
    void ShowAllSlot();
    void FixPlotSlot();
    void HideOthersSlot(CMGDataPlot* plot);
    void LoadIconsSlot();
    virtual void HelpSlot() = 0;

protected:
    virtual void RefreshPlots() = 0;
    virtual bool HasData(int position) const = 0;
    virtual double XValue(int position) const = 0;
    virtual double YValue(int position, int quantity, const CMolPropData* descriptor) const = 0;
    virtual QString YTitle(int quantity, const CMolPropData* descriptor) const = 0;
    virtual QString XTitle() const = 0;
    virtual QString XUnits() const = 0;
    virtual QString YName(int quantity, const CMolPropData* descriptor) const = 0;
    virtual QString YUnits(int quantity, const CMolPropData* descriptor) const = 0;

    // Sets the caption from the text and the kind's title (for setCaption).
    void ApplyCaption(const QString& text, const QString& kindTitle);
    // The new plot's index, or -1 (nothing made) when no plotted geometry
    // has a value of the quantity.
    int AddPlot(int quantity, const CMolPropData* descriptor);
    int UpdatePositions();
    void FillPlot(int index);
    void PlotProperty();

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWindow();
    CMGDataPlot* NewPlot();
    // Titles and unit lists of a plot from its quantity and descriptor.
    void ApplyTitles(CMGDataPlot* plot);
    // The shown molecule's place in the plotted positions, or -1.
    int PositionOf(const CMolecule* molecule) const;
    void UpdateCurrentPoints();
    // Property plots measure through their own descriptor: they must look at
    // the window's group and its one positions list.
    void RebindDescriptors();
    void AddPlotEntry(int index);
    int CheckedPlotEntries() const;
    QAction* EntryOf(int id) const;
    void OnMenuTriggered(QAction* action);
    QString PlainTitle(int index) const;

    QPointer<CMolGroup> m_group;
    // The view's molecule itself: a refill can move it to another index.
    QPointer<CMolecule> m_currentMolecule;
    int m_currentPosition = -1;
    int m_showAllId = 0;
    int m_fixId = 0;
    int m_propertyId = 0;
    int m_closeId = 0;
    bool m_menuLoaded = false;
    bool m_fixOn = false;
    bool m_firstShow = true;
    QString m_captionPrefix;
    std::vector<CMGDataPlot*> m_plots; // children of the scroll frame
    // Shared with every property descriptor, refilled in place.
    CMolPropData::PositionList m_positions;
    QMenuBar* m_menuBar = nullptr;
    QMenu* m_plotsMenu = nullptr;
    QScrollArea* m_scrollView = nullptr;
    QWidget* m_scrollFrame = nullptr;
    QGridLayout* m_grid = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QToolButton* m_helpButton = nullptr;
};

#endif
