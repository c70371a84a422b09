// The redundant-coordinate list as molecule copies move it: through its
// input lines, in order, with unreadable lines reported and dropped.

#include "rbuilder/modredundant.h"

#include "testsupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

// A position of -1 appends, while 1 inserts before the entry now at index 1: the list goes from B,
// A to B, D, A.
TEST(ModRedundant, LinesComeBackInOrder)
{
    CModRedundant source(nullptr, nullptr, QStringLiteral("mod_redundant"));
    source.AddNewCoord(QStringLiteral("B 1 2"), -1, 1);
    source.AddNewCoord(QStringLiteral("A 1 2 3"), -1, 1);
    source.AddNewCoord(QStringLiteral("D 1 2 3 4 S 10 5.0"), 1, 1); // inserted in the middle
    const QStringList expected{ QStringLiteral("B 1 2"), QStringLiteral("D 1 2 3 4 S 10 5.0"),
                                QStringLiteral("A 1 2 3") };
    EXPECT_EQ(source.ToInputLines(), expected);

    CModRedundant copy(nullptr, nullptr, QStringLiteral("copy"));
    // This entry must vanish, which shows that ReadFrom replaces the old contents instead of
    // adding to them.
    copy.AddNewCoord(QStringLiteral("X 9"), -1, 1);
    QSignalSpy changed(&copy, &CModRedundant::ModRedChanged);
    copy.ReadFrom(source.ToInputLines());
    EXPECT_EQ(copy.ToInputLines(), expected);
    EXPECT_TRUE(copy.HasChanged());
    // The count is a lower bound, so ReadFrom may announce a change per line or once for all.
    EXPECT_GE(changed.count(), 1);
}

TEST(ModRedundant, UnreadableLinesAreReportedAndDropped)
{
    // Must exist before ReadFrom runs, because it records the question the bad line raises.
    testsupport::ScopedModalAnswers answers;
    CModRedundant list(nullptr, nullptr, QStringLiteral("mod_redundant"));
    list.ReadFrom({ QStringLiteral("B 1 2"), QStringLiteral("   "), QStringLiteral("A 1 2 3") });
    EXPECT_EQ(list.Count(), 2);
    // Stops the test here when nothing was asked, since the checks below index the first entry.
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Invalid Coordinate"));
    EXPECT_EQ(answers.Asked()[0].text, QStringLiteral("Invalid ModRedundant coordinate detected.  It will be removed."));
}

TEST(ModRedundant, RemoveOutOfRangeTakesTheLast)
{
    CModRedundant list(nullptr, nullptr, QStringLiteral("mod_redundant"));
    list.AddNewCoord(QStringLiteral("B 1 2"), -1, 1);
    list.AddNewCoord(QStringLiteral("B 2 3"), -1, 1);
    // With two entries, index -1 removes the second, B 2 3, and leaves the first.
    list.RemoveCoord(-1);
    EXPECT_EQ(list.ToInputLines(), QStringList{ QStringLiteral("B 1 2") });
    // A null string is refused through the return value.
    EXPECT_FALSE(list.AddNewCoord(QString(), -1, 1));
}
