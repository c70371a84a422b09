/*
 * Turns operator texts such as "-x+1/2" into four factors, those of x, y and z and then the shift,
 * and turns factors back into text. Parsing tries a table of short forms first and leaves the rest
 * to a general term parser. The factors are then applied to fractional points, and further helpers
 * wrap, snap and compare coordinates modulo whole cells. Written text uses the letters a, b and c,
 * which the parser does not accept, so it cannot be read back. The last functions hold the one
 * shared handle of the space-group data file, which must be opened before it can be rewound or
 * read.
 */
#include "rbuilder/periodic/symmetryoperation.h"

#include "main/app/gapp.h"
#include "utils/math/mathutil.h"

#include <QFile>

#include <QByteArray>
#include <QList>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace {

// Tried in this order, so that a value near two of them takes the first.
constexpr double SpecialFractions[] = {
    0.0, 1.0 / 8, 1.0 / 6, 1.0 / 4, 1.0 / 3, 1.0 / 2, 2.0 / 3,
    3.0 / 8, 3.0 / 4, 5.0 / 8, 5.0 / 6, 7.0 / 8, 1.0,
};

// The slot is the index into CPosFactors; index 3, the shift, has no letter. Only lower case is
// known here, so "X" fails the short forms and is left to the general parser, which lowers it.
int VariableSlot(char c)
{
    switch (c) {
    case 'x': return 0;
    case 'y': return 1;
    case 'z': return 2;
    default: return -1;
    }
}

bool IsSign(char c) { return c == '+' || c == '-'; }
double SignValue(char c) { return c == '-' ? -1.0 : 1.0; }

// The fractions a short form may hold as three characters N/D.
bool ShortFraction(const char* s, double* value)
{
    static const char* const fractions[] = {
        "1/2", "1/3", "1/4", "1/6", "1/8", "2/3", "3/4", "3/8", "5/6", "5/8", "7/8",
    };
    for (const char* f : fractions) {
        if (std::strncmp(s, f, 3) == 0) {
            *value = double(s[0] - '0') / double(s[2] - '0');
            return true;
        }
    }
    return false;
}

// N/D with N one of 1, 3, 5 and D one of 2, 4, as in "x+3/4".
bool ShortOffset(const char* s, double* value)
{
    // Other offsets are not errors: "x+1/3" is refused here and then read by the general parser.
    if ((s[0] != '1' && s[0] != '3' && s[0] != '5') || s[1] != '/' || (s[2] != '2' && s[2] != '4'))
        return false;
    *value = double(s[0] - '0') / double(s[2] - '0');
    return true;
}

// The exact forms that fill the group database, recognised without the work
// of the general parser. Each gives what the general parser gives.
bool ParseShortForm(const char* s, size_t length, CPosFactors* out)
{
    double value = 0;
    // Each form below sets only the slots it names and relies on the others being 0.
    out->Set(0, 0, 0, 0);
    // The exact length fixes which characters exist, so each case can index the text without
    // further bounds checks.
    switch (length) {
    case 1:
        if (s[0] == '0')
            return true;
        if (s[0] == '1') {
            (*out)[3] = 1;
            return true;
        }
        if (VariableSlot(s[0]) >= 0) {
            (*out)[VariableSlot(s[0])] = 1;
            return true;
        }
        return false;
    case 2:
        if (s[0] != '-')
            return false;
        if (s[1] == '1') {
            (*out)[3] = -1;
            return true;
        }
        if (VariableSlot(s[1]) >= 0) {
            (*out)[VariableSlot(s[1])] = -1;
            return true;
        }
        return false;
    case 3:
        if (ShortFraction(s, &value)) {
            (*out)[3] = value;
            return true;
        }
        if (VariableSlot(s[0]) >= 0 && IsSign(s[1]) && s[2] == '1') {
            (*out)[VariableSlot(s[0])] = 1;
            (*out)[3] = SignValue(s[1]);
            return true;
        }
        return false;
    case 4:
        if (s[0] != '-')
            return false;
        if (VariableSlot(s[1]) >= 0 && IsSign(s[2]) && s[3] == '1') {
            (*out)[VariableSlot(s[1])] = -1;
            (*out)[3] = SignValue(s[2]);
            return true;
        }
        // Reached only when the second character is no variable with a shift of 1 behind it, as in
        // "-1/2", which becomes the shift -0.5.
        if (ShortFraction(s + 1, &value)) {
            (*out)[3] = -value;
            return true;
        }
        return false;
    case 5:
        if (VariableSlot(s[0]) >= 0 && IsSign(s[1]) && ShortOffset(s + 2, &value)) {
            (*out)[VariableSlot(s[0])] = 1;
            (*out)[3] = SignValue(s[1]) * value;
            return true;
        }
        return false;
    case 6:
        if (s[0] == '-' && VariableSlot(s[1]) >= 0 && IsSign(s[2]) && ShortOffset(s + 3, &value)) {
            (*out)[VariableSlot(s[1])] = -1;
            (*out)[3] = SignValue(s[2]) * value;
            return true;
        }
        return false;
    default:
        return false;
    }
}

// One number of a term: empty is 1, a lone minus -1, otherwise a finite
// decimal number.
bool ReadTermNumber(const QByteArray& text, bool emptyAllowed, double* value)
{
    // What is left of "x" once its letter is removed, or of the numerator in "x/2". A denominator
    // may not be empty, so "x/" fails.
    if (text.isEmpty()) {
        *value = 1;
        return emptyAllowed;
    }
    // What is left of "-x" once its letter is removed.
    if (text == "-") {
        *value = -1;
        return true;
    }
    bool ok = false;
    *value = text.toDouble(&ok);
    // Infinities and NaN would poison every position the operation touches.
    return ok && std::isfinite(*value);
}

// Reads one term as a variable, if there is one, and a number N or N/D. "-2*x/3" picks slot 0,
// shrinks to "-2/3" and stores -0.667 there; a term without a letter goes to the shift in slot 3.
bool ParseTerm(QByteArray term, CPosFactors* out)
{
    int slot = 3;
    for (char letter : {'x', 'y', 'z'}) {
        if (!term.contains(letter))
            continue;
        if (slot != 3)
            return false;   // two different variables in one term
        slot = VariableSlot(letter);
    }
    if (slot != 3)
        term.replace(char("xyz"[slot]), QByteArray());
    term.replace('*', QByteArray());

    const QList<QByteArray> parts = term.split('/');
    double value = 0;
    if (parts.size() == 1) {
        if (!ReadTermNumber(parts[0], true, &value))
            return false;
    } else if (parts.size() == 2) {
        double numerator = 0;
        double denominator = 0;
        if (!ReadTermNumber(parts[0], true, &numerator))
            return false;
        if (!ReadTermNumber(parts[1], false, &denominator) || denominator == 0)
            return false;
        value = numerator / denominator;
        // Finite parts can still overflow ("1e300/1e-300").
        if (!std::isfinite(value))
            return false;
    } else {
        return false;
    }
    (*out)[slot] = value;   // a later term of the same slot replaces an earlier one
    return true;
}

// Splits the text into terms and lets each fill its slot, in whatever order they come: "1/2 - X"
// becomes the terms "1/2" and "-x". On failure, out may hold the terms read before the bad one.
bool ParseGeneral(const char* text, CPosFactors* out)
{
    out->Set(0, 0, 0, 0);
    // Lower case, no blanks; a minus starts a term and a plus separates terms.
    QByteArray spaced;
    for (const char* c = text; *c; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        if (std::isspace(u))
            continue;
        // The blank goes in front of the minus, which stays with its term as the sign; a plus is
        // replaced by the blank, since no sign means positive.
        if (*c == '-')
            spaced += ' ';
        spaced += *c == '+' ? ' ' : char(std::tolower(u));
    }
    const QList<QByteArray> terms = spaced.split(' ');
    for (const QByteArray& term : terms) {
        // Leading or repeated signs leave empty terms, which are skipped. An empty text therefore
        // succeeds with all factors 0.
        if (!term.isEmpty() && !ParseTerm(term, out))
            return false;
    }
    return true;
}

// Appends a variable term: its factor as a fraction where one fits.
void AppendVariableTerm(QString* out, double factor, char letter)
{
    if (factor == 0)
        return;
    // Only a plus has to be added between terms, since a negative factor brings its own minus.
    if (!out->isEmpty() && factor >= 0)
        *out += QLatin1Char('+');
    const QChar v = QLatin1Char(letter);
    int num = 0;
    int den = 1;
    // The letter stands before the slash: 0.5 gives "x/2" and -2/3 gives "-2x/3" when ToFraction
    // finds those fractions. Without a fraction, the factor is written with up to six significant
    // digits.
    if (CMathUtil::ToFraction(factor, num, den)) {
        if (std::abs(den) == 1) {
            if (num == 1)
                *out += v;
            else if (num == -1)
                *out += QLatin1Char('-') + QString(v);
            else
                *out += QString::number(num) + v;
        } else {
            if (num == 1)
                *out += QString(v) + QLatin1Char('/') + QString::number(den);
            else if (num == -1)
                *out += QLatin1Char('-') + QString(v) + QLatin1Char('/') + QString::number(den);
            else
                *out += QString::number(num) + v + QLatin1Char('/') + QString::number(den);
        }
    } else if (factor == 1) {
        *out += v;
    } else if (factor == -1) {
        *out += QLatin1Char('-') + QString(v);
    } else {
        *out += QString::number(factor, 'g', 6) + v;
    }
}

} // namespace

// A short form that is refused is no failure yet: the general parser starts again from zero
// factors and alone decides on false. "x+1/2" ends in the short forms, while "x + 1/2" is too long
// and goes straight to the general parser.
bool StrToPosFactors(const char* text, CPosFactors* out)
{
    if (!text || !out)
        return false;
    const size_t length = std::strlen(text);
    if (length <= 6 && ParseShortForm(text, length, out))
        return true;
    return ParseGeneral(text, out);
}

// Builds the text from the variable terms and then the shift, so -1, 0, 0, 0.5 gives "-a+1/2". It
// returns true on every path: null factors give "0", and a null out is simply left alone.
bool PosFactorsToStr(const CPosFactors* f, QString* out)
{
    if (!out)
        return true;
    out->clear();
    if (!f) {
        *out = QStringLiteral("0");
        return true;
    }
    AppendVariableTerm(out, (*f)[0], 'x');
    AppendVariableTerm(out, (*f)[1], 'y');
    AppendVariableTerm(out, (*f)[2], 'z');

    const double t = (*f)[3];
    if (t != 0) {
        if (!out->isEmpty() && t >= 0)
            *out += QLatin1Char('+');
        int num = 0;
        int den = 1;
        if (CMathUtil::ToFraction(t, num, den))
            *out += den == 1 ? QString::number(num)
                             : QString::number(num) + QLatin1Char('/') + QString::number(den);
        else
            *out += QString::number(t, 'g', 6);
    }
    // All factors 0 must still give a text, because an empty row makes the operator lists drop the
    // whole operator.
    if (out->isEmpty())
        *out = QStringLiteral("0");

    // Written in the crystallographer's axis letters.
    out->replace(QLatin1Char('x'), QLatin1Char('a'));
    out->replace(QLatin1Char('y'), QLatin1Char('b'));
    out->replace(QLatin1Char('z'), QLatin1Char('c'));
    return true;
}

// Each output coordinate is the row's shift plus its factors times the point, using only the first
// n rows and columns. With wrap, -x+1/4 sends 0.5 to -0.25 and then to 0.75.
void ApplyPosFactors(const double* point, const CPosFactors* op, double* out, int n, bool wrap)
{
    if (!point || !op || !out || n <= 0)
        return;
    n = std::min(n, 3);
    // Collected apart from out, so a caller may pass the same array as point and out; writing
    // directly would feed new coordinates into later rows.
    double result[3] = {0, 0, 0};
    for (int i = 0; i < n; ++i) {
        double value = op[i][3];
        for (int k = 0; k < n; ++k)
            value += op[i][k] * point[k];
        result[i] = value;
    }
    for (int i = 0; i < n; ++i)
        out[i] = result[i];
    if (wrap)
        WrapFractionalCoordinates(out, n, false, 0);
}

// Replaces a value within tol of a listed fraction, or of one shifted by a cell either way, by
// that exact number, which covers -1 to 2. With tol 0.001, 0.3334 becomes 1/3; values near none
// stay unchanged. Unlike the wrapping and comparing helpers, it does not cap n at 3.
void SnapToSpecialFractions(double* values, int n, double tol)
{
    if (!values || n <= 0)
        return;
    for (int i = 0; i < n; ++i) {
        for (double offset : {0.0, -1.0, 1.0}) {
            for (double s : SpecialFractions) {
                if (std::abs(values[i] - (s + offset)) < tol) {
                    values[i] = s + offset;
                    // Leaves only the loop over fractions; the remaining offsets are then tried on
                    // the snapped value.
                    break;
                }
            }
        }
    }
}

// Brings up to three coordinates into the cell, from 0 up to but excluding 1, or including 1 with
// keepOne. 2.25 becomes 0.25 either way, while -1 ends as 0 without keepOne and as 1 with it.
void WrapFractionalCoordinates(double* f, int n, bool keepOne, double tol)
{
    if (!f || n <= 0)
        return;
    n = std::min(n, 3);
    for (int i = 0; i < n; ++i)
        if (f[i] < 0)
            f[i] = f[i] - std::trunc(f[i]) + 1;   // -0.25 gives 0.75, -1 gives 1
    // Has to follow the step for negatives, which can yield exactly 1: a tiny value such as -1e-20
    // rounds to 1 there and becomes 0 here.
    for (int i = 0; i < n; ++i) {
        if (keepOne) {
            if (f[i] > 1 + tol)
                f[i] -= std::trunc(f[i]);
        } else {
            if (f[i] >= 1)
                f[i] -= std::trunc(f[i]);
            // Moves a value just below 1 to 0, so both sides of the cell edge agree. A tol of 0,
            // as ApplyPosFactors passes, turns this off.
            if (std::abs(f[i] - 1) < tol)
                f[i] = 0;
        }
    }
}

// Equal when the difference lies within tol of a whole number: 0.25 and 2.25 are equal, 0.25 and
// 0.75 are not. The comparisons are strict, so a tol of 0 makes even identical values unequal.
bool IsEqualModuloOne(double a, double b, double tol)
{
    const double e = std::abs(a - b);
    if (e < tol)
        return true;
    // Short of a whole cell the test below is e < tol again.
    if (e + tol < 1)
        return false;
    return std::abs(e - std::trunc(e + tol)) < tol;
}

// Every compared coordinate may differ by its own number of cells. No coordinates or a null point
// count as unequal.
bool ArePointsEqualModuloOne(int n, const double* p, const double* q, double tol)
{
    if (n < 1 || !p || !q)
        return false;
    n = std::min(n, 3);
    for (int i = 0; i < n; ++i)
        if (!IsEqualModuloOne(p[i], q[i], tol))
            return false;
    return true;
}

// Only the shift is compared modulo one, since whole-cell shifts give the same operation in a
// lattice: -x+1/2 equals -x-1/2. The factors of x, y and z must match directly, as a difference of
// 1 there is another operation.
bool PosFactorsEqual(const CPosFactors& a, double bx, double by, double bz, double bt, double tol)
{
    return std::abs(a[0] - bx) < tol && std::abs(a[1] - by) < tol && std::abs(a[2] - bz) < tol
        && IsEqualModuloOne(a[3], bt, tol);
}

bool PosFactorsEqual(const CPosFactors& a, const CPosFactors& b, double tol)
{
    return PosFactorsEqual(a, b[0], b[1], b[2], b[3], tol);
}

namespace {
// Null means closed. The read position belongs to this one handle, so everyone who reads through
// it moves it for the others.
std::FILE* g_spaceGroupFile = nullptr;
}

// False also means that the file was open already, so Load asks SpaceGroupFile() first and calls
// this only for a null handle. Refusing a second open keeps the existing handle from being
// overwritten and lost.
bool OpenSpaceGroupFile()
{
    if (g_spaceGroupFile)
        return false;
    const QString dataDir = GApp::AppDataDir();
    if (dataDir.isEmpty())
        return false;
    const QByteArray path = QFile::encodeName(dataDir + QStringLiteral("/spacegroups.data"));
    g_spaceGroupFile = std::fopen(path.constData(), "rb");
    return g_spaceGroupFile != nullptr;
}

// Load resets its note of the last record together with this call, because the search for a record
// only runs forward.
bool RewindSpaceGroupFile()
{
    if (!g_spaceGroupFile)
        return false;
    std::rewind(g_spaceGroupFile);
    return true;
}

bool CloseSpaceGroupFile()
{
    if (!g_spaceGroupFile)
        return false;
    std::fclose(g_spaceGroupFile);
    // The null makes the next Load of a space group open the file again and forget the old read
    // position.
    g_spaceGroupFile = nullptr;
    return true;
}

// The handle stays owned here: callers read from it but close it only through
// CloseSpaceGroupFile(), or the pointer kept here would dangle.
std::FILE* SpaceGroupFile()
{
    return g_spaceGroupFile;
}
