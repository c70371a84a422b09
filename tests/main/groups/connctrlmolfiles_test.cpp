// The MDL and Mol2 readers are reached through LoadFile by their codes.

#include "io/connection/connection.h"
#include "main/groups/connctrl.h"
#include "testsupport.h"
#include "utils/core/error.h"

#include <gtest/gtest.h>

using testsupport::ScopedMessageCapture;

namespace {

// Loads files through CConnCtrl::LoadFile with a numeric type code and checks the connection that
// comes back. The parameterized test covers reads that succeed, and a plain test covers one that
// fails. In both, the returned CError decides: null goes with a filled connection pointer, an
// error with a pointer left null and an empty list.
struct MoleculeFileCase
{
    const char* name;
    const char* file;
    int type;
    int structures;
};

class ConnCtrlMoleculeFiles : public ::testing::TestWithParam<MoleculeFileCase>
{
};

} // namespace

TEST_P(ConnCtrlMoleculeFiles, LoadFileReadsThroughTheReaderOfTheCode)
{
    ScopedMessageCapture quiet;
    CConnCtrl list;
    const QString name = QStringLiteral(VELORIX_TEST_DATA_DIR "/io/") + QLatin1String(GetParam().file);
    CConnection* loaded = nullptr;
    std::unique_ptr<CError> error = list.LoadFile(
        name, CFileOpenInfo(name, GetParam().type, 0), GetParam().type, false, &loaded, false, true);
    ASSERT_FALSE(error) << qPrintable(error->Text());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->FileType(), GetParam().type);
    // A reaction file becomes one connection with several structures: bromination.rxn gives 3,
    // water.mol 1.
    EXPECT_EQ(loaded->StructureCount(), GetParam().structures);
}

INSTANTIATE_TEST_SUITE_P(Files, ConnCtrlMoleculeFiles,
    ::testing::Values(MoleculeFileCase { "Mol", "mdl/water.mol", 19, 1 },
        MoleculeFileCase { "Reaction", "mdl/bromination.rxn", 19, 3 }),
    [](const ::testing::TestParamInfo<MoleculeFileCase>& info) { return std::string(info.param.name); });

TEST(ConnCtrlMoleculeFilesTest, AFailedMol2ReadNamesTheFile)
{
    ScopedMessageCapture quiet;
    CConnCtrl list;
    const QString name = QStringLiteral(VELORIX_TEST_DATA_DIR "/io/mdl/water.mol"); // no Mol2 molecule in it
    CConnection* loaded = nullptr;
    // The parameterized test reads this same water.mol under code 19, so the failure here stems
    // from code 20 and not from a missing or broken file.
    std::unique_ptr<CError> error
        = list.LoadFile(name, CFileOpenInfo(name, 20, 0), 20, false, &loaded, false, true);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->Text().contains(QStringLiteral("Failure reading molecule(s) from Sybyl Mol2 file")));
    EXPECT_TRUE(error->Text().endsWith(QStringLiteral("File:  ") + name));
    EXPECT_FALSE(loaded);
    EXPECT_EQ(list.ConnectionCount(), 0);
}
