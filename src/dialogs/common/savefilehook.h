#ifndef VELORIX_DIALOGS_COMMON_SAVEFILEHOOK_H
#define VELORIX_DIALOGS_COMMON_SAVEFILEHOOK_H

#include <QFileDialog>

class QCheckBox;
class TComboBox;

// One run of the dialog that asks where to save a molecule: the file dialog
// with its panel ("Save &as:", "&Help", "Write Cartesians", "Append Extra
// Input", "New Molecule Group") and the choices made in it.
class CSaveFileHook : public QFileDialog
{
    Q_OBJECT

public:
    // Positions of "Save &as:".
    enum SaveAs { SaveAuto = 0, SaveInput = 1, SaveMDL = 2, SaveMol2 = 3, SavePDB = 4 };

    explicit CSaveFileHook(QWidget* parent = nullptr);

    // Runs the dialog through the modal-answer hook; filters as for the open
    // dialog, filterIndex from 1. A null string when nothing was chosen.
    QString GetSaveFileName(const QString& caption, const QString& filters, int filterIndex,
                            const QString& initialName, const QString& initialDirectory, bool writeCartesians,
                            bool appendExtraInput, bool newMoleculeGroup, bool extraInputAvailable,
                            bool newGroupEnabled);

    int SaveAsPosition() const;
    QString ReportedPattern() const { return m_reportedPattern; }
    int FilterIndex() const { return m_filterIndex; }
    bool WriteCartesians() const;
    bool AppendExtraInput() const;
    bool NewMoleculeGroup() const;

private slots:
    void SaveAsSlot(int position);
    void WriteCartesiansSlot();
    void HelpSlot();

private:
    void BuildPanel();

    TComboBox* m_saveAs = nullptr;
    QCheckBox* m_writeCartesians = nullptr;
    QCheckBox* m_appendExtraInput = nullptr;
    QCheckBox* m_newMoleculeGroup = nullptr;
    QString m_reportedPattern;
    int m_filterIndex = 0;
};

#endif
