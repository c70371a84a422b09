// Cube files are reached through LoadFile by their code, 9.

#include "io/connection/connection.h"
#include "io/cubes/connectioncube.h"
#include "io/cubes/cubefile.h"
#include "io/cubes/cubefilefactory.h"
#include "main/groups/connctrl.h"
#include "testsupport.h"
#include "utils/core/error.h"

#include <gtest/gtest.h>

using testsupport::ScopedMessageCapture;

TEST(ConnCtrlCubeFileTest, LoadFileReadsACubeAndClosingReleasesIt)
{
    ScopedMessageCapture quiet;
    const QString name = QStringLiteral(VELORIX_TEST_DATA_DIR "/io/cube/density.cube");
    CCubeFile* cubeFile = nullptr;
    {
        CConnCtrl list;
        CConnection* loaded = nullptr;
        // The code is given twice, in the open info and as the type argument, and the two agree.
        std::unique_ptr<CError> error = list.LoadFile(name, CFileOpenInfo(name, 9, 0), 9, false, &loaded, false, true);
        ASSERT_FALSE(error) << qPrintable(error->Text());
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->FileType(), 9);
        EXPECT_EQ(loaded->StructureCount(), 1);
        // The cast relies on code 9 producing a CConnectionCUBE.
        cubeFile = static_cast<CConnectionCUBE*>(loaded)->CubeFile();
        EXPECT_EQ(CCubeFileFactory::UseCount(cubeFile), 1);
    }
    // No connection was closed by hand: destroying the list at the end of the block has to give up
    // the one use. The pointer now serves only to look up the count.
    EXPECT_EQ(CCubeFileFactory::UseCount(cubeFile), 0);
}
