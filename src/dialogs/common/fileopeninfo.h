#ifndef VELORIX_DIALOGS_COMMON_FILEOPENINFO_H
#define VELORIX_DIALOGS_COMMON_FILEOPENINFO_H

#include <QString>

// How one file is to be opened: the open-option flags chosen in the file-open
// options, the file name and the file-type code (0: not set). Passed by value
// by the file actions, the open-file list, the recent files and the readers.
class CFileOpenInfo
{
public:
    CFileOpenInfo() = default;
    CFileOpenInfo(const QString& name, int type, int flags)
        : m_Flags(flags), m_Name(name), m_Type(type)
    {
    }

    int Flags() const { return m_Flags; }
    void SetFlags(int flags) { m_Flags = flags; }
    const QString& Name() const { return m_Name; }
    void SetName(const QString& name) { m_Name = name; }
    int Type() const { return m_Type; }
    void SetType(int type) { m_Type = type; }

    bool operator==(const CFileOpenInfo& other) const
    {
        return m_Flags == other.m_Flags && m_Name == other.m_Name && m_Type == other.m_Type;
    }

private:
    int m_Flags = 0;
    QString m_Name = QStringLiteral("");
    int m_Type = 0;
};

#endif
