#ifndef VELORIX_IO_CUBES_CONNECTIONCUBE_H
#define VELORIX_IO_CUBES_CONNECTIONCUBE_H

#include "io/connection/connection.h"

class CCubeFile;

// The connection of a cube file (file-type code 9): one structure, the cube's
// atoms, taken from the shared cube file, which it keeps in use for its whole
// life so that the file's header and cache stay valid while it is open. The
// grid values are read later through the cube objects.
class CConnectionCUBE : public CConnection
{
    Q_OBJECT

public:
    static constexpr int FileTypeCode = 9;

    CConnectionCUBE(const QString& path, const CFileOpenInfo& request, bool warnUnfinished = true);
    ~CConnectionCUBE() override;

    CCubeFile* CubeFile() const { return cubeFile; }

private:
    CCubeFile* cubeFile = nullptr;
};

#endif
