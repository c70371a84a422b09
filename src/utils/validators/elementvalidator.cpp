/*
 * Checks a typed atomic symbol or number against the element table. A symbol is Acceptable at
 * once, while a number in range stays Intermediate: the line edit can then offer it to fixup,
 * which puts the symbol in its place.
 */
#include "utils/validators/elementvalidator.h"

#include "rbuilder/atoms/element.h"
#include "utils/core/beep.h"

namespace {

constexpr int LastAcceptedElement = LastOpenValenceElement; // 115

// The element number whose symbol is exactly text; a text that starts with
// "du" in either case names the dummy atom; 0 for anything else.
int ElementOfSymbol(const QString& text)
{
    // Starting at 1 keeps index 0 free to mean no match.
    for (int number = 1; number < ElementTableSize; ++number)
        if (text == QLatin1String(ElementTable[number].symbol))
            return number;
    if (text.startsWith(QLatin1String("du"), Qt::CaseInsensitive))
        return DummyAtomElement;
    return 0;
}

} // namespace

RElementValidator::RElementValidator(QObject* parent, const char* name)
    : RValidator(parent, name)
{
}

QValidator::State RElementValidator::validate(QString& text, int& pos) const
{
    if (text.isEmpty())
        return Intermediate;
    TrimAtWhiteSpace(text, pos);
    // Compared after the cut at white space, so an extra text must hold none to match.
    if (extraTexts.contains(text))
        return Acceptable;
    bool isNumber = false;
    const int number = text.toInt(&isNumber, 10);
    if (isNumber) {
        if (number >= 1 && number <= LastAcceptedElement)
            return Intermediate; // fixup turns it into the symbol
        Beep();
        return Invalid;
    }
    // Tested only after the number branch, since 115 has three characters.
    if (text.size() > 2)
        return Invalid;
    const int element = ElementOfSymbol(text);
    if (element >= 1 && element <= LastAcceptedElement)
        return Acceptable;
    // A lone character may be the start of a symbol, as "A" is of "Al".
    if (text.size() == 1)
        return Intermediate;
    Beep();
    return Invalid;
}

void RElementValidator::fixup(QString& text) const
{
    bool isNumber = false;
    const int number = text.toInt(&isNumber, 10);
    if (isNumber && number >= 1 && number <= LastAcceptedElement)
        text = QLatin1String(ElementRecord(number).symbol);
}

QString RElementValidator::Message() const
{
    return QStringLiteral("Text must be a Valid Element\n(Atomic Symbol or Number)");
}
