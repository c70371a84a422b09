#ifndef VELORIX_DIALOGS_BUILDER_BUILDERDIALOG_H
#define VELORIX_DIALOGS_BUILDER_BUILDERDIALOG_H

#include <QWidget>

#include <array>

class QButtonGroup;
class QCloseEvent;
class QToolButton;
class QVBoxLayout;
class TAccel;

// The builder's tool palette: toggle buttons for the builder's modes, a
// preview of the current fragment and buttons for a few molecule commands.
// It keeps no builder state: every mode button runs the main window's
// builder action, and the palette mirrors that action's mode and fragment.
// One instance, through GlobalBuilderDialog.
class RBuilderDialog : public QWidget
{
    Q_OBJECT

public:
    // Mode buttons: id 0 is the hidden "none", pressed for modes without a
    // button here.
    enum { ModeButtonCount = 15 };

    RBuilderDialog(QWidget* parent, const char* name);

    bool IsBuilt() const { return m_Built; }
    bool ShownOnce() const { return m_ShownOnce; }
    QToolButton* ModeButton(int id) const;
    QToolButton* FragmentButton() const { return m_Fragment; }
    // The palette's copy of the main window's shortcuts.
    TAccel* Accelerators() const { return m_Accel; }
    // Showing builds when needed, updates, and puts the palette beside the
    // main window when its stored position is off the desktop.
    void setVisible(bool visible) override;

public slots:
    void Update();
    void buttonSelectedSlot(int id);
    void centerSlot();
    void cleanSlot();
    void cleanUp() {}
    void fragmentSlot();
    void globalDestroyed();
    void helpSlot();
    void LoadIcons();
    void LoadPrefs();
    void newSlot();
    void rebondSlot();
    void SymmetrizeSlot();
    void UpdateFragment();
    void GeneralSelection_NoneSlot();
    void GeneralSelection_AllSlot();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Build();
    QToolButton* MakeToolButton(const char* name, const char* tip, bool toggle);
    // The stored position lies on the available desktop.
    static bool StoredPositionUsable(int x, int y);

    std::array<QToolButton*, ModeButtonCount> m_ModeButtons{};
    QButtonGroup* m_Group = nullptr;
    QToolButton* m_Fragment = nullptr;
    // "new", "center", "rebond", "clean", "symmetry", "help",
    // "generalselection_none", "generalselection_all".
    std::array<QToolButton*, 8> m_PlainButtons{};
    int m_Spacing = 5;
    bool m_Updating = false;
    bool m_Built = false;
    bool m_ShownOnce = false;
    QVBoxLayout* m_MainLayout = nullptr;
    TAccel* m_Accel = nullptr;
};

// The single builder palette, made on first use.
RBuilderDialog* GlobalBuilderDialog();
// The palette when it has been made, else null; never makes one.
RBuilderDialog* ExistingBuilderDialog();

#endif
