#ifndef VELORIX_MAIN_ACTIONS_RESULTACTION_H
#define VELORIX_MAIN_ACTIONS_RESULTACTION_H

#include <QObject>

class CGraphicView;
class QAction;
class QMenu;
class QToolBar;
class TAccel;

// The Results menu: one entry per result window of the active view window's
// molecule, enabled by what its result record holds, plus viewing the
// record's file in the editor and following a growing output file. The
// view window opens the windows; this group decides when each may open.
// The main window owns it.
class CResultAction : public QObject
{
    Q_OBJECT

public:
    CResultAction(QObject* parent, const char* name);

    void AddToMenu(QMenu* menu);
    void AddToToolBar(QToolBar* toolBar);
    void AddAccelerators(TAccel*) {}
    QAction* Action(const char* objectName) const;

public slots:
    // The second engine's results: off in this configuration.
    void Anneal() {}
    void Chain() {}
    void Charges();
    void IRC_Path();
    void LoadIcons();
    void NMR();
    void UVVIS();
    void Opt();
    void RxnGrid() {}
    void RxnPath() {}
    void Scan();
    void Summary();
    void Surfaces();
    void Trajectory();
    void Update();
    void Vibrations();
    void ViewFile();
    void StreamFile();

private:
    enum Entry {
        SummaryEntry,
        ChargesEntry,
        VibrationsEntry,
        SurfacesEntry,
        ScanEntry,
        IRCPathEntry,
        TrajectoryEntry,
        OptEntry,
        NMREntry,
        UVVISEntry,
        ViewFileEntry,
        StreamFileEntry,
        EntryCount
    };
    // The view window to open an entry's window in: the active one, when
    // the entry is enabled.
    CGraphicView* OpeningView(Entry entry) const;

    QAction* m_Actions[EntryCount] = {};
};

#endif
