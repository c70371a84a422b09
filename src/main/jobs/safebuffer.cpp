/*
 * Keeps one heap block of NUL-terminated bytes that grows as text is appended and is emptied when
 * the text is taken. Append adds at the end and enlarges the block in whole chunks; Take and
 * TakeBytes copy the text out and shrink the block to one chunk again, so a burst of output does
 * not hold its memory. The public methods take the lock and leave reallocation to ResizeLocked,
 * which expects the lock to be held: std::mutex is not recursive, so calling Resize from Append
 * would deadlock.
 */
#include "main/jobs/safebuffer.h"

#include <QtGlobal>

#include <climits>

#include <cstdio>
#include <cstdlib>
#include <cstring>

CSafeBuffer::CSafeBuffer(int chunk)
    : m_chunk(qBound(1, chunk, 100))
{
}

CSafeBuffer::~CSafeBuffer()
{
    Resize(0);
}

void CSafeBuffer::Resize(int capacity)
{
    std::lock_guard<std::mutex> guard(m_lock);
    ResizeLocked(capacity);
}

void CSafeBuffer::ResizeLocked(int capacity)
{
    if (capacity <= 0) {
        std::free(m_text);
        m_text = nullptr;
        m_capacity = 0;
        m_length = 0;
        return;
    }
    if (capacity == m_capacity)
        return;
    auto* grown = static_cast<char*>(std::realloc(m_text, static_cast<size_t>(capacity)));
    // The old block, its text and m_capacity stay as they were, and Append learns of the failure
    // by comparing m_capacity again.
    if (!grown) {
        std::fputs("CSafeBuffer: realloc failure!\n", stderr);
        return;
    }
    m_text = grown;
    m_capacity = capacity;
    m_length = qMin(m_length, capacity - 1);
    m_text[m_length] = '\0';
}

void CSafeBuffer::Append(const char* text)
{
    if (!text || !*text)
        return;
    const size_t added = std::strlen(text);
    std::lock_guard<std::mutex> guard(m_lock);
    // Beyond what an int can count the text is refused like memory that
    // cannot be had.
    if (added >= static_cast<size_t>(INT_MAX / 2 - m_length)) {
        std::fputs("CSafeBuffer: append failure!\n", stderr);
        return;
    }
    const int length = m_length + static_cast<int>(added);
    // The block must exceed length by one byte for the NUL: with chunk 100, a length of 250 asks
    // for 100 * (251 / 100 + 1) = 300 bytes.
    if (length >= m_capacity)
        ResizeLocked(m_chunk * ((length + 1) / m_chunk + 1));
    if (m_capacity <= length) {
        std::fputs("CSafeBuffer: append failure!\n", stderr);
        return;
    }
    std::memcpy(m_text + m_length, text, added + 1);
    m_length = length;
}

int CSafeBuffer::Take(QString& out)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_text)
        return 0;
    out = QString::fromUtf8(m_text, m_length);
    const int taken = m_length;
    m_length = 0;
    // ResizeLocked returns early when the block is one chunk long already, so the text is ended
    // here and not left to it.
    m_text[0] = '\0';
    ResizeLocked(m_chunk);
    return taken;
}

int CSafeBuffer::TakeBytes(QByteArray& out)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_text || m_length == 0)
        return 0;
    out = QByteArray(m_text, m_length);
    const int taken = m_length;
    m_length = 0;
    m_text[0] = '\0';
    ResizeLocked(m_chunk);
    return taken;
}

int CSafeBuffer::Clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_text) {
        m_length = 0;
        m_text[0] = '\0';
        ResizeLocked(m_chunk);
    }
    return 0;
}

int CSafeBuffer::Capacity()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_capacity;
}

int CSafeBuffer::Length()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_length;
}
