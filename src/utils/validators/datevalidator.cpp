/*
 * Checks typed dates against a format and turns them into dates and back into text. The
 * constructors call setFormat, which cuts the format into literal pieces, builds the expression
 * that reads it and records the kind of field at each place. readDate then does the reading for
 * validate, fixup and dateFromText; of these only fixup has short years completed. formatDate
 * joins the same pieces and fields again, so it writes what the format describes.
 */
#include "utils/validators/datevalidator.h"

#include "utils/core/beep.h"
#include "utils/core/trace.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Must itself pass the test in setFormat, which calls itself with this text after a bad format; a
// default that failed there would recurse without end.
const QString DefaultDateFormat = QStringLiteral("%m/%d/%y");

QString EscapeForPattern(QString text)
{
    // The backslash goes first: done later, it would double the backslashes put before the other
    // characters.
    text.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    for (const char* special : {".", "^", "$", "[", "]", "*", "+", "?"})
        text.replace(QLatin1String(special), QLatin1Char('\\') + QLatin1String(special));
    return text;
}

} // namespace

RDateValidator::RDateValidator(QObject* parent, const char* name)
    : RDateValidator(parent, DefaultDateFormat, name)
{
}

RDateValidator::RDateValidator(QObject* parent, const QString& format, const char* name)
    : RValidator(parent, name)
    , m_defaultDate(QDate::currentDate())
{
    setFormat(format);
}

void RDateValidator::setFormat(const QString& format)
{
    const int years = format.count(QLatin1String("%y"));
    const int months = format.count(QLatin1String("%m"));
    const int days = format.count(QLatin1String("%d"));
    // With the fields made alike, one split finds the literal pieces: n fields give n + 1 pieces,
    // so "%m/%d/%y" gives "", "/", "/" and "".
    QString fieldsAlike = format;
    fieldsAlike.replace(QLatin1String("%m"), QLatin1String("%d")).replace(QLatin1String("%y"), QLatin1String("%d"));
    const QStringList pieces = fieldsAlike.split(QStringLiteral("%d"), Qt::KeepEmptyParts);

    // Two pieces mean a single field. Only the inner pieces must have text, to mark where one
    // field ends and the next begins; the first and last may be empty.
    bool bad = format.isEmpty() || pieces.size() == 2 || years > 1 || months > 1 || days > 1;
    for (int i = 1; i + 1 < pieces.size(); ++i)
        bad = bad || pieces.at(i).isEmpty();
    if (bad) {
        qCDebug(VelorixTrace, "[%s] RDateValidator::setFormat(%s) bad format. Using default.",
            qUtf8Printable(objectName()), qUtf8Printable(format));
        setFormat(DefaultDateFormat);
        return;
    }
    m_separators = pieces;

    // Escaping leaves percent signs alone, so the field marks can still be replaced afterwards.
    // Their digits are optional, which lets a half-typed "3//" match.
    const QString escaped = EscapeForPattern(format);
    QString pattern = escaped;
    pattern.replace(QLatin1String("%y"), QLatin1String("\\d?\\d?\\d?\\d?"));
    pattern.replace(QLatin1String("%m"), QLatin1String("\\d?\\d?")).replace(QLatin1String("%d"), QLatin1String("\\d?\\d?"));
    m_pattern = QLatin1Char('^') + pattern + QLatin1Char('$');
    QString reader = escaped;
    reader.replace(QLatin1String("%y"), QLatin1String("(\\d?\\d?\\d?\\d?)"));
    reader.replace(QLatin1String("%m"), QLatin1String("(\\d?\\d?)")).replace(QLatin1String("%d"), QLatin1String("(\\d?\\d?)"));
    m_fieldReader.setPattern(QLatin1Char('^') + reader + QLatin1Char('$'));

    // The fields in the order in which the format writes them.
    std::vector<std::pair<int, FieldKind>> order;
    for (const auto& field : {std::make_pair("%y", YearField), std::make_pair("%m", MonthField),
                              std::make_pair("%d", DayField)}) {
        const int at = format.indexOf(QLatin1String(field.first));
        if (at >= 0)
            order.emplace_back(at, field.second);
    }
    // Pairs sort by position first, so "%d.%m.%y" gives day, month, year.
    std::sort(order.begin(), order.end());
    m_yearIndex = m_monthIndex = m_dayIndex = -1;
    for (int i = 0; i < 3; ++i) {
        m_fieldKinds[i] = i < int(order.size()) ? order[i].second : NoField;
        if (m_fieldKinds[i] == YearField)
            m_yearIndex = i;
        else if (m_fieldKinds[i] == MonthField)
            m_monthIndex = i;
        else if (m_fieldKinds[i] == DayField)
            m_dayIndex = i;
    }

    m_displayFormat = format;
    m_displayFormat.replace(QLatin1String("%y"), QLatin1String("yyyy"))
        .replace(QLatin1String("%m"), QLatin1String("mm"))
        .replace(QLatin1String("%d"), QLatin1String("dd"));
}

QString RDateValidator::formatDate(const QDate& date) const
{
    QString text;
    for (int i = 0; i < m_separators.size(); ++i) {
        text += m_separators.at(i);
        if (i + 1 == m_separators.size())
            break;
        switch (i < 3 ? m_fieldKinds[i] : NoField) {
        case YearField: text += QString::number(date.year()); break;
        case MonthField: text += QString::number(date.month()); break;
        case DayField: text += QString::number(date.day()); break;
        case NoField: break;
        }
    }
    return text;
}

QValidator::State RDateValidator::readDate(QString& text, bool completeYear, QDate& date) const
{
    date = QDate();
    // Empty text counts as the default date, which is also written into the caller's string.
    if (text.isEmpty()) {
        text = formatDate(m_defaultDate);
        date = m_defaultDate;
        return Acceptable;
    }
    const QRegularExpressionMatch match = m_fieldReader.match(text);
    if (!match.hasMatch()) {
        Beep();
        return Invalid;
    }
    // Indexed by FieldKind, so the enum values 0 to 2 must match this order. A field left empty
    // keeps its default here, but toInt fails on it and badField then prevents Acceptable.
    int parts[3] = {m_defaultDate.year(), m_defaultDate.month(), m_defaultDate.day()};
    bool badField = false;
    for (int i = 0; i < 3 && m_fieldKinds[i] != NoField; ++i) {
        bool ok = false;
        const int value = match.captured(i + 1).toInt(&ok, 10);
        if (ok)
            parts[m_fieldKinds[i]] = value;
        else
            badField = true;
    }
    int& year = parts[YearField];
    const int month = parts[MonthField];
    const int day = parts[DayField];
    // With a default date in 2024, 2024 / 100 * 100 is 2000, so 24 becomes 2024.
    if (completeYear && year < 100)
        year += m_defaultDate.year() / 100 * 100;
    if (!QDate::isValid(year, month, day)) {
        // 29 February of year 2 is no date, but it is one in a leap default year, so typing may go
        // on.
        if (QDate::isValid(m_defaultDate.year(), month, day))
            return Intermediate; // the year is still being typed
        Beep();
        return Invalid;
    }
    if (year < 100 || badField)
        return Intermediate;
    if (!date.setDate(year, month, day))
        return Invalid;
    // Left to fixup, since during validate it would change the text while the user types.
    if (completeYear)
        text = formatDate(date);
    return Acceptable;
}

QValidator::State RDateValidator::validate(QString& text, int&) const
{
    QDate date;
    return readDate(text, false, date);
}

void RDateValidator::fixup(QString& text) const
{
    QString completed = text;
    QDate date;
    if (readDate(completed, true, date) == Acceptable)
        text = completed;
}

QDate RDateValidator::dateFromText(const QString& text, bool& ok) const
{
    // The copy takes the default date that readDate writes for empty text; ok is then true. A
    // two-digit year is not completed here, so "3/5/24" yields a null date.
    QString copy = text;
    QDate date;
    ok = readDate(copy, false, date) == Acceptable;
    return ok ? date : QDate();
}

QString RDateValidator::Message() const
{
    return QStringLiteral("Text must be a Valid Date\nFormat:  \"%1\"\nExample:  %2")
        .arg(m_displayFormat, formatDate(QDate::currentDate()));
}
