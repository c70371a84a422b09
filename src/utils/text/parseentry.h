#ifndef VELORIX_UTILS_TEXT_PARSEENTRY_H
#define VELORIX_UTILS_TEXT_PARSEENTRY_H

// One word of a registered keyword text and the setting it stands for. A
// keyword-line parser (CParseData) owns its entries; the entries of one
// registration form a group [first, end) whose values are stored only when
// every entry of it was found on the line.
//
// Value entries carry a field in their keyword: "%d" (a whole number), "%g"
// (a real number) or "%s" (a text), and "%%" for a percent sign. The field is
// read and written by this code, never by handing the keyword to the C
// library as a format, so no keyword text can make a scan or print run past
// its arguments. A keyword with any other field, or with more than one,
// never matches.

#include <QString>

#include <string>

class CParseEntry
{
public:
    explicit CParseEntry(const char* keyword);
    virtual ~CParseEntry();
    CParseEntry(const CParseEntry&) = delete;
    CParseEntry& operator=(const CParseEntry&) = delete;

    // Stores the value into the target; nothing when there is no target.
    virtual void Apply() = 0;
    // Tests the word; on success reads the value and sets the found mark.
    virtual bool Match(const char* word, char quote) = 0;
    // The keyword as it would be written back to a line.
    virtual const char* Text() const = 0;
    // One line of the parser's debug listing.
    virtual void Print() const = 0;

    int first = 0;
    int end = 0;
    bool found = false;
    // Takes one word only: a later word goes to the next such entry of the
    // group.
    bool singleValue = false;

    const char* Keyword() const { return m_Keyword.c_str(); }

protected:
    // The keyword taken apart at its one value field. valid is false when
    // the keyword has no field of the given conversion, another one, or
    // more than one.
    struct Field
    {
        std::string before;
        std::string after;
        bool valid = false;
    };
    Field SplitAtField(char conversion) const;
    // The rest of word after the literal text it begins with; null when it
    // does not begin with it.
    static const char* AfterLiteral(const char* word, const std::string& literal);

    std::string m_Keyword;
};

// A keyword without field: found when the word equals it (letter case
// counts); stores a fixed value. With no target it only takes part in its
// group's completeness.
class CParseBoolEntry : public CParseEntry
{
public:
    CParseBoolEntry(const char* keyword, bool* target, bool value);
    void Apply() override;
    bool Match(const char* word, char quote) override;
    const char* Text() const override;
    void Print() const override;

private:
    bool* m_Target;
    bool m_Value;
};

class CParseIntEntry : public CParseEntry
{
public:
    CParseIntEntry(const char* keyword, int* target, int value);
    void Apply() override;
    bool Match(const char* word, char quote) override;
    const char* Text() const override;
    void Print() const override;

private:
    int* m_Target;
    int m_Value;
};

// A keyword with a "%d" field: the literal text before the field must begin
// the word, then a whole number is read (leading blanks skipped, the rest of
// the word not examined).
class CParseReadIntEntry : public CParseEntry
{
public:
    CParseReadIntEntry(const char* keyword, int* target);
    void Apply() override;
    bool Match(const char* word, char quote) override;
    const char* Text() const override;
    void Print() const override;
    virtual void SetValue(int value);

private:
    int* m_Target;
    int m_Value = 0;
    Field m_Field;
    std::string m_Text;
};

// A keyword with a "%g" field, read as a real number in the C locale and
// written back as "%g" writes it.
class CParseReadDoubleEntry : public CParseEntry
{
public:
    CParseReadDoubleEntry(const char* keyword, double* target);
    void Apply() override;
    bool Match(const char* word, char quote) override;
    const char* Text() const override;
    void Print() const override;
    virtual void SetValue(double value);

private:
    double* m_Target;
    double m_Value = 0;
    Field m_Field;
    std::string m_Text;
};

// A keyword with a "%s" field: the word must begin with the text before the
// field (quote characters left out); the value is the rest of the word
// without quote characters. A keyword beginning with the field matches
// every word.
class CParseReadQStrEntry : public CParseEntry
{
public:
    CParseReadQStrEntry(const char* keyword, QString* target);
    void Apply() override;
    bool Match(const char* word, char quote) override;
    const char* Text() const override;
    void Print() const override;

private:
    void Render();

    QString* m_Target;
    QString m_Value;
    Field m_Field;
    std::string m_Text;
};

#endif
