/*
 * Checks two small sources of distinct values: identities drawn from a running counter, and a
 * palette of 117 named colours that are lent out and returned. A palette keeps a used flag for
 * each slot; NewColor takes a free slot, in table order or from a random start, and ReleaseColor
 * finds the slot again by colour value. An exhausted palette answers white with a warning, and
 * releasing an unknown colour only warns. Tests that expect a warning set up the message capture
 * before the call that causes it.
 */
#include "utils/core/colortag.h"
#include "utils/core/uniqueid.h"

#include "testsupport.h"

#include <QColor>
#include <QSet>
#include <gtest/gtest.h>

namespace {

TEST(BRUtil_UniqueID, HandsOutIncreasingIdentitiesThatCopiesShare)
{
    const BRUtil_UniqueID first(true);
    const BRUtil_UniqueID second(true);
    EXPECT_GE(first.Value(), 1);
    // The counter is shared by the whole program, so the tests compare with earlier values instead
    // of fixed numbers; only "at least 1" is certain for the first.
    EXPECT_EQ(second.Value(), first.Value() + 1);
    EXPECT_TRUE(first < second);
    EXPECT_TRUE(second > first);
    EXPECT_TRUE(first != second);

    BRUtil_UniqueID copy(first);
    EXPECT_TRUE(copy == first);
    copy = second;
    EXPECT_TRUE(copy == second);

    EXPECT_EQ(BRUtil_UniqueID(false).Value(), -1);
    // The next identity is exactly one further on, which shows that neither copying nor
    // constructing with false used up a number.
    EXPECT_EQ(BRUtil_UniqueID(true).Value(), second.Value() + 1);
}

TEST(CColorTag, TableHoldsTheNamedColoursValues)
{
    QSet<QString> names;
    for (const CColorTag::Row& row : CColorTag::colortable) {
        ASSERT_NE(row.name, nullptr);
        names.insert(QLatin1String(row.name));
        const QString value = QLatin1String(row.value);
        EXPECT_EQ(QColor(value).name(), value) << row.name; // "#" and six lower-case digits
        // Qt knows the CSS colour keywords; only burntorange is our own.
        const QColor named(QLatin1String(row.name));
        if (QLatin1String(row.name) == QLatin1String("burntorange")) {
            EXPECT_EQ(value, QStringLiteral("#cc6600"));
        } else {
            EXPECT_EQ(named.name(), value) << row.name;
        }
    }
    // A set drops repeats, so 117 entries mean 117 different names. The values need not differ:
    // #ff00ff occurs under two names.
    EXPECT_EQ(names.size(), 117);
    EXPECT_STREQ(CColorTag::colortable[0].name, "red");
    EXPECT_STREQ(CColorTag::colortable[32].name, "burntorange");
    EXPECT_STREQ(CColorTag::colortable[116].value, "#ee82ee");
}

TEST(CColorTag, HandsOutColoursInSlotOrderAndReusesReleasedOnes)
{
    CColorTag palette;
    EXPECT_EQ(palette.UsedCount(), 0);
    EXPECT_EQ(palette.NewColor(false), QColor(QStringLiteral("#ff0000")));
    EXPECT_EQ(palette.NewColor(false), QColor(QStringLiteral("#00ff00")));
    EXPECT_EQ(palette.NewColor(false), QColor(QStringLiteral("#0000ff")));
    EXPECT_EQ(palette.UsedCount(), 3);

    palette.ReleaseColor(QColor(QStringLiteral("#00ff00")));
    EXPECT_EQ(palette.UsedCount(), 2);
    // The scan begins at slot 0 and takes the first free one. Released slot 1 therefore comes
    // before slot 3, which gives #ffff00 only on the following call.
    EXPECT_EQ(palette.NewColor(false), QColor(QStringLiteral("#00ff00")));
    EXPECT_EQ(palette.NewColor(false), QColor(QStringLiteral("#ffff00")));
}

TEST(CColorTag, ARandomStartWrapsToTheFirstSlot)
{
    CColorTag palette;
    for (int i = 0; i < 117; ++i)
        palette.NewColor(false);
    palette.ReleaseColor(QColor(QStringLiteral("#ff0000"))); // slot 0 only
    // Wherever the scan starts, it must wrap round to slot 0.
    EXPECT_EQ(palette.NewColor(true), QColor(QStringLiteral("#ff0000")));
    EXPECT_EQ(palette.UsedCount(), 117);
}

TEST(CColorTag, RandomStartsStillGiveEveryColourOnce)
{
    CColorTag palette;
    for (int i = 0; i < 117; ++i) {
        palette.NewColor(true);
        EXPECT_EQ(palette.UsedCount(), i + 1);
    }
    testsupport::ScopedMessageCapture capture;
    EXPECT_EQ(palette.NewColor(true), QColor(Qt::white));
    EXPECT_TRUE(capture.Contains(QStringLiteral("CColorTag::NewColor() no colors are available.")));
}

TEST(CColorTag, AFullPaletteGivesWhiteAndWarns)
{
    CColorTag palette;
    for (int i = 0; i < 117; ++i)
        palette.NewColor(false);
    testsupport::ScopedMessageCapture capture;
    EXPECT_EQ(palette.NewColor(false), QColor(Qt::white));
    EXPECT_EQ(palette.UsedCount(), 117);
    EXPECT_TRUE(capture.Contains(QStringLiteral("CColorTag::NewColor() no colors are available.")));
}

TEST(CColorTag, ColorAtIsBoundByTheNumberOfColoursUsed)
{
    CColorTag palette;
    // The index must lie below the number of colours in use, not below the table size: a new
    // palette has no colour at 0, and a full one ends at 116.
    EXPECT_FALSE(palette.ColorAt(0).isValid());
    for (int i = 0; i < 117; ++i)
        palette.NewColor(false);
    EXPECT_EQ(palette.ColorAt(0), QColor(QStringLiteral("#ff0000")));
    EXPECT_EQ(palette.ColorAt(116), QColor(QStringLiteral("#ee82ee")));
    EXPECT_FALSE(palette.ColorAt(117).isValid());
    EXPECT_FALSE(palette.ColorAt(-1).isValid());
}

TEST(CColorTag, ReleasingAColourOutsideThePaletteOnlyWarns)
{
    CColorTag palette;
    palette.NewColor(false);
    const CColorTag before = palette;
    testsupport::ScopedMessageCapture capture;
    palette.ReleaseColor(QColor(Qt::white));
    EXPECT_TRUE(capture.Contains(QStringLiteral("CColorTag::ReleaseColor() Color not found.")));
    EXPECT_TRUE(palette == before);
}

TEST(CColorTag, AReleasedDuplicateValueBecomesAvailableAgain)
{
    // #ff00ff is slot 4 (fuchsia) and slot 84 (magenta).
    CColorTag palette;
    // Five calls occupy slots 0 to 4, so only the first of the two slots with this value is in
    // use. The release must clear that one, taking the count from 5 to 4, and not stop at a slot
    // that was already free.
    for (int i = 0; i < 5; ++i)
        palette.NewColor(false);
    palette.ReleaseColor(QColor(QStringLiteral("#ff00ff")));
    EXPECT_EQ(palette.UsedCount(), 4);
    EXPECT_EQ(palette.NewColor(false), QColor(QStringLiteral("#ff00ff")));
    EXPECT_EQ(palette.UsedCount(), 5);
}

TEST(CColorTag, CopiesCompareByTheirUsedFlags)
{
    CColorTag a;
    CColorTag b;
    EXPECT_TRUE(a == b);
    a.NewColor(false);
    EXPECT_TRUE(a != b);
    b = a;
    EXPECT_TRUE(a == b);
}

} // namespace
