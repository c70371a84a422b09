#include "utils/text/jfile.h"

#include <QByteArray>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

// A counter moved on by step; it stops at the largest int (a file of more
// than 2 GiB without a line end) instead of overflowing.
int Advanced(int counter, qint64 step)
{
    return static_cast<int>(qMin<qint64>(qint64(counter) + step, INT_MAX));
}

} // namespace

JFile::JFile() = default;

JFile::JFile(const QString& name)
    : m_File(name)
{
}

bool JFile::open(QIODevice::OpenMode mode)
{
    const bool opened = m_File.open(mode & ~QIODevice::OpenMode(QIODevice::Text));
    if (opened) {
        m_Line = 1;
        m_Column = 1;
    }
    return opened;
}

void JFile::close()
{
    m_Line = 0;
    m_Column = 0;
    m_File.close();
}

bool JFile::at(qint64 offset)
{
    const bool moved = m_File.seek(offset);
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
    return m_File.pos();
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
    const qint64 count = m_File.read(buffer, length);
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
    const qint64 count = m_File.readLine(buffer, maximum);
    if (count > 0 && buffer[count - 1] == '\n') {
        m_Line = Advanced(m_Line, 1);
        m_Column = 1;
    }
    return count;
}

int JFile::getch()
{
    char c = 0;
    const int result = m_File.getChar(&c) ? static_cast<unsigned char>(c) : -1;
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
        m_File.ungetChar(byte);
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
