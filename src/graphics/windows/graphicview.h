#ifndef VELORIX_GRAPHICS_WINDOWS_GRAPHICVIEW_H
#define VELORIX_GRAPHICS_WINDOWS_GRAPHICVIEW_H

#include "rbuilder/atoms/atomlist.h"
#include "utils/core/uniqueid.h"

#include <QLabel>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

class CAtomGroupsWidget;
class CAtomSelectionWidget;
class CChargeData;
class CContour;
class CDisplayData;
class CGLSpectrum;
class CGLViewWidget;
class CMolecule;
class CMolGroup;
class CMultiGeomPlot;
class CNmrSpectra;
class CShowHideGroup;
class CSurface;
class CSurfDialog;
class CViewFormat;
class CViewPosTool;
class CViewVibData;
class CVibDialog;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolBar;
class QToolButton;
class RInputField;
class TAccel;
class TSpinBox;

// The animation timer of a view window: a tick limit (0 = none) and the
// ticks counted so far.
class TTimer : public QTimer
{
    Q_OBJECT

public:
    explicit TTimer(QObject* parent = nullptr) : QTimer(parent) {}

    int tickLimit = 0;
    int tickCount = 0;
};

// The message label of a view window: an empty text shows the summary of its
// molecule instead.
class TMessageLabel : public QLabel
{
    Q_OBJECT

public:
    TMessageLabel(QWidget* parent, const char* name);

    void SetMolecule(CMolecule* molecule);
    CMolecule* Molecule() const;

public slots:
    void setText(const QString& text);

private:
    QPointer<CMolecule> m_Molecule;
};

// The top-level window in which the user sees and edits a molecule group:
// one molecule at a time in a single GL view, with the tool bar that steps
// and animates through the group's molecules, the surface-map tool bar, the
// positioning tool bar and a status bar of the molecule's messages. It owns
// its display settings and its tool and result windows, which it keeps
// bound to its molecule. The view manager creates, lists and closes it.
//
// The implementation is spread over files by concern: graphicview.cpp
// (construction, settings, status bar, destruction), graphicviewmolecule.cpp
// (molecule, group, stepping, animation, multi-view), graphicviewwindow.cpp
// (caption, activation, window events, geometry, drops),
// graphicviewsurfacemap.cpp and graphicviewtools.cpp (tool and result
// windows).
class TGLMGView;
class CGraphicView : public QMainWindow
{
    Q_OBJECT

public:
    // The per-window tool and result windows, one of each at most.
    enum ToolWindowKind {
        ViewFormatWindow = 0,
        ChargeWindow,
        VibrationWindow,
        SurfaceWindow,
        SummaryWindow,
        OptPlotWindow,
        ScanPlotWindow,
        ScanGridPlotWindow,
        IRCPlotWindow,
        TrajectoryPlotWindow,
        NMRWindow,
        UVVisWindow,
        AtomListWindow,
        PBCWindow,
        PointGroupWindow,
        AtomSelectionWindow,
        AtomGroupsWindow,
        PDBResidueWindow,
        PDBSecondaryStructureWindow,
        CompareMoleculesWindow,
        ToolWindowKindCount
    };

    explicit CGraphicView(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~CGraphicView() override;

    // The atom under the window point (x, y) with its replica cell; an empty
    // record when nothing is hit. The builder's clicks ask the window.
    virtual CRepAtom PickAtom(int x, int y);

    // ---- Binding (graphicviewmolecule.cpp)
    virtual void SetMolecule(CMolecule* molecule);
    CMolecule* Molecule() const;
    void SetMolGroup(CMolGroup* group);
    CMolGroup* MolGroup() const;
    void SetReferenceMolecule(int n);
    bool MultiView() const { return m_MultiView; }
    // The tiled multi-view, once multi-view was switched on.
    TGLMGView* MultiViewWidget() const { return m_TGLMGView; }
    void CreateMultiView();
    QMenu* MultiViewMenu() const { return m_MultiViewMenu; }
    bool Animating() const { return m_Timer != nullptr; }
    TTimer* AnimationTimer() const { return m_Timer; }
    QToolBar* MoleculeToolBar() const { return m_MoleculeToolBar; }
    TSpinBox* MoleculeSpinBox() const { return m_MolNumBox; }
    QLabel* MoleculeCountLabel() const { return m_CountLabel; }
    QToolButton* RunButton() const { return m_RunButton; }
    QToolButton* MultiViewButton() const { return m_MultiViewButton; }
    QMenu* RunOptionMenu() const { return m_RunMenu; }
    bool LoopChecked() const;
    bool ReverseChecked() const;

    // ---- Settings (graphicview.cpp)
    void SetDisplayData(CDisplayData* data);
    void SetChargeData(CChargeData* data);
    void SetViewVibData(CViewVibData* data);
    CDisplayData* GetDisplayData() const { return m_DisplayData; }
    CChargeData* GetChargeData() const { return m_ChargeData; }
    CViewVibData* GetViewVibData() const { return m_ViewVibData; }

    // ---- Views
    CGLViewWidget* SingleGLView() const { return m_GLView; }
    // The GL view in use: the active tile's in multi-view, else the single one.
    CGLViewWidget* CurrentGLView() const;
    // The active tile's GL view once the window has a tiled view, shown or not.
    CGLViewWidget* ActiveTileGLView() const;
    // The single GL view and the active tile's, each once: the views that
    // surfaces, fitting, refreshes and displacements reach.
    QList<CGLViewWidget*> SingleAndActiveTileViews() const;
    CGLViewWidget* FindGLView(CMolecule* molecule) const;
    void FitToWindow();
    // The atom-mark clients of the window's tool windows, in a fixed order;
    // false when there is none.
    bool CollectViewKeys(QList<BRUtil_UniqueID>& keys) const;
    void RefreshViews(CMolecule* molecule, bool rebuild, bool fit);
    // The name of the shown surface ("Multiple Surfaces" for several).
    QString ViewTitle() const;

    // ---- Caption and activation (graphicviewwindow.cpp)
    // The caption up to and including its first "- "; empty without one.
    QString CaptionPrefix() const;
    // The caption after its first "- ".
    QString CaptionTitle() const;
    QPixmap WindowIcon() const;
    void SetActive(bool on);
    void RaiseWindow(bool withTools);
    CShowHideGroup* ShowHideGroup() const { return m_ShowHideGroup; }
    TMessageLabel* MessageLabel() const { return m_MessageLabel; }
    QLabel* StatusLabel(const char* name) const;
    QPushButton* CancelButton() const { return m_CancelButton; }
    QPushButton* StreamButton() const { return m_StreamButton; }
    CViewPosTool* PositioningToolBar() const { return m_PosTool; }
    int DragButtonState() const { return m_DragState; }
    // The view manager placed the window where it is now: move and resize
    // events that report this geometry are not the user's and are not kept
    // as the default (they may arrive after the arranging has ended).
    void NoteArrangedGeometry() { m_ArrangedGeometry = geometry(); }

    // ---- Surface map (graphicviewsurfacemap.cpp)
    QToolBar* SurfaceMapToolBar() const { return m_SurfaceMapToolBar; }
    RInputField* MapMinField() const { return m_MapMinField; }
    RInputField* MapMaxField() const { return m_MapMaxField; }

    // ---- Tool and result windows (graphicviewtools.cpp)
    // The parent of a new tool window: the window itself while "View Dialogs
    // on Top" is set, else a new hidden top-level parent.
    QWidget* ToolWindowParent();
    QWidget* ToolWindow(ToolWindowKind kind) const { return m_ToolWindows[kind].data(); }
    static bool IsResultWindow(ToolWindowKind kind);
    // The opening pattern: create on first use (under ToolWindowParent, with
    // the object name), bind, place beside the window (unless place is
    // false), add to the show-hide group on top; result windows then make
    // the view manager renew the molecule's read-only state.
    QWidget* OpenToolWindow(ToolWindowKind kind, const char* objectName,
                            const std::function<QWidget*(QWidget* parent)>& create,
                            const std::function<void(QWidget* window)>& bind, bool place = true);
    void ShowViewFormat();
    void CreateAtomSelectionWidget();
    void ShowAtomSelectionEditor();
    CViewFormat* ViewFormat() const;
    CAtomSelectionWidget* AtomSelectionWidget() const;
    bool ResultsShowing() const;
    void UpdateSurfDialog();
    // Saves the molecule through the save dialog (graphicviewsave.cpp); true
    // when it was saved and its checkpoint is in place.
    bool SaveInputFile();
    void ShowChargeDialog();
    void ShowDuvarDialog();
    void ShowCompareMolecules();
    virtual void ShowVibDialog();
    CVibDialog* VibDialog() const;
    // The vibration display draws a mode in the current GL view.
    bool VibrationShowing() const;
    virtual void ShowAtomListEditor(int columnView);
    void ShowPointGroupDialog();
    void ShowScanGridPlot();
    void ShowAtomGroupsEditor();
    // The periodic-cell and PDB editors (graphicviewcelleditors.cpp).
    void ShowPBCDialog();
    void ShowPDBResidueEditor();
    void ShowPDBSecondaryStructureEditor();
    // Multi-geometry plots (graphicviewplots.cpp); a scan with a scan grid
    // opens the scan-grid plot instead.
    void ShowOptPlot();
    void ShowScanPlot();
    void ShowIRCPlot();
    void ShowTrajectoryPlot();
    CMultiGeomPlot* MultiGeomPlot(ToolWindowKind kind) const;
    CAtomGroupsWidget* AtomGroupsWidget() const;
    // The electronic spectra, for a molecule whose record has excited states
    // (graphicviewuvvis.cpp).
    void ShowUVVisSpectra();
    // The NMR spectra window (graphicviewnmr.cpp), for an engine result
    // record with NMR data.
    void ShowNMRSpectra();
    CNmrSpectra* NmrSpectra() const;
    // The calculation summary (graphicviewsummary.cpp), for an engine
    // result record that has one.
    void ShowSummary();
    // The surfaces dialog (graphicviewsurfaces.cpp), for results that can
    // make surfaces; and the surfaces and contours the window's views show,
    // added to and removed from the single view and the active tile.
    void ShowSurfDialog();
    CSurfDialog* SurfDialog() const;
    bool ShowsSurface(const CSurface* surface) const;
    bool ShowsContour(const CContour* contour) const;
    void AddSurface(CSurface* surface);
    void AddContour(CContour* contour);
    void RemoveSurface(CSurface* surface);
    void RemoveContour(CContour* contour);
    // What the window's NMR spectra print beside the atom; HUGE_VAL for none.
    double NmrValueOfAtom(const CAtom* atom) const;

public slots:
    void SetMolNum(int n);
    void enableMultiView(int state);
    void setCaption(const QString& caption);
    void showMinimized();
    void SetMessage(const QString& msg, bool sticky);
    void UpdateSpecEdit();
    void useMultiViewSlot() {}
    void SpecEditSlot();
    void StartStopSlot();
    void RunSlot();
    void dataUpdatedSlot();
    void chargeDataUpdatedSlot() {}
    void viewVibDataUpdatedSlot() {}
    void surfaceDataUpdatedSlot();
    void MolGroupUpdatedSlot();
    void dataDestroyedSlot();
    void chargeDataDestroyedSlot();
    void viewVibDataDestroyedSlot();
    void moleculeDestroyedSlot();
    void OrlexDialogClosingSlot() {}
    void OrlexDialogDestroyedSlot() {}
    void DuvarDialogClosingSlot();
    void DuvarDialogDestroyedSlot();
    void OrlexRxnGridPlotUpdated(int) {}
    void DuvarScanPlotUpdated(int index);
    void DuvarScanGridPlotUpdated(int index);
    void OrlexRxnPathPlotUpdated(int) {}
    void OrlexIRCPlotUpdated(int) {}
    void OrlexSDPathPlotUpdated(int) {}
    void OrlexAnnealPlotUpdated(int) {}
    void OrlexChainPlotUpdated(int) {}
    void DuvarOptPlotUpdated(int index);
    void DuvarIRCPlotUpdated(int index);
    void DuvarTrajPlotUpdated(int index);
    void ActivateGroupSlot();
    void CancelSlot();
    void StreamFileSlot();
    void MoleculeModifyingSlot(bool modifying, bool readOnly, bool background, bool external);
    void LoadIconsSlot();
    void RunOptionLoopSlot();
    void RunOptionReverseSlot();
    // The vibration display follows an update of the shown molecule.
    void VibMoleculeUpdatedSlot();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildStatusBar();
    void CreateMoleculeToolBar();
    void CreatePositioningToolBar();
    void CreateSurfaceMapToolBar();
    void ConnectMolecule(CMolecule* molecule);
    void DisconnectMolecule(CMolecule* molecule);
    void StopAnimation();
    // A tool window of the given kind shows a plot selection: the group's
    // molecule at the 0-based index.
    void ShowPlotSelection(ToolWindowKind kind, int index);
    void FollowMolecule();
    void DeleteToolWindows();
    void FollowCompareMolecules();
    void StoreGeometryAsDefault();
    // The icon "stop" or "streamfile" scaled to 6/8 on a hidden push button.
    QPushButton* NewStatusButton(const char* iconName, const QString& toolTip);
    void FollowPointGroupDialog();
    void FollowDuvarDialog();
    void FollowAtomListEditor();
    void FollowScanGridPlot(bool group);
    void FollowAtomGroupsEditor();
    void FollowCellAndPDBEditors();
    void FollowUVVisSpectra();
    void FollowNMRSpectra();
    void FollowSummary();
    void FollowVibDialog();
    // The four multi-geometry plots take the group, or the current molecule.
    void FollowMultiGeomPlots(bool group);
    template <class Plot>
    void OpenMultiGeomPlot(ToolWindowKind kind, const char* objectName, void (CGraphicView::*selected)(int));

    QPointer<CMolecule> m_Molecule;
    QPointer<CMolGroup> m_Group;
    CDisplayData* m_DisplayData = nullptr;
    CChargeData* m_ChargeData = nullptr;
    CViewVibData* m_ViewVibData = nullptr;
    QPointer<QWidget> m_ToolWindows[ToolWindowKindCount];
    QPointer<QWidget> m_DuvarDialog; // from the setup-dialog pool, once it exists
    QStackedWidget* m_Stack = nullptr;
    CGLViewWidget* m_GLView = nullptr;
    QToolBar* m_MoleculeToolBar = nullptr;
    QLabel* m_CountLabel = nullptr;
    TSpinBox* m_MolNumBox = nullptr;
    TTimer* m_Timer = nullptr;
    QToolButton* m_RunButton = nullptr;
    QToolButton* m_MultiViewButton = nullptr;
    QMenu* m_RunMenu = nullptr;
    QAction* m_LoopAction = nullptr;
    QAction* m_ReverseAction = nullptr;
    CShowHideGroup* m_ShowHideGroup = nullptr;
    QToolBar* m_SurfaceMapToolBar = nullptr;
    RInputField* m_MapMinField = nullptr;
    RInputField* m_MapMaxField = nullptr;
    CGLSpectrum* m_Spectrum = nullptr;
    QPushButton* m_CancelButton = nullptr;
    QPushButton* m_StreamButton = nullptr;
    TMessageLabel* m_MessageLabel = nullptr;
    QLabel* m_SymmetryLabel = nullptr;
    QLabel* m_ActionLabel = nullptr;
    QLabel* m_StepLabel = nullptr;
    TAccel* m_Accel = nullptr;
    CViewPosTool* m_PosTool = nullptr;
    QPointer<QWidget> m_RememberedWindow;
    QRect m_ArrangedGeometry;
    bool m_MultiView = false;
    TGLMGView* m_TGLMGView = nullptr;
    QMenu* m_MultiViewMenu = nullptr;
    int m_DragState = 0;
};

#endif
