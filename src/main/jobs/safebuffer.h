#ifndef VELORIX_MAIN_JOBS_SAFEBUFFER_H
#define VELORIX_MAIN_JOBS_SAFEBUFFER_H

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
    // The block grows in steps of chunk bytes (at most 100).
    explicit CSafeBuffer(int chunk);
    ~CSafeBuffer();
    CSafeBuffer(const CSafeBuffer&) = delete;
    CSafeBuffer& operator=(const CSafeBuffer&) = delete;

    // Makes the block capacity bytes long, cutting the text to fit with its
    // NUL; zero or less frees the block.
    void Resize(int capacity);
    // Appends a NUL-terminated 8-bit text; null or empty does nothing.
    void Append(const char* text);
    // Moves the whole text into out (decoded as UTF-8) and returns the number
    // of bytes moved; 0 with out unchanged when empty.
    int Take(QString& out);
    // The same without decoding: out gets the bytes as they were appended.
    int TakeBytes(QByteArray& out);
    // Drops the text; returns 0.
    int Clear();

    // The size of the block in bytes (0 when there is none).
    int Capacity();
    // The length of the text in bytes.
    int Length();

private:
    void ResizeLocked(int capacity);

    std::mutex m_lock;
    char* m_text = nullptr;
    int m_capacity = 0;
    int m_length = 0;
    int m_chunk;
};

#endif
