#ifndef VELORIX_UTILS_VALIDATORS_DOUBLEVALIDATOR_H
#define VELORIX_UTILS_VALIDATORS_DOUBLEVALIDATOR_H

#include "utils/validators/validator.h"

#include <limits>

// Accepts a real number within a range, written with an optional exponent
// letter (E, e, D or d; an exponent with "+" is refused), with at most a given
// number of digits after the decimal point.
class RDoubleValidator : public RValidator
{
    Q_OBJECT

public:
    explicit RDoubleValidator(QObject* parent = nullptr, const char* name = nullptr);
    RDoubleValidator(QObject* parent, double bottom, double top, int digits = 0, bool bottomInclusive = true,
                     bool topInclusive = true, const char* name = nullptr);

    void setRange(double bottom, double top, int digits, bool bottomInclusive, bool topInclusive);
    void setTop(double top, bool inclusive);
    void setBottom(double bottom, bool inclusive);
    void setDigits(int digits) { m_digits = digits; }
    double bottom() const { return m_bottom; }
    double top() const { return m_top; }
    int digits() const { return m_digits; }

    State validate(QString& text, int& pos) const override;
    QString Message() const override;

private:
    double m_bottom = std::numeric_limits<double>::lowest();
    double m_top = std::numeric_limits<double>::max();
    int m_digits = 0; // 0 = any number of decimals
    bool m_bottomInclusive = true;
    bool m_topInclusive = true;
};

#endif
