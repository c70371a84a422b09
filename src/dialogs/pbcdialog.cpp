/*
 * Builds the periodic-cell window and ties it to one molecule at a time. SetMolecule may be called
 * again to change the binding, and the molecule's destroyed signal clears it, so the window can
 * outlive what it edits. Ok merely hides the window, which keeps its state for the next showing.
 */
#include "dialogs/pbcdialog.h"

#include "dialogs/helpdialog.h"
#include "main/appicon.h"
#include "rbuilder/molecule.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

CPBCDialog::CPBCDialog(QWidget* parent, const char* name)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)
{
    if (name)
        setObjectName(QLatin1String(name));
    setWindowIcon(QIcon(AppIcon(3)));
    auto* layout = new QVBoxLayout(this);
    // The stretch takes up all spare height and so holds the buttons at the bottom.
    layout->addStretch();
    auto* buttons = new QHBoxLayout();
    m_OkayButton = new QPushButton(tr("&Ok"), this);
    m_HelpButton = new QPushButton(tr("&Help"), this);
    buttons->addWidget(m_OkayButton);
    buttons->addStretch();
    buttons->addWidget(m_HelpButton);
    layout->addLayout(buttons);
    connect(m_OkayButton, &QPushButton::clicked, this, &CPBCDialog::OkaySlot);
    connect(m_HelpButton, &QPushButton::clicked, this, &CPBCDialog::HelpSlot);
    // An empty prefix leaves the title as plain "PBC".
    setCaption(QString());
}

void CPBCDialog::setCaption(const QString& text)
{
    setWindowTitle(text + QStringLiteral("PBC"));
}

void CPBCDialog::SetMolecule(CMolecule* molecule)
{
    // Otherwise the destruction of a molecule bound earlier would clear the current binding.
    // Passing null only unbinds.
    if (m_Molecule)
        disconnect(m_Molecule.data(), nullptr, this, nullptr);
    m_Molecule = molecule;
    if (molecule)
        connect(molecule, &QObject::destroyed, this, &CPBCDialog::MoleculeDestroyedSlot);
}

void CPBCDialog::OkaySlot()
{
    // Every change is applied as it is made: Ok only closes.
    hide();
}

void CPBCDialog::HelpSlot()
{
    GlobalHelpDialog()->ShowPage(QStringLiteral("dialogs/pbc"), true, true);
}

void CPBCDialog::MoleculeDestroyedSlot()
{
    m_Molecule = nullptr;
}
