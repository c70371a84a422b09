/*
 * Drives a window in which atoms of one bound molecule are picked and given a layer. The slots
 * keep no list of atoms: they read the combo boxes and the slider and hand the values to the
 * molecule. A run starts when setVisible(true) finds m_Active false, and ends in closeSlot, which
 * applies the layer, or in cancelSlot, which does not. Setting the slider back to 0 is more than
 * cosmetic, because a changed value runs setRadiusSlot and so reaches the molecule again.
 */
#include "dialogs/pdb/selectdialog.h"

#include "dialogs/common/helpdialog.h"
#include "dialogs/pdb/pdbresiduedialog.h"
#include "dialogs/preferences/prefdata.h"
#include "main/app/appicon.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/beep.h"
#include "utils/core/messagebox.h"
#include "utils/core/modalanswer.h"
#include "utils/validators/intvalidator.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/hebox.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/sizegrip.h"
#include "utils/widgets/widgetutil.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <limits>

namespace {

const char* const ToolTitle = "Layer Selection Tool";

} // namespace

// The preference is read on each call, so a window already built keeps the flags it was given.
Qt::WindowFlags SelectDialogWindowFlags()
{
    // Qt::CustomizeWindowHint turns off the default decorations, so the title, system menu and
    // close button each have to be named.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                            | Qt::WindowCloseButtonHint;
    if (GlobalPrefData()->record.m_MoleculeDialogsOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

CSelectDialog::CSelectDialog(QWidget* parent, const char* name, bool modal)
    : QDialog(parent, SelectDialogWindowFlags())
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setModal(modal);
    setWindowIcon(AppIcon(0));
    // Runs before BuildWidgets, so setCaption must not touch the controls; m_ResidueDialog is
    // still null here and is skipped.
    setCaption(QString());
    BuildWidgets();
}

// The constructor makes the first call; those from SetMolecule and setVisible then return at the
// m_Built test. Without it a second call would create another set of controls and connections.
void CSelectDialog::BuildWidgets()
{
    if (m_Built)
        return;
    m_Built = true;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(m_Spacing, m_Spacing, m_Spacing, m_Spacing);
    layout->setSpacing(m_Spacing);

    auto* layerRow = new QHBoxLayout;
    layerRow->setSpacing(m_Spacing);
    layerRow->addWidget(new QLabel(QStringLiteral("<nobr><b><i>Set Layer:"), this));
    m_LayerCombo = new TComboBox(this, "layer");
    // The position in this list is the layer number handed to the molecule: Low is 0, Medium 1 and
    // High 2. Reordering the entries would change what ApplyLayer and SelectLayerAtoms receive.
    m_LayerCombo->insertStringList({ QStringLiteral("Low"), QStringLiteral("Medium"), QStringLiteral("High") });
    m_LayerCombo->setCurrentIndex(0);
    layerRow->addWidget(m_LayerCombo);
    m_SelectLayerButton = new QPushButton(QStringLiteral("Select Layer"), this);
    m_SelectAllButton = new QPushButton(QStringLiteral("Select All"), this);
    m_SelectNoneButton = new QPushButton(QStringLiteral("Select None"), this);
    m_SelectResiduesButton = new QPushButton(QStringLiteral("Select PDB Residues..."), this);
    for (QPushButton* button : { m_SelectLayerButton, m_SelectAllButton, m_SelectNoneButton, m_SelectResiduesButton })
        layerRow->addWidget(button);
    layout->addLayout(layerRow);

    auto* expandRow = new QHBoxLayout;
    expandRow->setSpacing(m_Spacing);
    expandRow->addWidget(new QLabel(QStringLiteral("Expand Selection:"), this));
    m_RadiusSlider = new QSlider(Qt::Horizontal, this);
    m_RadiusSlider->setObjectName(QStringLiteral("radius"));
    // The maximum of 10 has to agree with the text the range field starts with; setMaxRadiusSlot
    // keeps the two in step afterwards.
    m_RadiusSlider->setRange(0, 10);
    m_RadiusSlider->setPageStep(1);
    m_RadiusSlider->setValue(0);
    m_RadiusSlider->setFocusPolicy(Qt::StrongFocus);
    expandRow->addWidget(m_RadiusSlider);
    m_MaxRadiusField = new RInputField(QStringLiteral("10"), this, 5, "Max Selection Range", "max_radius");
    m_MaxRadiusField->setValidator(
        new RIntValidator(m_MaxRadiusField, 0, std::numeric_limits<int>::max(), false, true));
    expandRow->addWidget(m_MaxRadiusField);
    expandRow->addWidget(new QLabel(QStringLiteral("Using:"), this));
    m_ModeCombo = new TComboBox(this, "mode");
    // Bond is 0 and Distance is 1; setRadiusSlot passes this index on.
    m_ModeCombo->insertStringList({ QStringLiteral("Bond"), QStringLiteral("Distance") });
    m_ModeCombo->setCurrentIndex(0);
    expandRow->addWidget(m_ModeCombo);
    layout->addLayout(expandRow);

    layout->addWidget(SunkenLine(this));

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    auto* buttonBox = new RHEBox(this, m_Spacing);
    m_CloseButton = new QPushButton(QStringLiteral("Close"), buttonBox);
    m_ApplyButton = new QPushButton(QStringLiteral("&Apply"), buttonBox);
    m_CancelButton = new QPushButton(QStringLiteral("&Cancel"), buttonBox);
    m_HelpButton = new QPushButton(QStringLiteral("&Help"), buttonBox);
    buttonRow->addWidget(buttonBox);
    buttonRow->addStretch();
    buttonRow->addWidget(new CSizeGrip(this), 0, Qt::AlignBottom);
    layout->addLayout(buttonRow);

    // Connecting comes last, so the starting values set above do not run any slot.
    connect(m_CloseButton, &QPushButton::clicked, this, &CSelectDialog::closeSlot);
    connect(m_CancelButton, &QPushButton::clicked, this, &CSelectDialog::cancelSlot);
    connect(m_ApplyButton, &QPushButton::clicked, this, &CSelectDialog::applySlot);
    connect(m_HelpButton, &QPushButton::clicked, this, &CSelectDialog::helpSlot);
    connect(m_SelectAllButton, &QPushButton::clicked, this, &CSelectDialog::selectAllSlot);
    connect(m_SelectNoneButton, &QPushButton::clicked, this, &CSelectDialog::selectNoneSlot);
    connect(m_SelectResiduesButton, &QPushButton::clicked, this, &CSelectDialog::selectPDBResidueSlot);
    connect(m_SelectLayerButton, &QPushButton::clicked, this, &CSelectDialog::selectLayerSlot);
    // QComboBox::activated fires on a choice by the user, not on setCurrentIndex from code.
    connect(m_ModeCombo, QOverload<int>::of(&QComboBox::activated), this, &CSelectDialog::setModeSlot);
    connect(m_RadiusSlider, &QSlider::valueChanged, this, &CSelectDialog::setRadiusSlot);
    connect(m_MaxRadiusField, &RInputField::textUpdated, this, &CSelectDialog::setMaxRadiusSlot);
}

// Connections from the former molecule are dropped first, so binding the same one twice does not
// connect updateSlot twice. Null just unbinds. The QPointer turns null when the molecule is
// destroyed, hence the tests of m_Molecule in the slots.
void CSelectDialog::SetMolecule(CMolecule* molecule)
{
    BuildWidgets();
    if (m_Molecule)
        m_Molecule->disconnect(this);
    m_Molecule = molecule;
    if (!molecule)
        return;
    molecule->SetModifying(true, false, false);
    connect(molecule, &CMolecule::signalUpdate, this, &CSelectDialog::updateSlot);
}

// Both show() and hide() arrive here. Hiding leaves m_Active alone, so a window hidden by other
// means than closeSlot or cancelSlot resumes its run without a second BeginLayerSelection.
void CSelectDialog::setVisible(bool visible)
{
    if (visible) {
        BuildWidgets();
        if (!m_Active) {
            if (m_Molecule)
                m_Molecule->BeginLayerSelection();
            else
                qWarning("CSelectDialog: molecule is missing");
            m_Active = true;
        }
        // The run needs the molecule modified by a tool (Undo stays off
        // while the molecule keeps its centre atom), yet switching to Set
        // Layer cancels an open slider of the molecule, whose cancel clears
        // that state, and so does the group hiding the molecule's tools
        // before it shows them again to continue the run.
        if (m_Molecule)
            m_Molecule->SetModifying(true, false, false);
        // Decided at each showing, since no molecule is bound yet when the constructor builds the
        // button.
        m_SelectResiduesButton->setEnabled(m_Molecule && m_Molecule->GetAtomList()->HasPDBData());
    }
    QDialog::setVisible(visible);
}

void CSelectDialog::setCaption(const QString& prefix)
{
    setWindowTitle(prefix + QLatin1String(ToolTitle));
    if (m_ResidueDialog)
        m_ResidueDialog->setCaption(prefix);
}

void CSelectDialog::ResetRadius()
{
    m_RadiusSlider->setValue(0);
}

// The question appears only if the molecule reports pending changes for the layer now chosen. Yes
// leads to closeSlot, which applies them; any other answer, or nothing pending, leads to
// cancelSlot.
void CSelectDialog::CloseForOtherTool()
{
    if (!m_Active)
        return;
    if (m_Molecule && m_Molecule->HasPendingLayerChanges(m_LayerCombo->currentIndex())
        && report_warning_mb(windowTitle(),
                             QStringLiteral("This tool is closing because another atom selection tool has been "
                                            "activated.\n\nWould you like to save your changes before closing?"),
                             2)
               == MessageBoxYes)
        closeSlot();
    else
        cancelSlot();
}

// QSlider emits valueChanged only on a real change: from 3 this makes setRadiusSlot expand by 0,
// from 0 it does nothing.
void CSelectDialog::SliderToZero()
{
    m_RadiusSlider->setValue(0);
}

void CSelectDialog::showSlot()
{
    show();
}

void CSelectDialog::updateSlot() {}

// The order matters: the layer is applied while the slider still holds the chosen radius, the
// reset then sends radius 0 to the molecule, and only after that does the layer selection end.
void CSelectDialog::closeSlot()
{
    if (!m_Active) {
        hide();
        return;
    }
    m_Active = false;
    if (m_Molecule)
        m_Molecule->ApplyLayer(m_LayerCombo->currentIndex());
    SliderToZero();
    if (m_Molecule) {
        m_Molecule->EndLayerSelection();
        m_Molecule->SetModifying(false, false, false);
    }
    hide();
}

void CSelectDialog::cancelSlot()
{
    if (!m_Active) {
        hide();
        return;
    }
    m_Active = false;
    if (m_Molecule) {
        m_Molecule->CancelLayerSelection();
        m_Molecule->SetModifying(false, false, false);
    }
    SliderToZero();
    hide();
}

// QDialog::reject is not called, so rejected() and finished() are not emitted; cancelSlot hides
// the window itself.
void CSelectDialog::reject()
{
    cancelSlot();
}

// The combo box already holds the new mode when the slider reset calls setRadiusSlot, so the
// expansion made under the former mode is cleared first.
void CSelectDialog::setModeSlot()
{
    if (m_Molecule)
        m_Molecule->ClearExpandedSelection();
    SliderToZero();
}

// Sends the whole radius, not the step: moving from 2 to 3 passes 3.
void CSelectDialog::setRadiusSlot()
{
    if (m_Molecule)
        m_Molecule->ExpandLayerSelection(m_RadiusSlider->value(), m_ModeCombo->currentIndex());
}

// Text that is no int, overflows or is not above 0 is refused with a beep, and the field returns
// to the maximum in force. Lowering the maximum makes Qt clamp the value: with the slider at 8,
// entering 5 moves it to 5 and setRadiusSlot expands by 5.
void CSelectDialog::setMaxRadiusSlot()
{
    bool ok = false;
    const int maximum = m_MaxRadiusField->text().toInt(&ok);
    if (ok && maximum > m_RadiusSlider->minimum()) {
        m_RadiusSlider->setRange(0, maximum);
        return;
    }
    Beep();
    m_MaxRadiusField->setText(QString::number(m_RadiusSlider->maximum()));
}

// The same combo box names the layer selected here and the layer that Apply and Close give.
void CSelectDialog::selectLayerSlot()
{
    if (m_Molecule)
        m_Molecule->SelectLayerAtoms(m_LayerCombo->currentIndex());
    SliderToZero();
}

void CSelectDialog::selectAllSlot()
{
    if (m_Molecule)
        m_Molecule->SelectAllAtoms();
    SliderToZero();
}

void CSelectDialog::selectNoneSlot()
{
    if (m_Molecule)
        m_Molecule->ClearLayerSelection();
    SliderToZero();
}

void CSelectDialog::selectPDBResidueSlot()
{
    if (!m_ResidueDialog) {
        m_ResidueDialog = new CPDBResidueDialog(this);
        // The title is the prefix plus the tool title, so "Water - Layer Selection Tool" gives
        // back "Water - ".
        m_ResidueDialog->setCaption(windowTitle().remove(QLatin1String(ToolTitle)));
    }
    // Emptied here as well as on showing: an answer hook runs the dialog
    // without showing it.
    m_ResidueDialog->RestoreEntries();
    ExecModal(*m_ResidueDialog);
    // The criteria left in the dialog decide, not the result of ExecModal; without any, only the
    // slider is reset.
    if (m_ResidueDialog->HasCriteria())
        m_ResidueDialog->SelectAtoms();
    SliderToZero();
}

// Leaves m_Active set, so the run goes on. As in closeSlot, the layer is given before the slider
// reset sends radius 0.
void CSelectDialog::applySlot()
{
    if (m_Molecule)
        m_Molecule->ApplyLayer(m_LayerCombo->currentIndex());
    SliderToZero();
}

void CSelectDialog::helpSlot()
{
    GlobalHelpDialog()->ShowPage(QStringLiteral("dialogs/layerselectiontool"), true, true);
}
