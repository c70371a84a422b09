/*
 * Reaches settings by full key path instead of through the key stack, and builds groups, string
 * lists, install paths and outside programs on that. Lists go through ReadStringList and
 * WriteStringList down to ReadKeyString and WriteKeyString, which open the key afresh. The path
 * calls empty the key stack first, so a caller working in an open group has to open it again
 * afterwards. Install paths and program tables are looked up once and then served from members, so
 * only their first request touches the stack.
 */
#include "main/app/appregistry.h"

#include "main/app/product.h"
#include "platform/desktopapps.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

// Key paths, groups, string lists, install paths and outside programs.

namespace {

// The recent files code spells out the same separator in its own texts, so a change here must be
// made there too, and lists already saved would no longer split.
const QString& ListSeparator()
{
    static const QString separator = QStringLiteral("_;_");
    return separator;
}

// The recent files code names the same group by a text of its own; the two must agree for the
// values to stay in one key.
const QString& GeneralPreferences()
{
    static const QString group = QStringLiteral("General Preferences");
    return group;
}

Registry::Root RootOf(bool machineWide)
{
    return machineWide ? Registry::Root::LocalMachine : Registry::Root::CurrentUser;
}

// %NAME% references replaced by the variables' values; an unset variable's
// reference stays as written.
QString ExpandPercentReferences(const QString& text)
{
    // At least one character is needed between the signs, so a bare "%%" stays as written.
    static const QRegularExpression reference(QStringLiteral("%([^%]+)%"));
    QString expanded;
    int from = 0;
    QRegularExpressionMatchIterator matches = reference.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // Copies the text between two references. With HOME set to "/home/u", "%HOME%/x" first
        // yields "/home/u" and from becomes 6; the return adds the rest, "/x". Inserted values are
        // not scanned again, because the matches run over the original text.
        expanded += text.mid(from, match.capturedStart(0) - from);
        const QByteArray name = match.captured(1).toLocal8Bit();
        // A variable that is set but empty replaces its reference with nothing; only an unset one
        // keeps it.
        expanded += qEnvironmentVariableIsSet(name.constData()) ? qEnvironmentVariable(name.constData())
                                                                : match.captured(0);
        from = match.capturedEnd(0);
    }
    return expanded + text.mid(from);
}

// The desktop's plain-text editor, which runs until the file is closed, with
// its arguments as one text; the opener when there is none.
void DesktopTextEditor(const QString& opener, QString& program, QString& arguments)
{
    QStringList words;
    if (!DesktopApps::DefaultTextEditor(program, words)) {
        program = opener;
        arguments.clear();
        return;
    }
    // Quotes keep a blank inside a word apart from the blanks that join the words: "-w" and "my
    // profile" become -w "my profile".
    for (QString& word : words)
        if (word.contains(QRegularExpression(QStringLiteral("\\s"))))
            word = QLatin1Char('"') + word + QLatin1Char('"');
    arguments = words.join(QLatin1Char(' '));
}

} // namespace

QString CAppRegistry::GroupKeyPath(const QString& group) const
{
    return KeyPath(m_UserKeyPath, group);
}

QString CAppRegistry::ReadKeyString(const QString& keyPath, const QString& valueName, bool machineWide)
{
    // Done even when the lookup then fails, so keys opened before this call are gone in either
    // case.
    CloseAllKeys();
    Registry::Key key;
    Registry::Value value;
    if (keyPath.isEmpty() || !Registry::OpenKey(RootOf(machineWide), keyPath, true, false, &key)
        || !Registry::QueryValue(key, valueName, &value))
        return QString();
    // A missing key, a missing value and a value of another kind all give a null string, so
    // callers cannot tell them from empty text.
    if (value.kind != Registry::Kind::String && value.kind != Registry::Kind::ExpandString)
        return QString();
    const QString text = Registry::StringOf(value);
    // Only the expandable kind has its references replaced; a plain string holding "%HOME%" comes
    // back unchanged.
    return value.kind == Registry::Kind::ExpandString ? ExpandPercentReferences(text) : text;
}

bool CAppRegistry::WriteKeyString(const QString& keyPath, const QString& valueName, const QString& text,
                                  bool machineWide)
{
    CloseAllKeys();
    Registry::Key key;
    if (keyPath.isEmpty() || !Registry::CreateKey(RootOf(machineWide), keyPath, true, true, &key))
        return false;
    // Empty text means delete. The key has been created by then, unlike in DeleteKeyValue, which
    // opens existing keys only.
    const bool done = text.isEmpty() ? Registry::DeleteValue(key, valueName)
                                     : Registry::SetValue(key, valueName, Registry::StringValue(text));
    // Flush stands first so that it runs even when the change itself failed; the other order would
    // skip it.
    return Registry::Flush() && done;
}

bool CAppRegistry::KeyValueExists(const QString& keyPath, const QString& valueName, bool machineWide)
{
    CloseAllKeys();
    Registry::Key key;
    Registry::Value value;
    if (keyPath.isEmpty() || !Registry::OpenKey(RootOf(machineWide), keyPath, true, false, &key))
        return false;
    // Any kind of value counts. The limit equals MaximumTextBytes of the typed reads, so change
    // both together.
    return Registry::QueryValue(key, valueName, &value) && value.data.size() <= 8192;
}

bool CAppRegistry::KeyIsEmpty(const QString& keyPath, bool machineWide)
{
    CloseAllKeys();
    Registry::Key key;
    // A key that does not exist gives false, so true means that the key is there and empty.
    if (keyPath.isEmpty() || !Registry::OpenKey(RootOf(machineWide), keyPath, true, false, &key))
        return false;
    return Registry::IsEmptyKey(key);
}

bool CAppRegistry::DeleteKeyTree(const QString& keyPath, bool machineWide)
{
    // Emptying the stack first also makes sure that no key on it lies inside the tree being
    // deleted.
    CloseAllKeys();
    if (keyPath.isEmpty())
        return false;
    const bool done = Registry::DeleteKeyTree(RootOf(machineWide), keyPath);
    return Registry::Flush() && done;
}

bool CAppRegistry::DeleteKeyValue(const QString& keyPath, const QString& valueName, bool machineWide)
{
    CloseAllKeys();
    Registry::Key key;
    // Opens without creating, so a delete leaves no new key behind; a missing key gives false.
    if (keyPath.isEmpty() || !Registry::OpenKey(RootOf(machineWide), keyPath, true, true, &key))
        return false;
    const bool done = Registry::DeleteValue(key, valueName);
    return Registry::Flush() && done;
}

bool CAppRegistry::ReadGroupString(const QString& group, const QString& valueName, QString& result)
{
    result = ReadKeyString(GroupKeyPath(group), valueName, false);
    // The result is overwritten in any case; a value holding empty text is reported like a missing
    // one.
    return !result.isEmpty();
}

bool CAppRegistry::WriteGroupString(const QString& group, const QString& valueName, const QString& text)
{
    return WriteKeyString(GroupKeyPath(group), valueName, text, false);
}

bool CAppRegistry::DeleteGroupValue(const QString& group, const QString& valueName)
{
    return DeleteKeyValue(GroupKeyPath(group), valueName, false);
}

QStringList CAppRegistry::ReadStringList(const QString& keyPath, const QString& valueName, bool machineWide)
{
    const QString text = ReadKeyString(keyPath, valueName, machineWide);
    if (text.isEmpty())
        return QStringList();
    // Empty items are lost on the way: "a", "" and "b" are saved as "a_;__;_b" and come back as
    // "a" and "b". An item must not contain the separator, or it returns as several.
    return text.split(ListSeparator(), Qt::SkipEmptyParts);
}

bool CAppRegistry::WriteStringList(const QString& keyPath, const QString& valueName, const QStringList& list,
                                   bool machineWide)
{
    // True for an empty list as well, and the value is then deleted. Without this test two empty
    // items would be saved as a lone "_;_", which reads back as no items.
    const bool allEmpty = std::all_of(list.begin(), list.end(), [](const QString& item) { return item.isEmpty(); });
    return WriteKeyString(keyPath, valueName, allEmpty ? QString() : list.join(ListSeparator()), machineWide);
}

// In this pair and those that follow, the reader and the writer must use the same value name. The
// writers return nothing, so a failed save is not reported to the caller.
QStringList CAppRegistry::ReadCustomMethods()
{
    return ReadStringList(GroupKeyPath(GeneralPreferences()), QStringLiteral("Custom Methods"), false);
}

void CAppRegistry::WriteCustomMethods(const QStringList& list)
{
    WriteStringList(GroupKeyPath(GeneralPreferences()), QStringLiteral("Custom Methods"), list, false);
}

QStringList CAppRegistry::ReadCustomBasis()
{
    return ReadStringList(GroupKeyPath(GeneralPreferences()), QStringLiteral("Custom Basis"), false);
}

void CAppRegistry::WriteCustomBasis(const QStringList& list)
{
    WriteStringList(GroupKeyPath(GeneralPreferences()), QStringLiteral("Custom Basis"), list, false);
}

QStringList CAppRegistry::ReadJobCommands()
{
    return ReadStringList(GroupKeyPath(GeneralPreferences()), QStringLiteral("External Job Commands"), false);
}

void CAppRegistry::WriteJobCommands(const QStringList& list)
{
    WriteStringList(GroupKeyPath(GeneralPreferences()), QStringLiteral("External Job Commands"), list, false);
}

QStringList CAppRegistry::ReadKorvaneSchemes()
{
    return ReadStringList(GroupKeyPath(GeneralPreferences()), QStringLiteral("Korvane Schemes"), false);
}

void CAppRegistry::WriteKorvaneSchemes(const QStringList& list)
{
    WriteStringList(GroupKeyPath(GeneralPreferences()), QStringLiteral("Korvane Schemes"), list, false);
}

QStringList CAppRegistry::ReadOrlexSchemes()
{
    return ReadStringList(GroupKeyPath(GeneralPreferences()), QStringLiteral("Orlex Schemes"), false);
}

void CAppRegistry::WriteOrlexSchemes(const QStringList& list)
{
    WriteStringList(GroupKeyPath(GeneralPreferences()), QStringLiteral("Orlex Schemes"), list, false);
}

// ---- install paths ----

QString CAppRegistry::InstallPath()
{
    if (!m_InstallPathKnown) {
        // The flag is set whatever the lookup gives, so a missing path is remembered as empty and
        // not searched again by this store. The same holds for the other install paths.
        m_InstallPathKnown = true;
        m_InstallPath = ReadKeyString(m_InstallKeyPath, QStringLiteral("Path"), true);
    }
    return m_InstallPath;
}

QString CAppRegistry::KorvaneInstallPath()
{
    if (!m_KorvaneInstallPathKnown) {
        m_KorvaneInstallPathKnown = true;
        // Newest edition first.
        for (const char* executable : {"kv4w.exe", "kv3w.exe", "kv2w.exe", "kv1w.exe"}) {
            const QString path =
                ReadKeyString(KeyPath(m_AppPathsKeyPath, QLatin1String(executable)), QStringLiteral("Path"), true);
            // An edition that is not registered reads as empty and the next is tried: with
            // kv4w.exe missing and kv3w.exe present, the path of kv3w.exe is kept.
            if (!path.isEmpty()) {
                m_KorvaneInstallPath = path;
                break;
            }
        }
    }
    return m_KorvaneInstallPath;
}

QString CAppRegistry::OrlexInstallPath()
{
    if (!m_OrlexInstallPathKnown) {
        m_OrlexInstallPathKnown = true;
        // KeyPath turns the slash into a backslash, so the version becomes a key below "Orlex".
        const QString key = KeyPath(m_SecondMakerKeyPath, QStringLiteral("Orlex/") + ProductVersion());
        m_OrlexInstallPath = ReadKeyString(key, QStringLiteral("Path"), true);
    }
    return m_OrlexInstallPath;
}

// ---- outside programs ----

QString CAppRegistry::AppPath(const QString& executable)
{
    if (executable.isEmpty())
        return QString();
    // The search path only: a program planted in the current directory is
    // never picked up.
    const QString found = QStandardPaths::findExecutable(executable);
    const QFileInfo info(found);
    // isFile rules out directories, which can carry the executable permission too.
    return !found.isEmpty() && info.isFile() && info.isExecutable() ? found : QString();
}

void CAppRegistry::FillProgramTables()
{
    if (m_ProgramTablesFilled)
        return;
    m_ProgramTablesFilled = true;
    // The desktop's opener stands in for the system's browser, and for its
    // text editor when the desktop names none for plain text.
    const QString opener = DesktopApps::Opener();

    // Under App Paths the unnamed value holds the program's full path, while "Path", used for the
    // install paths, holds its directory; hence the empty value name.
    const QString wordProcessor = ReadKeyString(KeyPath(m_AppPathsKeyPath, QStringLiteral("wordpad.exe")), QString(), true);
    m_Editors[1] = ProgramPath{wordProcessor, QString()};
    QString textEditor;
    QString textEditorArguments;
    DesktopTextEditor(opener, textEditor, textEditorArguments);
    m_Editors[2] = ProgramPath{textEditor, textEditorArguments};
    // Index 0 is the default choice: the word processor when one is registered, otherwise the text
    // editor. Entry 1 may therefore be empty while entry 0 is not. Entry 2 has to be filled before
    // this line.
    m_Editors[0] = wordProcessor.isEmpty() ? m_Editors[2] : m_Editors[1];

    QString browser = ReadKeyString(KeyPath(m_AppPathsKeyPath, QStringLiteral("IExplore.exe")), QString(), true);
    if (browser.isEmpty())
        browser = opener;
    m_Browsers[1] = ProgramPath{browser, QString()};
    // Both indexes name the same browser, the registered one or else the opener.
    m_Browsers[0] = m_Browsers[1];
}

QString CAppRegistry::EditorPath(int index, QString& arguments)
{
    // Cleared before the range check, so an index out of range returns no arguments left from an
    // earlier call.
    arguments.clear();
    FillProgramTables();
    if (index < 0 || index > 2)
        return QString();
    arguments = m_Editors[index].arguments;
    return m_Editors[index].path;
}

QString CAppRegistry::BrowserPath(int index, QString& arguments)
{
    arguments.clear();
    FillProgramTables();
    // The bounds follow the size of m_Browsers, as those in EditorPath follow m_Editors; change
    // them together.
    if (index < 0 || index > 1)
        return QString();
    arguments = m_Browsers[index].arguments;
    return m_Browsers[index].path;
}
