#ifndef VELORIX_MAIN_ACTIONS_BUILDERACTION_H
#define VELORIX_MAIN_ACTIONS_BUILDERACTION_H

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>

class CAbstractFragDialog;
class CCustomFragmentDialog;
class CFragment;
class CFragmentDialog;
class CPeriodicTable;
class QAction;
class QActionGroup;
class QMenu;
class QToolBar;
class RBioFragDialog;
class TAction;
class TComboBox;

// The builder tools of the main window: what a click in a molecule view does
// (place a fragment, modify a bond, angle or dihedral, inquire, add valence,
// delete or invert about an atom, select atoms), the fragment palettes behind
// the fragment tools, the builder's current fragment and the fragment combo
// box. Choosing a tool sets the program-wide default action mode; Update makes
// the tool that is on follow the active molecule's mode. One instance, owned
// by the main window.
class CBuilderAction : public QObject
{
    Q_OBJECT

public:
    enum BuilderTool {
        NoTool = 0,
        AddValenceTool = 1,
        AngleTool = 2,
        BiologicalsTool = 3,
        BondTool = 4,
        CustomTool = 5,
        DeleteAtomTool = 6,
        InvertAtomTool = 7,
        DihedralTool = 8,
        ElementsTool = 9,
        HelpTool = 10,
        InquireTool = 11,
        RgroupsTool = 12,
        RingsTool = 13,
        ShowDialogTool = 14,
        PlaceAtCentroidTool = 15,
        ClickSelectionTool = 16,
        RubberbandSelectionTool = 17,
        DeselectAllTool = 18,
        SelectAllTool = 19,
        ToolCount = 20
    };

    CBuilderAction(QObject* parent, const char* name);
    ~CBuilderAction() override;

    void AddToToolBar(QToolBar* toolBar);
    void AddToMenu(QMenu* menu);
    void AddFragmentComboBox(QToolBar* toolBar);

    // The builder's fragment, made on first use.
    CFragment* Fragment();
    // "element", "ring", ... for the current fragment tool; empty otherwise.
    QString FragmentKindName() const;
    // No result window shows the active molecule and no tool is modifying it.
    bool EditingAllowed() const;
    // Switches to a tool without setting the default action mode.
    void SetTool(int tool);
    void SetPalette(CAbstractFragDialog* palette);
    // Custom Fragment; show opens its window on a second click.
    void SelectCustomTool(bool show);

    int CurrentTool() const { return m_CurrentTool; }
    int LastFragmentTool() const { return m_LastFragmentTool; }
    // None for tools not made yet.
    TAction* Action(int tool) const;
    CAbstractFragDialog* CurrentPalette() const;
    // The palette of a fragment tool when it exists.
    CAbstractFragDialog* ExistingPalette(int tool) const;
    TComboBox* FragmentComboBox() const;
    // The "Custom Fragments" window when it exists.
    CCustomFragmentDialog* CustomFragmentDialog() const;
    // The "Custom Fragments" window, made on first use.
    CCustomFragmentDialog* CustomFragmentWindow() { return CustomDialog(); }
    // The custom window is the current palette.
    bool CustomPaletteCurrent() const;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void AddFragmentSubmenu(QMenu* menu);
    QAction* FragmentMenuItem() const; // the first "&Fragment" item made, or none

public slots:
    void None();
    void AddValence();
    void Angle();
    void Bond();
    void DeleteAtom();
    void InvertAtom();
    void Dihedral();
    void Inquire();
    void GeneralSelection_Click();
    void GeneralSelection_Rubberband();
    void Elements();
    void Rgroups();
    void Rings();
    void Biologicals();
    void CustomSlot();
    void ShowDialog();
    void Help();
    void GeneralSelection_None();
    void GeneralSelection_All();
    void Update();
    void LoadIcons();
    void PlaceFragmentAtCentroidSlot();

signals:
    void currentActionChanged();
    void fragmentChanged();

protected slots:
    void loadFragment();
    void LoadFragmentBoxSlot();
    void FragmentSlot(int item);
    void LoadFragmentMenuSlot();
    void CheckFragmentMenuSlot();

private:
    void CreateActions();
    TAction* NewAction(int tool, QObject* parent, const char* name, const char* menuText, const char* text,
                       bool toggle, void (CBuilderAction::*slot)());
    // The switching steps shared by every tool change; false when nothing
    // changed.
    bool SwitchTool(int tool);
    // A tool slot that sets a fixed default action mode.
    void ModeTool(int tool, int mode);
    void FragmentTool(int tool);
    // The palette of a fragment tool, made on first use; none for others.
    CAbstractFragDialog* PaletteOf(int tool);
    // The custom window, made on first use (builderactioncustom.cpp).
    CCustomFragmentDialog* CustomDialog();
    // Makes a palette or, with custom, the custom window current.
    void ChangePalette(CAbstractFragDialog* palette, bool custom);
    // A fragment palette or the custom window is current.
    bool HasPalette() const;

    QPointer<CAbstractFragDialog> m_CurrentPalette;
    QPointer<CPeriodicTable> m_ElementPalette;
    QPointer<RBioFragDialog> m_BioPalette;
    QPointer<CFragmentDialog> m_RgroupPalette;
    QPointer<CFragmentDialog> m_RingPalette;
    QPointer<CCustomFragmentDialog> m_CustomDialog;
    bool m_CustomCurrent = false;
    CFragment* m_Fragment = nullptr;
    std::array<TAction*, ToolCount> m_Actions{};
    QActionGroup* m_ActionGroup = nullptr;
    int m_CurrentTool = NoTool;
    int m_LastFragmentTool = ElementsTool;
    bool m_InSlot = false;
    bool m_InUpdate = false;
    QPointer<TComboBox> m_FragmentComboBox;
    QPointer<QAction> m_FragmentMenuItem;
};

#endif
