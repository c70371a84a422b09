#ifndef VELORIX_IO_CONNECTION_CONNECTIONFACTORY_H
#define VELORIX_IO_CONNECTION_CONNECTIONFACTORY_H

#include "dialogs/common/fileopeninfo.h"

#include <QString>

#include <memory>

class CConnection;

// The reader the program opens a file with, by file-type code: the one table
// that the open-file list and the command-line reader share, so both pick the
// same reader. Each reader adds its code here when it is built; a code without
// a reader gives none. The reader has read its file when it is returned; its
// outcome waits in TakeResultMessage.
std::unique_ptr<CConnection> NewConnection(int fileType, const QString& path, const CFileOpenInfo& request,
                                           bool warnUnfinished);

#endif
