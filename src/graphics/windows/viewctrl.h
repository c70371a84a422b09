#ifndef VELORIX_GRAPHICS_WINDOWS_VIEWCTRL_H
#define VELORIX_GRAPHICS_WINDOWS_VIEWCTRL_H

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>

class CAtomSelectionWidget;
class CGraphicView;
class CMolecule;
class CMolGroup;

// The view manager: owns the ordered list of open view windows (it does not
// delete them on its own, only through closing), knows which one is active,
// and creates, numbers, captions, activates, arranges and closes them. Most
// tools ask it for the active window and its molecule. GUI thread only.
//
// The implementation is spread over files by concern: viewctrl.cpp (list,
// queries, activation, captions, refresh passes), viewctrlopenclose.cpp
// (creating and closing) and viewctrlarrange.cpp (view area, placing, tiling,
// cascading, Window menu stepping and showing).
class CViewCtrl : public QObject
{
    Q_OBJECT

public:
    using GroupList = QList<CMolGroup*>;

    CViewCtrl();
    ~CViewCtrl() override;

    // ---- Creation and closing (viewctrlopenclose.cpp)
    // A new view window bound to the molecule (may be null), placed, shown
    // and asked to be activated.
    CGraphicView* CreateView(CMolecule* molecule);
    // Closes one window (asking first when it is the last of a group with
    // a running quick-launch job); deletes it when asked. False when the
    // window stays.
    bool CloseView(CGraphicView* view, bool deleteView);
    bool CloseWindow(CGraphicView* view) { return CloseView(view, true); }
    // Closes and deletes the windows of the listed groups (all for none).
    void CloseViews(const GroupList* groups);
    // After a group changed: windows of an emptied group close, the others
    // repaint or follow the group's current molecule.
    void UpdateGroupViews(CMolGroup* group);

    // ---- Activation and queries (viewctrl.cpp)
    void SetActiveView(CGraphicView* view, bool onlyIfNotActiveWindow, bool noRaise);
    CGraphicView* ActiveView() const { return m_ActiveView; }
    // The active window's molecule; without an active window the molecule
    // last named by SetActiveMolecule (callers that have no window yet).
    CMolecule* ActiveMolecule() const;
    // Activates a window of the molecule when there is one; otherwise the
    // molecule stands for the active one until a window becomes active.
    void SetActiveMolecule(CMolecule* molecule);
    CGraphicView* ActivateMoleculeView(CMolecule* molecule);
    CGraphicView* ActivateGroupView(CMolGroup* group);
    void ActivateLastVisibleView();
    bool ContainsView(const CGraphicView* view) const { return m_Views.contains(const_cast<CGraphicView*>(view)); }
    int GroupViewCount(const CMolGroup* group) const;
    int ViewCount(const GroupList* groups = nullptr) const;
    int VisibleViewCount(const GroupList* groups = nullptr) const;
    CGraphicView* FirstView(const GroupList* groups = nullptr) const;
    CGraphicView* LastView(const GroupList* groups = nullptr) const;
    // The windows in list order.
    const QList<CGraphicView*>& Views() const { return m_Views; }
    void ViewCaptions(QStringList& captions, const GroupList* groups = nullptr) const;
    CGraphicView* FindViewByCaption(const QString& caption) const;
    CGraphicView* ActivateViewByCaption(const QString& caption);
    bool ResultsShowing(const CMolecule* molecule) const;
    bool StereochemistryShown(const CMolecule* molecule) const;
    // True while windows are placed, tiled or cascaded: they do not record
    // their geometry as the default then.
    bool Arranging() const { return m_Arranging; }

    // Renews the captions of the group's windows (every listed group's for
    // none).
    void UpdateCaptions(CMolGroup* group);

    // ---- Passed on to the windows of one molecule (viewctrl.cpp)
    void RefreshViews(CMolecule* molecule, bool rebuild, bool fit);
    void UpdateSurfDialogs(CMolecule* molecule);
    void PurgeSurfaceLists(CMolecule* molecule, bool refresh);
    void RefreshAllViews(bool rebuild);

    // ---- Arranging and the Window menu (viewctrlarrange.cpp)
    // The desktop's available area less the builder palette and the main
    // window where they sit at an edge: left, right, top, bottom.
    QRect ViewArea() const;
    void PlaceNewView(CGraphicView* view);
    void Tile(const GroupList* groups);
    void Cascade(const GroupList* groups);
    void NextView(const GroupList* groups);
    void PreviousView(const GroupList* groups);
    void MinimizeAll(const GroupList* groups);
    void RestoreAll(const GroupList* groups);
    void HideGroupViews(CMolGroup* group);
    void ShowGroupViews(CMolGroup* group);

    // A window that goes without being closed leaves the list (its
    // destructor calls this).
    void ForgetView(CGraphicView* view);

public slots:
    void ActiveDisplayDataChangedSlot();
    void ResultsShowingChanged();
    void PrefDataUpdated();
    void globalDestroyed();

signals:
    // A view window was made and shown.
    void SigNewViewCreated(CGraphicView* view);
    // A view window is closing: hidden, still in the list.
    void ViewClosing(CGraphicView* view);

private:
    static bool Listed(const CGraphicView* view, const GroupList* groups);
    static bool ShownNormally(const CGraphicView* view);
    // The caption of one window from its group's number, the molecule's
    // position and the window's number among the group's windows.
    static QString CaptionOf(CGraphicView* view, CMolGroup* group, int viewNumber);
    void UpdateGroupCaptions(CMolGroup* group);

    QList<CGraphicView*> m_Views; // not owned
    CGraphicView* m_ActiveView = nullptr;
    QPointer<CMolecule> m_ActiveMolecule;
    bool m_Arranging = false;
};

// The single view manager, made on first use.
CViewCtrl* GlobalViewCtrl();
// The view manager when it has been made, else null; never makes one.
CViewCtrl* ExistingViewCtrl();
// The atom selection editor of the active view; null without one.
CAtomSelectionWidget* ActiveSelectionEditor();

// Frame geometry of top-level windows, with the fall-backs used where no
// window manager gives frames (the title-bar step becomes 50).
int TitleBarHeight(const QWidget* window);

#endif
