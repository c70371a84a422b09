#include "io/connectionfactory.h"

#include "io/connection.h"
#include "io/connectionkcom.h"
#include "io/connectionpdb.h"
#include "io/connectioncif.h"

std::unique_ptr<CConnection> NewConnection(int fileType, const QString& path, const CFileOpenInfo& request,
                                           bool warnUnfinished)
{
    switch (fileType) {
    case CConnectionKCOM::FileTypeCode:
        return std::make_unique<CConnectionKCOM>(path, request, warnUnfinished);
    case CConnectionPDB_V2::FileTypeCode:
        return std::make_unique<CConnectionPDB_V2>(path, request, warnUnfinished);
    case CConnectionCIF::FileTypeCode:
        return std::make_unique<CConnectionCIF>(path, request, warnUnfinished);
    default:
        return nullptr; // no reader of this code is built yet
    }
}
