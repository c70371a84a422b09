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
};

// The single main window, made on first use.
AppWindow* GlobalAppWindow();
// Deletes the main window when there is one.
void DestroyGlobalAppWindow();

#endif
