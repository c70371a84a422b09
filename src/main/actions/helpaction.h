#ifndef VELORIX_MAIN_ACTIONS_HELPACTION_H
#define VELORIX_MAIN_ACTIONS_HELPACTION_H

#include <QObject>

class QAction;
class QMenu;
class TAccel;

// The Help menu: the program's own help pages, the engine's help run as a
// job, the about window and the tips window. One instance, a child of the
// main window; it has no tool-bar entries.
class CHelpAction : public QObject
{
    Q_OBJECT

public:
    CHelpAction(QObject* parent, const char* name);

    void AddToMenu(QMenu* menu);
    void AddAccelerators(TAccel* accelerators);

    QAction* Action(const char* objectName) const;

public slots:
    void AboutApp();
    // The second engine has no help here.
    void Orlex();
    void AppHelpSlot();
    void Korvane();
    void LoadIcons();
    // What is new: their entries are never made, so these do nothing.
    void NewInAppSlot();
    void NewInOrlexSlot();
    void Tips();
    void Update();

private:
    QAction* NewAction(const char* objectName, const char* menuText, const char* toolTip,
                       void (CHelpAction::*slot)());
    static bool Usable(const QAction* action);

    QAction* m_About = nullptr;
    QAction* m_AppHelp = nullptr;
    QAction* m_Tips = nullptr;
    QAction* m_Korvane = nullptr;
    QAction* m_NewInApp = nullptr;   // never made
    QAction* m_NewInOrlex = nullptr; // never made
};

#endif
