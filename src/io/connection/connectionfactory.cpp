/*
 * Turns a file-type code into the reader class that declares that code, constructs it with the
 * caller's path, request and warnUnfinished flag, and hands sole ownership to the caller. A code
 * that has no case yields a null pointer and no error object, so the caller has to test the result
 * before using it.
 */
#include "io/connection/connectionfactory.h"

#include "io/connection/connection.h"
#include "io/cubes/connectioncube.h"
#include "io/engine/connectionkcom.h"
#include "io/engine/connectionkfchk.h"
#include "io/engine/connectionklog.h"
#include "io/formats/connectioncif.h"
#include "io/formats/connectionmdlmol.h"
#include "io/formats/connectionpdb.h"
#include "io/formats/connectionsybylmol2.h"

std::unique_ptr<CConnection> NewConnection(int fileType, const QString& path, const CFileOpenInfo& request,
                                           bool warnUnfinished)
{
    // The labels are compile-time constants, so two readers that declare the same code stop this
    // switch from compiling.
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
    // One class serves both KFCHK codes; the third argument tells it which was asked for, true for
    // binary.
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
