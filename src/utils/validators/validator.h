#ifndef VELORIX_UTILS_VALIDATORS_VALIDATOR_H
#define VELORIX_UTILS_VALIDATORS_VALIDATOR_H

#include <QString>
#include <QValidator>

// The base of the program's validators: a toolkit validator that can also
// explain, in a text shown to the user, what it accepts. The field it checks
// owns it through the object tree.
class RValidator : public QValidator
{
    Q_OBJECT

public:
    explicit RValidator(QObject* parent = nullptr, const char* name = nullptr);

    // The explanation shown when an entry is rejected, built afresh each time.
    virtual QString Message() const = 0;

protected:
    // Leading white space goes (the cursor follows it left), and the text is
    // cut at the first white space left in it.
    static void TrimAtWhiteSpace(QString& text, int& pos);
    // When no value at or above 0 can pass, a typed leading digit gets a minus
    // sign in front.
    template <typename Number>
    static void InsertAutomaticMinus(QString& text, int& pos, Number top, bool topInclusive)
    {
        if ((top < 0 || (top == 0 && !topInclusive)) && !text.isEmpty() && text.at(0).isDigit()) {
            text.prepend(QLatin1Char('-'));
            ++pos;
        }
    }
    template <typename Number>
    static bool InRange(Number value, Number bottom, Number top, bool bottomInclusive, bool topInclusive)
    {
        const bool aboveBottom = bottomInclusive ? value >= bottom : value > bottom;
        const bool belowTop = topInclusive ? value <= top : value < top;
        return aboveBottom && belowTop;
    }
    // The bound lines of a range message; each line only for a bound that is
    // not the type's own limit.
    static QString BoundLines(const QString& bottom, bool bottomInclusive, bool hasBottom, const QString& top,
                              bool topInclusive, bool hasTop);
};

#endif
