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
// other field codes ("%f", "%U" ...) are dropped.
QStringList SplitEntryCommand(const QString& command);

} // namespace DesktopApps

#endif
