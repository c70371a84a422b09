// Secondary-structure records in the fixed columns of HELIX, SHEET and TURN
// lines. The scans use the C library on Latin-1 bytes so that a character
// field takes exactly its width (blanks included) and a number skips the
// blanks in front of it, as the column layout expects.
#include "rbuilder/pdb/pdbdata.h"

#include "rbuilder/pdb/pdbrecords.h"

#include <QByteArray>

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

// Formats in two passes: the first vsnprintf call writes nothing and returns the length, the
// second fills a buffer of that length plus one for the ending NUL. A format error gives a
// negative size, which leaves a one-byte buffer and an empty result. The returned text stops at
// the first NUL, so a %c argument of 0 would cut off the rest of a record; chain IDs and insertion
// codes therefore go through WrittenCode first.
QString FormatText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // A va_list is used up by the call that reads it, so the measuring pass gets its own copy and
    // args is still fresh for the writing pass.
    va_list copy;
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::vector<char> buffer(std::size_t(size > 0 ? size : 0) + 1, '\0');
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    return QString::fromLatin1(buffer.data());
}

// A blank column means that there is no chain ID or insertion code, and is kept as 0. WrittenCode
// is the inverse: ' ' becomes 0 here and ' ' again on output, while 'A' passes through both
// unchanged.
char StoredCode(char c)
{
    return c == ' ' ? 0 : c;
}

char WrittenCode(char c)
{
    return c == 0 ? ' ' : c;
}

// The character arrays filled by the scans have no ending NUL, so the width must be passed and
// must equal the width of that field in the scan format.
QString Field(const char* bytes, int width)
{
    return QString::fromLatin1(bytes, width);
}

// Only a temporary copy is upper-cased for the test, so "helix" is accepted while the IDs and
// names are later scanned in their own case. The word is expected in upper case.
bool BeginsWith(const QByteArray& bytes, const char* word)
{
    return !bytes.isEmpty() && bytes.toUpper().startsWith(word);
}

} // namespace

bool CPDBHelix::ReadPDBLine(const QString& line)
{
    Clear();
    const QByteArray bytes = line.toLatin1();
    if (!BeginsWith(bytes, "HELIX"))
        return false;
    char record[6], id[3], initName[3], endName[3], comment[30];
    char initChain = 0, initCode = 0, endChain = 0, endCode = 0;
    int serial = 0, initSeq = 0, endSeq = 0, helixClass = 0, helixLength = 0;
    // The format stores 14 items; the %*c separators are consumed but not counted. The length is
    // the last field, so a line that ends before it yields fewer than 14 items and is refused.
    const int items = std::sscanf(bytes.constData(),
                                  "%6c%*c%3d%*c%3c%*c%3c%*c%c%*c%4d%c%*c%3c%*c%c%*c%4d%c%2d%30c%*c%5d", record,
                                  &serial, id, initName, &initChain, &initSeq, &initCode, endName, &endChain,
                                  &endSeq, &endCode, &helixClass, comment, &helixLength);
    if (items != 14 || serial < 1 || helixClass < 1 || helixClass > 10)
        return false;
    // The members are filled only after the checks have passed, so a rejected line leaves the
    // object as Clear() made it.
    valid = true;
    serNum = serial;
    helixID = Field(id, 3);
    initResName = Field(initName, 3);
    initChainID = StoredCode(initChain);
    initSeqNum = initSeq;
    initICode = StoredCode(initCode);
    endResName = Field(endName, 3);
    endChainID = StoredCode(endChain);
    endSeqNum = endSeq;
    endICode = StoredCode(endCode);
    // The locals helixClass and comment hide the members of the same names, so these two
    // assignments need this->.
    this->helixClass = helixClass;
    this->comment = Field(comment, 30);
    length = helixLength;
    return true;
}

QString CPDBHelix::PDBLine() const
{
    // Field widths mirror the scan in ReadPDBLine, column for column. A printf width is only a
    // minimum, but values that were read through the matching scan widths cannot be longer: a
    // serial number scanned with %3d has at most three characters. A larger value set elsewhere
    // would push the later columns to the right.
    return FormatText("HELIX  %3d %s %s %c %4d%c %s %c %4d%c%2d%s %5d", serNum, helixID.toLatin1().constData(),
                      initResName.toLatin1().constData(), WrittenCode(initChainID), initSeqNum,
                      WrittenCode(initICode), endResName.toLatin1().constData(), WrittenCode(endChainID),
                      endSeqNum, WrittenCode(endICode), helixClass, comment.toLatin1().constData(), length);
}

bool CPDBSheetStrand::ReadPDBLine(const QString& line)
{
    Clear();
    const QByteArray bytes = line.toLatin1();
    if (!BeginsWith(bytes, "SHEET"))
        return false;
    char record[6];
    int strandNumber = 0;
    // The strand number decides which fields have to follow, so it is scanned on its own before
    // one of the two full formats is chosen.
    if (std::sscanf(bytes.constData(), "%6c%*c%3d", record, &strandNumber) != 2 || strandNumber < 1)
        return false;
    char id[3], initName[3], endName[3], curAtomName[4], curName[3], prevAtomName[4], prevName[3];
    char initChain = 0, initCode = 0, endChain = 0, endCode = 0, curChain = 0, curCode = 0, prevChain = 0,
         prevCode = 0;
    int strands = 0, initSeq = 0, endSeq = 0, senseValue = 0, curSeq = 0, prevSeq = 0;
    int items = 0;
    if (strandNumber == 1) {
        items = std::sscanf(bytes.constData(), "%6c%*c%3d%*c%3c%2d%*c%3c%*c%c%4d%c%*c%3c%*c%c%4d%c%2d", record,
                            &strandNumber, id, &strands, initName, &initChain, &initSeq, &initCode, endName,
                            &endChain, &endSeq, &endCode, &senseValue);
        // The first strand has no strand before it to be compared with, so its sense must be 0 and
        // the registration atoms are not scanned.
        if (items != 13 || senseValue != 0)
            return false;
    } else {
        items = std::sscanf(bytes.constData(),
                            "%6c%*c%3d%*c%3c%2d%*c%3c%*c%c%4d%c%*c%3c%*c%c%4d%c%2d%*c%4c%3c%*c%c%4d%c%*c%4c%3c%*c%c%"
                            "4d%c",
                            record, &strandNumber, id, &strands, initName, &initChain, &initSeq, &initCode,
                            endName, &endChain, &endSeq, &endCode, &senseValue, curAtomName, curName, &curChain,
                            &curSeq, &curCode, prevAtomName, prevName, &prevChain, &prevSeq, &prevCode);
        // The long format stores up to 23 items: 13 up to the sense, then five for each of the two
        // registration atoms. A later strand is accepted from 13 items on, with sense 1 or -1, so
        // a missing or partial registration does not reject the line.
        if (items < 13 || (senseValue != 1 && senseValue != -1))
            return false;
    }
    valid = true;
    strand = strandNumber;
    sheetID = Field(id, 3);
    numStrands = strands;
    initResName = Field(initName, 3);
    initChainID = StoredCode(initChain);
    initSeqNum = initSeq;
    initICode = StoredCode(initCode);
    endResName = Field(endName, 3);
    endChainID = StoredCode(endChain);
    endSeqNum = endSeq;
    endICode = StoredCode(endCode);
    sense = senseValue;
    // Registration is taken only when it is complete. With 18 items, for example, the current atom
    // was read but the previous one was not, and both are left out.
    if (items == 23) {
        hasRegistration = true;
        curAtom = Field(curAtomName, 4);
        curResName = Field(curName, 3);
        curChainID = StoredCode(curChain);
        curResSeq = curSeq;
        curICode = StoredCode(curCode);
        prevAtom = Field(prevAtomName, 4);
        prevResName = Field(prevName, 3);
        prevChainID = StoredCode(prevChain);
        prevResSeq = prevSeq;
        prevICode = StoredCode(prevCode);
    }
    return true;
}

QString CPDBSheetStrand::PDBLine() const
{
    const QString head = FormatText(
        "SHEET  %3d %s%2d %s %c%4d%c %s %c%4d%c%2d", strand, sheetID.toLatin1().constData(), numStrands,
        initResName.toLatin1().constData(), WrittenCode(initChainID), initSeqNum, WrittenCode(initICode),
        endResName.toLatin1().constData(), WrittenCode(endChainID), endSeqNum, WrittenCode(endICode), sense);
    // The registration columns are written under the condition under which they can be read: a
    // strand after the first, with all ten values present.
    if (strand <= 1 || !hasRegistration)
        return head;
    return head
           + FormatText(" %s%s %c%4d%c %s%s %c%4d%c", curAtom.toLatin1().constData(),
                        curResName.toLatin1().constData(), WrittenCode(curChainID), curResSeq,
                        WrittenCode(curICode), prevAtom.toLatin1().constData(),
                        prevResName.toLatin1().constData(), WrittenCode(prevChainID), prevResSeq,
                        WrittenCode(prevICode));
}

bool CPDBTurn::ReadPDBLine(const QString& line)
{
    Clear();
    const QByteArray bytes = line.toLatin1();
    if (!BeginsWith(bytes, "TURN "))
        return false;
    char record[6], id[3], initName[3], endName[3], text[30];
    char initChain = 0, initCode = 0, endChain = 0, endCode = 0;
    int sequence = 0, initSeq = 0, endSeq = 0;
    // The fields before the comment take 36 columns, which with its 30 columns makes the 66 bytes
    // tested below. Without that test, a shorter line could still give 12 items and leave the end
    // of text unset.
    const int items =
        std::sscanf(bytes.constData(), "%6c%*c%3d%*c%3c%*c%3c%*c%c%4d%c%*c%3c%*c%c%4d%c%30c", record, &sequence, id,
                    initName, &initChain, &initSeq, &initCode, endName, &endChain, &endSeq, &endCode, text);
    // The C library takes a shorter rest for the last field; the comment
    // needs all its thirty columns.
    if (items != 12 || sequence < 1 || bytes.size() < 66)
        return false;
    valid = true;
    seq = sequence;
    turnID = Field(id, 3);
    initResName = Field(initName, 3);
    initChainID = StoredCode(initChain);
    initSeqNum = initSeq;
    initICode = StoredCode(initCode);
    endResName = Field(endName, 3);
    endChainID = StoredCode(endChain);
    endSeqNum = endSeq;
    endICode = StoredCode(endCode);
    comment = Field(text, 30);
    return true;
}

QString CPDBTurn::PDBLine() const
{
    return FormatText("TURN   %3d %s %s %c%4d%c %s %c%4d%c%s", seq, turnID.toLatin1().constData(),
                      initResName.toLatin1().constData(), WrittenCode(initChainID), initSeqNum,
                      WrittenCode(initICode), endResName.toLatin1().constData(), WrittenCode(endChainID),
                      endSeqNum, WrittenCode(endICode), comment.toLatin1().constData());
}

void CPDBData::AddHelixFromPDB(const QString& line)
{
    // The result of the read is not looked at: a refused line still adds an entry, so the list has
    // one entry for each call. ReadPDBLine sets valid only when it succeeds, and
    // SecondaryStructurePDBLines filters on that flag. Strands and turns are handled in the same
    // way.
    CPDBHelix helix;
    helix.ReadPDBLine(line);
    m_Helices.append(helix);
}

void CPDBData::AddSheetStrandFromPDB(const QString& line)
{
    CPDBSheetStrand strand;
    strand.ReadPDBLine(line);
    m_SheetStrands.append(strand);
}

void CPDBData::AddTurnFromPDB(const QString& line)
{
    CPDBTurn turn;
    turn.ReadPDBLine(line);
    m_Turns.append(turn);
}

QStringList CPDBData::SecondaryStructurePDBLines(const CAtomList*) const
{
    // Records come out grouped as helices, strands and turns, each group in the order in which its
    // lines were added.
    QStringList lines;
    for (const CPDBHelix& helix : m_Helices) {
        if (helix.valid)
            lines.append(helix.PDBLine());
    }
    for (const CPDBSheetStrand& strand : m_SheetStrands) {
        if (strand.valid)
            lines.append(strand.PDBLine());
    }
    for (const CPDBTurn& turn : m_Turns) {
        if (turn.valid)
            lines.append(turn.PDBLine());
    }
    return lines;
}

void CPDBData::AddTitleLine(const QString& line)
{
    QString text = line;
    // Ten columns hold the record name and the continuation number, and the title text follows
    // them. A line without the record name, or one with nothing after column 10, is stored as it
    // is, line ends included.
    if (text.startsWith(QLatin1String("TITLE "), Qt::CaseInsensitive) && text.size() > 10) {
        text.remove(0, 10);
        text.remove(QLatin1Char('\r'));
        text.remove(QLatin1Char('\n'));
    }
    m_TitleLines.append(text);
}

QString CPDBData::TitleText(bool withRecords) const
{
    if (!withRecords)
        return m_TitleLines.join(QLatin1Char('\n'));
    QStringList records;
    // Both prefixes are 11 characters long. The first line has no number; the second gets 2,
    // right-aligned in two columns. The title is appended after arg() has run, so a "%1" inside a
    // title is not replaced.
    for (int i = 0; i < m_TitleLines.size(); ++i) {
        if (i == 0)
            records.append(QStringLiteral("TITLE      ") + m_TitleLines[i]);
        else
            records.append(QStringLiteral("TITLE   %1 ").arg(i + 1, 2) + m_TitleLines[i]);
    }
    return records.join(QLatin1Char('\n'));
}
