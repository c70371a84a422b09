/*
 * Guards a string with a mutex and passes text in and out as deep copies, so that callers never
 * share a buffer with the stored text.
 */
#include "graphics/safestring.h"

#include <QMutexLocker>

QString DeepCopy(const QString& text)
{
    if (text.isNull())
        return QString();
    return QString(text.constData(), text.size());
}

void CSafeString::setText(const QString& text)
{
    const QString copy = DeepCopy(text);
    QMutexLocker locker(&m_Lock);
    m_Text = copy;
}

void CSafeString::appendText(const QString& text)
{
    QMutexLocker locker(&m_Lock);
    m_Text = DeepCopy(m_Text + text);
}

QString CSafeString::get() const
{
    QMutexLocker locker(&m_Lock);
    // The copy is finished before the locker releases the mutex.
    return DeepCopy(m_Text);
}
