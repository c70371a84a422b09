/*
 * Lowers a multiplicity whose parity clashes with the electron count, except 1, which rises to 2
 * since 0 means not given.
 */
#include "rbuilder/atoms/spinmultiplicity.h"

int AdjustMultiplicity(int multiplicity, int electronCount)
{
    if (multiplicity == 0)
        return 0;
    const bool evenElectrons = electronCount % 2 == 0;
    if (multiplicity % 2 == 0)
        return evenElectrons ? multiplicity - 1 : multiplicity;
    if (!evenElectrons)
        return multiplicity == 1 ? 2 : multiplicity - 1;
    return multiplicity;
}
