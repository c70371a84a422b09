#ifndef VELORIX_DIALOGS_COMMON_OPENFILESDIALOG_H
#define VELORIX_DIALOGS_COMMON_OPENFILESDIALOG_H

#include "dialogs/common/fileopeninfo.h"

#include <QString>
#include <QStringList>

// Where loaded molecules go; the "Target:" choices of the open dialog and of
// CSelectFromList.
enum LoadTarget {
    SeparateGroupForEachFile = 0,
    SingleGroupForAllFiles = 1,
    AppendToActiveMolecule = 2,
    AddToActiveMoleculeGroup = 3,
    SingleMoleculeForAllFiles = 4,
};

// The file type of the file opened last; the next open dialog preselects the
// filter of that type. Starts at 5 (engine input).
extern int LastOpenedFileType;

// File > Open: the "Open Files" dialog and what it keeps from one use to the
// next (filter, target, intermediate-geometries choice, option flags). One
// instance for the whole run (GlobalOpenFilesDialog); each Exec runs one
// COpenFilesHook.
class COpenFilesDialog
{
public:
    COpenFilesDialog();

    // Remembers the name only when that file exists.
    void SetInitialFile(const QString& name);
    // Asks for files; true when at least one was chosen.
    bool Exec();
    // Stores the option flags in the settings when the user asked to
    // remember them.
    void SaveOptions();
    // The chosen files, names without an extension completed by the chosen
    // type; updates LastOpenedFileType.
    QStringList SelectedFiles();
    int TargetIndex() const { return m_target; }
    // The "Open &as:" position; 0 is "Auto".
    int OpenAsPosition() const { return m_openAs; }
    CFileOpenInfo OpenInfo() const { return m_openInfo; }
    // The file type the choice of "Open &as:" or, on "Auto", of the filter
    // stands for; 0 when neither says.
    int FileType() const;
    // Takes the stored option flags when there are any.
    void LoadOptions();
    // With all: the filter lists; otherwise selects the filter of
    // LastOpenedFileType.
    void BuildFilters(bool all);

    bool ReadIntermediate() const { return m_readIntermediate; }
    int FilterIndex() const { return m_filterIndex; }
    QString CurrentFilterPattern() const { return m_currentPattern; }
    QStringList FilterDescriptions() const { return m_descriptions; }

private:
    bool m_built = false;
    QStringList m_descriptions;
    QStringList m_filterPairs;
    QString m_filterString;
    QString m_currentPattern;
    int m_filterIndex = 0;
    QStringList m_selectedFiles;
    int m_target = SeparateGroupForEachFile;
    bool m_readIntermediate = false;
    int m_openAs = 0;
    QString m_initialFile;
    CFileOpenInfo m_openInfo;
};

// The one open dialog, made on first use.
COpenFilesDialog* GlobalOpenFilesDialog();

#endif
