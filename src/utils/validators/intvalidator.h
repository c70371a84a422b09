#ifndef VELORIX_UTILS_VALIDATORS_INTVALIDATOR_H
#define VELORIX_UTILS_VALIDATORS_INTVALIDATOR_H

#include "utils/validators/validator.h"

#include <functional>
#include <limits>

// Accepts a whole number within a range; each bound may be inclusive or not.
// A minus sign cannot be typed when no negative value can pass.
class RIntValidator : public RValidator
{
    Q_OBJECT

public:
    explicit RIntValidator(QObject* parent = nullptr, const char* name = nullptr);
    RIntValidator(QObject* parent, int bottom, int top, bool bottomInclusive = true, bool topInclusive = true,
                  const char* name = nullptr);

    void setRange(int bottom, int top, bool bottomInclusive, bool topInclusive);
    void setTop(int top, bool inclusive);
    void setBottom(int bottom, bool inclusive);
    int bottom() const { return m_bottom; }
    int top() const { return m_top; }
    bool bottomInclusive() const { return m_bottomInclusive; }
    bool topInclusive() const { return m_topInclusive; }

    State validate(QString& text, int& pos) const override;
    QString Message() const override;

protected:
    // The common cycle of the whole-number validators: the patterns for texts
    // that may and may not hold a minus sign, and the text's value.
    State validateWith(QString& text, int& pos, const QString& signedPattern, const QString& unsignedPattern,
                       const std::function<int(const QString&, bool&)>& convert) const;

private:
    int m_bottom = std::numeric_limits<int>::min();
    int m_top = std::numeric_limits<int>::max();
    bool m_bottomInclusive = true;
    bool m_topInclusive = true;
};

// As RIntValidator, and also "*", "?", a single blank or nothing, the
// engine's "use the default" entries.
class RIntStarValidator : public RIntValidator
{
    Q_OBJECT

public:
    using RIntValidator::RIntValidator;

    State validate(QString& text, int& pos) const override;
    QString Message() const override;
};

// A memory size: a number followed by one of k, m, g and optionally b or w
// ("2kw"); the range applies to the number of bytes.
class RMemValidator : public RIntValidator
{
    Q_OBJECT

public:
    using RIntValidator::RIntValidator;

    State validate(QString& text, int& pos) const override;
    QString Message() const override;
};

// A time: a number optionally followed by s, m, h or d; the range applies to
// seconds.
class RTimeValidator : public RIntValidator
{
    Q_OBJECT

public:
    using RIntValidator::RIntValidator;

    State validate(QString& text, int& pos) const override;
    QString Message() const override;
};

// The bytes of a memory text: "kb" scales by 1000, "mb" by 10^6, "gb" by 10^9,
// a "w" unit (an 8-byte word) by 8 more; a bare k, m or g scales nothing. ok is
// false when the number does not read or the bytes do not fit 32 bits.
int MemStringToBytes(const QString& text, bool& ok);
// The seconds of a time text: "m" minutes, "h" hours, "d" days, else seconds.
// ok is false when the number does not read or the seconds do not fit 32 bits.
int TimeStringToSeconds(const QString& text, bool& ok);

#endif
