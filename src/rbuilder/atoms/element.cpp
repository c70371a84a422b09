/*
 * Looks up element data behind one bounds check, so an atom number outside the table yields record
 * 0 instead of a read past the array.
 */
#include "rbuilder/atoms/element.h"

const CElementData& ElementRecord(int atomicNumber)
{
    if (atomicNumber < 1 || atomicNumber >= ElementTableSize)
        return ElementTable[0];
    return ElementTable[atomicNumber];
}

int ElementValenceElectrons(int atomicNumber)
{
    return ElementRecord(atomicNumber).valenceElectrons;
}

double ElementBondRadius(int atomicNumber)
{
    return ElementRecord(atomicNumber).bondRadius;
}
