#ifndef VELORIX_IO_CUBES_CUBETEXTREADER_H
#define VELORIX_IO_CUBES_CUBETEXTREADER_H

#include "utils/text/jfile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <vector>

// Reads the text of a cube file: whole header lines, then white-space
// separated tokens, keeping the line and column of the place it has reached.
// It reads the file through one large buffer, because a cube's data run to
// hundreds of megabytes of short numbers and a call per character would
// dominate the time. It counts lines itself while it passes white space, so
// the file under it is a plain one.
class CCubeTextReader
{
public:
    // What NextToken found.
    enum TokenResult {
        Token,    // a token, between begin and end
        EndOfFile,
        Overlong, // a run longer than any number, skipped whole
    };
    // No number is written with more characters than this.
    static constexpr int MaxTokenLength = 1024;

    explicit CCubeTextReader(const QString& path);
    CCubeTextReader(const CCubeTextReader&) = delete;
    CCubeTextReader& operator=(const CCubeTextReader&) = delete;

    bool Open();
    bool IsOpen() const { return m_File.isOpen(); }

    // The next line without its line end (a carriage return before it is
    // dropped too); at most maximum - 1 bytes are kept, the rest of a longer
    // line is passed over. False at the end of the file with nothing read.
    bool ReadLine(QByteArray& line, int maximum);
    TokenResult NextToken(const char*& begin, const char*& end);

    // The place of the next byte to be read, and a return to such a place.
    JFile::Position Position() const;
    bool Seek(const JFile::Position& position);
    int Line() const { return m_Line; }
    qint64 Size() const { return m_File.size(); }

private:
    // Moves the unread bytes to the front and fills the rest of the buffer;
    // false when nothing more could be read.
    bool Fill();

    QFile m_File;
    std::vector<char> m_Buffer;
    std::size_t m_Begin = 0;    // next unread byte in m_Buffer
    std::size_t m_End = 0;      // end of the valid bytes in m_Buffer
    qint64 m_BufferOffset = 0;  // file offset of m_Buffer[0]
    int m_Line = 1;
    qint64 m_LineStart = 0;     // file offset of the first byte of the current line
};

// A token of the data as a number in the C locale, as "%lf" reads one, but the
// whole token must be the number; texts such as "nan" and "inf" are none. A
// value beyond the range of a double reads as +-HUGE_VAL, one too small as 0.
bool ParseCubeNumber(const char* begin, const char* end, double* value);
// The same for a decimal int; out of range is no number.
bool ParseCubeInt(const char* begin, const char* end, int* value);

#endif
