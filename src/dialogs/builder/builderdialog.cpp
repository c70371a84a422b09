/*
 * Runs the builder palette, a single window of tool buttons that picks the current builder tool,
 * previews the active fragment and forwards commands to the main window. GlobalBuilderDialog()
 * creates it on demand, and its constructor builds buttons, layout and connections once. Clicks on
 * mode buttons go to the main window's CBuilderAction, whose signals come back to Update() and
 * UpdateFragment(), so the checked button follows the tool really in use. The static tables,
 * button arrays and button group share one numbering and must change together. Main window, view
 * and molecule may each be absent, so they are looked up at each use.
 */
#include "dialogs/builder/builderdialog.h"

#include "dialogs/atomlist/atomselectionwidget.h"
#include "dialogs/builder/fragment.h"
#include "dialogs/common/helpdialog.h"
#include "dialogs/preferences/prefdata.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "icons/iconfactory.h"
#include "main/actions/builderaction.h"
#include "main/app/appicon.h"
#include "main/app/gapp.h"
#include "main/window/appwindow.h"
#include "main/window/windowplacement.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/trace.h"
#include "utils/widgets/accel.h"
#include "rbuilder/molecule/symmetrizecommand.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Holds the one palette in a QPointer, which turns null by itself when the palette is deleted, so
// a later GlobalBuilderDialog() call can create a new one.
QPointer<RBuilderDialog>& BuilderDialogInstance()
{
    static QPointer<RBuilderDialog> instance;
    return instance;
}

// Looks the action up afresh on each call and gives null without a main window; callers must
// check.
CBuilderAction* MainBuilderAction()
{
    AppWindow* window = ExistingAppWindow();
    return window ? window->BuilderAction() : nullptr;
}

// A null tip means no tool tip is set. The name becomes the button's object name, while the icon
// is looked up separately by LoadIcons().
struct ButtonEntry
{
    const char* name;
    const char* tip;
    const char* icon;
};

// Mode buttons by id.
const ButtonEntry ModeEntries[RBuilderDialog::ModeButtonCount] = {
    {"none", nullptr, nullptr},
    {"element", "Element Fragment", "element"},
    {"custom", "Custom Fragment", "custom"},
    {"rings", "Ring Fragment", "rings"},
    {"rgroups", "R-Group Fragment", "rgroups"},
    {"biologicals", "Biological Fragment", "biologicals"},
    {"bond", "Modify Bond", "bond"},
    {"angle", "Modify Angle", "angle"},
    {"dihedral", "Modify Dihedral", "dihedral"},
    {"inquire", "Inquire", "inquire"},
    {"addvalence", "Add Valence", "addvalence"},
    {"deleteatom", "Delete Atom", "deleteatom"},
    {"angletwist", "Invert About Atom", "angletwist"},
    {"generalselection_click", "Select Atoms by Clicking", "select_c"},
    {"generalselection_rubberband", "Select Atoms by Rubberband", "select_r"},
};

// The order is shared with plainSlots and the layout rows in Build(), and the first five entries
// also with ToolButtonId. Moving an entry here alone would give a button another button's action.
const ButtonEntry PlainEntries[8] = {
    {"new", "New", "new"},
    {"center", "Center", "center"},
    {"rebond", "Rebond", "rebond"},
    {"clean", "Clean", "clean"},
    {"symmetry", "Symmetrize", "symmetry"},
    {"help", "Builder Help", "help"},
    {"generalselection_none", "Deselect All Atoms", "select_n"},
    {"generalselection_all", "Select All Atoms", "select_a"},
};
enum ToolButtonId { NewButton, CenterButton, RebondButton, CleanButton, SymmetryButton };

// The palette button of each builder tool; 0 for tools without one.
int ButtonForTool(int tool)
{
    // The result is used as an index into m_ModeButtons, so it must stay below ModeButtonCount. 0
    // is the hidden "none" button: checking it in the exclusive group clears the visible ones.
    switch (tool) {
    case CBuilderAction::ElementsTool: return 1;
    case CBuilderAction::CustomTool: return 2;
    case CBuilderAction::RingsTool: return 3;
    case CBuilderAction::RgroupsTool: return 4;
    case CBuilderAction::BiologicalsTool: return 5;
    case CBuilderAction::BondTool: return 6;
    case CBuilderAction::AngleTool: return 7;
    case CBuilderAction::DihedralTool: return 8;
    case CBuilderAction::InquireTool: return 9;
    case CBuilderAction::AddValenceTool: return 10;
    case CBuilderAction::DeleteAtomTool: return 11;
    case CBuilderAction::InvertAtomTool: return 12;
    case CBuilderAction::ClickSelectionTool: return 13;
    case CBuilderAction::RubberbandSelectionTool: return 14;
    default: return 0;
    }
}

bool IsFragmentTool(int tool)
{
    // These are the tools behind mode buttons 1 to 5, the ones for which the preview button is
    // active.
    return tool == CBuilderAction::ElementsTool || tool == CBuilderAction::CustomTool
           || tool == CBuilderAction::RingsTool || tool == CBuilderAction::RgroupsTool
           || tool == CBuilderAction::BiologicalsTool;
}

int PixelsForSizeCode(int code)
{
    static const int pixels[] = {16, 24, 32, 48};
    // Code 2 gives 32 pixels; a code outside 0 to 3, such as -1 or 4, falls back to 16.
    return code >= 0 && code < 4 ? pixels[code] : 16;
}

} // namespace

RBuilderDialog* ExistingBuilderDialog()
{
    // Never creates the palette, so the result is null before the first GlobalBuilderDialog() call
    // and after the palette is deleted.
    return BuilderDialogInstance();
}

RBuilderDialog* GlobalBuilderDialog()
{
    QPointer<RBuilderDialog>& instance = BuilderDialogInstance();
    if (instance)
        return instance;
    static int callDepth = 0;
    // Widgets need a QApplication; with only a QCoreApplication, or none at all, the caller gets
    // null.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    qCDebug(VelorixTrace, "Creating RBuilderDialog");
    if (callDepth != 0)
        qWarning("ASSERT: \"%s\" in %s (%d)", "callDepth == 0", __FILE__, __LINE__);
    // The instance is recorded only after the constructor returns, so a nested call from inside it
    // would not find the palette and would start a second one. The counter exists to report that;
    // nothing run by the constructor may call this function.
    ++callDepth;
    auto* palette = new RBuilderDialog(GApp::NewHiddenParent(), "builder_dialog");
    --callDepth;
    instance = palette;
    // The palette is gone by the time its destroyed() arrives: no member of
    // it may run then.
    QObject::connect(
        palette, &QObject::destroyed, [] { qCDebug(VelorixTrace, "Destroying RBuilderDialog"); });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, palette, &RBuilderDialog::cleanUp);
    return palette;
}

RBuilderDialog::RBuilderDialog(QWidget* parent, const char* name)
    : QWidget(parent)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    // The preference is read only here, at construction; LoadPrefs() takes over a changed position
    // but not this flag.
    if (GlobalPrefData()->record.m_BuilderOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    if (name)
        setObjectName(QLatin1String(name));
    setWindowTitle(QStringLiteral("Builder"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Build();
    m_Accel = new TAccel(this, "view_accel");
    if (AppWindow* window = ExistingAppWindow())
        window->AddAccelerators(m_Accel);
    setWindowIcon(AppIcon(3));
}

QToolButton* RBuilderDialog::ModeButton(int id) const
{
    // Id 0 is valid and returns the hidden "none" button; ids outside the range give null.
    return id >= 0 && id < ModeButtonCount ? m_ModeButtons[size_t(id)] : nullptr;
}

QToolButton* RBuilderDialog::MakeToolButton(const char* name, const char* tip, bool toggle)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (toggle) {
        button->setCheckable(true);
        button->setAutoRaise(true);
    }
    if (tip)
        button->setToolTip(QLatin1String(tip));
    return button;
}

void RBuilderDialog::Build()
{
    // The constructor already calls this, and several slots call it again; the guard turns those
    // calls into no-ops, so buttons and connections are never doubled.
    if (m_Built)
        return;
    m_Group = new QButtonGroup(this);
    m_Group->setObjectName(QStringLiteral("bgroup"));
    m_Group->setExclusive(true);
    // idClicked() is sent for clicks but not for setChecked(), so Update() can move the check mark
    // without choosing the tool a second time.
    connect(m_Group, &QButtonGroup::idClicked, this, &RBuilderDialog::buttonSelectedSlot);
    for (int id = 0; id < ModeButtonCount; ++id) {
        QToolButton* button = MakeToolButton(ModeEntries[id].name, ModeEntries[id].tip, true);
        // The group id equals the array index and the row in ModeEntries; buttonSelectedSlot() and
        // ButtonForTool() rely on that.
        m_Group->addButton(button, id);
        m_ModeButtons[size_t(id)] = button;
    }
    m_ModeButtons[0]->hide();
    m_Fragment = MakeToolButton("active_fragment", nullptr, false);
    m_Fragment->setFixedSize(100, 65);
    m_Fragment->setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(m_Fragment, &QToolButton::clicked, this, &RBuilderDialog::fragmentSlot);
    using Slot = void (RBuilderDialog::*)();
    // One slot per row of PlainEntries, in the same order: index 3 is "clean" and runs
    // cleanSlot().
    const Slot plainSlots[8] = {&RBuilderDialog::newSlot, &RBuilderDialog::centerSlot, &RBuilderDialog::rebondSlot,
                                &RBuilderDialog::cleanSlot, &RBuilderDialog::SymmetrizeSlot, &RBuilderDialog::helpSlot,
                                &RBuilderDialog::GeneralSelection_NoneSlot, &RBuilderDialog::GeneralSelection_AllSlot};
    for (int i = 0; i < 8; ++i) {
        m_PlainButtons[size_t(i)] = MakeToolButton(PlainEntries[i].name, PlainEntries[i].tip, false);
        connect(m_PlainButtons[size_t(i)], &QToolButton::clicked, this, plainSlots[i]);
    }

    m_MainLayout = new QVBoxLayout(this);
    m_MainLayout->setObjectName(QStringLiteral("main_layout"));
    m_MainLayout->setContentsMargins(5, 5, 5, 5);
    m_MainLayout->setSpacing(5);
    auto row = [this](const char* name) {
        auto* layout = new QHBoxLayout;
        layout->setObjectName(QLatin1String(name));
        layout->setSpacing(m_Spacing);
        m_MainLayout->addLayout(layout);
        return layout;
    };
    auto fill = [](QHBoxLayout* layout, std::initializer_list<QWidget*> widgets) {
        for (QWidget* widget : widgets)
            layout->addWidget(widget);
    };
    const auto& m = m_ModeButtons;
    const auto& p = m_PlainButtons;
    fill(row("r1_layout"), {m[0], m[1], m[2]});
    fill(row("r2_layout"), {m[3], m[4], m[5]});
    QHBoxLayout* preview = row("r3_layout");
    // Keeps the row at least 65 pixels high, the fixed height of the preview button.
    preview->addStrut(65);
    preview->addStretch();
    preview->addWidget(m_Fragment);
    preview->addStretch();
    fill(row("r4_layout"), {m[6], m[7], m[8]});
    fill(row("r5_layout"), {m[9], m[10], m[11]});
    fill(row("r6_layout"), {m[12], m[13], m[14]});
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("hline"));
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    m_MainLayout->addWidget(line);
    fill(row("r7_layout"), {p[0], p[1], p[2]});
    QHBoxLayout* last = row("r8_layout");
    fill(last, {p[3], p[4], p[5]});
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(m_Spacing);
    fill(bottom, {p[6], p[7]});
    m_MainLayout->addLayout(bottom);
    // Rows 8 and 9 share one name.
    bottom->setObjectName(QStringLiteral("r8_layout"));

    // The palette follows tool and fragment changes by signal only if the main window exists at
    // this moment. Each showing also calls Update() directly, through setVisible().
    if (CBuilderAction* builder = MainBuilderAction()) {
        connect(builder, &CBuilderAction::currentActionChanged, this, &RBuilderDialog::Update);
        connect(builder, &CBuilderAction::fragmentChanged, this, &RBuilderDialog::UpdateFragment);
    }
    connect(GlobalIconFactory(), &IconFactory::sizeChanged, this, &RBuilderDialog::LoadIcons);
    connect(GlobalPrefData(), &CPrefData::dataUpdated, this, &RBuilderDialog::LoadPrefs);
    // Must be set before the two calls below, because LoadIcons() returns at once while it is
    // false and the palette would stay without icons and without its fixed size.
    m_Built = true;
    LoadPrefs();
    LoadIcons();
}

void RBuilderDialog::LoadIcons()
{
    if (!m_Built)
        return;
    // With the layout switched off, changing the icons one by one does not lay the window out
    // again each time. It has to be on again and activated before sizeHint() is read, or the fixed
    // size would not match the new icons.
    m_MainLayout->setEnabled(false);
    IconFactory* icons = GlobalIconFactory();
    const int pixels = PixelsForSizeCode(icons->SizeCodeForUse(IconFactory::PaletteUse));
    auto apply = [&](QToolButton* button, const char* icon) {
        const QString name = QLatin1String(icon);
        button->setIconSize(QSize(pixels, pixels));
        button->setIcon(icons->makeIconSet(IconFactory::ToolUse, IconFactory::PaletteUse, name, name));
    };
    // Starts at 1 because the hidden button has no icon name.
    for (int id = 1; id < ModeButtonCount; ++id)
        apply(m_ModeButtons[size_t(id)], ModeEntries[id].icon);
    for (int i = 0; i < 8; ++i)
        apply(m_PlainButtons[size_t(i)], PlainEntries[i].icon);
    m_MainLayout->setEnabled(true);
    m_MainLayout->activate();
    updateGeometry();
    setFixedSize(sizeHint());
}

void RBuilderDialog::buttonSelectedSlot(int id)
{
    CBuilderAction* builder = MainBuilderAction();
    if (!builder)
        return;
    using Slot = void (CBuilderAction::*)();
    // Indexed by button id, so id 3 calls Rings(). The two null entries are id 0, which does
    // nothing, and id 2, which needs an argument and is handled separately below.
    static const Slot modeActions[ModeButtonCount] = {
        nullptr, &CBuilderAction::Elements, nullptr, &CBuilderAction::Rings, &CBuilderAction::Rgroups,
        &CBuilderAction::Biologicals, &CBuilderAction::Bond, &CBuilderAction::Angle, &CBuilderAction::Dihedral,
        &CBuilderAction::Inquire, &CBuilderAction::AddValence, &CBuilderAction::DeleteAtom,
        &CBuilderAction::InvertAtom, &CBuilderAction::GeneralSelection_Click,
        &CBuilderAction::GeneralSelection_Rubberband};
    if (id == 2) {
        builder->SelectCustomTool(true);
        return;
    }
    if (id <= 0 || id >= ModeButtonCount)
        return;
    if (const Slot action = modeActions[id])
        (builder->*action)();
}

void RBuilderDialog::Update()
{
    // The second test stops a nested run, should something called below signal a tool change that
    // leads back here.
    if (!m_Built || m_Updating)
        return;
    m_Updating = true;
    CViewCtrl* views = ExistingViewCtrl();
    CGraphicView* view = views ? views->ActiveView() : nullptr;
    CMolecule* molecule = views ? views->ActiveMolecule() : nullptr;
    // False without a view, without a molecule or with an empty one, which greys out Center,
    // Clean, Rebond and Symmetrize. A missing molecule still counts as not being modified, so it
    // does not by itself disable the mode buttons.
    const bool hasAtoms = view && molecule && molecule->GetAtomList()->Count() > 0;
    const bool notModifying = !molecule || !molecule->IsModifying();
    const bool results = views && views->ResultsShowing(molecule);
    for (QToolButton* button : m_ModeButtons)
        button->setEnabled(notModifying && !results);
    // Has to follow the loop, which has just disabled this button if results are showing: Inquire
    // stays usable then and is blocked only while the molecule is being modified.
    m_ModeButtons[9]->setEnabled(notModifying);
    m_PlainButtons[CenterButton]->setEnabled(hasAtoms);
    for (int i : {CleanButton, RebondButton, SymmetryButton})
        m_PlainButtons[size_t(i)]->setEnabled(hasAtoms && notModifying && !results);
    // The check mark is taken from the builder's current tool rather than from the last click, so
    // it is also right when the tool was changed elsewhere.
    if (CBuilderAction* builder = MainBuilderAction())
        m_ModeButtons[size_t(ButtonForTool(builder->CurrentTool()))]->setChecked(true);
    UpdateFragment();
    m_Updating = false;
}

void RBuilderDialog::UpdateFragment()
{
    CBuilderAction* builder = MainBuilderAction();
    if (!builder || !m_Fragment)
        return;
    // Everything is cleared first, so the early returns below leave an empty button and not the
    // previous fragment's picture, text or tip.
    m_Fragment->setToolTip(QString());
    const bool fragmentMode = IsFragmentTool(builder->CurrentTool());
    m_Fragment->setEnabled(fragmentMode);
    m_Fragment->setIcon(QIcon());
    m_Fragment->setText(QString());
    if (!fragmentMode)
        return;
    CFragment* fragment = builder->Fragment();
    if (!fragment)
        return;
    m_Fragment->setToolTip(fragment->GetName());
    const QPixmap picture = fragment->GetPixmap();
    if (!picture.isNull()) {
        // Set again each time, since an earlier fragment without a picture may have left the
        // button in text mode.
        m_Fragment->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // Limits width and height separately to the button's 100 by 65: a picture of 200 by 60
        // gets an icon size of 100 by 60, one of 40 by 40 keeps its own.
        m_Fragment->setIconSize(picture.size().boundedTo(m_Fragment->size()));
        m_Fragment->setIcon(QIcon(picture));
    } else {
        m_Fragment->setToolButtonStyle(Qt::ToolButtonTextOnly);
        m_Fragment->setText(fragment->GetLabel());
    }
}

void RBuilderDialog::fragmentSlot()
{
    if (CBuilderAction* builder = MainBuilderAction())
        builder->ShowDialog();
}

void RBuilderDialog::newSlot()
{
    Build();
    if (AppWindow* window = ExistingAppWindow())
        window->NewMolGroup();
}

void RBuilderDialog::centerSlot()
{
    Build();
    if (AppWindow* window = ExistingAppWindow())
        window->CenterView();
}

// Rebond and Clean act through the main window's Edit menu group, so that
// they keep its enabled checks.
void RBuilderDialog::rebondSlot()
{
    Build();
    if (AppWindow* window = ExistingAppWindow())
        window->UpdateBonds();
}

void RBuilderDialog::cleanSlot()
{
    Build();
    if (AppWindow* window = ExistingAppWindow())
        window->Clean();
}

void RBuilderDialog::helpSlot()
{
    Build();
    GlobalHelpDialog()->ShowPage(QStringLiteral("builder"), true, true);
}

void RBuilderDialog::SymmetrizeSlot()
{
    Build();
    // The button's enabled state is only as fresh as the last Update(), so the molecule is looked
    // up and tested again at the click.
    CViewCtrl* views = ExistingViewCtrl();
    CMolecule* molecule = views ? views->ActiveMolecule() : nullptr;
    // A long edit (a placement's clean-up) lets this click through while it
    // holds the molecule's atoms: symmetrizing then would move and add atoms
    // under it and record its half-done state as an undo step.
    if (!molecule || molecule->IsBusy())
        return;
    SymmetrizeStructure(*molecule);
}

void RBuilderDialog::GeneralSelection_NoneSlot()
{
    // Update() never disables the two selection buttons, so a click can come when no selection
    // editor is active; it then does nothing.
    if (CAtomSelectionWidget* editor = ActiveSelectionEditor())
        editor->DeselectAllAtomsSlot();
}

void RBuilderDialog::GeneralSelection_AllSlot()
{
    if (CAtomSelectionWidget* editor = ActiveSelectionEditor())
        editor->SelectAllAtomsSlot();
}

void RBuilderDialog::globalDestroyed()
{
    qCDebug(VelorixTrace, "Destroying RBuilderDialog");
    BuilderDialogInstance() = nullptr;
}

bool RBuilderDialog::StoredPositionUsable(int x, int y)
{
    const QRect area = DesktopAvailableRect();
    // Tests only the top left corner, so the palette may still reach past the edge. QRect::right()
    // is left + width - 1: in an area 1920 wide starting at 0, x = 1918 passes and 1919 does not.
    // A negative coordinate counts as having no stored position.
    return x >= 0 && y >= 0 && x < area.right() && y < area.bottom();
}

// Runs at the end of Build() and again after each preferences update, so an update moves the
// palette back to its stored place, or next to the main window if that place is unusable.
void RBuilderDialog::LoadPrefs()
{
    const CPrefRecord& record = GlobalPrefData()->record;
    if (StoredPositionUsable(record.m_BuilderX, record.m_BuilderY))
        move(record.m_BuilderX, record.m_BuilderY);
    else
        PlaceWidgetNear(this, ExistingAppWindow(), 2 | 4, 0, false, false);
}

void RBuilderDialog::setVisible(bool visible)
{
    // Hiding, or showing a palette that is already visible, goes straight to Qt; the preparation
    // below is only for the step from hidden to visible.
    if (!visible || isVisible()) {
        QWidget::setVisible(visible);
        return;
    }
    Build();
    // Refreshed before the window appears, so that it does not first show button states from an
    // earlier molecule or tool.
    Update();
    const CPrefRecord& record = GlobalPrefData()->record;
    // A usable stored position was already applied by LoadPrefs(), so nothing is moved in that
    // case and the palette reopens where it was last. Otherwise it is placed near the main window
    // at each showing.
    if (!StoredPositionUsable(record.m_BuilderX, record.m_BuilderY))
        PlaceWidgetNear(this, ExistingAppWindow(), 2 | 4, 0, false, false);
    QWidget::setVisible(true);
    setWindowIcon(AppIcon(3));
    m_ShownOnce = true;
}

void RBuilderDialog::closeEvent(QCloseEvent* event)
{
    // Tells the main window about a close made from the palette's own title bar, which it did not
    // start itself.
    if (AppWindow* window = ExistingAppWindow())
        window->ShowBuilder(false);
    QWidget::closeEvent(event);
}
