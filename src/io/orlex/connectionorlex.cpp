// Construction and records of the second engine's readers, and the readers of
// the keyword, title and comment lines that open every input-data and archive
// structure.
#include "io/orlex/connectionorlex.h"

#include "dialogs/setup/orlexdialogdata.h"
#include "io/results/orlexresultdata.h"
#include "main/app/gapp.h"
#include "rbuilder/atoms/atomlist.h"
#include "utils/text/stringutil.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <string_view>

CConnectionOrlex::CConnectionOrlex(const QString& path, const CFileOpenInfo& request, bool warnUnfinished)
    : CConnection(path, request, warnUnfinished)
{
    ReportIllegalCall(QStringLiteral("CConnectionOrlex::CConnectionOrlex()"));
    m_CurrentOrlexRecord = nullptr;
}

// Without a path, the base class is given true for the flag that the other constructor leaves to
// its caller.
CConnectionOrlex::CConnectionOrlex(const CFileOpenInfo& request)
    : CConnection(request, true)
{
    ReportIllegalCall(QStringLiteral("CConnectionOrlex::CConnectionOrlex()"));
    m_CurrentOrlexRecord = nullptr;
}

CConnectionOrlex::~CConnectionOrlex() = default;

// ---- Records

CError* CConnectionOrlex::AllocateResultData()
{
    // A refusal returns before anything is deleted, so the records of an earlier call and the
    // current selection stay as they were.
    if (CError* refusal = ConfirmLargeFile())
        return refusal;
    // A negative structure count becomes 0, since its conversion to std::size_t below would ask
    // for an enormous array.
    const int count = std::max(0, m_StructureCount);
    DeleteOwnedRecords();
    // The current record may be one of those just deleted, so the pointer is cleared with them.
    // Nothing is selected afterwards: GetOrlexResultData(-1) gives null until
    // SelectOrlexResultData or an index picks a record.
    m_CurrentOrlexRecord = nullptr;
    m_Records.resize(std::size_t(count), nullptr);
    m_RecordCount = count;
    for (std::size_t i = 0; i < m_Records.size(); ++i) {
        auto* record = new COrlexResultData();
        record->structureNumber = int(i) + 1;
        InstallRecord(i, record);
    }
    return nullptr;
}

void CConnectionOrlex::SelectOrlexResultData(int index)
{
    // The index is checked against both the counter and the array, so it stays within bounds even
    // when the two differ.
    if (index < 0 || index >= m_RecordCount || index >= int(m_Records.size()))
        return;
    CResultData* record = m_Records[std::size_t(index)];
    m_CurrentOrlexRecord = record ? record->AsOrlexResultData() : nullptr;
    m_CurrentOrlexIndex = std::size_t(index);
}

COrlexResultData* CConnectionOrlex::GetOrlexResultData(int index)
{
    SelectOrlexResultData(index);
    if (!m_CurrentOrlexRecord)
        return nullptr;
    // The usual case: the record is still where it was selected. Only pointers are compared here
    // and in the search below, so a record deleted meanwhile is never dereferenced.
    if (m_CurrentOrlexIndex < m_Records.size() && m_Records[m_CurrentOrlexIndex] == m_CurrentOrlexRecord)
        return m_CurrentOrlexRecord;
    // The record may have moved, for instance from index 3 to 2 after an earlier one was taken
    // out, or when ReadGridData reordered the array. The search finds its new place; a record no
    // longer in the array ends the selection.
    const auto found = std::find(m_Records.begin(), m_Records.end(), m_CurrentOrlexRecord);
    if (found == m_Records.end()) {
        m_CurrentOrlexRecord = nullptr;
        return nullptr;
    }
    m_CurrentOrlexIndex = std::size_t(found - m_Records.begin());
    return m_CurrentOrlexRecord;
}

// ---- Text blocks

namespace {

constexpr int OrlexLineSize = CConnection::LineBufferSize;

// Reads one line into OrlexLineSize bytes. A line that does not fit is cut:
// the rest of it is passed over, so that the line counter names it, and the
// caller refuses it rather than take its rest for the next line. A line that
// just fits has its line end read too.
bool ReadOrlexLine(CConnection* connection, char* line, bool* atEnd, bool* cut)
{
    *cut = false;
    if (!connection->ReadLine(OrlexLineSize, line, atEnd))
        return false;
    const std::size_t length = std::strlen(line);
    JFile* file = connection->File();
    // The line is complete when it left room in the buffer, holds its line end, or ends the file.
    // Only a full buffer without a newline needs the look ahead below.
    if (length + 1 < std::size_t(OrlexLineSize) || std::memchr(line, '\n', length) || !file || file->atEnd())
        return true;
    // Peeking tells a line that exactly filled the buffer, with only its line end still unread,
    // from one that has more text.
    const std::string_view next = file->Peek(2);
    const bool lineEnd = next.substr(0, 1) == "\n" || next.substr(0, 2) == "\r\n";
    *cut = !lineEnd;
    char rest[OrlexLineSize];
    bool restAtEnd = false;
    // Passes over pieces up to and including the one with the newline. A failure here only ends
    // the loop; the caller still gets true, because the start of the line was read.
    while (connection->ReadLine(OrlexLineSize, rest, &restAtEnd)) {
        if (std::memchr(rest, '\n', std::strlen(rest)))
            break;
    }
    return true;
}

} // namespace

CError* CConnectionOrlex::ReadOrlexKeywords(QString* keywords)
{
    // Gathers the block line by line: a blank line or one without a continuation mark ends it.
    // After an error the lines accepted so far are still handed back.
    QByteArray text;
    CError* error = nullptr;
    std::size_t total = 0;
    for (;;) {
        char line[OrlexLineSize];
        bool atEnd = false;
        bool cut = false;
        if (!ReadOrlexLine(this, line, &atEnd, &cut)) {
            error = GenFatalMessage(atEnd ? QStringLiteral("Unexpected EOF")
                                          : QStringLiteral("Failure reading keyword lines"),
                                    true);
            break;
        }
        // A line longer than the buffer is refused like a block too long,
        // not cut.
        if (TrimRight(line) == 0 && !cut)
            break;
        Trim(line);
        StrToUpper(line);
        SqueezeWhiteSpace(line, '\'');
        std::size_t length = std::strlen(line);
        // A line goes on when its last word is a lone plus sign. "am1 +" becomes "AM1 +", then
        // "AM1 " of length 4: the blank stays and separates the next line's first word. A line
        // holding nothing but "+" is too short to count and ends the block.
        const bool continued = length >= 2 && line[length - 1] == '+' && line[length - 2] == ' ';
        if (continued)
            line[--length] = '\0';
        total += length;
        // The joined text keeps to the limit of a single buffer, at most OrlexLineSize - 1
        // characters, and is refused before the line is appended.
        if (cut || total >= std::size_t(OrlexLineSize)) {
            error = GenFatalMessage(QStringLiteral("Combined Keyword line too long"), true);
            break;
        }
        text.append(line, int(length));
        if (!continued)
            break;
    }
    *keywords = QString::fromLatin1(text);
    // The engine's default method.
    if (!COrlexDialogData::HasModelKeyword(*keywords))
        keywords->append(QStringLiteral(" MNDO"));
    if (error)
        error->SetSource(QStringLiteral("CConnectionOrlex::ReadOrlexKeywords()"));
    return error;
}

CError* CConnectionOrlex::ReadOrlexTitleAndComment(QString* title, QString* comment)
{
    // Both texts are emptied first, so after a failure the one not reached is empty rather than
    // left from an earlier call.
    title->clear();
    comment->clear();
    struct TitleLine
    {
        QString* text;
        const char* readFailure;
        const char* tooLong;
    };
    const TitleLine lines[] = { { title, "Failure reading title line", "Title line too long" },
                                { comment, "Failure reading comment line", "Comment line too long" } };
    CError* error = nullptr;
    // Two lines are consumed in this order, and a blank one simply gives an empty text. The first
    // failure stops the loop, so a bad title leaves the comment line unread.
    for (const TitleLine& entry : lines) {
        char line[OrlexLineSize];
        bool atEnd = false;
        bool cut = false;
        if (!ReadOrlexLine(this, line, &atEnd, &cut)) {
            error = GenFatalMessage(atEnd ? QStringLiteral("Unexpected EOF") : QLatin1String(entry.readFailure), true);
            break;
        }
        // The cut flag is tested first because the buffer then holds only part of the line. With
        // blanks trimmed, 200 characters pass and 201 are refused.
        if (cut || Trim(line) > MaxTitleLength) {
            error = GenFatalMessage(QLatin1String(entry.tooLong), true);
            break;
        }
        *entry.text = QString::fromLatin1(line);
    }
    if (error)
        error->SetSource(QStringLiteral("CConnectionOrlex::ReadOrlexTitleAndComment()"));
    return error;
}

CError* CConnectionOrlex::ReadOrlexCoordinates(int kind, bool restore)
{
    // Uses the record selected beforehand, whose units must already be set because they decide how
    // the block is read. Without a current record both flags are false and null is passed on.
    COrlexResultData* record = GetOrlexResultData(-1);
    const bool bohr = record && record->UnitsAreBohr();
    const bool radians = record && record->UnitsAreRadians();
    CError* error = ReadDuvarCoordinates(kind, record, restore, bohr, radians);
    if (error)
        error->SetSource(QStringLiteral("CConnectionOrlex::ReadOrlexCoordinates()"));
    return error;
}
