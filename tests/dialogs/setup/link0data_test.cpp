// The Link 0 section: building the text from the options, parsing a text
// back, placeholders resolved against the input file, and comparison.

#include "dialogs/setup/link0data.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Without an input file the placeholder stays in the text. Once there is one, a false first
// argument asks for the real name, and the second argument chooses between the bare name and the
// full path.
TEST(Link0Data, NewJobDefaultsNameTheCheckpointAfterTheInput)
{
    CLink0Data data;
    data.SetNewJobDefaults();
    EXPECT_EQ(data.Link0String(true, false), QStringLiteral("%chk={parent file name}.chk"));
    data.SetParentFile(QStringLiteral("/jobs/water.com"));
    EXPECT_EQ(data.Link0String(false, false), QStringLiteral("%chk=water.chk"));
    EXPECT_EQ(data.Link0String(false, true), QStringLiteral("%chk=/jobs/water.chk"));

    CLink0Data twoDots;
    twoDots.SetNewJobDefaults();
    twoDots.SetParentFile(QStringLiteral("/jobs/water.opt.com"));
    // The two names are cut at different dots: the base name ends at the first, giving "water",
    // the checkpoint name at the last, giving "water.opt".
    EXPECT_EQ(twoDots.ParentBaseName(), QStringLiteral("water"));
    EXPECT_EQ(twoDots.CheckpointFileName(false, true), QStringLiteral("/jobs/water.opt.chk"));
}

TEST(Link0Data, NewCommandsGoToTheFrontAndOtherLinesStay)
{
    CLink0Data data;
    data.ParseLink0String(QStringLiteral("! my comment"));
    data.SetSharedProcessors(QStringLiteral("4"));
    data.SetLindaWorkers(QStringLiteral("node1"));
    data.SetCheckpointFileName(QStringLiteral("run.chk"));
    data.SetMemoryLimit(QStringLiteral("2gb"));
    data.SetRwfFileName(QStringLiteral("scratch.rwf"));
    // The commands appear in the reverse order of the calls above, ahead of the comment that was
    // there before. "%nosave" comes along with the read-write file, and "2gb" is written in
    // capitals.
    EXPECT_EQ(data.Link0String(true, false),
              QStringLiteral("%rwf=scratch.rwf\n%nosave\n%mem=2GB\n%chk=run.chk\n%lindaworkers=node1\n"
                             "%nprocshared=4\n! my comment"));
    // A second build adds no second "%nosave".
    EXPECT_EQ(data.Link0String(true, false).count(QStringLiteral("%nosave")), 1);
}

TEST(Link0Data, ParsedCommandsKeepTheirPlaceUntilTheNextBuild)
{
    CLink0Data data;
    // The returned text describes what failed, so an empty one means success.
    EXPECT_TRUE(data.ParseLink0String(QStringLiteral("%nproc=4")).isEmpty());
    EXPECT_EQ(data.sharedProcOption, 1);
    EXPECT_EQ(data.sharedProcCount, 4);
    // After parsing, link0Text holds just the bare commands, as place holders in their order; the
    // values live in the fields until a build joins the two.
    EXPECT_EQ(data.link0Text, QStringLiteral("%nprocshared="));
    EXPECT_EQ(data.Link0String(true, false), QStringLiteral("%nprocshared=4"));

    // Two "%chk=" lines: the first gives the value, the second goes.
    data.ParseLink0String(QStringLiteral("%chk=a.chk\n%mem=1gb\n%chk=b.chk"));
    EXPECT_EQ(data.checkpointName, QStringLiteral("a.chk"));
    EXPECT_EQ(data.link0Text, QStringLiteral("%chk=\n%mem="));
}

struct Link0MessageCase
{
    const char* text;
    const char* message;
};

class Link0Messages : public ::testing::TestWithParam<Link0MessageCase>
{
};

TEST_P(Link0Messages, NameTheFailedCommands)
{
    EXPECT_EQ(CLink0Data::CheckLink0String(QLatin1String(GetParam().text)), QLatin1String(GetParam().message));
}

// The failed commands are not named in the order of the text: written as nprocshared, rwf, chk,
// mem, they are reported as mem, chk, rwf, nprocshared. Unknown names in braces, such as {x},
// count as invalid. An empty message means that the text is valid.
INSTANTIATE_TEST_SUITE_P(
    Texts, Link0Messages,
    ::testing::Values(Link0MessageCase{ "%mem=big", "mem field(s) contain invalid data." },
                      Link0MessageCase{ "%chk={x}.chk", "chk field(s) contain invalid data." },
                      Link0MessageCase{ "%nprocshared=four\n%rwf={y}\n%chk={x}\n%mem=lots",
                                        "mem, chk, rwf, nprocshared field(s) contain invalid data." },
                      Link0MessageCase{ "%mem=2GB\n#p opt\n! note", "All link0 fields must begin with a '%' or a '!'." },
                      Link0MessageCase{ "%mem=2GB\n! note", "" }));

TEST(Link0Data, InvalidCommandsFallBackAndCommentsStay)
{
    CLink0Data data;
    data.ParseLink0String(QStringLiteral("%mem=big"));
    EXPECT_EQ(data.memoryOption, 0);
    EXPECT_EQ(data.memoryLimit, QStringLiteral("6MW"));
    data.ParseLink0String(QStringLiteral("%mem=2GB\n#p opt\n! note"));
    // The line that starts with neither sign is dropped, while its valid neighbours stay.
    EXPECT_EQ(data.link0Text, QStringLiteral("%mem=\n! note"));
    // An empty value is accepted but changes nothing, so the limit is still 2GB below.
    EXPECT_TRUE(data.SetMemoryLimit(QString()));
    EXPECT_TRUE(data.SetSharedProcessors(QString()));
    EXPECT_EQ(data.MemoryLimit(), QStringLiteral("2GB"));
}

TEST(Link0Data, CheckpointNamedAfterTheInputBecomesTheDefaultName)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString parent = directory.filePath(QStringLiteral("water.com"));
    CLink0Data data;
    data.SetParentFile(parent);
    data.ParseLink0String(QStringLiteral("%chk=water"));
    // "water" gets its extension and then equals the name derived from water.com, so the option
    // becomes 1, the default, and not that of a specified file.
    EXPECT_EQ(data.checkpointOption, 1);
    EXPECT_EQ(data.checkpointName, QStringLiteral("water.chk"));

    // Found only beside the input: its absolute name is taken.
    QFile file(directory.filePath(QStringLiteral("water.chk")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is created between the two parses on purpose: the same text gives a relative name
    // before it exists and an absolute one afterwards.
    file.close();
    data.ParseLink0String(QStringLiteral("%chk=water"));
    EXPECT_EQ(data.checkpointOption, 1);
    EXPECT_EQ(data.checkpointName, QDir::cleanPath(directory.filePath(QStringLiteral("water.chk"))));
}

TEST(Link0Data, EqualityAcceptsANameThatMeansTheDefault)
{
    CLink0Data named;
    named.SetParentFile(QStringLiteral("/jobs/water.com"));
    named.checkpointOption = 3;
    named.checkpointName = QStringLiteral("water.chk");
    CLink0Data byDefault;
    byDefault.checkpointOption = 1;
    // Just one side knows the input file, which is needed to see that water.chk is its default
    // name. Both directions are compared so that the result does not depend on which side that is.
    EXPECT_TRUE(named.IsEqual(byDefault));
    EXPECT_TRUE(byDefault.IsEqual(named));
    byDefault.sharedProcCount = 2;
    EXPECT_FALSE(named.IsEqual(byDefault));

    CLink0Data copy(named);
    // Copying leaves the input file behind, so whoever needs it must set it again; equality does
    // not suffer from that.
    EXPECT_TRUE(copy.parentFile.fileName().isEmpty());
    EXPECT_TRUE(copy.IsEqual(named));
}
