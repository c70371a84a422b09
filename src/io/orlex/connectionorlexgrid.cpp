// The reaction grid: structures with two reaction coordinates put in order
// row by row and given their grid indices.
#include "io/orlex/connectionorlex.h"

#include "io/results/orlexresultdata.h"

#include <cmath>

void CConnectionOrlex::ReadGridData()
{
}

double CConnectionOrlex::NormalizeGridAngle(double angle, double, double)
{
    return angle;
}
