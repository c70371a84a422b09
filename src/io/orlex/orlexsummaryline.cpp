// One line of the second engine's result summary into a result record.
#include "io/orlex/orlexsummaryline.h"

#include "io/orlex/orlexnames.h"
#include "io/results/orlexresultdata.h"
#include "utils/text/markerset.h"
#include "utils/text/stringutil.h"

#include <QString>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Takes one line of a result summary, recognises it by the fixed texts it contains and stores the
// quantity it names in a result record. OrlexSummaryLineMayApply is a test for lines worth
// parsing; ParseOrlexSummaryLine then walks one chain of text tests, where the first that fits
// handles the line, and the helpers pick numbers out by word position. Real values that cannot be
// read become HUGE_VAL, while counts fall back to -1 or 0. The gradient norm and the electron
// counts depend on what earlier lines left in the record, so the lines of one summary must be
// given in order with the same record.
bool SummaryHas(const char* line, const char* text)
{
    return std::strstr(line, text) != nullptr;
}

// The first number after skipping words (a word that is no number is passed
// over); unset when there is none.
double SummaryValue(char* line, int skip)
{
    double value = HUGE_VAL;
    if (ReadDoubles(line, &value, 1, skip, nullptr) < 1)
        return HUGE_VAL;
    return value;
}

// The integer at the start of the 1-based word n ("%*s ... %d").
bool SummaryWordInt(const char* line, int n, int* value)
{
    // Skips n - 1 words: for "SCF CALCULATIONS = 12" and n = 4 the pointer ends on "12". A line
    // with fewer words leaves it at the terminator and gives false, upon which each caller puts in
    // its own fallback.
    const char* p = SkipWhiteSpace(line);
    for (int i = 1; i < n && *p; ++i)
        p = SkipWhiteSpace(SkipToken(p, '\0'));
    return *p && ScanInt(p, value) != nullptr;
}

// The integer part of value + 0.1 when it is an int, else the fallback: an
// occupation read from the file may be anything.
int SummaryElectrons(double value, int fallback)
{
    // The 0.1 lifts a product that rounding left just below a whole number: 3 levels of occupation
    // 0.6666 make 1.9998, which becomes 2 instead of 1.
    const double shifted = value + 0.1;
    // Converting a double outside the range of int is undefined behaviour, so this test must
    // precede the cast.
    if (!std::isfinite(shifted) || shifted < double(INT_MIN) || shifted > double(INT_MAX))
        return fallback;
    return int(shifted);
}

void SummaryAddElectrons(int* count, long long add)
{
    // Summed in the wider type and then clamped, because overflow of a signed int is undefined.
    const long long sum = (long long)(*count) + add;
    *count = int(sum > INT_MAX ? INT_MAX : (sum < INT_MIN ? INT_MIN : sum));
}

// The open-shell electrons of an "AND NO. OF OPEN LEVELS" line with n open
// levels.
int SummaryOpenShellElectrons(const char* line, int n)
{
    if (SummaryHas(line, "AND NO. OF OPEN LEVELS (OCC =")) {
        int c = 0;
        return SummaryWordInt(line, 9, &c) ? c : n;
    }
    // Without the two blanks before "=" the line is not taken apart further, and each open level
    // counts as one electron.
    if (!SummaryHas(line, "AND NO. OF OPEN LEVELS  ="))
        return n;
    int m = 0;
    double f = 0.0;
    // The length tells the two layouts apart: up to 60 characters hold one pair of level count and
    // occupation, longer lines hold two.
    if (std::strlen(line) <= 60) {
        // Six words are skipped, the level count read, two more words skipped and the occupation
        // read: 2 levels of 1.5 give 3 electrons.
        if (std::sscanf(line, "%*s %*s %*s %*s %*s %*s %d %*s %*s %lf", &m, &f) != 2)
            return n;
        return SummaryElectrons(double(m) * f, n);
    }
    int k = 0;
    double g = 0.0;
    // After the first occupation exactly one character is dropped before the second level count.
    // All four numbers must be read, otherwise the plain level count n is returned.
    if (std::sscanf(line, "%*s %*s %*s %*s %*s %*s %d %*s %*s %lf%*c%d%*s%*s%lf", &m, &f, &k, &g) != 4)
        return n;
    return SummaryElectrons(double(m) * f + double(k) * g, n);
}

} // namespace

void ParseOrlexSummaryLine(char* line, COrlexResultData* record)
{
    if (!line || !record || TrimRight(line) == 0)
        return;
    // The texts tested below are in upper case, so this has to come first. It also means that text
    // stored from the line, such as the point group, is kept in upper case.
    StrToUpper(line);

    if (SummaryHas(line, "SUMMARY OF") && SummaryHas(line, "CALCULATION")) {
        record->orlexMethod = OrlexMethodIndex(line);
    } else if (SummaryHas(line, "HEAT OF FORMATION=")) {
        // The two spellings differ in word count: "FORMATION=" is one word, so 3 are skipped,
        // while "FORMATION =" is two, so 4 are.
        record->heatOfFormation = SummaryValue(line, 3);
    } else if (SummaryHas(line, "HEAT OF FORMATION =")) {
        record->heatOfFormation = SummaryValue(line, 4);
    } else if (SummaryHas(line, "RMS GRADIENT NORM")) {
        // Has to be tested before the plain "GRADIENT NORM", which this text contains. If no
        // number follows, the norm is HUGE_VAL and a later plain norm may still fill it.
        record->gradientNorm = SummaryValue(line, 4);
        record->gradientIsRMS = true;
    } else if (SummaryHas(line, "GRADIENT NORM")) {
        // The RMS value, when there is one, is the one kept.
        if (!record->gradientIsRMS || record->gradientNorm == HUGE_VAL) {
            record->gradientNorm = SummaryValue(line, 3);
            record->gradientIsRMS = false;
        }
    } else if (SummaryHas(line, "FOR REACTION COORDINATE")) {
        record->reactionCoordinate = SummaryValue(line, 4);
    } else if (SummaryHas(line, "REACTION GRADIENT")) {
        record->reactionGradient = SummaryValue(line, 3);
    } else if (SummaryHas(line, "ELECTRONIC ENERGY")) {
        record->electronicEnergy = SummaryValue(line, 3);
    } else if (SummaryHas(line, "CORE-CORE REPULSION")) {
        record->coreCoreRepulsion = SummaryValue(line, 3);
    } else if (SummaryHas(line, "COSMO TOTAL SURFACE")) {
        record->solventSurfaceArea = SummaryValue(line, 4);
    } else if (SummaryHas(line, "COSMO POLARIZATION ENERGY") || SummaryHas(line, "SM5.2 POLARIZATION ENERGY")) {
        record->solventPolarizationEnergy = SummaryValue(line, 4);
    } else if (SummaryHas(line, "G-CDS ENERGY")) {
        record->solventCDSFreeEnergy = SummaryValue(line, 3);
    } else if (SummaryHas(line, "DIELECTRIC CONSTANT")) {
        record->dielectricConstant = SummaryValue(line, 3);
    } else if (SummaryHas(line, "IONISATION POTENTIAL") || SummaryHas(line, "IONIZATION POTENTIAL")) {
        record->ionizationPotential = SummaryValue(line, 3);
    } else if (SummaryHas(line, "MOLECULAR WEIGHT")) {
        record->molecularWeight = SummaryValue(line, 2);
    } else if (!SummaryHas(line, "PERMANENT") && SummaryHas(line, "DIPOLE") && SummaryHas(line, "=")
               && SummaryHas(line, "DEBYE")) {
        // This line gives only the magnitude, so the components are unset rather than left over
        // from an earlier dipole.
        record->dipole = { { HUGE_VAL, HUGE_VAL, HUGE_VAL } };
        record->dipoleMagnitude = SummaryValue(line, 2);
    } else if (SummaryHas(line, "MOLECULAR POINT GROUP") && SummaryHas(line, "=")) {
        // The condition above has already found a "=", so strchr cannot return null here.
        record->pointGroup = QString::fromLatin1(std::strchr(line, '=') + 1).trimmed();
    } else if (SummaryHas(line, "COMPUTATION TIME") && !SummaryHas(line, "FULL")) {
        record->computationTime = SummaryValue(line, 3);
    } else if (SummaryHas(line, "SCF CALCULATIONS")) {
        // -1 marks a count that could not be read, which keeps it distinct from a real 0.
        if (!SummaryWordInt(line, 4, &record->scfCount))
            record->scfCount = -1;
    } else if (SummaryHas(line, "UNSTABLE MODE(S)")) {
        if (!SummaryWordInt(line, 4, &record->unstableModes)) {
            record->unstableModes = -1;
            record->unstableModeKind = -1;
        } else {
            static const char* const kinds[] = { "ESTIMATE", "CONSTRAINED", "ACCURATE", "AMBIGUOUS" };
            // Kinds are numbered from 1 in table order, so "ACCURATE" gives 3; -1 stays when no
            // word fits. With several words on the line, the earliest in the table wins.
            record->unstableModeKind = -1;
            for (int i = 0; i < 4; ++i) {
                if (SummaryHas(line, kinds[i])) {
                    record->unstableModeKind = i + 1;
                    break;
                }
            }
        }
    } else if (SummaryHas(line, "NO. OF FILLED LEVELS")) {
        int filled = 0;
        if (!SummaryWordInt(line, 6, &filled))
            filled = 0;
        // A filled level holds one electron of each spin, so both counts get the same number. This
        // assigns, whereas the open-level branch adds, so the filled line must come first.
        record->numAlphaElectrons = record->numBetaElectrons = filled;
    } else if (SummaryHas(line, "AND NO. OF OPEN LEVELS")) {
        int n = 0;
        if (!SummaryWordInt(line, 7, &n)) {
            // Without a readable open-level count the total is unknown, so the filled-level counts
            // are dropped as well.
            record->numAlphaElectrons = record->numBetaElectrons = 0;
            return;
        }
        const int c = SummaryOpenShellElectrons(line, n);
        // An odd electron goes to alpha: with 8 filled levels and c = 3, alpha becomes 10 and beta
        // 9.
        SummaryAddElectrons(&record->numAlphaElectrons, c / 2 + c % 2);
        SummaryAddElectrons(&record->numBetaElectrons, c / 2);
    } else if (SummaryHas(line, "NO. OF ALPHA ELECTRONS")) {
        int alpha = 0;
        if (!SummaryWordInt(line, 6, &alpha))
            alpha = 0;
        // Beta takes the alpha count until its own line replaces it; a beta line read before this
        // one would be overwritten.
        record->numAlphaElectrons = record->numBetaElectrons = alpha;
    } else if (SummaryHas(line, "NO. OF BETA ELECTRONS") || SummaryHas(line, "NO. OF BETA  ELECTRONS")) {
        int beta = 0;
        if (SummaryWordInt(line, 6, &beta))
            record->numBetaElectrons = beta;
        else
            record->numAlphaElectrons = record->numBetaElectrons = 0;
    }
}

// A true result only means that parsing is worth trying: a line with "DIPOLE" but no "DEBYE"
// passes here and changes nothing there. Some keys are shortened to cover several branches, as
// "NO. OF BETA" does for both spacings. A new branch in the parser needs its text covered here
// too, or callers that filter with this test will skip its lines.
bool OrlexSummaryLineMayApply(const char* line)
{
    // Every text a branch of ParseOrlexSummaryLine tests first.
    static const CMarkerSet keys({ "SUMMARY OF", "HEAT OF FORMATION", "GRADIENT NORM", "FOR REACTION COORDINATE",
                                   "REACTION GRADIENT", "ELECTRONIC ENERGY", "CORE-CORE REPULSION",
                                   "COSMO TOTAL SURFACE", "POLARIZATION ENERGY", "G-CDS ENERGY",
                                   "DIELECTRIC CONSTANT", "IONISATION POTENTIAL", "IONIZATION POTENTIAL",
                                   "MOLECULAR WEIGHT", "DIPOLE", "MOLECULAR POINT GROUP", "COMPUTATION TIME",
                                   "SCF CALCULATIONS", "UNSTABLE MODE(S)", "NO. OF FILLED LEVELS",
                                   "AND NO. OF OPEN LEVELS", "NO. OF ALPHA ELECTRONS", "NO. OF BETA" });
    return line && keys.FoundIn(line);
}
