/*
 * Checks typed numbers against a range and a limit on decimals. validate first adjusts the text in
 * place, then answers Invalid for a wrong shape and Intermediate for a number that is unfinished
 * or out of range. The setters only store limits, which count from the next validate call.
 */
#include "utils/validators/doublevalidator.h"

#include "utils/core/beep.h"

#include <QRegularExpression>

RDoubleValidator::RDoubleValidator(QObject* parent, const char* name)
    : RValidator(parent, name)
{
}

RDoubleValidator::RDoubleValidator(QObject* parent, double bottom, double top, int digits, bool bottomInclusive,
                                   bool topInclusive, const char* name)
    : RValidator(parent, name)
    , m_bottom(bottom)
    , m_top(top)
    , m_digits(digits)
    , m_bottomInclusive(bottomInclusive)
    , m_topInclusive(topInclusive)
{
}

void RDoubleValidator::setRange(double bottom, double top, int digits, bool bottomInclusive, bool topInclusive)
{
    setBottom(bottom, bottomInclusive);
    setTop(top, topInclusive);
    m_digits = digits;
}

void RDoubleValidator::setTop(double top, bool inclusive)
{
    m_top = top;
    m_topInclusive = inclusive;
}

void RDoubleValidator::setBottom(double bottom, bool inclusive)
{
    m_bottom = bottom;
    m_bottomInclusive = inclusive;
}

QValidator::State RDoubleValidator::validate(QString& text, int& pos) const
{
    if (text.isEmpty())
        return Intermediate;
    TrimAtWhiteSpace(text, pos);
    // Typing the exponent first ('e5') means a power of ten.
    if (!text.isEmpty() && QStringLiteral("DdEe").contains(text.at(0))) {
        // The cursor moves with its text: "e5" becomes "1e5" and position 2 becomes 3.
        text.prepend(QLatin1Char('1'));
        ++pos;
    }
    InsertAutomaticMinus(text, pos, m_top, m_topInclusive);
    if (m_bottom >= 0 && text.startsWith(QLatin1Char('-'))) {
        Beep();
        return Invalid;
    }
    static const QRegularExpression number(QStringLiteral("^-?[0-9]*\\.?[0-9]*[dDeE]?-?[0-9]*$"));
    if (!number.match(text).hasMatch()) {
        Beep();
        return Invalid;
    }
    if (m_digits > 0) {
        static const QRegularExpression decimals(QStringLiteral("\\.[0-9]*"));
        const QRegularExpressionMatch match = decimals.match(text);
        // The captured length includes the point, hence the minus 1: with a limit of 2, "1.234"
        // captures ".234" and its 3 decimals are refused.
        if (match.hasMatch() && match.capturedLength() - 1 > m_digits) {
            Beep();
            return Invalid;
        }
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        return Intermediate;
    // Out of range is not Invalid: with a bottom of 10, "1" may still grow into "15".
    return InRange(value, m_bottom, m_top, m_bottomInclusive, m_topInclusive) ? Acceptable : Intermediate;
}

QString RDoubleValidator::Message() const
{
    // Six significant digits show a bound of 1234567 as 1.23457e+06. lowest() is the most negative
    // double, whereas min() is a tiny positive one.
    QString message = QStringLiteral("Text must be a Valid Number")
                      + BoundLines(QString::number(m_bottom, 'g', 6), m_bottomInclusive,
                                   m_bottom != std::numeric_limits<double>::lowest(), QString::number(m_top, 'g', 6),
                                   m_topInclusive, m_top != std::numeric_limits<double>::max());
    if (m_digits != 0)
        message += QStringLiteral("\nWith no more than %1 digits of precision").arg(m_digits);
    return message;
}
