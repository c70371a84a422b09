#include "platform/registryhive.h"

#include "utils/text/fileutil.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QMap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>
#include <QtEndian>

#include <sys/stat.h>

#include <utility>
#include <vector>

namespace Registry {

namespace {

const char HiveFileName[] = "velorix/settings.json";

struct NamedValue
{
    QString name;
    Value value;
};

struct KeyData
{
    QString path;
    QMap<QString, NamedValue> values; // by lower-case name
};

// What tells that a file changed: a save by rename gives a new inode, an
// edit in place a new time or size.
struct FileStamp
{
    bool exists = false;
    quint64 inode = 0;
    qint64 seconds = 0;
    qint64 nanoseconds = 0;
    qint64 size = 0;

    bool operator==(const FileStamp& other) const
    {
        return exists == other.exists && inode == other.inode && seconds == other.seconds
            && nanoseconds == other.nanoseconds && size == other.size;
    }
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

FileStamp StampOf(const QString& file)
{
    struct stat info {};
    FileStamp stamp;
    if (file.isEmpty() || ::stat(QFile::encodeName(file).constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.inode = info.st_ino;
    stamp.seconds = info.st_mtim.tv_sec;
    stamp.nanoseconds = info.st_mtim.tv_nsec;
    stamp.size = info.st_size;
    return stamp;
}

using KeyMap = QMap<QString, KeyData>; // by lower-case path

// One change this process made to a hive and has not saved yet. Saving lays
// the pending changes over what the file holds then, so what another process
// saved meanwhile is kept where this one did not change it.
struct Change
{
    enum Kind { MakeKey, SetValue, DeleteValue, DeleteTree } kind;
    QString path; // normalized
    QString name;
    Value value;
};

// One hive as held in memory: the file's content as last read, with the
// pending changes applied.
struct Hive
{
    QString file;
    FileStamp stamp;
    bool dirty = false;
    // The file did not parse and could not be set aside: it is never
    // overwritten, so nothing is saved.
    bool keepFile = false;
    KeyMap keys;
    std::vector<Change> pending;
};

UnreadableFileHandler& UnreadableHandler()
{
    static UnreadableFileHandler handler;
    return handler;
}

QString NormalizedPath(const QString& path)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    return path.split(separators, Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

QString Lookup(const QString& text)
{
    return text.toLower();
}

const char* KindName(Kind kind)
{
    switch (kind) {
    case Kind::Binary: return "binary";
    case Kind::DWord: return "dword";
    case Kind::String: return "sz";
    case Kind::ExpandString: return "expand_sz";
    }
    return "binary";
}

QJsonValue EncodeValue(const Value& value)
{
    QJsonObject object;
    const QString kind = QLatin1String(KindName(value.kind));
    switch (value.kind) {
    case Kind::DWord:
        if (value.data.size() == 4)
            object.insert(kind, static_cast<double>(DWordOf(value)));
        else
            object.insert(kind, QString::fromLatin1(value.data.toHex()));
        break;
    case Kind::String:
    case Kind::ExpandString:
        if (value.data.size() % 2 == 0 && value.data.endsWith(QByteArray(2, '\0'))) {
            object.insert(kind, StringOf(value));
            break;
        }
        object.insert(kind + QStringLiteral("_bytes"), QString::fromLatin1(value.data.toHex()));
        break;
    case Kind::Binary:
        object.insert(kind, QString::fromLatin1(value.data.toHex()));
        break;
    }
    return object;
}

bool IsHex(const QString& text)
{
    static const QRegularExpression hex(QStringLiteral("^([0-9a-fA-F]{2})*$"));
    return hex.match(text).hasMatch();
}

// A value as the file writes it; false for anything else.
bool DecodeValue(const QJsonValue& json, Value* value)
{
    if (!json.isObject() || json.toObject().size() != 1)
        return false;
    const QJsonObject object = json.toObject();
    const QString kind = object.begin().key();
    const QJsonValue data = object.begin().value();
    for (Kind candidate : {Kind::Binary, Kind::DWord, Kind::String, Kind::ExpandString}) {
        const QString name = QLatin1String(KindName(candidate));
        value->kind = candidate;
        if (kind == name && (candidate == Kind::String || candidate == Kind::ExpandString) && data.isString()) {
            value->data = StringValue(data.toString(), candidate).data;
            return true;
        }
        if (kind == name && candidate == Kind::DWord && data.isDouble()) {
            const double number = data.toDouble();
            if (number < 0 || number > 4294967295.0 || number != static_cast<double>(static_cast<quint32>(number)))
                return false;
            value->data = DWordValue(static_cast<quint32>(number)).data;
            return true;
        }
        const bool hexForm = (candidate == Kind::Binary || candidate == Kind::DWord) ? kind == name
                                                                                    : kind == name + QStringLiteral("_bytes");
        if (hexForm && data.isString() && IsHex(data.toString())) {
            value->data = QByteArray::fromHex(data.toString().toLatin1());
            return true;
        }
    }
    return false;
}

// Line and column (both from 1, the column in characters) of a byte offset.
std::pair<int, int> LineAndColumn(const QByteArray& text, int offset)
{
    offset = qBound(0, offset, text.size());
    const int lineStart = offset > 0 ? text.lastIndexOf('\n', offset - 1) + 1 : 0;
    const int line = text.left(lineStart).count('\n') + 1;
    const int column = QString::fromUtf8(text.mid(lineStart, offset - lineStart)).size() + 1;
    return {line, column};
}

// Moves an unreadable settings file out of the way, readable by its owner
// only (it may hold anything the user stored); the name of the copy, or
// empty when it could not be moved.
QString SetAside(const QString& file)
{
    const QString stem =
        file + QStringLiteral(".bad-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString aside = attempt == 0 ? stem : stem + QLatin1Char('-') + QString::number(attempt);
        if (QFileInfo::exists(aside))
            continue;
        // QFile::rename never replaces an existing file.
        if (!QFile::rename(file, aside))
            return QString();
        QFile::setPermissions(aside, QFile::ReadOwner | QFile::WriteOwner);
        return aside;
    }
    return QString();
}

// Reads the hive's file into keys; false, with keys empty and the problem
// described in unreadable, when the file is there but does not parse.
bool ReadKeys(const QString& file, KeyMap& keys, UnreadableFile* unreadable)
{
    keys.clear();
    QFile input(file);
    if (file.isEmpty())
        return true;
    if (!input.open(QIODevice::ReadOnly)) {
        if (!QFileInfo::exists(file))
            return true;
        // There but not ours to read (another owner, no permission): it may
        // hold every setting, so it is unreadable, not empty. Line 0: there
        // is no place in the text to name.
        unreadable->file = file;
        unreadable->problem = input.errorString();
        return false;
    }
    const QByteArray text = input.readAll();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        const bool parsed = error.error == QJsonParseError::NoError;
        const auto position = LineAndColumn(text, parsed ? 0 : error.offset);
        unreadable->file = file;
        unreadable->line = position.first;
        unreadable->column = position.second;
        unreadable->problem = parsed ? QStringLiteral("no settings object") : error.errorString();
        return false;
    }
    const QJsonObject object = document.object();
    for (auto key = object.begin(); key != object.end(); ++key) {
        if (!key.value().isObject())
            continue;
        KeyData data;
        data.path = NormalizedPath(key.key());
        const QJsonObject values = key.value().toObject();
        for (auto entry = values.begin(); entry != values.end(); ++entry) {
            Value value;
            if (DecodeValue(entry.value(), &value))
                data.values.insert(Lookup(entry.key()), NamedValue{entry.key(), value});
        }
        keys.insert(Lookup(data.path), data);
    }
    return true;
}

bool KeyExists(const KeyMap& keys, const QString& lower)
{
    if (lower.isEmpty() || keys.contains(lower))
        return true;
    const QString below = lower + QLatin1Char('/');
    auto next = keys.lowerBound(below);
    return next != keys.end() && next.key().startsWith(below);
}

// A change laid over keys read from the file; the change wins.
void Apply(KeyMap& keys, const Change& change)
{
    const QString lower = Lookup(change.path);
    switch (change.kind) {
    case Change::MakeKey:
        if (!KeyExists(keys, lower))
            keys.insert(lower, KeyData{change.path, {}});
        break;
    case Change::SetValue: {
        auto found = keys.find(lower);
        if (found == keys.end())
            found = keys.insert(lower, KeyData{change.path, {}});
        found.value().values.insert(Lookup(change.name), NamedValue{change.name, change.value});
        break;
    }
    case Change::DeleteValue: {
        auto found = keys.find(lower);
        if (found != keys.end())
            found.value().values.remove(Lookup(change.name));
        break;
    }
    case Change::DeleteTree: {
        const QString below = lower + QLatin1Char('/');
        for (auto it = keys.begin(); it != keys.end();) {
            if (it.key() == lower || it.key().startsWith(below))
                it = keys.erase(it);
            else
                ++it;
        }
        // The key above keeps existing, as deleting a sub-key leaves its parent.
        const int cut = lower.lastIndexOf(QLatin1Char('/'));
        if (cut > 0) {
            const QString parent = change.path.left(cut);
            if (!KeyExists(keys, Lookup(parent)))
                keys.insert(Lookup(parent), KeyData{parent, {}});
        }
        break;
    }
    }
}

// Records a change of this process and applies it in memory.
void Record(Hive& hive, Change change)
{
    Apply(hive.keys, change);
    hive.pending.push_back(std::move(change));
    hive.dirty = true;
}

// (Re)reads the hive's file and lays the pending changes over it. A user
// settings file that does not parse is set aside, never overwritten; false
// then, with what happened in unreadable, for the user to be told once the
// hive is whole again.
bool Load(Hive& hive, const QString& file, bool userHive, UnreadableFile* unreadable)
{
    hive.file = file;
    hive.keepFile = false;
    bool readable = ReadKeys(file, hive.keys, unreadable);
    if (!readable) {
        if (userHive) {
            // Only a file that was read and did not parse is damaged; one that
            // could not be read at all stays where it is, untouched.
            if (unreadable->line > 0)
                unreadable->setAside = SetAside(file);
            hive.keepFile = unreadable->setAside.isEmpty();
        } else {
            qWarning("Registry::Load unreadable settings file %s: %s", qUtf8Printable(file),
                     qUtf8Printable(unreadable->problem));
            readable = true;
        }
    }
    hive.stamp = StampOf(file);
    for (const Change& change : hive.pending)
        Apply(hive.keys, change);
    hive.dirty = !hive.pending.empty();
    return readable;
}

// Writes the hive's file. One process saves at a time, and each lays its
// pending changes over the file as it is then, so a save never puts back a
// stale copy of what another process saved.
bool Save(Hive& hive, UnreadableFile* unreadable, bool* unreadableFound)
{
    if (hive.file.isEmpty() || hive.keepFile)
        return false;
    if (!QDir().mkpath(QFileInfo(hive.file).absolutePath()))
        return false;
    QLockFile lock(hive.file + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(5000))
        return false;
    // Read again whatever the file's stamp says: a save by another process
    // within the clock's granularity can leave inode, time and size as they
    // were, and saving over it from memory would drop that process's keys.
    if (!Load(hive, hive.file, true, unreadable)) {
        *unreadableFound = true;
        if (hive.keepFile)
            return false;
    }
    QJsonObject keys;
    for (const KeyData& key : hive.keys) {
        QJsonObject values;
        for (const NamedValue& named : key.values)
            values.insert(named.name, EncodeValue(named.value));
        keys.insert(key.path, values);
    }
    QSaveFile output(hive.file);
    if (!output.open(QIODevice::WriteOnly))
        return false;
    output.write(QJsonDocument(keys).toJson(QJsonDocument::Indented));
    if (!CommitSaveFile(output)) {
        qWarning("Registry::Flush failed to write %s", qUtf8Printable(hive.file));
        return false;
    }
    hive.pending.clear();
    hive.dirty = false;
    hive.stamp = StampOf(hive.file);
    return true;
}

void Report(const UnreadableFile& unreadable)
{
    qWarning("Registry::Load unreadable settings file %s (line %d, column %d): %s", qUtf8Printable(unreadable.file),
             unreadable.line, unreadable.column, qUtf8Printable(unreadable.problem));
    if (UnreadableHandler())
        UnreadableHandler()(unreadable);
}

QString MachineHiveFile()
{
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
        if (dir == user)
            continue;
        const QString file = dir + QLatin1Char('/') + QLatin1String(HiveFileName);
        if (QFileInfo(file).isFile())
            return file;
    }
    return QString();
}

// The hive of root, read again when its file moved (another config folder)
// or changed on disk; pending changes stay laid over what the file holds.
Hive& HiveOf(Root root)
{
    static Hive user;
    static Hive machine;
    Hive& hive = root == Root::CurrentUser ? user : machine;
    const QString file = root == Root::CurrentUser ? UserHiveFile() : MachineHiveFile();
    UnreadableFile unreadable;
    bool unreadableFound = false;
    if (file != hive.file) {
        if (hive.dirty)
            Save(hive, &unreadable, &unreadableFound);
        // Changes meant for another file do not follow to this one.
        hive.pending.clear();
        unreadableFound = !Load(hive, file, root == Root::CurrentUser, &unreadable) || unreadableFound;
    } else if (StampOf(file) != hive.stamp) {
        unreadableFound = !Load(hive, file, root == Root::CurrentUser, &unreadable);
    }
    if (unreadableFound)
        Report(unreadable);
    return hive;
}

bool KeyExists(const Hive& hive, const QString& lower)
{
    return KeyExists(hive.keys, lower);
}

bool OpenOrCreate(Root root, const QString& path, bool read, bool write, Key* key, bool create)
{
    if (!key || (!read && !write))
        return false;
    if (write && root == Root::LocalMachine)
        return false;
    Hive& hive = HiveOf(root);
    const QString normalized = NormalizedPath(path);
    const QString lower = Lookup(normalized);
    if (!KeyExists(hive, lower)) {
        if (!create)
            return false;
        Record(hive, Change{Change::MakeKey, normalized, QString(), Value()});
    }
    *key = Key{root, normalized, read, write, true};
    return true;
}

const KeyData* DataOf(const Key& key)
{
    if (!key.valid)
        return nullptr;
    const Hive& hive = HiveOf(key.root);
    auto found = hive.keys.find(Lookup(key.path));
    return found != hive.keys.end() ? &found.value() : nullptr;
}

} // namespace

QString UserHiveFile()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        return QString();
    return base + QLatin1Char('/') + QLatin1String(HiveFileName);
}

bool OpenKey(Root root, const QString& path, bool read, bool write, Key* key)
{
    return OpenOrCreate(root, path, read, write, key, false);
}

bool CreateKey(Root root, const QString& path, bool read, bool write, Key* key)
{
    return OpenOrCreate(root, path, read, write, key, true);
}

bool QueryValue(const Key& key, const QString& name, Value* value)
{
    if (!key.read || !value)
        return false;
    const KeyData* data = DataOf(key);
    if (!data)
        return false;
    auto found = data->values.find(Lookup(name));
    if (found == data->values.end())
        return false;
    *value = found.value().value;
    return true;
}

bool SetValue(const Key& key, const QString& name, const Value& value)
{
    if (!key.write || !key.valid)
        return false;
    Hive& hive = HiveOf(key.root);
    // A key removed meanwhile (here or by another process) takes no values.
    if (!KeyExists(hive, Lookup(key.path)))
        return false;
    Record(hive, Change{Change::SetValue, key.path, name, value});
    return true;
}

bool DeleteValue(const Key& key, const QString& name, bool* removed)
{
    if (removed)
        *removed = false;
    if (!key.write || !key.valid)
        return false;
    Hive& hive = HiveOf(key.root);
    const QString lower = Lookup(key.path);
    if (!KeyExists(hive, lower))
        return false;
    auto found = hive.keys.find(lower);
    if (found != hive.keys.end() && found.value().values.contains(Lookup(name))) {
        Record(hive, Change{Change::DeleteValue, key.path, name, Value()});
        if (removed)
            *removed = true;
    }
    return true;
}

QStringList ValueNames(const Key& key)
{
    QStringList names;
    const KeyData* data = key.read ? DataOf(key) : nullptr;
    if (data)
        for (const NamedValue& named : data->values)
            names.append(named.name);
    return names;
}

bool IsEmptyKey(const Key& key)
{
    if (!key.valid)
        return false;
    const Hive& hive = HiveOf(key.root);
    const QString lower = Lookup(key.path);
    const QString below = lower.isEmpty() ? QString() : lower + QLatin1Char('/');
    auto next = hive.keys.lowerBound(below);
    if (next != hive.keys.end() && next.key() == lower)
        ++next;
    if (next != hive.keys.end() && next.key().startsWith(below))
        return false;
    auto own = hive.keys.find(lower);
    return own == hive.keys.end() || own.value().values.isEmpty();
}

bool DeleteKeyTree(Root root, const QString& path)
{
    if (root == Root::LocalMachine)
        return false;
    Hive& hive = HiveOf(root);
    const QString normalized = NormalizedPath(path);
    if (normalized.isEmpty() || !KeyExists(hive, Lookup(normalized)))
        return false;
    Record(hive, Change{Change::DeleteTree, normalized, QString(), Value()});
    return true;
}

bool Flush()
{
    Hive& hive = HiveOf(Root::CurrentUser);
    if (!hive.dirty)
        return true;
    UnreadableFile unreadable;
    bool unreadableFound = false;
    const bool saved = Save(hive, &unreadable, &unreadableFound);
    if (unreadableFound)
        Report(unreadable);
    return saved;
}

void SetUnreadableFileHandler(UnreadableFileHandler handler)
{
    UnreadableHandler() = std::move(handler);
}

Value DWordValue(quint32 number)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(number, bytes.data());
    return Value{Kind::DWord, bytes};
}

Value StringValue(const QString& text, Kind kind)
{
    QByteArray bytes(static_cast<int>((text.size() + 1) * 2), '\0');
    for (int i = 0; i < text.size(); ++i)
        qToLittleEndian(text.at(i).unicode(), bytes.data() + 2 * i);
    return Value{kind, bytes};
}

Value BinaryValue(const QByteArray& bytes)
{
    return Value{Kind::Binary, bytes};
}

quint32 DWordOf(const Value& value)
{
    if (value.data.size() < 4)
        return 0;
    return qFromLittleEndian<quint32>(value.data.constData());
}

QString StringOf(const Value& value)
{
    const int units = value.data.size() / 2;
    QString text(units, Qt::Uninitialized);
    for (int i = 0; i < units; ++i)
        text[i] = QChar(qFromLittleEndian<quint16>(value.data.constData() + 2 * i));
    // Up to the first terminator; a missing one is supplied.
    const int end = text.indexOf(QChar(0));
    return end < 0 ? text : text.left(end);
}

} // namespace Registry
