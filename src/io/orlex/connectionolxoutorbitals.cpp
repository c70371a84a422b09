// The orbital, bond-order and excited-state sections of an output listing's
// result block.
#include "io/orlex/connectionolxout.h"

#include "dialogs/orbitals/molist.h"
#include "io/results/orlexresultdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/bondcollector.h"
#include "utils/text/stringutil.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The match is case-sensitive, so a searched text has to suit its line: capitals for lines as
// read, small letters for lines that went through StrToLower.
bool OrbitalsHas(const char* line, const char* text)
{
    return std::strstr(line, text) != nullptr;
}

// A line of orbital numbers, energies or bond orders carries at most this
// many values.
constexpr int OrbitalsMaxValues = 20;
// Bounds the column numbers and the values taken from one table line, in both bond-order layouts.
constexpr int BondOrderColumns = 6;

// One spin set of orbitals as read.
struct OrbitalSet
{
    // Grows in step with labels, one label per energy, since makeList reads both with one index.
    // Its size is also the number of the last orbital read, against which the next group of
    // orbital numbers is checked.
    std::vector<double> energies;
    std::vector<QString> labels;
};

// Why the reading of a set stopped.
enum class OrbitalSetEnd { Ended, Inconsistent, UnexpectedEnd };

} // namespace

// Reads the alpha or closed-shell set and, when the title says ALPHA, the beta set after it; both
// must pass their checks before occupations are filled in from the electron counts. The position
// must be that of the title line, which is read again here. Returns null on success or without a
// record, otherwise a warning with both lists left empty.
CError* CConnectionOlxOut::GetOrlexMOData(const JFile::Position& position, bool valuesOnly)
{
    COrlexResultData* record = GetOrlexResultData(-1);
    if (!record)
        return nullptr;
    // Dropped before reading, so a repeated section replaces the older lists. Parse_Result also
    // tests alphaMOs to decide whether an eigenvalue section is still wanted.
    record->alphaMOs.reset();
    record->betaMOs.reset();
    const int na = record->numAlphaElectrons;
    const int nb = record->numBetaElectrons;

    char line[LineBufferSize];
    bool atEnd = false;
    // Where the file stands after the first line readSet reads, and where the caller goes on from
    // at the end.
    JFile::Position saved;
    bool positionSaved = false;
    QString warning;
    bool twoSets = false;

    // Reads one set; endLine gets the line that ended it (lower-cased), empty
    // at the end of the file or where the orbital numbers stop going on.
    const auto readSet = [&](bool beta, OrbitalSet* set, QByteArray* endLine) {
        endLine->clear();
        for (;;) {
            // The end of the file is a regular end here, with endLine left empty. The caller then
            // judges by the number of orbitals and, for two sets, by the missing beta title.
            if (!ReadLine(LineBufferSize, line, &atEnd))
                return OrbitalSetEnd::Ended;
            // Taken once for the whole call: the flag is still set when the beta set is read, so
            // that second pass does not move the point to return to.
            if (!positionSaved) {
                saved = SavePosition();
                positionSaved = true;
            }
            if (Trim(line) == 0)
                continue;
            StrToLower(line);
            if (valuesOnly) {
                // The title of the next set has to be used up here and handed back in endLine, so
                // that reading the beta set starts directly on its values.
                if (OrbitalsHas(line, "eigenvalues")) {
                    *endLine = line;
                    return OrbitalSetEnd::Ended;
                }
                double values[OrbitalsMaxValues];
                bool bad = false;
                // A line with no number, or with something unreadable among its numbers, ends the
                // list without an error; whether enough orbitals came before it is checked by the
                // caller.
                const int count = ReadDoubles(line, values, OrbitalsMaxValues, 0, &bad);
                if (count == 0 || bad) {
                    *endLine = line;
                    return OrbitalSetEnd::Ended;
                }
                for (int i = 0; i < count; ++i) {
                    set->energies.push_back(values[i]);
                    // This layout is read without symmetry labels, but an empty one is still added
                    // to keep both vectors equally long.
                    set->labels.emplace_back();
                }
                continue;
            }
            // Tested for the first set only. The beta set goes on until its orbital numbers break
            // off or the file ends, and its endLine is not looked at afterwards.
            if (!beta && OrbitalsHas(line, "eigenvectors")) {
                *endLine = line;
                return OrbitalSetEnd::Ended;
            }
            if (!OrbitalsHas(line, "root no."))
                continue;
            // The numbers must continue the list without a gap: with 8 orbitals read, a group has
            // to be 9, 10, 11 and so on. A group that starts again at 1 is refused and ends the
            // set.
            int numbers[OrbitalsMaxValues];
            const int group = ReadInts(line, numbers, OrbitalsMaxValues, 2);
            bool continues = group > 0;
            for (int k = 0; k < group && continues; ++k)
                continues = std::size_t(numbers[k]) == set->energies.size() + std::size_t(k) + 1 && numbers[k] > 0;
            // A group that does not go on with the list belongs to another
            // structure: this set ends here, as at the end of the file.
            if (!continues)
                return OrbitalSetEnd::Ended;
            if (!ReadLine(LineBufferSize, line, &atEnd))
                return OrbitalSetEnd::UnexpectedEnd;
            double values[OrbitalsMaxValues];
            bool bad = false;
            // One energy is needed per orbital number; a different count would shift energies
            // against their orbitals.
            if (ReadDoubles(line, values, OrbitalsMaxValues, 0, &bad) != group || bad)
                return OrbitalSetEnd::Inconsistent;
            if (!ReadLine(LineBufferSize, line, &atEnd))
                return OrbitalSetEnd::UnexpectedEnd;
            // Leading blanks would give the split an empty first item and make the count wrong.
            // Items are parted by two or more blanks, so "1a1  1 b2  2a1" gives three labels and
            // the single blank inside the second is kept.
            Trim(line);
            const QStringList labels = QString::fromLatin1(line).split(QRegularExpression(QStringLiteral(" {2,}")));
            if (labels.size() != group)
                return OrbitalSetEnd::Inconsistent;
            // Reached after both lines of the group have passed their checks, so a set does not
            // end up with half a group.
            for (int k = 0; k < group; ++k) {
                set->energies.push_back(values[k]);
                set->labels.push_back(labels.at(k).trimmed());
            }
        }
    };
    // Turns the reason into the warning text as a side effect and returns true when reading has to
    // be given up; a regular end leaves the warning as it is.
    const auto failure = [&warning](OrbitalSetEnd end) {
        if (end == OrbitalSetEnd::UnexpectedEnd)
            warning = QStringLiteral("Unexpected EOF reading MO data");
        else if (end == OrbitalSetEnd::Inconsistent)
            warning = QStringLiteral("Inconsistency reading MO data");
        return end != OrbitalSetEnd::Ended;
    };
    // Copies energies and labels under the same index. Occupations are left for the end of the
    // method, where it is known whether a beta list exists.
    const auto makeList = [](const OrbitalSet& set) {
        auto list = std::make_unique<CMOList>(int(set.energies.size()), 2);
        for (std::size_t i = 0; i < set.energies.size(); ++i) {
            list->SetEnergy(int(i), set.energies[i]);
            list->SetSymmetry(int(i), set.labels[i]);
        }
        return list;
    };

    if (na == 0 || nb == 0) {
        // Nothing has been read on this path, so positionSaved stays false and the file is left
        // where the caller had it.
        warning = QStringLiteral("Inconsistency reading MO data");
    } else {
        RestorePosition(position);
        if (!ReadLine(LineBufferSize, line, &atEnd)) {
            warning = QStringLiteral("Unexpected EOF reading MO data");
        } else {
            twoSets = OrbitalsHas(line, "ALPHA");
            OrbitalSet alpha;
            QByteArray endLine;
            if (!failure(readSet(false, &alpha, &endLine))) {
                const char* ending = endLine.constData();
                // The line that ended the alpha set was lower-cased, and its title may have one or
                // two blanks between the words.
                const bool betaFollows = valuesOnly
                    ? OrbitalsHas(ending, "beta  eigenvalues") || OrbitalsHas(ending, "beta eigenvalues")
                    : OrbitalsHas(ending, "beta  eigenvectors") || OrbitalsHas(ending, "beta eigenvectors");
                // With two sets, the alpha set must have been ended by the beta title, not by the
                // file's end or a break in the numbers. The lowest na orbitals are to be occupied,
                // so at least that many are needed: na = 5 with 4 energies is refused.
                if ((twoSets && !betaFollows) || alpha.energies.size() < std::size_t(na)) {
                    warning = QStringLiteral("Inconsistency reading MO data");
                } else {
                    record->numBasisFunctions = int(alpha.energies.size());
                    record->alphaMOs = makeList(alpha);
                }
            }
            if (warning.isEmpty() && twoSets) {
                OrbitalSet beta;
                if (!failure(readSet(true, &beta, &endLine))) {
                    // Both spin sets must have the same number of orbitals, besides covering the
                    // nb occupied ones.
                    if (beta.energies.size() < std::size_t(nb) || beta.energies.size() != alpha.energies.size())
                        warning = QStringLiteral("Inconsistency reading MO data");
                    else
                        record->betaMOs = makeList(beta);
                }
            }
        }
    }

    CError* error = nullptr;
    // A warning after a good alpha set still discards that set, so an alpha list without its beta
    // partner is not left looking like a closed-shell result.
    if (!warning.isEmpty()) {
        record->alphaMOs.reset();
        record->betaMOs.reset();
        error = GenWarningMessage(warning, true);
        error->SetSource(QStringLiteral("CConnectionOlxOut::GetOrlexMOData()"));
    } else if (record->alphaMOs) {
        CMOList* alphaList = record->alphaMOs.get();
        // Orbitals are filled from index 0 upwards. With na = 5 and nb = 4, two lists get five
        // single alpha and four single beta orbitals; one list gets indices 0 to 3 double and
        // index 4 single. Higher orbitals are not touched.
        if (CMOList* betaList = record->betaMOs.get()) {
            for (int i = 0; i < na && i < alphaList->Count(); ++i)
                alphaList->SetOccupation(i, CMOList::Single);
            for (int i = 0; i < nb && i < betaList->Count(); ++i)
                betaList->SetOccupation(i, CMOList::Single);
        } else {
            for (int i = 0; i < na && i < alphaList->Count(); ++i)
                alphaList->SetOccupation(i, i < nb ? CMOList::Double : CMOList::Single);
        }
    }
    // Goes back to just after the first line read, so the caller scans the rest of the section
    // itself and still meets titles that the reading ran past.
    if (positionSaved)
        RestorePosition(saved);
    return error;
}

// ---- Bond orders

CError* CConnectionOlxOut::GetOrlexBondOrders(const JFile::Position& position)
{
    COrlexResultData* record = GetOrlexResultData(-1);
    CAtomList* list = record ? record->atomList.get() : nullptr;
    // Serves as the status too: it holds a failure text from the start and is cleared only for a
    // complete table, so a reading that breaks off ends in a warning.
    QString message = QStringLiteral("Invalid bond order data.");
    char line[LineBufferSize];
    bool atEnd = false;
    // Wide enough for the triangle's size: 70000 atoms need about 2.45 billion values, more than a
    // 32-bit int holds.
    long long n = 0;
    if (!list) {
        message = QStringLiteral("Bond order data is present, but there is no atom list!");
    } else {
        n = list->AtomCount(true);
        // Earlier bonds go before the table is read, so the result does not mix them with bonds
        // from this section.
        list->RemoveBonds(true, true, CBondList::Bonded);
        if (n == 0)
            message = QStringLiteral("Bond order data is present, but there are no atoms!");
    }

    if (list && n > 0) {
        CBondCollector bonds;
        // A bond of order 0.5 or more between atom row and atom column.
        const auto addBond = [&](long long row, long long column, double order) {
            // An order of 0.97 makes a bond, 0.04 does not, and exactly 0.5 does.
            if (order < 0.5)
                return;
            // Row and column numbers are looked up as atom tags. A pair with an unknown tag is
            // left out without making the table invalid.
            CAtom* a = list->AtomByTag(int(row));
            CAtom* b = list->AtomByTag(int(column));
            if (!a || !b)
                return;
            // The table names a pair once, so the bond is entered from both atoms' sides.
            bonds.AddBondByOrder(a, b, order, 0);
            bonds.AddBondByOrder(b, a, order, 0);
        };
        RestorePosition(position);
        // Looks ahead to tell the layouts apart. The row layout then starts over from the title,
        // while the triangle goes on reading from the dashed line.
        const bool probed = SkipLines(2, true) && ReadLine(LineBufferSize, line, &atEnd);
        bool complete = false;
        if (probed && OrbitalsHas(line, "|")) {
            // Rows: a line of column numbers, then the row's values after
            // its "|"; a row may go on with more such pairs.
            RestorePosition(position);
            bool valid = SkipLines(2, false);
            // A line without a bar ends a row and is used up by that test, so the next row starts
            // by reading its column numbers afresh.
            for (long long r = 1; valid && r <= n; ++r) {
                bool first = true;
                if (!ReadLine(LineBufferSize, line, &atEnd) || !OrbitalsHas(line, "|")) {
                    valid = false;
                    break;
                }
                do {
                    int columns[BondOrderColumns];
                    const int columnCount = ReadInts(line, columns, BondOrderColumns, 1);
                    if (!ReadLine(LineBufferSize, line, &atEnd)) {
                        valid = false;
                        break;
                    }
                    int rowNumber = 0;
                    char* bar = std::strchr(line, '|');
                    // The row number is checked on the first pair of lines; continuation lines
                    // need just the bar.
                    if (!bar || (first && (!ScanInt(line, &rowNumber) || rowNumber != r))) {
                        valid = false;
                        break;
                    }
                    double values[BondOrderColumns];
                    bool bad = false;
                    const int valueCount = ReadDoubles(bar + 1, values, BondOrderColumns, 0, &bad);
                    // Columns and values are matched by index below, so their counts must agree.
                    if (bad || valueCount != columnCount || valueCount < 1) {
                        valid = false;
                        break;
                    }
                    for (int i = 0; i < valueCount && valid; ++i) {
                        // The diagonal is no bond. Other columns must lie below it, so a pair is
                        // not named from both sides: row 3 may give 3-1 and 3-2, while a column 4
                        // there makes the table invalid.
                        if (columns[i] == r)
                            continue;
                        if (columns[i] < 1 || columns[i] > r)
                            valid = false;
                        else
                            addBond(r, columns[i], values[i]);
                    }
                    first = false;
                    if (!valid)
                        break;
                    if (!ReadLine(LineBufferSize, line, &atEnd)) {
                        // The file may end right after the last row.
                        valid = r == n;
                        break;
                    }
                } while (OrbitalsHas(line, "|"));
            }
            complete = valid;
        } else if (probed && OrbitalsHas(line, "----------")) {
            // A lower triangle in blocks of columns.
            const long long needed = n * (n + 1) / 2;
            // First column of the current block. With 8 atoms, 36 values are needed: the first
            // block's rows give 1+2+3+4+5+6+6+6 = 33, then offset becomes 7 and rows 7 and 8 add 1
            // and 2.
            long long offset = 1;
            long long count = 0;
            bool valid = true;
            while (valid && count < needed && ReadLine(LineBufferSize, line, &atEnd)) {
                // Trim works on the buffer it is given, so the blank test uses a copy and the line
                // itself is parsed unchanged.
                char trimmed[LineBufferSize];
                std::memcpy(trimmed, line, sizeof trimmed);
                if (Trim(trimmed) == 0 || OrbitalsHas(line, "**********"))
                    break;
                // Dashed rules and column headings, which have no decimal point, are passed over;
                // columns are counted through offset instead.
                if (OrbitalsHas(line, "----------") || !OrbitalsHas(line, "."))
                    continue;
                int row = 0;
                double values[BondOrderColumns];
                bool bad = false;
                // Without a row number, valueCount is 0 and the test below rejects the line.
                const int valueCount = ScanInt(line, &row) ? ReadDoubles(line, values, BondOrderColumns, 2, &bad) : 0;
                if (row < 1 || row > n || valueCount < 1 || bad) {
                    valid = false;
                    break;
                }
                for (int i = 0; i < valueCount && valid; ++i) {
                    const long long column = offset + i;
                    // A column beyond the atoms has no partner: the table
                    // does not belong to this structure.
                    if (column > n)
                        valid = false;
                    else if (column != row)
                        addBond(row, column, values[i]);
                }
                count += valueCount;
                // The last atom's row closes a block and is as wide as the block, so its value
                // count is the step to the next block's first column.
                if (row == n)
                    offset += valueCount;
            }
            // The exact count catches a table that stops early, at a blank line for example.
            complete = valid && count == needed;
        }
        // Runs for an incomplete table as well; the RemoveBonds call below then takes the bonds
        // out again.
        bonds.Store();
        if (complete)
            message.clear();
    }

    if (message.isEmpty())
        return nullptr;
    if (list)
        list->RemoveBonds(true, true, CBondList::Bonded);
    CError* error = GenWarningMessage(message, true);
    error->SetSource(QStringLiteral("CConnectionOlxOut::GetOrlexBondOrders()"));
    return error;
}

// ---- Excited states

CError* CConnectionOlxOut::Parse_Orlex_UV_VIS(const JFile::Position& position)
{
    // Finds the table heading, sizes the table from the first block's rows and then reads the
    // rows. A block without a heading, or marked as non-primary, returns null and changes nothing
    // in the record.
    COrlexResultData* record = GetOrlexResultData(-1);
    if (!record)
        return nullptr;
    char line[LineBufferSize];
    bool atEnd = false;
    bool solvatochromic = false;
    RestorePosition(position);
    for (;;) {
        if (!ReadLine(LineBufferSize, line, &atEnd))
            return nullptr;
        if (OrbitalsHas(line, "THIS IS A NON-PRIMARY TRANSITION (CITRANS)"))
            return nullptr;
        // Has to be noted before the heading, because it shifts the strength by one field in the
        // rows below.
        if (OrbitalsHas(line, "COSMO SOLVATOCHROMIC SHIFT"))
            solvatochromic = true;
        if (OrbitalsHas(line, "STATE") && OrbitalsHas(line, "eV") && OrbitalsHas(line, "STRENGTH"))
            break;
    }
    const JFile::Position tableStart = SavePosition();
    if (!record->UVVisData()) {
        int rows = 0;
        // A first pass just counts the rows, because the table is allocated at its full size; the
        // file then goes back to read their values.
        while (ReadLine(LineBufferSize, line, &atEnd) && !OrbitalsHas(line, "SUM OF STRENGTHS")
               && StartsWithInteger(line))
            ++rows;
        if (rows < 1)
            return nullptr;
        record->AllocUVVisData(rows);
        RestorePosition(tableStart);
    }
    CUVVisTable* table = record->UVVisData();
    CError* error = nullptr;
    // A later block of the structure fills the rows of the first block's
    // table; rows beyond it have no place.
    int row = 0;
    while (ReadLine(LineBufferSize, line, &atEnd)) {
        if (OrbitalsHas(line, "SUM OF STRENGTHS")) {
            // Set when the closing sum line is reached; a table that ends with the file does not
            // get the flag.
            table->flags |= CUVVisTable::OscillatorStrengths;
            break;
        }
        int state = 0;
        double energy = 0.0;
        double wavelength = 0.0;
        double strength = 0.0;
        bool read = false;
        // Such rows need just state, energy and wavelength, and their strength stays 0. In other
        // rows the strength is the seventh field, or the eighth with the solvatochromic shift.
        if (OrbitalsHas(line, "FORBIDDEN") || OrbitalsHas(line, "UNCALCULATED"))
            read = std::sscanf(line, "%d %lf %lf", &state, &energy, &wavelength) == 3;
        else if (solvatochromic)
            read = std::sscanf(line, "%d %lf %lf %*f %*f %*f %*f %lf", &state, &energy, &wavelength, &strength) == 4;
        else
            read = std::sscanf(line, "%d %lf %lf %*f %*f %*f %lf", &state, &energy, &wavelength, &strength) == 4;
        if (!read) {
            error = GenWarningMessage(QStringLiteral("Unable to read data item."), true);
            break;
        }
        if (row < table->Count()) {
            CUVVisState& entry = table->states[std::size_t(row)];
            // Energy and wavelength are overwritten by later blocks, but strengths add up: 0.01
            // from one block and 0.02 from the next raise the row by 0.03.
            entry.energy = energy;
            entry.wavelength = wavelength;
            entry.oscillatorStrength += strength;
        }
        ++row;
    }
    record->hasExcitedStates = true;
    // Rows before the bad one may already have been changed, so the excited states are given up as
    // a whole.
    if (error) {
        record->hasExcitedStates = false;
        record->AllocUVVisData(-1);
        error->SetSource(QStringLiteral("CConnectionOlxOut::Parse_Orlex_UV_VIS()"));
    }
    return error;
}
