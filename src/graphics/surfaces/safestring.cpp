/*
 * Rebuilds strings from their characters, so that text passed between threads under the mutex
 * shares no storage.
 */
#include "graphics/surfaces/safestring.h"


QString DeepCopy(const QString& text)
{
    if (text.isNull())
        return QString();
    return QString(text.constData(), text.size());
}

void CSafeString::setText(const QString& text)
{
    // Copied before locking, so a reader waits only for the assignment.
    const QString copy = DeepCopy(text);
    std::lock_guard<std::mutex> locker(m_Lock);
    m_Text = copy;
}

void CSafeString::appendText(const QString& text)
{
    std::lock_guard<std::mutex> locker(m_Lock);
    m_Text = DeepCopy(m_Text + text);
}

QString CSafeString::get() const
{
    std::lock_guard<std::mutex> locker(m_Lock);
    return DeepCopy(m_Text);
}
