#ifndef VELORIX_PLATFORM_DESKTOPAPPS_H
#define VELORIX_PLATFORM_DESKTOPAPPS_H

#include <QString>
#include <QStringList>

// Our stand-in for the desktop's table of programs: the program that opens a
// file or address with whatever the desktop chooses, and the desktop's own
// editor for plain text, started directly so that its run lasts as long as
// the user edits.
namespace DesktopApps {

// The desktop's opener; it hands the file over and returns at once.
QString Opener();

// The desktop's default application for plain text, read from the desktop's
// association lists and the application's desktop entry: its program (an
// executable file) and the arguments that come before the file, with the
// editor's option to stay until the file is closed where it has one. False,
// with both empty, when none is found.
bool DefaultTextEditor(QString& program, QStringList& arguments);

// The words of a desktop entry's command: double quotes group, a backslash in
// quotes takes the next character literally, "%%" is a percent sign and the
// other field codes ("%f", "%U" ...) are dropped. The command is the value
// after UnescapeEntryValue.
QStringList SplitEntryCommand(const QString& command);

// The value of key in the group of a key file ("[group]", "key=value" lines:
// desktop entries, association lists) as written there; empty when absent.
QString KeyFileValue(const QString& fileName, const QString& group, const QString& key);
// A desktop entry's string value with its escapes ("\s", "\n", "\t", "\r",
// "\\") resolved; other backslashes are kept for the command's quoting.
QString UnescapeEntryValue(const QString& value);

} // namespace DesktopApps

#endif
