// Feeds arbitrary bytes as a cube file: the header, the text stream (values
// and planes, forwards and back), the conversion into the binary grid cache
// and the cache stream, then the cube-file connection through the shared
// cache. Seeds: tests/data/io/cube.
#include "fuzzsupport.h"

#include "io/cubes/connectioncube.h"
#include "io/cubes/cubefile.h"

#include <algorithm>
#include <vector>

namespace {

// A few planes and values of every orbital index, a later one before an
// earlier one so that the text stream restarts.
void ReadSome(CCubeFile& cubeFile, bool useGridCache)
{
    CCubeFile::DataStream* stream = nullptr;
    if (cubeFile.CreateDataStream(stream, useGridCache)) {
        const int planes = cubeFile.PointCount1();
        const int perPoint = cubeFile.ValuesPerPoint();
        std::vector<double> plane;
        for (int i1 : { planes - 1, 0, planes / 2, planes }) {
            for (int k = 0; k < std::min(perPoint, 3); ++k)
                stream->ReadPlane(plane, i1, k);
        }
        double value = 0;
        stream->ReadValue(value, planes - 1, cubeFile.PointCount2() - 1, cubeFile.PointCount3() - 1, perPoint - 1);
        stream->ReadValue(value, 0, 0, 0, 0);
        stream->ReadValue(value, 0, -1, 0, 0);
    }
    cubeFile.DeleteDataStream(stream);
}

} // namespace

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
    {
        CCubeFile cubeFile(path, false);
        cubeFile.Description(1);
        cubeFile.CartesianToGrid(cubeFile.GridPoint(1, 1, 1));
        ReadSome(cubeFile, false);
        ReadSome(cubeFile, true);
    }
    CConnectionCUBE reader(path, CFileOpenInfo(path, CConnectionCUBE::FileTypeCode, 0));
    reader.TakeResultMessage();
    return 0;
}
