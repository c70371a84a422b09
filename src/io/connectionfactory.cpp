/*
 * Maps a file-type code to a new connection of the matching class and hands its ownership to the
 * caller; a code without a case gives null. Path, request and warnUnfinished are passed on
 * unchanged. A non-null result can still have failed: the constructor of CConnectionCUBE records a
 * fatal message and returns, so a null test alone does not tell whether the file was read.
 */
#include "io/connectionfactory.h"

#include "io/connection.h"
#include "io/connectionkcom.h"
#include "io/connectionmdlmol.h"
#include "io/connectionsybylmol2.h"
#include "io/connectionklog.h"
#include "io/connectionpdb.h"
#include "io/connectioncif.h"
#include "io/connectionkfchk.h"
#include "io/connectioncube.h"

std::unique_ptr<CConnection> NewConnection(int fileType, const QString& path, const CFileOpenInfo& request,
                                           bool warnUnfinished)
{
    switch (fileType) {
    case CConnectionKCOM::FileTypeCode:
        return std::make_unique<CConnectionKCOM>(path, request, warnUnfinished);
    case CConnectionMDLMol::FileTypeCode:
        return std::make_unique<CConnectionMDLMol>(path, request, warnUnfinished);
    case CConnectionSybylMol2::FileTypeCode:
        return std::make_unique<CConnectionSybylMol2>(path, request, warnUnfinished);
    case CConnectionKLOG::FileTypeCode:
        return std::make_unique<CConnectionKLOG>(path, request, warnUnfinished);
    case CConnectionPDB_V2::FileTypeCode:
        return std::make_unique<CConnectionPDB_V2>(path, request, warnUnfinished);
    case CConnectionCIF::FileTypeCode:
        return std::make_unique<CConnectionCIF>(path, request, warnUnfinished);
    // Both codes share one class; the extra argument is true for the binary code.
    case CConnectionKFCHK::BinaryFileTypeCode:
        return std::make_unique<CConnectionKFCHK>(path, request, true, warnUnfinished);
    case CConnectionKFCHK::FileTypeCode:
        return std::make_unique<CConnectionKFCHK>(path, request, false, warnUnfinished);
    case CConnectionCUBE::FileTypeCode:
        return std::make_unique<CConnectionCUBE>(path, request, warnUnfinished);
    default:
        return nullptr; // no reader of this code is built yet
    }
}
