/*
 * Turns texts that name orbitals into number lists and file indices back into such texts. A text
 * is cut into pieces, and one template checks a piece and hands each orbital in it to a callback.
 * Validation passes a callback that does nothing and parsing one that collects, so both accept
 * exactly the same texts. Numbers in the texts start at 1, file indices at 0.
 */
#include "dialogs/orbitals/moorbitallist.h"

#include "utils/text/textlist.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// One orbital of a piece: its set and number, or false.
bool ReadOrbital(QString text, bool* beta, int* number)
{
    // The set letter has to come off before the digits are tested; a number without a letter stays
    // alpha.
    text = text.trimmed();
    *beta = false;
    if (text.endsWith(QLatin1Char('b'), Qt::CaseInsensitive)) {
        *beta = true;
        text.chop(1);
    } else if (text.endsWith(QLatin1Char('a'), Qt::CaseInsensitive)) {
        text.chop(1);
    }
    // Digits after an optional plus sign only: toInt alone would also take
    // blanks and a minus sign.
    static const QRegularExpression digits(QStringLiteral("^\\+?[0-9]+$"));
    if (!digits.match(text).hasMatch())
        return false;
    // Digits alone do not ensure a usable number: 99999999999 passes the pattern but overflows
    // int, and ok turns false.
    bool ok = false;
    *number = text.toInt(&ok);
    return ok;
}

bool ExistsIn(bool beta, int number, const COrbitalSets& sets)
{
    if (beta)
        return sets.betaNamed && sets.betaCount > 0 && number >= 1 && number <= sets.betaCount;
    return number >= 1 && number <= sets.alphaCount;
}

// The ends of a range piece, or false when it has not exactly two.
bool RangeEnds(const QString& piece, QString* first, QString* last)
{
    // Empty parts are dropped before the count, so "3-" has one part and "1-2-3" has three, and
    // both are refused.
    const QStringList parts = piece.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return false;
    *first = parts.at(0);
    *last = parts.at(1);
    return true;
}

// Calls add(beta, number) for every orbital the piece names; false for a
// piece that names none or one that does not exist.
template <typename Add>
bool ForEachOrbital(const QString& piece, const COrbitalSets& sets, Add add)
{
    bool beta = false;
    int number = 0;
    if (!piece.contains(QLatin1Char('-'))) {
        if (!ReadOrbital(piece, &beta, &number) || !ExistsIn(beta, number, sets))
            return false;
        add(beta, number);
        return true;
    }
    QString firstText;
    QString lastText;
    bool lastBeta = false;
    int last = 0;
    // Both ends are checked before the first add, so a refused range adds nothing. Every number
    // between two existing ends exists too, so the loop needs no check. "3b-5" is refused because
    // the bare 5 means alpha.
    if (!RangeEnds(piece, &firstText, &lastText) || !ReadOrbital(firstText, &beta, &number)
        || !ReadOrbital(lastText, &lastBeta, &last) || beta != lastBeta || !ExistsIn(beta, number, sets)
        || !ExistsIn(beta, last, sets))
        return false;
    // The ends may come in either order: "3-1" adds 1, 2 and 3.
    for (int n = std::min(number, last); n <= std::max(number, last); ++n)
        add(beta, n);
    return true;
}

void SortUnique(QList<int>& values)
{
    // std::unique drops only neighbouring repeats, so the sort must come first.
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
}

} // namespace

QStringList OrbitalListPieces(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    QStringList pieces;
    for (const QString& piece : text.split(separators, Qt::SkipEmptyParts)) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty())
            pieces << trimmed;
    }
    return pieces;
}

bool IsValidOrbitalList(const QString& text, const COrbitalSets& sets)
{
    const QStringList pieces = OrbitalListPieces(text);
    // A text without pieces is valid, since std::all_of is true for an empty range.
    return std::all_of(pieces.begin(), pieces.end(), [&sets](const QString& piece) {
        return ForEachOrbital(piece, sets, [](bool, int) {});
    });
}

bool ParseOrbitalList(const QString& text, const COrbitalSets& sets, bool moNumbers, QList<int>& alpha,
                      QList<int>& beta)
{
    alpha.clear();
    beta.clear();
    const int betaOffset = moNumbers ? sets.betaCount : 0;
    for (const QString& piece : OrbitalListPieces(text)) {
        const bool ok = ForEachOrbital(piece, sets, [&](bool isBeta, int number) {
            if (isBeta)
                beta.append(number + betaOffset);
            else
                alpha.append(number);
        });
        // Pieces before the bad one have already been appended, so both lists are emptied again.
        if (!ok) {
            alpha.clear();
            beta.clear();
            return false;
        }
    }
    SortUnique(alpha);
    SortUnique(beta);
    return true;
}

QString OrbitalSetText(const QList<int>& indices, QChar letter)
{
    if (indices.isEmpty())
        return QString();
    QList<int> numbers;
    for (int index : indices)
        numbers.append(index + 1);
    QString text = IntListToString(numbers, CommaSeparator, true);
    // The letter goes in before each comma and dash, and the return adds the last one: "1-3,5"
    // with 'a' becomes "1-3a,5", then "1a-3a,5", then "1a-3a,5a".
    text.replace(QLatin1Char(','), QString(letter) + QLatin1Char(','));
    text.replace(QLatin1Char('-'), QString(letter) + QLatin1Char('-'));
    return text + letter;
}

QString JoinOrbitalTexts(const QString& first, const QString& second)
{
    if (first.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    return first + QLatin1Char(',') + second;
}
