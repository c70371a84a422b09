#ifndef VELORIX_UTILS_VALIDATORS_ELEMENTVALIDATOR_H
#define VELORIX_UTILS_VALIDATORS_ELEMENTVALIDATOR_H

#include "utils/validators/validator.h"

#include <QStringList>

// Accepts an element symbol of the element table (letter case counts, so that
// a symbol being typed is not taken for a finished one) or, through fixup, an
// element number from 1 to 115, which becomes its symbol. The translation
// vector is not an element here.
class RElementValidator : public RValidator
{
    Q_OBJECT

public:
    explicit RElementValidator(QObject* parent = nullptr, const char* name = nullptr);

    State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;
    QString Message() const override;

    // Further texts the owner accepts as they are (such as "All").
    QStringList extraTexts;
};

#endif
