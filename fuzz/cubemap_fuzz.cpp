// Feeds arbitrary bytes to the value maps: as a second cube file under a few
// points inside, on and beyond its planes (header, streams, plane pairs,
// interpolation), and as the cube utility's answer file for three points.
// Seeds: tests/data/io/cube.
#include "fuzzsupport.h"

#include "graphics/surfaces/cubemap.h"
#include "io/cubes/cubefile.h"
#include "io/cubes/cubefilefactory.h"

#include <QBuffer>

#include <vector>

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
    // Points placed by the file's own grid, so that they fall inside it
    // wherever its origin lies: corners, a last plane, between planes and out.
    CCubeFile* file = CCubeFileFactory::Get(path);
    std::vector<float> points = { 0.0f, 0.0f, 0.0f, 1e30f, 0.0f, 0.0f };
    if (file) {
        const double n[3] = { double(file->PointCount1()), double(file->PointCount2()),
                              double(file->PointCount3()) };
        const CCubeFile::Vector3 grid[] = { { 0, 0, 0 },
                                            { 0.5, 0.5, 0.5 },
                                            { n[0] - 1, n[1] - 1, n[2] - 1 },
                                            { n[0] - 1.5, 0.25, n[2] - 1 },
                                            { 1.75, n[1] - 1, 0.5 },
                                            { -0.5, 0, 0 },
                                            { n[0], 0, 0 } };
        for (const CCubeFile::Vector3& g : grid) {
            const CCubeFile::Vector3 at = file->GridToCartesian(g);
            points.insert(points.end(), { float(at[0]), float(at[1]), float(at[2]) });
        }
    }
    for (int index : { 0, 1 }) {
        CCubeMap map;
        map.MapFromCube(path, points.data(), int(points.size() / 3), index);
        map.ErrorText();
    }
    CCubeFileFactory::Release(file);
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QBuffer answer(&bytes);
    answer.open(QIODevice::ReadOnly);
    CCubeMap map;
    map.ReadArrayOutput(answer, 3);
    return 0;
}
