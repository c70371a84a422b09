// Feeds arbitrary bytes as movie frames: the input is written as a frame of
// each readable type and joined with a valid frame into a GIF and an MNG.
// Seeds: fuzz/seeds/writemovie and tests/data/dialogs/jp2.
#include "fuzzsupport.h"

#include "utils/core/writemoviethread.h"

#include <QImage>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    PrepareFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QString valid = [] {
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(qRgb(10, 200, 30));
        const QString name = WriteFuzzInput(nullptr, 0, QStringLiteral("valid.png"));
        image.save(name, "PNG");
        return name;
    }();
    static const char* const extensions[] = {"png", "gif", "tif", "bmp", "jpg", "jp2"};
    const QString frame
        = WriteFuzzInput(data, size, QStringLiteral("frame.") + QLatin1String(extensions[size % 6]));
    if (frame.isEmpty())
        return 0;
    const QString output = WriteFuzzInput(nullptr, 0, QStringLiteral("movie.out"));
    CWriteMovieThread::WriteMovie({valid, frame}, output, 5, size % 2 == 0 ? 23 : 24);
    return 0;
}
