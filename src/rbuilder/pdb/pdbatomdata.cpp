/*
 * Compares, labels and parses the PDB record of a single atom. Unset chain and insertion
 * characters are stored as 0, and the parsers turn the blank or underscore of the text forms back
 * into that 0. The free functions at the end write and read the short residue reference, which
 * ResidueNumberText builds from the record. Secondary-structure items are kept as numbers into a
 * shared list and must be renumbered when items there are deleted.
 */
#include "rbuilder/pdb/pdbatomdata.h"

#include "rbuilder/pdb/pdbdata.h"

#include <QByteArray>
#include <cstdio>

namespace {
bool IsSetCharacter(char c)
{
    return c != 0 && c != ' ';
}
} // namespace

bool CPDBAtomData::operator==(const CPDBAtomData& other) const
{
    return m_ResidueIndex == other.m_ResidueIndex && m_ResidueName == other.m_ResidueName
           && m_ChainID == other.m_ChainID && m_ResidueNumber == other.m_ResidueNumber
           && m_SerialNumber == other.m_SerialNumber && m_SerialText == other.m_SerialText
           && m_AtomRole == other.m_AtomRole && m_AtomName == other.m_AtomName
           && m_InsertionCode == other.m_InsertionCode && m_BioUnitOperation == other.m_BioUnitOperation
           && m_SourceChainID == other.m_SourceChainID && m_StructureItems == other.m_StructureItems;
}

bool CPDBAtomData::IsEmpty() const
{
    // The role is copied into the blank record so that it cannot make a difference. The
    // biological-unit operation defaults to -1, so a record with operation 0 is not empty.
    CPDBAtomData empty;
    empty.m_AtomRole = m_AtomRole;
    return *this == empty;
}

QString CPDBAtomData::ChainIDText() const
{
    return m_ChainID ? QString(QLatin1Char(m_ChainID)) : QString();
}

QString CPDBAtomData::InsertionCodeText() const
{
    return m_InsertionCode ? QString(QLatin1Char(m_InsertionCode)) : QString();
}

// 42 becomes "0000042"; a number of more than seven digits keeps its full length.
void CPDBAtomData::SetSerialNumber(int serial)
{
    m_SerialNumber = serial;
    m_SerialText = QString::number(serial);
    while (m_SerialText.size() < 7)
        m_SerialText.prepend(QLatin1Char('0'));
}

QString CPDBAtomData::ResidueLabel(bool serial) const
{
    if (serial)
        return m_SerialText;
    return FormatResidueLabel(m_ResidueIndex, m_ChainID, m_InsertionCode, m_ResidueNumber, m_ResidueName, false);
}

QString CPDBAtomData::ResidueNumberText() const
{
    QString text;
    return FormatResidueNumber(text, m_ResidueNumber, m_InsertionCode, m_ChainID);
}

QString CPDBAtomData::AtomName(bool mapSpecial) const
{
    if (!mapSpecial)
        return m_AtomName;
    QString name = m_AtomName;
    name.replace(QLatin1Char('\''), QLatin1Char('P'));
    name.replace(QLatin1Char('*'), QLatin1Char('S'));
    return name;
}

// An empty key leaves the record untouched, whereas one that does not parse wipes all of it,
// serial number and atom name included.
void CPDBAtomData::SetResidueFromText(const QString& key)
{
    if (key.isEmpty())
        return;
    m_ResidueName.clear();
    const QByteArray text = key.toLatin1();
    // The name field gets room for its terminator: "%3c" writes none.
    char name[4] = { 0, 0, 0, 0 };
    char chain = 0;
    int number = 0;
    char code = 0;
    // "ALA A  12 " gives ALA, chain A, number 12 and a blank code. The skipped column does not
    // count, so four conversions are a full match, and a key cut off after the number fails.
    const int read = std::sscanf(text.constData(), "%3c%*c%c%4d%c", name, &chain, &number, &code);
    if (read < 4) {
        Clear();
        return;
    }
    m_ChainID = chain == ' ' ? 0 : chain;
    m_ResidueNumber = number;
    m_InsertionCode = (code == ' ' || code == '_') ? 0 : code;
    m_ResidueName = QString::fromLatin1(name).trimmed();
}

int CPDBAtomData::StructureItem(int position) const
{
    if (position < 0 || position >= m_StructureItems.size())
        return -1;
    return m_StructureItems[position];
}

// Keeps each number once, which is why a single removeOne per deleted item is enough in
// RemoveStructureItems.
void CPDBAtomData::AddStructureItem(int item)
{
    if (!m_StructureItems.contains(item))
        m_StructureItems.append(item);
}

// Expects the deleted numbers ascending, as CPDBData::RemoveResidue gives them, and drops them all
// before any renumbering.
void CPDBAtomData::RemoveStructureItems(const QVector<int>& deleted)
{
    for (int i = deleted.size() - 1; i >= 0; --i)
        m_StructureItems.removeOne(deleted[i]);
    // Going from the highest down compares against old numbers: with 3 and 5 deleted, item 6
    // becomes 5 and then 4. Upwards it would become 5 and stop there.
    for (int i = deleted.size() - 1; i >= 0; --i) {
        for (int& item : m_StructureItems) {
            if (item > deleted[i])
                --item;
        }
    }
}

QString& FormatResidueNumber(QString& text, int number, char insertionCode, char chainID)
{
    text = QString::number(number);
    // With a chain but no insertion code an underscore holds the place, giving "12_B"; "12B" would
    // read back as insertion code B.
    if (IsSetCharacter(chainID)) {
        if (IsSetCharacter(insertionCode))
            text += QLatin1Char(insertionCode);
        else
            text += QLatin1Char('_');
        text += QLatin1Char(chainID);
    } else if (IsSetCharacter(insertionCode)) {
        text += QLatin1Char(insertionCode);
    }
    return text;
}

// The outputs are zeroed first and stay so on failure. A lone character after the number is the
// insertion code, so a chain needs two: "12_B" gives number 12, no code and chain B.
bool ParseResidueNumber(const QString& text, int& number, char& insertionCode, char& chainID)
{
    number = 0;
    insertionCode = 0;
    chainID = 0;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    int end = 0;
    QString digits;
    while (end < trimmed.size()) {
        const QChar c = trimmed[end];
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!digit && c != QLatin1Char('-') && c != QLatin1Char('+'))
            break;
        // A plus is dropped and a minus kept wherever it stands, so "+12" reads as 12 while "1-2"
        // fails in toInt.
        if (c != QLatin1Char('+'))
            digits += c;
        ++end;
    }
    bool ok = false;
    const int value = digits.toInt(&ok, 10);
    if (end == 0 || !ok)
        return false;
    const QString rest = trimmed.mid(end);
    if (rest.size() > 2)
        return false;
    number = value;
    if (rest.size() >= 1)
        insertionCode = rest[0].toLatin1();
    if (rest.size() == 2) {
        const ushort second = rest[1].unicode();
        chainID = second < 256 ? char(second) : 0;
    }
    if (insertionCode == '_')
        insertionCode = 0;
    return true;
}
