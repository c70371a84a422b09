// The force-constant partitions of an output listing: oriented coordinates,
// the number of modes, and the table of normal modes in column groups.
#include "io/orlex/connectionolxout.h"

#include "io/results/orlexresultdata.h"
#include "io/results/vibdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "utils/text/stringutil.h"

#include <cmath>
#include <cstring>

namespace {

// The search is case-sensitive and the words looked for are upper case, so a line has to be
// upper-cased before it comes here.
bool FreqHas(const char* line, const char* text)
{
    return std::strstr(line, text) != nullptr;
}

// A label line carries at most this many values; a displacement row one
// more, its row label.
constexpr int FreqMaxColumns = 20;

// Names the member of a mode that a label line fills; FreqSlot turns it into a reference.
enum FreqValue { FreqFrequency, FreqError, FreqForceConstant, FreqDipoleX, FreqDipoleY, FreqDipoleZ, FreqDipoleTotal,
                 FreqIntensity };

// Ties a label word to the values that follow it on its line, one value per mode of the column
// group.
struct FreqLabel
{
    const char* word;
    // Fields passed over before the first value. It is 0 for the frequency line because the text
    // up to its colon is blanked before reading.
    int skip;
    FreqValue value;
};

// In the order they are tested: the first word a line holds decides.
const FreqLabel FreqLabels[] = {
    { "FREQ", 0, FreqFrequency },      { "ERROR", 2, FreqError },         { "F-CST", 2, FreqForceConstant },
    { "DIP(X)", 1, FreqDipoleX },      { "DIP(Y)", 1, FreqDipoleY },      { "DIP(Z)", 1, FreqDipoleZ },
    { "DIP TOT", 2, FreqDipoleTotal }, { "IR ITEN", 2, FreqIntensity },
};

// The intensity case leaves the switch and shares the final return, so every path gives back a
// valid reference. A new value kind needs its own case, or its numbers would land in irIntensity.
double& FreqSlot(CVibMode& mode, FreqValue value)
{
    switch (value) {
    case FreqFrequency:
        return mode.frequency;
    case FreqError:
        return mode.frequencyError;
    case FreqForceConstant:
        return mode.forceConstant;
    case FreqDipoleX:
        return mode.transitionDipole[0];
    case FreqDipoleY:
        return mode.transitionDipole[1];
    case FreqDipoleZ:
        return mode.transitionDipole[2];
    case FreqDipoleTotal:
        return mode.transitionDipoleTotal;
    case FreqIntensity:
        break;
    }
    return mode.irIntensity;
}

} // namespace

// Walks the partition line by line and hands tables to ReadOrientedCoordinates and
// GetOrlexVibrationData. The linear flag and the mode count are gathered on the way, so they only
// affect a mode table that comes after them. Returns the last error or warning, or null when there
// was none.
CError* CConnectionOlxOut::Parse_Freq(const JFile::Position& start, const JFile::Position& end)
{
    CError* error = nullptr;
    bool linear = false;
    // 0: 3n. Kept wide: the count comes from the file.
    long long modesToRead = 0;
    char line[LineBufferSize];
    RestorePosition(start);
    for (;;) {
        // Saved before the line is read because both table readers go back to the title line and
        // start from there.
        const JFile::Position section = SavePosition();
        if (!ReadUpperLine(line))
            break;
        CError* result = nullptr;
        if (FreqHas(line, " CONFORMATION IS CLASSIFIED LINEAR")) {
            linear = true;
        } else if (FreqHas(line, "LOWEST EIGENVALUES OF THE HESSIAN HAVE BEEN ACCURATELY CALCULATED.")) {
            int m = 0;
            if (!ScanInt(line, &m)) {
                result = GenFatalMessage(QStringLiteral("Unable to read data item"), true);
            } else if (m < 1) {
                // The record only supplies the structure number for the message; 0 is shown when
                // there is no record.
                const COrlexResultData* record = GetOrlexResultData(-1);
                result = GenFatalMessage(QStringLiteral("Failed to read number of lowest non-zero eigenvalues of the "
                                                        "Hessian\nfor result geometry %1")
                                             .arg(record ? record->structureNumber : 0),
                                         true);
            } else if (m_JobType == OrlexJobAnneal) {
                // An anneal run's count is taken as it stands. m_JobType must already have been
                // set from the header's keywords.
                modesToRead = m;
            } else {
                // The printed count leaves out translations and rotations, while the table to be
                // read includes them: 3 eigenvalues mean 9 modes, or 8 for a linear molecule,
                // which has one rotation fewer.
                modesToRead = (long long)m + (linear ? 5 : 6);
            }
        } else if (FreqHas(line, "FORCE CALCULATION") && FreqHas(line, "ORIENTATION")) {
            result = ReadOrientedCoordinates(section);
        } else if (FreqHas(line, "AND NORMAL MODES")) {
            result = GetOrlexVibrationData(section, modesToRead);
        } else if (FreqHas(line, "** RMS GRADIENT IS TOO LARGE FOR FORCE MATRIX")) {
            result = GenWarningMessage(QStringLiteral("Frequencies not computed because gradient was too large."), true);
        }
        if (result)
            error = result;
        // A warning does not stop the walk; only an error does. The end is tested after the
        // handlers, since they may have read many lines themselves.
        if ((result && result->Severity() == CError::Error) || PartitionDone(SavePosition(), end))
            break;
    }
    if (error)
        error->SetSource(QStringLiteral("CConnectionOlxOut::Parse_Freq()"));
    return error;
}

// Fills the current record's modes from column groups. Each group has label lines, with the
// frequencies setting its width, followed by 3n displacement rows. vibState becomes 1 only for a
// complete table; otherwise the data is reset at the end and a warning is returned. Without a
// record it does nothing.
CError* CConnectionOlxOut::GetOrlexVibrationData(const JFile::Position& position, long long modesToRead)
{
    COrlexResultData* record = GetOrlexResultData(-1);
    if (!record)
        return nullptr;
    const CAtomList* list = record->atomList.get();
    const long long n = list ? list->AtomCount(true) : 0;
    const long long rows = 3 * n;
    // With 3 atoms and no count given, 9 modes are wanted.
    const long long wanted = modesToRead != 0 ? modesToRead : rows;
    RestorePosition(position);
    record->vibState = 0;

    char line[LineBufferSize];
    bool atEnd = false;
    CError* error = nullptr;
    // Keeps the number of modes in the groups before the bad one and sets error, which ends the
    // reading loops. It is a warning, so Parse_Freq goes on with the rest of the partition.
    const auto badVibration = [&](long long firstMode) {
        record->numVibModes = int(firstMode - 1);
        error = GenWarningMessage(QStringLiteral("Bad Vibration = %1").arg(firstMode), true);
    };

    const bool titleRead = ReadLine(LineBufferSize, line, &atEnd);
    StrToUpper(line);
    if (!titleRead || !FreqHas(line, "AND NORMAL MODES") || n == 0) {
        error = GenWarningMessage(QStringLiteral("Can't Find Vibration Data"), true);
    } else {
        // The set's modes must exist before the loop, which writes into them by index and never
        // adds one.
        CVibData* set = InitOrlexVibData(record, int(n));
        set->masses.clear();
        for (int i = 0; i < list->Count(); ++i) {
            const CAtom* atom = list->AtomAt(i);
            if (!atom->IsDummy())
                set->masses.push_back(atom->massData.GetMass(0, true, false));
        }
        // Nothing is ever placed beyond the set's modes: a group that would
        // reach past them is bad.
        const long long capacity = (long long)set->modes.size();

        // k is 1-based and moves by whole groups. For 9 modes in groups of 6 and 3 it goes 1, 7,
        // 10, and the loop ends with k - 1 = 9 modes read.
        long long k = 1;     // first mode of the current column group
        long long columns = 0;
        long long lastCount = 0; // values of the last label line or row
        while (!error && k <= wanted) {
            // The end of the file is no error here; the comparison of modesRead with wanted below
            // reports the shortfall.
            if (!ReadLine(LineBufferSize, line, &atEnd))
                break;
            if (TrimRight(line) == 0)
                continue;
            StrToUpper(line);
            // Checks the line before this one. If the frequencies gave 6 columns and a later label
            // line only 5 values, the mismatch is noticed at the next line that isn't blank.
            if (lastCount != columns) {
                badVibration(k);
                break;
            }
            const FreqLabel* label = nullptr;
            for (const FreqLabel& candidate : FreqLabels) {
                if (FreqHas(line, candidate.word)) {
                    label = &candidate;
                    break;
                }
            }
            if (label) {
                if (label->value == FreqFrequency) {
                    // Numbers inside the label text must not be taken for frequencies. Without a
                    // colon the whole line is blanked and gives no values.
                    char* colon = std::strchr(line, ':');
                    const std::size_t blanked = colon ? std::size_t(colon - line) + 1 : std::strlen(line);
                    std::memset(line, ' ', blanked);
                }
                double values[FreqMaxColumns];
                const int count = ReadDoubles(line, values, FreqMaxColumns, label->skip, nullptr);
                // Tested before anything is stored: with 9 modes in the set, k = 7 and 6 values
                // would reach mode 12.
                if (k - 1 + count > capacity) {
                    badVibration(k);
                    break;
                }
                for (int w = 0; w < count; ++w)
                    FreqSlot(set->modes[std::size_t(k - 1 + w)], label->value) = values[w];
                // Only the frequency line sets the group's width; the other label lines are
                // measured against it.
                if (label->value == FreqFrequency)
                    columns = count;
                lastCount = count;
                continue;
            }
            // Text before the first frequency line is passed over.
            if (columns <= 0)
                continue;
            if (k - 1 + columns > capacity) {
                badVibration(k);
                break;
            }

            // The displacement rows of the group, this line first. The line
            // after the last row is left for the table: it may start the
            // next group.
            bool haveLine = true;
            // Row r belongs to atom (r - 1) / 3 + 1, so row 5 is the second coordinate of atom 2
            // and goes to component 4.
            for (long long r = 1; r <= rows && !error; ++r) {
                const long long atomNumber = (r - 1) / 3 + 1;
                double values[FreqMaxColumns + 1];
                int count = 0;
                // Looks for the row's line and skips those that don't begin with its label, such
                // as blank lines or headings. Running out of file makes the group bad.
                for (;;) {
                    if (!haveLine && !ReadLine(LineBufferSize, line, &atEnd)) {
                        badVibration(k);
                        break;
                    }
                    haveLine = false;
                    count = ReadDoubles(line, values, FreqMaxColumns + 1, 0, nullptr);
                    if (count > 0 && std::isfinite(values[0])) {
                        const double label = std::trunc(values[0]);
                        // The label may be the running row number or the atom number: row 5 is
                        // accepted with 5 or with 2.
                        if (label == double(r) || label == double(atomNumber))
                            break;
                    }
                }
                if (error)
                    break;
                // The label itself is one of the values read, so a row of 6 columns must give 7
                // numbers.
                if (count - 1 != columns) {
                    badVibration(k);
                    break;
                }
                const std::size_t component = std::size_t(3 * (atomNumber - 1) + (r - 1) % 3);
                for (long long w = 0; w < columns; ++w) {
                    CVibMode& mode = set->modes[std::size_t(k - 1 + w)];
                    if (component < mode.displacements.size())
                        mode.displacements[component] = values[w + 1];
                }
                // Lets the check at the head of the loop pass for the next group's first line.
                lastCount = columns;
            }
            if (!error)
                k += columns;
        }

        if (!error) {
            const long long modesRead = k - 1;
            record->numVibModes = int(modesRead);
            set->numModes = int(modesRead);
            // The count must match exactly. A last group that runs past wanted, say 12 modes read
            // for 10, is as invalid as a table that stops early.
            if (modesRead == wanted) {
                IRIntensitiesFromDipoles(set, int(wanted));
                if (modesRead != 0)
                    record->vibState = 1;
            } else {
                error = GenWarningMessage(QStringLiteral("Invalid Vibration Data"), true);
            }
        }
    }
    // Covers every failure above, so a partly filled set is not left behind as if it were a
    // result.
    if (record->vibState == 0)
        record->ResetVibData(-1, 0);
    if (error)
        error->SetSource(QStringLiteral("CConnectionOlxOut::GetOrlexVibrationData()"));
    return error;
}
