#ifndef VELORIX_DIALOGS_BUILDER_FRAGMENTDATA_H
#define VELORIX_DIALOGS_BUILDER_FRAGMENTDATA_H

#include <QString>

// One fragment of a custom fragment library: its file and the label, name and
// description that the file's header line holds. The custom fragment window
// keeps one record per fragment row.
class CFragmentData
{
public:
    enum FileMode { PathOnly = 0, CopyFile = 1, MoveFile = 2 };

    CFragmentData() = default;
    CFragmentData(const QString& label, const QString& path, const QString& name, const QString& description);
    // Reads the header line of the file; a file that does not open leaves
    // name, description and label at the file name up to its first ".".
    explicit CFragmentData(const QString& path);

    // The header line as this store writes it: description, name, label.
    QString HeaderLine() const;
    // The name of the directory that holds the file.
    QString GroupName() const;
    // The name, with the group ("group/name") when withGroup.
    QString DisplayName(bool withGroup) const;
    // The file into directory: only the path (PathOnly), a copy that never
    // overwrites another file (CopyFile) or a move (MoveFile). False, with the
    // path unchanged, when the copy or move fails.
    bool ChangeDirectory(const QString& directory, int mode);
    // Gives the file the record's name (rejected characters as "_"), unique
    // in its directory; CopyFile copies, MoveFile renames.
    bool RenameFileToName(int mode);
    // Replaces the file's first line by the header line, through a temporary
    // file and a rename; false when the file does not read or write.
    bool WriteHeaderLine() const;
    bool RemoveFile() const;

    // The name a file gets from a fragment name: every character the
    // file-name test rejects becomes "_".
    static QString FileNameFromName(const QString& name);

    QString m_Label;
    QString m_Path;
    QString m_Name;
    QString m_Description;
};

#endif
