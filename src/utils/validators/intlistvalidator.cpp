#include "utils/validators/intlistvalidator.h"

#include "utils/text/textlist.h"

TIntListValidator::TIntListValidator(QObject* parent, const char* name)
    : RValidator(parent, name)
{
}

TIntListValidator::TIntListValidator(QObject* parent, int bottom, int top, bool bottomInclusive,
                                     bool topInclusive, const char* name)
    : RValidator(parent, name)
    , m_bottom(bottom)
    , m_top(top)
    , m_bottomInclusive(bottomInclusive)
    , m_topInclusive(topInclusive)
{
}

void TIntListValidator::setRange(int bottom, int top, bool bottomInclusive, bool topInclusive)
{
    m_bottom = bottom;
    m_top = top;
    m_bottomInclusive = bottomInclusive;
    m_topInclusive = topInclusive;
}

QValidator::State TIntListValidator::validate(QString& text, int&) const
{
    // Read without expanding ranges: every keystroke is checked, and a typed
    // range may stand for billions of numbers.
    IntListExtent extent;
    if (!ReadIntListExtent(text, ListSeparators, extent))
        return Invalid;
    if (extent.count == 0)
        return Acceptable;
    // The list reads in ascending order within each range, so the ends are
    // what the bounds are checked on.
    const int first = extent.first;
    const int last = extent.last;
    const bool firstPasses = m_bottomInclusive ? first >= m_bottom : first > m_bottom;
    const bool lastPasses = m_topInclusive ? last <= m_top : last < m_top;
    return firstPasses && lastPasses ? Acceptable : Invalid;
}

QString TIntListValidator::Message() const
{
    return QStringLiteral("Comma-separated and/or space-separated list of integers and/or integer ranges.  "
                          "For example:  1,3,5-8,11,13-20");
}
