#ifndef VELORIX_UTILS_VALIDATORS_INTLISTVALIDATOR_H
#define VELORIX_UTILS_VALIDATORS_INTLISTVALIDATOR_H

#include "utils/validators/validator.h"

#include <limits>

// Accepts a list of whole numbers and ranges ("1,3,5-8") whose first and last
// numbers lie within the bounds. It never answers Intermediate.
class TIntListValidator : public RValidator
{
    Q_OBJECT

public:
    explicit TIntListValidator(QObject* parent = nullptr, const char* name = nullptr);
    TIntListValidator(QObject* parent, int bottom, int top, bool bottomInclusive, bool topInclusive,
                      const char* name = nullptr);

    void setRange(int bottom, int top, bool bottomInclusive, bool topInclusive);

    State validate(QString& text, int& pos) const override;
    QString Message() const override;

private:
    int m_bottom = 1;
    int m_top = std::numeric_limits<int>::max();
    bool m_bottomInclusive = true;
    bool m_topInclusive = false;
};

#endif
