#ifndef VELORIX_GRAPHICS_VIEWCTRL_H
#define VELORIX_GRAPHICS_VIEWCTRL_H

#include <QObject>
#include <QPointer>

class CGraphicView;
class CMolecule;

// The view manager: knows every view window and which one is active, with
// its molecule, which most tools and dialogs ask for. For now there are no
// view windows: only the active molecule is kept, and the view refreshes
// have nothing to refresh.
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
    // The active view window; null while there is none.
    CGraphicView* ActiveView() const { return nullptr; }

private:
    QPointer<CMolecule> m_ActiveMolecule;
};

// The single view manager, made on first use.
CViewCtrl* GlobalViewCtrl();

#endif
