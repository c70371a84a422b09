// Vibration sets of the second engine: unset starting values, intensities
// from transition dipoles, and the frequency utility's output table.
#include "io/orlex/orlexvibration.h"

#include "io/results/resultdata.h"
#include "io/results/vibdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "utils/text/stringutil.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Infrared intensity of a squared transition dipole.
constexpr double VibtabIntensityFactor = 42.255;
// The utility writes lines of at most this many characters.
constexpr int VibtabLineSize = 1001;
// A label line carries at most this many values.
constexpr int VibtabMaxColumns = 20;

// The next line, stripped at both ends; false at the end of the file.
bool VibtabReadLine(QFile& file, char* line)
{
    // Qt's readLine stores at most VibtabLineSize - 1 characters and a closing null, so a line
    // longer than 1000 characters arrives in pieces over several calls. A blank line still counts
    // its newline and gives true with an empty text; only the end of the file or a read error
    // gives false.
    const qint64 read = file.readLine(line, VibtabLineSize);
    if (read <= 0) {
        line[0] = '\0';
        return false;
    }
    Trim(line);
    return true;
}

bool VibtabHas(const char* line, const char* text)
{
    return std::strstr(line, text) != nullptr;
}

// The kinds of label line of a column group: the word that marks it, the
// words before its values and the mode value they fill.
enum VibtabValue { VibtabFrequency, VibtabFrequencyError, VibtabForceConstant, VibtabDipoleX, VibtabDipoleY, VibtabDipoleZ,
                   VibtabDipoleTotal, VibtabIntensity };
struct VibtabLabel
{
    const char* word;
    int skip;
    VibtabValue value;
};
// Tried from top to bottom, and the first word found in the line decides. FREQ skips no words
// because the reader blanks its line up to the colon beforehand.
const VibtabLabel VibtabLabels[] = {
    { "FREQ", 0, VibtabFrequency },         { "ERROR", 2, VibtabFrequencyError },   { "F-CST", 2, VibtabForceConstant },
    { "DIP(X)", 1, VibtabDipoleX },         { "DIP(Y)", 1, VibtabDipoleY }, { "DIP(Z)", 1, VibtabDipoleZ },
    { "DIP TOT", 2, VibtabDipoleTotal },    { "IR ITEN", 2, VibtabIntensity },
};

double& VibtabSlot(CVibMode& mode, VibtabValue value)
{
    switch (value) {
    case VibtabFrequency:
        return mode.frequency;
    case VibtabFrequencyError:
        return mode.frequencyError;
    case VibtabForceConstant:
        return mode.forceConstant;
    case VibtabDipoleX:
        return mode.transitionDipole[0];
    case VibtabDipoleY:
        return mode.transitionDipole[1];
    case VibtabDipoleZ:
        return mode.transitionDipole[2];
    case VibtabDipoleTotal:
        return mode.transitionDipoleTotal;
    case VibtabIntensity:
        // Leaves the switch for the return at the end, so the function returns a reference on
        // every path.
        break;
    }
    return mode.irIntensity;
}

std::unique_ptr<CError> VibtabFailure(const QString& text)
{
    return CreateError(text, CError::Error);
}

std::unique_ptr<CError> VibtabBadVibration(long long firstMode)
{
    return VibtabFailure(QStringLiteral("Bad Vibration = %1").arg(firstMode));
}

} // namespace

CVibData* InitOrlexVibData(CResultData* record, int atomCount)
{
    if (!record)
        return nullptr;
    record->ResetVibData(atomCount, 0);
    CVibData* set = record->VibData(0);
    UnsetOrlexModeValues(set);
    return set;
}

// HUGE_VAL is the mark that IRIntensitiesFromDipoles later compares with, so a value still unset
// is told apart from a true 0. Frequency, force constant and displacements keep what they have.
void UnsetOrlexModeValues(CVibData* set)
{
    if (!set)
        return;
    for (CVibMode& mode : set->modes) {
        mode.irIntensity = HUGE_VAL;
        mode.frequencyError = HUGE_VAL;
        mode.transitionDipole = { { HUGE_VAL, HUGE_VAL, HUGE_VAL } };
        mode.transitionDipoleTotal = HUGE_VAL;
    }
}

// A total dipole of 0.5 gives 0.25 * 42.255 = 10.56. Call this once per set: a mode that has an
// intensity but no total dipole is multiplied by the factor again on each call.
void IRIntensitiesFromDipoles(CVibData* set, int modeCount)
{
    if (!set)
        return;
    // A negative count becomes 0 and a large one stops at the modes the set has. With no modes to
    // check, the flag is set.
    const int n = std::min(std::max(modeCount, 0), int(set->modes.size()));
    bool all = true;
    for (int i = 0; i < n; ++i) {
        CVibMode& mode = set->modes[std::size_t(i)];
        if (mode.transitionDipoleTotal != HUGE_VAL)
            mode.irIntensity = mode.transitionDipoleTotal * mode.transitionDipoleTotal;
        // Every intensity is scaled, also one read as it is.
        if (mode.irIntensity != HUGE_VAL)
            mode.irIntensity *= VibtabIntensityFactor;
        else
            all = false;
    }
    if (all)
        set->flags |= CVibData::IRIntensities;
    else
        set->flags &= ~CVibData::IRIntensities;
}

// Works in two passes over one open file: the heading is searched for the number of modes until
// the normal mode title appears, then the column groups are read until that many modes are filled.
// The new set is handed over only at the end, so every earlier return leaves vibData null.
std::unique_ptr<CError> ReadOlxVibtabOutput(const CAtomList* list, const QString& path,
                                            std::unique_ptr<CVibData>* vibData)
{
    if (!vibData)
        return VibtabFailure(QStringLiteral("Invalid Vibration Data"));
    vibData->reset();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return VibtabFailure(QStringLiteral("The OlxVibtab output file cannot be opened for reading"));
    const int n = list ? list->AtomCount(true) : 0;
    if (n < 1)
        return VibtabFailure(QStringLiteral("No atoms"));
    auto set = std::make_unique<CVibData>(n, QString(), QString(), 0);
    UnsetOrlexModeValues(set.get());
    // Counts from the file are kept in 64 bits: m + 6 must not wrap.
    const long long modeCapacity = (long long)(set->modes.size());
    // Holds unless the heading states a number of non-zero eigenvalues.
    long long modesToRead = 3LL * n;

    char line[VibtabLineSize];
    bool linear = false;
    for (;;) {
        if (!VibtabReadLine(file, line))
            return VibtabFailure(QStringLiteral("Can't Find Vibration Data"));
        if (FindNoCase(line, "AND NORMAL MODES"))
            break;
        // Must be met before the eigenvalue line to count, as the flag is used there. The text
        // starts with a blank and the line is already stripped, so another word has to precede it.
        if (VibtabHas(line, " CONFORMATION IS CLASSIFIED LINEAR"))
            linear = true;
        if (VibtabHas(line, "LOWEST EIGENVALUES OF THE HESSIAN HAVE BEEN ACCURATELY CALCULATED.")) {
            int m = 0;
            if (!ScanInt(line, &m) || m < 1)
                return VibtabFailure(QStringLiteral("Failed to read number of lowest non-zero eigenvalues of the Hessian"));
            // Translations and rotations are listed too: 3 eigenvalues of a bent three-atom
            // molecule give 3 + 6 = 9 modes, 4 of a linear one give 4 + 5 = 9.
            modesToRead = (long long)m + (linear ? 5 : 6);
        }
    }

    set->masses.clear();
    // The list is not null here, since a null list gave n = 0 and returned above.
    for (int i = 0; i < list->Count(); ++i) {
        const CAtom* atom = list->AtomAt(i);
        if (!atom->IsDummy())
            set->masses.push_back(atom->massData.GetMass(0, false, false));
    }

    long long k = 1; // first mode of the current column group
    int columns = 0;
    int labelValues = -1; // values of the last label line; -1 none yet
    const long long rows = 3LL * n;
    // The end of the file only leaves the loop; the comparison of mode counts after it turns a
    // short file into an error.
    while (k <= modesToRead) {
        if (!VibtabReadLine(file, line))
            break;
        if (line[0] == '\0')
            continue;
        // Checks the previous label line once the next non-blank line is there. A FREQ line sets
        // both counts alike, so with 6 frequencies followed by 5 DIP(X) values the line after
        // DIP(X) ends the reading.
        if (labelValues >= 0 && labelValues != columns)
            return VibtabBadVibration(k);

        const VibtabLabel* label = nullptr;
        for (const VibtabLabel& candidate : VibtabLabels) {
            if (VibtabHas(line, candidate.word)) {
                label = &candidate;
                break;
            }
        }
        if (label) {
            // Blanks the line through the colon so that nothing in the label itself is read as a
            // frequency.
            if (label->value == VibtabFrequency) {
                if (char* colon = std::strchr(line, ':'))
                    std::memset(line, ' ', std::size_t(colon - line + 1));
            }
            double values[VibtabMaxColumns];
            const int count = ReadDoubles(line, values, VibtabMaxColumns, label->skip, nullptr);
            // Nothing is placed beyond the set's modes.
            if (k - 1 + count > modeCapacity)
                return VibtabBadVibration(k);
            for (int w = 0; w < count; ++w)
                VibtabSlot(set->modes[std::size_t(k - 1 + w)], label->value) = values[w];
            if (label->value == VibtabFrequency)
                columns = count;
            labelValues = count;
            continue;
        }
        // Text ahead of the first FREQ line is passed over. After one, the first non-blank line
        // without a label word starts the displacement rows.
        if (columns <= 0)
            continue;
        if (k - 1 + columns > modeCapacity)
            return VibtabBadVibration(k);

        // The displacement rows of the group, this line first.
        bool haveLine = true;
        // Three rows per atom, x, y and z: row 5 belongs to atom (5 - 1) / 3 + 1 = 2 and fills
        // component 3 * 1 + 4 % 3 = 4, the y value of that atom.
        for (long long r = 1; r <= rows; ++r) {
            const long long atomNumber = (r - 1) / 3 + 1;
            double values[VibtabMaxColumns + 2];
            int count = 0;
            for (;;) {
                // The first row tests the line already in the buffer; each later try reads a new
                // one. Running out of lines inside a group is an error.
                if (!haveLine && !VibtabReadLine(file, line))
                    return VibtabBadVibration(k);
                haveLine = false;
                // Room for the leading number, 20 values and one more, so that a row with too many
                // values shows up in the count below.
                count = ReadDoubles(line, values, VibtabMaxColumns + 2, 0, nullptr);
                // A row may start with its own number or with its atom's number; other lines are
                // skipped.
                if (count > 0 && (values[0] == double(r) || values[0] == double(atomNumber)))
                    break;
            }
            if (count - 1 != columns)
                return VibtabBadVibration(k);
            for (int w = 1; w <= columns; ++w) {
                CVibMode& mode = set->modes[std::size_t(k - 1 + w - 1)];
                const std::size_t component = std::size_t(3 * (atomNumber - 1) + (r - 1) % 3);
                if (component < mode.displacements.size())
                    mode.displacements[component] = values[w];
            }
        }
        // With 5 columns k goes from 1 to 6, the first mode of the next group. The counts stay as
        // they are until the next FREQ line.
        k += columns;
    }

    const long long modesRead = k - 1;
    // Fails for too few modes and also when the last group runs past the expected number.
    if (modesRead != modesToRead)
        return VibtabFailure(QStringLiteral("Invalid Vibration Data"));
    set->numModes = int(modesRead);
    IRIntensitiesFromDipoles(set.get(), int(modesRead));
    *vibData = std::move(set);
    return nullptr;
}
