#ifndef VELORIX_MAIN_APPWINDOW_H
#define VELORIX_MAIN_APPWINDOW_H

#include <QMainWindow>

// The program's main window. For now only the frame that the menus, the tool
// bars and the view area will fill.
class AppWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit AppWindow(QWidget* parent = nullptr);

    // Refreshes the enabled state of the menu commands and tool buttons
    // from the active molecule (undo, redo, tools, job commands); the menus
    // come with the main window's actions.
    void UpdateActions();

    // Shows a text in the status bar, for timeout milliseconds when it is 0
    // or more, else until the next message; an empty text clears it. Painted
    // at once, since the callers are busy with long work.
    void StatusMessage(const QString& text, int timeout = -1);
};

// The single main window, made on first use.
AppWindow* GlobalAppWindow();
// Deletes the main window when there is one.
void DestroyGlobalAppWindow();
// The main window when it has been made, else null (tests, tools); never
// makes one. For services that only show something when there is a window.
AppWindow* ExistingAppWindow();

#endif
