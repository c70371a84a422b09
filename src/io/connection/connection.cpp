#include "io/connection/connection.h"

#include "io/results/resultdata.h"
#include "utils/core/trace.h"
#include "utils/text/markerset.h"
#include "utils/text/stringutil.h"

#include <QtDebug>

#include <algorithm>
#include <cstring>

CConnection::CConnection(const CFileOpenInfo& request, bool warnUnfinished)
    : QObject(nullptr), m_OpenRequest(request), m_WarnUnfinished(warnUnfinished)
{
}

CConnection::CConnection(const QString& path, const CFileOpenInfo& request, bool warnUnfinished)
    : QObject(nullptr), m_FilePath(path), m_File(std::make_unique<JFile>(path)), m_OpenRequest(request),
      m_WarnUnfinished(warnUnfinished)
{
}

CConnection::~CConnection()
{
    emit ClosingSignal();
    CloseFile();
    m_File.reset();
    DeleteOwnedRecords();
    m_Errors.Clear();
}

void CConnection::DeleteOwnedRecords()
{
    m_Closing = true;
    std::vector<CResultData*> records;
    records.swap(m_Records);
    for (CResultData* record : records) {
        if (!record)
            continue;
        if (m_TakenRecords.count(record) == 0)
            delete record;
        else
            record->SetConnection(nullptr);
    }
    m_TakenRecords.clear();
    m_CurrentRecord = nullptr;
    m_RecordCount = 0;
    m_Closing = false;
}

void CConnection::InstallRecord(std::size_t i, CResultData* record)
{
    record->SetConnection(this);
    record->structureNumber = int(i) + 1;
    m_Records[i] = record;
}

void CConnection::ForgetResultData(CResultData* record)
{
    if (m_Closing)
        return;
    for (CResultData*& slot : m_Records) {
        if (slot == record)
            slot = nullptr;
    }
    m_TakenRecords.erase(record);
    if (m_CurrentRecord == record)
        m_CurrentRecord = nullptr;
}

bool CConnection::TakeResultData(CResultData* record)
{
    if (!record || std::find(m_Records.begin(), m_Records.end(), record) == m_Records.end())
        return false;
    m_TakenRecords.insert(record);
    return true;
}

CResultData* CConnection::GetResultData(int index)
{
    if (index >= 1 && index <= int(m_Records.size())) {
        m_CurrentRecord = m_Records[std::size_t(index - 1)];
        return m_CurrentRecord;
    }
    if (!m_CurrentRecord && !m_Records.empty())
        m_CurrentRecord = m_Records.front();
    return m_CurrentRecord;
}

// ---- Messages

CError* CConnection::GenMessage(const QString& text, int severity, int lineNumber, const char* routine)
{
    qCDebug(VelorixTrace, "CConnection::%s: <%s>", routine, qPrintable(text));
    CError* error = m_Errors.AddError(text, severity);
    error->SetLineNumber(lineNumber);
    return error;
}

CError* CConnection::GenFatalMessage(const QString& text, bool withLine)
{
    return GenMessage(text, CError::Error, withLine ? CurrentLine() - 1 : -1, "GenFatalMessage");
}

CError* CConnection::GenWarningMessage(const QString& text, bool withLine)
{
    return GenMessage(text, CError::Warning, withLine ? CurrentLine() - 1 : -1, "GenWarningMessage");
}

CError* CConnection::GenCancelMessage(const QString& text)
{
    return GenMessage(text, CError::Information, -1, "GenCancelMessage");
}

std::unique_ptr<CError> CConnection::TakeResultMessage()
{
    std::unique_ptr<CError> result;
    // The records of a failed or refused read are never kept as if whole.
    if (m_Errors.CountErrors() > 0 || m_Errors.CountInformations() > 0)
        DeleteOwnedRecords();
    if (m_Errors.CountErrors() > 0) {
        result = m_Errors.TakeLastError();
        // The user must know which file failed, not only where.
        if (!m_FilePath.isEmpty())
            result->AppendText(QStringLiteral("\nFile:  ") + FileName(true));
    } else if (m_Errors.CountInformations() > 0) {
        result = m_Errors.TakeLastInformation();
    } else if (m_Errors.CountWarnings() > 0) {
        m_Errors.TakeLastWarning()->Report();
    }
    m_Errors.Clear();
    return result;
}

// ---- Line reading

bool CConnection::ReadLine(int size, char* buffer, bool* atEnd)
{
    if (size < 1)
        return false;
    const qint64 read = m_File ? m_File->readLine(buffer, size) : -1;
    if (read > 0)
        return true;
    if (atEnd && (!m_File || m_File->atEnd()))
        *atEnd = true;
    buffer[0] = '\0';
    return false;
}

bool CConnection::SkipBlankLines(bool* atEnd, int* blankLines)
{
    char line[LineBufferSize];
    int blanks = 0;
    for (;;) {
        const JFile::Position position = SavePosition();
        if (!ReadLine(LineBufferSize, line, atEnd)) {
            if (blankLines)
                *blankLines = blanks;
            return false;
        }
        TrimRight(line);
        if (line[0] != '\0') {
            RestorePosition(position);
            if (blankLines)
                *blankLines = blanks;
            return true;
        }
        ++blanks;
    }
}

bool CConnection::SkipLines(int n, bool nonBlankOnly)
{
    char line[LineBufferSize];
    int counted = 0;
    bool atEnd = false;
    while (counted < n) {
        if (!ReadLine(LineBufferSize, line, &atEnd))
            return false;
        if (nonBlankOnly) {
            TrimRight(line);
            if (line[0] == '\0')
                continue;
        }
        ++counted;
    }
    return true;
}

namespace {

// ReadLine's pieces of a line: at most this many bytes at a time.
constexpr std::size_t PieceLength = CConnection::LineBufferSize - 1;

// The start of the piece that holds byte x of text, the text starting where
// the next ReadLine starts; from is a piece start at or before x, where the
// looking back may end.
std::size_t PieceStart(std::string_view text, std::size_t x, std::size_t from = 0)
{
    std::size_t lineStart = from;
    if (const void* lineFeed = memrchr(text.data() + from, '\n', x - from))
        lineStart = std::size_t(static_cast<const char*>(lineFeed) - text.data()) + 1;
    return lineStart + (x - lineStart) / PieceLength * PieceLength;
}

// Where the piece that starts at start ends: after its line feed, after
// PieceLength bytes, or at the end of the file when the text reaches it;
// npos when the text stops before that is known.
std::size_t PieceEnd(std::string_view text, std::size_t start, bool toTheEnd)
{
    const std::size_t room = std::min(PieceLength, text.size() - start);
    if (const void* lineFeed = std::memchr(text.data() + start, '\n', room))
        return std::size_t(static_cast<const char*>(lineFeed) - text.data()) + 1;
    return room == PieceLength || toTheEnd ? start + room : std::string_view::npos;
}

} // namespace

bool CConnection::SkipLinesWithout(const CMarkerSet& markers, qint64 limit)
{
    // Looked over at a time: large enough that the search runs over long
    // stretches, small enough that the window moves its rest little.
    constexpr qint64 lookahead = 64 * 1024;
    const std::size_t longest = std::max<std::size_t>(markers.Longest(), 1);
    bool moved = false;
    while (m_File) {
        const qint64 here = m_File->at();
        if (here >= limit)
            break;
        const std::string_view text = m_File->Peek(lookahead);
        if (text.empty())
            break;
        // Fewer bytes than asked for: the rest of the file.
        const bool toTheEnd = qint64(text.size()) < lookahead;
        // Pieces that start before the limit end before this; a marker in one
        // of them may run on by the longest marker's length.
        const std::size_t beforeLimit = std::size_t(std::min<qint64>(limit - here, qint64(text.size())));
        const std::size_t searched = std::min(text.size(), beforeLimit + PieceLength + longest);

        // The first occurrence inside a piece: one that runs on past the end
        // of its piece lies in no line.
        std::size_t stop = 0;
        bool found = false;
        for (std::size_t from = 0; from < searched && !found;) {
            std::size_t length = 0;
            const char* at = markers.FindIn(text.data() + from, text.data() + searched, &length);
            const std::size_t offset = std::size_t(at - text.data());
            if (offset >= searched)
                break;
            stop = PieceStart(text, offset, stop);
            const std::size_t end = PieceEnd(text, stop, toTheEnd);
            found = end == std::string_view::npos || offset + length <= end;
            from = offset + 1;
        }
        bool done = true;
        if (!found && searched == text.size() && toTheEnd) {
            stop = text.size();
        } else if (!found) {
            // An occurrence across the end of what was searched lies in the
            // piece that holds the byte there, if in any line: look at that
            // piece again from its start.
            stop = PieceStart(text, searched);
            done = false;
        }
        if (beforeLimit < text.size() && stop > beforeLimit) {
            // Stop at the first piece start at or after the limit: the end of
            // the piece that holds the byte before it, when it is known.
            const std::size_t start = beforeLimit > 0 ? PieceStart(text, beforeLimit - 1) : 0;
            const std::size_t end = PieceEnd(text, start, toTheEnd);
            stop = std::min(stop, end == std::string_view::npos ? start : end);
            done = true;
        }
        if (stop == 0)
            break;
        m_File->AdvanceLines(qint64(stop));
        moved = true;
        if (done)
            break;
    }
    return moved;
}

JFile::Position CConnection::SavePosition() const
{
    return m_File ? m_File->SavePosition() : JFile::Position();
}

bool CConnection::RestorePosition(const JFile::Position& position)
{
    return m_File && m_File->RestorePosition(position);
}

int CConnection::CurrentLine() const
{
    return m_File ? m_File->Line() : 0;
}

bool CConnection::Rewind()
{
    return m_File && m_File->RestorePosition(JFile::Position{0, 1, 1});
}

// ---- Checks of counts read from a file

qint64 CConnection::BytesLeft() const
{
    if (!m_File || !m_File->isOpen())
        return 0;
    return std::max<qint64>(m_File->size() - m_File->at(), 0);
}

CError* CConnection::CheckCount(qint64 count, qint64 bytesEach, const QString& failureText)
{
    const qint64 left = BytesLeft();
    // count * bytesEach <= left, without overflow.
    const bool fits = count >= 0 && (bytesEach <= 0 || count <= left / bytesEach);
    return fits ? nullptr : GenFatalMessage(failureText, true);
}

CError* CConnection::CheckAtomNumber(qint64 number, qint64 atomCount, const QString& failureText)
{
    return number >= 1 && number <= atomCount ? nullptr : GenFatalMessage(failureText, true);
}
