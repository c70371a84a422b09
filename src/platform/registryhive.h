#ifndef VELORIX_PLATFORM_REGISTRYHIVE_H
#define VELORIX_PLATFORM_REGISTRYHIVE_H

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Our stand-in for the desktop's settings database: two hives of keys, each
// key holding typed values. The user's hive is a file under the XDG config
// folder (XDG_CONFIG_HOME), written through a temporary file and a rename, so
// that a crash while saving leaves the previous settings whole; a file that
// does not parse is set aside, never overwritten. The machine
// hive is the same file found in the XDG system config folders
// (XDG_CONFIG_DIRS); it is read-only. Key paths are separated by "/" or "\",
// and key and value names compare without regard to letter case.
namespace Registry {

enum class Root { CurrentUser, LocalMachine };

// The value kinds; the data of a value are the bytes the kind keeps: a
// double word is 4 bytes, little-endian; a text is UTF-16 (little-endian)
// with its terminating zero; binary data are as given.
enum class Kind { Binary, DWord, String, ExpandString };

struct Value
{
    Kind kind = Kind::Binary;
    QByteArray data;
};

// An open key: where it is and what it may do. Invalid when default made.
struct Key
{
    Root root = Root::CurrentUser;
    QString path;
    bool read = false;
    bool write = false;
    bool valid = false;
};

// Opens an existing key; false when it does not exist, no access is asked
// for, or write access is asked for on the machine hive.
bool OpenKey(Root root, const QString& path, bool read, bool write, Key* key);
// As OpenKey, but makes the key (and the keys above it) when missing.
bool CreateKey(Root root, const QString& path, bool read, bool write, Key* key);

// The value of the key; false when it is missing or the key was not opened
// for reading. An empty name is the key's default value.
bool QueryValue(const Key& key, const QString& name, Value* value);
// False when the key was not opened for writing.
bool SetValue(const Key& key, const QString& name, const Value& value);
// True when the value is gone afterwards and the key was opened for writing;
// removed tells whether there was one to remove.
bool DeleteValue(const Key& key, const QString& name, bool* removed = nullptr);
// Whether the key holds neither values nor sub-keys.
bool IsEmptyKey(const Key& key);
// The names of the key's values as they were stored; empty when the key is
// missing or was not opened for reading.
QStringList ValueNames(const Key& key);
// Removes the key and everything below it; false on the machine hive, for an
// empty path, or when the key does not exist.
bool DeleteKeyTree(Root root, const QString& path);

// Writes pending changes of the user's hive to its file; false when that
// failed (the changes then stay pending). The changes are laid over the file
// as it is at that moment, so keys that another process saved meanwhile and
// this one did not change are kept.
bool Flush();

// A user settings file that did not parse. It is never overwritten: it is
// renamed aside (setAside; empty when even that failed, and then nothing is
// saved over it) and the hive goes on empty. A file that could not be read at
// all (line 0) is left where it is and nothing is saved over it either.
struct UnreadableFile
{
    QString file;
    QString setAside;
    int line = 0;
    int column = 0;
    QString problem;
};
using UnreadableFileHandler = std::function<void(const UnreadableFile&)>;
// Who tells the user about an unreadable settings file (called once per file,
// after the hive is whole again).
void SetUnreadableFileHandler(UnreadableFileHandler handler);

// Helpers for the value data.
Value DWordValue(quint32 number);
Value StringValue(const QString& text, Kind kind = Kind::String);
Value BinaryValue(const QByteArray& bytes);
quint32 DWordOf(const Value& value);
// The text of a String or ExpandString value, without its terminator.
QString StringOf(const Value& value);

// The user's hive file: "velorix/settings.json" under the XDG config folder.
QString UserHiveFile();

} // namespace Registry

#endif
