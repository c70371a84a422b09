#ifndef VELORIX_MAIN_SAFEBUFFER_H
#define VELORIX_MAIN_SAFEBUFFER_H

#include <QByteArray>
#include <QString>
#include <mutex>

// The lock-guarded text buffer through which the pipe-reader threads of child
// processes hand their output to the GUI thread. Every operation holds the
// buffer's own lock for its whole run, so any thread may append while the GUI
// thread takes.
class CSafeBuffer
{
public:
    // The text grows in steps of chunk characters (at most 100).
    explicit CSafeBuffer(int chunk);
    CSafeBuffer(const CSafeBuffer&) = delete;
    CSafeBuffer& operator=(const CSafeBuffer&) = delete;

    // Appends a NUL-terminated 8-bit text; null or empty does nothing.
    void Append(const char* text);
    // Moves the whole text into out (8-bit characters as Latin-1) and returns
    // the number of characters moved; 0 with out unchanged when empty.
    int Take(QString& out);
    // Drops the text; returns 0.
    int Clear();

private:
    std::mutex m_lock;
    QByteArray m_text;
    int m_chunk;
};

#endif
