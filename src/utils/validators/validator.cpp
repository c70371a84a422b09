/*
 * Holds what the derived validators share: the object name, the clean-up of the typed text and the
 * bound lines of their messages.
 */
#include "utils/validators/validator.h"

RValidator::RValidator(QObject* parent, const char* name)
    : QValidator(parent)
{
    setObjectName(QLatin1String(name));
}

void RValidator::TrimAtWhiteSpace(QString& text, int& pos)
{
    int leading = 0;
    while (leading < text.size() && text.at(leading).isSpace())
        ++leading;
    if (leading > 0) {
        text.remove(0, leading);
        pos = qMax(0, pos - leading);
    }
    // Runs after the leading blanks are gone, or it would cut the text to nothing. "  12 3" with
    // the cursor at 6 becomes "12 3" with 4, then "12" with 2.
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).isSpace()) {
            text.truncate(i);
            pos = qMin(pos, text.size());
            break;
        }
    }
}

QString RValidator::BoundLines(const QString& bottom, bool bottomInclusive, bool hasBottom, const QString& top,
                               bool topInclusive, bool hasTop)
{
    QString lines;
    if (hasBottom)
        lines += QStringLiteral("\nGreater than ") + (bottomInclusive ? QStringLiteral("or Equal to ") : QString())
                 + bottom;
    if (hasTop)
        lines += QStringLiteral("\nLess than ") + (topInclusive ? QStringLiteral("or Equal to ") : QString()) + top;
    return lines;
}
