#ifndef VELORIX_IO_CONNECTION_LOADNOTE_H
#define VELORIX_IO_CONNECTION_LOADNOTE_H

#include <QObject>
#include <QString>
#include <QVariant>

// A word on a file that loaded but not whole (it ends early), which a reader
// leaves on its connection for the status line to show in place of the plain
// "done"; empty when there is none. Any reader may leave one, so it is kept
// as a property of the connection object.
inline void SetConnectionLoadNote(QObject* connection, const QString& note)
{
    connection->setProperty("velorixLoadNote", note);
}

inline QString ConnectionLoadNote(const QObject* connection)
{
    return connection ? connection->property("velorixLoadNote").toString() : QString();
}

#endif
