#ifndef VELORIX_MAIN_WINDOW_APPWINDOW_H
#define VELORIX_MAIN_WINDOW_APPWINDOW_H

#include "dialogs/common/fileopeninfo.h"

#include <QMainWindow>
#include <QStringList>
#include <functional>

class CBuilderAction;
class CBuilderData;
class CFileAction;
class CWindowAction;
class CCalcAction;
class CEditAction;
class CFragmentViewBox;
class CGraphicView;
class CHelpAction;
class CResultAction;
class CViewAction;
class QMenu;
class QDragEnterEvent;
class QMimeData;
class TAccel;

// The program's single main window: menu bar, tool bars, bold status bar and
// the builder's fragment preview box. It owns the menu-action groups, takes
// files dropped from the desktop and keeps its geometry and tool-bar layout
// in the preferences. Groups that are not built yet are absent: what would
// go to them does nothing.
class AppWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit AppWindow(Qt::WindowFlags flags = Qt::WindowFlags());

    // Refreshes the enabled state of the groups' commands.
    void UpdateActions();
    // Lets the groups add their shortcuts to another window's set.
    void AddAccelerators(TAccel* accelerators);

    // Shows a text in the status bar, for timeout milliseconds when it is 0
    // or more, else until the next message; an empty text clears it. Painted
    // at once, since the callers are busy with long work; user input waits.
    void StatusMessage(const QString& text, int timeout = -1);

    // Loads through the File menu (false without one); file type 0 lets the
    // name decide, target is the File menu's load target code.
    bool LoadFile(const QString& name, CFileOpenInfo info, int fileType, int target);
    bool LoadAndPrint(const QString& name, CFileOpenInfo info, int fileType, int target);
    // A name without extension takes ".kjf", else ".com", when such a file
    // exists.
    static void AddInputFileExtension(QString& name);
    // Called by the view manager with the newly active view window.
    void ActiveViewChanged(CGraphicView* view);

    QSize minimumSizeHint() const override;
    // Showing reads the preferences, greets, and restores the tool bars.
    void setVisible(bool visible) override;
    // The tool-bar menu: one entry per tool bar, "Line Up" and "Default".
    QMenu* createPopupMenu() override;
    // Puts the tool bars of each area in one row.
    void LineUpToolBars();

    CFileAction* FileAction() const { return m_FileAction; }
    CWindowAction* WindowAction() const { return m_WindowAction; }
    CBuilderAction* BuilderAction() const { return m_BuilderAction; }
    CCalcAction* CalcAction() const { return m_CalcAction; }
    CEditAction* EditAction() const { return m_EditAction; }
    CBuilderData* BuilderData() const; // the fragment box's, which placement reads
    CViewAction* ViewAction() const { return m_ViewAction; }
    CHelpAction* HelpAction() const { return m_HelpAction; }
    CResultAction* ResultAction() const { return m_ResultAction; }

public slots:
    void LoadPrefs();
    void ShowBuilder(bool show);
    void NewMolGroup();
    void DefaultToolBarStateSlot();
    void IconSizeChangeSlot();
    // At the application's end: stores the tool-bar layout and the
    // preferences, marks the shutdown and frees the application icons.
    void cleanUp();
    void globalDestroyed();
    void CenterView();
    // The Edit menu's Rebond and Clean, for the builder palette.
    void UpdateBonds();
    void Clean();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildMenuBar();
    void BuildToolBars();

    CFragmentViewBox* m_FragmentBox = nullptr;
    CFileAction* m_FileAction = nullptr;
    CWindowAction* m_WindowAction = nullptr;
    int m_DragState = 0;
    CBuilderAction* m_BuilderAction = nullptr;
    CCalcAction* m_CalcAction = nullptr;
    CEditAction* m_EditAction = nullptr;
    CViewAction* m_ViewAction = nullptr;
    CHelpAction* m_HelpAction = nullptr;
    CResultAction* m_ResultAction = nullptr;
};

// The single main window, made on first use.
AppWindow* GlobalAppWindow();
// Deletes the main window when there is one.
void DestroyGlobalAppWindow();
// The main window when it has been made, else null (tests, tools); never
// makes one. For services that only show something when there is a window.
AppWindow* ExistingAppWindow();

// Set once the program has begun to shut down; the program never clears it.
bool AppShuttingDown();
void SetAppShuttingDown();
// Lowers the mark again (for tests, which destroy and remake the main window).
void ForgetAppShuttingDown();

// The local files of a drop in order, symbolic links resolved.
QStringList DroppedFileNames(const QMimeData* data);
// Drags taken: the left button, the right button, or the left with Ctrl.
bool IsFileDropState(int state);
// A window's drag-enter step: accepts a drag in a taken state that carries at
// least one existing file of a known type. Returns the drag's button state,
// kept by the window for its drop.
int AcceptFileDrag(QDragEnterEvent* event);
// Loads dropped files in order, skipping missing ones; once one has loaded,
// target 1 (a single new group) becomes 3 (add to it) and target 4 (a single
// new molecule) becomes 2 (append to it). Returns the number loaded.
int LoadDroppedFiles(const QStringList& names, int target,
                     const std::function<bool(const QString& name, int target)>& load);

#endif
