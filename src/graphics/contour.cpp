/*
 * Gives fixed answers, 0.0 for radius and iso value and an empty Draw; the molecule pointer turns
 * null when the molecule is deleted.
 */
#include "graphics/contour.h"

#include "graphics/displaydata.h"
#include "rbuilder/molecule.h"

CContour::CContour(CMolecule* molecule, const QString& label) : m_Molecule(molecule), m_Label(label)
{
}

double CContour::BoundingRadius(const double*) const
{
    return 0.0;
}

double CContour::IsoValueAt(int) const
{
    return 0.0;
}

void CContour::Draw(CGLViewWidget*, CGLObjectEntry&)
{
}

CMolecule* CContour::Molecule() const
{
    return m_Molecule.data();
}
