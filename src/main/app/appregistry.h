#ifndef VELORIX_MAIN_APP_APPREGISTRY_H
#define VELORIX_MAIN_APP_APPREGISTRY_H

#include "platform/registryhive.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

class CFileOpenInfo;

// The program's one store of persistent settings: every subsystem reads and
// writes its settings here by group and value name, under the current user's
// key of the product and its major version. A few machine-wide values (the
// install paths) come from the read-only machine store. Owned by the
// application object; GUI thread only.
//
// A typed write takes the value and its default; a value equal to its
// default is deleted rather than stored, so the store holds only what
// differs from the built-in defaults. A value of the wrong kind or size reads
// as missing.
class CAppRegistry : public QObject
{
    Q_OBJECT

public:
    explicit CAppRegistry(QObject* parent = nullptr);
    ~CAppRegistry() override;

    // Key stack. OpenRoot closes every key and opens the user settings key.
    bool OpenRoot(bool read, bool write);
    bool OpenKey(const QString& name, bool read, bool write);
    bool CreateKey(const QString& name, bool read, bool write);
    void CloseKey();
    void CloseToRoot();
    void CloseAllKeys();
    // Opens the user settings key and a group of it, then the group's
    // sub-group when one is named; writing creates what is missing. On
    // failure every key is closed again.
    bool OpenGroup(const QString& group, bool write, const QString& subGroup = QString());
    // The current key, or null when the stack is empty.
    const Registry::Key* CurrentKey() const;

    // Typed values on the current key; true when the stored value was read.
    bool ReadBool(const QString& name, bool* value, const bool* defaultValue);
    bool ReadInt(const QString& name, int* value, const int* defaultValue);
    bool ReadUInt(const QString& name, unsigned int* value, const unsigned int* defaultValue);
    bool ReadFloat(const QString& name, float* value, const float* defaultValue);
    bool ReadDouble(const QString& name, double* value, const double* defaultValue);
    bool ReadString(const QString& name, QString& value, const QString& defaultValue);
    bool WriteBool(const QString& name, bool value, bool defaultValue);
    bool WriteInt(const QString& name, int value, int defaultValue);
    bool WriteUInt(const QString& name, unsigned int value, unsigned int defaultValue);
    bool WriteFloat(const QString& name, float value, float defaultValue);
    bool WriteDouble(const QString& name, double value, double defaultValue);
    bool WriteString(const QString& name, const QString& value, const QString& defaultValue);

    // Key paths, without the stack (each first closes every key on it).
    // The root is the user's store unless machineWide.
    static QString KeyPath(const QString& base, const QString& subPath);
    QString ReadKeyString(const QString& keyPath, const QString& valueName, bool machineWide);
    bool WriteKeyString(const QString& keyPath, const QString& valueName, const QString& text, bool machineWide);
    bool KeyValueExists(const QString& keyPath, const QString& valueName, bool machineWide);
    bool KeyIsEmpty(const QString& keyPath, bool machineWide);
    bool DeleteKeyTree(const QString& keyPath, bool machineWide);
    bool DeleteKeyValue(const QString& keyPath, const QString& valueName, bool machineWide);

    // Groups of the user settings key by name.
    bool ReadGroupString(const QString& group, const QString& valueName, QString& result);
    bool WriteGroupString(const QString& group, const QString& valueName, const QString& text);
    bool DeleteGroupValue(const QString& group, const QString& valueName);

    // String lists: one text value of the items joined by "_;_".
    QStringList ReadStringList(const QString& keyPath, const QString& valueName, bool machineWide);
    bool WriteStringList(const QString& keyPath, const QString& valueName, const QStringList& list,
                         bool machineWide);

    // The named lists of "General Preferences".
    QStringList ReadCustomMethods();
    void WriteCustomMethods(const QStringList& list);
    QStringList ReadCustomBasis();
    void WriteCustomBasis(const QStringList& list);
    QStringList ReadJobCommands();
    void WriteJobCommands(const QStringList& list);
    QStringList ReadKorvaneSchemes();
    void WriteKorvaneSchemes(const QStringList& list);
    QStringList ReadOrlexSchemes();
    void WriteOrlexSchemes(const QStringList& list);

    // Recent files, the final directory and the markers of a used version.
    void WriteRecentFiles(const std::vector<CFileOpenInfo>& files);
    std::vector<CFileOpenInfo> ReadRecentFiles();
    QString ReadFinalDirectory();
    void WriteFinalDirectory();
    bool WriteLastVersion();
    bool MarkVersionUsed();

    // Install paths, each looked up once per store.
    QString InstallPath();
    QString KorvaneInstallPath();
    QString OrlexInstallPath();

    // Outside programs. AppPath searches the PATH only (never the current
    // directory) and gives an executable file or empty.
    static QString AppPath(const QString& executable);
    QString EditorPath(int index, QString& arguments);
    QString BrowserPath(int index, QString& arguments);

    QString ProductKeyPath() const { return m_ProductKeyPath; }
    QString UserSettingsKeyPath() const { return m_UserKeyPath; }
    QString InstallKeyPath() const { return m_InstallKeyPath; }
    QString AppPathsKeyPath() const { return m_AppPathsKeyPath; }

public slots:
    void globalDestroyed();

private:
    struct ProgramPath
    {
        QString path;
        QString arguments;
    };

    bool PushKey(const QString& name, bool read, bool write, bool create);
    bool QueryCurrent(const QString& name, Registry::Value* value) const;
    bool StoreCurrent(const QString& name, const Registry::Value& value);
    bool DeleteCurrent(const QString& name);
    bool CurrentKeyUsable(const QString& name) const;
    QString GroupKeyPath(const QString& group) const;
    void FillProgramTables();

    std::vector<Registry::Key> m_KeyStack;
    // The install paths, each looked up on its first request.
    QString m_KorvaneInstallPath;
    QString m_OrlexInstallPath;
    QString m_InstallPath;
    bool m_KorvaneInstallPathKnown = false;
    bool m_OrlexInstallPathKnown = false;
    bool m_InstallPathKnown = false;
    ProgramPath m_Browsers[2];
    ProgramPath m_Editors[3];
    bool m_ProgramTablesFilled = false;
    QString m_ProductKeyPath;
    QString m_SecondMakerKeyPath;
    QString m_MakerKeyPath;
    QString m_UserKeyPath;
    QString m_InstallKeyPath;
    QString m_AppPathsKeyPath;
};

// The single store, made on first use as a child of the application object.
CAppRegistry* GlobalAppRegistry();
// Deletes the store; the next GlobalAppRegistry makes a new one.
void DeleteAppRegistry();

#endif
