#include "platform/registryhive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>
#include <QtEndian>

#include <sys/stat.h>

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

// One hive as held in memory, with the file it came from.
struct Hive
{
    QString file;
    FileStamp stamp;
    bool dirty = false;
    QMap<QString, KeyData> keys; // by lower-case path
};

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

void Load(Hive& hive, const QString& file)
{
    hive.keys.clear();
    hive.dirty = false;
    hive.file = file;
    hive.stamp = StampOf(file);
    QFile input(file);
    if (file.isEmpty() || !input.open(QIODevice::ReadOnly))
        return;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(input.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qWarning("Registry::Load unreadable settings file %s: %s", qUtf8Printable(file),
                 qUtf8Printable(error.errorString()));
        return;
    }
    const QJsonObject keys = document.object();
    for (auto key = keys.begin(); key != keys.end(); ++key) {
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
        hive.keys.insert(Lookup(data.path), data);
    }
}

bool Save(Hive& hive)
{
    if (hive.file.isEmpty())
        return false;
    QJsonObject keys;
    for (const KeyData& key : hive.keys) {
        QJsonObject values;
        for (const NamedValue& named : key.values)
            values.insert(named.name, EncodeValue(named.value));
        keys.insert(key.path, values);
    }
    if (!QDir().mkpath(QFileInfo(hive.file).absolutePath()))
        return false;
    QSaveFile output(hive.file);
    if (!output.open(QIODevice::WriteOnly))
        return false;
    output.write(QJsonDocument(keys).toJson(QJsonDocument::Indented));
    if (!output.commit()) {
        qWarning("Registry::Flush failed to write %s", qUtf8Printable(hive.file));
        return false;
    }
    hive.dirty = false;
    hive.stamp = StampOf(hive.file);
    return true;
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
// or changed on disk while nothing here was pending.
Hive& HiveOf(Root root)
{
    static Hive user;
    static Hive machine;
    Hive& hive = root == Root::CurrentUser ? user : machine;
    const QString file = root == Root::CurrentUser ? UserHiveFile() : MachineHiveFile();
    if (file != hive.file) {
        if (hive.dirty)
            Save(hive);
        Load(hive, file);
        return hive;
    }
    if (!hive.dirty && StampOf(file) != hive.stamp)
        Load(hive, file);
    return hive;
}

bool KeyExists(const Hive& hive, const QString& lower)
{
    if (lower.isEmpty() || hive.keys.contains(lower))
        return true;
    const QString below = lower + QLatin1Char('/');
    auto next = hive.keys.lowerBound(below);
    return next != hive.keys.end() && next.key().startsWith(below);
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
        hive.keys.insert(lower, KeyData{normalized, {}});
        hive.dirty = true;
    }
    *key = Key{root, normalized, read, write, true};
    return true;
}

KeyData* DataOf(const Key& key, bool make)
{
    if (!key.valid)
        return nullptr;
    Hive& hive = HiveOf(key.root);
    const QString lower = Lookup(key.path);
    auto found = hive.keys.find(lower);
    if (found != hive.keys.end())
        return &found.value();
    // A key known only through the keys below it, or one removed meanwhile.
    if (!make || !KeyExists(hive, lower))
        return nullptr;
    return &hive.keys.insert(lower, KeyData{key.path, {}}).value();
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
    const KeyData* data = DataOf(key, false);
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
    if (!key.write)
        return false;
    KeyData* data = DataOf(key, true);
    if (!data)
        return false;
    data->values.insert(Lookup(name), NamedValue{name, value});
    HiveOf(key.root).dirty = true;
    return true;
}

bool DeleteValue(const Key& key, const QString& name)
{
    if (!key.write)
        return false;
    KeyData* data = DataOf(key, false);
    if (!data)
        return KeyExists(HiveOf(key.root), Lookup(key.path));
    if (data->values.remove(Lookup(name)) > 0)
        HiveOf(key.root).dirty = true;
    return true;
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
    const QString lower = Lookup(NormalizedPath(path));
    if (lower.isEmpty() || !KeyExists(hive, lower))
        return false;
    const QString below = lower + QLatin1Char('/');
    for (auto it = hive.keys.begin(); it != hive.keys.end();) {
        if (it.key() == lower || it.key().startsWith(below))
            it = hive.keys.erase(it);
        else
            ++it;
    }
    // The key above keeps existing, as deleting a sub-key leaves its parent.
    const int cut = lower.lastIndexOf(QLatin1Char('/'));
    if (cut > 0) {
        const QString parent = NormalizedPath(path).left(cut);
        if (!KeyExists(hive, Lookup(parent)))
            hive.keys.insert(Lookup(parent), KeyData{parent, {}});
    }
    hive.dirty = true;
    return true;
}

bool Flush()
{
    Hive& hive = HiveOf(Root::CurrentUser);
    return !hive.dirty || Save(hive);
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
