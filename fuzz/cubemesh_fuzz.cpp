// Feeds arbitrary bytes as a cube file to the isosurface build: header, grid
// cache, planes, marching cubes, vertex sharing and thinning, at a level and
// at zero. Seeds: tests/data/io/cube.
#include "fuzzsupport.h"

#include "graphics/surfaces/cubemesh.h"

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
    for (double isovalue : { 0.05, 0.0 }) {
        CCubeMesh mesh;
        mesh.BuildFromCube(path, isovalue, 0);
        mesh.ErrorText();
    }
    return 0;
}
