/*
 * Answers queries on the orbital list; numbers stay as the header gave them and the atomic offset
 * is added at each lookup, so changing it needs no re-reading.
 */
#include "io/cubes/cubefile.h"

bool CCubeFile::HasMOList() const
{
    const HeaderGuard guard(*this);
    return !orbitalNumbers.empty();
}

int CCubeFile::MONumber(int index) const
{
    const HeaderGuard guard(*this);
    if (index < 0 || index >= int(orbitalNumbers.size()))
        return 0;
    return orbitalNumbers[std::size_t(index)] + orbitalOffset.load();
}

int CCubeFile::OrbitalOffset() const
{
    return orbitalOffset.load();
}

void CCubeFile::SetOrbitalOffset(int offset)
{
    orbitalOffset.store(offset);
}
