/*
 * Supplies the geometry-saving call with an empty body, so it stores nothing.
 */
#include "utils/dataplot3d.h"

void SaveDataPlot3dGeometry()
{
}
