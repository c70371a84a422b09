#include "utils/text/jfile.h"

#include <QByteArray>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// A counter moved on by step; it stops at the largest int (a file of more
// than 2 GiB without a line end) instead of overflowing.
int Advanced(int counter, qint64 step)
{
    return static_cast<int>(qMin<qint64>(qint64(counter) + step, INT_MAX));
}

// The window of a read-only file: large enough that a whole-file scan makes
// few system calls, no larger than a small file needs.
constexpr qint64 LargestWindow = 256 * 1024;
constexpr qint64 SmallestWindow = 4 * 1024;
// Bytes kept before the position when the window moves on, so that a reader
// that goes back a few lines after crossing the window's end finds them still
// there.
constexpr qint64 KeptBehind = 16 * 1024;

// The line feeds among n bytes, sixteen at a time: each lane counts its own
// in one byte for up to 255 blocks before they are added up.
qint64 CountLineFeeds(const char* data, qint64 n)
{
    using Bytes = unsigned char __attribute__((vector_size(16)));
    using Signs = signed char __attribute__((vector_size(16)));
    const Signs lineFeed = Signs{} + '\n';
    qint64 count = 0;
    qint64 i = 0;
    while (n - i >= 16) {
        Bytes lanes = {};
        const qint64 blocks = std::min<qint64>((n - i) / 16, 255);
        for (qint64 block = 0; block < blocks; ++block, i += 16) {
            Signs bytes;
            std::memcpy(&bytes, data + i, sizeof bytes);
            lanes -= reinterpret_cast<Bytes>(bytes == lineFeed); // -1 where equal
        }
        for (int lane = 0; lane < 16; ++lane)
            count += lanes[lane];
    }
    for (; i < n; ++i)
        count += data[i] == '\n';
    return count;
}

} // namespace

JFile::JFile() = default;

JFile::JFile(const QString& name)
    : m_File(name)
{
}

bool JFile::open(QIODevice::OpenMode mode)
{
    const QIODevice::OpenMode binary = mode & ~QIODevice::OpenMode(QIODevice::Text);
    // Read-only files go through the window, so QFile's own buffer would only
    // copy every byte once more.
    const bool readOnly = (binary & QIODevice::ReadWrite) == QIODevice::ReadOnly;
    const bool opened = m_File.open(readOnly ? binary | QIODevice::Unbuffered : binary);
    if (opened) {
        m_Line = 1;
        m_Column = 1;
        m_PutBack.clear();
        m_WindowStart = 0;
        m_WindowLength = 0;
        m_Cursor = 0;
        if (readOnly) {
            m_WindowCapacity = std::clamp(m_File.size(), SmallestWindow, LargestWindow);
            m_Window.reset(new char[std::size_t(m_WindowCapacity)]);
        }
    }
    return opened;
}

void JFile::close()
{
    m_Line = 0;
    m_Column = 0;
    m_File.close();
    m_Window.reset();
    m_WindowCapacity = 0;
    m_WindowStart = 0;
    m_WindowLength = 0;
    m_Cursor = 0;
    m_PutBack.clear();
}

bool JFile::at(qint64 offset)
{
    bool moved = false;
    if (!Windowed()) {
        moved = m_File.seek(offset);
    } else if (offset >= 0) {
        m_PutBack.clear();
        if (offset >= m_WindowStart && offset <= m_WindowStart + m_WindowLength) {
            m_Cursor = offset - m_WindowStart;
            moved = true;
        } else if (m_File.seek(offset)) {
            m_WindowStart = offset;
            m_WindowLength = 0;
            m_Cursor = 0;
            moved = true;
        }
    }
    if (moved) {
        // Only the start of the file has a known line; elsewhere the caller
        // restores the counters from a saved position.
        m_Line = offset == 0 ? 1 : 0;
        m_Column = m_Line;
    }
    return moved;
}

qint64 JFile::at() const
{
    if (Windowed())
        return m_WindowStart + m_Cursor - m_PutBack.size();
    return m_File.pos();
}

bool JFile::atEnd() const
{
    if (Windowed())
        return m_PutBack.isEmpty() && m_Cursor == m_WindowLength && m_File.atEnd();
    return m_File.atEnd();
}

bool JFile::Fill(qint64 wanted)
{
    const qint64 available = m_WindowLength - m_Cursor;
    if (available >= wanted)
        return available > 0;
    // Move the bytes still wanted (and a few before them) to the front, then
    // read on behind them.
    const qint64 behind = std::min({ m_Cursor, KeptBehind, std::max<qint64>(m_WindowCapacity - wanted, 0) });
    const qint64 drop = m_Cursor - behind;
    if (drop > 0) {
        std::memmove(m_Window.get(), m_Window.get() + drop, std::size_t(m_WindowLength - drop));
        m_WindowStart += drop;
        m_WindowLength -= drop;
        m_Cursor = behind;
    }
    while (m_WindowLength - m_Cursor < wanted && m_WindowLength < m_WindowCapacity) {
        const qint64 count = m_File.read(m_Window.get() + m_WindowLength, m_WindowCapacity - m_WindowLength);
        if (count <= 0)
            break;
        m_WindowLength += count;
    }
    return m_WindowLength > m_Cursor;
}

int JFile::ReadByte()
{
    if (!m_PutBack.isEmpty()) {
        const char byte = m_PutBack.back();
        m_PutBack.chop(1);
        return static_cast<unsigned char>(byte);
    }
    if (m_Cursor == m_WindowLength && !Fill(1))
        return -1;
    return static_cast<unsigned char>(m_Window[std::size_t(m_Cursor++)]);
}

std::string_view JFile::Peek(qint64 wanted)
{
    if (!Windowed() || !m_PutBack.isEmpty())
        return {};
    if (wanted > m_WindowCapacity) {
        std::unique_ptr<char[]> larger(new char[std::size_t(wanted)]);
        std::memcpy(larger.get(), m_Window.get(), std::size_t(m_WindowLength));
        m_Window = std::move(larger);
        m_WindowCapacity = wanted;
    }
    Fill(wanted);
    return std::string_view(m_Window.get() + m_Cursor, std::size_t(m_WindowLength - m_Cursor));
}

void JFile::AdvanceLines(qint64 n)
{
    if (!Windowed() || n <= 0)
        return;
    n = std::min(n, m_WindowLength - m_Cursor);
    const char* from = m_Window.get() + m_Cursor;
    const qint64 lineFeeds = CountLineFeeds(from, n);
    m_Cursor += n;
    if (lineFeeds > 0) {
        m_Line = Advanced(m_Line, lineFeeds);
        m_Column = 1;
    }
}

void JFile::CountTransfer(const char* data, qint64 count)
{
    if (count <= 0)
        return;
    qint64 lastLineFeed = -1;
    qint64 lineFeeds = 0;
    for (qint64 i = 0; i < count; ++i) {
        if (data[i] == '\n') {
            ++lineFeeds;
            lastLineFeed = i;
        }
    }
    if (lineFeeds > 0) {
        m_Line = Advanced(m_Line, lineFeeds);
        m_Column = Advanced(0, count - lastLineFeed);
    } else {
        m_Column = Advanced(m_Column, count);
    }
}

void JFile::CountCharacter(int c)
{
    if (c == '\n') {
        m_Line = Advanced(m_Line, 1);
        m_Column = 1;
    } else {
        m_Column = Advanced(m_Column, 1);
    }
}

qint64 JFile::readBlock(char* buffer, qint64 length)
{
    if (!Windowed()) {
        const qint64 count = m_File.read(buffer, length);
        CountTransfer(buffer, count);
        return count;
    }
    if (length < 0)
        return -1;
    qint64 count = 0;
    while (count < length && !m_PutBack.isEmpty())
        buffer[count++] = static_cast<char>(ReadByte());
    while (count < length && (m_Cursor < m_WindowLength || Fill(1))) {
        const qint64 n = std::min(length - count, m_WindowLength - m_Cursor);
        std::memcpy(buffer + count, m_Window.get() + m_Cursor, std::size_t(n));
        m_Cursor += n;
        count += n;
    }
    CountTransfer(buffer, count);
    return count;
}

qint64 JFile::writeBlock(const char* buffer, qint64 length)
{
    const qint64 count = m_File.write(buffer, length);
    CountTransfer(buffer, count);
    return count;
}

qint64 JFile::readLine(char* buffer, qint64 maximum)
{
    qint64 count = 0;
    if (!Windowed()) {
        count = m_File.readLine(buffer, maximum);
    } else if (maximum < 2) {
        return -1; // as QIODevice: no room for a byte and the terminator
    } else {
        const qint64 limit = maximum - 1;
        bool ended = false;
        while (count < limit && !m_PutBack.isEmpty() && !ended) {
            buffer[count] = static_cast<char>(ReadByte());
            ended = buffer[count++] == '\n';
        }
        while (!ended && count < limit && (m_Cursor < m_WindowLength || Fill(1))) {
            const char* from = m_Window.get() + m_Cursor;
            const qint64 n = std::min(limit - count, m_WindowLength - m_Cursor);
            const char* lineFeed = static_cast<const char*>(std::memchr(from, '\n', std::size_t(n)));
            const qint64 taken = lineFeed ? lineFeed - from + 1 : n;
            std::memcpy(buffer + count, from, std::size_t(taken));
            m_Cursor += taken;
            count += taken;
            ended = lineFeed != nullptr;
        }
        buffer[count] = '\0';
        if (count == 0)
            return -1;
    }
    if (count > 0 && buffer[count - 1] == '\n') {
        m_Line = Advanced(m_Line, 1);
        m_Column = 1;
    }
    return count;
}

int JFile::getch()
{
    int result = -1;
    if (Windowed()) {
        result = ReadByte();
    } else {
        char c = 0;
        result = m_File.getChar(&c) ? static_cast<unsigned char>(c) : -1;
    }
    CountCharacter(result);
    return result;
}

int JFile::putch(int c)
{
    const char byte = static_cast<char>(c);
    const int result = m_File.putChar(byte) ? static_cast<unsigned char>(byte) : -1;
    CountCharacter(result);
    return result;
}

int JFile::ungetch(int c)
{
    int result = -1;
    // The end of file (-1) is no byte: putting it back would read as 0xff.
    if (c != -1 && m_File.isOpen() && m_File.isReadable()) {
        const char byte = static_cast<char>(c);
        if (!Windowed())
            m_File.ungetChar(byte);
        else if (m_PutBack.isEmpty() && m_Cursor > 0 && m_Window[std::size_t(m_Cursor - 1)] == byte)
            --m_Cursor; // the byte just read: step back over it
        else
            m_PutBack.append(byte);
        result = static_cast<unsigned char>(byte);
    }
    if (result == '\n') {
        --m_Line;
        m_Column = 0;
    } else if (m_Column > 0) {
        --m_Column;
    }
    return result;
}

JFile::Position JFile::SavePosition() const
{
    Position position;
    position.offset = at();
    position.line = m_Line;
    position.column = m_Column;
    return position;
}

bool JFile::RestorePosition(const Position& position)
{
    if (!at(position.offset))
        return false;
    m_Line = position.line;
    m_Column = position.column;
    return true;
}

qint64 JFile::Printf(const char* format, ...)
{
    // Most output fits the first buffer; longer output gets one of its size.
    std::vector<char> buffer(8196);
    va_list arguments;
    va_start(arguments, format);
    va_list retry;
    va_copy(retry, arguments);
    int length = std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    va_end(arguments);
    if (length >= 0 && static_cast<size_t>(length) >= buffer.size()) {
        buffer.resize(static_cast<size_t>(length) + 1);
        length = std::vsnprintf(buffer.data(), buffer.size(), format, retry);
    }
    va_end(retry);
    if (length < 0)
        return -1;
    return writeBlock(buffer.data(), length);
}

int JFile::NewLine()
{
    return putch('\n');
}

qint64 JFile::WriteLine(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    const qint64 written = writeBlock(bytes.constData(), bytes.size());
    putch('\n');
    return written + 1;
}
