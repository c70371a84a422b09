#ifndef VELORIX_UTILS_CORE_WRITEMOVIETHREAD_H
#define VELORIX_UTILS_CORE_WRITEMOVIETHREAD_H

#include <QString>
#include <QStringList>
#include <QThread>

// The image-file operations over the image library, for the formats the
// toolkit cannot write itself.

// Joins frame image files into one animated file on a thread of its own.
// The caller starts it, keeps its event loop running until finished() and
// then deletes it; an object writes one movie.
class CWriteMovieThread : public QThread
{
public:
    CWriteMovieThread(const QStringList& frames, const QString& output, int delay, int type);

    // Writes the frames, in order, into output as one animated file of the
    // type (23 GIF, 24 MNG, 16 TIFF), each frame shown for delay hundredths
    // of a second, looping without end. A frame's format comes from its
    // extension. Files are opened here and every format is named, so no name
    // is read as a format or a pipe. False, with nothing left at output, when
    // there are no frames, the type is no movie type, a frame cannot be read
    // or the file cannot be written. One call at a time.
    static bool WriteMovie(const QStringList& frames, const QString& output, int delay, int type);
    // The result of the last run.
    bool Succeeded() const { return m_succeeded; }

protected:
    void run() override;

private:
    QStringList m_frames;
    QString m_output;
    int m_delay;
    int m_type;
    bool m_succeeded = false;
};

// Converts the input image file into the output file. Either name may start
// with a format and a colon ("png:", "gif:"), which then fixes that file's
// format; otherwise the input's format is found from its content and the
// output's from its extension. The names never reach the library: the files
// are opened here, so no name is taken for a format, a pipe or a frame list.
// False when a name is empty, the input cannot be read or the output cannot
// be written (a partly written output is removed). One call at a time.
bool ConvertImageFile(const QString& input, const QString& output);

#endif
