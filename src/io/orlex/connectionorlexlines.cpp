// Atom lines of the second engine's four geometry layouts and the hooks of
// the coordinate-block reader.
#include "io/orlex/connectionorlex.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"

CError* CConnectionOrlex::ReadGeoLine_OLXDAT_INT(char*, CAtom*, CAtomList*, bool, bool)
{
    return nullptr;
}

CError* CConnectionOrlex::ReadGeoLine_OLXDAT_CART(char*, CAtom*, bool, bool)
{
    return nullptr;
}

CError* CConnectionOrlex::ReadGeoLine_OLXOUT_INT(char*, CAtom*, CAtomList*, bool, bool)
{
    return nullptr;
}

CError* CConnectionOrlex::ReadGeoLine_OLXOUT_CART(char*, CAtom*, bool, bool)
{
    return nullptr;
}

void CConnectionOrlex::CopyAtomListData(CAtomList*, CAtomList*)
{
}

bool CConnectionOrlex::IsEndOfGeometry(const QString&)
{
    return true;
}

int CConnectionOrlex::MapAtomicNumber(int number)
{
    return number;
}

void CConnectionOrlex::FixAtomSymbol(char*)
{
}

double CConnectionOrlex::ParseAtomParameters(const char*, int, CAtomList*, CPDBAtomData*, bool*, int*, bool* success)
{
    *success = true;
    return HUGE_VAL;
}

int CConnectionOrlex::ClassifyGeoLine(const char*)
{
    return Undetermined;
}
