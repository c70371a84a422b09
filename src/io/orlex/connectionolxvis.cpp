// The second engine's visualisation file, read through the netCDF C
// interface: the job's texts and counts, the template molecule of the input
// geometry, then one record per structure.
#include "io/orlex/connectionolxvis.h"

#include "dialogs/orbitals/molist.h"
#include "dialogs/setup/cidata.h"
#include "dialogs/setup/orlexdialogdata.h"
#include "io/orlex/orlexnames.h"
#include "io/orlex/orlexvibration.h"
#include "io/results/orlexresultdata.h"
#include "io/results/uvvistable.h"
#include "io/results/vibdata.h"
#include "main/app/gapp.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bondcollector.h"
#include "rbuilder/atoms/mmdata.h"
#include "rbuilder/building/internalcoord.h"
#include "utils/core/messagebox.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <netcdf.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>

namespace {

// Longer texts are cut, not refused: get_var_string reads the first 512 characters and leaves the
// rest in the file.
constexpr qint64 OlxVisMaxText = 512;
// The Z-matrix angles of geo_coord are multiplied by this before they go into a CInternalCoord
// row, so the file's radians become degrees there.
constexpr double OlxVisDegreesPerRadian = 180.0 / M_PI;
// The engine writes element numbers from 103 on shifted down by this much.
constexpr qint64 OlxVisHighElementShift = 14;
constexpr qint64 OlxVisMaxElement = 115;

// Shared by the count checks and by the value reads: it is followed by the name of the dimension
// or variable at fault. OlxVisReadValues also uses it for a request that is too large, even when
// the values wanted are doubles.
const char* const OlxVisInvalidIntegers = "Invalid integer values detected in ";

QString OlxVisUnfinishedCaption()
{
    return QStringLiteral("Warning:  Incomplete Calculation");
}

// Closes the netCDF file on every way out of the parse.
class OlxVisOpenFile
{
public:
    // Takes over an id that nc_open has already returned, so an object is made only after a
    // successful open.
    explicit OlxVisOpenFile(int id) : m_Id(id) {}
    ~OlxVisOpenFile() { nc_close(m_Id); }
    // A copy would close the same id a second time when it is destroyed.
    OlxVisOpenFile(const OlxVisOpenFile&) = delete;
    OlxVisOpenFile& operator=(const OlxVisOpenFile&) = delete;

private:
    int m_Id;
};

// The most values one read may ask for: ValuesPerFileByte per byte.
qint64 OlxVisValueLimit(const CConnection* reader)
{
    // The size comes from the reader's own open file when there is one, otherwise from the path. A
    // size of 0 gives a limit of 0, and then even a request for a single value is refused.
    qint64 size = 0;
    if (reader->File() && reader->File()->isOpen())
        size = reader->File()->size();
    else
        size = QFileInfo(reader->FilePath()).size();
    size = std::max<qint64>(size, 0);
    const qint64 perByte = CConnectionOlxVis::ValuesPerFileByte;
    // The comparison comes before the multiplication, so a huge size gives LLONG_MAX instead of
    // overflowing.
    return size > LLONG_MAX / perByte ? LLONG_MAX : size * perByte;
}

// The product of the counts, or -1 when one is negative or the product
// exceeds the limit; computed so that it cannot overflow.
qint64 OlxVisCountProduct(const std::vector<qint64>& counts, qint64 limit)
{
    // This pass over the counts comes first so that the division below cannot meet a zero. An
    // empty list passes through both loops and gives 1, which is what the read of a single value
    // per structure relies on.
    for (qint64 count : counts) {
        if (count < 0)
            return -1;
        if (count == 0)
            return 0;
    }
    qint64 total = 1;
    for (qint64 count : counts) {
        // Dividing the limit avoids forming a product that is too big. With a limit of 100 and
        // counts 9, 4, 4 the total goes 1, 9, 36; then 36 is more than 100 / 4 = 25 and the result
        // is -1.
        if (total > limit / count)
            return -1;
        total *= count;
    }
    return total;
}

CError* OlxVisFatal(CConnection* reader, const QString& text, const char* name, const char* source)
{
    // The variable or dimension name is appended to the text, so the user sees which entry of the
    // file failed; the source names the method that reports it.
    CError* error = reader->GenFatalMessage(text + QString::fromLatin1(name), true);
    error->SetSource(QString::fromLatin1(source));
    return error;
}

// The checks of a count read from the file: a failure names the count.
CError* OlxVisBadCount(CConnection* reader, const char* name)
{
    return OlxVisFatal(reader, QString::fromLatin1(OlxVisInvalidIntegers), name, "CConnectionOlxVis::Parse_VIS()");
}

// The length of the last dimension of a variable; -1 when there is no such
// variable, 0 for one without dimensions.
qint64 OlxVisLastDimension(int ncid, const char* name)
{
    // Nothing is reported from here: callers treat -1 as "not in the file" and decide for
    // themselves whether that matters.
    int varid = -1;
    int rank = 0;
    if (nc_inq_varid(ncid, name, &varid) != NC_NOERR || nc_inq_varndims(ncid, varid, &rank) != NC_NOERR)
        return -1;
    if (rank < 1)
        return 0;
    // The rank sizes the vector below, so it is checked against netCDF's own maximum first.
    if (rank > NC_MAX_VAR_DIMS)
        return -1;
    std::vector<int> dims(std::size_t(rank), 0);
    std::size_t length = 0;
    if (nc_inq_vardimid(ncid, varid, dims.data()) != NC_NOERR
        || nc_inq_dimlen(ncid, dims.back(), &length) != NC_NOERR)
        return -1;
    // The length is clamped because a size_t can hold values that a qint64 cannot.
    return qint64(std::min<std::size_t>(length, std::size_t(LLONG_MAX)));
}

// What the integer and double reads share: the variable looked up, its rank
// matched against the request, the value count checked against the file's
// size, the values read and the fill values found.
struct OlxVisReadKind
{
    const char* readFailure;
    const char* fillFailure;
    const char* source;
};

// Callers can tell three outcomes apart. With ok set, the values are complete. With ok false and
// values present, the variable was read but held fill values, now replaced. With ok false and no
// values, the read itself failed. Quiet mode returns null for the last two, so quiet callers must
// look at ok and, where it matters, at whether values is empty.
template <typename T, typename Get>
CError* OlxVisReadValues(CConnection* reader, int ncid, const char* name, int structure,
                         std::initializer_list<qint64> requested, std::vector<T>* values, bool* ok, bool quiet,
                         const OlxVisReadKind& kind, T fill, T replacement, Get get)
{
    *ok = false;
    values->clear();
    const auto fail = [&](const char* text) -> CError* {
        return quiet ? nullptr : OlxVisFatal(reader, QString::fromLatin1(text), name, kind.source);
    };
    std::vector<qint64> counts;
    std::vector<std::size_t> start;
    std::vector<std::size_t> edges;
    // A structure index becomes a leading dimension of extent 1. Structure 4 with a request of 10,
    // 3, -1 gives start 4, 0, 0 and edges 1, 10, 3, so the variable must have rank 3. A negative
    // structure means a variable of the whole job, without that dimension.
    if (structure >= 0) {
        start.push_back(std::size_t(structure));
        edges.push_back(1);
    }
    for (qint64 count : requested) {
        if (count == -1)
            continue; // a part left out
        counts.push_back(count);
        start.push_back(0);
        // A negative count other than -1 gets an edge of 0 here but stays negative in counts, so
        // OlxVisCountProduct refuses it before anything is read.
        edges.push_back(count > 0 ? std::size_t(count) : 0);
    }
    int varid = -1;
    int rank = 0;
    if (nc_inq_varid(ncid, name, &varid) != NC_NOERR || nc_inq_varndims(ncid, varid, &rank) != NC_NOERR)
        return fail(kind.readFailure);
    // A scalar is read as one value; any other variable must have the
    // request's shape, or it would be read as something it is not.
    const bool scalar = rank == 0 && structure < 0 && counts.size() == 1 && counts[0] == 1;
    if (!scalar && rank != int(edges.size()))
        return fail(kind.readFailure);
    const qint64 total = OlxVisCountProduct(counts, OlxVisValueLimit(reader));
    // This failure is reported in quiet mode too: an impossible size is an error of the file, not
    // a missing optional value. The check must come before the assign below, which allocates as
    // many values as the file asks for.
    if (total < 0)
        return OlxVisFatal(reader, QString::fromLatin1(OlxVisInvalidIntegers), name, kind.source);
    values->assign(std::size_t(total), T());
    // A request with a zero count skips the netCDF call and succeeds with an empty vector.
    if (total > 0 && get(ncid, varid, start.data(), edges.data(), values->data()) != NC_NOERR) {
        values->clear();
        return fail(kind.readFailure);
    }
    // netCDF fills entries that were not written with a fixed value, so an exact comparison finds
    // them. The other values are kept even when some are filled, which lets the reader of "etime"
    // go on after this failure.
    bool filled = false;
    for (T& value : *values) {
        if (value == fill) {
            value = replacement;
            filled = true;
        }
    }
    if (filled)
        return fail(kind.fillFailure);
    *ok = true;
    return nullptr;
}

// What a file says about the whole job.
struct OlxVisJob
{
    QString timeStamp;
    QString keywords;
    QString title;
    QString comment;
    // Set by Parse_VIS from the "geo" dimension before OlxVisReadJob runs, because the check of
    // "ngeos" compares against it.
    qint64 structures = 0;
    qint64 geoAtoms = 0;
    // Equal to geoAtoms once OlxVisReadJob has succeeded; the per-atom arrays sized by either
    // count can therefore be matched by position.
    qint64 atoms = 0;
    qint64 orbitals = 0;
    qint64 modes = -1; // the "vib" dimension
    qint64 reclas = -1;
    // Taken from the keywords at first, then possibly replaced by OlxVisReadTemplate when the
    // optimisation flags mark one or two reaction coordinates.
    int jobType = 0;
    int method = 0;
    int waveFunction = 0;
    int solvation = 0;
    bool anneal = false;
    bool chain = false;
    bool irc = false;
    bool path = false;
    bool rxnPath = false;
    bool hessianExpected = false;
    bool hasHesse = false;
    bool uhf = false;
    bool ci = false;
    bool minvis = false;
    bool readReclas = false;
    bool openShell = false;
    // From 0 up to structures. Parse_VIS starts from this number when it decides how many records
    // to keep.
    int finished = 0; // "ngeos"
    int electrons = 0;
    int closed = 0;
    int opened = 0;
    int alpha = 0;
    int beta = 0;
    // HUGE_VAL stands for "not set"; get_var_double puts the same value in place of netCDF's fill
    // value.
    double fract = HUGE_VAL;
    double molecularWeight = HUGE_VAL;
    double elapsedTime = HUGE_VAL;
    // True when "etime" is present but still unset, which is how Parse_VIS recognises a job that
    // has not run to its end.
    bool unfinished = false;
    int excitedStates = 0;
    bool hasBondOrders = false;
    // What the records may still hold, in values: each read is bounded by
    // the file's size, and so is their sum, since every structure copies
    // the molecule and a vibration set holds 9 values per atom squared.
    qint64 valuesLeft = 0;
    std::unique_ptr<CAtomList> molecule = std::make_unique<CAtomList>();
};

// Takes the product of the counts from what the records may still hold;
// false when that is not left.
bool OlxVisSpend(OlxVisJob& job, const std::vector<qint64>& counts)
{
    // A refused request leaves the budget as it was. A granted one lowers it for the structures
    // that follow, so many modest requests cannot add up to more than the limit.
    const qint64 total = OlxVisCountProduct(counts, job.valuesLeft);
    if (total < 0)
        return false;
    job.valuesLeft -= total;
    return true;
}

bool OlxVisContains(const QString& text, const char* word)
{
    // A plain substring search without regard to case: the word is found anywhere in the text,
    // also inside a longer one.
    return text.contains(QLatin1String(word), Qt::CaseInsensitive);
}

// The texts, counts and keyword-derived settings of the job.
CError* OlxVisReadJob(CConnectionOlxVis* reader, int ncid, OlxVisJob* job)
{
    // Each text has its own length dimension, which must be read first because get_var_string
    // needs the length. Both reads are loud, so a missing dimension ends the parse; a length of 0
    // just gives an empty text.
    struct TextRead
    {
        const char* variable;
        const char* dimension;
        QString* text;
    };
    const TextRead texts[] = {
        { "timestamp", "len_stamp", &job->timeStamp },
        { "keywords", "len_keywords", &job->keywords },
        { "title", "len_title", &job->title },
        { "comment", "len_comment", &job->comment },
    };
    bool found = false;
    for (const TextRead& read : texts) {
        qint64 length = 0;
        if (CError* error = reader->get_dim(ncid, read.dimension, &length, &found, false))
            return error;
        if (CError* error = reader->get_var_string(ncid, read.variable, -1, length, read.text, false))
            return error;
        *read.text = read.text->trimmed();
    }
    // Keywords that name no model get MNDO. This has to come before the abbreviations are expanded
    // and before the indices below are taken, since they work on the finished keyword text.
    if (!COrlexDialogData::HasModelKeyword(job->keywords))
        job->keywords.append(QStringLiteral(" MNDO"));
    COrlexDialogData::ExpandAbbreviations(job->keywords);

    job->jobType = OrlexJobTypeFromKeywords(job->keywords);
    job->anneal = job->jobType == OrlexJobAnneal;
    job->chain = job->jobType == OrlexJobChain || job->jobType == OrlexJobCHN;
    job->irc = job->jobType == OrlexJobIRC;
    job->path = job->jobType == OrlexJobPath;
    // Decides whether the "vib" dimension is required further down and whether
    // OlxVisReadVibrations looks for modes at all.
    job->hessianExpected = job->jobType == OrlexJobFreq || job->jobType == OrlexJobOptFreq
        || job->jobType == OrlexJobIRC || OlxVisContains(job->keywords, "LTRD")
        || OlxVisContains(job->keywords, "NEWT");
    job->uhf = OlxVisContains(job->keywords, "UHF");
    job->ci = OlxVisContains(job->keywords, "C.I.");
    job->minvis = OlxVisContains(job->keywords, "MINVIS");
    job->readReclas = !job->uhf && CCIData::HasCIKeyword(job->keywords) && OlxVisContains(job->keywords, "reclas(");
    // Kept in a variable because the three index functions receive a pointer into it.
    const QByteArray latin = job->keywords.toLatin1();
    job->method = OrlexMethodIndex(latin.constData());
    job->waveFunction = OrlexWaveFunctionIndex(latin.constData());
    job->solvation = OrlexSolvationIndex(latin.constData());

    if (CError* error = reader->get_dim(ncid, "geo_atom", &job->geoAtoms, &found, false))
        return error;
    if (CError* error = reader->get_dim(ncid, "atom", &job->atoms, &found, false))
        return error;
    if (job->geoAtoms < 1 || job->atoms < 1) {
        CError* error = reader->GenFatalMessage(QStringLiteral("There are no atoms"), true);
        error->SetSource(QStringLiteral("CConnectionOlxVis::Parse_VIS()"));
        return error;
    }
    // The file gives no way to tell the engine's dummy atoms, so a file with
    // more atoms than real ones could only be read with atoms misplaced.
    if (job->geoAtoms != job->atoms || job->geoAtoms > OlxVisValueLimit(reader) || job->geoAtoms > INT_MAX)
        return OlxVisBadCount(reader, "geo_atom");
    if (CError* error = reader->get_dim(ncid, "orbs", &job->orbitals, &found, false))
        return error;

    struct IntRead
    {
        const char* name;
        int* value;
    };
    std::vector<IntRead> ints = {
        { "ngeos", &job->finished },
        { "elect", &job->electrons },
        { "closed", &job->closed },
        { "opened", &job->opened },
    };
    // Without UHF these two stay 0, and the counts are worked out from the other numbers below.
    if (job->uhf) {
        ints.push_back({ "alpha", &job->alpha });
        ints.push_back({ "beta", &job->beta });
    }
    std::vector<int> intValues;
    bool ok = false;
    for (const IntRead& read : ints) {
        // A loud read that returns null has filled exactly the one value asked for, so the access
        // to element 0 below is valid.
        if (CError* error = reader->get_var_int(ncid, read.name, -1, 1, -1, &intValues, &ok, false))
            return error;
        *read.value = intValues[0];
    }
    // Parse_VIS uses this count to cut the record list, so it must lie between 0 and the number of
    // structures.
    if (job->finished < 0 || job->finished > job->structures)
        return OlxVisBadCount(reader, "ngeos");
    // The opened count goes into alpha as it is, not added to closed: closed 4 and opened 5 give
    // beta 4 and alpha 5, one singly occupied orbital. With closed 0 the electrons are split
    // instead, the odd one going to alpha, so 9 electrons give beta 4 and alpha 5.
    if (job->alpha == 0 && job->beta == 0) {
        if (job->closed != 0) {
            job->beta = job->closed;
            job->alpha = job->opened;
        } else {
            job->beta = job->electrons / 2;
            job->alpha = job->electrons / 2 + job->electrons % 2;
        }
    }
    // With neither UHF nor ESR among the keywords the flag keeps its default, false.
    if (job->uhf)
        job->openShell = true;
    else if (OlxVisContains(job->keywords, "ESR"))
        job->openShell = job->ci || job->opened > job->closed;

    std::vector<double> doubleValues;
    if (CError* error = reader->get_var_double(ncid, "fract", -1, 1, -1, -1, &doubleValues, &ok, false))
        return error;
    job->fract = doubleValues[0];
    if (CError* error = reader->get_var_double(ncid, "molwt", -1, 1, -1, -1, &doubleValues, &ok, false))
        return error;
    job->molecularWeight = doubleValues[0];
    // An unfinished job's elapsed time is still the fill value; the file is
    // read all the same, with a warning afterwards.
    if (CError* error = reader->get_var_double(ncid, "etime", -1, 1, -1, -1, &doubleValues, &ok, true))
        return error;
    // No values means the quiet read failed, as opposed to finding the fill value, which leaves
    // one entry behind. Reading again loudly turns that failure into an error naming the variable.
    if (doubleValues.empty()) {
        if (CError* error = reader->get_var_double(ncid, "etime", -1, 1, -1, -1, &doubleValues, &ok, false))
            return error;
    }
    // HUGE_VAL for an unfinished job, since the fill value has been replaced.
    job->elapsedTime = doubleValues[0];
    job->unfinished = !ok;
    if (job->hessianExpected) {
        if (CError* error = reader->get_dim(ncid, "vib", &job->modes, &found, false))
            return error;
    }
    int hesse = -1;
    // Only the presence of the variable is recorded; its values are not read here.
    job->hasHesse = nc_inq_varid(ncid, "hesse", &hesse) == NC_NOERR;
    if (CError* error = reader->get_dim(ncid, "reclas", &job->reclas, &found, true))
        return error;

    // Counts that size the records' tables are checked against what the
    // variables hold before any table is made.
    if (CError* error = reader->get_var_int(ncid, "num_uv", -1, 1, -1, &intValues, &ok, true))
        return error;
    // A missing, unset or negative count means no excited states, and the records then get no
    // UV-vis table.
    job->excitedStates = ok ? std::max(intValues[0], 0) : 0;
    if (job->excitedStates > 0) {
        for (const char* name : { "uv-vis_excitation_energy", "uv-vis_wavelength", "uv-vis_oscillator_strength" }) {
            // A missing column gives -1 and is passed over here; its own quiet read fails later
            // and keeps hasExcitedStates from being set. A column that exists must be long enough
            // for the count.
            const qint64 length = OlxVisLastDimension(ncid, name);
            if (length >= 0 && job->excitedStates > length)
                return OlxVisBadCount(reader, "num_uv");
        }
    }
    const qint64 bondLength = OlxVisLastDimension(ncid, "bond");
    job->hasBondOrders = bondLength >= 0;
    // The bond orders are a packed lower triangle with its diagonal: 3 atoms need 3 * 4 / 2 = 6
    // values. The earlier INT_MAX bound on the atom count keeps this product within a qint64.
    if (job->hasBondOrders && bondLength != job->atoms * (job->atoms + 1) / 2)
        return OlxVisBadCount(reader, "bond");
    return nullptr;
}

// A reference atom of a Z-matrix row: an earlier atom of the list by its
// 1-based number, none for any other number.
CAtom* OlxVisReference(const CAtomList* list, int position, int number)
{
    // For the row at index 2 the numbers 1 and 2 give the atoms at indices 0 and 1, while 0, 3 or
    // anything larger gives null. A row can thus refer neither to itself nor to a later atom.
    return number >= 1 && number <= position ? list->AtomAt(number - 1) : nullptr;
}

// The molecule of the input geometry, which every structure copies.
CError* OlxVisReadTemplate(CConnectionOlxVis* reader, int ncid, OlxVisJob* job)
{
    // The arrays are read in full before the atom list is touched. Only "atom_flag" is optional:
    // without it, or with unset entries in it, the masses are stored as they stand.
    const qint64 n = job->geoAtoms;
    std::vector<int> numbers;
    std::array<std::vector<int>, 3> references;
    std::vector<double> coordinates;
    std::vector<int> flags;
    std::vector<double> masses;
    std::vector<int> massKinds;
    bool ok = false;
    if (CError* error = reader->get_var_int(ncid, "geo_atnum", -1, n, -1, &numbers, &ok, false))
        return error;
    const char* const referenceNames[] = { "geo_na", "geo_nb", "geo_nc" };
    for (int k = 0; k < 3; ++k) {
        if (CError* error = reader->get_var_int(ncid, referenceNames[k], -1, n, -1, &references[std::size_t(k)],
                                                &ok, false))
            return error;
    }
    if (CError* error = reader->get_var_double(ncid, "geo_coord", -1, n, 3, -1, &coordinates, &ok, false))
        return error;
    if (CError* error = reader->get_var_int(ncid, "geo_optflag", -1, n, 3, &flags, &ok, false))
        return error;
    if (CError* error = reader->get_var_double(ncid, "mass", -1, job->atoms, -1, -1, &masses, &ok, false))
        return error;
    if (CError* error = reader->get_var_int(ncid, "atom_flag", -1, n, -1, &massKinds, &ok, true))
        return error;
    const bool hasMassKinds = ok;

    CAtomList* list = job->molecule.get();
    list->Reset(int(n));
    // A first reference of 99 on the first atom marks the whole geometry as Cartesian. The first
    // atom has no earlier atom to refer to, so the number cannot be a real reference there. The
    // access is valid because the atom count is at least 1.
    const bool cartesian = references[0][0] == 99;
    for (int i = 0; i < int(n); ++i) {
        const std::size_t a = std::size_t(i);
        qint64 number = numbers[a];
        if (number >= 103)
            number += OlxVisHighElementShift;
        if (number < 1 || number > OlxVisMaxElement) {
            CError* error = reader->GenFatalMessage(QStringLiteral("Invalid atomic number:  %1").arg(number), true);
            error->SetSource(QStringLiteral("CConnectionOlxVis::Parse_VIS()"));
            return error;
        }
        CAtom* atom = list->AtomAt(i);
        atom->SetAtomicNumber(int(number));
        CInternalCoord row;
        row.m_Atom = atom;
        row.m_NA = OlxVisReference(list, i, references[0][a]);
        row.m_NB = OlxVisReference(list, i, references[1][a]);
        row.m_NC = OlxVisReference(list, i, references[2][a]);
        // The coordinates come as three consecutive values per atom, so atom 2 starts at index 6.
        // The optimisation flags below use the same layout.
        const double* c = &coordinates[3 * a];
        if (cartesian) {
            atom->SetPosition(c[0], c[1], c[2]);
        } else {
            row.m_BondLength = c[0];
            row.m_Angle = c[1] * OlxVisDegreesPerRadian;
            row.m_ThirdValue = c[2] * OlxVisDegreesPerRadian;
        }
        // The row is stored for Cartesian input too, but then without a bond length or angles from
        // the file.
        atom->SetInternalCoord(row);
        atom->SetOptFlags(flags[3 * a], flags[3 * a + 1], flags[3 * a + 2]);
        // Every atom is a real one (geo_atom equals atom), so the masses pair
        // with the atoms by position.
        const double mass = masses[a];
        atom->massData.SetMass(0, mass);
        if (!hasMassKinds)
            continue;
        // The flag changes how the mass just stored is kept: 0 removes it, 1 stores it negated, 2
        // rounds it to the nearest whole number, and other values leave it alone.
        switch (massKinds[a]) {
        case 0:
            atom->massData.RemoveMass(0);
            break;
        case 1:
            atom->massData.SetMass(0, -mass);
            break;
        case 2: {
            const double below = std::floor(mass);
            const double above = std::ceil(mass);
            // A mass of 35.453 is 0.453 above 35 and 0.547 below 36, so it becomes 35. An exact
            // half goes up, and a whole number stays as it is because both bounds are equal.
            atom->massData.SetMass(0, mass - below < above - mass ? below : above);
            break;
        }
        default:
            break;
        }
    }
    if (!cartesian) {
        // This runs after the loop because it needs the rows of the whole list. The failure
        // belongs to the unique_ptr and dies with this block, so its text is carried over into an
        // error made by the reader.
        if (std::unique_ptr<CError> failure = list->InternalToCartesian(false, 0, -1)) {
            CError* error = reader->GenFatalMessage(failure->Text(), true);
            error->SetSource(QStringLiteral("CConnectionOlxVis::Parse_VIS()"));
            return error;
        }
    }
    // A flag of -1 marks a coordinate that is stepped through. One such flag makes the job a
    // reaction path and two make it a grid, whatever the keywords said. It must be settled before
    // the structures are read, because each record copies the job type and the path branch tests
    // rxnPath.
    const auto reactionFlags = std::count(flags.begin(), flags.end(), -1);
    if (reactionFlags == 1) {
        job->jobType = OrlexJobRxnPath;
        job->rxnPath = true;
    } else if (reactionFlags == 2) {
        job->jobType = OrlexJobRxnGrid;
    }
    list->SetCoordinateSource(4);
    return nullptr;
}

// One value of structure n, read quietly; false when it is missing or unset.
bool OlxVisStructureInt(CConnectionOlxVis* reader, int ncid, const char* name, int n, int* value, CError** error)
{
    // The caller's value is left untouched on failure, so a default set beforehand survives. The
    // error has to be looked at separately: a quiet read can still return one when the request
    // exceeds the file's limit.
    std::vector<int> values;
    bool ok = false;
    *error = reader->get_var_int(ncid, name, n, -1, -1, &values, &ok, true);
    // Element 0 exists when ok is set, since a request without counts asks for exactly one value.
    if (ok)
        *value = values[0];
    return ok;
}

bool OlxVisStructureDouble(CConnectionOlxVis* reader, int ncid, const char* name, int n, double* value,
                           CError** error)
{
    // Works as OlxVisStructureInt does, for doubles; an unset value counts as missing, so HUGE_VAL
    // is not handed on.
    std::vector<double> values;
    bool ok = false;
    *error = reader->get_var_double(ncid, name, n, -1, -1, -1, &values, &ok, true);
    if (ok)
        *value = values[0];
    return ok;
}

void OlxVisSetOccupations(CResultData* record, int alpha, int beta)
{
    CMOList* alphas = record->alphaMOs.get();
    CMOList* betas = record->betaMOs.get();
    if (!alphas)
        return;
    // The electron counts and the orbital lists come from different parts of the file, so the
    // counts are cut to the length of each list.
    const int alphaCount = std::min(alpha, alphas->Count());
    // The presence of a beta list decides, not the UHF keyword: with both lists each occupied
    // orbital holds one electron.
    if (betas) {
        for (int j = 0; j < alphaCount; ++j)
            alphas->SetOccupation(j, CMOList::Single);
        const int betaCount = std::min(beta, betas->Count());
        for (int j = 0; j < betaCount; ++j)
            betas->SetOccupation(j, CMOList::Single);
        return;
    }
    // With a single list the first beta orbitals hold two electrons and the rest up to alpha hold
    // one: alpha 5 and beta 4 give four double occupations and one single.
    for (int j = 0; j < alphaCount; ++j)
        alphas->SetOccupation(j, j < beta ? CMOList::Double : CMOList::Single);
}

CError* OlxVisReadOrbitals(CConnectionOlxVis* reader, int ncid, const OlxVisJob& job, int n, CResultData* record)
{
    if (job.orbitals < 1)
        return nullptr;
    std::vector<double> energies;
    bool ok = false;
    if (CError* error = reader->get_var_double(ncid, "eiga", n, job.orbitals, -1, -1, &energies, &ok, true))
        return error;
    // Energies that are missing or partly unset leave the record without a new alpha list. The
    // beta energies are then not read either, and no occupations are set.
    if (ok) {
        record->alphaMOs = std::make_unique<CMOList>(int(energies.size()), 2);
        for (std::size_t j = 0; j < energies.size(); ++j)
            record->alphaMOs->SetEnergy(int(j), energies[j]);
    }
    if (job.uhf && record->alphaMOs) {
        if (CError* error = reader->get_var_double(ncid, "eigb", n, job.orbitals, -1, -1, &energies, &ok, true))
            return error;
        if (ok) {
            record->betaMOs = std::make_unique<CMOList>(int(energies.size()), 2);
            for (std::size_t j = 0; j < energies.size(); ++j)
                record->betaMOs->SetEnergy(int(j), energies[j]);
        }
    }
    // Comes last because it looks at which of the two lists now exist.
    OlxVisSetOccupations(record, job.alpha, job.beta);
    return nullptr;
}

CError* OlxVisReadBondOrders(CConnectionOlxVis* reader, int ncid, const OlxVisJob& job, int n, CAtomList* list)
{
    if (!job.hasBondOrders)
        return nullptr;
    const qint64 atoms = job.atoms;
    std::vector<double> orders;
    bool ok = false;
    if (CError* error = reader->get_var_double(ncid, "bond", n, atoms * (atoms + 1) / 2, -1, -1, &orders, &ok, true))
        return error;
    if (!ok)
        return nullptr;
    // Row i of the packed lower triangle holds i + 1 values, the last the
    // diagonal.
    const auto order = [&orders](qint64 i, qint64 j) { return orders[std::size_t(i * (i + 1) / 2 + j)]; };
    // A first pass looks for any order of at least 0.5. When there is none the method leaves
    // without making a collector, so the bonds of the copied molecule are not touched.
    bool bonded = false;
    for (qint64 i = 1; i < atoms && !bonded; ++i) {
        for (qint64 j = 0; j < i && !bonded; ++j)
            bonded = order(i, j) >= 0.5;
    }
    if (!bonded)
        return nullptr;
    CBondCollector bonds;
    for (qint64 i = 1; i < atoms; ++i) {
        for (qint64 j = 0; j < i; ++j) {
            // For i = 2 and j = 1 this is the packed value at 2 * 3 / 2 + 1 = 4.
            const double value = order(i, j);
            // Written as a negation so that a NaN is skipped as well.
            if (!(value >= 0.5))
                continue;
            CAtom* a = list->AtomAt(int(i));
            CAtom* b = list->AtomAt(int(j));
            // The loops visit each pair once, with j below i, so the bond is entered here from
            // both ends.
            bonds.AddBondByOrder(a, b, value, 0);
            bonds.AddBondByOrder(b, a, value, 0);
        }
    }
    // The bonds are handed over together, once every pair has been looked at.
    bonds.Store();
    return nullptr;
}

CError* OlxVisReadCharges(CConnectionOlxVis* reader, int ncid, const OlxVisJob& job, int n, CResultData* record)
{
    struct ChargeRead
    {
        const char* name;
        int kind;
        bool CResultData::*flag;
    };
    // Each row ties a variable to its kind of charge and to the record's flag for it, so the three
    // reads share one loop and a missing one does not affect the others.
    const ChargeRead charges[] = {
        { "charge", CMMData::Coulson, &CResultData::hasCoulsonCharges },
        { "mulliken", CMMData::Mulliken, &CResultData::hasMullikenCharges },
        { "esp", CMMData::ESP, &CResultData::hasESPCharges },
    };
    CAtomList* list = record->atomList.get();
    for (const ChargeRead& read : charges) {
        std::vector<double> values;
        bool ok = false;
        if (CError* error = reader->get_var_double(ncid, read.name, n, job.atoms, -1, -1, &values, &ok, true))
            return error;
        if (!ok)
            continue;
        // The list was copied from the template, so it has one atom for each value read.
        for (int i = 0; i < list->Count(); ++i) {
            CAtom* atom = list->AtomAt(i);
            // The data are fetched, changed and put back so that the charges set in an earlier
            // turn of the outer loop are kept.
            CMMData data = atom->GetMMData();
            data.SetCharge(read.kind, values[std::size_t(i)]);
            atom->SetMMData(data);
        }
        record->*read.flag = true;
    }
    return nullptr;
}

CError* OlxVisReadVibrations(CConnectionOlxVis* reader, int ncid, OlxVisJob& job, int n,
                             COrlexResultData* record)
{
    if (!job.hessianExpected)
        return nullptr;
    int count = 0;
    CError* error = nullptr;
    // A missing or non-positive count means no vibrations for this structure. The error returned
    // is then null, unless the read itself reported one.
    if (!OlxVisStructureInt(reader, ncid, "hess_nvec", n, &count, &error) || count <= 0)
        return error;
    // The set holds 3 modes per atom.
    if (count > job.modes || count > 3 * job.atoms || !OlxVisSpend(job, { 9, job.geoAtoms, job.geoAtoms }))
        return OlxVisBadCount(reader, "hess_nvec");
    // The budget was charged before the set is made: 3 modes per atom times 3 displacements per
    // atom is 9 values per atom squared, so 10 atoms cost 900.
    CVibData* set = InitOrlexVibData(record, int(job.geoAtoms));
    if (!set || qint64(set->modes.size()) < count)
        return nullptr;
    const CAtomList* list = record->atomList.get();
    // The masses come from this record's atoms, which carry the template's masses and flags, and
    // the shorter of the two lists sets the end.
    for (int i = 0; i < list->Count() && i < int(set->masses.size()); ++i)
        set->masses[std::size_t(i)] = list->AtomAt(i)->massData.GetMass(0, true, false);

    struct ModeRead
    {
        const char* name;
        double CVibMode::*value;
        bool ok;
    };
    ModeRead columns[] = {
        { "freq", &CVibMode::frequency, false },
        { "f_err", &CVibMode::frequencyError, false },
        { "f_cst", &CVibMode::forceConstant, false },
        { "f_ir", &CVibMode::irIntensity, false },
    };
    std::vector<double> values;
    for (ModeRead& read : columns) {
        // The result is kept per column, because the test of vibState at the end needs to know
        // which ones arrived.
        if ((error = reader->get_var_double(ncid, read.name, n, count, -1, -1, &values, &read.ok, true)))
            return error;
        if (!read.ok)
            continue;
        for (int k = 0; k < count; ++k)
            set->modes[std::size_t(k)].*read.value = values[std::size_t(k)];
    }
    bool dipolesRead = false;
    if ((error = reader->get_var_double(ncid, "f_dip", n, count, 3, -1, &values, &dipolesRead, true)))
        return error;
    if (dipolesRead) {
        for (int k = 0; k < count; ++k) {
            CVibMode& mode = set->modes[std::size_t(k)];
            const double* d = &values[3 * std::size_t(k)];
            mode.transitionDipole = { { d[0], d[1], d[2] } };
            // The total is the length of the vector: components 1, 2, 2 give 3.
            mode.transitionDipoleTotal = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        }
    }
    bool displacementsRead = false;
    if ((error = reader->get_var_double(ncid, "xmode", n, count, job.atoms, 3, &values, &displacementsRead, true)))
        return error;
    if (displacementsRead) {
        // The values run by mode, then atom, then x, y, z. With 2 atoms a mode takes 6 values, so
        // mode 1 starts at index 6. The copy is cut to the room the mode has.
        const std::size_t perMode = 3 * std::size_t(job.atoms);
        for (int k = 0; k < count; ++k) {
            std::vector<double>& displacements = set->modes[std::size_t(k)].displacements;
            const std::size_t m = std::min(perMode, displacements.size());
            std::copy_n(values.begin() + std::ptrdiff_t(std::size_t(k) * perMode), m, displacements.begin());
        }
    }
    // Set only now, so that a set abandoned by an error above does not announce modes.
    set->numModes = count;
    record->numVibModes = count;
    // Called after the dipoles have been stored in the modes.
    IRIntensitiesFromDipoles(set, count);
    // The state needs frequencies, their errors, force constants, dipoles and displacements. The
    // "f_ir" column is left out of the test, so its absence does not prevent it.
    if (columns[0].ok && columns[1].ok && columns[2].ok && dipolesRead && displacementsRead)
        record->vibState = 1;
    return nullptr;
}

// Structure n into the record its index names; nothing for a structure
// without coordinates.
CError* OlxVisReadStructure(CConnectionOlxVis* reader, int ncid, OlxVisJob& job, int n)
{
    std::vector<int> ints;
    std::vector<double> doubles;
    bool ok = false;
    // The position in the file and the record number may differ: "geo_index" names the record,
    // counted from 1, and a file without that variable falls back to n + 1.
    qint64 number = n + 1;
    if (CError* error = reader->get_var_int(ncid, "geo_index", n, -1, -1, &ints, &ok, true))
        return error;
    // An empty vector means the variable is not there, which is accepted. A value that is present
    // but unset means the engine did not write this structure's index, and that ends the parse.
    if (!ints.empty()) {
        if (!ok) {
            CError* error = reader->GenFatalMessage(
                QStringLiteral("Invalid geometry index.  Orlex job may still\nbe running or suffered an SCF "
                               "convergence failure.\nCheck output file for details."),
                true);
            error->SetSource(QStringLiteral("CConnectionOlxVis::Parse_VIS()"));
            return error;
        }
        number = ints[0];
    }
    if (number < 1 || number > job.structures) {
        CError* error = reader->GenFatalMessage(QStringLiteral("Illegal geometry index"), true);
        error->SetSource(QStringLiteral("CConnectionOlxVis::Parse_VIS()"));
        return error;
    }
    // Record numbers start at 1 and indices at 0, so a "geo_index" of 3 selects index 2. The
    // selection must come before the record is fetched.
    reader->SelectOrlexResultData(int(number - 1));
    COrlexResultData* record = reader->GetOrlexResultData(-1);
    if (!record)
        return nullptr;

    if (CError* error = reader->get_var_double(ncid, "xyz", n, job.geoAtoms, 3, -1, &doubles, &ok, true))
        return error;
    // Leaving here, before the molecule is copied, lets Parse_VIS tell from the atom count of the
    // last record whether its geometry was written.
    if (!ok)
        return nullptr;
    if (!OlxVisSpend(job, { 3, job.geoAtoms }))
        return OlxVisBadCount(reader, "xyz");
    CAtomList* list = record->atomList.get();
    // The copy brings elements, masses, flags and Z-matrix rows of the input geometry; after it
    // only the positions are replaced. What follows relies on this atom list, so the copy must
    // come first.
    list->CopyFrom(*job.molecule);
    for (int i = 0; i < list->Count(); ++i)
        list->AtomAt(i)->SetPosition(&doubles[3 * std::size_t(i)]);
    list->SetCoordinateSource(4);

    record->orlexMethod = job.method;
    record->orlexJobType = job.jobType;
    record->orlexWaveFunction = job.waveFunction;
    record->orlexSolvation = job.solvation;
    record->molecularWeight = job.molecularWeight;
    record->totalComputationTime = job.elapsedTime;
    record->fractionalOccupation = job.fract;
    record->numElectrons = job.electrons;
    record->numAlphaElectrons = job.alpha;
    record->numBetaElectrons = job.beta;
    record->numBasisFunctions = int(std::min<qint64>(job.orbitals, INT_MAX));
    record->numClosedShellOrbitals = job.closed;
    record->numOpenShellOrbitals = job.opened;
    record->isOpenShell = job.openShell;
    if (!job.minvis) {
        record->hasSurfaceData = job.orbitals > 0;
        record->moCoefficientFlags = job.uhf ? 3 : 1;
    }

    CError* error = nullptr;
    int scf = 0;
    if (OlxVisStructureInt(reader, ncid, "scf", n, &scf, &error))
        record->scfStatus = scf;
    // Without a converged status of 1 the record keeps its geometry and the job-wide values above,
    // and nothing below is read. When "scf" is missing, the value the record already had decides.
    if (error || record->scfStatus != 1)
        return error;

    struct IntField
    {
        const char* name;
        int COrlexResultData::*field;
    };
    const IntField intFields[] = {
        { "nscf", &COrlexResultData::scfCount },
        { "opt", &COrlexResultData::optimizationStatus },
        { "nopt", &COrlexResultData::optimizationSteps },
        { "status", &COrlexResultData::jobStatus },
        { "hess_index", &COrlexResultData::unstableModes },
        { "hess_status", &COrlexResultData::unstableModeKind },
    };
    // A field is written only when its value could be read, so a variable the file lacks leaves
    // the record's default in place. The error is tested in each turn because a quiet read may
    // still report one.
    for (const IntField& field : intFields) {
        int value = 0;
        if (OlxVisStructureInt(reader, ncid, field.name, n, &value, &error))
            record->*field.field = value;
        if (error)
            return error;
    }
    struct DoubleField
    {
        const char* name;
        double COrlexResultData::*field;
    };
    const DoubleField doubleFields[] = {
        { "hf", &COrlexResultData::heatOfFormation },
        { "ee", &COrlexResultData::electronicEnergy },
        { "ccr", &COrlexResultData::coreCoreRepulsion },
        { "ip", &COrlexResultData::ionizationPotential },
        { "gnorm", &COrlexResultData::gradientNorm },
        { "dipole", &COrlexResultData::dipoleMagnitude },
        { "time", &COrlexResultData::computationTime },
        { "sol_surface_area", &COrlexResultData::solventSurfaceArea },
        { "sol_polarization_energy", &COrlexResultData::solventPolarizationEnergy },
        { "solvent_G-CDS", &COrlexResultData::solventCDSFreeEnergy },
        { "dielectric_constant", &COrlexResultData::dielectricConstant },
    };
    for (const DoubleField& field : doubleFields) {
        double value = 0.0;
        if (OlxVisStructureDouble(reader, ncid, field.name, n, &value, &error))
            record->*field.field = value;
        if (error)
            return error;
    }
    if ((error = reader->get_var_double(ncid, "dipole_moments", n, 3, -1, -1, &doubles, &ok, true)))
        return error;
    if (ok)
        std::copy_n(doubles.begin(), 3, record->dipole.begin());
    // Read after the table above so that the RMS value replaces the "gnorm" one when the file
    // holds both, with the flag telling which kind the record has.
    double value = 0.0;
    if (OlxVisStructureDouble(reader, ncid, "rms_gnorm", n, &value, &error)) {
        record->gradientNorm = value;
        record->gradientIsRMS = true;
    }
    if (error)
        return error;

    if (job.rxnPath || job.anneal || job.chain || job.irc || job.path) {
        if (OlxVisStructureDouble(reader, ncid, "rc", n, &value, &error))
            record->reactionCoordinate = value;
        if (error)
            return error;
        // For an annealing the record's number, counted from 1, takes the place of any "rc" value
        // read just before.
        if (job.anneal)
            record->reactionCoordinate = double(number);
        if (job.rxnPath) {
            if (OlxVisStructureDouble(reader, ncid, "rgrad", n, &value, &error))
                record->reactionGradient = value;
            if (error)
                return error;
        }
    }

    // The table is sized once from the job's count, which OlxVisReadJob has already compared with
    // the length of each column present.
    if (job.excitedStates > 0) {
        record->AllocUVVisData(job.excitedStates);
        CUVVisTable* table = record->UVVisData();
        using Setter = void (CUVVisTable::*)(const std::vector<double>&);
        const std::pair<const char*, Setter> columns[] = {
            { "uv-vis_excitation_energy", &CUVVisTable::SetEnergies },
            { "uv-vis_wavelength", &CUVVisTable::SetWavelengths },
            { "uv-vis_oscillator_strength", &CUVVisTable::SetOscillatorStrengths },
        };
        // Columns that can be read are stored even when another is missing, but the record claims
        // excited states only when the three are complete.
        bool all = true;
        for (const auto& column : columns) {
            if ((error = reader->get_var_double(ncid, column.first, n, job.excitedStates, -1, -1, &doubles, &ok,
                                                true)))
                return error;
            if (ok)
                (table->*column.second)(doubles);
            all = all && ok;
        }
        if (all)
            record->hasExcitedStates = true;
    }

    // Read quietly, so a file without point groups gives an empty text. The five characters are a
    // fixed width, and trimming removes the padding.
    QString pointGroup;
    if ((error = reader->get_var_string(ncid, "pgroup", n, 5, &pointGroup, true)))
        return error;
    record->pointGroup = pointGroup.trimmed();

    if ((error = OlxVisReadOrbitals(reader, ncid, job, n, record)))
        return error;

    if (job.readReclas && job.reclas > 0) {
        if ((error = reader->get_var_int(ncid, "reclas", n, job.reclas, -1, &ints, &ok, true)))
            return error;
        if (ok) {
            // The integers are turned back into an input block: values 1 and 0 give the line "1 0"
            // between "$$ RECLAS" and "$$ END".
            QStringList numbers;
            for (int v : ints)
                numbers << QString::number(v);
            record->additionalInput
                = QStringLiteral("$$ RECLAS\n") + numbers.join(QLatin1Char(' ')) + QStringLiteral("\n$$ END");
        }
    }

    // Bonds, charges and vibrations come last because they work on the atoms copied above; the
    // vibrations also take their masses from them.
    if ((error = OlxVisReadBondOrders(reader, ncid, job, n, list)))
        return error;
    if ((error = OlxVisReadCharges(reader, ncid, job, n, record)))
        return error;
    return OlxVisReadVibrations(reader, ncid, job, n, record);
}

} // namespace

CConnectionOlxVis::CConnectionOlxVis(const QString& path, const CFileOpenInfo& request, bool warnUnfinished)
    : CConnectionOrlex(path, request, warnUnfinished)
{
    ReportIllegalCall(QStringLiteral("CConnectionOlxVis::CConnectionOlxVis()"));
    m_FileType = FileTypeCode;
    // The whole file is read during construction, after the file type has been set.
    ReadFile();
}

CConnectionOlxVis::~CConnectionOlxVis() = default;

CError* CConnectionOlxVis::ReadFile()
{
    // An error of one of these two severities skips the remaining steps, while one of any other
    // severity lets them go on.
    const auto stops = [](const CError* error) {
        return error && (error->Severity() == CError::Error || error->Severity() == CError::Information);
    };
    CError* error = OpenFile();
    // Each step replaces the message of an earlier one only when it has one of its own, so a
    // milder message from an earlier step is still returned if the later ones succeed.
    if (!stops(error)) {
        if (CError* parsed = Parse_VIS())
            error = parsed;
    }
    if (!stops(error)) {
        if (CError* validated = ValidateResults())
            error = validated;
    }
    if (!stops(error)) {
        if (CError* processed = ProcessResults(false))
            error = processed;
    }
    if (!stops(error)) {
        ReadGridData();
        // The last structure is the one the job ended with.
        GetResultData(RecordCount());
    }
    // Reached on every path, also after a step that stopped the reading.
    CloseFile();
    if (error)
        error->SetSource(QStringLiteral("CConnectionOlxVis::ReadFile()"));
    return error;
}

CError* CConnectionOlxVis::Parse_VIS()
{
    const QString source = QStringLiteral("CConnectionOlxVis::Parse_VIS()");
    int ncid = -1;
    // netCDF opens the file by its path under an id of its own, besides the file opened in
    // ReadFile. When this fails there is no id to close, so the guard object is made only
    // afterwards.
    if (nc_open(QFile::encodeName(m_FilePath).constData(), NC_NOWRITE, &ncid) != NC_NOERR) {
        CError* error = GenFatalMessage(QStringLiteral("Failed to open file:  "), false);
        error->AppendText(FileName(true));
        error->SetSource(source);
        return error;
    }
    OlxVisOpenFile open(ncid);

    OlxVisJob job;
    // The sum of what the records take gets the same limit as a single read.
    job.valuesLeft = OlxVisValueLimit(this);
    bool found = false;
    if (CError* error = get_dim(ncid, "geo", &job.structures, &found, false))
        return error;
    if (job.structures < 1) {
        CError* error = GenFatalMessage(QStringLiteral("Visfile contains no records"), true);
        error->SetSource(source);
        return error;
    }
    // The count is checked before the records are allocated, because one is made per structure;
    // the INT_MAX bound allows the cast that follows.
    if (job.structures > OlxVisValueLimit(this) || job.structures > INT_MAX)
        return OlxVisBadCount(this, "geo");
    // The counts have to be in place before AllocateResultData is called.
    m_StructureCount = m_RecordCount = int(job.structures);
    if (CError* error = AllocateResultData()) {
        error->SetSource(source);
        return error;
    }
    // The order matters: the template needs the atom counts checked here, and each structure
    // copies the template and the job's settings. The first error ends the sequence.
    CError* error = OlxVisReadJob(this, ncid, &job);
    if (!error)
        error = OlxVisReadTemplate(this, ncid, &job);
    for (int n = 0; !error && n < int(job.structures); ++n)
        error = OlxVisReadStructure(this, ncid, job, n);
    if (error) {
        error->SetSource(source);
        return error;
    }

    // A finished job keeps as many records as "ngeos" says; the cases below change the number only
    // for an unfinished one.
    int kept = job.finished;
    const int structures = int(job.structures);
    if (job.unfinished) {
        const CResultData* last = m_Records.empty() ? nullptr : m_Records.back();
        const bool lastHasAtoms = last && last->atomList && last->atomList->Count() > 0;
        // The last geometry was written but is not among the finished ones. With nothing finished,
        // the structures are kept with a warning. Otherwise the user chooses: of 5 structures with
        // 4 finished, a yes keeps 4 and a no keeps 5.
        if (job.finished < structures && lastHasAtoms) {
            if (job.finished == 0) {
                report_warning_mb(OlxVisUnfinishedCaption(),
                                  QStringLiteral("The results are NOT final.\nReading the last available Geometry "
                                                 "instead.\nCheck the output file for more information."),
                                  1);
                kept = structures;
            } else {
                const int answer = report_warning_mb(
                    OlxVisUnfinishedCaption(),
                    QStringLiteral("The results are NOT final for the last available geometry\nSkip the last "
                                   "available Geometry?"),
                    2);
                kept = answer == MessageBoxYes ? job.finished : structures;
            }
        } else if (job.finished >= 1) {
            report_warning_mb(OlxVisUnfinishedCaption(),
                              QStringLiteral("The results are NOT final.\nData for the last geometry are not "
                                             "available.\nCheck the output file for more information."),
                              1);
            kept = structures;
        }
    }
    // Reached when nothing is finished and the last record has no atoms, or when a job with a set
    // elapsed time counts 0 finished structures. The first record then gets the molecule of the
    // input geometry, so there is still something to show.
    if (kept == 0) {
        report_warning_mb(OlxVisUnfinishedCaption(),
                          QStringLiteral("No result data is available.\nReading the initial geometry instead.\n"
                                         "Check the output file for more information."),
                          1);
        if (!m_Records.empty() && m_Records.front())
            m_Records.front()->atomList->CopyFrom(*job.molecule);
        kept = 1;
    }
    // The structures the engine did not finish leave with their records, so
    // that none of them is shown as a result.
    for (std::size_t i = std::size_t(kept); i < m_Records.size(); ++i)
        delete m_Records[i];
    // The vector holds plain pointers, so the records cut off are deleted before it shrinks. The
    // minimum keeps the resize from growing it with null entries.
    m_Records.resize(std::min(m_Records.size(), std::size_t(kept)));
    m_StructureCount = m_RecordCount = int(m_Records.size());
    // The job's texts and flags go to the records that remain, after the cut. They include records
    // that stopped early for want of coordinates or convergence.
    for (CResultData* record : m_Records) {
        COrlexResultData* orlex = record ? record->AsOrlexResultData() : nullptr;
        if (!orlex)
            continue;
        orlex->timeStamp = job.timeStamp;
        orlex->route = job.keywords;
        orlex->title = job.title;
        orlex->comment = job.comment;
        orlex->hasRxnPath = job.rxnPath;
        orlex->hasAnnealing = job.anneal;
        orlex->hasHessian = job.hasHesse;
        orlex->hasChainCoordinate = job.chain;
        orlex->hasIRCPath = job.irc;
        orlex->hasSDPath = job.path;
    }
    return nullptr;
}

CError* CConnectionOlxVis::get_dim(int ncid, const char* name, qint64* length, bool* found, bool quiet)
{
    *length = -1;
    *found = false;
    // In quiet mode a missing dimension is no error: the length stays -1 and found stays false,
    // which is how an absent "reclas" reaches OlxVisReadJob.
    int dimid = -1;
    std::size_t value = 0;
    if (nc_inq_dimid(ncid, name, &dimid) != NC_NOERR || nc_inq_dimlen(ncid, dimid, &value) != NC_NOERR) {
        return quiet ? nullptr
                     : OlxVisFatal(this, QStringLiteral("Error reading vis file dimension "), name,
                                   "CConnectionOlxVis::get_dim()");
    }
    *length = qint64(std::min<std::size_t>(value, std::size_t(LLONG_MAX)));
    *found = true;
    return nullptr;
}

CError* CConnectionOlxVis::get_var_int(int ncid, const char* name, int structure, qint64 count, qint64 count2,
                                       std::vector<int>* values, bool* ok, bool quiet)
{
    static const OlxVisReadKind kind{ "Error reading vis file integer value ", OlxVisInvalidIntegers,
                                      "CConnectionOlxVis::get_var_int()" };
    // The fill value is its own replacement for integers, so it stays in the vector, and callers
    // have to go by ok.
    return OlxVisReadValues<int>(this, ncid, name, structure, { count, count2 }, values, ok, quiet, kind,
                                 NC_FILL_INT, NC_FILL_INT, nc_get_vara_int);
}

CError* CConnectionOlxVis::get_var_double(int ncid, const char* name, int structure, qint64 count1,
                                          qint64 count2, qint64 count3, std::vector<double>* values, bool* ok,
                                          bool quiet)
{
    static const OlxVisReadKind kind{ "Error reading vis file double value ", "Invalid double values detected in ",
                                      "CConnectionOlxVis::get_var_double()" };
    // Unlike the integers, unset doubles become HUGE_VAL, the same marker that OlxVisJob uses for
    // values not set.
    return OlxVisReadValues<double>(this, ncid, name, structure, { count1, count2, count3 }, values, ok, quiet,
                                    kind, NC_FILL_DOUBLE, HUGE_VAL, nc_get_vara_double);
}

CError* CConnectionOlxVis::get_var_string(int ncid, const char* name, int structure, qint64 length, QString* text,
                                          bool quiet)
{
    text->clear();
    // A text without length counts as read and empty, in loud mode too.
    if (length < 1)
        return nullptr;
    const auto fail = [&]() -> CError* {
        return quiet ? nullptr
                     : OlxVisFatal(this, QStringLiteral("Error reading vis file text "), name,
                                   "CConnectionOlxVis::get_var_string()");
    };
    const std::size_t count = std::size_t(std::min(length, OlxVisMaxText));
    int varid = -1;
    int rank = 0;
    if (nc_inq_varid(ncid, name, &varid) != NC_NOERR || nc_inq_varndims(ncid, varid, &rank) != NC_NOERR)
        return fail();
    // A text of the job has one dimension and a text per structure has two; any other rank would
    // not fit the start and edges below.
    if (rank != (structure >= 0 ? 2 : 1))
        return fail();
    // For structure 3 and length 5 this is start 3, 0 with edges 1, 5. For a text of the job the
    // first entries describe the characters, and netCDF does not look at the second ones.
    const std::size_t start[2] = { structure >= 0 ? std::size_t(structure) : 0, 0 };
    const std::size_t edges[2] = { structure >= 0 ? 1 : count, count };
    QByteArray buffer(int(count), '\0');
    if (nc_get_vara_text(ncid, varid, start, edges, buffer.data()) != NC_NOERR)
        return fail();
    // The text ends at the first null character, or fills the buffer when there is none, so it
    // need not be terminated in the file. Blanks are left in place for the callers to trim.
    const int end = buffer.indexOf('\0');
    *text = QString::fromLatin1(buffer.constData(), end < 0 ? buffer.size() : end);
    return nullptr;
}
