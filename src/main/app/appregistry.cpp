/*
 * Keeps typed settings on a stack of open registry keys. OpenRoot or OpenGroup fills the stack,
 * and the typed reads and writes work on the key at its top, so one of those calls must succeed
 * first. A read takes the caller's default and replaces it only by a well-formed stored value; a
 * write drops a value equal to its default, so reader and writer must pass the same default. A
 * changed value is flushed at once, and closing a key flushes again. The shared instance sits
 * behind a guarded pointer and is made on demand.
 */
#include "main/app/appregistry.h"

#include "main/app/product.h"
#include "utils/core/messagebox.h"
#include "utils/core/trace.h"

#include <QCoreApplication>
#include <QPointer>

#include <cstring>

namespace {

// Texts longer than this (in bytes, terminator included) read as missing.
constexpr int MaximumTextBytes = 8192;

// The user's settings file did not parse: it was set aside (or, failing that,
// left alone) and the program goes on with defaults.
void WarnOfUnreadableSettings(const Registry::UnreadableFile& unreadable)
{
    // Line 0: the file could not be read at all, so there is no place to name
    // and nothing was tried to rename.
    const bool parsed = unreadable.line > 0;
    // The problem text goes in last because each chained arg call scans the whole result so far: a
    // "%1" inside the problem would otherwise be filled by a later argument.
    const QString where = parsed ? QStringLiteral("line %1, column %2: %3")
                                       .arg(unreadable.line)
                                       .arg(unreadable.column)
                                       .arg(unreadable.problem)
                                 : unreadable.problem;
    // One arg call with several texts substitutes them in a single pass, so a percent sign in a
    // file name is left as it is.
    const QString text =
        unreadable.setAside.isEmpty()
            ? QStringLiteral("The settings file %1 could not be read (%2)%3. "
                             "The program goes on with default settings and saves none over that file.")
                  .arg(unreadable.file, where,
                       parsed ? QStringLiteral(" and could not be renamed aside") : QString())
            : QStringLiteral("The settings file %1 could not be read (%2). It was renamed to %3; "
                             "the program goes on with default settings.")
                  .arg(unreadable.file, where, unreadable.setAside);
    report_warning_mb(QStringLiteral("Unreadable Settings"), text, 1);
}

// The guarded pointer turns null by itself when the object is deleted, for instance by its parent,
// so GlobalAppRegistry cannot hand out a dead store.
QPointer<CAppRegistry>& AppRegistryInstance()
{
    static QPointer<CAppRegistry> instance;
    return instance;
}

} // namespace

CAppRegistry::CAppRegistry(QObject* parent)
    : QObject(parent)
{
    // Set before this object opens its first key. The constructor itself only builds paths and
    // opens nothing.
    Registry::SetUnreadableFileHandler(WarnOfUnreadableSettings);
    m_KeyStack.reserve(10);
    m_MakerKeyPath = QStringLiteral("Software\\Korvane, Inc.");
    m_SecondMakerKeyPath = QStringLiteral("Software\\Brintova, Inc.");
    m_AppPathsKeyPath = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\App Paths");
    // The order matters: the product path is built from the maker path, and the user and install
    // paths from the product path.
    m_ProductKeyPath = KeyPath(m_MakerKeyPath, ProductName());
    m_UserKeyPath = KeyPath(m_ProductKeyPath, ProductMajorVersion());
    m_InstallKeyPath = KeyPath(m_ProductKeyPath, ProductVersion());
}

CAppRegistry::~CAppRegistry()
{
    // Runs first because it flushes, which gives changes still pending a last chance to reach the
    // file.
    CloseAllKeys();
    // Forget the instance while the object is still whole.
    if (AppRegistryInstance() == this)
        globalDestroyed();
}

// Clears the shared pointer and deletes nothing. The destructor calls it only for the shared
// instance, so destroying another CAppRegistry leaves that one in place.
void CAppRegistry::globalDestroyed()
{
    qCDebug(VelorixTrace, "Destroying CAppRegistry");
    AppRegistryInstance() = nullptr;
}

CAppRegistry* GlobalAppRegistry()
{
    // Non-zero only while the constructor below runs, so the check catches a constructor that asks
    // for the global store again.
    static int callDepth = 0;
    if (AppRegistryInstance())
        return AppRegistryInstance();
    qCDebug(VelorixTrace, "Creating CAppRegistry");
    if (callDepth != 0)
        qWarning("ASSERT: \"%s\" in %s (%d)", "callDepth == 0", __FILE__, __LINE__);
    ++callDepth;
    // The application object deletes the store with its other children. Before an application
    // exists the parent is null, and DeleteAppRegistry has to free the store.
    AppRegistryInstance() = new CAppRegistry(QCoreApplication::instance());
    --callDepth;
    return AppRegistryInstance();
}

void DeleteAppRegistry()
{
    delete AppRegistryInstance().data();
    AppRegistryInstance() = nullptr;
}

// Joins two paths and turns every slash into a backslash, so a subPath may be written with either:
// "Software\A" and "B/C" give "Software\A\B\C".
QString CAppRegistry::KeyPath(const QString& base, const QString& subPath)
{
    QString path = base + QLatin1Char('\\') + subPath;
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return path;
}

// ---- key stack ----

bool CAppRegistry::OpenRoot(bool read, bool write)
{
    // Comes before the checks, so a failed call leaves an empty stack and not the former keys.
    CloseAllKeys();
    if (!read && !write)
        return false;
    Registry::Key key;
    // Creates rather than opens, so that a first run without a settings key succeeds, even for
    // reading.
    if (!Registry::CreateKey(Registry::Root::CurrentUser, m_UserKeyPath, read, write, &key))
        return false;
    m_KeyStack.push_back(key);
    return true;
}

bool CAppRegistry::PushKey(const QString& name, bool read, bool write, bool create)
{
    // A name is relative to the key at the top, so there must be one. A failure here or below
    // leaves the stack unchanged.
    if (m_KeyStack.empty() || name.isEmpty() || (!read && !write))
        return false;
    // A reference into the vector: do not use it after the push_back below, which may move the
    // elements.
    const Registry::Key& current = m_KeyStack.back();
    const QString path = current.path + QLatin1Char('/') + name;
    Registry::Key key;
    const bool opened = create ? Registry::CreateKey(current.root, path, read, write, &key)
                               : Registry::OpenKey(current.root, path, read, write, &key);
    if (!opened)
        return false;
    m_KeyStack.push_back(key);
    return true;
}

bool CAppRegistry::OpenKey(const QString& name, bool read, bool write)
{
    return PushKey(name, read, write, false);
}

bool CAppRegistry::CreateKey(const QString& name, bool read, bool write)
{
    return PushKey(name, read, write, true);
}

bool CAppRegistry::OpenGroup(const QString& group, bool write, const QString& subGroup)
{
    if (!OpenRoot(true, write))
        return false;
    for (const QString& name : {group, subGroup}) {
        if (name.isEmpty())
            continue;
        // An existing key is opened as it is; a missing one is created only for writing. For
        // reading, a missing group ends in false with an empty stack.
        if (!OpenKey(name, true, write) && !(write && CreateKey(name, true, true))) {
            CloseAllKeys();
            return false;
        }
    }
    return true;
}

void CAppRegistry::CloseKey()
{
    if (m_KeyStack.empty())
        return;
    m_KeyStack.pop_back();
    // Also retries changes that an earlier flush could not save.
    Registry::Flush();
}

void CAppRegistry::CloseToRoot()
{
    if (m_KeyStack.size() < 2)
        return;
    m_KeyStack.resize(1);
    Registry::Flush();
}

void CAppRegistry::CloseAllKeys()
{
    m_KeyStack.clear();
    Registry::Flush();
}

// The pointer refers into the stack, so it holds only until the next call that opens or closes a
// key.
const Registry::Key* CAppRegistry::CurrentKey() const
{
    return m_KeyStack.empty() ? nullptr : &m_KeyStack.back();
}

// ---- typed values ----

bool CAppRegistry::CurrentKeyUsable(const QString& name) const
{
    // StoreCurrent and DeleteCurrent take the top of the stack unchecked, so each typed write
    // tests this first. A value with an empty name is out of reach here; ReadKeyString and
    // WriteKeyString accept one.
    return !m_KeyStack.empty() && !name.isEmpty();
}

bool CAppRegistry::QueryCurrent(const QString& name, Registry::Value* value) const
{
    return CurrentKeyUsable(name) && Registry::QueryValue(m_KeyStack.back(), name, value);
}

bool CAppRegistry::StoreCurrent(const QString& name, const Registry::Value& value)
{
    // Stored means in the settings file: a change that could not be saved is
    // never reported as saved (it stays pending for the next save).
    return Registry::SetValue(m_KeyStack.back(), name, value) && Registry::Flush();
}

bool CAppRegistry::DeleteCurrent(const QString& name)
{
    // A value equal to its default is not kept; that counts as success
    // whether or not one was there, once the file no longer holds it.
    bool removed = false;
    Registry::DeleteValue(m_KeyStack.back(), name, &removed);
    // When nothing was removed the file needs no saving, so writing a default over a missing value
    // costs no flush.
    return !removed || Registry::Flush();
}

namespace {

// With a null default the caller's variable keeps what it held.
template <typename T>
void TakeDefault(T* value, const T* defaultValue)
{
    if (value && defaultValue)
        *value = *defaultValue;
}

bool IsDWord(const Registry::Value& value)
{
    // Kind and size are both tested before DWordOf decodes the bytes.
    return value.kind == Registry::Kind::DWord && value.data.size() == 4;
}

} // namespace

bool CAppRegistry::ReadBool(const QString& name, bool* value, const bool* defaultValue)
{
    TakeDefault(value, defaultValue);
    Registry::Value stored;
    if (!value || !QueryCurrent(name, &stored))
        return false;
    // Matches the single binary byte that WriteBool stores; a double word of 1 does not count as
    // true but as missing.
    if (stored.kind != Registry::Kind::Binary || stored.data.size() != 1)
        return false;
    *value = stored.data.at(0) != 0;
    return true;
}

bool CAppRegistry::ReadInt(const QString& name, int* value, const int* defaultValue)
{
    TakeDefault(value, defaultValue);
    Registry::Value stored;
    if (!value || !QueryCurrent(name, &stored) || !IsDWord(stored))
        return false;
    *value = static_cast<int>(Registry::DWordOf(stored));
    return true;
}

// Signed and unsigned values share one stored form, so a -1 saved by WriteInt reads here as
// 4294967295.
bool CAppRegistry::ReadUInt(const QString& name, unsigned int* value, const unsigned int* defaultValue)
{
    TakeDefault(value, defaultValue);
    Registry::Value stored;
    if (!value || !QueryCurrent(name, &stored) || !IsDWord(stored))
        return false;
    *value = Registry::DWordOf(stored);
    return true;
}

bool CAppRegistry::ReadFloat(const QString& name, float* value, const float* defaultValue)
{
    TakeDefault(value, defaultValue);
    Registry::Value stored;
    if (!value || !QueryCurrent(name, &stored) || !IsDWord(stored))
        return false;
    // The double word holds the float's bit pattern, not a rounded number: 1.0 is kept as
    // 0x3F800000, and WriteFloat does the reverse.
    const quint32 bits = Registry::DWordOf(stored);
    static_assert(sizeof(float) == sizeof(bits), "a float is kept in a double word");
    std::memcpy(value, &bits, sizeof(bits));
    return true;
}

bool CAppRegistry::ReadDouble(const QString& name, double* value, const double* defaultValue)
{
    TakeDefault(value, defaultValue);
    Registry::Value stored;
    if (!value || !QueryCurrent(name, &stored))
        return false;
    if (stored.kind != Registry::Kind::String || stored.data.size() > MaximumTextBytes)
        return false;
    bool ok = false;
    // QString's conversion reads the C locale's form, whatever the desktop's.
    const double number = Registry::StringOf(stored).trimmed().toDouble(&ok);
    // Empty text or text such as "12abc" does not convert, and the caller keeps the default taken
    // above.
    if (!ok)
        return false;
    *value = number;
    return true;
}

bool CAppRegistry::ReadString(const QString& name, QString& value, const QString& defaultValue)
{
    value = defaultValue;
    Registry::Value stored;
    if (!QueryCurrent(name, &stored))
        return false;
    if (stored.kind != Registry::Kind::String || stored.data.isEmpty() || stored.data.size() > MaximumTextBytes)
        return false;
    value = Registry::StringOf(stored);
    return true;
}

bool CAppRegistry::WriteBool(const QString& name, bool value, bool defaultValue)
{
    if (!CurrentKeyUsable(name))
        return false;
    // Deleting makes a later read fall back on the default its caller passes: true written with
    // default true reads as false if the reader's default is false.
    if (value == defaultValue)
        return DeleteCurrent(name);
    return StoreCurrent(name, Registry::BinaryValue(QByteArray(1, value ? 1 : 0)));
}

bool CAppRegistry::WriteInt(const QString& name, int value, int defaultValue)
{
    if (!CurrentKeyUsable(name))
        return false;
    if (value == defaultValue)
        return DeleteCurrent(name);
    return StoreCurrent(name, Registry::DWordValue(static_cast<quint32>(value)));
}

bool CAppRegistry::WriteUInt(const QString& name, unsigned int value, unsigned int defaultValue)
{
    if (!CurrentKeyUsable(name))
        return false;
    if (value == defaultValue)
        return DeleteCurrent(name);
    return StoreCurrent(name, Registry::DWordValue(value));
}

bool CAppRegistry::WriteFloat(const QString& name, float value, float defaultValue)
{
    if (!CurrentKeyUsable(name))
        return false;
    // An exact comparison, without tolerance. NaN equals nothing, itself included, so it is stored
    // whatever the default.
    if (value == defaultValue)
        return DeleteCurrent(name);
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return StoreCurrent(name, Registry::DWordValue(bits));
}

bool CAppRegistry::WriteDouble(const QString& name, double value, double defaultValue)
{
    if (!CurrentKeyUsable(name))
        return false;
    if (value == defaultValue)
        return DeleteCurrent(name);
    // Eight digits follow the point, nine significant ones in all: 1234.5 becomes
    // "1.23450000E+03".
    return StoreCurrent(name, Registry::StringValue(QString::number(value, 'E', 8)));
}

bool CAppRegistry::WriteString(const QString& name, const QString& value, const QString& defaultValue)
{
    if (!CurrentKeyUsable(name))
        return false;
    // A null string deletes the value whatever the default. An empty but non-null string is stored
    // when the default is some other text.
    if (value.isNull() || value == defaultValue)
        return DeleteCurrent(name);
    return StoreCurrent(name, Registry::StringValue(value));
}
