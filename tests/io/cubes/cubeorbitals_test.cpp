// The cube handles of a cube file: the chain made for a file that lists
// orbitals, their orbital numbers with the file's offset, and a cube whose
// file could not be had.

#include "graphics/surfaces/cube.h"
#include "io/cubes/cubefile.h"
#include "io/cubes/cubefilefactory.h"

#include "testsupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

std::vector<std::pair<int, int>> IndexAndNumber(const CCube* cube)
{
    std::vector<std::pair<int, int>> chain;
    for (; cube; cube = cube->next)
        chain.emplace_back(cube->Index(), cube->MONumber());
    return chain;
}

QString Cube(const char* name)
{
    return testsupport::TestDataPath(QStringLiteral("io/cube/") + QLatin1String(name));
}

TEST(CubeTest, IndexZeroOfAnOrbitalFileChainsEveryOrbitalAndTheOffsetMovesTheirNumbers)
{
    auto* first = new CCube(Cube("orbitals.cube"), 0);
    CCubeFile* file = first->CubeFile();
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->HasMOList());
    EXPECT_EQ(IndexAndNumber(first), (std::vector<std::pair<int, int>>{ { 0, 5 }, { 1, 6 } }));
    // Every cube of the chain is one more user of the one file.
    EXPECT_EQ(CCubeFileFactory::UseCount(file), 2);
    file->SetOrbitalOffset(10);
    EXPECT_EQ(IndexAndNumber(first), (std::vector<std::pair<int, int>>{ { 0, 15 }, { 1, 16 } }));
    EXPECT_EQ(file->MONumber(2), 0);
    file->SetOrbitalOffset(0);
    CCube::DeleteChain(first);
    EXPECT_EQ(CCubeFileFactory::UseCount(file), 0);
}

TEST(CubeTest, OtherIndicesSingleDataFilesAndMissingFilesMakeNoChain)
{
    const CCube second(Cube("orbitals.cube"), 1);
    EXPECT_EQ(IndexAndNumber(&second), (std::vector<std::pair<int, int>>{ { 1, 6 } }));
    const CCube beyond(Cube("orbitals.cube"), 3);
    EXPECT_EQ(IndexAndNumber(&beyond), (std::vector<std::pair<int, int>>{ { 3, 0 } }));
    const CCube density(Cube("density.cube"), 0);
    EXPECT_FALSE(density.CubeFile()->HasMOList());
    EXPECT_EQ(IndexAndNumber(&density), (std::vector<std::pair<int, int>>{ { 0, 0 } }));
    const CCube none(QString(), 0);
    EXPECT_EQ(none.CubeFile(), nullptr);
    EXPECT_EQ(IndexAndNumber(&none), (std::vector<std::pair<int, int>>{ { 0, 0 } }));
}

} // namespace
