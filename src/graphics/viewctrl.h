#ifndef VELORIX_GRAPHICS_VIEWCTRL_H
#define VELORIX_GRAPHICS_VIEWCTRL_H

#include <QList>
#include <QObject>
#include <QPointer>

class CGraphicView;
class CMolecule;
class CMolGroup;

// The view manager: knows every view window and which one is active, with
// its molecule, which most tools and dialogs ask for. For now there are no
// view windows: only the active molecule and the active window are kept, the
// view refreshes have nothing to refresh, and the window list is empty.
class CViewCtrl : public QObject
{
    Q_OBJECT

public:
    CViewCtrl();

    // The molecule of the active view window, or null.
    CMolecule* ActiveMolecule() const { return m_ActiveMolecule.data(); }
    // Called when a view window that shows the molecule becomes active.
    void SetActiveMolecule(CMolecule* molecule);

    // Refreshes every view window that shows the molecule.
    void RefreshViews(CMolecule* molecule, bool rebuild, bool fit);
    // Whether some view window of the molecule shows R/S and E/Z labels.
    bool StereochemistryShown(const CMolecule* molecule) const;
    // Whether the molecule's view window shows results.
    bool ResultsShowing(const CMolecule* molecule) const;
    // The active view window, or null while no view window exists.
    CGraphicView* ActiveView() const { return m_ActiveView; }
    // Makes the window the active one (null: none), with its molecule.
    void SetActiveView(CGraphicView* view, bool onlyIfNotActiveWindow, bool noRaise);
    // The number of view windows whose group is listed (all for none).
    int ViewCount(const QList<CMolGroup*>* groups = nullptr) const;
    // Renews the captions of the group's view windows (every group's for
    // none).
    void UpdateCaptions(CMolGroup* group);
    // The active window when it shows the group, else the first window of
    // the group, made active; null when no window shows the group.
    CGraphicView* ActivateGroupView(CMolGroup* group);
    // Closes and deletes the windows of the listed groups (all for none).
    void CloseViews(const QList<CMolGroup*>* groups);

signals:
    // A view window was made and shown.
    void SigNewViewCreated(CGraphicView* view);
    // A view window is closing: hidden, still in the list.
    void ViewClosing(CGraphicView* view);

private:
    QPointer<CMolecule> m_ActiveMolecule;
    CGraphicView* m_ActiveView = nullptr; // not owned; the windows come later
};

// The single view manager, made on first use.
CViewCtrl* GlobalViewCtrl();

#endif
