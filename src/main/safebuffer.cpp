/*
 * Collects text from several threads under one lock and hands it over in a single piece.
 */
#include "main/safebuffer.h"

#include <cstring>

// The lower bound of 1 keeps the division in Append valid.
CSafeBuffer::CSafeBuffer(int chunk)
    : m_chunk(qBound(1, chunk, 100))
{
}

void CSafeBuffer::Append(const char* text)
{
    if (!text || !*text)
        return;
    const int length = static_cast<int>(std::strlen(text));
    std::lock_guard<std::mutex> guard(m_lock);
    const int needed = m_text.size() + length + 1;
    // With a chunk of 100, 180 characters held and 60 added, 241 are needed and 300 are reserved.
    // Small appends thus rarely allocate.
    if (needed > m_text.capacity())
        m_text.reserve(m_chunk * (needed / m_chunk + 1));
    m_text.append(text, length);
}

int CSafeBuffer::Take(QString& out)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_text.isEmpty())
        return 0;
    // Latin-1 gives one character per byte, so the returned size also fits the text in out.
    out = QString::fromLatin1(m_text);
    const int taken = m_text.size();
    m_text.clear();
    m_text.reserve(m_chunk);
    return taken;
}

int CSafeBuffer::Clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_text.clear();
    m_text.reserve(m_chunk);
    return 0;
}
