/*
 * Lets the user edit one molecule's clean-up settings in place and start a clean-up with them.
 * Showing the window sets the molecule's modifying flag and fills the fields; Clean and both ways
 * of closing write the fields back, while Cancel copies the snapshot over the settings. Closing
 * and cancelling also release the flag, unless a run still needs it. The molecule is held by a
 * QPointer, which turns null when it is destroyed, so the slots test it before use.
 */
#include "dialogs/builder/cleandialog.h"

#include "dialogs/builder/cleandata.h"
#include "dialogs/builder/cleanwidget.h"
#include "dialogs/common/helpdialog.h"
#include "main/app/appicon.h"
#include "rbuilder/molecule/molecule.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// CustomizeWindowHint switches off the default title bar hints, so that just the ones listed here
// apply.
Qt::WindowFlags CleanDialogWindowFlags()
{
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
           | Qt::WindowCloseButtonHint;
}

// The widgets are built before the signals are connected, because UpdateCleanButton() uses the
// Clean button. Without a parent widget this is a top-level window that no parent deletes.
CCleanDialog::CCleanDialog(CMolecule* molecule, const char* name, Qt::WindowFlags flags)
    : QWidget(nullptr, flags)
    , m_Molecule(molecule)
{
    if (name)
        setObjectName(QLatin1String(name));
    setWindowIcon(AppIcon(0));
    setCaption(QString());
    BuildWidgets();
    if (m_Molecule) {
        // A run started from anywhere sets the molecule's modifying flag at
        // its start and holds the molecule busy until its end.
        connect(m_Molecule, &CMolecule::ModifyingSignal, this, &CCleanDialog::UpdateCleanButton);
        connect(m_Molecule, &CMolecule::BusyEnded, this, &CCleanDialog::UpdateCleanButton);
    }
}

// The constructor builds everything, so the call from setVisible() returns at once. The snapshot
// is therefore filled once and not again at each showing.
void CCleanDialog::BuildWidgets()
{
    if (m_Built)
        return;
    m_Built = true;
    m_Snapshot = new CCleanData(this, QStringLiteral("clean_data"));
    if (m_Molecule)
        m_Snapshot->CopyFrom(m_Molecule->GetCleanData());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(m_Margin, m_Margin, m_Margin, m_Margin);
    m_Widget = new CCleanWidget(this, "clean_widget");
    layout->addWidget(m_Widget);
    auto* line = new QFrame(this);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    layout->addWidget(line);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    // Each of the five buttons gets at least a sixth of the editor's preferred width: a hint of
    // 360 gives 60 each, 300 together, which leaves room for the spacing.
    const int width = m_Widget->sizeHint().width() / 6;
    auto button = [&](const QString& text, void (CCleanDialog::*slot)()) {
        auto* pushButton = new QPushButton(text, this);
        pushButton->setFocusPolicy(Qt::StrongFocus);
        pushButton->setAutoDefault(false);
        pushButton->setMinimumWidth(width);
        buttons->addWidget(pushButton);
        connect(pushButton, &QPushButton::clicked, this, slot);
        return pushButton;
    };
    m_CleanButton = button(tr("Clean"), &CCleanDialog::cleanSlot);
    m_CloseButton = button(tr("Close"), &CCleanDialog::closeSlot);
    m_CancelButton = button(tr("Cancel"), &CCleanDialog::cancelSlot);
    m_DefaultsButton = button(tr("Defaults"), &CCleanDialog::defaultsSlot);
    m_HelpButton = button(tr("Help"), &CCleanDialog::helpSlot);
}

void CCleanDialog::setCaption(const QString& prefix)
{
    setWindowTitle(prefix + tr("Clean Function Setup"));
}

// Hiding goes straight to the base class and neither writes the fields nor releases the molecule;
// the slots and closeEvent() do that before the window goes.
void CCleanDialog::setVisible(bool visible)
{
    // The window group shows its windows again after hiding them; a window
    // already showing keeps what the user typed.
    if (visible && !isVisible() && m_Molecule) {
        m_Molecule->SetModifying(true, false, false);
        BuildWidgets();
        m_Widget->SetCleanData(m_Molecule->GetCleanData());
        UpdateCleanButton();
    }
    QWidget::setVisible(visible);
}

// The fields are written only when they were filled from the settings object the molecule has now.
// Before the first showing the editor has no data, so nothing is written.
void CCleanDialog::ApplyFields()
{
    if (m_Molecule && m_Widget->CleanData() == m_Molecule->GetCleanData())
        m_Widget->ApplyFields();
}

// A run under way set the flag itself and clears it at its end; clearing it
// now would also stop the view's Cancel from reaching the run.
void CCleanDialog::ReleaseMolecule()
{
    if (m_Molecule && !m_Molecule->MinimisationRunning())
        m_Molecule->SetModifying(false, false, false);
}

void CCleanDialog::UpdateCleanButton()
{
    m_CleanButton->setEnabled(m_Molecule && !m_Molecule->IsBusy());
}

// The fields go into the settings first so that the run uses what was just typed. The window stays
// open.
void CCleanDialog::cleanSlot()
{
    if (!m_Molecule)
        return;
    ApplyFields();
    m_Molecule->CleanStructure();
}

// hide() sends no close event, so the steps of closeEvent() are repeated here.
void CCleanDialog::closeSlot()
{
    ApplyFields();
    ReleaseMolecule();
    hide();
}

// The settings are restored first and the fields refilled from them, which discards typed text.
void CCleanDialog::cancelSlot()
{
    if (m_Molecule) {
        m_Molecule->GetCleanData()->CopyFrom(m_Snapshot);
        m_Widget->SetCleanData(m_Molecule->GetCleanData());
    }
    ReleaseMolecule();
    hide();
}

// Changes the molecule's settings at once, to the built-in defaults and not the saved preferences;
// Cancel can still copy the snapshot back.
void CCleanDialog::defaultsSlot()
{
    if (!m_Molecule)
        return;
    m_Molecule->GetCleanData()->LoadDefaultData();
    m_Widget->SetCleanData(m_Molecule->GetCleanData());
}

void CCleanDialog::helpSlot()
{
    GlobalHelpDialog()->ShowPage(QStringLiteral("dialogs/cleanfunctionsetup"), true, true);
}

// Closing from the title bar keeps the typed values, as the Close button does.
void CCleanDialog::closeEvent(QCloseEvent* event)
{
    ApplyFields();
    ReleaseMolecule();
    event->accept();
}
