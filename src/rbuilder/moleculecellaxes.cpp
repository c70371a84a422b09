// The standard orientation of a periodic structure's cell. Not turned yet:
// the input writer writes positions relative to the cell origin, which the
// engine reads the same way in any orientation.
#include "rbuilder/molecule.h"

void CMolecule::AlignCellAxes()
{
}
