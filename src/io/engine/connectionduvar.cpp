// The engine readers' records, the hooks of the atom-field grammar, the
// force field of the route, translation vectors and the job-type names.
#include "io/engine/connectionduvar.h"

#include "io/results/duvarresultdata.h"
#include "main/app/isotopes.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/pdbdata.h"
#include "rbuilder/perception/mmtypes.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/core/trace.h"
#include "utils/text/stringutil.h"

#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

CConnectionDuvar::CConnectionDuvar(const CFileOpenInfo& request, bool warnUnfinished)
    : CConnection(request, warnUnfinished)
{
    m_CurrentRecord = nullptr;
}

CConnectionDuvar::CConnectionDuvar(const QString& path, const CFileOpenInfo& request, bool warnUnfinished)
    : CConnection(path, request, warnUnfinished)
{
    m_CurrentRecord = nullptr;
}

CConnectionDuvar::~CConnectionDuvar() = default;

// ---- Records

CError* CConnectionDuvar::AllocateResultData()
{
    if (CError* refusal = ConfirmLargeFile())
        return refusal;
    // A negative record count is taken as 0, and the count is written back so that it equals the
    // number of slots. Structure numbers run from 1 while slots run from 0.
    const int count = std::max(0, m_RecordCount);
    DeleteOwnedRecords();
    m_Records.resize(std::size_t(count), nullptr);
    m_RecordCount = count;
    for (std::size_t i = 0; i < m_Records.size(); ++i) {
        auto* record = new CDuvarResultData();
        record->structureNumber = int(i) + 1;
        InstallRecord(i, record);
    }
    return nullptr;
}

void CConnectionDuvar::SetCurrentResultData(int index)
{
    // An index outside the records is ignored and the earlier choice stands, so DuvarResultData
    // with a bad index gives the record that was current before, not null.
    if (index >= 0 && index < int(m_Records.size()))
        m_CurrentRecord = m_Records[std::size_t(index)];
}

CDuvarResultData* CConnectionDuvar::DuvarResultData(int index)
{
    if (index != -1)
        SetCurrentResultData(index);
    return m_CurrentRecord ? m_CurrentRecord->AsDuvarResultData() : nullptr;
}

// ---- Atom-field hooks

void CConnectionDuvar::FixAtomSymbol(char* symbol)
{
    // The replacement is as long as the text it overwrites, so it fits any buffer that held "-".
    if (symbol && std::strcmp(symbol, "-") == 0)
        std::strcpy(symbol, "X");
}

int CConnectionDuvar::MapAtomicNumber(int number)
{
    switch (number) {
    case 0:
        return 111; // ghost atom "Bq"
    case -1:
        return 110; // dummy atom "X"
    case -2:
        return 116; // translation vector "Tv"
    default:
        return number;
    }
}

namespace {

char AsciiLowerByte(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

// Whether the n bytes before end, in any case, are the lower-case marker.
bool EndsWithMarker(const char* begin, const char* end, const char* marker, std::size_t n)
{
    if (std::size_t(end - begin) < n)
        return false;
    const char* p = end - n;
    for (std::size_t i = 0; i < n; ++i) {
        if (AsciiLowerByte(p[i]) != marker[i])
            return false;
    }
    return true;
}

// Whether the n ASCII bytes hold a marker that ends a geometry block, in any
// case: each marker ends in ':', 'k' or '-', so only at those bytes is
// anything compared.
bool HasGeometryEndMarker(const char* line, std::size_t n)
{
    const char* const end = line + n;
    for (const char* p = line; p < end; ++p) {
        const char c = AsciiLowerByte(*p);
        if (c == ':') {
            if (EndsWithMarker(line, p + 1, "variables:", 10) || EndsWithMarker(line, p + 1, "variable:", 9)
                || EndsWithMarker(line, p + 1, "constants:", 10) || EndsWithMarker(line, p + 1, "constant:", 9))
                return true;
        } else if (c == 'k') {
            if (EndsWithMarker(line, p + 1, "leave link", 10))
                return true;
        } else if (c == '-') {
            if (EndsWithMarker(line, p + 1, "----------", 10))
                return true;
        }
    }
    return false;
}

// Of n bytes, sixteen at a time: whether all are ASCII, and whether any may
// end a marker of HasGeometryEndMarker (with the case bit set, ':', 'k' or
// '-'; a few other bytes give the same and are sorted out there). Every atom
// line of a block passes here several times; most have neither.
struct LineBytes
{
    bool ascii = true;
    bool markerEnd = false;
};

// high gathers the bits of all bytes, so one byte above 0x7F leaves a top bit set; candidates gets
// a lane of ones wherever a byte matches. A 40-byte line goes in as two full chunks and a tail of
// 8 bytes padded with 8 zeros.
LineBytes ClassifyLineBytes(const char* line, std::size_t n)
{
    using Bytes = unsigned char __attribute__((vector_size(16)));
    Bytes high = {};
    Bytes candidates = {};
    const auto add = [&](Bytes chunk) {
        high |= chunk;
        // Sets the case bit: 'K' (0x4B) becomes 'k' (0x6B), while ':' and '-' have it already. A
        // carriage return (0x0D) turns into '-' (0x2D), one of the false candidates that cost only
        // a full scan.
        const Bytes folded = chunk | 0x20;
        candidates |= reinterpret_cast<Bytes>((folded == ':') | (folded == 'k') | (folded == '-'));
    };
    std::size_t i = 0;
    for (; i + sizeof(Bytes) <= n; i += sizeof(Bytes)) {
        Bytes chunk;
        std::memcpy(&chunk, line + i, sizeof chunk);
        add(chunk);
    }
    if (i < n) {
        Bytes chunk = {}; // zero bytes are neither
        std::memcpy(&chunk, line + i, n - i);
        add(chunk);
    }
    const auto any = [](Bytes bytes, std::uint64_t bits) {
        std::uint64_t words[2];
        std::memcpy(words, &bytes, sizeof words);
        return ((words[0] | words[1]) & bits) != 0;
    };
    LineBytes result;
    result.ascii = !any(high, 0x8080808080808080ULL);
    result.markerEnd = any(candidates, ~0ULL);
    return result;
}

} // namespace

bool CConnectionDuvar::IsEndOfGeometry(const QString& line)
{
    // Plain ASCII lines are tested on their bytes, which costs far less than
    // case-blind QString searches.
    char bytes[LineBufferSize];
    const int length = line.size();
    // The copy must fit the stack buffer and gets no terminating zero, so the length goes along
    // with it. A longer line, or one with a zero or a non-ASCII character, takes the QString
    // searches below.
    bool ascii = length < LineBufferSize;
    for (int i = 0; ascii && i < length; ++i) {
        const ushort c = line.at(i).unicode();
        ascii = c != 0 && c < 0x80;
        bytes[i] = char(c);
    }
    if (ascii)
        return HasGeometryEndMarker(bytes, std::size_t(length));
    static const char* const markers[] = { "Variables:", "Variable:", "Leave Link", "Constants:", "Constant:" };
    for (const char* marker : markers) {
        if (line.contains(QLatin1String(marker), Qt::CaseInsensitive))
            return true;
    }
    return line.contains(QLatin1String("----------"));
}

// Works straight on the caller's bytes and gives up early: without a ':', 'k' or '-' the first
// pass settles the answer. A line such as "C 0.0 -1.2" gets past it because of the minus sign and
// is then turned down by HasGeometryEndMarker.
bool CConnectionDuvar::IsEndOfGeometryLine(const char* line)
{
    const std::size_t length = std::strlen(line);
    const LineBytes bytes = ClassifyLineBytes(line, length);
    if (!bytes.ascii || length >= std::size_t(LineBufferSize))
        return IsEndOfGeometry(QString::fromLatin1(line));
    return bytes.markerEnd && HasGeometryEndMarker(line, length);
}

namespace {

// The value of key=value inside an atom field: the text after the key up to
// the next ",", ")" or the end of the field.
std::string ParameterValue(const char* key)
{
    // strcspn also stops at the terminating zero, so a field with neither mark gives all the rest;
    // "iso=13,frag=2)" gives "13" for iso.
    const char* end = key + std::strcspn(key, ",)");
    return std::string(key, end);
}

// Reads the residue-number text "%d%c%c" (number, insertion code, chain),
// then "%d%c", then "%d"; characters not read are blanks.
bool ReadResidueNumber(const std::string& text, int* number, char* insertionCode, char* chainID)
{
    // The characters after the number go by place, not by kind: "12AB" gives insertion code A and
    // chain B, while "12A" gives insertion code A and a blank chain.
    const char* start = text.c_str();
    const char* end = ScanInt(start, number);
    if (!end)
        return false;
    *insertionCode = *end ? *end++ : ' ';
    *chainID = *end ? *end : ' ';
    return true;
}

} // namespace

// Returns the mass, HUGE_VAL when there is none, and cuts the field at its first '(' so that
// "C(iso=13)" leaves "C". The field must therefore be writable, and the keys must be read before
// the cut. *hasPDBData is only ever set to true, so the caller has to clear it first.
double CConnectionDuvar::ParseAtomParameters(const char* field, int atomNumber, CAtomList* list, CPDBAtomData* pdb,
                                             bool* hasPDBData, int* fragmentNumber, bool* success)
{
    *success = true;
    double mass = HUGE_VAL;
    // Every parameter is key=value: most fields (a bare symbol or number)
    // have none to look for.
    const bool keyed = std::strchr(field, '=') != nullptr;
    const auto keyAt = [field, keyed](const char* key) { return keyed ? FindNoCase(field, key) : nullptr; };
    // A value in which ScanInt finds a whole number stays as read and another is negated: "13"
    // returns 13 and ".5" returns -0.5. An unreadable value gives HUGE_VAL and a failure.
    if (const char* iso = keyAt("iso=")) {
        const std::string value = ParameterValue(iso + 4);
        int whole = 0;
        if (!ScanDouble(value.c_str(), &mass)) {
            *success = false;
            mass = HUGE_VAL;
        } else if (!ScanInt(value.c_str(), &whole)) {
            mass = -mass; // ".5" is an explicit mass, not a mass number
        }
    }

    if (fragmentNumber) {
        *fragmentNumber = -1;
        const char* fragment = keyAt("fragment=");
        const char* value = fragment ? fragment + 9 : nullptr;
        if (!fragment) {
            if (const char* frag = keyAt("frag="))
                value = frag + 5;
        }
        int n = 0;
        if (value && ScanInt(ParameterValue(value).c_str(), &n) && n > 0)
            *fragmentNumber = n;
    }

    if (list && pdb && *success) {
        const char* atomName = keyAt("pdbname=");
        const char* residueName = keyAt("resname=");
        const char* residueNumber = keyAt("resnum=");
        // Once one PDB key is present, a readable residue number is required: a name alone leaves
        // *success false.
        if (atomName || residueName || residueNumber) {
            *success = false;
            int number = 0;
            char insertionCode = ' ';
            char chainID = ' ';
            if (residueNumber && ReadResidueNumber(ParameterValue(residueNumber + 7), &number, &insertionCode, &chainID)) {
                *success = true;
                QString name = residueName ? QString::fromLatin1(ParameterValue(residueName + 8).c_str()) : QString();
                name = name.left(3).rightJustified(3, QLatin1Char(' '));
                // The key has fixed columns: "resname=ALA,resnum=12AB" gives "ALA B  12A", with
                // the number right-aligned in four places. Atoms with the same text share one
                // entry in m_ResidueKeys, and a new key is added only when indexOf finds none.
                const QString key = QString::asprintf("%s %c%4d%c", name.toLatin1().constData(), chainID, number,
                                                      insertionCode);
                int position = list->GetPDBData().m_ResidueKeys.indexOf(key);
                if (position < 0) {
                    CPDBData data = list->GetPDBData();
                    data.AddResidue(key);
                    list->SetPDBData(data);
                    position = list->GetPDBData().m_ResidueKeys.indexOf(key);
                }
                pdb->m_AtomName = atomName ? QString::fromLatin1(ParameterValue(atomName + 8).c_str()) : QString();
                pdb->SetSerialNumber(atomNumber);
                pdb->m_ResidueIndex = position + 1;
                pdb->SetResidueFromText(key);
                if (hasPDBData)
                    *hasPDBData = true;
            }
        }
    }

    // What follows the parameters is not part of the element and type.
    if (char* open = std::strchr(const_cast<char*>(field), '('))
        *open = '\0';
    return mass;
}

// Splits the text at its first hyphen into type and charge, so "CT--0.18" is type CT with charge
// -0.18. The charge starts as HUGE_VAL and stays so unless a number is read. Without a type, or
// with no known force field in the route, nothing else is read.
CError* CConnectionDuvar::ParseAtomTypeAndCharge(const char* typeText, CAtom* atom, bool* hasMMCharges)
{
    atom->SetMMCharge(HUGE_VAL, CAtom::ChargeExplicit, true);
    // The route is searched only for atoms that carry a type.
    if (!typeText)
        return nullptr;
    const int forceField = MMForceField();
    if (forceField == NoForceField)
        return nullptr;

    std::string type(typeText);
    std::string charge;
    bool hasCharge = false;
    const std::size_t hyphen = type.find('-');
    if (hyphen != std::string::npos) {
        charge = type.substr(hyphen + 1);
        type.resize(hyphen);
        hasCharge = true;
    }

    int index = 0;
    if (!LookupMMType(type.c_str(), forceField, atom->AtomicNumber(), index)
        && !AddMMType(forceField, QString::fromLatin1(type.c_str()), atom->AtomicNumber(), &index)) {
        CError* error = GenFatalMessage(QStringLiteral("Unable to identify MM atom type: %1-%2")
                                            .arg(QLatin1String(atom->GetSymbol()), QLatin1String(type.c_str())),
                                        true);
        error->SetSource(QStringLiteral("CConnectionDuvar::ParseAtomTypeAndCharge"));
        return error;
    }
    atom->SetMMType(index, forceField, CAtom::TypeExplicit);

    if (hasCharge && !charge.empty() && charge[0] != ' ') {
        double value = 0.0;
        if (ScanDouble(charge.c_str(), &value)) {
            atom->SetMMCharge(value, CAtom::ChargeExplicit, true);
            if (hasMMCharges)
                *hasMMCharges = true;
        } else {
            // A charge that can't be read is no failure: the type stays set, the method still
            // returns null and *hasMMCharges is not touched.
            CError* warning = GenWarningMessage(
                QStringLiteral("Unable to read MM charge:  %1").arg(QString::fromLatin1(charge.c_str())), true);
            warning->SetSource(QStringLiteral("CConnectionDuvar::ParseAtomTypeAndCharge"));
        }
    }
    return nullptr;
}

// Each kind of data is copied only where the old list has it, so an absent kind leaves the new
// list as it is. Between lists of different length nothing is copied; that is traced, not reported
// to the caller.
void CConnectionDuvar::CopyAtomListData(CAtomList* newList, CAtomList* oldList)
{
    if (!newList || !oldList)
        return;
    if (newList->Count() != oldList->Count()) {
        qCDebug(VelorixTrace, "CConnectionDuvar::CopyAtomListData:  Unable to restore saved information");
        return;
    }
    if (oldList->HasONIOMData())
        newList->CopyONIOMDataFrom(*oldList);
    if (oldList->HasMMData())
        newList->CopyChargesFrom(*oldList);
    if (oldList->HasIsotopologueMass(0))
        newList->CopyMassesFrom(*oldList);
    // One counterpoise, initial-guess or fragment group alone causes no copy, as these need at
    // least two; one freeze group is enough.
    const CAtomGroupList& groups = oldList->GetGroups();
    if (groups.CountUsedCounterpoiseGroups(oldList, false) > 1 || groups.CountUsedInitialGuessGroups(oldList, false) > 1
        || groups.CountUsedFragments(oldList) > 1 || groups.CountUsedFreezeGroups(oldList) > 0)
        newList->CopyGroupsFrom(*oldList);
    if (oldList->HasMMTyping())
        newList->CopyMMTypesFrom(*oldList);
    if (oldList->HasPDBData())
        newList->CopyPDBDataFrom(*oldList);
}

// Looks at the first record's route, whichever record is current. The names are matched anywhere
// in the route in this order, so a route with both "uff" and "amber" gives UFF.
int CConnectionDuvar::MMForceField()
{
    const CResultData* first = m_Records.empty() ? nullptr : m_Records.front();
    if (!first)
        return NoForceField;
    if (first->route.contains(QLatin1String("uff"), Qt::CaseInsensitive))
        return UFFForceField;
    if (first->route.contains(QLatin1String("dreiding"), Qt::CaseInsensitive))
        return DreidingForceField;
    if (first->route.contains(QLatin1String("amber"), Qt::CaseInsensitive))
        return AMBERForceField;
    return NoForceField;
}

// ---- Coordinate blocks and cells

CError* CConnectionDuvar::ReadDuvarCoordinates(int kind, bool keepPreviousAtoms, bool bohr, bool radians)
{
    CError* error = CConnection::ReadDuvarCoordinates(kind, m_CurrentRecord, keepPreviousAtoms, bohr, radians);
    // A warning doesn't stop the search for a cell, but an error does. A cell error takes the
    // warning's place in the result.
    if (!error || error->Severity() != CError::Error) {
        if (CError* cellError = ReadTranslationVectors())
            error = cellError;
    }
    if (error)
        error->SetSource(QStringLiteral("CConnectionDuvar::ReadDuvarCoordinates()"));
    return error;
}

// Turns the one to three atoms numbered 116 into the record's cell, in list order. With none of
// them, the record's pbcData stays as it is.
CError* CConnectionDuvar::ReadTranslationVectors()
{
    CResultData* record = m_CurrentRecord;
    if (!record || !record->atomList)
        return nullptr;
    CAtomList* list = record->atomList.get();
    std::vector<const CAtom*> vectors;
    for (int i = 0; i < list->Count(); ++i) {
        if (list->AtomAt(i)->AtomicNumber() == 116)
            vectors.push_back(list->AtomAt(i));
    }
    if (vectors.empty())
        return nullptr;
    if (vectors.size() > 3)
        return GenFatalMessage(QStringLiteral("Too many translation vectors"), true);

    auto cell = std::make_unique<CPBCData>();
    const int dimension = int(vectors.size());
    cell->SetLatticeDimension(dimension, false);
    cell->SetActiveSpaceGroup(1, false, nullptr);
    cell->PlaceTV(CPBCVert::O, 0.0, 0.0, 0.0, false, false);
    bool rightHanded = true;
    for (int i = 0; i < dimension; ++i) {
        const double* p = vectors[std::size_t(i)]->Position();
        // Each call overwrites the answer, so only the one for the last vector, placed with the
        // flag set, counts.
        rightHanded = cell->PlaceTV(CPBCVert::A + i, p[0], p[1], p[2], i + 1 == dimension, false);
    }
    // Vectors that make no cell (zero length, parallel) leave the cell as it
    // was; such a cell is no more usable than a left-handed one.
    for (int i = 0; i < dimension && rightHanded; ++i) {
        const double* placed = vectors[std::size_t(i)]->Position();
        const double* made = cell->LatticeVector(i);
        // The tolerance grows with the coordinate: 1e-6 at 0 and 1e-5 at 9. A missing lattice
        // vector fails too.
        for (int k = 0; k < 3 && rightHanded; ++k)
            rightHanded = made && std::fabs(made[k] - placed[k]) <= 1e-6 * (1.0 + std::fabs(placed[k]));
    }
    // The record takes the cell before the check, so after the error below it holds the new cell
    // and the list still has its 116 atoms.
    record->pbcData = std::move(cell);
    if (!rightHanded)
        return GenFatalMessage(QStringLiteral("The lattice vectors do not correspond to a right-handed system!  "
                                              "Cannot continue."),
                               true);
    // Has to come after the last use of vectors, which points to these atoms, and before the
    // symmetry search, which would otherwise be given them as atoms.
    list->RemoveElement(116, false);
    record->pbcData->DetectSymmetryImages(list);
    return nullptr;
}

// ---- Job-type names

namespace {

// The place in this table is the job-type code, from 0 for UNKNOWN to 13 for IRC, so a name put in
// the middle would shift the codes after it.
const char* const JobTypeNames[] = { "UNKNOWN", "SP",      "FOPT",  "POPT", "FTS",  "PTS",  "FSADDLE",
                                     "PSADDLE", "FORCE",   "FREQ",  "SCAN", "BOMD", "ADMP", "IRC" };
constexpr int JobTypeCount = int(sizeof(JobTypeNames) / sizeof(JobTypeNames[0]));

} // namespace

// Table order decides, not the order in the text: "FREQ FOPT" gives 2 because FOPT stands before
// FREQ in the table. Case matters, and 0 stands for null, for no match and for UNKNOWN alike.
int DuvarJobTypeFromText(const char* text)
{
    if (!text)
        return 0;
    for (int code = 0; code < JobTypeCount; ++code) {
        if (std::strstr(text, JobTypeNames[code]))
            return code;
    }
    return 0;
}

QString DuvarJobTypeName(int code)
{
    if (code < 0 || code >= JobTypeCount)
        return QString();
    return QLatin1String(JobTypeNames[code]);
}
