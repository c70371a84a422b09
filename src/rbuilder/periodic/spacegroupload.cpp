// Loading one group record: the pair check, the data file's position, and the
// reader of one space-group setting of "spacegroups.data".

#include "rbuilder/periodic/spacegroup.h"

#include "utils/text/stringutil.h"

#include <QByteArray>
#include <QList>
#include <cctype>
#include <cmath>
#include <cstring>

namespace {

// The last record read from the data file; a request for another dimension
// or for an ID that is not further on rewinds the file first.
struct LastRead
{
    int dim = 0;
    int id = 0;
    int number = 0;
};
LastRead g_lastRead;

bool IsValidPair(int dim, int id)
{
    return dim >= 0 && dim <= 3 && IsValidGroupNumber(id, unsigned(dim));
}

// The file read line by line, at most 511 characters at a time, each line
// trimmed of white space at both ends and of control characters at the end.
class RecordReader
{
public:
    explicit RecordReader(std::FILE* file) : m_file(file) {}

    // The next line, or null at the end of the file.
    const char* Next()
    {
        if (!std::fgets(m_line, sizeof m_line, m_file))
            return nullptr;
        Trim(m_line);
        return m_line;
    }

    // The next line when it contains label, else null.
    const char* NextWithLabel(const char* label)
    {
        const char* line = Next();
        return line && std::strstr(line, label) ? line : nullptr;
    }

    // "<label> %d" from the start of the next line.
    bool NextInteger(const char* label, int* value)
    {
        const char* line = NextWithLabel(label);
        return line && ReadInteger(line, label, value);
    }

    // "<label> %s": one word from the start of the next line.
    bool NextWord(const char* label, QByteArray* word)
    {
        const char* line = NextWithLabel(label);
        return line && ReadWord(line, label, word);
    }

    // A quoted value: the rest of the line from its first double quote,
    // every double quote made a blank, trimmed.
    bool NextQuoted(const char* label, QString* value)
    {
        const char* line = NextWithLabel(label);
        const char* quote = line ? std::strchr(line, '"') : nullptr;
        if (!quote)
            return false;
        QByteArray text(quote);
        text.replace('"', ' ');
        *value = QString::fromLatin1(text.trimmed());
        return true;
    }

    // One of two phrases; the positive one is tested first.
    bool NextFlag(const char* positive, const char* negative, bool* flag)
    {
        const char* line = Next();
        if (!line)
            return false;
        if (std::strstr(line, positive)) {
            *flag = true;
            return true;
        }
        if (std::strstr(line, negative)) {
            *flag = false;
            return true;
        }
        return false;
    }

    static bool ReadInteger(const char* line, const char* label, int* value)
    {
        const std::size_t length = std::strlen(label);
        if (std::strncmp(line, label, length) != 0)
            return false;
        return std::sscanf(line + length, "%d", value) == 1;
    }

    static bool ReadWord(const char* line, const char* label, QByteArray* word)
    {
        const std::size_t length = std::strlen(label);
        if (std::strncmp(line, label, length) != 0)
            return false;
        const QList<QByteArray> words = QByteArray(line + length).simplified().split(' ');
        if (words.isEmpty() || words.first().isEmpty())
            return false;
        *word = words.first();
        return true;
    }

private:
    std::FILE* m_file;
    char m_line[512] = {};
};

// A word from a closed list of choices; false for any other.
bool Choose(const QByteArray& word, std::initializer_list<std::pair<const char*, int>> choices, int* value)
{
    for (const auto& choice : choices) {
        if (word == choice.first) {
            *value = choice.second;
            return true;
        }
    }
    return false;
}

// An operator text "x,-y,z+1/2" as three parsed rows. The commas become
// blanks and the text is lower-cased; requireXYZ asks for all three letters.
enum class OperatorResult { Ok, Malformed, RowFailed };
OperatorResult ParseOperator(const QByteArray& text, bool requireXYZ, CPosFactors* rows)
{
    QByteArray prepared = text;
    prepared.replace(',', ' ');
    prepared = prepared.trimmed().toLower();
    if (requireXYZ && (!prepared.contains('x') || !prepared.contains('y') || !prepared.contains('z')))
        return OperatorResult::Malformed;
    const QList<QByteArray> words = prepared.simplified().split(' ');
    if (words.size() != 3)
        return OperatorResult::Malformed;
    for (int k = 0; k < 3; ++k) {
        if (!StrToPosFactors(words[k].constData(), &rows[k])) {
            qWarning("StrToPosFactors() failed for %s", words[k].constData());
            return OperatorResult::RowFailed;
        }
    }
    return OperatorResult::Ok;
}

bool IsIdentity(const CPosFactors* rows)
{
    constexpr double tolerance = 1e-6;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::abs(rows[r][c] - (c == r ? 1.0 : 0.0)) >= tolerance)
                return false;
    return true;
}

// The lattice type from the first letter of the extended symbol and the
// crystal system; -1 when the pair does not exist.
int LatticeTypeOf(char letter, int crystalSystem, int trigonalAxes)
{
    const char upper = char(std::toupper(static_cast<unsigned char>(letter)));
    const int rhombohedral = trigonalAxes == 2 ? 15 : trigonalAxes == 1 ? 16 : -1;
    switch (crystalSystem) {
    case CSpaceGroup::Triclinic: return upper == 'P' ? 0 : -1;
    case CSpaceGroup::Monoclinic:
        switch (upper) {
        case 'P': return 1;
        case 'A': return 2;
        case 'B': return 3;
        case 'C': return 4;
        case 'I': return 5;
        default: return -1;
        }
    case CSpaceGroup::Orthorhombic:
        switch (upper) {
        case 'P': return 6;
        case 'A': return 7;
        case 'B': return 8;
        case 'C': return 9;
        case 'I': return 10;
        case 'F': return 11;
        default: return -1;
        }
    case CSpaceGroup::Tetragonal: return upper == 'P' ? 12 : upper == 'I' ? 13 : -1;
    case CSpaceGroup::Trigonal:
        if (upper == 'P')
            return rhombohedral >= 0 ? rhombohedral : 14;
        return upper == 'R' ? rhombohedral : -1;
    case CSpaceGroup::Hexagonal: return upper == 'P' ? 17 : -1;
    case CSpaceGroup::Cubic: return upper == 'P' ? 18 : upper == 'I' ? 19 : upper == 'F' ? 20 : -1;
    default: return -1;
    }
}

} // namespace

bool CSpaceGroup::Load(int dim, int id)
{
    Clear();
    if (!IsValidPair(dim, id))
        return false;

    // Only the space-group settings come from the file: the built-in groups
    // load without it, so a missing file costs the settings alone.
    if (dim == 3) {
        if (!SpaceGroupFile()) {
            if (!OpenSpaceGroupFile())
                return false;
            g_lastRead = LastRead();
        } else if (g_lastRead.dim != dim || id <= g_lastRead.id) {
            RewindSpaceGroupFile();
            g_lastRead = LastRead();
        }
    }

    m_dimension = dim;
    m_number = dim == 0 ? 0 : id;
    m_id = id;

    bool ok = true;
    if (dim == 1 || dim == 2)
        ok = LoadBuiltInGroup(dim, id);
    else if (dim == 3)
        ok = ReadSpaceGroupRecord(SpaceGroupFile(), id);

    if (dim == 3)
        g_lastRead = LastRead{dim, id, m_number};
    if (!ok)
        return false;

    if (dim > 0)
        m_label = QStringLiteral("%1  [%2]").arg(m_number).arg(m_extendedSymbol);
    if (dim < 3) {
        m_specialPositionWyckoff.clear();
        for (int i = 0; i < m_specialPositionCount; ++i)
            m_specialPositionWyckoff.push_back(i);
        m_expanded = true;
    }
    m_loaded = true;
    return true;
}

bool CSpaceGroup::ReadSpaceGroupRecord(std::FILE* file, int id)
{
    if (!file)
        return false;
    RecordReader reader(file);

    // The record's first line; other records and other lines are passed.
    for (;;) {
        const char* line = reader.Next();
        if (!line)
            return false;
        if (!std::strstr(line, "Space group ID:"))
            continue;
        int found = 0;
        if (!RecordReader::ReadInteger(line, "Space group ID:", &found))
            return false;
        if (found == id)
            break;
    }

    QByteArray word;
    if (!reader.NextInteger("Number:", &m_number)
        || !reader.NextQuoted("Schoenflies symbol:", &m_schoenflies)
        || !reader.NextQuoted("Hermann-Mauguin symbol:", &m_symbol)
        || !reader.NextQuoted("Extended Hermann-Mauguin symbol:", &m_extendedSymbol)
        || !reader.NextQuoted("Hall symbol:", &m_hallSymbol))
        return false;

    if (!reader.NextWord("Crystal system:", &word)
        || !Choose(word, {{"triclinic", Triclinic}, {"monoclinic", Monoclinic}, {"orthorhombic", Orthorhombic},
                          {"tetragonal", Tetragonal}, {"trigonal", Trigonal}, {"hexagonal", Hexagonal},
                          {"cubic", Cubic}},
                   &m_crystalSystem))
        return false;
    if (!reader.NextWord("Origin choice:", &word))
        return false;
    m_origin = word == "NA" ? QString() : QString::fromLatin1(word);
    if (!reader.NextWord("Trigonal axes type:", &word)
        || !Choose(word, {{"NA", 0}, {"hexagonal", 1}, {"rhombohedral", 2}}, &m_trigonalAxes))
        return false;
    if (!reader.NextWord("Unique axis:", &word)
        || !Choose(word, {{"NA", 0}, {"a", 1}, {"b", 2}, {"c", 3}, {"-a", 4}, {"-b", 5}, {"-c", 6}}, &m_uniqueAxis))
        return false;
    if (!reader.NextWord("Cell choice:", &word)
        || !Choose(word, {{"NA", 0}, {"1", 1}, {"2", 2}, {"3", 3}}, &m_cellChoice))
        return false;
    if (!reader.NextWord("Relation to standard setting:", &word))
        return false;
    m_relationToStandard = word == "NA" ? QString() : QString::fromLatin1(word);
    if (!reader.NextInteger("Number of lattice translations:", &m_latticeTranslationCount)
        || !reader.NextFlag("Space group is centric", "Space group is not centric", &m_centric)
        || !reader.NextFlag("Space group is chiral", "Space group is not chiral", &m_chiral)
        || !reader.NextFlag("Space group is enantiomorphic", "Space group is not enantiomorphic", &m_enantiomorphic)
        || !reader.NextInteger("Number of representative symmetry operations:", &m_representativeCount)
        || !reader.NextInteger("Total number of symmetry operations:", &m_totalOperationCount)
        || !reader.NextWithLabel("Parallelepiped containing an asymmetric unit:"))
        return false;

    const char* limits = reader.Next();
    if (!limits || !*limits)
        return false;
    const QList<QByteArray> parts = QByteArray(limits).split(';');
    QStringList conditions;
    for (const QByteArray& part : parts)
        if (!part.isEmpty())
            conditions.append(QString::fromLatin1(part));
    if (conditions.size() != 3)
        return false;
    for (int k = 0; k < 3; ++k)
        m_asymUnitLimits[k] = conditions[k];

    if (!reader.NextWithLabel("List of symmetry operations:"))
        return false;
    const QByteArray letter = m_extendedSymbol.toLatin1();
    m_latticeType = LatticeTypeOf(letter.isEmpty() ? '\0' : letter[0], m_crystalSystem, m_trigonalAxes);
    if (m_latticeType < 0) {
        m_latticeType = 0;
        return false;
    }

    // Operation blocks, up to the Wyckoff list.
    for (;;) {
        const char* line = reader.Next();
        if (!line)
            return false;
        if (std::strstr(line, "List of Wyckoff positions:"))
            break;
        if (!std::strstr(line, "General position matrix:")
            || !RecordReader::ReadWord(line, "General position matrix:", &word))
            return false;
        CPosFactors rows[3];
        if (ParseOperator(word, true, rows) != OperatorResult::Ok)
            return false;
        for (int k = 0; k < 3; ++k)
            m_operations[k].push_back(rows[k]);
        ++m_operationCount;
        QStringList* texts[] = {&m_rotationTypes, &m_axisDirections, &m_screwGlides, &m_originShifts};
        const char* labels[] = {"Rotation-part type:", "Axis direction:", "Screw / glide component:",
                                "Origin shift:"};
        for (int t = 0; t < 4; ++t) {
            if (!reader.NextWord(labels[t], &word))
                return false;
            texts[t]->append(QString::fromLatin1(word));
        }
    }

    // Wyckoff blocks, up to the empty line that ends the record.
    for (;;) {
        const char* line = reader.Next();
        if (!line)
            return false;
        if (!*line)
            return true;
        if (!std::strstr(line, "Wyckoff letter:"))
            return false;
        int multiplicity = 0;
        if (!reader.NextInteger("Multiplicity:", &multiplicity))
            return false;
        if (!reader.NextWord("Site symmetry point group type:", &word))
            return false;
        const QStringList* symbols = PointGroupSymbols();
        const int siteSymmetry = symbols ? int(symbols->indexOf(QString::fromLatin1(word))) : -1;
        if (!reader.NextWord("Representative special position operator:", &word))
            return false;
        CPosFactors rows[3];
        if (ParseOperator(word, false, rows) != OperatorResult::Ok)
            return false;
        // The general position is every point; only special ones are kept.
        if (IsIdentity(rows))
            continue;
        m_multiplicities.push_back(multiplicity);
        m_siteSymmetries.push_back(siteSymmetry);
        for (int k = 0; k < 3; ++k)
            m_specialPositions[k].push_back(rows[k]);
        ++m_specialPositionCount;
    }
}
