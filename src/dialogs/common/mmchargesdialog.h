#ifndef VELORIX_DIALOGS_COMMON_MMCHARGESDIALOG_H
#define VELORIX_DIALOGS_COMMON_MMCHARGESDIALOG_H

#include "rbuilder/atoms/mmdata.h"

#include <QDialog>
#include <QPointer>
#include <vector>

class CAtom;
class CMolecule;
class QMainWindow;
class QPushButton;
class TComboBox;

// The atom list editor's "MM Charges" dialog: clears or assigns the MM
// charges of all atoms, of the atoms of the editor's selected rows, or of the
// atoms without one, in one undo step. The editor creates it for one run and
// deletes it afterwards; editor and molecule are watched, not owned.
class CMMChargesDialog : public QDialog
{
    Q_OBJECT

public:
    enum Target { AllAtoms = 0, SelectedAtoms = 1, UnchargedAtoms = 2 };
    enum Action { ClearAction = 0, AMBER94Action = 1, FirstResultAction = 2 };

    CMMChargesDialog(QMainWindow* editor, CMolecule* molecule);

    TComboBox* TargetBox() const { return m_Target; }
    TComboBox* ActionBox() const { return m_Action; }
    QPushButton* OkButton() const { return m_Ok; }
    QPushButton* CancelButton() const { return m_Cancel; }
    QPushButton* HelpButton() const { return m_Help; }

public slots:
    // "MM Charges" for an empty text, else the text with "Atom List Editor"
    // shortened to "ALE" and " - MM Charges" appended.
    void setCaption(const QString& text);
    void CancelSlot();
    void OkaySlot();
    void HelpSlot();
    void ClearAll();
    void ClearSelected();
    void ClearUncharged();
    void AMBER94All();
    void AMBER94Selected();
    void AMBER94Uncharged();
    void ResultAll(CMMData::ChargeKind kind, const QString& chargeStr);
    void ResultSelected(CMMData::ChargeKind kind, const QString& chargeStr);
    void ResultUncharged(CMMData::ChargeKind kind, const QString& chargeStr);

private:
    // What an action gives each atom: Clear, AMBER94 or a result's charges
    // of one kind, with the name the status texts use.
    struct Change
    {
        enum Kind { Clear = -1, AMBER94 = -2 };
        int kind;
        QString name;
    };

    void Build();
    void EnableResultActions();
    void ChangeAll(const Change& change);
    void ChangeSelected(const Change& change);
    void ChangeUncharged(const Change& change);
    // The atoms of the list or the ones given, changed and recorded as one step.
    void Apply(const Change& change, const std::vector<CAtom*>& atoms);
    void ShowStatus(const Change& change, const QString& scope);
    // The molecule when it has atoms to change.
    CMolecule* ChangeableMolecule() const;

    TComboBox* m_Target = nullptr;
    TComboBox* m_Action = nullptr;
    QPointer<QMainWindow> m_Editor;
    QPointer<CMolecule> m_Molecule;
    QPushButton* m_Ok = nullptr;
    QPushButton* m_Cancel = nullptr;
    QPushButton* m_Help = nullptr;
};

#endif
