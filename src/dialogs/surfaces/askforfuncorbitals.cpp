// The function chooser's orbital field: the text each orbital type writes,
// the check of what the user typed, and the numbers handed out. Beta
// orbital k is orbital count + k, so both spins share one numbering.

#include "dialogs/surfaces/askforfunc.h"

#include "utils/core/messagebox.h"
#include "utils/math/intvectorutil.h"
#include "utils/text/textlist.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <algorithm>

namespace {

QStringList OrbitalParts(const QString& text)
{
    QStringList parts;
    SplitAtSeparators(text, parts, {QStringLiteral(" "), QStringLiteral(",")});
    return parts;
}

// Digits only, so that signs, blanks and exponents never pass as a number.
bool ReadOrbitalNumber(const QString& text, int count, int* number)
{
    // The empty test is needed because all_of holds for an empty text.
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        return false;
    bool ok = false;
    *number = text.toInt(&ok);
    // The range test refuses 0 and numbers past the last orbital; ok is false when the digits
    // overflow an int. Callers must go by the result, since the number may have been written even
    // on failure.
    return ok && *number >= 1 && *number <= count;
}

// One part of the field: a number, or with ranges "a-b" in either order.
bool ReadOrbitalPart(const QString& part, int count, bool ranges, int* low, int* high)
{
    if (!part.contains(QLatin1Char('-'))) {
        if (!ReadOrbitalNumber(part, count, low))
            return false;
        *high = *low;
        return true;
    }
    // A range needs exactly two ends that are both valid numbers. "7-3" becomes 3 to 7, while "-5"
    // fails on its empty first end and "1-2-3" on its third part.
    const QStringList ends = part.split(QLatin1Char('-'));
    int first = 0;
    int last = 0;
    if (!ranges || ends.size() != 2 || !ReadOrbitalNumber(ends[0], count, &first)
        || !ReadOrbitalNumber(ends[1], count, &last))
        return false;
    *low = std::min(first, last);
    *high = std::max(first, last);
    return true;
}

// Expects sorted numbers without duplicates; then the size and the two ends prove there is no gap.
// For 3 to 5 only {3, 4, 5} fits. The first test also keeps front() off an empty vector: with
// nothing occupied the run would be 1 to 0, whose length of 0 matches an empty list.
bool IsRun(const std::vector<int>& numbers, int first, int last)
{
    return last >= first && int(numbers.size()) == last - first + 1 && numbers.front() == first
        && numbers.back() == last;
}

} // namespace

bool CAskForFunc::IsBeta() const
{
    return m_SpinCombo->currentIndex() == 1;
}

void CAskForFunc::SetOrbitalText(const QString& text)
{
    m_OrbitalField->setText(text);
    m_OrbitalField->setLastAcceptedText(text);
}

// Writes the numbers of the chosen spin without the beta offset, which is added when numbers are
// handed out. With 5 occupied of 20, the types give "5", "6", "5,6", "1-5", "6-20" and "1-20".
// Other keeps the text and moves the focus there for typing.
void CAskForFunc::OrbitalTypeSlot()
{
    const int occupied = IsBeta() ? m_BetaOccupied : m_AlphaOccupied;
    const int count = m_OrbitalCount;
    switch (m_OrbitalTypeCombo->currentIndex()) {
    case Homo:
        SetOrbitalText(QString::asprintf("%d", occupied));
        break;
    case Lumo:
        SetOrbitalText(QString::asprintf("%d", occupied + 1));
        break;
    case HomoLumo:
        SetOrbitalText(QString::asprintf("%d,%d", occupied, occupied + 1));
        break;
    case Occupied:
        SetOrbitalText(QString::asprintf("%d-%d", 1, occupied));
        break;
    case Virtual:
        SetOrbitalText(QString::asprintf("%d-%d", occupied + 1, count));
        break;
    case AllOrbitals:
        SetOrbitalText(QString::asprintf("%d-%d", 1, count));
        break;
    default:
        m_OrbitalField->setFocus();
        break;
    }
}

void CAskForFunc::SpinTypeSlot()
{
    OrbitalTypeSlot();
}

// The check comes first, so the type is matched against the text that remains after a bad entry
// has been replaced.
void CAskForFunc::OrbitalSlot()
{
    CheckOrbitalText(true);
    MatchOrbitalType();
}

// A field without any parts passes, so callers must cope with an empty result. A bad part replaces
// the whole text with "1", not just that part.
bool CAskForFunc::CheckOrbitalText(bool warn)
{
    const QStringList parts = OrbitalParts(m_OrbitalField->text());
    QString caption;
    QString message;
    if (!m_MultipleOrbitals && parts.size() >= 2) {
        caption = QStringLiteral("Orbital Number");
        message = QStringLiteral("Invalid orbital number entry");
    } else {
        for (const QString& part : parts) {
            int low = 0;
            int high = 0;
            if (!ReadOrbitalPart(part, m_OrbitalCount, m_MultipleOrbitals, &low, &high)) {
                caption = QStringLiteral("Orbital Number(s)");
                message = QStringLiteral("Invalid orbital number(s) entry");
                break;
            }
        }
    }
    if (message.isEmpty())
        return true;
    // The field and type are reset before the warning, so the bad text is already gone when the
    // message appears.
    m_OrbitalTypeCombo->setCurrentIndex(Other);
    SetOrbitalText(QStringLiteral("1"));
    if (warn)
        report_warning_mb(caption, message, 1);
    return false;
}

QString CAskForFunc::OrbitalList(std::vector<int>* list)
{
    CheckOrbitalText(true);
    // Typed numbers are checked against one spin's count and only then shifted. With 20 orbitals,
    // "3-5,4" for beta gives 23, 24 and 25.
    const int offset = IsBeta() ? m_OrbitalCount : 0;
    std::vector<int> numbers;
    for (const QString& part : OrbitalParts(m_OrbitalField->text())) {
        int low = 0;
        int high = 0;
        if (!ReadOrbitalPart(part, m_OrbitalCount, m_MultipleOrbitals, &low, &high))
            continue;
        for (int number = low; number <= high; ++number)
            numbers.push_back(number + offset);
    }
    // Overlapping parts may name an orbital twice. IsRun needs the distinct, ascending list made
    // here.
    RemoveDuplicates(numbers);
    std::sort(numbers.begin(), numbers.end());
    if (list)
        *list = numbers;
    return IntVectorToString(numbers, CommaSeparator, true);
}

int CAskForFunc::OrbitalNumber()
{
    CheckOrbitalText(true);
    // Read as the check reads it, so that "3," is orbital 3 as the type combo
    // says. Only a number moves to the beta set: a field without one stays 0,
    // so an empty field never asks for alpha orbital N.
    const QStringList parts = OrbitalParts(m_OrbitalField->text());
    int number = 0;
    if (parts.size() != 1 || !ReadOrbitalNumber(parts.front(), m_OrbitalCount, &number))
        return 0;
    return IsBeta() ? number + m_OrbitalCount : number;
}

// Compares in the shared numbering, so the HOMO and the run limits carry the same offset as the
// list. With 20 orbitals and 4 beta occupied, a beta entry of "4" becomes 24 and matches the HOMO.
// The order of the tests settles ties: with one occupied orbital, "1" is both HOMO and the whole
// occupied run, and HOMO wins.
void CAskForFunc::MatchOrbitalType()
{
    std::vector<int> numbers;
    OrbitalList(&numbers);
    const int offset = IsBeta() ? m_OrbitalCount : 0;
    const int homo = offset + (IsBeta() ? m_BetaOccupied : m_AlphaOccupied);
    // Orbital numbers start at 1, so 0 can mark a list that does not hold exactly one.
    const int single = numbers.size() == 1 ? numbers.front() : 0;
    int type = Other;
    if (single != 0 && single == homo)
        type = Homo;
    else if (single != 0 && single == homo + 1)
        type = Lumo;
    else if (numbers == std::vector<int>{homo, homo + 1})
        type = HomoLumo;
    else if (IsRun(numbers, offset + 1, homo))
        type = Occupied;
    else if (IsRun(numbers, homo + 1, offset + m_OrbitalCount))
        type = Virtual;
    else if (IsRun(numbers, offset + 1, offset + m_OrbitalCount))
        type = AllOrbitals;
    m_OrbitalTypeCombo->setCurrentIndex(type);
}
