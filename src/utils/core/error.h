#ifndef VELORIX_UTILS_CORE_ERROR_H
#define VELORIX_UTILS_CORE_ERROR_H

#include <QString>

#include <memory>
#include <vector>

// One problem found by a routine: text, severity, the routine that found it and
// the input line it lies on. Routines that can fail return one made by
// CreateError (null means success); the caller shows it with Report.
class CError
{
public:
    // Severities; any other value is kept but never shown.
    static constexpr int Warning = 1;
    static constexpr int Information = 2;
    static constexpr int Error = 3;

    CError(const QString& text, int severity);

    const QString& Text() const { return m_Text; }
    int Severity() const { return m_Severity; }
    const QString& Source() const { return m_Source; }
    int LineNumber() const { return m_LineNumber; }

    // The text to show: the source on a line of its own before the text, and
    // "Line Number n" after it when the line is above 0.
    QString GetFullText() const;
    // Both keep the first value set: the innermost routine names itself first.
    void SetSource(const QString& source);
    void SetLineNumber(int lineNumber);
    void AppendText(const QString& text);
    // Shows the full text in the message box of the severity.
    void Report() const;

private:
    QString m_Text;
    int m_Severity;
    QString m_Source;
    int m_LineNumber = -1;
    bool m_SourceSet = false;
    bool m_LineNumberSet = false;
};

std::unique_ptr<CError> CreateError(const QString& text, int severity);

// The problems of one longer task, in the order found; a file connection owns
// one and takes the most severe entry back after a read. The list owns its
// entries; the take operations hand the caller a new error with the source and
// line folded into its text, and delete the entry.
class CErrorList
{
public:
    CErrorList() = default;
    virtual ~CErrorList();
    CErrorList(const CErrorList&) = delete;
    CErrorList& operator=(const CErrorList&) = delete;

    // The new entry, still owned by the list, for SetSource and friends.
    CError* AddError(const QString& text, int severity);
    void Clear();
    // Entries so far, and dropping those from index on (a reader that reads
    // an embedded block by a nested reader turns its failures into one
    // warning of its own).
    int Count() const { return int(m_Errors.size()); }
    void RemoveFrom(int index)
    {
        if (index >= 0 && index < Count())
            m_Errors.erase(m_Errors.begin() + index, m_Errors.end());
    }

    int CountErrors() const;
    int CountInformations() const;
    int CountWarnings() const;

    std::unique_ptr<CError> TakeLast();
    std::unique_ptr<CError> TakeLastError();
    std::unique_ptr<CError> TakeLastInformation();
    std::unique_ptr<CError> TakeLastWarning();

private:
    int CountOfSeverity(int severity) const;
    // Takes the last entry of the severity, or the last entry at all.
    std::unique_ptr<CError> TakeLastOfSeverity(int severity, bool anySeverity);

    std::vector<std::unique_ptr<CError>> m_Errors;
};

#endif
