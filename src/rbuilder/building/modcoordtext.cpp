// The coordinate's text forms: its line of the engine input's redundant
// coordinate section (written and parsed), its validation message and its
// description in words.
#include "rbuilder/building/modcoord.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/molecule/molecule.h"

#include <cmath>

namespace {

// A number of the input line: C locale, finite.
bool ReadCoordinate(const QString& token, double& value)
{
    bool ok = false;
    const double read = token.toDouble(&ok);
    if (!ok || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

// Six decimals and no exponent, for the engine input line. Shortest serves the description in
// words, where 1234567 may become 1.23457e+06.
QString Fixed(double value)
{
    return QString::number(value, 'f', 6);
}

QString Shortest(double value)
{
    return QString::number(value, 'g', 6);
}

// One value stands bare, as in 1.5; several are put in parentheses, as in (0, 0, 1.5).
QString FormatValueList(const double* values, int count)
{
    if (count <= 0)
        return QString();
    if (count == 1)
        return Shortest(values[0]);
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts << Shortest(values[i]);
    return QLatin1Char('(') + parts.join(QLatin1String(", ")) + QLatin1Char(')');
}

// Reads up to count limit values from the tokens at next; the end of the
// line ends reading, anything but a number fails.
bool ReadLimits(const QStringList& tokens, int& next, int count, double* limits, bool& hasLimits)
{
    // next moves only past tokens that were read, so on failure it still points at the offending
    // one. If the line ends early, the remaining limits keep their earlier contents, yet hasLimits
    // is true once a single value was read.
    for (int i = 0; i < count && next < tokens.size(); ++i, ++next) {
        if (!ReadCoordinate(tokens[next], limits[i]))
            return false;
        hasLimits = true;
    }
    return true;
}

} // namespace

// Positive tags up to the replica count go through the numbering map, so the text depends on the
// current numbering. A tag that cannot be shown becomes "###", which ParseTag reads back as
// InvalidTag.
QString CModCoord::TagText(int tag) const
{
    if (tag >= 1 && tag <= ReplicaAtomCount()) {
        const int number = MapEntry(tag);
        return number == InvalidTag ? QStringLiteral("###") : QString::number(number);
    }
    switch (tag) {
    case UnspecifiedTag: return QStringLiteral("?");
    case LinearBendTag: return QStringLiteral("-1");
    case WildcardTag: return QStringLiteral("*");
    default: return QStringLiteral("###");
    }
}

// Reverses TagText under the current numbering. Zero means unspecified just as "?" does, and -1 is
// accepted only where the caller allows it. Text that is no whole number, such as "1.5", gives
// InvalidTag, which ParseInputLine uses to find the end of the atoms.
int CModCoord::ParseTag(const QString& token, bool allowLinearBendTag) const
{
    if (token == QLatin1String("?") || token == QLatin1String(" "))
        return UnspecifiedTag;
    if (token == QLatin1String("*"))
        return WildcardTag;
    bool ok = false;
    const int number = token.toInt(&ok);
    if (!ok)
        return InvalidTag;
    if (number == LinearBendTag)
        return allowLinearBendTag ? LinearBendTag : InvalidTag;
    if (number == 0)
        return UnspecifiedTag;
    if (number >= 1 && number <= ReplicaAtomCount())
        return MapEntry(number);
    return InvalidTag;
}

// The fields must stay in the order in which ParseInputLine consumes them: type, atoms, optional
// "+=" and values, action with its parameters, limits. A scan over two atoms with one value gives
// "B 1 2 1.500000 S 10 0.100000".
QString CModCoord::ToInputLine() const
{
    if (m_Type == '?')
        return QStringLiteral("?");
    int atomCount = 0;
    int valueCount = 0;
    AtomAndValueCounts(atomCount, valueCount);
    QString line;
    auto add = [&line](const QString& part) {
        line += part;
        line += QLatin1Char(' ');
    };
    add(QChar(m_Type));
    for (int i = 0; i < atomCount; ++i)
        add(TagText(m_Tags[i]));
    if (m_HasValue) {
        if (m_Incremental)
            add(QStringLiteral("+="));
        for (int i = 0; i < valueCount; ++i)
            add(Fixed(m_Values[i]));
    }
    add(QChar(m_Action));
    if (m_Action == 'H')
        add(Fixed(m_HessianValue));
    if (m_Action == 'S') {
        add(QString::number(m_ScanSteps));
        add(Fixed(m_ScanStepSize));
    }
    // A minimum is written only together with a maximum, and before it, because the parser takes a
    // lone set of limits as the maximum.
    if (m_HasMaximum && HasWildcard()) {
        if (m_HasMinimum) {
            for (int i = 0; i < valueCount; ++i)
                add(Fixed(m_Minimum[i]));
        }
        for (int i = 0; i < valueCount; ++i)
            add(Fixed(m_Maximum[i]));
    }
    // Drops the trailing space left by add, and also a blank action, which would otherwise leave a
    // gap in the line.
    return line.simplified();
}

// A blank line returns before Reset and changes nothing. Any later failure leaves the coordinate
// partly filled, so callers must discard it or parse again when false is returned.
bool CModCoord::ParseInputLine(const QString& line)
{
    const QStringList tokens = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (tokens.isEmpty())
        return false;
    Reset();

    // A type letter is optional: without one the atoms read decide the type.
    int next = SetTypeFromChar(tokens[0].at(0)) ? 1 : 0;
    // A first token that is no type letter leaves '?' here and next at 0, so the same token is
    // read again as the first atom.
    const bool inferType = m_Type == '?';
    int atomCount = 0;
    int valueCount = 0;
    AtomAndValueCounts(atomCount, valueCount);
    int read = 0;
    for (; read < atomCount; ++read) {
        // A missing token counts as an invalid tag, so a short line and a bad token take the same
        // path. Only the fourth position may hold -1.
        const int tag = next < tokens.size() ? ParseTag(tokens[next], read == 3) : InvalidTag;
        if (tag == UnspecifiedTag || tag == InvalidTag) {
            // With no type letter, the first token that is not an atom just ends the atoms; with
            // one, the full number of atoms is required.
            if (inferType)
                break;
            return false;
        }
        m_Tags[read] = tag;
        ++next;
    }
    // An image tag is only meaningful with the atom count it was built on: with 10 atoms, tag 23
    // is atom 3 of image 2, since 3 + 2 x 10 = 23.
    m_TagAtomCount = AtomCount();
    ResolveAtoms();
    if (inferType) {
        static const int typeByAtomCount[5] = {'?', 'X', 'B', 'A', 'D'};
        if (read == 0)
            return false;
        // "1 2 1.5" stops at "1.5" with two atoms read and becomes 'B'. Four atoms give 'D',
        // unless the last is -1, which makes it 'L'.
        m_Type = read == 4 && m_Tags[3] == LinearBendTag ? 'L' : typeByAtomCount[read];
    }
    // Counted again because the type may have been inferred just now, and the number of values and
    // limits to read depends on it.
    AtomAndValueCounts(atomCount, valueCount);

    if (next < tokens.size()) {
        if (tokens[next] == QLatin1String("+=")) {
            m_Incremental = true;
            ++next;
        }
        for (int values = 0; values < valueCount; ++values, ++next) {
            // No number at the first value means the coordinate has no value, and the token is
            // left to be tried as the action. Once one value was read, the rest of the set is
            // required.
            if (next >= tokens.size() || !ReadCoordinate(tokens[next], m_Values[values])) {
                if (values > 0)
                    return false;
                break;
            }
            m_HasValue = true;
        }
    }

    // Anything that is not an action letter means Build and is read again as
    // a limit.
    if (next < tokens.size() && SetActionFromChar(tokens[next].at(0)))
        ++next;

    if (m_Action == 'S') {
        bool ok = false;
        // Tests for both scan tokens at once, the step count and the step size. The count must be
        // a whole number, so "S 10 0.1" passes and "S 0.1 10" fails.
        if (next + 1 >= tokens.size())
            return false;
        m_ScanSteps = tokens[next].toInt(&ok);
        if (!ok || !ReadCoordinate(tokens[next + 1], m_ScanStepSize))
            return false;
        next += 2;
    } else if (m_Action == 'H') {
        if (next >= tokens.size() || !ReadCoordinate(tokens[next], m_HessianValue))
            return false;
        ++next;
    }

    // One set of limits is the maximum; a second makes the first the minimum.
    if (next < tokens.size()) {
        // With one value per set, "B 1 * 1.0 2.0" takes 1.0 as the value and 2.0 as the maximum,
        // while "B 1 * B 1.0 2.0" has no value and ends with minimum 1.0 and maximum 2.0.
        if (!ReadLimits(tokens, next, valueCount, m_Maximum, m_HasMaximum))
            return false;
        if (next < tokens.size()) {
            std::copy(std::begin(m_Maximum), std::end(m_Maximum), std::begin(m_Minimum));
            m_HasMinimum = true;
            // Cleared before the second read so that no number of the first set remains in the
            // maximum if the second set is shorter.
            std::fill(std::begin(m_Maximum), std::end(m_Maximum), 0.0);
            m_HasMaximum = false;
            if (!ReadLimits(tokens, next, valueCount, m_Maximum, m_HasMaximum))
                return false;
        }
    }
    return Validate().isEmpty();
}

// Returns the first problem found, or an empty string when there is none. It is not const because
// it resolves the atom pointers again before comparing them with the tags.
QString CModCoord::Validate()
{
    if (m_Type == '?')
        return QStringLiteral("Coordinate type not specified");
    ResolveAtoms();
    int atomCount = 0;
    int valueCount = 0;
    AtomAndValueCounts(atomCount, valueCount);
    const int replicaCount = ReplicaAtomCount();
    for (int i = 0; i < atomCount; ++i) {
        const int tag = m_Tags[i];
        if (tag < WildcardTag || tag == UnspecifiedTag)
            return QStringLiteral("Invalid coordinate tag in position %1").arg(i + 1);
        if (tag == LinearBendTag && !(m_Type == 'L' && i == 3))
            return QStringLiteral("Atom tag -1 only allowed with linear bend coordinate");
        // Wildcards and the linear bend marker stand for no particular atom, so the range, pointer
        // and dummy checks below do not apply to them.
        if (tag <= 0)
            continue;
        if (tag > replicaCount)
            return QStringLiteral("Invalid coordinate tag in position %1").arg(i + 1);
        // The pointer is compared through the home atom number because the tag of an image atom
        // differs from the Tag() of the atom it resolves to.
        if (!m_Atoms[i] || m_Atoms[i]->Tag() != m_Molecule->HomeAtomNumber(tag))
            return QStringLiteral("Internal error - Coordinate tags and pointers don't match!");
        if (m_Atoms[i]->IsDummy())
            return QStringLiteral("Dummy atoms not allowed in coordinate tags in position %1").arg(i + 1);
    }
    for (int i = 0; i < atomCount; ++i) {
        for (int j = i + 1; j < atomCount; ++j) {
            // Only positive tags are compared, so several wildcards may appear in one coordinate.
            // An atom and its own image have different tags and do not clash.
            if (m_Tags[i] > 0 && m_Tags[i] == m_Tags[j])
                return QStringLiteral("Redundant atoms tags in positions %1 and %2").arg(i + 1).arg(j + 1);
        }
    }
    if (HasWildcard()) {
        if (m_HasMinimum && !m_HasMaximum)
            return QStringLiteral("Can not have minimum without a maximum");
        // Order is checked only for single values; limits with several components are not
        // compared.
        if (m_HasMinimum && m_HasMaximum && valueCount == 1 && m_Maximum[0] < m_Minimum[0])
            return QStringLiteral("Maximum must be greater than minimum");
    }
    return QString();
}

QString CModCoord::Description() const
{
    int atomCount = 0;
    int valueCount = 0;
    AtomAndValueCounts(atomCount, valueCount);
    QString text;
    // These three actions are described after the value instead, together with their parameters.
    if (m_Action != 'D' && m_Action != 'H' && m_Action != 'S')
        text += ActionName() + QLatin1Char(' ');
    QStringList tags;
    for (int i = 0; i < atomCount; ++i)
        tags << TagText(m_Tags[i]);
    text += TypeName() + QLatin1String(" (") + tags.join(QLatin1String(", ")) + QLatin1Char(')');
    if (m_HasValue) {
        text += m_Incremental ? QLatin1String(" += ") : QLatin1String(" = ");
        text += FormatValueList(m_Values, valueCount) + QLatin1Char(' ') + UnitName();
    }
    if (m_Action == 'D')
        text += QLatin1String("; Use numerical Hessian");
    else if (m_Action == 'H')
        text += QStringLiteral("; Set Hessian to %1 au").arg(Shortest(m_HessianValue));
    else if (m_Action == 'S')
        text += QStringLiteral("; Scan %1 step(s) of size %2 %3")
                    .arg(m_ScanSteps)
                    .arg(Shortest(m_ScanStepSize), UnitName());
    // Same condition as in ToInputLine, so limits that would not be written are not described
    // either.
    if (m_HasMaximum && HasWildcard()) {
        text += QLatin1String("; Apply if ") + TypeName().toLower();
        if (m_HasMinimum)
            text += QLatin1String(" is between ") + FormatValueList(m_Minimum, valueCount) + QLatin1String(" and ");
        else
            text += QLatin1String(" is less than ");
        text += FormatValueList(m_Maximum, valueCount) + QLatin1Char(' ') + UnitName();
    }
    return text.simplified();
}
