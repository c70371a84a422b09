// Feeds arbitrary bytes to the value maps: as a second cube file under a few
// points inside, on and beyond its planes (header, streams, plane pairs,
// interpolation), and as the cube utility's answer file for three points.
// Seeds: tests/data/io/cube.
#include "fuzzsupport.h"

#include "graphics/cubemap.h"

#include <QBuffer>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    PrepareFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = WriteFuzzInput(data, size, QStringLiteral("input.cube"));
    if (path.isEmpty())
        return 0;
    const float points[] = { 0.0f, 0.0f, 0.0f, 0.3f, -0.2f, 0.1f, 1e30f, 0.0f, 0.0f, 0.5f, 0.5f, 0.5f };
    for (int index : { 0, 1 }) {
        CCubeMap map;
        map.MapFromCube(path, points, 4, index);
        map.ErrorText();
    }
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QBuffer answer(&bytes);
    answer.open(QIODevice::ReadOnly);
    CCubeMap map;
    map.ReadArrayOutput(answer, 3);
    return 0;
}
