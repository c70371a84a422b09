#ifndef VELORIX_MAIN_APP_SINGLEINSTANCE_H
#define VELORIX_MAIN_APP_SINGLEINSTANCE_H

#include <QString>

// One running copy per user and version: the first copy holds a lock named
// after AppNameAndVersion in the user's private runtime folder and serves
// the topics "Command Line Arguments" and "System"; a second start hands its
// directory and arguments to it and ends.

// True when another copy runs; the text has then been offered to it. False
// for the first copy (which now holds the lock) and when no lock can be
// made.
bool SendToRunningInstance(const QString& text);
// Offers a command line (directory, then "_;_" and each argument) to the
// running copy, retrying for a few seconds; true when it was acknowledged.
bool OfferToRunningInstance(const QString& text);
// Serves the two topics when this process made the lock.
void RegisterDdeTopics();
// The topics' handlers; both acknowledge whatever they get.
bool DdeCommandLineTopic(const QString& text);
bool DdeSystemTopic(const QString& text);
// Ends the service and gives up the lock.
void ReleaseInstanceMutex();
// The lock's file (empty without a private runtime folder).
QString InstanceLockFileName();

#endif
