// The atom list editor's View menu: exclusive highlighting, the partner
// marks of Z-matrix references and ONIOM links, and crowded atoms.

#include "dialogs/atomlist/atomlisteditor.h"
#include "dialogs/tables/table.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/building/internalcoord.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"

#include <QMenu>
#include <gtest/gtest.h>
#include <map>

namespace {

// Drops the shared flags that earlier editors of the test program made, so
// that the editor made next starts as the first of a run.
struct FreshSharedFlags
{
    FreshSharedFlags() { CAtomListEditor::SaveSettings(); }
};

class Highlighting : public ::testing::Test
{
protected:
    ~Highlighting() override { CAtomListEditor::SaveSettings(); }

    // Carbons along x, far enough apart not to crowd, tags 1 .. count.
    void Bind(int count)
    {
        CAtomList& atoms = *molecule.GetAtomList();
        atoms.Reset(count);
        for (int i = 0; i < count; ++i)
            atoms.AtomAt(i)->Set(6, 1.5 * i, (i % 2) * 0.9, 0.0);
        atoms.RenumberTags();
        editor.SetMolecule(&molecule);
    }
    CAtom* Atom(int tag) { return molecule.GetAtomList()->AtomByTag(tag); }
    int Flags(int tag)
    {
        const CAtomMarkMap::ClientList clients{ editor.MarksClient() };
        return Atom(tag)->GetMarks().FlagsOf(&clients);
    }
    void SetFlags(int tag, int flags)
    {
        CAtomMarkMap marks = Atom(tag)->GetMarks();
        marks.SetHighlighted(flags & CAtomMark::Highlighted, editor.MarksClient());
        marks.SetZMatrixHighlight(flags & CAtomMark::ZMatrixHighlighted, editor.MarksClient());
        marks.SetLinkHighlight(flags & CAtomMark::LinkHighlighted, editor.MarksClient());
        Atom(tag)->SetMarks(marks);
    }
    void Choose(int id) { CAtomListEditor::MenuItem(editor.ViewMenu(), id)->trigger(); }

    testsupport::ScopedSettingsStore store;
    FreshSharedFlags fresh;
    testsupport::ScopedMessageCapture quiet;
    CMolecule molecule;
    CAtomListEditor editor{ nullptr, "atom_list_editor", true };
};

TEST_F(Highlighting, ExclusiveHighlightingKeepsTheFirstHighlightedAtom)
{
    Bind(8);
    for (int tag : { 2, 5, 7 })
        SetFlags(tag, CAtomMark::Highlighted);
    Choose(CAtomListEditor::ExclusiveItem);
    for (int tag = 1; tag <= 8; ++tag)
        EXPECT_EQ(Flags(tag), tag == 2 ? CAtomMark::Highlighted : 0) << tag;
    EXPECT_TRUE(CAtomListEditor::SharedHighlightOptions()[0]);
    EXPECT_FALSE(editor.Table()->Column(1)->m_multiRowEdit);

    Choose(CAtomListEditor::ExclusiveItem);
    EXPECT_FALSE(CAtomListEditor::SharedHighlightOptions()[0]);
    EXPECT_TRUE(editor.Table()->Column(1)->m_multiRowEdit);
}

struct PartnerCase
{
    const char* name;
    int option;
    int highlightedTag;
    int ownFlags;             // the highlighted atom's flags, as the Highlight column sets them
    std::map<int, int> marks; // tag -> partner mark expected with the option on
};

class PartnerMarks : public Highlighting, public ::testing::WithParamInterface<PartnerCase>
{
};

// Atom 4 refers to 3, 2, 1 in its Z-matrix row; atom 2, in the low layer,
// is replaced by a link atom towards atom 1.
TEST_P(PartnerMarks, FollowTheirOption)
{
    const PartnerCase& c = GetParam();
    Bind(4);
    CInternalCoord row;
    row.m_Atom = Atom(4);
    row.m_NA = Atom(3);
    row.m_NB = Atom(2);
    row.m_NC = Atom(1);
    Atom(4)->SetInternalCoord(row);
    CONIOMData low;
    low.m_Layer = CONIOMData::Low;
    low.m_LinkElement = 1;
    low.m_LinkPartner = Atom(1);
    Atom(2)->SetONIOMData(low);
    SetFlags(c.highlightedTag, c.ownFlags);

    Choose(c.option);
    for (int tag = 1; tag <= 4; ++tag) {
        const auto found = c.marks.find(tag);
        const int expected = tag == c.highlightedTag ? c.ownFlags : found != c.marks.end() ? found->second : 0;
        EXPECT_EQ(Flags(tag), expected) << c.name << " on, atom " << tag;
    }
    Choose(c.option);
    for (int tag = 1; tag <= 4; ++tag) {
        const int expected = tag == c.highlightedTag ? CAtomMark::Highlighted : 0;
        EXPECT_EQ(Flags(tag), expected) << c.name << " off, atom " << tag;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Options, PartnerMarks,
    ::testing::Values(
        PartnerCase{ "Z-matrix", CAtomListEditor::ZMatrixLinksItem, 4,
                     CAtomMark::Highlighted | CAtomMark::ZMatrixHighlighted,
                     { { 3, CAtomMark::NAMark }, { 2, CAtomMark::NBMark }, { 1, CAtomMark::NCMark } } },
        PartnerCase{ "ONIOM link", CAtomListEditor::OniomLinkItem, 2,
                     CAtomMark::Highlighted | CAtomMark::LinkHighlighted, { { 1, CAtomMark::LinkPartnerMark } } }));

struct CrowdCase
{
    double distance;
    int expected; // flags of atoms 1 and 2 afterwards
};

class CrowdedAtoms : public Highlighting, public ::testing::WithParamInterface<CrowdCase>
{
};

TEST_P(CrowdedAtoms, AreHighlightedWhenCloserThanThreeQuartersOfAnAngstrom)
{
    Bind(3);
    Atom(1)->SetPosition(0.0, 0.0, 0.0);
    Atom(2)->SetPosition(GetParam().distance, 0.0, 0.0);
    Atom(3)->SetPosition(5.0, 0.0, 0.0);
    Choose(CAtomListEditor::CrowdedItem);
    EXPECT_EQ(Flags(1), GetParam().expected);
    EXPECT_EQ(Flags(2), GetParam().expected);
    EXPECT_EQ(Flags(3), 0);
    EXPECT_FALSE(Atom(3)->HasMarks());
}

INSTANTIATE_TEST_SUITE_P(Distances, CrowdedAtoms,
                         ::testing::Values(CrowdCase{ 0.5, CAtomMark::Highlighted }, CrowdCase{ 0.8, 0 }));

} // namespace
