// The reference counts through which orbital lists share cubes and surfaces.

#include "graphics/cube.h"
#include "graphics/surface.h"

void CCube::AddReference(CCube* cube)
{
    if (cube)
        ++cube->flag;
}

void CCube::ReleaseReference(CCube* cube)
{
    if (cube && --cube->flag <= 0)
        delete cube;
}

void CSurface::AddReference(CSurface* surface)
{
    if (surface)
        ++surface->flag;
}

void CSurface::ReleaseReference(CSurface* surface)
{
    if (surface && --surface->flag <= 0)
        surface->deleteLater();
}
