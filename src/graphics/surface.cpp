/*
 * Stores what views ask of a surface and answers with constants where there is no geometry: radius
 * and mapped value are 0, and every element has the same iso value.
 */
#include "graphics/surface.h"

#include "graphics/displaydata.h"
#include "rbuilder/molecule.h"

CSurface::CSurface(CMolecule* molecule, const QString& label) : m_Molecule(molecule), m_Label(label)
{
}

double CSurface::BoundingRadius(const double*) const
{
    return 0.0;
}

double CSurface::IsoValueAt(int) const
{
    return m_IsoValue;
}

double CSurface::MapValueAt(int) const
{
    return 0.0;
}

void CSurface::Draw(CGLViewWidget*, CGLObjectEntry&)
{
}

void CSurface::SetMapping(bool mapped, double minimum, double maximum)
{
    m_Mapped = mapped;
    m_MapMin = minimum;
    m_MapMax = maximum;
}

CMolecule* CSurface::Molecule() const
{
    // Null once the molecule is deleted, because a QPointer holds it.
    return m_Molecule.data();
}
