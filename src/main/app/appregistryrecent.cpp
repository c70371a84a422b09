#include "main/app/appregistry.h"

#include "dialogs/common/fileopeninfo.h"
#include "main/app/gapp.h"
#include "main/app/product.h"
#include "main/groups/connctrl.h"

#include <QDir>
#include <QRegularExpression>

// The recent files, the final directory and the markers of a used version.

namespace {

const QString& GeneralPreferencesGroup()
{
    static const QString group = QStringLiteral("General Preferences");
    return group;
}

const QString& RecentFilesValue()
{
    static const QString name = QStringLiteral("Recent Files");
    return name;
}

// A type or flags part: the marker and a decimal integer, nothing else, so
// that a file name holding "FT=" or "FO=" stays a name.
bool ReadCodePart(const QString& part, const QString& marker, int* code)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+$"));
    if (!part.startsWith(marker) || !number.match(part.midRef(marker.size())).hasMatch())
        return false;
    bool ok = false;
    const int value = part.midRef(marker.size()).toInt(&ok);
    if (ok)
        *code = value;
    return true;
}

} // namespace

void CAppRegistry::WriteRecentFiles(const std::vector<CFileOpenInfo>& files)
{
    QStringList list;
    for (const CFileOpenInfo& file : files) {
        // Such a name would come back as several bogus entries: one holding
        // the separator, or one ending in "_;", whose end the separator that
        // follows would complete. Reading trims the parts, so a name with
        // surrounding blanks would come back naming another file.
        if (file.Name().contains(QLatin1String("_;_")) || file.Name().endsWith(QLatin1String("_;"))
            || file.Name() != file.Name().trimmed()) {
            qWarning("CAppRegistry::WriteRecentFiles skips a file name that would not read back: %s",
                     qUtf8Printable(file.Name()));
            continue;
        }
        list.append(file.Name() + QStringLiteral("_;_FT=") + QString::number(file.Type()) + QStringLiteral("_;_FO=")
                    + QString::number(file.Flags()));
    }
    WriteStringList(GroupKeyPath(GeneralPreferencesGroup()), RecentFilesValue(), list, false);
}

std::vector<CFileOpenInfo> CAppRegistry::ReadRecentFiles()
{
    std::vector<CFileOpenInfo> files;
    const QStringList parts = ReadStringList(GroupKeyPath(GeneralPreferencesGroup()), RecentFilesValue(), false);
    for (const QString& raw : parts) {
        const QString part = raw.trimmed();
        if (part.isEmpty())
            continue;
        int code = 0;
        if (ReadCodePart(part, QStringLiteral("FT="), &code)) {
            if (!files.empty())
                files.back().SetType(code);
        } else if (ReadCodePart(part, QStringLiteral("FO="), &code)) {
            if (!files.empty())
                files.back().SetFlags(code);
        } else {
            CFileOpenInfo entry;
            entry.SetName(part);
            files.push_back(entry);
        }
    }
    return files;
}

QString CAppRegistry::ReadFinalDirectory()
{
    return ReadKeyString(GroupKeyPath(GeneralPreferencesGroup()), QStringLiteral("Final Directory"), false);
}

void CAppRegistry::WriteFinalDirectory()
{
    QString directory = QDir::currentPath();
    if (GApp::IsAppTempDir(directory) || GApp::IsTempJobDir(directory))
        directory = GlobalConnCtrl()->RecentDirectory();
    if (!directory.isEmpty())
        WriteKeyString(GroupKeyPath(GeneralPreferencesGroup()), QStringLiteral("Final Directory"), directory, false);
}

bool CAppRegistry::WriteLastVersion()
{
    return WriteKeyString(m_ProductKeyPath, QStringLiteral("Last"), ProductFullVersion(), false);
}

bool CAppRegistry::MarkVersionUsed()
{
    return WriteKeyString(m_UserKeyPath, QString(), QStringLiteral("Used"), false);
}
