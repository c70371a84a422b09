// The cube-file connection: the structure of a cube file, its failures, and
// the cube file it keeps in use.
#include "io/cubes/connectioncube.h"

#include "../textfile.h"
#include "cubetext.h"
#include "io/connection/connectionfactory.h"
#include "io/cubes/cubefile.h"
#include "io/cubes/cubefilefactory.h"
#include "io/results/resultdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// EXPECT_DOUBLE_EQ leaves room for rounding only, so the reader has to convert with this same
// factor, digit for digit.
constexpr double BohrToAngstrom = 0.529177249;

// Goes through the factory, so the type code alone selects the class. The failure test relies on
// that when it casts the result to CConnectionCUBE.
std::unique_ptr<CConnection> Open(const QString& path)
{
    return NewConnection(CConnectionCUBE::FileTypeCode, path, CFileOpenInfo(path, CConnectionCUBE::FileTypeCode, 0),
                         true);
}

} // namespace

TEST(ConnectionCubeTest, ValidCubeGivesOneRecordOfItsAtoms)
{
    // Five atoms, element e_a at bohr (a, a + 0.5, -a).
    const std::vector<int> elements { 6, 8, 1, 1, 7 };
    const QString path = QStringLiteral(VELORIX_TEST_DATA_DIR "/io/cube/density.cube");
    std::unique_ptr<CConnection> connection = Open(path);
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->TakeResultMessage(), nullptr);
    // A literal instead of FileTypeCode, so the test notices if the code's value changes.
    EXPECT_EQ(connection->FileType(), 9);
    ASSERT_EQ(connection->RecordCount(), 1);
    EXPECT_EQ(connection->StructureCount(), 1);
    CResultData* record = connection->GetResultData(1);
    ASSERT_NE(record, nullptr);
    CAtomList* atoms = record->atomList.get();
    ASSERT_EQ(atoms->Count(), 5);
    for (int a = 0; a < 5; ++a) {
        EXPECT_EQ(atoms->AtomAt(a)->AtomicNumber(), elements[std::size_t(a)]);
        // The file holds bohr and the atom list angstrom: atom 2 has y = 2.5 bohr, which becomes
        // about 1.3229.
        for (int c = 0; c < 3; ++c)
            EXPECT_DOUBLE_EQ(atoms->AtomAt(a)->Position()[c], CubeText::AtomCoordinate(a, c) * BohrToAngstrom);
    }
    EXPECT_TRUE(record->hasSurfaceData);
    EXPECT_TRUE(record->CanMakeSurfaces());
}

TEST(ConnectionCubeTest, KeepsTheCubeFileInUseForItsLife)
{
    const TextFile file(CubeText().Text());
    // Built directly because CubeFile belongs to the derived class, not to the pointer type that
    // Open returns.
    auto connection = std::make_unique<CConnectionCUBE>(file.Path(), CFileOpenInfo(file.Path(), 9, 0));
    CCubeFile* cubeFile = connection->CubeFile();
    ASSERT_NE(cubeFile, nullptr);
    EXPECT_EQ(CCubeFileFactory::UseCount(cubeFile), 1);
    // A second Get for the same path must return the same object and add a use. The count
    // therefore stays at 1 once the connection is gone and reaches 0 only after the explicit
    // Release.
    CCubeFile* shared = CCubeFileFactory::Get(file.Path());
    EXPECT_EQ(shared, cubeFile);
    connection.reset();
    EXPECT_EQ(CCubeFileFactory::UseCount(shared), 1);
    CCubeFileFactory::Release(shared);
    EXPECT_EQ(CCubeFileFactory::UseCount(shared), 0);
}

namespace {

struct CubeFailureCase
{
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    QByteArray text;
    // What must follow the line "Reading Cube File" in the message: the nested reading steps,
    // outermost first.
    const char* begins;
};

class ConnectionCubeFailureTest : public ::testing::TestWithParam<CubeFailureCase>
{
};

} // namespace

TEST_P(ConnectionCubeFailureTest, GivesOneFatalErrorNamingTheFile)
{
    const TextFile file(GetParam().text, QStringLiteral("bad.cube"));
    std::unique_ptr<CConnection> connection = Open(file.Path());
    ASSERT_NE(connection, nullptr);
    // Fetched while the connection lives, because the last check asks for this file's use count
    // after the connection is destroyed.
    CCubeFile* cubeFile = static_cast<CConnectionCUBE*>(connection.get())->CubeFile();
    ASSERT_EQ(connection->ErrorList().CountErrors(), 1);
    // What the caller shows: the source on a line of its own, the cube
    // file's error text and the file.
    const std::unique_ptr<CError> error = connection->TakeResultMessage();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->Severity(), CError::Error);
    EXPECT_TRUE(error->Text().startsWith(QStringLiteral("Reading Cube File\n") + QLatin1String(GetParam().begins)));
    EXPECT_TRUE(error->Text().endsWith(QStringLiteral("File:  ") + file.Path())) << qPrintable(error->Text());
    // A failed read still yields a connection object, but one without records.
    EXPECT_EQ(connection->RecordCount(), 0);
    connection.reset();
    // The use taken for a file that failed to read must be given back too.
    EXPECT_EQ(CCubeFileFactory::UseCount(cubeFile), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionCubeFailureTest,
    ::testing::Values(CubeFailureCase { "AtomCountZero", "t1\nt2\n0 0 0 0\n2 1 0 0\n2 0 1 0\n2 0 0 1\n1 2 3 4 5 6 7 8\n",
                                    "Reading Cube Header\nReading Origin\nLine Number 3\n" },
                      CubeFailureCase { "UnknownElement",
                                    "t1\nt2\n1 0 0 0\n2 1 0 0\n2 0 1 0\n2 0 0 1\n200 0 0 0 0\n1 2 3 4 5 6 7 8\n",
                                    "Reading Cube Header\nReading Atom List\nLine Number 7\n" },
                      CubeFailureCase { "Empty", "", "Reading Cube Header\nReading Title 1\n" }),
    [](const ::testing::TestParamInfo<CubeFailureCase>& info) { return std::string(info.param.name); });

TEST(ConnectionCubeTest, MissingFileIsAFatalError)
{
    // Opening a missing file still returns a connection; the failure appears only in its message,
    // under the step that opens the file.
    std::unique_ptr<CConnection> connection = Open(QStringLiteral("/nonexistent/dir/gone.cube"));
    const std::unique_ptr<CError> error = connection->TakeResultMessage();
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->Text().startsWith(QStringLiteral("Reading Cube File\nReading Cube Header\nOpening cube file\n")));
}
