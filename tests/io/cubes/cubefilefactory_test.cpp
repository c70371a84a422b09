// The cube-file cache: one shared object per path, counted users, deletion
// with the last one, and the background conversion running meanwhile.
#include "io/cubes/cubefilefactory.h"

#include "../textfile.h"
#include "cubetext.h"
#include "io/cubes/cubefile.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(CubeFileFactoryTest, SamePathSharesOneObjectAndLetterCaseCounts)
{
    const TextFile lower(CubeText().Text(), QStringLiteral("a.cube"));
    const QString upperPath = QFileInfo(lower.Path()).absolutePath() + QStringLiteral("/A.cube");
    ASSERT_TRUE(QFile::copy(lower.Path(), upperPath));

    CCubeFile* first = CCubeFileFactory::Get(lower.Path());
    CCubeFile* second = CCubeFileFactory::Get(lower.Path());
    CCubeFile* other = CCubeFileFactory::Get(upperPath);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    EXPECT_EQ(CCubeFileFactory::UseCount(first), 2);
    EXPECT_EQ(CCubeFileFactory::UseCount(other), 1);
    CCubeFileFactory::Release(first);
    CCubeFileFactory::Release(second);
    CCubeFileFactory::Release(other);
    EXPECT_EQ(CCubeFileFactory::UseCount(first), 0);
}

TEST(CubeFileFactoryTest, TheLastReleaseDeletesTheFile)
{
    const TextFile file(CubeText().Text());
    CCubeFile* first = CCubeFileFactory::Get(file.Path());
    ASSERT_NE(first, nullptr);
    // A temporary file shows when its object is deleted: it leaves the disk.
    first->SetTemporary(true);
    CCubeFile* second = CCubeFileFactory::Get(file.Path());
    CCubeFileFactory::Release(first);
    EXPECT_TRUE(QFile::exists(file.Path()));
    EXPECT_EQ(CCubeFileFactory::UseCount(second), 1);
    EXPECT_TRUE(second->IsTemporary());
    CCubeFileFactory::Release(second);
    EXPECT_FALSE(QFile::exists(file.Path()));
    // A new request makes a new object, which finds no file now.
    CCubeFile* again = CCubeFileFactory::Get(file.Path());
    EXPECT_TRUE(again->ErrorText().startsWith(QStringLiteral("Reading Cube Header\nOpening cube file\n")));
    CCubeFileFactory::Release(again);
}

TEST(CubeFileFactoryTest, RenamedFileIsStillReleased)
{
    const TextFile file(CubeText().Text(), QStringLiteral("job.cube"));
    const QString newPath = QFileInfo(file.Path()).absolutePath() + QStringLiteral("/kept.cube");
    CCubeFile* cubeFile = CCubeFileFactory::Get(file.Path());
    ASSERT_TRUE(cubeFile->Rename(newPath));
    cubeFile->SetTemporary(true);
    EXPECT_EQ(CCubeFileFactory::Get(newPath), cubeFile);
    CCubeFileFactory::Release(cubeFile);
    CCubeFileFactory::Release(cubeFile);
    EXPECT_EQ(CCubeFileFactory::UseCount(cubeFile), 0);
    EXPECT_FALSE(QFile::exists(newPath));
}

TEST(CubeFileFactoryTest, RenamingOntoAnotherOpenFileReleasesEachItsOwn)
{
    const TextFile first(CubeText().Text(), QStringLiteral("first.cube"));
    const TextFile second(CubeText().Text(), QStringLiteral("second.cube"));
    // b is listed first, so a lookup by name would find b for a.
    CCubeFile* b = CCubeFileFactory::Get(second.Path());
    CCubeFile* a = CCubeFileFactory::Get(first.Path());
    // The copy fallback replaces the file; both objects now carry one name.
    ASSERT_TRUE(a->Rename(second.Path()));
    ASSERT_EQ(a->FileName(), b->FileName());
    CCubeFileFactory::Release(a);
    EXPECT_EQ(CCubeFileFactory::UseCount(a), 0);
    ASSERT_EQ(CCubeFileFactory::UseCount(b), 1);
    EXPECT_EQ(b->PointCount1(), 4);
    CCubeFileFactory::Release(b);
}

TEST(CubeFileFactoryTest, EmptyPathAndUnknownFilesChangeNothing)
{
    EXPECT_EQ(CCubeFileFactory::Get(QString()), nullptr);
    CCubeFileFactory::Release(nullptr);
    const TextFile file(CubeText().Text());
    CCubeFile stranger(file.Path(), false);
    CCubeFile* shared = CCubeFileFactory::Get(file.Path());
    EXPECT_NE(shared, &stranger);
    CCubeFileFactory::Release(&stranger);
    EXPECT_EQ(CCubeFileFactory::UseCount(shared), 1);
    CCubeFileFactory::Release(shared);
}

// The conversion runs on its own thread while this one reads the texts and
// asks for streams; the values come out whole either way.
TEST(CubeFileFactoryTest, BackgroundConversionAndReadersShareTheFile)
{
    CubeText cube;
    cube.counts[0] = 30;
    cube.counts[1] = 9;
    cube.counts[2] = 9;
    const TextFile file(cube.Text());
    for (int round = 0; round < 3; ++round) {
        CCubeFile* cubeFile = CCubeFileFactory::Get(file.Path());
        ASSERT_NE(cubeFile, nullptr);
        EXPECT_TRUE(cubeFile->ErrorText().isEmpty());
        EXPECT_EQ(cubeFile->KindName(), QStringLiteral("den"));

        // A second thread opens its own stream on the shared object.
        std::atomic<bool> workerRead { false };
        std::thread worker([&] {
            CCubeFile* mine = CCubeFileFactory::Get(file.Path());
            CCubeFile::DataStream* stream = nullptr;
            double value = 0;
            if (mine->CreateDataStream(stream, round != 1) && stream->ReadValue(value, 29, 8, 8, 0))
                workerRead = value == CubeText::Value(29, 8, 8, 0);
            mine->DeleteDataStream(stream);
            CCubeFileFactory::Release(mine);
        });
        CCubeFile::DataStream* stream = nullptr;
        ASSERT_TRUE(cubeFile->CreateDataStream(stream, true));
        EXPECT_FALSE(cubeFile->HasGridThread());
        std::vector<double> plane;
        ASSERT_TRUE(stream->ReadPlane(plane, 17, 0));
        EXPECT_EQ(plane[40], CubeText::Value(17, 4, 4, 0));
        cubeFile->DeleteDataStream(stream);
        worker.join();
        EXPECT_TRUE(workerRead);
        const QString cachePath = cubeFile->GridCachePath();
        EXPECT_TRUE(QFile::exists(cachePath));
        CCubeFileFactory::Release(cubeFile);
        EXPECT_FALSE(QFile::exists(cachePath));
    }
}
