/*
 * Keeps the editor's reference atom, messages and autofix toggle in step with its widgets.
 * SetAutoFix is the hub: it reads the button, runs CheckConnections, sets the button from the
 * verdict and has ApplyRefAtom renew the marks. State is held in members and the widgets are
 * updated only if they exist, so the matching can run without the window. Molecules and ElementAt
 * give the other parts of the class their view of the group.
 */
#include "dialogs/atomlist/connectioneditor.h"

#include "main/groups/molgroup.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"

#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>

CConnectionEditor::CConnectionEditor(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setModal(false);
    setCaption(QString());
    ResetMatching();
}

CConnectionEditor::~CConnectionEditor()
{
    DeleteSavedCopy();
}

void CConnectionEditor::SetAutoFixing(bool on)
{
    m_AutoFixOn = on;
    if (m_AutoFixButton) {
        // Blocks the button's signals, so setting its state from code does not look like a user's
        // click.
        const QSignalBlocker blocker(m_AutoFixButton);
        m_AutoFixButton->setChecked(on);
    }
}

void CConnectionEditor::SetGroupMessage(const QString& text, bool bold)
{
    // The text is stored before the line is tested, so GroupMessage reports it without a window
    // too.
    m_GroupMessage = text;
    m_GroupMessageBold = bold;
    if (m_GroupMessageLine) {
        QFont font = m_GroupMessageLine->font();
        font.setWeight(bold ? 75 : 50);
        m_GroupMessageLine->setFont(font);
        m_GroupMessageLine->showMessage(text);
    }
}

void CConnectionEditor::SetStatusMessage(const QString& text, bool bold, int milliseconds)
{
    m_StatusMessage = text;
    m_StatusBold = bold;
    if (!m_StatusLine)
        return;
    QFont font = m_StatusLine->font();
    font.setWeight(bold ? 75 : 50);
    m_StatusLine->setFont(font);
    m_StatusLine->showMessage(text, milliseconds > 0 ? milliseconds : 0);
    // A long search follows some messages: the line is painted now, without
    // handing user input to the editor meanwhile.
    if (m_StatusLine->isVisible())
        m_StatusLine->repaint();
}

void CConnectionEditor::SetAutoFix()
{
    if (!m_MolGroup)
        return;
    if (m_AutoFixButton) {
        m_AutoFixOn = m_AutoFixButton->isChecked();
        m_AutoFixButton->setText(m_AutoFixOn ? tr("Disable Autofixing") : tr("Enable Autofixing"));
    }
    const int verdict = CheckConnections(m_AutoFixOn);
    // Nothing could be compared, so the matching state is dropped and the button is switched off
    // and disabled. A later check with another verdict enables it again.
    if (verdict == 0) {
        ResetMatching();
        SetAutoFixing(false);
        if (m_AutoFixButton)
            m_AutoFixButton->setText(tr("No Autofixing"));
    }
    if (m_AutoFixButton)
        m_AutoFixButton->setEnabled(verdict != 0);
    ApplyRefAtom();
}

void CConnectionEditor::SetRefAtomSlot(int tag)
{
    if (!m_MolGroup)
        return;
    // Out-of-range tags become 0, meaning no reference atom: with 12 atoms, 12 is kept and 13
    // gives 0.
    m_RefAtom = tag < 0 || tag > m_AtomCount ? 0 : tag;
    if (m_AtomSelector) {
        const QSignalBlocker blocker(m_AtomSelector);
        m_AtomSelector->setValue(m_RefAtom);
    }
    ApplyRefAtom();
}

void CConnectionEditor::ApplyRefAtom()
{
    if (!m_MolGroup)
        return;
    const std::vector<CMolecule*> molecules = Molecules();
    // All molecules are cleared before any is marked, so no mark of an earlier reference atom
    // remains.
    for (CMolecule* molecule : molecules) {
        CAtomList* atoms = molecule->GetAtomList();
        atoms->ClearMarkFlags(atoms->ClientID());
        molecule->SetRefAtom(0);
        molecule->UpdateViews(false, false);
    }
    for (CMolecule* molecule : molecules) {
        // m_AtomCount is the largest count in the group, so a smaller molecule may not have this
        // tag and then stays unmarked.
        if (molecule->GetAtomList()->IsValidTag(m_RefAtom) && molecule->ReferenceAtom() != m_RefAtom)
            molecule->SetRefAtom(m_RefAtom);
    }
}

std::vector<CMolecule*> CConnectionEditor::Molecules() const
{
    std::vector<CMolecule*> molecules;
    if (!m_MolGroup)
        return molecules;
    const int count = m_MolGroup->MoleculeCount();
    molecules.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        molecules.push_back(m_MolGroup->MoleculeAt(i));
    return molecules;
}

// As -1 also stands for a missing atom, two missing atoms compare as equal elements.
int CConnectionEditor::ElementAt(const CMolecule* molecule, int tag)
{
    if (!molecule)
        return -1;
    const CAtom* atom = molecule->GetAtomList()->AtomByTag(tag);
    return atom ? atom->AtomicNumber() : -1;
}
