/*
 * Checks whole numbers, memory sizes and times against one pair of bounds. Each validate hands
 * validateWith two patterns and a converter; it trims the text, matches it, converts it and
 * compares the result with the bounds, so memory texts are judged in bytes and times in seconds. A
 * converter reports failure through ok, and its return value counts only while ok is true.
 */
#include "utils/validators/intvalidator.h"

#include "utils/core/beep.h"

#include <QRegularExpression>

namespace {

// The scaled count, refused when it leaves the 32-bit range: a huge memory or
// time text must never wrap round into a small accepted value.
int CheckedScale(qint64 number, qint64 factor, bool& ok)
{
    const qint64 scaled = number * factor;
    if (scaled < std::numeric_limits<int>::min() || scaled > std::numeric_limits<int>::max()) {
        // 3gb is 3000000000 bytes, above 2147483647, so it ends here; the 0 is a filler that
        // callers must not use.
        ok = false;
        return 0;
    }
    return int(scaled);
}

} // namespace

RIntValidator::RIntValidator(QObject* parent, const char* name)
    : RValidator(parent, name)
{
}

RIntValidator::RIntValidator(QObject* parent, int bottom, int top, bool bottomInclusive, bool topInclusive,
                             const char* name)
    : RValidator(parent, name)
    , m_bottom(bottom)
    , m_top(top)
    , m_bottomInclusive(bottomInclusive)
    , m_topInclusive(topInclusive)
{
}

void RIntValidator::setRange(int bottom, int top, bool bottomInclusive, bool topInclusive)
{
    setBottom(bottom, bottomInclusive);
    setTop(top, topInclusive);
}

void RIntValidator::setTop(int top, bool inclusive)
{
    m_top = top;
    m_topInclusive = inclusive;
}

void RIntValidator::setBottom(int bottom, bool inclusive)
{
    m_bottom = bottom;
    m_bottomInclusive = inclusive;
}

// A text that matches the pattern but lies outside the bounds is Intermediate, not Invalid,
// because more typing may bring it in: with a bottom of 10, "1" has to be let through on the way
// to "12".
QValidator::State RIntValidator::validateWith(QString& text, int& pos, const QString& signedPattern,
                                              const QString& unsignedPattern,
                                              const std::function<int(const QString&, bool&)>& convert) const
{
    if (text.isEmpty())
        return Intermediate;
    TrimAtWhiteSpace(text, pos);
    // Needs the trimmed text, as it looks at the first character, and must come before the match:
    // with a top of -1, "5" is matched as "-5".
    InsertAutomaticMinus(text, pos, m_top, m_topInclusive);
    const bool negativeCanPass = m_bottom < -1 || (m_bottom == -1 && m_bottomInclusive);
    const QRegularExpression pattern(negativeCanPass ? signedPattern : unsignedPattern);
    if (!pattern.match(text).hasMatch()) {
        Beep();
        return Invalid;
    }
    bool ok = false;
    const int value = convert(text, ok);
    // A lone "-" matches the signed pattern but is no number yet.
    if (!ok)
        return Intermediate;
    return InRange(value, m_bottom, m_top, m_bottomInclusive, m_topInclusive) ? Acceptable : Intermediate;
}

QValidator::State RIntValidator::validate(QString& text, int& pos) const
{
    return validateWith(text, pos, QStringLiteral("^-?[0-9]*$"), QStringLiteral("^[0-9]*$"),
                        [](const QString& number, bool& ok) { return number.toInt(&ok, 10); });
}

QString RIntValidator::Message() const
{
    return QStringLiteral("Text must be a Valid Integer")
           + BoundLines(QString::number(m_bottom), m_bottomInclusive, m_bottom != std::numeric_limits<int>::min(),
                        QString::number(m_top), m_topInclusive, m_top != std::numeric_limits<int>::max());
}

QValidator::State RIntStarValidator::validate(QString& text, int& pos) const
{
    // Tested before the base class, which would trim the blank away and refuse "*" and "?".
    if (text.isEmpty() || text == QLatin1String("*") || text == QLatin1String("?") || text == QLatin1String(" "))
        return Acceptable;
    return RIntValidator::validate(text, pos);
}

QString RIntStarValidator::Message() const
{
    return RIntValidator::Message() + QStringLiteral(" or a *, ?, or space.");
}

QValidator::State RMemValidator::validate(QString& text, int& pos) const
{
    return validateWith(text, pos, QStringLiteral("^-?[0-9]*[kmgKMG][bwBW]?$"),
                        QStringLiteral("^[0-9]*[kmgKMG][bwBW]?$"), MemStringToBytes);
}

QString RMemValidator::Message() const
{
    return RIntValidator::Message() + QStringLiteral("\nFollowed by 'kb', 'mb', 'gb', 'kw', 'mw', or 'gw'.");
}

QValidator::State RTimeValidator::validate(QString& text, int& pos) const
{
    return validateWith(text, pos, QStringLiteral("^-?[0-9]*[smhdSMHD]?$"), QStringLiteral("^[0-9]*[smhdSMHD]?$"),
                        TimeStringToSeconds);
}

QString RTimeValidator::Message() const
{
    return RIntValidator::Message() + QStringLiteral("\nFollowed by 's', 'm', 'h', or 'd'.");
}

int MemStringToBytes(const QString& text, bool& ok)
{
    const auto has = [&text](const char* unit) { return text.contains(QLatin1String(unit), Qt::CaseInsensitive); };
    QString number = text;
    // Letters go wherever they stand, so "1k2" would read as 12; it is the pattern in
    // RMemValidator that fixes their place.
    number.remove(QRegularExpression(QStringLiteral("[kmgbwKMGBW]")));
    const int value = number.toInt(&ok, 10);
    if (!ok)
        return value;
    qint64 factor = 1;
    bool words = false;
    if (has("kb") || has("kw")) {
        factor = 1000;
        words = has("kw");
    } else if (has("mb") || has("mw")) {
        factor = 1000000;
        words = has("mw");
    } else if (has("gb") || has("gw")) {
        factor = 1000000000;
        words = has("gw");
    }
    // 2kw gives 2 * 1000 * 8 = 16000. With gw the factor alone is 8000000000, more than an int
    // holds, hence the qint64.
    if (words)
        factor *= 8;
    return CheckedScale(value, factor, ok);
}

int TimeStringToSeconds(const QString& text, bool& ok)
{
    const auto has = [&text](char unit) { return text.contains(QLatin1Char(unit), Qt::CaseInsensitive); };
    QString number = text;
    number.remove(QRegularExpression(QStringLiteral("[smhdSMHD]")));
    const int value = number.toInt(&ok, 10);
    if (!ok)
        return value;
    qint64 factor = 1;
    // No unit and "s" both keep the factor 1. 24855d is 2147472000 seconds and still fits; 24856d
    // does not and clears ok.
    if (!has('s')) {
        if (has('m'))
            factor = 60;
        else if (has('h'))
            factor = 3600;
        else if (has('d'))
            factor = 86400;
    }
    return CheckedScale(value, factor, ok);
}
