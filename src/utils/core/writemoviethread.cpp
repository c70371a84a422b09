#include "utils/core/writemoviethread.h"

#include "utils/text/filetype.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <wand/MagickWand.h>

#include <cstdio>
#include <memory>

namespace {

// A leading "format:" of a name: letters and digits, at least two, so that a
// one-letter drive-like part is never a format.
void SplitFormat(const QString& name, QString* format, QString* path)
{
    static const QRegularExpression prefix(QStringLiteral("^([A-Za-z0-9]{2,}):(.+)$"));
    const QRegularExpressionMatch match = prefix.match(name);
    if (match.hasMatch()) {
        *format = match.captured(1).toUpper();
        *path = match.captured(2);
    } else {
        format->clear();
        *path = name;
    }
}

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePointer = std::unique_ptr<std::FILE, FileCloser>;

struct WandDestroyer
{
    void operator()(MagickWand* wand) const { DestroyMagickWand(wand); }
};
using WandPointer = std::unique_ptr<MagickWand, WandDestroyer>;

// Starts and ends the library around one operation.
struct MagickSession
{
    MagickSession() { MagickWandGenesis(); }
    ~MagickSession() { MagickWandTerminus(); }
};

bool ReadInto(MagickWand* wand, const QString& format, const QString& path)
{
    FilePointer file(std::fopen(QFile::encodeName(path).constData(), "rb"));
    if (!file)
        return false;
    // An empty name with the format prefix fixes the coder without naming a file.
    if (!format.isEmpty() && MagickSetFilename(wand, (format + QLatin1Char(':')).toLatin1().constData()) == MagickFalse)
        return false;
    return MagickReadImageFile(wand, file.get()) != MagickFalse && MagickGetNumberImages(wand) > 0;
}

// The format a frame is read as, by its extension; empty for none.
QByteArray FrameFormat(const QString& frame)
{
    switch (FileTypeFromName(frame)) {
    case 15: return "JPEG";
    case 16: return "TIFF";
    case 17: return "BMP";
    case 18: return "PNG";
    case 22: return "JP2";
    case 23: return "GIF";
    default: return QByteArray();
    }
}

// The format of a movie type; empty for a type that holds no animation.
QByteArray MovieFormat(int type)
{
    switch (type) {
    case 16: return "TIFF";
    case 23: return "GIF";
    case 24: return "MNG";
    default: return QByteArray();
    }
}

} // namespace

CWriteMovieThread::CWriteMovieThread(const QStringList& frames, const QString& output, int delay, int type)
    : m_frames(frames), m_output(output), m_delay(delay), m_type(type)
{
}

void CWriteMovieThread::run()
{
    m_succeeded = WriteMovie(m_frames, m_output, m_delay, m_type);
}

bool CWriteMovieThread::WriteMovie(const QStringList& frames, const QString& output, int delay, int type)
{
    const QByteArray format = MovieFormat(type);
    if (frames.isEmpty() || output.isEmpty() || format.isEmpty() || delay < 0)
        return false;

    MagickSession session;
    WandPointer movie(NewMagickWand());
    WandPointer frame(NewMagickWand());
    if (!movie || !frame)
        return false;
    for (const QString& name : frames) {
        const QByteArray frameFormat = FrameFormat(name);
        // A frame that cannot be read would leave a movie short of it.
        if (frameFormat.isEmpty() || !ReadInto(frame.get(), QString::fromLatin1(frameFormat), name))
            return false;
        if (MagickSetImageDelay(frame.get(), size_t(delay)) == MagickFalse
            || MagickAddImage(movie.get(), frame.get()) == MagickFalse)
            return false;
        MagickSetLastIterator(movie.get());
        ClearMagickWand(frame.get());
    }
    frame.reset();

    // Every image is named by the format alone, so the writer never takes a
    // file name for a format; the file is opened here.
    const QByteArray prefix = format + ':';
    MagickResetIterator(movie.get());
    while (MagickNextImage(movie.get()) != MagickFalse) {
        // No loop limit: the movie repeats without end.
        if (MagickSetImageFormat(movie.get(), format.constData()) == MagickFalse
            || MagickSetImageFilename(movie.get(), prefix.constData()) == MagickFalse
            || MagickSetImageIterations(movie.get(), 0) == MagickFalse)
            return false;
    }
    MagickResetIterator(movie.get());
    if (MagickSetFormat(movie.get(), format.constData()) == MagickFalse
        || MagickSetFilename(movie.get(), prefix.constData()) == MagickFalse)
        return false;

    const QByteArray encoded = QFile::encodeName(output);
    FilePointer file(std::fopen(encoded.constData(), "wb"));
    if (!file)
        return false;
    bool written = MagickWriteImagesFile(movie.get(), file.get()) != MagickFalse;
    written = std::fflush(file.get()) == 0 && written;
    written = std::fclose(file.release()) == 0 && written;
    if (!written)
        std::remove(encoded.constData());
    return written;
}

bool ConvertImageFile(const QString& input, const QString& output)
{
    if (input.isEmpty() || output.isEmpty())
        return false;
    QString inputFormat, inputPath, outputFormat, outputPath;
    SplitFormat(input, &inputFormat, &inputPath);
    SplitFormat(output, &outputFormat, &outputPath);
    if (outputFormat.isEmpty())
        outputFormat = QFileInfo(outputPath).suffix().toUpper();
    if (outputFormat.isEmpty() || outputFormat.contains(QRegularExpression(QStringLiteral("[^A-Z0-9]"))))
        return false;

    MagickSession session;
    WandPointer source(NewMagickWand());
    if (!source || !ReadInto(source.get(), inputFormat, inputPath))
        return false;
    WandPointer target(NewMagickWand());
    if (!target || MagickAddImage(target.get(), source.get()) == MagickFalse)
        return false;
    source.reset();
    // The writer takes the format from the image's name, so the name is only the prefix.
    const QByteArray format = outputFormat.toLatin1();
    if (MagickSetImageFormat(target.get(), format.constData()) == MagickFalse
        || MagickSetImageFilename(target.get(), (format + ':').constData()) == MagickFalse)
        return false;

    const QByteArray encoded = QFile::encodeName(outputPath);
    FilePointer file(std::fopen(encoded.constData(), "wb"));
    if (!file)
        return false;
    bool written = MagickWriteImageFile(target.get(), file.get()) != MagickFalse;
    written = std::fflush(file.get()) == 0 && written;
    written = std::fclose(file.release()) == 0 && written;
    if (!written)
        std::remove(encoded.constData());
    return written;
}
