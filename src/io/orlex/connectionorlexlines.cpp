// Atom lines of the second engine's four geometry layouts and the hooks of
// the coordinate-block reader.
#include "io/orlex/connectionorlex.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/mmdata.h"
#include "rbuilder/building/internalcoord.h"
#include "utils/core/trace.h"
#include "utils/text/stringutil.h"

#include <QRegularExpression>
#include <QtDebug>

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr double OrlexDegreesPerRadian = 180.0 / M_PI;
// Column offsets of an output-listing internal-coordinate line: the marks of
// the bond length lie before the angle's, those of the dihedral after them;
// a "+" before the first value belongs to the atom label.
constexpr int OrlexAngleColumn = 40;
constexpr int OrlexDihedralColumn = 55;
constexpr int OrlexFirstValueColumn = 15;

CError* OrlexBadLine(CConnection* connection, const char* line)
{
    QString text = QString::fromLatin1(line);
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return connection->GenFatalMessage(QStringLiteral("Bad atomic data line:  %1").arg(text), true);
}

// The reference atom of a 1-based number among the atoms before this one:
// a Z-matrix names only atoms already placed.
CAtom* OrlexReference(const CAtomList* list, const CAtom* atom, int number)
{
    if (!list || number < 1 || number >= atom->Tag())
        return nullptr;
    return list->AtomByTag(number);
}

void OrlexSetCoulsonCharge(CAtom* atom, double charge)
{
    CMMData charges = atom->GetMMData();
    charges.SetCharge(CMMData::Coulson, charge);
    atom->SetMMData(charges);
}

void OrlexSetInternalCoord(CAtom* atom, const CAtomList* list, const int* references, double length, double angle,
                           double dihedral)
{
    CInternalCoord row;
    row.m_Kind = 0;
    row.m_Atom = atom;
    row.m_NA = OrlexReference(list, atom, references[0]);
    row.m_NB = OrlexReference(list, atom, references[1]);
    row.m_NC = OrlexReference(list, atom, references[2]);
    row.m_BondLength = length;
    row.m_Angle = angle;
    row.m_ThirdValue = dihedral;
    atom->SetInternalCoord(row);
}

double OrlexLength(double value, bool bohr)
{
    return bohr && value != HUGE_VAL ? value * CConnectionOrlex::BohrToAngstrom : value;
}

double OrlexAngle(double value, bool radians)
{
    return radians && value != HUGE_VAL ? value * OrlexDegreesPerRadian : value;
}

// A reference number written as a real: its integer part after adding 0.1;
// a value beyond int names no atom.
int OrlexReferenceNumber(double value)
{
    const double shifted = value + 0.1;
    return std::isfinite(shifted) && shifted >= 0.0 && shifted <= double(INT_MAX) ? int(shifted) : 0;
}

// The coordinate group of a column of an output internal-coordinate line.
int OrlexColumnGroup(std::size_t offset)
{
    if (offset < std::size_t(OrlexAngleColumn))
        return 0;
    return offset < std::size_t(OrlexDihedralColumn) ? 1 : 2;
}

} // namespace

// ---- Input data

CError* CConnectionOrlex::ReadGeoLine_OLXDAT_CART(char* line, CAtom* atom, bool bohr, bool)
{
    double xyz[3];
    int flags[3];
    if (std::sscanf(line, "%*s %lf %d %lf %d %lf %d", &xyz[0], &flags[0], &xyz[1], &flags[1], &xyz[2], &flags[2])
        != 6)
        return OrlexBadLine(this, line);
    atom->SetPosition(OrlexLength(xyz[0], bohr), OrlexLength(xyz[1], bohr), OrlexLength(xyz[2], bohr));
    CInternalCoord row;
    row.Clear();
    atom->SetInternalCoord(row);
    atom->SetOptFlags(flags[0], flags[1], flags[2]);
    OrlexSetCoulsonCharge(atom, HUGE_VAL);
    return nullptr;
}

CError* CConnectionOrlex::ReadGeoLine_OLXDAT_INT(char* line, CAtom* atom, CAtomList* list, bool bohr, bool radians)
{
    // The symbol field is bounded by the line buffer's size.
    char symbol[LineBufferSize];
    double length = HUGE_VAL;
    double angle = HUGE_VAL;
    double dihedral = HUGE_VAL;
    double charge = HUGE_VAL;
    int flags[3] = { 0, 0, 0 };
    int references[3] = { 0, 0, 0 };
    const int fields = std::sscanf(line, "%511s %lf %d %lf %d %lf %d %d %d %d %lf", symbol, &length, &flags[0],
                                   &angle, &flags[1], &dihedral, &flags[2], &references[0], &references[1],
                                   &references[2], &charge);
    length = OrlexLength(length, bohr);
    angle = OrlexAngle(angle, radians);
    dihedral = OrlexAngle(dihedral, radians);
    // Placeholders until the internal coordinates are turned into Cartesian
    // ones.
    double position[3] = { length, angle, dihedral };
    switch (fields) {
    case 1:
        position[0] = position[1] = position[2] = 0.0;
        break;
    case 3:
        references[0] = 1;
        position[1] = position[2] = 0.0;
        break;
    case 5:
        references[0] = 2;
        references[1] = 1;
        position[2] = 0.0;
        break;
    default:
        if (atom->Tag() > 3 && fields != 10 && fields != 11)
            return OrlexBadLine(this, line);
        break;
    }
    atom->SetPosition(position);
    OrlexSetInternalCoord(atom, list, references, length, angle, dihedral);
    atom->SetOptFlags(flags[0], flags[1], flags[2]);
    OrlexSetCoulsonCharge(atom, charge);
    return nullptr;
}

// ---- Output listing

CError* CConnectionOrlex::ReadGeoLine_OLXOUT_CART(char* line, CAtom* atom, bool bohr, bool)
{
    double xyz[3];
    if (std::sscanf(line, "%*d %*s %lf %lf %lf", &xyz[0], &xyz[1], &xyz[2]) != 3)
        return OrlexBadLine(this, line);
    atom->SetPosition(OrlexLength(xyz[0], bohr), OrlexLength(xyz[1], bohr), OrlexLength(xyz[2], bohr));
    CInternalCoord row;
    row.Clear();
    atom->SetInternalCoord(row);
    atom->SetOptFlags(0, 0, 0);
    OrlexSetCoulsonCharge(atom, HUGE_VAL);
    return nullptr;
}

CError* CConnectionOrlex::ReadGeoLine_OLXOUT_INT(char* line, CAtom* atom, CAtomList* list, bool bohr, bool radians)
{
    // The engine marks optimised coordinates by "*" and reaction coordinates
    // by "+" in the column of the value.
    int flags[3] = { 0, 0, 0 };
    char* labelPlus = nullptr;
    for (char* c = line; *c; ++c) {
        if (*c == '*') {
            *c = ' ';
            flags[OrlexColumnGroup(std::size_t(c - line))] = 1;
        }
    }
    for (char* c = line; *c; ++c) {
        if (*c != '+')
            continue;
        *c = ' ';
        const std::size_t offset = std::size_t(c - line);
        if (offset >= std::size_t(OrlexFirstValueColumn))
            flags[OrlexColumnGroup(offset)] = -1;
        else
            labelPlus = c;
    }
    if (labelPlus)
        *labelPlus = '+';

    double values[3] = { HUGE_VAL, HUGE_VAL, HUGE_VAL };
    int references[3] = { 0, 0, 0 };
    const int read = std::sscanf(line, "%*d %*s %lf %lf %lf %d %d %d", &values[0], &values[1], &values[2],
                                 &references[0], &references[1], &references[2]);
    if (read == 3) {
        atom->SetPosition(OrlexLength(values[0], bohr), OrlexLength(values[1], bohr), OrlexLength(values[2], bohr));
        CInternalCoord row;
        row.Clear();
        atom->SetInternalCoord(row);
    } else {
        if (read == 2) {
            // Length and the first reference, read as a number.
            references[0] = OrlexReferenceNumber(values[1]);
            values[1] = HUGE_VAL;
        } else if (read == 4) {
            // Length, angle, the first reference as a number, the second.
            references[1] = references[0];
            references[0] = OrlexReferenceNumber(values[2]);
            values[2] = HUGE_VAL;
        }
        OrlexSetInternalCoord(atom, list, references, OrlexLength(values[0], bohr), OrlexAngle(values[1], radians),
                              OrlexAngle(values[2], radians));
    }
    atom->SetOptFlags(flags[0], flags[1], flags[2]);
    OrlexSetCoulsonCharge(atom, HUGE_VAL);
    return nullptr;
}

// ---- Hooks of the coordinate block

void CConnectionOrlex::CopyAtomListData(CAtomList* newList, CAtomList* oldList)
{
    if (!newList || !oldList)
        return;
    if (newList->Count() != oldList->Count()) {
        qCDebug(VelorixTrace, "CConnectionOrlex::CopyAtomListData:  Unable to restore saved information");
        return;
    }
    newList->CopyChargeFrom(CMMData::Mulliken, *oldList);
    newList->CopyChargeFrom(CMMData::ESP, *oldList);
    newList->CopyChargeFrom(CMMData::Coulson, *oldList);
    newList->CopyConnectivity(*oldList);
    newList->CopyInternalCoordinatesFrom(*oldList);
    newList->CopyOptFlagsFrom(*oldList);
}

bool CConnectionOrlex::IsEndOfGeometry(const QString& line)
{
    const QString text = line.trimmed();
    if (text.startsWith(QLatin1String("$$")) || text.contains(QLatin1String("INTERNAL COORDINATES"), Qt::CaseInsensitive))
        return true;
    const QString first = text.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0);
    if (first.isEmpty())
        return true;
    bool ok = false;
    const int number = first.toInt(&ok);
    return ok && number == 0;
}

int CConnectionOrlex::MapAtomicNumber(int number)
{
    return number;
}

void CConnectionOrlex::FixAtomSymbol(char* symbol)
{
    if (symbol && std::strcmp(symbol, "X") == 0)
        std::strcpy(symbol, "XX");
}

double CConnectionOrlex::ParseAtomParameters(const char* field, int, CAtomList*, CPDBAtomData*, bool*, int*,
                                             bool* success)
{
    *success = true;
    if (!field || std::isdigit(static_cast<unsigned char>(field[0])))
        return HUGE_VAL;
    const char* start = std::strpbrk(field, "0123456789.");
    if (!start)
        return HUGE_VAL;
    // The symbol before the mass is looked up by the block reader, which
    // falls back from "C1" to "C".
    double mass = HUGE_VAL;
    *success = ScanDouble(start, &mass) != nullptr;
    if (!*success)
        return HUGE_VAL;
    if (mass < 0.0)
        *success = false;
    return mass;
}

int CConnectionOrlex::ClassifyGeoLine(const char* line)
{
    double values[4];
    int integers[6];
    const int fields = std::sscanf(line, "%*s %lf %d %lf %d %lf %d %d %d %d %lf", &values[0], &integers[0],
                                   &values[1], &integers[1], &values[2], &integers[2], &integers[3], &integers[4],
                                   &integers[5], &values[3]);
    // A symbol alone (sscanf's end of input after it) is a Z-matrix's first
    // atom; a line without any word is nothing.
    const int read = fields >= 0 ? fields : (IsBlank(line) ? -1 : 0);
    switch (read) {
    case 0:
    case 2:
    case 4:
    case 9:
    case 10:
        return OLXDAT_INT;
    case 6:
        return OLXDAT_CART;
    default:
        return Undetermined;
    }
}
