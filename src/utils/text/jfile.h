#ifndef VELORIX_UTILS_TEXT_JFILE_H
#define VELORIX_UTILS_TEXT_JFILE_H

#include <QFile>
#include <QString>

#include <memory>
#include <string_view>

// The file of every reader and writer: a file that keeps the line and column of
// the next character up to date through every read, write, put-back and seek,
// so that a reader can say where it failed and can return to a saved place with
// its line and column intact. Lines are counted at line feeds, so CR LF and LF
// files count alike (a carriage return is one more column).
//
// It wraps a QFile instead of deriving from it, because QFile's character calls
// are not virtual and a caller holding a QFile* would bypass the counters.
//
// A file opened read-only is read through a window of its own (up to 256 KiB)
// instead of QFile's buffer: readers seek back to saved positions all the time,
// and a seek back into the window costs nothing, where QFile drops its buffer
// and reads the bytes again. The window also lets a reader look over many
// lines at once (Peek, AdvanceLines) instead of copying them line by line.
class JFile
{
public:
    // A place in the file: device offset with its line and column.
    struct Position
    {
        qint64 offset = 0;
        int line = 0;
        int column = 0;
    };

    JFile();
    explicit JFile(const QString& name);
    JFile(const JFile&) = delete;
    JFile& operator=(const JFile&) = delete;

    // Line and column of the next character, counted from 1; both 0 while the
    // file is closed and after a seek to any offset but 0.
    int Line() const { return m_Line; }
    int Column() const { return m_Column; }

    // The text-translation flag is ignored: offsets and counts stay in bytes.
    bool open(QIODevice::OpenMode mode);
    void close();
    bool at(qint64 offset); // seek
    qint64 at() const;      // current offset

    qint64 readBlock(char* buffer, qint64 length);
    qint64 writeBlock(const char* buffer, qint64 length);
    // Reads one line, at most maximum - 1 bytes, and terminates it with a zero.
    qint64 readLine(char* buffer, qint64 maximum);
    int getch();          // the byte read, or -1
    int putch(int c);     // the byte written, or -1
    int ungetch(int c);   // the byte put back, or -1

    Position SavePosition() const;
    bool RestorePosition(const Position& position);

    // The bytes from the current position on, as far as the window holds
    // them: at least min(wanted, what is left of the file) of them (the window
    // grows when it is smaller). Empty at the end of the file, and always for
    // a file not opened read-only or with bytes put back by ungetch. Valid
    // until the next read, seek or Peek.
    std::string_view Peek(qint64 wanted);
    // Moves on past the next n bytes of the last Peek, which must end at a line
    // end or where readLine would cut a line: the counters move as if readLine
    // had read them.
    void AdvanceLines(qint64 n);
    // printf-style formatted write; output of any length is written whole.
    qint64 Printf(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    int NewLine();
    // Writes the Latin-1 form of text and a line feed; the bytes written plus 1.
    qint64 WriteLine(const QString& text);

    QString fileName() const { return m_File.fileName(); }
    void setFileName(const QString& name) { m_File.setFileName(name); }
    bool isOpen() const { return m_File.isOpen(); }
    bool atEnd() const;
    qint64 size() const { return m_File.size(); }
    bool flush() { return m_File.flush(); }
    QString errorString() const { return m_File.errorString(); }

private:
    void CountTransfer(const char* data, qint64 count);
    void CountCharacter(int c);

    bool Windowed() const { return m_Window != nullptr; }
    // Makes the window hold at least wanted bytes from the current position
    // (fewer at the end of the file); false when it holds none.
    bool Fill(qint64 wanted);
    // The next byte, or -1 at the end.
    int ReadByte();

    QFile m_File;
    int m_Line = 0;
    int m_Column = 0;

    std::unique_ptr<char[]> m_Window; // set while open read-only
    qint64 m_WindowCapacity = 0;
    qint64 m_WindowStart = 0; // file offset of the first byte of the window
    qint64 m_WindowLength = 0;
    qint64 m_Cursor = 0;      // index of the next byte in the window
    QByteArray m_PutBack;     // bytes put back by ungetch, the next one last
};

#endif
