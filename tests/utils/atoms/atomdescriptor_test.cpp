// Atom descriptor texts: the kind of a text, the texts a molecule offers and
// an atom has, and whether an atom has a text (tag lists read in place).

#include "../../rbuilder/atomlistsupport.h"

#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/atoms/atomdescriptor.h"
#include "utils/atoms/atomfilter.h"

#include <gtest/gtest.h>

using testatomlist::Bond;
using testatomlist::Fill;

namespace {

// Layers are changed through a read, modify, write round: the record is copied out, only the layer
// is altered, and the copy goes back. Without the final SetONIOMData the change would stay in the
// local copy; starting from a fresh record instead would drop link data already set.
void SetLayer(CAtom* atom, int layer)
{
    CONIOMData data = atom->GetONIOMData();
    data.m_Layer = layer;
    atom->SetONIOMData(data);
}

// QStringList compares element by element, so an expectation built here fails on a wrong order, a
// repeated text or a missing one, not only on wrong wording.
QStringList Texts(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

// Order matters, because DescriptorTexts(3) is compared with this list as a whole. The texts an
// atom has are a selection from it, spelled the same, with two spaces after the colon.
const QStringList OniomTexts = Texts({ "ONIOM:  High Layer", "ONIOM:  Medium Layer", "ONIOM:  Low Layer",
                                       "ONIOM:  High / Medium Layer Boundary", "ONIOM:  High / Low Layer Boundary",
                                       "ONIOM:  Medium / Low Layer Boundary", "ONIOM:  Have Model and Link" });
// Three force field prefixes and "MM" share kind 4. This is also what an atom has before it is
// given types or a charge, in this order.
const QStringList MMTexts = Texts({ "UFF:  Undefined Atom Type", "Dreiding:  Undefined Atom Type",
                                    "AMBER:  Undefined Atom Type", "MM:  Undefined Atomic Charge" });

// Kinds are plain numbers in these tests: 0 tag, 1 tag list, 2 element, 3 ONIOM, 4 MM, and 5 for a
// text that belongs to none of them.
struct DescriptorKindCase
{
    const char* text;
    int kind;
};

class GroupIDFromTextTest : public testing::TestWithParam<DescriptorKindCase>
{
};

TEST_P(GroupIDFromTextTest, PrefixBeforeTheFirstColonNamesTheGroup)
{
    const DescriptorKindCase& c = GetParam();
    EXPECT_EQ(CAtomDescriptorGroup::GroupIDFromText(QString::fromUtf8(c.text)), c.kind) << c.text;
}

// The prefix must match whole and in its exact case, so "Tags:" and "tag:" both fall to 5, as does
// "Tag 12", which has no colon. White space around the text is ignored: "  Tag:  3 \n" is still
// kind 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, GroupIDFromTextTest,
    testing::Values(DescriptorKindCase{ "Tag:  12", 0 }, DescriptorKindCase{ "Tag List:  1-3,7", 1 }, DescriptorKindCase{ "Element:  C", 2 },
                    DescriptorKindCase{ "ONIOM:  Low Layer", 3 }, DescriptorKindCase{ "AMBER:  Undefined Atom Type", 4 },
                    DescriptorKindCase{ "MM:  Undefined Atomic Charge", 4 }, DescriptorKindCase{ "UFF:  Undefined Atom Type", 4 },
                    DescriptorKindCase{ "Dreiding:  Undefined Atom Type", 4 }, DescriptorKindCase{ "  Tag:  3 \n", 0 },
                    DescriptorKindCase{ "Tag 12", 5 }, DescriptorKindCase{ "tag:  12", 5 }, DescriptorKindCase{ "Tags:  12", 5 },
                    DescriptorKindCase{ "", 5 }));

TEST(AtomDescriptorGroup, NamesTagListTextsAndPrefix)
{
    // Consecutive tags fold into a range and a lone tag stands by itself: 1, 2, 3 become "1-3",
    // and 7 follows after a comma.
    EXPECT_EQ(CAtomDescriptorGroup::TagListText({ 1, 2, 3, 7 }), QStringLiteral("Tag List:  1-3,7"));
    EXPECT_EQ(CAtomDescriptorGroup::WithTagListPrefix(QStringLiteral("4-6")), QStringLiteral("Tag List:  4-6"));
    // Adding the prefix twice must change nothing, or a text that already carries it would no
    // longer read as a tag list.
    EXPECT_EQ(CAtomDescriptorGroup::WithTagListPrefix(QStringLiteral("Tag List:  4-6")),
              QStringLiteral("Tag List:  4-6"));
    EXPECT_EQ(CAtomDescriptorGroup::GroupName(1), QStringLiteral("Tag List"));
    EXPECT_EQ(CAtomDescriptorGroup::GroupName(4), QStringLiteral("MM"));
    // A number outside the known kinds, on either side, gives an empty name instead of an index
    // error.
    EXPECT_TRUE(CAtomDescriptorGroup::GroupName(9).isEmpty());
    EXPECT_TRUE(CAtomDescriptorGroup::GroupName(-1).isEmpty());
    // Group names and text prefixes are separate vocabularies: the group is called "Elements"
    // while its texts begin with "Element:". Looking up the singular as a group name therefore
    // gives 5.
    EXPECT_EQ(CAtomDescriptorGroup::GroupIDFromName(QStringLiteral("Elements")), 2);
    EXPECT_EQ(CAtomDescriptorGroup::GroupIDFromName(QStringLiteral("Element")), 5);
    // A rebuild gives the same lists.
    CAtomDescriptorGroup::BuildLists();
    // The second build must replace the first one. Appending to it would leave twelve names here.
    EXPECT_EQ(CAtomDescriptorGroup::GroupNames().size(), 6);
    EXPECT_EQ(CAtomDescriptorGroup::GroupIDFromName(QStringLiteral("ONIOM")), 3);
}

TEST(AtomDescriptorGroup, TextsOfAMolecule)
{
    CMolecule molecule;
    // Fill takes atomic number and position, and tags follow the order given, from 1. The elements
    // come in as O, H, C, so the sorted result H, C, O cannot be mere input order.
    Fill(*molecule.GetAtomList(), { { 8, 0, 0, 0 }, { 1, 1, 0, 0 }, { 6, 2, 0, 0 } });
    EXPECT_EQ(CAtomDescriptorGroup::DescriptorTexts(0, &molecule), Texts({ "Tag:  1", "Tag:  2", "Tag:  3" }));
    EXPECT_EQ(CAtomDescriptorGroup::DescriptorTexts(1, &molecule), Texts({ "Tag List:  1-3" }));
    // Ascending atomic number, each element once.
    EXPECT_EQ(CAtomDescriptorGroup::DescriptorTexts(2, &molecule),
              Texts({ "Element:  H", "Element:  C", "Element:  O" }));
    // The ONIOM and MM texts are offered complete whatever the atoms carry; no layer has been set
    // in this molecule.
    EXPECT_EQ(CAtomDescriptorGroup::DescriptorTexts(3, &molecule), OniomTexts);
    EXPECT_EQ(CAtomDescriptorGroup::DescriptorTexts(4, &molecule), MMTexts);
    EXPECT_TRUE(CAtomDescriptorGroup::DescriptorTexts(5, &molecule).isEmpty());

    CMolecule single;
    Fill(*single.GetAtomList(), { { 6, 0, 0, 0 } });
    // A single tag is written as "1", not as the range "1-1".
    EXPECT_EQ(CAtomDescriptorGroup::DescriptorTexts(1, &single), Texts({ "Tag List:  1" }));
}

TEST(AtomDescriptorGroup, NullOrEmptyMoleculeOffersOnlyTheFixedTexts)
{
    CMolecule empty;
    // The casts give both entries one type. A braced list of a bare nullptr and a CMolecule
    // pointer has no common element type to deduce, and the loop would not compile.
    for (const CMolecule* molecule : { static_cast<const CMolecule*>(nullptr), static_cast<const CMolecule*>(&empty) }) {
        for (int id : { 0, 1, 2 })
            EXPECT_TRUE(CAtomDescriptorGroup::DescriptorTexts(id, molecule).isEmpty()) << id;
        EXPECT_EQ(CAtomDescriptorGroup::DescriptorTexts(3, molecule), OniomTexts);
        EXPECT_EQ(CAtomDescriptorGroup::DescriptorTexts(4, molecule), MMTexts);
    }
}

// Ethane across a layer boundary: C1 high, C2 low, each with one hydrogen
// of its own layer.
class AtomTextsTest : public testing::Test
{
protected:
    // Tags follow the order in Fill: 1 and 2 are the carbons, 3 and 4 the hydrogens. Bond 1-2 is
    // the only one that joins different layers, so the boundary texts expected below hang on it
    // alone.
    void SetUp() override
    {
        Fill(list, { { 6, 0, 0, 0 }, { 6, 1.54, 0, 0 }, { 1, -0.4, 1, 0 }, { 1, 1.9, 1, 0 } });
        Bond(list, 1, 2);
        Bond(list, 1, 3);
        Bond(list, 2, 4);
        SetLayer(list.AtomByTag(1), CONIOMData::High);
        SetLayer(list.AtomByTag(3), CONIOMData::High);
        SetLayer(list.AtomByTag(2), CONIOMData::Low);
        SetLayer(list.AtomByTag(4), CONIOMData::Low);
    }

    QStringList Oniom(int tag) { return CAtomDescriptorGroup::DescriptorTextsOfAtom(3, list.AtomByTag(tag)); }

    // googletest builds a new fixture for every test, so links, types and charges set in one test
    // do not reach the next.
    CAtomList list;
};

TEST_F(AtomTextsTest, LayersBoundariesAndLinks)
{
    // The boundary belongs to the higher side only. Atom 1 is high and bonded to low atom 2, so it
    // has the boundary text; atom 2 has just its own layer. Atom 3 is high too, but its one
    // neighbour is atom 1, in the same layer.
    EXPECT_EQ(Oniom(1), Texts({ "ONIOM:  High Layer", "ONIOM:  High / Low Layer Boundary" }));
    EXPECT_EQ(Oniom(2), Texts({ "ONIOM:  Low Layer" }));
    EXPECT_EQ(Oniom(3), Texts({ "ONIOM:  High Layer" }));

    // The link text needs both the link element and the partner. Starting from the atom's own
    // record keeps its low layer, which is why the layer text stays in the result.
    CONIOMData link = list.AtomByTag(2)->GetONIOMData();
    link.m_LinkElement = 1;
    link.m_LinkPartner = list.AtomByTag(1);
    list.AtomByTag(2)->SetONIOMData(link);
    EXPECT_EQ(Oniom(2), Texts({ "ONIOM:  Low Layer", "ONIOM:  Have Model and Link" }));

    // A link element without a partner is no model-and-link atom.
    link.m_LinkPartner = nullptr;
    list.AtomByTag(2)->SetONIOMData(link);
    EXPECT_EQ(Oniom(2), Texts({ "ONIOM:  Low Layer" }));
}

TEST_F(AtomTextsTest, AtomWithoutAnOniomRecordIsHighLayer)
{
    CAtom atom(6, 0, 0, 0);
    // Guards the precondition: if the constructor began to create a record, the two checks below
    // would pass without testing the missing one.
    ASSERT_FALSE(atom.HasONIOMData());
    EXPECT_EQ(CAtomDescriptorGroup::DescriptorTextsOfAtom(3, &atom), Texts({ "ONIOM:  High Layer" }));
    EXPECT_TRUE(CAtomDescriptorGroup::Matches(3, &atom, QStringLiteral("ONIOM:  High Layer")));
}

TEST_F(AtomTextsTest, TagElementAndMMTexts)
{
    CAtom* atom = list.AtomByTag(4);
    EXPECT_EQ(CAtomDescriptorGroup::DescriptorTextsOfAtom(0, atom), Texts({ "Tag:  4" }));
    EXPECT_EQ(CAtomDescriptorGroup::DescriptorTextsOfAtom(1, atom), Texts({ "Tag List:  4" }));
    EXPECT_EQ(CAtomDescriptorGroup::DescriptorTextsOfAtom(2, atom), Texts({ "Element:  H" }));
    EXPECT_EQ(CAtomDescriptorGroup::DescriptorTextsOfAtom(4, atom), MMTexts);
    // An unknown kind gives an empty list, and so does a null atom for the five real kinds in the
    // loop below.
    EXPECT_TRUE(CAtomDescriptorGroup::DescriptorTextsOfAtom(7, atom).isEmpty());
    for (int id = 0; id <= 4; ++id)
        EXPECT_TRUE(CAtomDescriptorGroup::DescriptorTextsOfAtom(id, nullptr).isEmpty()) << id;

    // Only the AMBER type missing.
    atom->SetMMType(1, 0, CAtom::TypeExplicit);
    // The second argument selects the force field. With 0 and 1 set, the UFF and Dreiding texts
    // are gone; 2 is AMBER, which stays listed until it is set further down.
    atom->SetMMType(1, 1, CAtom::TypeExplicit);
    atom->SetMMCharge(0.1, CAtom::ChargeExplicit, false);
    EXPECT_EQ(CAtomDescriptorGroup::DescriptorTextsOfAtom(4, atom), Texts({ "AMBER:  Undefined Atom Type" }));

    // Everything set: no text, so no MM descriptor matches.
    atom->SetMMType(1, 2, CAtom::TypeExplicit);
    EXPECT_TRUE(CAtomDescriptorGroup::DescriptorTextsOfAtom(4, atom).isEmpty());
    for (const QString& text : MMTexts)
        EXPECT_FALSE(CAtomDescriptorGroup::Matches(4, atom, text)) << text.toStdString();
}

// The atom under test is a carbon in every case, so only its tag varies; for the element texts the
// tag plays no part.
struct MatchCase
{
    int kind;
    const char* text;
    int tag;
    bool matches;
};

class DescriptorMatchTest : public testing::TestWithParam<MatchCase>
{
};

TEST_P(DescriptorMatchTest, AtomHasTheText)
{
    const MatchCase& c = GetParam();
    CAtom atom(6, 0, 0, 0);
    atom.SetTag(c.tag);
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(CAtomDescriptorGroup::Matches(c.kind, &atom, text), c.matches) << c.text << " tag " << c.tag;
    // The record matches the same way when its kind comes from its text.
    CAtomDescriptor descriptor;
    descriptor.SetText(text, true);
    // A record is matched under its own kind, so it is compared only where that equals the kind of
    // the case. "1-3,7" without its prefix reads as 5 although the case says 1, and "Element:  C"
    // reads as 2 although the case says 5; both are skipped here.
    if (descriptor.Kind() == c.kind) {
        EXPECT_EQ(descriptor.Matches(&atom), c.matches) << c.text;
    }
    EXPECT_FALSE(CAtomDescriptorGroup::Matches(c.kind, nullptr, text));
}

// Commas, blanks and semicolons separate fields, and a range may run backwards: "9 7-5 2,1 12-10"
// covers 1, 2, 5 to 7 and 9 to 12, so 3, 8 and 13 are outside. In "1-20,5-8" the range starting
// closest below 15 ends at 8, yet 15 matches through the wider one. The case ending at 2147483647
// sits at the top of a 32-bit int, where counting one past the end would overflow.
INSTANTIATE_TEST_SUITE_P(
    Cases, DescriptorMatchTest,
    testing::Values(MatchCase{ 1, "Tag List:  1-3,7", 2, true }, MatchCase{ 1, "Tag List:  1-3,7", 7, true },
                    MatchCase{ 1, "Tag List:  1-3,7", 5, false }, MatchCase{ 1, "Tag List:  3-1", 1, true },
                    MatchCase{ 1, "1-3,7", 2, false }, MatchCase{ 1, "Tag List:  1-x", 1, false },
                    // A field that does not read spoils the list, even after a hit.
                    MatchCase{ 1, "Tag List:  1-3,x", 2, false },
                    // Read in place: expanded, this range would take gigabytes.
                    MatchCase{ 1, "Tag List:  1-2000000000", 1999999999, true },
                    MatchCase{ 1, "Tag List:  1-2000000000", 2000000001, false },
                    // Fields out of order, overlapping, nested and touching.
                    MatchCase{ 1, "Tag List:  9 7-5 2,1 12-10", 1, true },
                    MatchCase{ 1, "Tag List:  9 7-5 2,1 12-10", 3, false },
                    MatchCase{ 1, "Tag List:  9 7-5 2,1 12-10", 6, true },
                    MatchCase{ 1, "Tag List:  9 7-5 2,1 12-10", 8, false },
                    MatchCase{ 1, "Tag List:  9 7-5 2,1 12-10", 11, true },
                    MatchCase{ 1, "Tag List:  9 7-5 2,1 12-10", 13, false },
                    MatchCase{ 1, "Tag List:  1-20,5-8", 15, true }, MatchCase{ 1, "Tag List:  5-8,1-20", 15, true },
                    MatchCase{ 1, "Tag List:  1-10;3-4;20", 7, true },
                    MatchCase{ 1, "Tag List:  1-10;3-4;20", 15, false },
                    MatchCase{ 1, "Tag List:  1 2147483646-2147483647", 2147483647, true },
                    MatchCase{ 1, "Tag List:  ", 1, false },
                    MatchCase{ 0, "Tag:  12", 12, true }, MatchCase{ 0, "Tag:  12", 1, false },
                    MatchCase{ 2, "Element:  C", 1, true }, MatchCase{ 2, "Element:  c", 1, false },
                    MatchCase{ 2, "Element:  N", 1, false }, MatchCase{ 5, "Element:  C", 1, false },
                    MatchCase{ 9, "Tag:  1", 1, false }));

TEST(AtomDescriptor, RecordKindAndEquality)
{
    CAtomDescriptor descriptor;
    EXPECT_EQ(descriptor.Kind(), 5);
    EXPECT_TRUE(descriptor.Text().isEmpty());
    // With false the text changes and the kind stays as it was; with true the kind is derived from
    // the new text.
    descriptor.SetText(QStringLiteral("Element:  C"), false);
    EXPECT_EQ(descriptor.Kind(), 5);
    descriptor.SetText(QStringLiteral("Element:  C"), true);
    EXPECT_EQ(descriptor.Kind(), 2);
    // Equality takes in both text and kind: the same text under kind 5 is a different descriptor.
    EXPECT_EQ(descriptor, CAtomDescriptor(QStringLiteral("Element:  C"), 2));
    EXPECT_NE(descriptor, CAtomDescriptor(QStringLiteral("Element:  C"), 5));
    descriptor.Reset();
    EXPECT_EQ(descriptor, CAtomDescriptor());
}

TEST(AtomDescriptor, TagListFollowsTheTextItHoldsNow)
{
    CAtom two(6, 0, 0, 0);
    two.SetTag(2);
    CAtom five(6, 0, 0, 0);
    five.SetTag(5);
    CAtomDescriptor descriptor(QStringLiteral("Tag List:  1-3"), 1);
    EXPECT_TRUE(descriptor.Matches(&two));
    // The kind remains 1 because false leaves it alone, but the list must be read from the new
    // text. Ranges remembered from "1-3" would still accept tag 2 and refuse tag 5.
    descriptor.SetText(QStringLiteral("Tag List:  5"), false);
    EXPECT_FALSE(descriptor.Matches(&two));
    EXPECT_TRUE(descriptor.Matches(&five));
    // Tag 2 lies inside 1-3, but the unreadable "x" makes the whole list match nothing.
    descriptor.SetText(QStringLiteral("Tag List:  1-3,x"), true);
    EXPECT_FALSE(descriptor.Matches(&two));
    // A copy reads like its original; two lists in one filter each keep their own.
    CAtomFilter filter;
    filter.AppendDescriptor(CAtomDescriptor(QStringLiteral("Tag List:  1-3"), 1));
    filter.AppendDescriptor(CAtomDescriptor(QStringLiteral("Tag List:  4-6"), 1));
    // Tag 2 is found only by the first list and tag 5 only by the second, so the copy must carry
    // both; tag 7 is in neither.
    const CAtomFilter copy = filter;
    EXPECT_TRUE(copy.Matches(&two));
    EXPECT_TRUE(copy.Matches(&five));
    CAtom seven(6, 0, 0, 0);
    seven.SetTag(7);
    EXPECT_FALSE(copy.Matches(&seven));
}

} // namespace
