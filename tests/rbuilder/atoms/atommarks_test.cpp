#include "rbuilder/atoms/atommarks.h"

#include "rbuilder/atoms/atom.h"

#include <gtest/gtest.h>

namespace {

class AtomMarks : public ::testing::Test
{
protected:
    // Identities in rising order.
    BRUtil_UniqueID a{ true };
    BRUtil_UniqueID b{ true };
    BRUtil_UniqueID c{ true };
    CAtomMarkMap marks;
};

TEST_F(AtomMarks, ClearingABitCreatesAnEntry)
{
    marks.SetHighlighted(false, a);
    ASSERT_TRUE(marks.HasEntry(a));
    const CAtomMark& mark = marks.Entry(a);
    EXPECT_EQ(mark.m_Flags, 0);
    EXPECT_TRUE(mark.m_Active);
    EXPECT_EQ(mark.m_DisplayState, 0);

    CAtom atom;
    atom.SetMarks(marks);
    EXPECT_TRUE(atom.HasMarks()) << "the atom now owns a map";
    atom.SetMarks(CAtomMarkMap());
    EXPECT_FALSE(atom.HasMarks());
}

TEST_F(AtomMarks, EachSetterOwnsOneBit)
{
    using Setter = void (CAtomMarkMap::*)(bool, const BRUtil_UniqueID&);
    const struct
    {
        Setter set;
        int bit;
    } setters[] = { { &CAtomMarkMap::SetHighlighted, 0x1 },     { &CAtomMarkMap::SetPickNumberShown, 0x2 },
                    { &CAtomMarkMap::SetZMatrixHighlight, 0x4 }, { &CAtomMarkMap::SetNAMark, 0x8 },
                    { &CAtomMarkMap::SetNBMark, 0x10 },          { &CAtomMarkMap::SetNCMark, 0x20 },
                    { &CAtomMarkMap::SetLinkHighlight, 0x40 },   { &CAtomMarkMap::SetLinkPartnerMark, 0x80 },
                    { &CAtomMarkMap::SetBuilderPick, 0x100 },    { &CAtomMarkMap::SetHotAtom, 0x200 },
                    { &CAtomMarkMap::SetSelected, 0x400 },       { &CAtomMarkMap::SetExtraHighlight, 0x800 } };
    const int marking = 0x1 | 0x4 | 0x40 | 0x100 | 0x200 | 0x400 | 0x800;
    for (const auto& s : setters) {
        SCOPED_TRACE(s.bit);
        CAtomMarkMap map;
        (map.*s.set)(true, a);
        EXPECT_EQ(map.FlagsOf(), s.bit);
        EXPECT_EQ(map.IsMarked(a), (s.bit & marking) != 0);
        EXPECT_TRUE(map.HasFlags(a));
        (map.*s.set)(false, a);
        EXPECT_EQ(map.FlagsOf(), 0);
    }
    marks.SetHighlighted(true, a);
    marks.SetZMatrixHighlight(true, b);
    marks.SetSelected(true, c);
    EXPECT_TRUE(marks.IsHighlighted(a));
    EXPECT_FALSE(marks.IsHighlighted(b));
    EXPECT_TRUE(marks.IsZMatrixHighlighted(b));
    EXPECT_TRUE(marks.IsSelected(c));
    EXPECT_FALSE(marks.IsHotAtom(c));
    EXPECT_FALSE(marks.IsLinkHighlighted(BRUtil_UniqueID(true)));
}

TEST_F(AtomMarks, ClearingFlagsKeepsAnEntryThatHidesTheAtom)
{
    marks.SetHighlighted(true, a);
    marks.SetDisplayState(1, a);
    marks.ClearFlags(a);
    ASSERT_TRUE(marks.HasEntry(a));
    EXPECT_EQ(marks.Entry(a).m_Flags, 0);
    EXPECT_EQ(marks.DisplayState(a), 1);
    marks.SetDisplayState(0, a);
    EXPECT_FALSE(marks.HasEntry(a)) << "shown again without flags: removed";

    marks.SetBuilderPick(true, b);
    marks.SetDisplayState(0, b);
    EXPECT_TRUE(marks.HasEntry(b)) << "shown, but still with flags";
    marks.ClearFlags(b);
    EXPECT_TRUE(marks.IsEmpty());
    marks.SetDisplayState(0, c);
    marks.ClearFlags(c);
    EXPECT_TRUE(marks.IsEmpty()) << "no entry is made for nothing";
    EXPECT_TRUE(marks.IsDisplayStateZero(c));
}

TEST_F(AtomMarks, ActiveFlagsIgnoreInactiveClients)
{
    marks.SetHighlighted(true, a);
    marks.SetSelected(true, b);
    marks.SetActive(false, b);
    marks.SetActive(false, c);
    EXPECT_FALSE(marks.HasEntry(c)) << "activity alone makes no entry";
    EXPECT_EQ(marks.FlagsOf(), 0x401);
    EXPECT_EQ(marks.ActiveFlagsOf(), 0x1);
    const CAtomMarkMap::ClientList onlyB{ b };
    EXPECT_EQ(marks.FlagsOf(&onlyB), 0x400);
    EXPECT_EQ(marks.ActiveFlagsOf(&onlyB), 0);
    EXPECT_FALSE(marks.AnySelectedAndActive());
    EXPECT_TRUE(marks.AnyHighlightedAndActive());
    marks.SetActiveOf(true, &onlyB);
    EXPECT_TRUE(marks.AnySelectedAndActive(&onlyB));
    marks.SetActiveOf(false);
    EXPECT_EQ(marks.ActiveFlagsOf(), 0);
    const CAtomMarkMap::ClientList none;
    EXPECT_EQ(marks.FlagsOf(&none), 0) << "an empty list names no client";
    marks.SetHotAtom(true, c);
    EXPECT_TRUE(marks.AnyHotAtom());
    EXPECT_FALSE(marks.AnyHotAtom(&onlyB));
    EXPECT_FALSE(marks.AnyBuilderPick());
}

TEST_F(AtomMarks, DisplayStateOfSeveralClients)
{
    marks.SetDisplayState(1, c);
    marks.SetDisplayState(2, b);
    EXPECT_EQ(marks.DisplayStateOf(), 2) << "the smallest identity that hides the atom";
    const CAtomMarkMap::ClientList order{ c, b };
    EXPECT_EQ(marks.DisplayStateOf(&order), 1) << "the first listed client that hides it";
    const CAtomMarkMap::ClientList onlyA{ a };
    EXPECT_EQ(marks.DisplayStateOf(&onlyA), 0);
}

TEST_F(AtomMarks, PickNumbersOfSeveralClients)
{
    marks.SetPickNumber(3, a);
    marks.SetPickNumber(0, b);
    const CAtomMarkMap::ClientList ab{ a, b };
    EXPECT_EQ(marks.PickNumberOf(&ab), 0) << "the last listed client with an entry wins, even with 0";
    EXPECT_EQ(marks.PickNumberOf(), 3) << "without a list the first non-zero from the largest identity";
    marks.SetPickNumber(5, c);
    EXPECT_EQ(marks.PickNumberOf(), 5);
    marks.SetActive(false, c);
    EXPECT_EQ(marks.ActivePickNumberOf(), 3);
    const CAtomMarkMap::ClientList ac{ a, c };
    EXPECT_EQ(marks.ActivePickNumberOf(&ac), 3);
    marks.SetActive(false, a);
    EXPECT_EQ(marks.ActivePickNumberOf(&ac), 0);
    EXPECT_EQ(marks.ActivePickNumberOf(&ab), 0) << "b is the last active client, with number 0";
}

TEST_F(AtomMarks, LabelTexts)
{
    EXPECT_EQ(MarkLabelText(0, 5, 2), QString());
    EXPECT_EQ(MarkLabelText(0x1 | 0x2, 5, 2), QStringLiteral("5[2]"));
    EXPECT_EQ(MarkLabelText(0x8 | 0x80, 5, 2), QStringLiteral("[NA][Link]"));
    EXPECT_EQ(MarkLabelText(0x400 | 0x10 | 0x20, 12, 0), QStringLiteral("12[NB][NC]"));
    EXPECT_EQ(MarkLabelText(0x200, 5, 2), QString()) << "flags that add no text";

    marks.SetHighlighted(true, a);
    marks.SetPickNumberShown(true, b);
    marks.SetPickNumber(4, b);
    EXPECT_EQ(marks.ActiveLabelTextOf(nullptr, 9), QStringLiteral("9[4]"));
    marks.SetActive(false, b);
    EXPECT_EQ(marks.ActiveLabelTextOf(nullptr, 9), QStringLiteral("9"));
}

TEST_F(AtomMarks, ClearingTheFlagsOfAListOrOfAll)
{
    marks.SetHighlighted(true, a);
    marks.SetHighlighted(true, b);
    marks.SetDisplayState(1, b);
    marks.SetHighlighted(true, c);
    const CAtomMarkMap::ClientList ab{ a, b };
    marks.ClearFlagsOf(&ab);
    EXPECT_FALSE(marks.HasEntry(a));
    EXPECT_TRUE(marks.HasEntry(b));
    EXPECT_TRUE(marks.IsHighlighted(c));
    marks.ClearFlagsOf();
    EXPECT_TRUE(marks.IsEmpty());
}

TEST_F(AtomMarks, CopiesShareUntilChangedAndCompareInIdentityOrder)
{
    marks.SetHighlighted(true, a);
    CAtomMarkMap copy = marks;
    EXPECT_EQ(copy, marks);
    copy.SetSelected(true, a);
    EXPECT_FALSE(marks.IsSelected(a)) << "the change stays in the copy";
    EXPECT_NE(copy, marks);
}

TEST_F(AtomMarks, ReplacingAClientMovesItsEntry)
{
    marks.SetHighlighted(true, a);
    marks.SetSelected(true, b);
    marks.ReplaceClient(a, c);
    EXPECT_FALSE(marks.HasEntry(a));
    EXPECT_TRUE(marks.IsHighlighted(c));
    EXPECT_TRUE(marks.IsSelected(b));
    // Onto an identity that has an entry: the later one in identity order wins.
    marks.ReplaceClient(b, a);
    EXPECT_TRUE(marks.IsSelected(a));
    marks.ReplaceClient(a, c);
    EXPECT_EQ(marks.Count(), 1);
    EXPECT_TRUE(marks.IsHighlighted(c)) << "c's own entry came after a's";
    EXPECT_FALSE(marks.IsSelected(c));
}

} // namespace
