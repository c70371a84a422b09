// Atom lines of the engine's files: the Cartesian and Z-matrix lines of an
// input file with the ONIOM fields that may follow them, the Cartesian
// orientation line of a log file, and the lookup of numbers and symbols.
#include "io/engine/connectionduvar.h"

#include "io/results/duvarresultdata.h"
#include "main/app/isotopes.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/mmdata.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/building/internalcoord.h"
#include "rbuilder/perception/mmtypes.h"
#include "utils/text/scanffields.h"
#include "utils/text/stringutil.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// As large as a line buffer, so a field that fills a whole line of LineBufferSize still fits the
// token it is copied to.
constexpr std::size_t TokenSize = CConnection::LineBufferSize;
constexpr double DegreesPerRadian = 180.0 / M_PI;

// The line as error messages quote it: trailing blanks and the line end are taken off, leading
// blanks stay.
QString LineText(const char* line)
{
    QString text = QString::fromLatin1(line);
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

// A whole token that reads as an int, surrounding blanks aside.
bool ReadWholeInt(const char* token, int* value)
{
    // Text left after the number fails the test: "12" passes, "12a" does not. The value may have
    // been written even then, so callers use it only after true.
    const char* end = ScanInt(token, value);
    return end && IsBlank(end);
}

// The same rule for reals. LookupValue depends on it: a token that merely begins like a number is
// refused here and goes on to be tried as a name.
bool ReadWholeDouble(const char* token, double* value)
{
    const char* end = ScanDouble(token, value);
    return end && IsBlank(end);
}

// What the atom-line readers reset for every atom: the last MM value (it
// belongs to the file the atom came from, which this is not).
void ResetLastMMValue(CAtom* atom)
{
    // An atom without MM data stays without it; setting the value anyway would give it some.
    if (!atom->HasMMData())
        return;
    CMMData values = atom->GetMMData();
    // The change is made on a copy and set back. HUGE_VAL is the mark for "no value" used
    // throughout this file.
    values.SetCharge(CMMData::KindCount - 1, HUGE_VAL);
    atom->SetMMData(values);
}

// Whether the "iso=" value of an atom field holds a decimal point.
bool IsotopeValueHasDecimalPoint(const char* field)
{
    // Without "iso=" the scan runs over an empty text and gives false. It stops at the end of the
    // value, so "iso=2.014" counts but a point in a later parameter, as in "iso=2,x=1.5", does
    // not.
    const char* iso = FindNoCase(field, "iso=");
    for (const char* c = iso ? iso + 4 : ""; *c && *c != ',' && *c != ')' && *c != ' '; ++c) {
        if (*c == '.')
            return true;
    }
    return false;
}

// The two arrays go in parallel: entry c of one belongs to entry c of the other. The names are
// also the keys by which the groups are found, so a changed spelling would start a new class.
const char* const LineFragmentClasses[] = { "Counterpoise", "Initial Guess", "Korvane Fragment" };
const int LineFragmentKinds[] = { CounterpoiseFragmentKind, InitialGuessFragmentKind, FragmentKind };

} // namespace

// Tries a plain number, then the constants table, then the variables; a name in both tables is
// therefore a constant and gets kind 0. With a variable R1 of 1.09, "-R1" gives -1.09 and kind 1.
// StoreDuvarSymbols must have filled the record first, or only numbers are found. On false the
// value is HUGE_VAL and the kind 0.
bool CConnectionDuvar::LookupValue(const char* token, double* value, int* kind)
{
    *value = HUGE_VAL;
    *kind = 0;
    double number = 0.0;
    // Done before the sign is split off, so "-1.5" is taken as a number and never looked for as a
    // name "1.5".
    if (ReadWholeDouble(token, &number)) {
        *value = number;
        return true;
    }
    std::string name(SkipWhiteSpace(token));
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back())))
        name.pop_back();
    double sign = 1.0;
    // Only one sign is taken off; what follows must be the name exactly as it stands in the table.
    if (!name.empty() && (name[0] == '-' || name[0] == '+')) {
        sign = name[0] == '-' ? -1.0 : 1.0;
        name.erase(0, 1);
    }
    // Both tables are keyed in upper case by StoreDuvarSymbols, which makes the lookup independent
    // of case.
    const QString key = QString::fromLatin1(name.c_str()).toUpper();
    CDuvarResultData* record = DuvarResultData();
    if (!record || !record->constants)
        return false;
    double stored = HUGE_VAL;
    // This table also holds the atom labels, each with the 1-based number of its atom line. That
    // is how a Z-matrix reference such as "H3" turns into an atom number.
    if (record->constants->Find(key, stored)) {
        *value = sign * stored;
        return true;
    }
    // Kind 1 ends up in the atom's optimization flags, which is the only trace the atom keeps of a
    // coordinate having come from a variable.
    if (record->variables && record->variables->Find(key, stored)) {
        *value = sign * stored;
        *kind = 1;
        return true;
    }
    return false;
}

// Picks the reader by the second field alone. A real number, or an integer below 1 (a freeze
// code), means Cartesian: "C 0.0 0.0 0.0" or "C -1 0.0 0.0 0.0". Anything else goes to the
// Z-matrix reader: a reference number from 1, a label, or no field at all, as for the first atom.
// A symbolic x is thus read as Cartesian only behind a freeze code, as in "C 0 X1 Y1 Z1".
CError* CConnectionDuvar::ReadGeoLine_KCOM(char* line, CAtom* atom, CAtomList* list, bool bohr, bool radians)
{
    char first[TokenSize];
    char second[TokenSize];
    // Stays empty when the line has a single field, since the second call is then skipped.
    second[0] = '\0';
    if (const char* rest = GetNextToken(line, first, TokenSize, '"'))
        GetNextToken(rest, second, TokenSize, '"');
    int number = 0;
    const bool cartesian = LooksLikeReal(second) || (ReadWholeInt(second, &number) && number < 1);
    CError* error = cartesian ? ReadGeoLine_KCOM_CART(line, atom, list, bohr, radians)
                              : ReadGeoLine_KCOM_INT(line, atom, list, bohr, radians);
    if (error)
        error->SetSource(QStringLiteral("CConnectionDuvar::ReadGeoLine_KCOM"));
    return error;
}

// Skips the atom field, takes an optional freeze code and three coordinates, then hands the rest
// to ReadONIOMData. The last flag has no use here because the line holds no angles. An error in
// the freeze code or coordinates leaves the atom as it was; by the time the ONIOM fields are read,
// the position is already set.
CError* CConnectionDuvar::ReadGeoLine_KCOM_CART(char* line, CAtom* atom, CAtomList* list, bool bohr, bool)
{
    char token[TokenSize];
    const char* position = GetNextToken(line, token, TokenSize, '"'); // the atom field
    const char* afterSecond = position ? GetNextToken(position, token, TokenSize, '"') : nullptr;
    int freezeCode = 0;
    // The position moves past this field only when it is a freeze code. A real number here is
    // already x, and the loop below reads it again from the old position.
    if (afterSecond && !LooksLikeReal(token)) {
        if (!ReadWholeInt(token, &freezeCode))
            return GenFatalMessage(QStringLiteral("Failure reading xyzFreeze value:  %1").arg(LineText(line)), true);
        position = afterSecond;
    }

    double xyz[3];
    int kinds[3];
    // A line that ends early leaves the position null or the token empty, and both are reported as
    // a coordinate failure. Symbols are resolved here, so an unknown name is an error of its own.
    for (int c = 0; c < 3; ++c) {
        position = position ? GetNextToken(position, token, TokenSize, '"') : nullptr;
        if (!position || token[0] == '\0')
            return GenFatalMessage(QStringLiteral("Failure reading cartesian coordinates:  %1").arg(LineText(line)),
                                   true);
        if (!LookupValue(token, &xyz[c], &kinds[c]))
            return GenFatalMessage(QStringLiteral("Undefined symbol:  %1").arg(QLatin1String(token)), true);
        // The symbol tables keep the numbers as the file gives them, so a symbolic value is
        // converted here just like a literal one: 2.0 bohr becomes 1.058354.
        if (bohr)
            xyz[c] *= BohrToAngstrom;
    }

    atom->SetPosition(xyz[0], xyz[1], xyz[2]);
    // Replaces a Z-matrix row the atom may still have from before; otherwise it would describe
    // another position than the one just set.
    atom->SetInternalCoord(CInternalCoord());
    // A flag is 1 where the coordinate came from a variable and 0 for a number or constant.
    atom->SetOptFlags(kinds[0], kinds[1], kinds[2]);
    ResetLastMMValue(atom);
    atom->SetResidueTemplateCode(-1);

    // Only negative codes name a freeze group, by the group's value. The group is looked up, not
    // made: a code without a group has no effect. The membership test keeps an atom from being
    // added twice.
    if (freezeCode < 0) {
        CAtomGroupList& groups = list->GetGroups();
        const QString freeze = QStringLiteral("Freeze");
        const int index = groups.FindGroupByValue(freeze, freezeCode);
        if (index >= 0 && !groups[std::size_t(index)].ContainsAtom(list, atom))
            groups[std::size_t(index)].SetAtomMember(list, atom, groups.IsClassExclusive(freeze));
    }

    // ReadONIOMData has already put its own error on the list. That one is taken off and replaced
    // by one quoting the whole line, so a bad line leaves one error and not two.
    if (ReadONIOMData(position, atom, list)) {
        m_Errors.TakeLast();
        return GenFatalMessage(QStringLiteral("Failure reading ONIOM data:  %1").arg(LineText(line)), true);
    }
    return nullptr;
}

// Reads up to three pairs of reference atom and value, then an optional integer code, then the
// ONIOM fields. The first atoms of a Z-matrix have fewer pairs; "H 1 1.09 2 109.5" fills two and
// leaves the third reference null and its value HUGE_VAL. The atom gets the row only; its
// Cartesian position is not touched here.
CError* CConnectionDuvar::ReadGeoLine_KCOM_INT(char* line, CAtom* atom, CAtomList* list, bool bohr, bool radians)
{
    static const char* const referenceLabels[] = { "NA", "NB", "NC" };
    char token[TokenSize];
    const char* position = GetNextToken(line, token, TokenSize, '"'); // the atom field
    CAtom* references[3] = { nullptr, nullptr, nullptr };
    // HUGE_VAL marks a value the line does not give. The unit conversions below test for it so
    // that they leave the mark alone.
    double values[3] = { HUGE_VAL, HUGE_VAL, HUGE_VAL };
    int kinds[3] = { 0, 0, 0 };
    int pairs = 0;
    for (; pairs < 3; ++pairs) {
        const char* next = position ? GetNextToken(position, token, TokenSize, '"') : nullptr;
        if (!next || token[0] == '\0')
            break;
        position = next;
        int reference = 0;
        // A positive integer is an atom number as it stands. Everything else, a label included,
        // goes through LookupValue and must come out as a whole number.
        if (!ReadWholeInt(token, &reference) || reference < 1) {
            double looked = 0.0;
            int kind = 0;
            if (!LookupValue(token, &looked, &kind))
                return GenFatalMessage(QStringLiteral("Bad Atomic Data (%1):  %2")
                                           .arg(QLatin1String(referenceLabels[pairs]), LineText(line)),
                                       true);
            // The 0.1 lifts a value just under an integer over it before truncation: 2.999999
            // becomes 3.099999 and then 3, close enough to be taken. 2.5 becomes 2.6 and then 2,
            // which is 0.5 off and refused.
            const double truncated = std::trunc(looked + 0.1);
            // Written as a negated comparison so that a NaN is refused too. The upper limit, the
            // number of atoms in the list, is tested before the conversion to int, which is
            // therefore in range.
            if (!(looked > 0.0) || std::fabs(truncated - looked) > 0.00001 || truncated > double(list->Count()))
                return GenFatalMessage(QStringLiteral("Bad atomic data line (NA):  %1").arg(LineText(line)), true);
            reference = int(truncated);
        }
        next = GetNextToken(position, token, TokenSize, '"');
        if (!next || token[0] == '\0')
            break; // a reference without its value is dropped
        position = next;
        if (!LookupValue(token, &values[pairs], &kinds[pairs]))
            return GenFatalMessage(QStringLiteral("Undefined symbol:  %1").arg(QLatin1String(token)), true);
        // Set only after the value was read, so a reference and its value are present together or
        // not at all.
        references[pairs] = list->AtomByTag(reference);
    }

    int coordinateKind = 0;
    // The code is read only after three full pairs and is 0 when absent. The field in this place
    // must be an integer, so on a full line a layer letter can only follow the code: "... 3 120.0
    // 0 H".
    if (pairs == 3) {
        if (const char* next = GetNextToken(position, token, TokenSize, '"')) {
            if (token[0] != '\0') {
                if (!ReadWholeInt(token, &coordinateKind))
                    return GenFatalMessage(QStringLiteral("Bad Atomic Data (ND):  %1").arg(LineText(line)), true);
                position = next;
            }
        }
    }

    // Only the first value is a length. The other two are angles and are converted by the radians
    // flag instead.
    if (bohr && values[0] != HUGE_VAL)
        values[0] *= BohrToAngstrom;
    for (int i = 1; i < 3 && radians; ++i) {
        if (values[i] != HUGE_VAL)
            values[i] *= DegreesPerRadian;
    }

    // References are kept as atom pointers, not as the numbers of the file; those the line lacks
    // stay null.
    CInternalCoord row;
    row.m_Kind = coordinateKind;
    row.m_Atom = atom;
    row.m_NA = references[0];
    row.m_NB = references[1];
    row.m_NC = references[2];
    row.m_BondLength = values[0];
    row.m_Angle = values[1];
    row.m_ThirdValue = values[2];
    atom->SetInternalCoord(row);
    atom->SetOptFlags(kinds[0], kinds[1], kinds[2]);
    ResetLastMMValue(atom);

    // As in the Cartesian reader, the inner error is exchanged for one that quotes the line.
    if (ReadONIOMData(position, atom, list)) {
        m_Errors.TakeLast();
        return GenFatalMessage(QStringLiteral("Failure reading ONIOM data:  %1").arg(LineText(line)), true);
    }
    return nullptr;
}

// The same number counts for all three classes, so one field on the line puts the atom into three
// groups. With one group in a class and n = 3, groups 2 and 3 are made, named as in "Counterpoise
// (3)". The loop trusts the count of groups to match their values 1, 2, and so on, but the group
// is then found by value and skipped if there is none.
void CConnectionDuvar::JoinFragmentGroups(CAtomList* list, CAtom* atom, int n)
{
    CAtomGroupList& groups = list->GetGroups();
    for (int c = 0; c < 3; ++c) {
        const QString className = QLatin1String(LineFragmentClasses[c]);
        while (groups.CountGroupsOfClass(className) < n) {
            const int k = groups.CountGroupsOfClass(className) + 1;
            groups.AddGroup(className, QStringLiteral("%1 (%2)").arg(className).arg(k), LineFragmentKinds[c], k, 0,
                            0);
        }
        const int index = groups.FindGroupByValue(className, n);
        if (index >= 0 && !groups[std::size_t(index)].ContainsAtom(list, atom))
            groups[std::size_t(index)].SetAtomMember(list, atom, groups.IsClassExclusive(className));
    }
}

// Takes either a fragment number, or a layer letter with an optional link atom, partner and scale.
// Nothing after the coordinates is a valid line. Each error found in the layer form returns before
// the atom is changed.
CError* CConnectionDuvar::ReadONIOMData(const char* rest, CAtom* atom, CAtomList* list)
{
    if (!rest || IsBlank(rest))
        return nullptr;
    CError* error = nullptr;
    const auto fail = [&](const QString& text) {
        error = GenFatalMessage(text, true);
        error->SetSource(QStringLiteral("CConnectionDuvar::ReadONIOMData()"));
        return error;
    };
    const QString restText = LineText(SkipWhiteSpace(rest));

    if (StartsWithInteger(rest)) {
        // A fragment number; one that names no fragment of this block is
        // ignored, so a stray number cannot make a run of empty groups.
        int n = 0;
        if (ReadWholeInt(rest, &n) && n >= 1 && n <= list->Count())
            JoinFragmentGroups(list, atom, n);
        return nullptr;
    }

    char field[TokenSize];
    const char* position = GetNextToken(rest, field, TokenSize, '"');
    int layer = 0;
    // Only the first letter decides, in either case: "H", "h" and "High" are the same layer.
    switch (std::toupper(static_cast<unsigned char>(field[0]))) {
    case 'H':
        layer = CONIOMData::High;
        break;
    case 'L':
        layer = CONIOMData::Low;
        break;
    case 'M':
        layer = CONIOMData::Medium;
        break;
    default:
        return fail(QStringLiteral("Bad ONIOM layer:  %1").arg(restText));
    }

    const int forceField = MMForceField();
    // All changes go to a copy that is stored at the very end, so a failure half way leaves the
    // atom's old data whole.
    CONIOMData oniom = atom->GetONIOMData();
    oniom.m_Layer = layer;
    // The link fields are cleared even when the line gives only a layer; a link atom from earlier
    // data would otherwise survive beside the new layer.
    oniom.m_LinkElement = 0;
    oniom.m_LinkPartner = nullptr;
    oniom.m_LinkDistance = HUGE_VAL;
    oniom.m_LinkCharge = HUGE_VAL;
    oniom.m_LinkChargeSource = 0;
    oniom.m_LinkMass = HUGE_VAL;
    // NoForceField is -1 and must not reach the arrays as an index; the same test guards each
    // later use.
    if (forceField != NoForceField) {
        oniom.m_LinkMMTypes[forceField] = 0;
        oniom.m_LinkMMTypeStates[forceField] = 0;
    }

    char link[TokenSize];
    const char* afterLink = position ? GetNextToken(position, link, TokenSize, '"') : nullptr;
    if (afterLink && link[0] != '\0') {
        bool ok = true;
        // As for an atom: an isotope with a decimal point is a mass, not a
        // mass number (looked at before the parameters are cut off).
        const bool explicitMass = IsotopeValueHasDecimalPoint(link);
        double mass = ParseAtomParameters(link, 0, nullptr, nullptr, nullptr, nullptr, &ok);
        if (!ok)
            return fail(QStringLiteral("Bad isotopic mass for ONIOM link atom"));
        // The sign tells the two kinds apart in the stored value: a mass of 2.014 written out is
        // kept as -2.014, a mass that came from "iso=2" stays positive. Zero and HUGE_VAL are left
        // alone.
        if (explicitMass && mass > 0.0 && mass != HUGE_VAL)
            mass = -mass;
        // element[-type[-charge]]; a negative charge follows its separator.
        std::string element(link);
        std::string type;
        std::string charge;
        bool hasType = false;
        bool hasCharge = false;
        // "H-HC-0.1" splits into H, HC and 0.1, and "H-HC--0.1" into H, HC and -0.1, because only
        // the first hyphen of the rest is a separator. A hyphen at the very start does not split.
        std::size_t hyphen = element.find('-');
        if (hyphen != std::string::npos && hyphen > 0) {
            type = element.substr(hyphen + 1);
            element.resize(hyphen);
            hasType = true;
            hyphen = type.find('-');
            if (hyphen != std::string::npos) {
                charge = type.substr(hyphen + 1);
                type.resize(hyphen);
                hasCharge = true;
            }
        }
        const int linkElement = AtomicNumberFromSymbol(element.c_str());
        double chargeValue = HUGE_VAL;
        // A charge must be a number even when no force field is named, although it is stored only
        // with one.
        if (hasCharge && !ReadWholeDouble(charge.c_str(), &chargeValue))
            return fail(QStringLiteral("Bad ONIOM atomic charge:  %1").arg(restText));
        int typeIndex = 0;
        // Without a force field there is no table to look in, so a type that was written counts as
        // found and is not stored. With one, a name the table lacks is added to it.
        bool typeFound = !hasType || forceField == NoForceField;
        if (hasType && forceField != NoForceField && linkElement > 0) {
            typeFound = LookupMMType(type.c_str(), forceField, linkElement, typeIndex)
                || AddMMType(forceField, QString::fromLatin1(type.c_str()), linkElement, &typeIndex);
        }
        if (linkElement <= 0 || !typeFound)
            return fail(QStringLiteral("Bad ONIOM atomic data line:  %1").arg(restText));

        char partnerText[TokenSize];
        char scaleText[TokenSize];
        partnerText[0] = scaleText[0] = '\0';
        const char* afterPartner = GetNextToken(afterLink, partnerText, TokenSize, '"');
        if (afterPartner)
            GetNextToken(afterPartner, scaleText, TokenSize, '"');
        CAtom* partner = nullptr;
        double scale = HUGE_VAL;
        // The partner may be missing, but when given it must be the number of an atom in the list;
        // labels are not looked up here.
        if (partnerText[0] != '\0') {
            int tag = 0;
            partner = ReadWholeInt(partnerText, &tag) ? list->AtomByTag(tag) : nullptr;
            if (!partner)
                return fail(QStringLiteral("Bad ONIOM atomic data line:  %1").arg(restText));
        }
        if (scaleText[0] != '\0' && !ReadWholeDouble(scaleText, &scale))
            return fail(QStringLiteral("Bad ONIOM atomic data line:  %1").arg(restText));

        // From here on every check has passed and the values go into the copy together.
        oniom.m_LinkElement = linkElement;
        if (forceField != NoForceField && hasType) {
            oniom.m_LinkMMTypes[forceField] = typeIndex;
            oniom.m_LinkMMTypeStates[forceField] = CAtom::TypeExplicit;
        }
        if (forceField != NoForceField && chargeValue != HUGE_VAL) {
            oniom.m_LinkCharge = chargeValue;
            oniom.m_LinkChargeSource = CAtom::ChargeExplicit;
        }
        oniom.m_LinkMass = mass;
        oniom.m_LinkPartner = partner;
        // HUGE_VAL when the line gives no scale.
        oniom.m_LinkDistance = scale;
    }
    atom->SetONIOMData(oniom);
    return nullptr;
}

CError* CConnectionDuvar::ReadGeoLine_KLOG_CART(char* line, CAtom* atom, bool bohr, bool)
{
    // Center number, atomic number, then the type (newer tables) and x, y, z:
    // the numbers sscanf("%*d %*s %lf %lf %lf %lf") would read.
    double v[4];
    int n = 0;
    // The field reader and sscanf must agree on what counts as a number. When the former reports
    // that it is unsure, the whole line is read again by sscanf and its count replaces n.
    CScanfFields fields(line);
    CScanfFields::Result result = fields.SkipInteger();
    if (result == CScanfFields::Read)
        result = fields.SkipWord();
    // The test of n comes before the read, so nothing is written past v[3]. A failed read leaves n
    // at the count of good values.
    while (result == CScanfFields::Read && n < 4 && (result = fields.Decimal(&v[n])) == CScanfFields::Read)
        ++n;
    if (result == CScanfFields::Unsure)
        n = std::sscanf(line, "%*d %*s %lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3]);
    // Four numbers mean a type column stands before x, three mean it is absent: "1 6 0 0.1 0.2
    // 0.3" and "1 6 0.1 0.2 0.3" give the same position. Any other count, including the negative
    // result of sscanf on an empty line, is an error.
    const double* xyz = n == 4 ? v + 1 : n == 3 ? v : nullptr;
    if (!xyz) {
        CError* error = GenFatalMessage(QStringLiteral("Bad atomic data line:  %1").arg(LineText(line)), true);
        error->SetSource(QStringLiteral("CConnectionDuvar::ReadGeoLine_KLOG_CART"));
        return error;
    }
    const double scale = bohr ? BohrToAngstrom : 1.0;
    atom->SetPosition(xyz[0] * scale, xyz[1] * scale, xyz[2] * scale);
    // An orientation line carries neither a Z-matrix row nor variables, so both are cleared for an
    // atom that had them.
    atom->SetInternalCoord(CInternalCoord());
    atom->SetOptFlags(0, 0, 0);
    ResetLastMMValue(atom);
    return nullptr;
}
