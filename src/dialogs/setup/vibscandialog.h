#ifndef VELORIX_DIALOGS_SETUP_VIBSCANDIALOG_H
#define VELORIX_DIALOGS_SETUP_VIBSCANDIALOG_H

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <vector>

class CAtomTagEditor;
class CConnectionKFCHK;
class CGraphicView;
class CMolecule;
class QCheckBox;
class QPushButton;
class TComboBox;

// "Run VibScan": asks the formatted-checkpoint reader of a molecule's results
// to compute its normal modes again, with another isotopologue's masses and
// other choices. The vibration dialog owns one, reuses it for every run and
// sets its molecule and view before each; the run goes on in the reader after
// the dialog has closed, and its end reopens the view's vibration display.
// The atoms that select modes live in the molecule's "Select Normal Modes"
// group of value 1, shared with the atom group editor.
class CVibScanDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CVibScanDialog(QWidget* parent);

    // Binds the molecule (dropping the old one's connections to the dialog)
    // and brings the controls up to date.
    void SetMolecule(CMolecule* molecule);
    CMolecule* Molecule() const { return molecule.data(); }

    // "modes=" and the modes editor's text, then "atoms=" (with the prefix)
    // and the group's atoms as compact ranges, each as asked and present,
    // separated by a line feed.
    QString SelectionText(bool withModes, bool withAtoms, bool atomsPrefix) const;

    // Set while a run that OK started goes on; its end clears it.
    bool IsRunning() const { return m_running; }

    QCheckBox* SkipDiagonalizationBox() const { return m_skipDiagonalization; }
    QCheckBox* SaveModesBox() const { return m_saveModes; }
    QCheckBox* SelectModesBox() const { return m_selectModes; }
    CAtomTagEditor* ModesEditor() const { return m_modesEditor; }
    CAtomTagEditor* AtomsEditor() const { return m_atomsEditor; }
    TComboBox* IsotopologueBox() const { return m_isotopologues; }
    QPushButton* EditIsotopologuesButton() const { return m_editIsotopologues; }

    // The molecule's window; written by the creator, may be null or go away.
    QPointer<CGraphicView> view;

public slots:
    void setCaption(const QString& caption);
    void CancelSlot();
    void EditIsotopologuesSlot();
    void OkaySlot();
    void HelpSlot();
    void NewVibDataSlot(bool read);
    void UpdateWidgetsSlot();
    void SelectedNormalModes_AtomSlot();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWidgets();
    // The masses of isotopologue k, one per atom in list order: the stored
    // mass texts (empty where none is stored) and the masses the utility's
    // modes are weighted with.
    static void CollectMasses(
        const CMolecule* molecule, int k, QStringList& texts, std::vector<double>& masses);
    // The formatted-checkpoint reader of the molecule's current result when
    // it holds vibrations or force constants; null otherwise.
    CConnectionKFCHK* VibScanConnection() const;
    // Vibration sets the current result already holds: its main set when it
    // has modes, and each present isotopologue set.
    int ExistingVibDataSets() const;

    QPointer<CMolecule> molecule;
    QCheckBox* m_skipDiagonalization = nullptr;
    QCheckBox* m_saveModes = nullptr;
    QCheckBox* m_selectModes = nullptr;
    CAtomTagEditor* m_modesEditor = nullptr;
    CAtomTagEditor* m_atomsEditor = nullptr;
    TComboBox* m_isotopologues = nullptr;
    QPushButton* m_editIsotopologues = nullptr;
    bool m_running = false;
    // The reader of the latest run OK started.
    QPointer<CConnectionKFCHK> m_runReader;
};

#endif
