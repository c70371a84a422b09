#ifndef VELORIX_DIALOGS_PLOTS_NMRSPECTRA_H
#define VELORIX_DIALOGS_PLOTS_NMRSPECTRA_H

#include "io/results/nmrdata.h"
#include "utils/core/uniqueid.h"

#include <QPointer>
#include <QStringList>
#include <QVector>
#include <QWidget>

class CAtom;
class CMolecule;
class CNMRDataPlot;
class QAction;
class QFrame;
class QGridLayout;
class QLabel;
class QMenu;
class QMenuBar;
class QScrollArea;
class QStatusBar;
class QToolButton;
class QVBoxLayout;
class RDoubleValidator;
class RElementValidator;
class RInputField;
class TComboBox;

// The "NMR Spectra" window of a molecule view: one stick spectrum per NMR
// shielding set of the molecule's engine results, stacked with the set read
// last on top, under an element filter and a reference standard common to
// all plots. Clicking a peak highlights its atoms in the views, picking an
// atom marks its peak, and one plot may print its values beside the atoms.
// The view window creates, binds and deletes it; closing only hides it.
class CNmrSpectra : public QWidget
{
    Q_OBJECT

public:
    explicit CNmrSpectra(QWidget* parent = nullptr, const char* name = nullptr);
    ~CNmrSpectra() override;

    void SetMolecule(CMolecule* molecule);
    CMolecule* Molecule() const;
    // The user picked the atom in a view.
    void AtomPicked(CAtom* atom);
    // The value the views print beside the atom; HUGE_VAL for none.
    double ShieldingInView(const CAtom* atom) const;
    const BRUtil_UniqueID& MarkID() const { return m_markId; }

    int PlotCount() const { return m_plots.size(); }
    CNMRDataPlot* Plot(int index) const { return m_plots.value(index); }
    int CurrentPoint() const { return m_currentPoint; }
    int ElementFilter() const { return m_elementFilter; }
    QStringList ReferenceShieldings() const { return m_referenceShieldings; }
    TComboBox* ElementChooser() const { return m_elementChooser; }
    TComboBox* ReferenceChooser() const { return m_referenceChooser; }
    RInputField* ShieldingField() const { return m_shieldingField; }
    QMenu* PlotsMenu() const { return m_plotsMenu; }
    QStatusBar* StatusBar() const { return m_statusBar; }
    QScrollArea* ScrollArea() const { return m_scrollArea; }

    QSize sizeHint() const override;

public slots:
    void setCaption(const QString& prefix);
    void PointSelectedSlot(int point);
    void LoadPlotsMenu();
    void TogglePlotVisible(int id);
    void elementFilterSlot(const QString& text);
    void referenceSlot(const QString& text);
    void hiliteSlot(const QVector<int>& atoms);
    void shieldingSlot();
    void HelpSlot();
    void ShowAllSlot();
    void HideOthersSlot(CNMRDataPlot* plot);
    void LoadIconsSlot();
    void ShieldingsInViewChangedSlot(CNMRDataPlot* plot);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWidgets();
    void SetNmrSets(const NmrData* sets);
    CNMRDataPlot* AddPlot();
    void LoadShieldingSet(CNMRDataPlot* plot, const NmrDataSet& set);
    void LoadElementFilter();
    void SetElement(int atomicNumber);
    void ApplyReference();
    void UpdateCurrentPoint(bool announce);
    // One shielding text per entry of the reference chooser.
    void ExtendReferenceShieldings();
    void DeletePlots();
    void SetPlotShown(int index, bool shown);
    void UpdateViews();
    void SetMarksActive(bool active);

    int m_currentPoint = -1;
    int m_showAllId = -1;
    int m_closeId = -1;
    QPointer<CMolecule> m_molecule;
    const NmrData* m_sets = nullptr; // the bound results' list; not owned
    bool m_plotsMenuLoaded = false;
    QVector<CNMRDataPlot*> m_plots;
    QVector<QAction*> m_plotActions;
    QStringList m_referenceShieldings;
    int m_predefinedReferences = 1;
    int m_elementFilter = 0;
    QString m_captionPrefix;
    BRUtil_UniqueID m_markId{true};

    QVBoxLayout* m_mainLayout = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QMenu* m_plotsMenu = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QFrame* m_scrollFrame = nullptr;
    QGridLayout* m_grid = nullptr;
    TComboBox* m_elementChooser = nullptr;
    RElementValidator* m_elementValidator = nullptr;
    TComboBox* m_referenceChooser = nullptr;
    RInputField* m_shieldingField = nullptr;
    RDoubleValidator* m_shieldingValidator = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QToolButton* m_helpButton = nullptr;
};

#endif
