// Reading a CIF file: a scan pass finds the usable data blocks, the user
// chooses among several, and each chosen block is read (cell, space group,
// symmetry operators, atom sites) and expanded to the full cell.
#include "io/formats/connectioncif.h"

#include "dialogs/common/selectfromlist.h"
#include "io/results/resultdata.h"
#include "main/app/isotopes.h"
#include "main/app/product.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/symmetryorigin.h"
#include "rbuilder/periodic/pbcdata.h"
#include "rbuilder/periodic/spacegroup.h"
#include "rbuilder/periodic/symmetryoperation.h"
#include "utils/math/mathutil.h"

#include <QByteArray>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <unordered_map>
#include <utility>

namespace {

const char* const ReadSource = "CConnectionCIF::ReadMolecule()\n";
const char* const FailureHead = "Failure reading crystal information from CIF file.\n";

QString TagFailure(const char* tag)
{
    return QStringLiteral("File contains incomplete or unrecognized \"%1\" data.").arg(QLatin1String(tag));
}

// The number after the tag word ("%*s%lf"), as the C library reads it; the
// library also takes "nan" and "inf", which are no cell or position.
bool ReadNumberAfterTag(const QString& line, double* value)
{
    // The conversion stops at the first character that is no part of a number, so a standard
    // uncertainty is dropped: "_cell_length_a 5.431(2)" gives 5.431. A "?" for an unknown value
    // fails.
    return std::sscanf(line.toLatin1().constData(), "%*s%lf", value) == 1 && std::isfinite(*value);
}

// Same reading for one word of a loop row: "0.2500(3)" gives 0.25, while "." and "?" give false.
// ReadLoop relies on this to refuse a row before any atom is made.
bool ReadCifNumber(const QString& word, double* value)
{
    return std::sscanf(word.toLatin1().constData(), "%lf", value) == 1 && std::isfinite(*value);
}

// The element of the leading letters of a word; 0 when none.
int ElementOfLeadingLetters(const QString& word)
{
    // Only the letters up to the first other character are used, so "na1" is looked up as "na" and
    // "o2-" as "o". A word such as "?" has none and gives 0, on which ReadLoop turns to the label.
    QString letters;
    for (QChar c : word.trimmed()) {
        if (!c.isLetter())
            break;
        letters += c;
    }
    return letters.isEmpty() ? 0 : AtomicNumberFromSymbol(letters);
}

const char* const LengthTags[3] = { "_cell_length_a", "_cell_length_b", "_cell_length_c" };
const char* const AngleTags[3] = { "_cell_angle_alpha", "_cell_angle_beta", "_cell_angle_gamma" };
const char* const CoordinateTags[3] = { "_atom_site_fract_x", "_atom_site_fract_y", "_atom_site_fract_z" };
// No space group has more operations; a longer list is not a crystal, and
// each operator may add an image of every atom.
const std::size_t MaxOperators = 192;

// Current files name the symmetry items after the space-group category; each
// reads as the older tag it replaces, so that both kinds of file read alike.
const char* const CifCurrentSymmetryTags[][2] = {
    { "_space_group_symop_operation_xyz", "_symmetry_equiv_pos_as_xyz" },
    { "_space_group_symop_id", "_symmetry_equiv_pos_site_id" },
    { "_space_group_name_h-m_alt", "_symmetry_space_group_name_h-m" },
    { "_space_group_name_hall", "_symmetry_space_group_name_hall" },
    { "_space_group_it_number", "_symmetry_int_tables_number" },
};

// A lower-cased line that starts with a current symmetry tag (as a whole
// word: "_space_group_name_h-m_alt_description" is another item) gets the
// older tag in its place.
void CifUseOlderSymmetryTag(QString& line)
{
    // Expects the lower-cased line that ReadCifLine makes. Only the tag is exchanged and a value
    // behind it stays: "_space_group_it_number 225" becomes "_symmetry_int_tables_number 225". The
    // whole-word test also accepts a tag that stands alone on its line, as in a loop header.
    if (!line.startsWith(QLatin1String("_space_group_")))
        return;
    for (const auto& tags : CifCurrentSymmetryTags) {
        const int length = int(qstrlen(tags[0]));
        if (line.startsWith(QLatin1String(tags[0])) && (line.size() == length || line.at(length).isSpace())) {
            line.replace(0, length, QLatin1String(tags[1]));
            return;
        }
    }
}

// The columns of the atom-site loop: a loop that names one of them is that
// loop, whatever else it lacks.
bool CifIsAtomSiteColumn(const QString& line)
{
    return line.startsWith(QLatin1String("_atom_site_label"))
           || line.startsWith(QLatin1String("_atom_site_type_symbol"))
           || line.startsWith(QLatin1String("_atom_site_fract_"));
}

// Whether a line ends a loop's rows: a blank line, a comment, a tag or a
// reserved word. Any other line is a row.
bool CifLineEndsLoop(const QString& line)
{
    if (line.isEmpty() || line.startsWith(QLatin1Char('_')) || line.startsWith(QLatin1Char('#')))
        return true;
    for (const char* word : { "loop_", "data_", "save_", "global_", "stop_" }) {
        if (line.startsWith(QLatin1String(word)))
            return true;
    }
    return false;
}

// The atoms of one record filed by fractional position, to tell whether an
// image of the file's operators lands on an atom already there: a search of
// the whole list per image costs the square of the cell's atom count. Buckets
// are a little wider than the tolerance, so an atom nearer than it lies in
// the image's bucket or a neighbouring one; the test itself is the plain
// distance, as the list's own search makes it.
class CifImageGrid
{
public:
    // The tolerance is in fractional units, as are the positions. With 0.01 a bucket is 0.01001
    // wide, so 0.25 falls in bucket 24 and 0.255 in bucket 25, which a search for either still
    // visits.
    explicit CifImageGrid(double tolerance)
        : m_Tolerance(tolerance)
        , m_Width(tolerance * 1.001)
    {
    }

    // An atom goes into exactly one of the two stores. Those without a usable bucket index are
    // kept as well, so that HasNear can still compare them.
    void Add(int element, const double* f)
    {
        const Entry entry { element, { f[0], f[1], f[2] } };
        std::array<std::int64_t, 3> cell;
        if (BucketOf(f, cell))
            m_Buckets[cell].push_back(entry);
        else
            m_Apart.push_back(entry);
    }

    bool HasNear(int element, const double* f) const
    {
        // Both the element and the distance must match, so two elements sharing one site, as in a
        // mixed crystal, do not hide each other. An atom at exactly the tolerance does not count
        // as near.
        auto near = [&](const Entry& entry) {
            return entry.element == element && CMathUtil::Distance(entry.position.data(), f, 3) < m_Tolerance;
        };
        if (std::any_of(m_Apart.begin(), m_Apart.end(), near))
            return true;
        std::array<std::int64_t, 3> cell;
        if (!BucketOf(f, cell))
            return false; // not finite or far out: only the atoms kept apart can be near
        // An atom within the tolerance can be at most one bucket away along each axis, so these 27
        // buckets are enough. A width below the tolerance would break that.
        for (std::int64_t i = -1; i <= 1; ++i)
            for (std::int64_t j = -1; j <= 1; ++j)
                for (std::int64_t k = -1; k <= 1; ++k) {
                    const auto found = m_Buckets.find({ cell[0] + i, cell[1] + j, cell[2] + k });
                    if (found != m_Buckets.end() && std::any_of(found->second.begin(), found->second.end(), near))
                        return true;
                }
        return false;
    }

private:
    struct Entry
    {
        int element;
        std::array<double, 3> position;
    };
    struct CellHash
    {
        std::size_t operator()(const std::array<std::int64_t, 3>& cell) const
        {
            // The three indices are shifted differently before they are combined, so that buckets
            // such as (1,2,3) and (3,2,1) do not share a hash merely for having the same numbers.
            // A collision costs only time, as the map compares the whole key.
            const auto mix = [](std::uint64_t value) { return value * 0x9E3779B97F4A7C15ull; };
            return std::size_t(mix(std::uint64_t(cell[0])) ^ (mix(std::uint64_t(cell[1])) >> 21)
                               ^ (mix(std::uint64_t(cell[2])) << 21));
        }
    };

    // Positions are wrapped into the cell, so the bound only keeps the bucket
    // index exact for whatever an operator may still produce.
    bool BucketOf(const double* f, std::array<std::int64_t, 3>& cell) const
    {
        for (int a = 0; a < 3; ++a) {
            const double index = std::floor(f[a] / m_Width);
            // Written as a negated "less than" so that NaN is refused too. Below 1e15 a double
            // holds each whole number exactly and fits the 64-bit integer; converting NaN or a
            // larger value than the type holds would be undefined.
            if (!(std::abs(index) < 1e15))
                return false;
            cell[std::size_t(a)] = std::int64_t(index);
        }
        return true;
    }

    double m_Tolerance;
    double m_Width;
    std::unordered_map<std::array<std::int64_t, 3>, std::vector<Entry>, CellHash> m_Buckets;
    // HasNear searches this list from end to end, so it has to stay short; positions wrapped into
    // the cell do not land here.
    std::vector<Entry> m_Apart;
};

} // namespace

// The file is read and closed again within construction, so the object holds its results as soon
// as it exists.
CConnectionCIF::CConnectionCIF(const QString& path, const CFileOpenInfo& request, bool warnUnfinished)
    : CConnection(path, request, warnUnfinished)
{
    m_FileType = FileTypeCode;
    ReadFile();
}

CConnectionCIF::~CConnectionCIF() = default;

// A message from OpenFile below the severity Error does not stop the reading. ProcessResults runs
// only if ReadMolecule returned no message at all, and the file is closed on each path.
CError* CConnectionCIF::ReadFile()
{
    CError* error = OpenFile();
    if (!error || error->Severity() != CError::Error) {
        error = ReadMolecule();
        if (!error) {
            error = ProcessResults(false);
            if (!error || error->Severity() != CError::Error)
                GetResultData(1);
        }
    }
    CloseFile();
    if (error)
        error->SetSource(QStringLiteral("CConnectionCIF::ReadFile()"));
    return error;
}

// The line comes back trimmed and lower-cased, with the older symmetry tags. All comparisons in
// this class therefore use lower-case text, and block names, symbols and atom labels arrive in
// lower case too. Lower-casing has to come before the tag exchange, which compares with lower-case
// tags.
bool CConnectionCIF::ReadCifLine(QString& line)
{
    char buffer[LineBufferSize];
    bool atEnd = false;
    if (!ReadLine(LineBufferSize, buffer, &atEnd))
        return false;
    const std::size_t length = qstrlen(buffer);
    // -1 stands for a line that ended with a line feed. Otherwise the offset behind the line is
    // kept, and Fail compares it with the current one to learn whether the file still stands
    // there.
    m_OpenLineEnd = length > 0 && buffer[length - 1] == '\n' ? -1 : SavePosition().offset;
    line = QString::fromLatin1(buffer).trimmed().toLower();
    CifUseOlderSymmetryTag(line);
    return true;
}

CError* CConnectionCIF::Fail(const QString& secondLine)
{
    // A file cut inside its last line ends without a line feed: when that
    // line was the last one read, the line counter still stands on it, and it
    // is the line to name rather than the one before.
    if (!m_Macromolecular && m_OpenLineEnd >= 0 && SavePosition().offset == m_OpenLineEnd) {
        const QString text = QLatin1String(FailureHead) + secondLine;
        qDebug("CConnectionCIF::Fail: <%s>", qPrintable(text));
        CError* error = m_Errors.AddError(text, CError::Error);
        error->SetLineNumber(CurrentLine());
        error->SetSource(QLatin1String(ReadSource));
        return error;
    }
    CError* error = GenFatalMessage(QLatin1String(FailureHead) + secondLine, !m_Macromolecular);
    error->SetSource(QLatin1String(ReadSource));
    return error;
}

// Goes over the file in stages: ScanBlocks lists the usable blocks, ChooseBlocks narrows them, a
// second pass notes where the chosen ones begin, and ReadBlock then reads each from there. The
// first error ends the whole read, even if earlier blocks were complete.
CError* CConnectionCIF::ReadMolecule()
{
    m_Macromolecular = false;
    QStringList usable;
    if (CError* error = ScanBlocks(usable))
        return error;
    QStringList chosen;
    if (CError* error = ChooseBlocks(usable, chosen))
        return error;

    Rewind();
    std::map<QString, JFile::Position> positions;
    QString line;
    while (ReadCifLine(line)) {
        if (line.startsWith(QLatin1String("_eof")))
            break;
        // The position is taken after the "data_" line, so ReadBlock starts with the first line of
        // the content. If a name occurs twice, the later position replaces the earlier.
        if (line.startsWith(QLatin1String("data_")) && chosen.contains(line))
            positions[line] = SavePosition();
    }
    for (const QString& name : chosen) {
        if (positions.find(name) == positions.end())
            return Fail(QStringLiteral("File contains incomplete or unrecognized data."));
    }
    // The counts are set before AllocateResultData, and the records are then fetched by numbers
    // from 1, hence k + 1 below.
    m_RecordCount = m_StructureCount = chosen.size();
    if (CError* error = AllocateResultData())
        return error;
    for (int k = 0; k < chosen.size(); ++k) {
        RestorePosition(positions[chosen[k]]);
        if (CError* error = ReadBlock(chosen[k], GetResultData(k + 1)))
            return error;
    }
    return nullptr;
}

CError* CConnectionCIF::ScanBlocks(QStringList& usable)
{
    if (!Rewind() || BytesLeft() <= 0)
        return Fail(QStringLiteral("File is empty."));
    QString name;
    bool open = false;
    int lengthTags = 0, typeTags = 0, labelTags = 0;
    // A block is judged when the next one begins or the file ends. It needs exactly one
    // "_cell_length_a" line and a type or label column, neither of them more than once. The
    // counters are cleared here, so none carries over into the next block.
    auto close = [&]() {
        if (open && lengthTags == 1 && typeTags <= 1 && labelTags <= 1 && (typeTags == 1 || labelTags == 1))
            usable.append(name);
        open = false;
        lengthTags = typeTags = labelTags = 0;
    };
    QString line;
    while (ReadCifLine(line)) {
        const bool eof = line.startsWith(QLatin1String("_eof"));
        if (eof || line.startsWith(QLatin1String("data_"))) {
            close();
            if (eof)
                break;
            open = true;
            name = line;
            continue;
        }
        // The dot after the category marks the mmCIF form of these tags. The flag alone does not
        // reject the file: its message is given only when no usable block was found.
        if (line.startsWith(QLatin1String("_cell.length_a")) || line.startsWith(QLatin1String("_cell.angle_alpha"))
            || line.startsWith(QLatin1String("_symmetry.space_group_name_h-m")))
            m_Macromolecular = true;
        if (!open)
            continue;
        if (line.startsWith(QLatin1String("_cell_length_a")))
            ++lengthTags;
        else if (line.startsWith(QLatin1String("_atom_site_type_symbol")))
            ++typeTags;
        else if (line.startsWith(QLatin1String("_atom_site_label")))
            ++labelTags;
    }
    close();
    if (!usable.isEmpty())
        return nullptr;
    if (m_Macromolecular) {
        CError* error = GenFatalMessage(
            QStringLiteral("This file appears to be a macromolecular mmCIF file, as opposed to a \"small molecule\" "
                           "CIF file.\n\n")
                + AppNameAndVersion() + QStringLiteral(" can read CIF files but cannot currently read mmCIF files."),
            false);
        error->SetSource(QLatin1String(ReadSource));
        return error;
    }
    return Fail(QStringLiteral("File contains incomplete or unrecognized data."));
}

// Expects at least one usable block, which ScanBlocks ensures by returning an error otherwise. A
// single block is taken without asking. Closing the window and accepting it with nothing selected
// both end as a cancel.
CError* CConnectionCIF::ChooseBlocks(const QStringList& usable, QStringList& chosen)
{
    if (usable.size() == 1) {
        chosen = usable;
        return nullptr;
    }
    const QString prompt = QStringLiteral("The following CIF file contains data for %1 structures:\n\n     ")
                               .arg(usable.size())
                           + FileName(true) + QStringLiteral("\n\nPlease select the structure(s) to load.");
    CSelectFromList window(false, QStringLiteral("Reading CIF File"), prompt, usable, QStringLiteral("structure"),
                           false);
    window.SetTargetIndex(1);
    if (window.exec()) {
        chosen = window.GetSelectedTexts();
        SetLoadTarget(window.GetTargetIndex());
    }
    if (chosen.isEmpty()) {
        CError* error = GenCancelMessage(QStringLiteral("User cancel"));
        error->SetSource(QLatin1String(ReadSource));
        return error;
    }
    return nullptr;
}

// Collects the values of one block and leaves the cell and the symmetry to BuildStructure, since
// the items may come in any order. Until then the atoms in the list have fractional positions.
CError* CConnectionCIF::ReadBlock(const QString& name, CResultData* record)
{
    if (!record)
        return Fail(QStringLiteral("File contains incomplete or unrecognized data."));
    BlockValues values;
    // One list each for the x, y and z components; operator n is made of entry n of all three, so
    // they must stay equally long.
    values.operators.resize(3);
    record->atomList->Reset(0);
    QString line;
    while (ReadCifLine(line)) {
        // Another block's heading ends this one, but a line equal to the block's own name is read
        // past.
        if ((line.startsWith(QLatin1String("data_")) && line != name) || line.startsWith(QLatin1String("_eof")))
            break;
        if (line.startsWith(QLatin1String("_symmetry_int_tables_number"))) {
            if (std::sscanf(line.toLatin1().constData(), "%*s%d", &values.tableNumber) != 1)
                return Fail(TagFailure("_symmetry_int_tables_number"));
        } else if (line.startsWith(QLatin1String("_symmetry_space_group_name_h-m"))) {
            values.hermannMauguin = line.mid(int(qstrlen("_symmetry_space_group_name_h-m"))).trimmed();
            if (values.hermannMauguin.isEmpty())
                return Fail(TagFailure("_symmetry_space_group_name_h-m"));
        } else if (line.startsWith(QLatin1String("_symmetry_space_group_name_hall"))) {
            values.hall = line.mid(int(qstrlen("_symmetry_space_group_name_hall"))).trimmed();
            if (values.hall.isEmpty())
                return Fail(TagFailure("_symmetry_space_group_name_hall"));
        } else if (line.startsWith(QLatin1String("_cell_length_")) || line.startsWith(QLatin1String("_cell_angle_"))) {
            for (int i = 0; i < 3; ++i) {
                // Lengths fill cell[0] to cell[2] and angles cell[3] to cell[5]: "_cell_angle_beta
                // 98.5" has i = 1 and sets cell[4] to 98.5. Only lengths are marked as read, so an
                // absent angle keeps the value BlockValues starts with.
                const bool length = line.startsWith(QLatin1String(LengthTags[i]));
                if (!length && !line.startsWith(QLatin1String(AngleTags[i])))
                    continue;
                if (!ReadNumberAfterTag(line, &values.cell[length ? i : i + 3]))
                    return Fail(TagFailure(length ? LengthTags[i] : AngleTags[i]));
                if (length)
                    values.lengthRead[i] = true;
            }
        } else if (line.startsWith(QLatin1String("_symmetry_equiv_pos_as_xyz"))
                   || line.startsWith(QLatin1String("_symmetry_equiv_pos_site_id"))) {
            // The symmetry tags of a loop are met here, not in ReadLoop: that method goes back to
            // just after "loop_" when the header is not the atom-site one, and the next line read
            // is the tag.
            if (CError* error = ReadSymmetryLoop(line, values))
                return error;
        } else if (line.startsWith(QLatin1String("loop_"))) {
            if (CError* error = ReadLoop(record, values))
                return error;
        } else if (CifIsAtomSiteColumn(line)) {
            // An atom-site column outside a loop header: the "loop_" line or
            // the lines before this one are damaged, and no atom would load.
            return Fail(TagFailure(line.simplified().section(QLatin1Char(' '), 0, 0).toLatin1().constData()));
        }
    }
    return BuildStructure(record, values);
}

// Called with the first tag line already read. The next line decides the form: an operator tag
// there means identifier and operator, and a line that is no symmetry tag is put back as the first
// row. An identifier column without operators fails.
CError* CConnectionCIF::ReadSymmetryLoop(const QString& firstLine, BlockValues& values)
{
    const QString failure = TagFailure("_symmetry_equiv_pos...");
    // 1 operator only, 2 identifier and operator, 0 not known yet.
    int form = firstLine.startsWith(QLatin1String("_symmetry_equiv_pos_as_xyz")) ? 1 : 0;
    JFile::Position before = SavePosition();
    QString line;
    if (!ReadCifLine(line))
        return Fail(failure);
    if (line.startsWith(QLatin1String("_symmetry_equiv_pos_as_xyz")))
        form = 2;
    else if (!line.startsWith(QLatin1String("_symmetry_equiv_pos_site_id")))
        RestorePosition(before);
    if (form == 0)
        return Fail(failure);

    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    std::vector<std::vector<CPosFactors>>& ops = values.operators;
    JFile::Position afterRows = SavePosition();
    while (ReadCifLine(line)) {
        line.replace(QLatin1Char('\''), QLatin1Char(' '));
        line = line.simplified();
        // Turns the commas into the only separators: blanks within a part are removed, then the
        // parts are joined by single blanks. "x, y + 1/2, -z" becomes "x y+1/2 -z", which splits
        // into three words.
        auto joinParts = [&](int parts) {
            QStringList pieces = line.split(QLatin1Char(','));
            if (pieces.size() != parts)
                return;
            for (QString& piece : pieces)
                piece.remove(QLatin1Char(' '));
            line = pieces.join(QLatin1Char(' '));
        };
        if (form == 2) {
            // The blank behind the identifier becomes a comma, so that it counts as a part of its
            // own. "2 'x, -y, z'" has become "2 x, -y, z" by now, turns into "2,x, -y, z" here and
            // ends as "2 x -y z".
            if (line.count(QLatin1Char(',')) == 2 && line.contains(QLatin1Char(' ')))
                line[line.indexOf(QLatin1Char(' '))] = QLatin1Char(',');
            if (line.count(QLatin1Char(',')) == 3)
                joinParts(4);
        } else if (line.count(QLatin1Char(',')) == 2) {
            joinParts(3);
        }
        const QStringList words = line.split(blanks, Qt::SkipEmptyParts);
        const bool rightCount = words.size() == (form == 1 ? 3 : 4);
        const int first = form == 1 ? 0 : 1;
        // Too few words, or words that are no operator, end the rows without an error; what
        // follows the loop looks like this.
        if (words.size() < first + 3)
            break;
        CPosFactors components[3];
        bool read = true;
        for (int i = 0; i < 3 && read; ++i)
            read = StrToPosFactors(words[first + i].toLatin1().constData(), &components[i]);
        if (!read)
            break;
        // A row that reads as an operator but has words left over, such as "x y z 1" in the form
        // without identifiers, means the form was misjudged. The lists are emptied so that the
        // test after the loop fails, instead of a partial list being used.
        if (!rightCount) {
            for (auto& list : ops)
                list.clear();
            break;
        }
        if (ops[0].size() >= MaxOperators)
            return Fail(failure);
        // Stored only after all three components have been read, which keeps the lists equally
        // long.
        for (int i = 0; i < 3; ++i)
            ops[std::size_t(i)].push_back(components[i]);
        afterRows = SavePosition();
    }
    if (ops[0].empty())
        return Fail(failure);
    // The line that ended the rows may be a tag or the next "loop_", so ReadBlock has to read it
    // again.
    RestorePosition(afterRows);
    return nullptr;
}

// Goes over the atom rows twice: the first pass checks and counts them, the second makes the atoms
// in a list of that size. A loop that is not the atom-site loop is left unread, with the file back
// just after "loop_".
CError* CConnectionCIF::ReadLoop(CResultData* record, BlockValues& values)
{
    const JFile::Position afterLoop = SavePosition();
    int columns = 0;
    int label = -1, type = -1, coordinate[3] = { -1, -1, -1 };
    bool atomSites = false;
    JFile::Position afterHeader = afterLoop;
    QString line;
    // The line that fails this test may already be the first row, so afterHeader is moved only
    // past header lines and the rows are read from there. Other "_atom_site" columns are counted
    // too, because the column numbers index the words of a row.
    while (ReadCifLine(line) && line.contains(QLatin1String("_atom_site"))) {
        atomSites = atomSites || CifIsAtomSiteColumn(line);
        if (line.startsWith(QLatin1String("_atom_site_label")))
            label = columns;
        else if (line.startsWith(QLatin1String("_atom_site_type_symbol")))
            type = columns;
        for (int i = 0; i < 3; ++i) {
            if (line.startsWith(QLatin1String(CoordinateTags[i])))
                coordinate[i] = columns;
        }
        ++columns;
        afterHeader = SavePosition();
    }
    if (!atomSites) {
        RestorePosition(afterLoop);
        return nullptr;
    }
    // The atom-site loop without a column it needs would give no atoms; the
    // line named is the one that ended its header.
    if (label < 0 && type < 0)
        return Fail(TagFailure("_atom_site_label"));
    for (int i = 0; i < 3; ++i) {
        if (coordinate[i] < 0)
            return Fail(TagFailure(CoordinateTags[i]));
    }
    // The three coordinates and one or both of the name columns. assigned counts how many of them
    // a row reaches: with the columns label, type, x, y, z, the row "c1 c 0.1 0.2" gives 4 of 5
    // and fails naming "_atom_site_fract_z".
    const int expected = label >= 0 && type >= 0 ? 5 : 4;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    auto assigned = [&](const QStringList& words) {
        int count = 0;
        for (int column : { label, type, coordinate[0], coordinate[1], coordinate[2] }) {
            if (column >= 0 && column < words.size())
                ++count;
        }
        return count;
    };

    // Count the rows and check their coordinates before any atom is made.
    RestorePosition(afterHeader);
    int rows = 0;
    // The needed columns in file order, so that a row cut short names the
    // first one it lacks.
    std::vector<std::pair<int, const char*>> needed;
    if (label >= 0)
        needed.emplace_back(label, "_atom_site_label");
    if (type >= 0)
        needed.emplace_back(type, "_atom_site_type_symbol");
    for (int i = 0; i < 3; ++i)
        needed.emplace_back(coordinate[i], CoordinateTags[i]);
    std::sort(needed.begin(), needed.end());
    while (ReadCifLine(line)) {
        const QStringList words = line.split(blanks, Qt::SkipEmptyParts);
        if (assigned(words) < expected) {
            if (!CifLineEndsLoop(line)) {
                for (const auto& column : needed) {
                    if (column.first >= words.size())
                        return Fail(TagFailure(column.second));
                }
            }
            break;
        }
        for (int i = 0; i < 3; ++i) {
            double value = 0;
            if (!ReadCifNumber(words[coordinate[i]], &value))
                return Fail(TagFailure(CoordinateTags[i]));
        }
        ++rows;
    }
    // A header without rows (the file ends, or a tag follows) loads nothing.
    if (rows == 0)
        return Fail(TagFailure(needed.front().second));
    RestorePosition(afterHeader);
    CAtomList* list = record->atomList.get();
    list->Reset(rows);
    list->SetCoordinateSource(6);
    values.rowCount = rows;
    for (int i = 0; i < rows && ReadCifLine(line); ++i) {
        const QStringList words = line.split(blanks, Qt::SkipEmptyParts);
        // The type column is preferred, and the label is used when the type is absent or names no
        // element. With type "?" and label "fe2" the atom becomes iron.
        int element = type >= 0 && type < words.size() ? ElementOfLeadingLetters(words[type]) : 0;
        if (element == 0 && label >= 0 && label < words.size())
            element = ElementOfLeadingLetters(words[label]);
        if (element < 1)
            return Fail(QStringLiteral("File contains incomplete or unrecognized atomic symbol data."));
        double f[3] = {};
        for (int k = 0; k < 3; ++k)
            ReadCifNumber(words[coordinate[k]], &f[k]);
        // Both adjustments come before the position is stored, so the images that BuildStructure
        // makes start from the adjusted values.
        WrapFractionalCoordinates(f, 3, false, 0.0);
        SnapToSpecialFractions(f, 3, 0.0001);
        CAtom* atom = list->AtomAt(i);
        atom->SetAtomicNumber(element);
        atom->SetPosition(f);
    }
    // The line that ended the rows is met again by the block's own reading.
    return nullptr;
}

// Works in a fixed order: cell, space group, images of the atoms, clean-up, and only then the
// change to Cartesian positions. The operators and both tolerances of 0.01 apply to fractional
// positions, so none of those steps may move behind the conversion.
CError* CConnectionCIF::BuildStructure(CResultData* record, BlockValues& values)
{
    for (int i = 0; i < 3; ++i) {
        if (!values.lengthRead[i])
            return Fail(TagFailure(LengthTags[i]));
    }
    auto cell = std::make_unique<CPBCData>();
    cell->SetLatticeDimension(3, false);
    for (int i = 0; i < 3; ++i) {
        if (!cell->SetCellLength(i, values.cell[i], false, false))
            return Fail(TagFailure(LengthTags[i]));
    }
    for (int i = 0; i < 3; ++i)
        cell->SetCellAngle(i, values.cell[i + 3], false, false);
    if (!cell->UpdateCell(4, false))
        return Fail(TagFailure(AngleTags[0]));

    CAtomList* list = record->atomList.get();
    int group = 0;
    bool applyOperators = false;
    // Operators listed in the file take precedence over any symbol. Failing those, the Hall symbol
    // is tried, then the Hermann-Mauguin symbol, then the table number. With none of them group
    // stays 0 and the atoms are kept as listed.
    if (!values.operators[0].empty()) {
        const CSpaceGroup* found = cell->FindGroupByOperations(&values.operators);
        // The search returns a table entry, while the calls below need its number, so the table is
        // walked until the same address turns up.
        for (int id = 1; found && id <= GroupCount(3); ++id) {
            if (FindSpaceGroup(id, 3) == found)
                group = id;
        }
        // No table group has these operators. The cell is then given group 1, and group goes back
        // to 0 below so that the expansion uses the file's own operators.
        if (group == 0) {
            group = 1;
            applyOperators = true;
        }
        cell->SetActiveSpaceGroup(group, false, nullptr);
        cell->SetActivePossibleSpaceGroupByNumber(group, false, 3);
        if (applyOperators)
            group = 0;
    } else if (!values.hall.isEmpty() || !values.hermannMauguin.isEmpty() || values.tableNumber != 0) {
        if (!values.hall.isEmpty()) {
            if (!cell->SetActiveSpaceGroupBySymbol(values.hall, 4, false))
                return Fail(QStringLiteral("File contains an incomplete or unrecognized Hall space group symbol."));
            group = cell->ActiveSpaceGroup(3);
        } else if (!values.hermannMauguin.isEmpty()) {
            if (!cell->SetActiveSpaceGroupBySymbol(values.hermannMauguin, 3, false)
                && !cell->SetActiveSpaceGroupBySymbol(values.hermannMauguin, 2, false))
                return Fail(QStringLiteral("File contains an incomplete or unrecognized Hermann-Mauguin space group "
                                           "symbol."));
            group = cell->ActiveSpaceGroup(3);
        } else {
            group = cell->SpaceGroupIdForNumber(3, values.tableNumber);
            cell->SetActiveSpaceGroup(group, false, nullptr);
        }
        cell->SetActivePossibleSpaceGroupByNumber(group, false, 3);
    }

    // Fixed before any image is added, so the loops below run over the atoms of the file and do
    // not expand the images in turn.
    const int rows = std::min(values.rowCount, list->Count());
    if (group != 0) {
        const CSpaceGroup* record3 = FindSpaceGroup(group, 3);
        if (!record3)
            return Fail(QStringLiteral("File contains an unrecognized space group."));
        std::vector<CSpaceGroup::Point> images;
        std::vector<int> operations;
        for (int i = 0; i < rows; ++i) {
            CAtom* atom = list->AtomAt(i);
            if (record3->EquivalentPositions(atom->Position(), &images, true, &operations, 0.01, 0) == 0)
                continue;
            // Starts at 1 because the first entry stands for the atom itself, which is already in
            // the list. operations runs parallel to images and gives the operation behind each
            // copy.
            for (std::size_t j = 1; j < images.size(); ++j) {
                auto* copy = new CAtom(atom->AtomicNumber(), images[j][0], images[j][1], images[j][2]);
                CSymmetryOrigin origin;
                origin.m_FirstSource = atom;
                origin.m_FirstOperation = operations[j];
                origin.m_FirstImage = int(j);
                copy->SetSymmetryOrigin(origin);
                list->AddAtom(copy, false, false);
            }
        }
    } else if (applyOperators) {
        const std::vector<std::vector<CPosFactors>>& ops = values.operators;
        CifImageGrid placed(0.01);
        // All atoms of the file are entered first, so an image that lands on another listed atom
        // of the same element is not added either.
        for (int i = 0; i < list->Count(); ++i)
            placed.Add(list->AtomAt(i)->AtomicNumber(), list->AtomAt(i)->Position());
        for (int i = 0; i < rows; ++i) {
            CAtom* atom = list->AtomAt(i);
            int image = 0;
            for (std::size_t j = 0; j < ops[0].size(); ++j) {
                const CPosFactors rows3[3] = { ops[0][j], ops[1][j], ops[2][j] };
                double f[3];
                ApplyPosFactors(atom->Position(), rows3, f, 3, false);
                WrapFractionalCoordinates(f, 3, false, 0.0);
                // This also takes care of the identity, whose image is the atom itself, and of
                // special positions: for an atom at 0,0,0 the operator -x,-y,-z gives the same
                // place and no copy. From x = 0.25, x+1/2 gives 0.75, which is new.
                if (placed.HasNear(atom->AtomicNumber(), f))
                    continue;
                // Each accepted image is entered at once, so a later operator that leads to the
                // same place adds nothing.
                placed.Add(atom->AtomicNumber(), f);
                auto* copy = new CAtom(atom->AtomicNumber(), f[0], f[1], f[2]);
                CSymmetryOrigin origin;
                origin.m_FirstSource = atom;
                origin.m_FirstOperation = int(j);
                // Counts only the images kept, so the numbers have no gaps, while m_FirstOperation
                // is the operator's place in the file's list, from 0.
                origin.m_FirstImage = ++image;
                copy->SetSymmetryOrigin(origin);
                list->AddAtom(copy, false, false);
            }
        }
    }
    list->RemoveElement(0, false);
    list->RemoveDuplicateAtoms(0.01, nullptr, nullptr, false);
    cell->UpdateCell(4, false);
    for (int i = 0; i < list->Count(); ++i) {
        CAtom* atom = list->AtomAt(i);
        double cartesian[3];
        cell->FractionalToCartesian(atom->Position(), cartesian, false);
        atom->SetPosition(cartesian);
    }
    list->SetCoordinateSource(4);
    // The record receives the cell only here; a return further up leaves its pbcData as it was.
    record->pbcData = std::move(cell);
    return nullptr;
}
