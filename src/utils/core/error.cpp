/*
 * Holds messages with a severity and an optional source and line number, and shows them in the
 * message box that fits the severity. A CErrorList owns its errors in the order they were added,
 * counts them by severity and hands them out newest first, removing each one it gives away.
 */
#include "utils/core/error.h"

#include "utils/core/messagebox.h"

#include <algorithm>

CError::CError(const QString& text, int severity)
    : m_Text(text)
    , m_Severity(severity)
{
}

QString CError::GetFullText() const
{
    QString full = m_Text;
    if (!m_Source.isEmpty())
        full.prepend(m_Source + QLatin1Char('\n'));
    if (m_LineNumber > 0)
        full += QStringLiteral("\nLine Number %1").arg(m_LineNumber);
    return full;
}

void CError::SetSource(const QString& source)
{
    // The first call wins, even with an empty source; later ones are ignored.
    if (m_SourceSet)
        return;
    m_Source = source;
    m_SourceSet = true;
}

void CError::SetLineNumber(int lineNumber)
{
    if (m_LineNumberSet)
        return;
    m_LineNumber = lineNumber;
    m_LineNumberSet = true;
}

void CError::AppendText(const QString& text)
{
    m_Text += text;
}

void CError::Report() const
{
    switch (m_Severity) {
    case Error:
        report_error_mb(QStringLiteral("Error"), GetFullText());
        break;
    case Warning:
        report_warning_mb(QStringLiteral("Warning"), GetFullText(), 1);
        break;
    case Information:
        report_info_mb(QStringLiteral("Information"), GetFullText());
        break;
    // An unknown severity shows nothing.
    default:
        break;
    }
}

std::unique_ptr<CError> CreateError(const QString& text, int severity)
{
    return std::make_unique<CError>(text, severity);
}

CErrorList::~CErrorList() = default;

// The list keeps ownership: the pointer is good until the error is taken or the list is cleared,
// and adding more errors does not move it.
CError* CErrorList::AddError(const QString& text, int severity)
{
    m_Errors.push_back(std::make_unique<CError>(text, severity));
    return m_Errors.back().get();
}

void CErrorList::Clear()
{
    m_Errors.clear();
}

int CErrorList::CountOfSeverity(int severity) const
{
    return static_cast<int>(std::count_if(m_Errors.begin(), m_Errors.end(),
        [severity](const std::unique_ptr<CError>& error) { return error->Severity() == severity; }));
}

int CErrorList::CountErrors() const
{
    return CountOfSeverity(CError::Error);
}

int CErrorList::CountInformations() const
{
    return CountOfSeverity(CError::Information);
}

int CErrorList::CountWarnings() const
{
    return CountOfSeverity(CError::Warning);
}

std::unique_ptr<CError> CErrorList::TakeLastOfSeverity(int severity, bool anySeverity)
{
    const auto found = std::find_if(m_Errors.rbegin(), m_Errors.rend(),
        [severity, anySeverity](const std::unique_ptr<CError>& error) {
            return anySeverity || error->Severity() == severity;
        });
    if (found == m_Errors.rend())
        return nullptr;
    // The new error carries source and line number inside its text, with its own fields unset, so
    // GetFullText does not add them twice.
    auto taken = std::make_unique<CError>((*found)->GetFullText(), (*found)->Severity());
    // The base of a reverse iterator lies one past its element, hence the step. With three errors
    // and the last one found, found.base() is the end and next(found).base() is index 2.
    m_Errors.erase(std::next(found).base());
    return taken;
}

std::unique_ptr<CError> CErrorList::TakeLast()
{
    // The severity 0 is ignored here because anySeverity is true.
    return TakeLastOfSeverity(0, true);
}

std::unique_ptr<CError> CErrorList::TakeLastError()
{
    return TakeLastOfSeverity(CError::Error, false);
}

std::unique_ptr<CError> CErrorList::TakeLastInformation()
{
    return TakeLastOfSeverity(CError::Information, false);
}

std::unique_ptr<CError> CErrorList::TakeLastWarning()
{
    return TakeLastOfSeverity(CError::Warning, false);
}
