#ifndef VELORIX_UTILS_VALIDATORS_DATEVALIDATOR_H
#define VELORIX_UTILS_VALIDATORS_DATEVALIDATOR_H

#include "utils/validators/validator.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>

// Accepts a date written in a format of "%y", "%m" and "%d" fields with
// literal text around them ("%m/%d/%y" by default). Missing parts come from
// the date on which the validator was made; fixup completes a two-digit year
// with that date's century.
class RDateValidator : public RValidator
{
    Q_OBJECT

public:
    explicit RDateValidator(QObject* parent = nullptr, const char* name = nullptr);
    RDateValidator(QObject* parent, const QString& format, const char* name = nullptr);

    // A bad format (no or one field, two fields side by side, a field twice)
    // is reported on the debug output and replaced by the default.
    void setFormat(const QString& format);
    QString formatDate(const QDate& date) const;
    // The date of text; ok tells whether the text is Acceptable, and the date
    // is null when it is not.
    QDate dateFromText(const QString& text, bool& ok) const;

    QString displayFormat() const { return m_displayFormat; }
    QString pattern() const { return m_pattern; }

    State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;
    QString Message() const override;

private:
    enum FieldKind { NoField = -1, YearField = 0, MonthField = 1, DayField = 2 };

    State readDate(QString& text, bool completeYear, QDate& date) const;

    QStringList m_separators;
    QString m_pattern;
    QRegularExpression m_fieldReader; // the pattern with each field captured
    QString m_displayFormat;
    QDate m_defaultDate;
    int m_yearIndex = -1;
    int m_monthIndex = -1;
    int m_dayIndex = -1;
    int m_fieldKinds[3] = {NoField, NoField, NoField};
};

#endif
