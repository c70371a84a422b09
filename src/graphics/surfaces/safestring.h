#ifndef VELORIX_GRAPHICS_SURFACES_SAFESTRING_H
#define VELORIX_GRAPHICS_SURFACES_SAFESTRING_H

#include <QString>

#include <mutex>

// A copy of text that shares no storage with it; a null text stays null.
QString DeepCopy(const QString& text);

// A text that a worker thread writes while the GUI thread reads it (the
// progress and error texts of builds and cube files). Every operation holds
// the text's own lock for its whole duration and hands out or keeps only
// unshared copies, so no lock is held while a caller uses what it got.
class CSafeString
{
public:
    CSafeString() = default;
    CSafeString(const CSafeString&) = delete;
    CSafeString& operator=(const CSafeString&) = delete;

    void setText(const QString& text);
    // Builds append one line per failure, each ending in a newline.
    void appendText(const QString& text);
    QString get() const;
    QString text() const { return get(); }

private:
    mutable std::mutex m_Lock;
    QString m_Text;
};

#endif
