// The command-line reader velorix_readfile answers every question as a user
// loading everything would: all structures of SD and Mol2 files, all models,
// intermediate geometries, going on past skipped atoms. Its line counts the
// geometries offered and the bonds of the molecule File > Open builds from the
// last structure.

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ReadFileCommandCase
{
    const char* name;
    const char* file; // under the test data, or written from text
    QByteArray text;
    int structures;
    int geometries;
    int atoms;
    int bonds; // -1: not judged
};

class ReadFileCommandTest : public testing::TestWithParam<ReadFileCommandCase>
{
};

// The program's line for one file; an empty object when it did not run.
QJsonObject ReadFileCommandLine(const QString& path, const QString& settingsDir)
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/velorix_readfile");
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The user's own settings stay out of reach.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settingsDir);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, { path });
    if (!process.waitForFinished(60000))
        return QJsonObject();
    return QJsonDocument::fromJson(process.readAllStandardOutput().trimmed()).object();
}

TEST_P(ReadFileCommandTest, LoadsEverythingAndCountsGeometriesAndBonds)
{
    if (!QFileInfo::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/velorix_readfile")))
        GTEST_SKIP() << "velorix_readfile is not built next to the tests";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString path = QStringLiteral(VELORIX_TEST_DATA_DIR "/io/") + QLatin1String(GetParam().file);
    if (!GetParam().text.isEmpty()) {
        path = dir.filePath(QLatin1String(GetParam().file));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GetParam().text);
    }
    const QJsonObject line = ReadFileCommandLine(path, dir.filePath(QStringLiteral("settings")));
    ASSERT_FALSE(line.isEmpty());
    EXPECT_TRUE(line.value(QStringLiteral("error")).isNull())
        << line.value(QStringLiteral("error")).toString().toStdString();
    EXPECT_EQ(line.value(QStringLiteral("structures")).toInt(-1), GetParam().structures);
    EXPECT_EQ(line.value(QStringLiteral("geometries")).toInt(-1), GetParam().geometries);
    EXPECT_EQ(line.value(QStringLiteral("atoms")).toInt(-1), GetParam().atoms);
    if (GetParam().bonds >= 0) {
        EXPECT_EQ(line.value(QStringLiteral("bonds")).toInt(-1), GetParam().bonds);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ReadFileCommandTest,
    testing::Values(
        // The last structures: ethene, methanol, ammonia without its lone pair.
        ReadFileCommandCase { "SDFile", "mdl/three.sdf", {}, 3, 3, 6, 5 },
        ReadFileCommandCase { "SDFileLastUnended", "mdl/unterminated.sdf", {}, 3, 3, 6, 5 },
        ReadFileCommandCase { "Mol2File", "mol2/three.mol2", {}, 3, 3, 4, 3 },
        // The second model, two carbons, is completed with hydrogens: ethane.
        ReadFileCommandCase { "PDBModels", "pdb/models.pdb", {}, 2, 2, 8, 7 },
        // Every geometry of the optimisation of H2.
        ReadFileCommandCase { "OptimisationSteps", "kfchk/opt.fchk", {}, 3, 3, 2, -1 },
        // The atom of no element is skipped; the carbon left is completed to
        // methane.
        ReadFileCommandCase { "PDBSkippedAtom", "skipped.pdb",
            "HETATM    1  C1  LIG A   1       0.000   0.000   0.000  1.00  0.00           C\n"
            "HETATM    2  XX1 LIG A   1       1.500   0.000   0.000  1.00  0.00          Xx\nEND\n",
            1, 1, 5, 4 }),
    [](const testing::TestParamInfo<ReadFileCommandCase>& info) { return std::string(info.param.name); });

} // namespace
