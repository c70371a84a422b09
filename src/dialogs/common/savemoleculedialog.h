#ifndef VELORIX_DIALOGS_COMMON_SAVEMOLECULEDIALOG_H
#define VELORIX_DIALOGS_COMMON_SAVEMOLECULEDIALOG_H

#include <QString>
#include <QStringList>

// The dialog that asks where and as what to save a molecule, and what it
// keeps from one save to the next (filter, type, names, the panel's boxes).
// One instance for the whole run (GlobalSaveMoleculeDialog); each Exec runs
// one CSaveFileHook.
class CSaveMoleculeDialog
{
public:
    CSaveMoleculeDialog();

    // The proposed name, whether or not the file exists.
    void SetInitialFile(const QString& name);
    // A non-zero code becomes the file type; the filter follows the type.
    void SetFileType(int fileType);
    void BuildFilters();
    // Asks for a name; the title is the active view's caption prefix and the
    // caption. True when a name was chosen.
    bool Exec(bool newGroupEnabled, const QString& caption = QStringLiteral("Save File"));
    // The type the chosen name, "Save &as:" and the filter stand for; 0 when
    // none does or nothing was chosen.
    int FileType() const;
    // The chosen name, with the extension of FileType when it has none.
    QString FileName() const;

    bool WriteCartesians() const { return m_writeCartesians; }
    void SetWriteCartesians(bool on) { m_writeCartesians = on; }
    bool AppendExtraInput() const { return m_appendExtraInput; }
    void SetAppendExtraInput(bool on) { m_appendExtraInput = on; }
    bool NewMoleculeGroup() const { return m_newMoleculeGroup; }
    void SetNewMoleculeGroup(bool on) { m_newMoleculeGroup = on; }
    bool ExtraInputAvailable() const { return m_extraInputAvailable; }
    void SetExtraInputAvailable(bool on) { m_extraInputAvailable = on; }

    int FilterIndex() const { return m_filterIndex; }
    QString CurrentFilterPattern() const { return m_currentPattern; }
    QStringList FilterDescriptions() const { return m_descriptions; }

private:
    bool m_built = false;
    bool m_extraInputAvailable = false;
    QStringList m_descriptions;
    QStringList m_filterPairs;
    QString m_filterString;
    QString m_currentPattern;
    int m_filterIndex = 0;
    QString m_chosenName;
    int m_saveAs = 0;
    bool m_writeCartesians = true;
    bool m_appendExtraInput = false;
    bool m_newMoleculeGroup = false;
    QString m_initialFile;
    int m_fileType = 5;
};

// The one save-molecule dialog, made on first use.
CSaveMoleculeDialog* GlobalSaveMoleculeDialog();

#endif
