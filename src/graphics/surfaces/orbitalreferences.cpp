// The reference counts through which orbital lists share cubes and surfaces.

#include "graphics/surfaces/cube.h"
#include "graphics/surfaces/surface.h"

#include <QCoreApplication>
#include <QEvent>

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
    if (!surface)
        return;
    // Taken again after its last holder let go, before the event loop ran:
    // the pending deletion would free it under its new holder.
    if (surface->flag <= 0)
        QCoreApplication::removePostedEvents(surface, QEvent::DeferredDelete);
    ++surface->flag;
}

void CSurface::ReleaseReference(CSurface* surface)
{
    if (surface && --surface->flag <= 0)
        surface->deleteLater();
}
