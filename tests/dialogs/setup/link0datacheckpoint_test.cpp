/*
 * Checks which checkpoint path is derived from a Link 0 text and the path of its input file. Each
 * case is run against the same input, and the directory mark in its expected text is replaced
 * before the comparison.
 */
#include "dialogs/setup/link0data.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

struct CheckpointCase
{
    const char* link0;
    const char* expected; // "<dir>" stands for the input file's directory
};

class CheckpointFileOfInputTest : public ::testing::TestWithParam<CheckpointCase>
{
};

TEST_P(CheckpointFileOfInputTest, NamesTheCheckpointBesideTheInputUnlessAbsolute)
{
    const QString input = QStringLiteral("/jobs/water/water.com");
    const QString expected = QString::fromLatin1(GetParam().expected).replace(QLatin1String("<dir>"), QLatin1String("/jobs/water"));
    EXPECT_EQ(CLink0Data::CheckpointFileOfInput(QLatin1String(GetParam().link0), input), expected) << GetParam().link0;
}

// A relative directory is dropped, so sub/dir/run.chk lands beside the input, while an absolute
// path stays. The command matches in any letter case here, blanks around the name go, a missing
// extension is added and the first of two names wins. Without a name the directory with its slash
// remains.
INSTANTIATE_TEST_SUITE_P(
    Texts, CheckpointFileOfInputTest,
    ::testing::Values(CheckpointCase{"%chk=run.chk", "<dir>/run.chk"},
                      CheckpointCase{"%mem=2GB\n%Chk=  run  \n%nproc=4", "<dir>/run.chk"},
                      CheckpointCase{"%chk=sub/dir/run.chk", "<dir>/run.chk"},
                      CheckpointCase{"%chk=/scratch/keep.chk", "/scratch/keep.chk"},
                      CheckpointCase{"%chk={parent file name}.chk", "<dir>/water.chk"},
                      CheckpointCase{"%chk=run.chk\n%chk=other.chk", "<dir>/run.chk"},
                      CheckpointCase{"%mem=2GB", "<dir>/"}, CheckpointCase{"", "<dir>/"}));

} // namespace
