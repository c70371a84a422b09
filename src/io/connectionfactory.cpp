#include "io/connectionfactory.h"

#include "io/connection.h"
#include "io/connectionkcom.h"

std::unique_ptr<CConnection> NewConnection(int fileType, const QString& path, const CFileOpenInfo& request,
                                           bool warnUnfinished)
{
    switch (fileType) {
    case CConnectionKCOM::FileTypeCode:
        return std::make_unique<CConnectionKCOM>(path, request, warnUnfinished);
    default:
        return nullptr; // no reader of this code is built yet
    }
}
