#include "io/connectionfactory.h"

#include "io/connection.h"

std::unique_ptr<CConnection> NewConnection(int fileType, const QString& path, const CFileOpenInfo& request,
                                           bool warnUnfinished)
{
    (void)path;
    (void)request;
    (void)warnUnfinished;
    switch (fileType) {
    default:
        return nullptr; // no reader of this code is built yet
    }
}
