// The formatted-checkpoint reader: construction (with the conversion of a
// binary checkpoint), the names it shows for its file, the reading order, the
// token stream of array values and the label-line tests.
#include "io/engine/connectionkfchk.h"

#include "io/results/duvarresultdata.h"
#include "main/app/gapp.h"
#include "main/jobs/fchkjob.h"
#include "utils/text/filetype.h"
#include "utils/text/fileutil.h"
#include "utils/text/stringutil.h"

#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// A token longer than any number the file writes is no number; it is still
// consumed whole so that the stream stays in step.
constexpr std::size_t MaxTokenLength = 64;

bool IsBlankChar(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// A whole text as a decimal int.
bool ParseInt(const char* text, int& value)
{
    if (!text || !*text)
        return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return false;
    value = int(v);
    return true;
}

// A whole text as a real (C locale, "E" or "D" exponent).
bool ParseReal(const char* text, double& value)
{
    if (!text || !*text)
        return false;
    char buffer[MaxTokenLength + 1];
    std::size_t n = std::strlen(text);
    if (n > MaxTokenLength)
        return false;
    for (std::size_t i = 0; i <= n; ++i)
        buffer[i] = (text[i] == 'D' || text[i] == 'd') ? 'E' : text[i];
    const char* end = ScanDouble(buffer, &value);
    return end && *end == '\0';
}

// The start of the text after skipFields fields: leading blanks are skipped,
// a field ends at white space or just after "=".
const char* SkipFields(const char* p, int skipFields)
{
    while (*p && IsBlankChar(static_cast<unsigned char>(*p)))
        ++p;
    for (int i = 0; i < skipFields && *p; ++i) {
        while (*p && !IsBlankChar(static_cast<unsigned char>(*p)) && *p != '=')
            ++p;
        if (*p == '=')
            ++p;
        while (*p && IsBlankChar(static_cast<unsigned char>(*p)))
            ++p;
    }
    return p;
}

// The next field of p (as SkipFields cuts them) into field; the rest.
const char* NextFieldText(const char* p, std::string& field)
{
    field.clear();
    while (*p && IsBlankChar(static_cast<unsigned char>(*p)))
        ++p;
    while (*p && !IsBlankChar(static_cast<unsigned char>(*p)) && *p != '=')
        field += *p++;
    if (*p == '=')
        field += *p++;
    return p;
}

} // namespace

CConnectionKFCHK::CConnectionKFCHK(const QString& fileName, const CFileOpenInfo& request, bool binaryCheckpoint,
                                   bool warnUnfinished)
    : CConnectionDuvar(request, warnUnfinished)
{
    m_FileType = binaryCheckpoint ? BinaryFileTypeCode : FileTypeCode;
    if (!binaryCheckpoint) {
        m_FilePath = fileName;
        m_File = std::make_unique<JFile>(fileName);
    } else {
        // Waited: the reader stays with the job until the conversion ended.
        CFchkJob job(fileName, QFileInfo(fileName).path(), true);
        if (job.Start() && job.ExitCode() == 0) {
            m_FilePath = job.OutputFile();
            m_ConvertedFile = m_FilePath;
            m_File = std::make_unique<JFile>(m_FilePath);
            m_OpenedCheckpoint = std::make_unique<JFile>(fileName);
        } else {
            // The job made its output name ours: a failed run leaves no
            // empty file behind.
            if (!job.OutputFile().isEmpty())
                QFile::remove(job.OutputFile());
            m_FilePath.clear(); // ReadFile reports "Cannot find file " alone
        }
    }
    ReadFile();
}

CConnectionKFCHK::~CConnectionKFCHK()
{
    if (!m_ConvertedFile.isEmpty() && QFile::exists(m_ConvertedFile)) {
        CloseFile();
        if (IsTempFile())
            QFile::remove(m_ConvertedFile);
    }
    m_OpenedCheckpoint.reset();
}

QString CConnectionKFCHK::FileName(bool fullPath) const
{
    QString name = m_FilePath;
    if (m_OpenedCheckpoint && QFile::exists(m_OpenedCheckpoint->fileName()))
        name = m_OpenedCheckpoint->fileName();
    return fullPath ? name : QFileInfo(name).fileName();
}

QString CConnectionKFCHK::CheckpointFileName(bool fullPath) const
{
    QString name = FileName(fullPath);
    if (!m_OpenedCheckpoint || !QFile::exists(m_OpenedCheckpoint->fileName()))
        ChangeFileExtensionByType(name, BinaryFileTypeCode);
    return name;
}

QStringList CConnectionKFCHK::TempFiles() const
{
    QStringList files = CConnection::TempFiles();
    if (files.isEmpty() && !m_FilePath.isEmpty() && (::IsTempFile(m_FilePath) || GApp::IsInTempJobDir(m_FilePath)))
        files.append(m_FilePath);
    return files;
}

CError* CConnectionKFCHK::ReadFile()
{
    CError* message = nullptr;
    const auto finish = [this, &message]() {
        CloseFile();
        if (message)
            message->SetSource(QStringLiteral("CConnectionKFCHK::ReadFile()"));
        return message;
    };
    if (m_FilePath.isEmpty() || !CConnection::FileExists()) {
        message = GenFatalMessage(QStringLiteral("Cannot find file "), false);
        message->AppendText(m_FilePath);
        return finish();
    }
    message = OpenFile();
    if (message && message->Severity() == CError::Error)
        return finish();
    if (CError* scan = CountGeometries())
        message = scan;
    if (message && (message->Severity() == CError::Error || message->Severity() == CError::Information))
        return finish();
    m_RecordCount = m_StructureCount;
    if (CError* allocation = AllocateResultData()) {
        message = allocation;
        if (message->Severity() == CError::Information || message->Severity() == CError::Error)
            return finish();
    }
    if (CError* parse = Parse_KFCHK()) {
        message = parse;
        if (message->Severity() == CError::Error)
            return finish();
    }
    if (CError* validation = ValidateResults()) {
        message = validation;
        if (message->Severity() == CError::Error)
            return finish();
    }
    if (CError* processing = ProcessResults(true)) {
        message = processing;
        if (message->Severity() == CError::Error)
            return finish();
    }
    GetResultData(1);
    return finish();
}

// ---- Tokens

bool CConnectionKFCHK::NextToken(std::string& token)
{
    token.clear();
    if (!m_File || !m_File->isOpen())
        return false;
    int c = m_File->getch();
    while (c >= 0 && IsBlankChar(c))
        c = m_File->getch();
    if (c < 0)
        return false;
    bool tooLong = false;
    while (c >= 0 && !IsBlankChar(c)) {
        if (token.size() < MaxTokenLength)
            token += char(c);
        else
            tooLong = true;
        c = m_File->getch();
    }
    // The blank after the token is consumed: a line end read here leaves
    // the line reader at the next line, and the rest of a line is a value
    // line that it skips.
    m_TokenEndedLine = c < 0 || c == '\n';
    if (tooLong)
        token.assign(1, '?');
    return true;
}

bool CConnectionKFCHK::ReadTokenInt(int& value)
{
    std::string token;
    value = 0;
    if (!NextToken(token))
        return false;
    if (ParseInt(token.c_str(), value))
        return true;
    SkipRestOfTokenLine();
    return false;
}

bool CConnectionKFCHK::ReadTokenReal(double& value)
{
    std::string token;
    value = 0.0;
    if (!NextToken(token))
        return false;
    if (ParseReal(token.c_str(), value))
        return true;
    SkipRestOfTokenLine();
    return false;
}

void CConnectionKFCHK::SkipRestOfTokenLine()
{
    // A message names the line last read: that is the bad token's own line
    // once its rest has been read.
    for (int c = 0; !m_TokenEndedLine && c != '\n' && c >= 0;)
        c = m_File->getch();
    m_TokenEndedLine = true;
}

CError* CConnectionKFCHK::BadData(const QString& label)
{
    return GenFatalMessage(QStringLiteral("Missing or bad data:  ") + label, true);
}

CError* CConnectionKFCHK::FatalText(const QString& text)
{
    return GenFatalMessage(text, true);
}

bool CConnectionKFCHK::FitsInFile(qint64 count) const
{
    return count >= 0 && count <= BytesLeft() / 2;
}

bool CConnectionKFCHK::IsValueLine(const char* line)
{
    const char* p = line;
    while (*p == ' ' || *p == '\t')
        ++p;
    if (std::isdigit(static_cast<unsigned char>(*p)))
        return true;
    return *p == '-' && std::isdigit(static_cast<unsigned char>(p[1]));
}

// ---- Label lines

bool CConnectionKFCHK::ReadIntegerLabel(const char* line, const char* label, QString& message, int& value,
                                        int skipFields, int expected)
{
    if (!std::strstr(line, label))
        return false;
    value = 0;
    bool found = false;
    std::string field;
    for (const char* p = SkipFields(line, skipFields); *p;) {
        p = NextFieldText(p, field);
        if (!field.empty() && ParseInt(field.c_str(), value)) {
            found = true;
            break;
        }
    }
    if (!found)
        value = 0;
    if (!found || (expected != -1 && value != expected))
        message = QStringLiteral("Missing or bad data:  ") + QLatin1String(label);
    return true;
}

bool CConnectionKFCHK::ReadRealLabel(const char* line, const char* label, QString& message, double& value,
                                     int skipTokens)
{
    if (!std::strstr(line, label))
        return false;
    const char* p = line;
    for (int i = 0; i <= skipTokens; ++i) {
        while (*p && IsBlankChar(static_cast<unsigned char>(*p)))
            ++p;
        if (i == skipTokens)
            break;
        while (*p && !IsBlankChar(static_cast<unsigned char>(*p)))
            ++p;
    }
    std::string token;
    while (*p && !IsBlankChar(static_cast<unsigned char>(*p)))
        token += *p++;
    value = 0.0;
    if (token == "nan" || token == "-nan" || token == "NaN" || token == "-NaN") {
        qWarning("NaNq detected during read in");
        value = HUGE_VAL;
    } else if (!ParseReal(token.c_str(), value)) {
        value = 0.0;
        message = QStringLiteral("Missing or bad data:  ") + QLatin1String(label);
    }
    return true;
}
