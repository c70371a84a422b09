// Geometry blocks of engine and second-engine files: a scan that counts the
// atom lines and settles their kind, a load that reads each line into a
// prepared atom list, and the per-line dispatch to the reader's own line
// readers. Both passes read through one 512-byte buffer and seek back by saved
// positions instead of keeping lines.
#include "io/connection/connection.h"

#include "io/results/resultdata.h"
#include "main/app/isotopes.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/building/internalcoord.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "utils/text/scanffields.h"
#include "utils/text/stringutil.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Entry c here, in FragmentClassKinds and in LoadGeo's exclusive array belongs to the same class.
// The loops there run to a literal 3, so a new class means changing all of them together.
const char* const FragmentClasses[] = { "Counterpoise", "Initial Guess", "Korvane Fragment" };
const int FragmentClassKinds[] = { 7, 9, 15 };

// A second-engine listing line that holds two atoms: two integers and three
// numbers, twice, as sscanf reads them.
bool IsTwoAtomLine(const char* line)
{
    // CScanfFields settles the clear cases; an Unsure field hands the whole line to sscanf, where
    // only ten converted values mean two atoms. "1 6 0.0 0.0 0.0 2 1 0.0 0.0 0.9" gives ten, a
    // line with just its first five values gives five.
    CScanfFields fields(line);
    for (int atom = 0; atom < 2; ++atom) {
        CScanfFields::Result result = fields.SkipInteger();
        if (result == CScanfFields::Read)
            result = fields.SkipInteger();
        double value = 0.0;
        for (int c = 0; c < 3 && result == CScanfFields::Read; ++c)
            result = fields.Decimal(&value);
        if (result == CScanfFields::Failed)
            return false;
        if (result == CScanfFields::Unsure) {
            int a, b, c, d;
            double x[6];
            return std::sscanf(line, "%d %d %lf %lf %lf %d %d %lf %lf %lf", &a, &b, &x[0], &x[1], &x[2], &c, &d,
                               &x[3], &x[4], &x[5])
                == 10;
        }
    }
    return true;
}

// The element of a symbol, falling back to its first two, then its first
// character ("Cl1" is chlorine, "Cx" carbon).
int ElementOfLabel(char* symbol)
{
    // Cuts the caller's buffer in place. "Cl1" fails whole and is found once cut to "Cl"; "Cx" is
    // untouched by length 2 and found as "C" by length 1. If nothing matches the result is 0,
    // which LoadGeo rejects.
    int element = AtomicNumberFromSymbol(symbol);
    for (std::size_t length : { std::size_t(2), std::size_t(1) }) {
        if (element != 0)
            break;
        if (std::strlen(symbol) > length)
            symbol[length] = '\0';
        element = AtomicNumberFromSymbol(symbol);
    }
    return element;
}

// Whether the isotope written in an atom field is a mass (with a decimal
// point) rather than a mass number. Only the "iso=" value counts: a charge
// such as "C-CT-0.25(Iso=13)" must not turn mass number 13 into 13 u.
bool IsotopeIsExplicitMass(const char* field)
{
    const char* iso = FindNoCase(field, "iso=");
    if (!iso)
        return std::strchr(field, '.') != nullptr;
    // The scan starts after the four characters of "iso=" and stops where the value ends, so in
    // "C(Iso=13,x=0.5)" the point of 0.5 is not reached and 13 stays a mass number.
    for (const char* c = iso + 4; *c && *c != ',' && *c != ')' && *c != ' '; ++c) {
        if (*c == '.')
            return true;
    }
    return false;
}

} // namespace

// ---- Base behaviour of the reader's line operations

namespace {

// Shared answer of the base line readers below. A reader whose blocks can have a given kind must
// supply its own ReadGeoLine method for it, or the load stops at the first atom with this error.
CError* Unhandled(CConnection* connection, const char* operation)
{
    CError* error = connection->GenFatalMessage(QStringLiteral("Unhandled geometry type scanning geometry line"), true);
    error->SetSource(QStringLiteral("CConnection::%1()").arg(QLatin1String(operation)));
    return error;
}

} // namespace

CError* CConnection::ReadGeoLine_OLXDAT_INT(char*, CAtom*, CAtomList*, bool, bool)
{
    return Unhandled(this, "ReadGeoLine_OLXDAT_INT");
}

CError* CConnection::ReadGeoLine_OLXDAT_CART(char*, CAtom*, bool, bool)
{
    return Unhandled(this, "ReadGeoLine_OLXDAT_CART");
}

CError* CConnection::ReadGeoLine_OLXOUT_INT(char*, CAtom*, CAtomList*, bool, bool)
{
    return Unhandled(this, "ReadGeoLine_OLXOUT_INT");
}

CError* CConnection::ReadGeoLine_OLXOUT_CART(char*, CAtom*, bool, bool)
{
    return Unhandled(this, "ReadGeoLine_OLXOUT_CART");
}

CError* CConnection::ReadGeoLine_KCOM(char*, CAtom*, CAtomList*, bool, bool)
{
    return Unhandled(this, "ReadGeoLine_KCOM");
}

CError* CConnection::ReadGeoLine_KLOG_CART(char*, CAtom*, bool, bool)
{
    return Unhandled(this, "ReadGeoLine_KLOG_CART");
}

CError* CConnection::ParseAtomTypeAndCharge(const char*, CAtom* atom, bool*)
{
    // HUGE_VAL is the marker used here for a value that was not given. The flag for MM charges is
    // left as it was.
    atom->SetMMCharge(HUGE_VAL, CAtom::ChargeExplicit, true);
    return nullptr;
}

void CConnection::CopyAtomListData(CAtomList*, CAtomList*)
{
}

bool CConnection::IsEndOfGeometry(const QString&)
{
    // By default the first line that is neither blank nor a comment ends the block, so without a
    // reader's own test ScanGeometry counts no atoms and reports an error.
    return true;
}

bool CConnection::IsEndOfGeometryLine(const char* line)
{
    // Both passes ask this for their lines, so a reader that can judge the raw buffer avoids
    // building a QString each time.
    return IsEndOfGeometry(QString::fromLatin1(line));
}

int CConnection::MapAtomicNumber(int number)
{
    return number;
}

void CConnection::FixAtomSymbol(char*)
{
}

double CConnection::ParseAtomParameters(const char*, int, CAtomList*, CPDBAtomData*, bool*, int*, bool* success)
{
    *success = true;
    // Success together with HUGE_VAL means that no isotopic mass was given; LoadGeo then removes
    // the atom's mass entry instead of setting one.
    return HUGE_VAL;
}

int CConnection::ClassifyGeoLine(const char*)
{
    // Leaves the question open: ScanGeometry asks again at the next atom line and fails if none of
    // them settles it.
    return Undetermined;
}

// ---- The block

CError* CConnection::ReadDuvarCoordinates(int kind, CResultData* record, bool keepPreviousAtoms, bool value1,
                                          bool value2)
{
    CError* error = nullptr;
    bool atEnd = false;
    if (!SkipBlankLines(&atEnd)) {
        error = GenFatalMessage(atEnd ? QStringLiteral("Unexpected EOF reading coordinates")
                                      : QStringLiteral("Failure reading coordinates from file"),
                                true);
    } else if (!record || !record->atomList) {
        error = GenFatalMessage(QStringLiteral("Invalid atom list detected."), false);
    } else {
        // The previous atoms are freed on every path, also when the block
        // turns out to be bad.
        std::unique_ptr<CAtomList> previous;
        if (keepPreviousAtoms && record->atomList->Count() > 0)
            previous = std::move(record->atomList);
        // A new record's empty list serves as it is: a log of thousands of
        // steps would otherwise make every list twice.
        if (!record->atomList || record->atomList->Count() > 0)
            record->atomList = std::make_unique<CAtomList>();
        int atomCount = 0;
        // Passing kind by address lets the scan replace Undetermined with what it found. The scan
        // also returns to its starting position, so LoadGeo reads the same lines again.
        error = ScanGeometry(&atomCount, &kind);
        if (!error) {
            // LoadGeo takes the number of atoms to read from the list, so the list must be sized
            // before the call.
            record->atomList->Reset(atomCount);
            error = LoadGeo(kind, record->atomList.get(), value1, value2, &record->hasMMCharges, &record->route);
        }
        if (!error && previous)
            CopyAtomListData(record->atomList.get(), previous.get());
    }
    if (error)
        error->SetSource(QStringLiteral("CConnection::ReadDuvarCoordinates()"));
    return error;
}

CError* CConnection::ScanGeometry(int* atomCount, int* kind)
{
    *atomCount = 0;
    // Taken before the blank lines are skipped, and restored on failure too, so the caller finds
    // the file where it left it.
    const JFile::Position start = SavePosition();
    char line[LineBufferSize];
    bool atEnd = false;
    CError* error = nullptr;
    if (!SkipBlankLines(&atEnd) || !ReadLine(LineBufferSize, line, &atEnd)) {
        error = GenFatalMessage(atEnd ? QStringLiteral("Unexpected EOF reading atoms")
                                      : QStringLiteral("Failure reading atoms from file"),
                                true);
    } else {
        int count = 0;
        do {
            TrimRight(line);
            if (line[0] == '\0')
                break;
            // In a do-while, continue jumps to the condition, which reads the next line.
            if (IsCommentLine(line))
                continue;
            if (IsEndOfGeometryLine(line))
                break;
            // A kind given by the caller stands. Otherwise the first line that can be classified
            // decides for the whole block, and later lines are not asked.
            if (*kind == Undetermined) {
                const int found = ClassifyGeoLine(line);
                if (found != Undetermined)
                    *kind = found;
            }
            ++count;
            // Counted twice to match the two passes LoadGeo makes over such a line in an
            // OLXOUT_CART block.
            if (IsTwoAtomLine(line))
                ++count;
        } while (ReadLine(LineBufferSize, line, &atEnd));
        *atomCount = count;
        if (count < 1)
            error = GenFatalMessage(QStringLiteral("Number of atoms read from file is 0"), true);
        else if (*kind == Undetermined)
            error = GenFatalMessage(QStringLiteral("Failure determining geometry type"), true);
    }
    RestorePosition(start);
    if (error)
        error->SetSource(QStringLiteral("CConnection::ScanGeometry()"));
    return error;
}

CError* CConnection::LoadGeo(int kind, CAtomList* list, bool value1, bool value2, bool* hasMMCharges, QString*)
{
    const int n = list->Count();
    char line[LineBufferSize];
    char field[LineBufferSize];
    bool exclusive[3];
    for (int c = 0; c < 3; ++c)
        exclusive[c] = list->GetGroups().IsClassExclusive(QLatin1String(FragmentClasses[c]));

    CError* error = nullptr;
    int atomsRead = 0;
    bool secondAtomOnLine = false;
    int j = 0;
    while (j < n && !error) {
        // The buffer still holds the line whose first atom was just stored, so nothing is read.
        // Blanking five tokens, two integers and three coordinates, brings the second atom's
        // fields to the front, where the code below parses them like any other line.
        if (secondAtomOnLine) {
            Trim(line);
            for (int i = 0; i < 5; ++i)
                BlankFirstToken(line, '\'');
        } else {
            bool atEnd = false;
            if (!ReadLine(LineBufferSize, line, &atEnd)) {
                // Reaching the end of the file is not reported here; the atom count is compared
                // after the loop and a short block fails there.
                if (!atEnd)
                    error = GenFatalMessage(QStringLiteral("Failure reading atoms from file"), true);
                break;
            }
            // j is not advanced, so the next line fills the same atom.
            if (IsCommentLine(line))
                continue;
            if (IsEndOfGeometryLine(line))
                break;
            NormalizeKeywordSeparators(line, '\'');
        }

        // The atom field: the second word after a leading integer, else the
        // first (sscanf's "%*d %511s" and "%511s").
        field[0] = '\0';
        CScanfFields fields(line);
        // The flag is set on the first atom of a pair and drops on the second, so the pass after
        // that reads a fresh line. Only this kind is split in two.
        if (kind == OLXOUT_CART)
            secondAtomOnLine = !secondAtomOnLine && IsTwoAtomLine(line);
        if (kind == OLXOUT_INT || kind == KLOG_CART || kind == OLXOUT_CART) {
            if (fields.SkipInteger() == CScanfFields::Read)
                fields.Word(field, sizeof field);
        } else {
            fields.Word(field, sizeof field);
        }
        // Must come before the field is cut at its hyphen: without "iso=" a point anywhere in the
        // field counts, and the cut could remove it.
        const bool hasDecimalPoint = IsotopeIsExplicitMass(field);

        CAtom* atom = list->AtomAt(j);
        CPDBAtomData pdb;
        pdb.Clear();
        int fragment = -1;
        bool hasPDBData = false;
        bool success = false;
        const double mass = ParseAtomParameters(field, j + 1, list, &pdb, &hasPDBData, &fragment, &success);
        if (!success) {
            error = GenFatalMessage(QStringLiteral("Bad isotopic mass"), true);
            break;
        }

        int element = 0;
        const char* typeText = nullptr;
        if (StartsWithInteger(field)) {
            // strtoll sets errno on overflow but does not clear it on success, so a leftover
            // ERANGE would turn a good number into element 0.
            errno = 0;
            char* end = nullptr;
            const long long number = std::strtoll(field, &end, 10);
            if (end == field) {
                error = GenFatalMessage(QStringLiteral("Bad atomic symbol"), true);
                break;
            }
            // A number beyond int cannot name any element, mapped or not.
            element = (errno == ERANGE || number < INT_MIN || number > INT_MAX) ? 0 : MapAtomicNumber(int(number));
        } else {
            // "C-CT-0.25" is cut at its first hyphen into the symbol "C" and the type text
            // "CT-0.25". A leading hyphen is not a cut point, as it would leave an empty symbol.
            // typeText points into field, so field must keep its contents until
            // ParseAtomTypeAndCharge has run.
            if (field[0] != '-') {
                if (char* hyphen = std::strchr(field, '-')) {
                    *hyphen = '\0';
                    typeText = hyphen + 1;
                }
            }
            FixAtomSymbol(field);
            element = ElementOfLabel(field);
        }
        // Also catches the 0 that stands for an unknown label or for a number too large for int.
        if (element < 1 || element > 116) {
            error = GenFatalMessage(QStringLiteral("Bad atomic symbol/atomic number"), true);
            break;
        }

        atom->SetAtomicNumber(element);
        // The sign tells the two uses apart: a mass number of 13 is stored as 13, an explicit mass
        // of 13.00335 as -13.00335.
        if (mass == HUGE_VAL)
            atom->massData.RemoveMass(0);
        else
            atom->massData.SetMass(0, hasDecimalPoint ? -mass : mass);
        if (hasPDBData)
            atom->SetPDBData(pdb);

        // A fragment number beyond the block's atoms names no fragment a file
        // could fill; it counts as none, so no run of empty groups is made.
        if (fragment >= 1 && fragment <= n) {
            CAtomGroupList& groups = list->GetGroups();
            // The atom joins the group with its fragment number in all three classes. Groups are
            // created from 1 upward without gaps: if the first atom names fragment 3, groups 1, 2
            // and 3 are added before it joins the third.
            for (int c = 0; c < 3; ++c) {
                const QString className = QLatin1String(FragmentClasses[c]);
                while (groups.CountGroupsOfClass(className) < fragment) {
                    const int k = groups.CountGroupsOfClass(className) + 1;
                    groups.AddGroup(className, QStringLiteral("%1 (%2)").arg(className).arg(k), FragmentClassKinds[c], k,
                                    0, 0);
                }
                const int index = groups.FindGroupByValue(className, fragment);
                if (index >= 0 && !groups[std::size_t(index)].ContainsAtom(list, atom))
                    groups[std::size_t(index)].SetAtomMember(list, atom, exclusive[c]);
            }
        }

        error = ReadGeoLine(kind, line, atom, list, value1, value2);
        if (!error)
            error = ParseAtomTypeAndCharge(typeText, atom, hasMMCharges);
        if (error)
            break;
        // Reached only by an atom whose line was read in full, so atomsRead counts finished atoms.
        ++atomsRead;
        ++j;
    }

    // Reports a block that ended early, at the end of the file or at an end-of-geometry line, with
    // atoms still unfilled.
    if (!error && atomsRead != n)
        error = GenFatalMessage(QStringLiteral("Inconsistent number of atoms"), true);
    // ReadGeoLine marked this list as source 5, internal coordinates. If no row refers to another
    // atom there is nothing to convert, so the list becomes source 4, Cartesian, and
    // ProcessResults skips its conversion.
    if (!error && kind == OLXDAT_INT) {
        bool anyReference = false;
        for (int i = 0; i < n && !anyReference; ++i) {
            const CInternalCoord& row = list->AtomAt(i)->GetInternalCoord();
            anyReference = row.m_NA || row.m_NB || row.m_NC;
        }
        if (!anyReference)
            list->SetCoordinateSource(4);
    }
    if (error)
        error->SetSource(QStringLiteral("CConnection::LoadGeo()"));
    return error;
}

CError* CConnection::ReadGeoLine(int kind, char* line, CAtom* atom, CAtomList* list, bool value1, bool value2)
{
    // Clears the position first, so the check after the switch can tell whether the line reader
    // filled in all three coordinates.
    atom->SetPosition(HUGE_VAL, HUGE_VAL, HUGE_VAL);
    CError* error = nullptr;
    switch (kind) {
    case OLXDAT_INT:
        error = ReadGeoLine_OLXDAT_INT(line, atom, list, value1, value2);
        list->SetCoordinateSource(5);
        break;
    case OLXDAT_CART:
        error = ReadGeoLine_OLXDAT_CART(line, atom, value1, value2);
        list->SetCoordinateSource(4);
        break;
    case OLXOUT_INT:
        error = ReadGeoLine_OLXOUT_INT(line, atom, list, value1, value2);
        list->SetCoordinateSource(5);
        break;
    case OLXOUT_CART:
        error = ReadGeoLine_OLXOUT_CART(line, atom, value1, value2);
        list->SetCoordinateSource(4);
        break;
    case KCOM:
        error = ReadGeoLine_KCOM(line, atom, list, value1, value2);
        list->SetCoordinateSource(5);
        break;
    case KLOG_CART:
        error = ReadGeoLine_KLOG_CART(line, atom, value1, value2);
        list->SetCoordinateSource(4);
        break;
    case Undetermined:
        error = GenFatalMessage(QStringLiteral("Undetermined read geometry type"), true);
        break;
    default:
        break;
    }
    if (!error) {
        const double* position = atom->Position();
        const bool cartesianGiven = position[0] != HUGE_VAL && position[1] != HUGE_VAL && position[2] != HUGE_VAL;
        bool bad = false;
        if (list->CoordinateSource() == 4) {
            // Source 4 demands a full position. Source 5 accepts one too, and only without it are
            // the internal coordinates checked.
            bad = !cartesianGiven;
        } else if (list->CoordinateSource() == 5 && !cartesianGiven) {
            const CInternalCoord& row = atom->GetInternalCoord();
            const int p = atom->Tag();
            // A reference must have a lower tag than the atom itself, so that atoms can be placed
            // in order. Atom 1 needs only its own row, atom 2 one reference, atom 3 two, and later
            // atoms a complete row. Atom 3 may therefore refer to atoms 1 and 2, but not to itself
            // or atom 4.
            auto earlier = [p](const CAtom* reference) { return reference && reference->Tag() < p; };
            if (p == 1)
                bad = row.m_Atom != atom;
            else if (p == 2)
                bad = !earlier(row.m_NA);
            else if (p == 3)
                bad = !earlier(row.m_NA) || !earlier(row.m_NB);
            else
                bad = !row.IsComplete(true);
        }
        if (bad) {
            QString text = QString::fromLatin1(line);
            while (!text.isEmpty() && text.back().isSpace())
                text.chop(1);
            error = GenFatalMessage(QStringLiteral("Bad atomic data line:  %1").arg(text), true);
        }
    }
    if (error)
        error->SetSource(QStringLiteral("CConnection::ReadGeoLine()"));
    return error;
}
