// The atom selection editor: its window, widgets, molecule binding and the
// mouse modes it puts the view in.

#include "dialogs/atomlist/atomselectionwidget.h"

#include "dialogs/atomlist/atomtageditor.h"
#include "dialogs/common/helpdialog.h"
#include "graphics/view/glviewwidget.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "main/app/appicon.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/beep.h"
#include "utils/validators/intvalidator.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/groupbox.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/sizegrip.h"
#include "utils/widgets/slider.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>

#include <limits>

// Builds the editor window and keeps the widgets, the bound molecule and the view's mouse tool in
// step. BuildWidgets creates the controls and wires them to slots; SetMolecule then binds a
// molecule, whose signals lead back to Refresh or to the mouse mode box. Mode changes travel both
// ways: the box sets the molecule's action through SelectionInViewSlot, and a changed action sets
// the box through MoleculeActionChangedSlot. Ready guards this work, as it needs both finished
// widgets and a living molecule. The selection options have no copy outside their check boxes.
CAtomSelectionWidget::CAtomSelectionWidget(QWidget* parent, const char* name)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    if (name)
        setObjectName(QLatin1String(name));
    setWindowIcon(QIcon(AppIcon(3)));
    setCaption(QString());
    BuildWidgets();
}

// Runs once, from the constructor. Signals are connected only after the widgets have their
// starting values, so setting those up cannot run a slot. The widgets get this window or one
// inside it as parent, and Qt deletes them with it.
void CAtomSelectionWidget::BuildWidgets()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    auto* box = new RGroupBox(tr("<nobr>Select Atoms"), this);
    layout->addWidget(box);
    auto* inner = new QVBoxLayout(box);

    auto* buttons = new QHBoxLayout;
    inner->addLayout(buttons);
    m_SelectAll = new QPushButton(tr("Select All (a)"), box);
    m_SelectNone = new QPushButton(tr("Select None (n)"), box);
    m_SelectGroup = new QPushButton(tr("Select Atom Group"), box);
    m_DeselectGroup = new QPushButton(tr("Deselect Atom Group"), box);
    // Wide enough for the menu indicator beside the text.
    m_SelectGroup->setMinimumWidth(m_SelectGroup->fontMetrics().horizontalAdvance(tr("Select Atom Group      ")));
    m_DeselectGroup->setMinimumWidth(
        m_DeselectGroup->fontMetrics().horizontalAdvance(tr("Deselect Atom Group      ")));
    m_SelectGroupMenu = new QMenu(m_SelectGroup);
    m_DeselectGroupMenu = new QMenu(m_DeselectGroup);
    m_SelectGroup->setMenu(m_SelectGroupMenu);
    m_DeselectGroup->setMenu(m_DeselectGroupMenu);
    for (QPushButton* button : {m_SelectAll, m_SelectNone, m_SelectGroup, m_DeselectGroup})
        buttons->addWidget(button);

    auto* modeRow = new QHBoxLayout;
    inner->addLayout(modeRow);
    modeRow->addWidget(new QLabel(tr("Mouse Selection In View:  "), box));
    m_MouseMode = new TComboBox(box, "mouse_selection_mode");
    // The order must match enum MouseMode, because the box's index is used directly as the mode: 0
    // default, 1 click, 2 rubber band.
    m_MouseMode->insertStringList({tr("Default"), tr("Click Atoms (c)"), tr("Rubberband (r)")});
    modeRow->addWidget(m_MouseMode);
    modeRow->addStretch();

    // One grid, so that the two left boxes share their column's width.
    auto* checks = new QGridLayout;
    inner->addLayout(checks);
    m_ClickDeselection = new QCheckBox(tr("Allow Click Deselection"), box);
    m_ClickDeselection->setChecked(true);
    m_RubberbandDeselection = new QCheckBox(tr("Allow Rubberband Deselection"), box);
    m_AdditiveRubberband = new QCheckBox(tr("Additive Rubberband Selection"), box);
    m_AdditiveRubberband->setChecked(true);
    m_ClearAfterUse = new QCheckBox(tr("Clear Selections After Use"), box);
    m_ClearAfterUse->setChecked(true);
    checks->addWidget(m_ClickDeselection, 0, 0);
    // Column 1 holds no widget; it is only a gap of 20 pixels between the two columns of boxes.
    checks->setColumnMinimumWidth(1, 20);
    checks->addWidget(m_RubberbandDeselection, 0, 2);
    checks->addWidget(m_AdditiveRubberband, 1, 0);
    checks->addWidget(m_ClearAfterUse, 1, 2);
    // The empty column 3 takes up the spare width, so the check boxes stay together at the left
    // when the window is widened.
    checks->setColumnStretch(3, 1);

    auto* growth = new QHBoxLayout;
    inner->addLayout(growth);
    growth->addWidget(new QLabel(tr("Expand Selection:"), box));
    m_Slider = new TSlider(0, 10, 1, 0, Qt::Horizontal, box, "expand_selection_slider");
    m_Slider->setSingleStep(1);
    growth->addWidget(m_Slider, 1);
    growth->addWidget(new QLabel(tr("Up To:"), box));
    // Starts with the same 10 that the slider has as its upper end;
    // ExpandSelectionMaximumRadiusSlot keeps the two equal afterwards.
    m_MaximumRadius = new RInputField(QStringLiteral("10"), box, 5, "Maximum Radius for Expanding Selection",
                                      "expand_selection_maximum");
    m_MaximumRadius->setValidator(
        new RIntValidator(m_MaximumRadius, 0, std::numeric_limits<int>::max(), false, true));
    growth->addWidget(m_MaximumRadius);
    growth->addWidget(new QLabel(tr("Using:"), box));
    m_GrowthMode = new TComboBox(box, "expand_selection_mode");
    // The order must match enum GrowthMode; Refresh, for one, addresses the residue entry by its
    // index, ResidueGrowth = 2.
    m_GrowthMode->insertStringList({tr("Bond"), tr("Distance"), tr("PDB Residue")});
    growth->addWidget(m_GrowthMode);

    m_TagEditor = new CAtomTagEditor(CAtomTagEditor::AtomList, box);
    inner->addWidget(m_TagEditor);

    auto* bottom = new QHBoxLayout;
    layout->addLayout(bottom);
    bottom->addStretch();
    auto* ok = new QPushButton(tr("Ok"), this);
    ok->setObjectName(QStringLiteral("ok_button"));
    auto* help = new QPushButton(tr("Help"), this);
    help->setObjectName(QStringLiteral("help_button"));
    bottom->addWidget(ok);
    bottom->addWidget(help);
    bottom->addStretch();
    bottom->addWidget(new CSizeGrip(this), 0, Qt::AlignBottom);

    connect(m_SelectAll, &QPushButton::clicked, this, &CAtomSelectionWidget::SelectAllAtomsSlot);
    connect(m_SelectNone, &QPushButton::clicked, this, &CAtomSelectionWidget::DeselectAllAtomsSlot);
    // The action's data is the group's index in the molecule's group list, not its position in the
    // menu, since RebuildGroupMenus leaves some groups out.
    connect(m_SelectGroupMenu, &QMenu::triggered, this,
            [this](QAction* action) { SelectAtomGroupSlot(action->data().toInt()); });
    connect(m_DeselectGroupMenu, &QMenu::triggered, this,
            [this](QAction* action) { DeselectAtomGroupSlot(action->data().toInt()); });
    // QComboBox emits activated only for a choice by the user. Code that calls setCurrentIndex
    // must therefore call SelectionInViewSlot itself, as SetMouseSelectionMode does.
    connect(m_MouseMode, QOverload<int>::of(&QComboBox::activated), this, &CAtomSelectionWidget::SelectionInViewSlot);
    connect(m_MaximumRadius, &RInputField::textUpdated, this,
            &CAtomSelectionWidget::ExpandSelectionMaximumRadiusSlot);
    connect(m_GrowthMode, QOverload<int>::of(&QComboBox::activated), this,
            &CAtomSelectionWidget::ExpandSelectionModeSlot);
    // Unlike the boxes' signals, valueChanged also fires when code moves the slider. ResetSlider
    // exists to move it without starting a growth step.
    connect(m_Slider, &QSlider::valueChanged, this, &CAtomSelectionWidget::ExpandSelectionRadiusSlot);
    connect(m_ClickDeselection, &QCheckBox::clicked, this, &CAtomSelectionWidget::AllowDeselectionInView_ClickSlot);
    connect(m_RubberbandDeselection, &QCheckBox::clicked, this,
            &CAtomSelectionWidget::AllowDeselectionInView_RubberbandSlot);
    connect(m_AdditiveRubberband, &QCheckBox::clicked, this,
            &CAtomSelectionWidget::AdditiveRubberbandSelectionSlot);
    connect(m_ClearAfterUse, &QCheckBox::clicked, this, &CAtomSelectionWidget::ClearSelectionsAfterUseSlot);
    connect(help, &QPushButton::clicked, this, &CAtomSelectionWidget::HelpSlot);
    connect(ok, &QPushButton::clicked, this, &CAtomSelectionWidget::OkaySlot);
    connect(m_TagEditor, &CAtomTagEditor::TagsEditedSignal, this, &CAtomSelectionWidget::AtomTagEditorSlot);
    // Set last: until here Ready is false and SetMouseSelectionMode and Refresh do nothing.
    m_Built = true;
}

// The caption goes directly in front of the fixed title with no separator, so a caller has to end
// it with its own space or dash.
void CAtomSelectionWidget::setCaption(const QString& caption)
{
    setWindowTitle(caption + tr("Atom Selection Editor"));
}

CMolecule* CAtomSelectionWidget::Molecule() const
{
    return m_Molecule.data();
}

// The molecule is held by a QPointer, which turns null when the molecule is destroyed, so this
// becomes false without any call to SetMolecule.
bool CAtomSelectionWidget::Ready() const
{
    return m_Built && m_Molecule;
}

CAtomList* CAtomSelectionWidget::Atoms() const
{
    return m_Molecule ? m_Molecule->GetAtomList() : nullptr;
}

// Binds another molecule, or none when null. Only the links are changed here: the marks and
// entries in the previous molecule's atoms are left as they are.
void CAtomSelectionWidget::SetMolecule(CMolecule* molecule)
{
    // Without this the previous molecule would go on refreshing the editor, and binding the same
    // molecule twice would run each slot twice per signal.
    for (const QMetaObject::Connection& connection : m_MoleculeConnections)
        disconnect(connection);
    m_MoleculeConnections.clear();
    m_Molecule = molecule;
    m_AtomList = molecule ? molecule->GetAtomList() : nullptr;
    // The centre was an atom of the previous molecule, so comparing it with atoms of the new one
    // would mean nothing.
    m_DistanceCentre = nullptr;
    if (molecule) {
        m_MoleculeConnections.push_back(
            connect(molecule, &CMolecule::signalUpdate, this, &CAtomSelectionWidget::MoleculeUpdatedSlot));
        m_MoleculeConnections.push_back(connect(molecule, &CMolecule::currentActionChanged, this,
                                                &CAtomSelectionWidget::MoleculeActionChangedSlot));
        if (m_AtomList)
            m_MoleculeConnections.push_back(connect(m_AtomList.data(), &CAtomList::SelectionChangedSignal, this,
                                                    &CAtomSelectionWidget::SelectionChangedSlot));
    }
    if (m_Built)
        m_TagEditor->SetMolecule(molecule);
    Refresh();
}

void CAtomSelectionWidget::MoleculeUpdatedSlot()
{
    Refresh();
}

void CAtomSelectionWidget::SelectionChangedSlot(const BRUtil_UniqueID& client)
{
    // Announce sends this editor's own m_ID, so its own changes are skipped here and only those of
    // other clients cause a refresh. Code that calls Announce has to update the editor's widgets
    // itself.
    if (client != m_ID)
        Refresh();
}

void CAtomSelectionWidget::Refresh()
{
    if (!Ready())
        return;
    RebuildGroupMenus();
    ShowTags();
    // Growth by residues can only be chosen while the atoms carry PDB data, so this is checked
    // again at each refresh.
    m_GrowthMode->setSelectable(ResidueGrowth, Atoms()->HasPDBData());
    m_Molecule->UpdateViews(false, false);
}

// Needs a bound molecule, as the atom list is used without a null check; Refresh makes sure of
// that. With 10 atoms and groups of 0, 4 and 10 atoms, only the second group gets an entry, and
// that entry carries the index 1.
void CAtomSelectionWidget::RebuildGroupMenus()
{
    m_SelectGroupMenu->clear();
    m_DeselectGroupMenu->clear();
    const CAtomList* atoms = Atoms();
    const CAtomGroupList& groups = atoms->GetGroups();
    for (int i = 0; i < groups.GroupCount(); ++i) {
        // A group of no atom or of every atom selects nothing that "None"
        // or "All" would not.
        const int count = groups[std::size_t(i)].CountAtoms(atoms);
        if (count < 1 || count >= atoms->Count())
            continue;
        const QString name = groups[std::size_t(i)].GetName();
        m_SelectGroupMenu->addAction(name)->setData(i);
        m_DeselectGroupMenu->addAction(name)->setData(i);
    }
    // When every group was left out, the button is disabled rather than opening an empty menu.
    m_SelectGroup->setEnabled(!m_SelectGroupMenu->isEmpty());
    m_DeselectGroup->setEnabled(!m_DeselectGroupMenu->isEmpty());
}

int CAtomSelectionWidget::MouseSelectionMode() const
{
    return m_MouseMode ? m_MouseMode->currentIndex() : 0;
}

// Ignores a mode outside 0 to 2. The box is set before the slot runs, because SelectionInViewSlot
// takes the mode from the box.
void CAtomSelectionWidget::SetMouseSelectionMode(int mode)
{
    if (!m_Built || mode < DefaultMouseMode || mode > RubberbandMouseMode)
        return;
    m_MouseMode->setCurrentIndex(mode);
    SelectionInViewSlot();
}

// False without a molecule, even while the box shows click mode.
bool CAtomSelectionWidget::ClickSelectionActive() const
{
    return Ready() && MouseSelectionMode() == ClickMouseMode;
}

bool CAtomSelectionWidget::RubberbandSelectionActive() const
{
    return Ready() && MouseSelectionMode() == RubberbandMouseMode;
}

// Like the three getters below, reads the check box at the moment of the call, so a change by the
// user counts from the next use on. Gives false before the box exists.
bool CAtomSelectionWidget::ClearSelectionsAfterUse() const
{
    return m_ClearAfterUse && m_ClearAfterUse->isChecked();
}

bool CAtomSelectionWidget::ClickDeselectionAllowed() const
{
    return m_ClickDeselection && m_ClickDeselection->isChecked();
}

bool CAtomSelectionWidget::RubberbandDeselectionAllowed() const
{
    return m_RubberbandDeselection && m_RubberbandDeselection->isChecked();
}

bool CAtomSelectionWidget::AdditiveRubberband() const
{
    return m_AdditiveRubberband && m_AdditiveRubberband->isChecked();
}

// Turns the box's mode into the molecule's action. In default mode an action is ended only if it
// is one of the two selection tools; another tool that is running is left alone.
void CAtomSelectionWidget::SelectionInViewSlot()
{
    if (!Ready())
        return;
    Redraw();
    CMolecule* molecule = m_Molecule.data();
    const int mode = MouseSelectionMode();
    if (mode == ClickMouseMode)
        molecule->SetAction(CMolecule::ClickSelectionAction, false);
    else if (mode == RubberbandMouseMode)
        molecule->SetAction(CMolecule::RubberBandSelectionAction, false);
    else if (molecule->CurrentActionMode() == CMolecule::ClickSelectionAction
             || molecule->CurrentActionMode() == CMolecule::RubberBandSelectionAction)
        // Forced: the tool being ended is this editor's own, and a molecule
        // whose view is not the active one must not stay in it either.
        molecule->SetAction(CMolecule::DefaultAction, true);
}

// Follows a tool change made elsewhere. If another tool starts during click mode, the action maps
// to default, the box goes from 1 to 0, and SelectionInViewSlot leaves the new tool running.
void CAtomSelectionWidget::MoleculeActionChangedSlot()
{
    if (!Ready())
        return;
    const int action = m_Molecule->CurrentActionMode();
    const int mode = action == CMolecule::ClickSelectionAction        ? ClickMouseMode
                     : action == CMolecule::RubberBandSelectionAction ? RubberbandMouseMode
                                                                      : DefaultMouseMode;
    // Also stops a loop: a change that began in the box finds box and action already equal here.
    if (mode != MouseSelectionMode()) {
        m_MouseMode->setCurrentIndex(mode);
        SelectionInViewSlot();
    }
}

void CAtomSelectionWidget::ExpandSelectionMaximumRadiusSlot()
{
    if (!Ready())
        return;
    bool valid = false;
    const int maximum = m_MaximumRadius->text().trimmed().toInt(&valid);
    // The maximum must lie above the minimum, or the slider could not move. Text that does not fit
    // an int, such as 3000000000, fails the conversion and is refused as well.
    if (valid && maximum > m_Slider->minimum()) {
        // A range that excludes the current value makes Qt pull the value in and emit
        // valueChanged: at 8, a new maximum of 5 moves the slider to 5 and runs
        // ExpandSelectionRadiusSlot.
        m_Slider->setRange(m_Slider->minimum(), maximum);
        return;
    }
    Beep();
    m_MaximumRadius->setText(QString::number(m_Slider->maximum()));
}

void CAtomSelectionWidget::HelpSlot()
{
    GlobalHelpDialog()->ShowPage(QStringLiteral("dialogs/atomgeneralselectioneditor"), true, true);
}

// Uses close() and not hide(), since only close() goes through closeEvent, which ends the
// selection tool.
void CAtomSelectionWidget::OkaySlot()
{
    close();
}

// The check boxes are read when they matter.
void CAtomSelectionWidget::AllowDeselectionInView_ClickSlot() {}
void CAtomSelectionWidget::AllowDeselectionInView_RubberbandSlot() {}
void CAtomSelectionWidget::AdditiveRubberbandSelectionSlot() {}
void CAtomSelectionWidget::ClearSelectionsAfterUseSlot() {}

void CAtomSelectionWidget::setVisible(bool visible)
{
    // The size is set on the first showing only, so a size the user chose later survives hiding
    // and showing again.
    if (visible && !m_ShownBefore) {
        m_ShownBefore = true;
        resize(minimumSizeHint());
    }
    QWidget::setVisible(visible);
    if (visible)
        SetMouseSelectionMode(m_ShownMouseMode);
}

// Returns the view to the default mode before the window goes, so that no selection tool stays
// active without its editor.
void CAtomSelectionWidget::closeEvent(QCloseEvent* event)
{
    SetMouseSelectionMode(DefaultMouseMode);
    event->accept();
}

// With signals blocked, ExpandSelectionRadiusSlot does not run. Qt still limits the value to the
// slider's range.
void CAtomSelectionWidget::ResetSlider(int value)
{
    const QSignalBlocker quiet(m_Slider);
    m_Slider->setValue(value);
}

void CAtomSelectionWidget::Announce()
{
    if (m_Molecule)
        m_Molecule->GetAtomList()->EmitSelectionChanged(m_ID);
}

// Redraws the active view, which need not be one that shows the bound molecule. Does nothing when
// there is no active view or it has no GL view.
void CAtomSelectionWidget::Redraw()
{
    CGraphicView* view = GlobalViewCtrl()->ActiveView();
    if (CGLViewWidget* glView = view ? view->CurrentGLView() : nullptr)
        glView->Refresh(false);
}
