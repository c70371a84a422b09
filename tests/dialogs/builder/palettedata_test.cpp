// The palette data the program ships: every table loads whole, every item's
// fragment file reads, every palette element has a fragment, and the
// biological fragments join where a chain joins.

#include "dialogs/builder/fragmenttable.h"

#include "main/app/gapp.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/element.h"
#include "rbuilder/molecule/molecule.h"

#include "testsupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Checks the shipped palette tables by loading them from the application data directory and
// reading the fragment files they name into fresh molecules. One parameterized suite walks whole
// tables, a plain test looks items up by element, and a second suite compares the open valences of
// chosen biological fragments with expected neighbours. Each test builds its own table, so no
// state passes between them.
struct PaletteCase
{
    // Starts with a slash because it is appended to AppDataDir() without a separator.
    const char* table;
    int minimumItems;
};

class ShippedPalette : public ::testing::TestWithParam<PaletteCase>
{
};

TEST_P(ShippedPalette, LoadsWholeAndEveryFragmentReads)
{
    // Has to exist before the table is constructed, so that messages raised during loading are
    // captured.
    testsupport::ScopedMessageCapture messages;
    const QString path = GApp::AppDataDir() + QString::fromLatin1(GetParam().table);
    CFragmentTable table(path, true, true);
    EXPECT_FALSE(messages.Messages().join(QLatin1Char('\n')).contains(QStringLiteral("failed!")));
    // Without a minimum, an empty table would skip the loop below and pass.
    ASSERT_GE(table.ItemCount(), GetParam().minimumItems);
    for (int i = 0; i < table.ItemCount(); ++i) {
        const CFragmentTableItem* item = table.ItemAt(i);
        SCOPED_TRACE(item->FragmentFile().toStdString());
        EXPECT_FALSE(item->m_Name.isEmpty());
        EXPECT_FALSE(item->m_Description.isEmpty());
        if (item->m_IsBitmap) {
            EXPECT_TRUE(QFile::exists(item->BitmapFile()));
        }
        CMolecule molecule;
        // A fatal assertion: the first unreadable fragment ends this table's case, and the items
        // after it go unchecked.
        ASSERT_TRUE(molecule.ReadFragmentFile(6, item->FragmentFile()));
        EXPECT_GT(molecule.GetAtomList()->Count(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, ShippedPalette,
                         ::testing::Values(PaletteCase{ "/elements/elements.eftb", 10 },
                                           PaletteCase{ "/rings/rings.ftb", 10 },
                                           PaletteCase{ "/rgroups/rgroups.ftb", 10 },
                                           PaletteCase{ "/biofrags/biofrags.ftb", 103 }));

TEST(ShippedPaletteData, EveryPaletteElementOffersAFragmentWithItsOwnAtom)
{
    CFragmentTable table(GApp::AppDataDir() + QStringLiteral("/elements/elements.eftb"), true, true);
    for (int z = 1; z <= 115; ++z) {
        // A negative row or column marks an element without a place in the palette, so no fragment
        // is demanded for it.
        if (ElementRecord(z).paletteRow < 0 || ElementRecord(z).paletteColumn < 0)
            continue;
        SCOPED_TRACE(z);
        const CFragmentTableItem* item = table.Item(z, 0);
        ASSERT_NE(item, nullptr);
        EXPECT_GE(table.CurrentPosition(z), 0);
        // The item was fetched before this call and its name is read after it, so the pointer must
        // stay valid across SetElement.
        table.SetElement(z);
        EXPECT_TRUE(item->Name().startsWith(QString::fromLatin1(ElementRecord(z).name)));
        CMolecule molecule;
        ASSERT_TRUE(molecule.ReadFragmentFile(z, item->FragmentFile()));
        // Only atoms of element z are counted, so the fragment may hold others besides.
        EXPECT_EQ(molecule.GetAtomList()->CountElement(z), 1);
    }
}

// Item index -> (partners of the open valences in list order). Central amino
// acids join at N then the carbonyl C, nucleotides at P then O3'.
struct JoinCase
{
    int item;
    // Atomic numbers, compared in order: { 7, 6 } does not match { 6, 7 }, and an empty list
    // demands no open valence at all.
    std::vector<int> joins;
};

class BiologicalJoins : public ::testing::TestWithParam<JoinCase>
{
};

TEST_P(BiologicalJoins, OpenValencesSitOnTheJoinAtoms)
{
    CFragmentTable table(GApp::AppDataDir() + QStringLiteral("/biofrags/biofrags.ftb"), true, true);
    const CFragmentTableItem* item = table.ItemAt(GetParam().item);
    ASSERT_NE(item, nullptr);
    CMolecule molecule;
    ASSERT_TRUE(molecule.ReadFragmentFile(0, item->FragmentFile()));
    const CAtomList* atoms = molecule.GetAtomList();
    std::vector<int> joins;
    for (int i = 0; i < atoms->Count(); ++i) {
        const CAtom* atom = atoms->AtomAt(i);
        // Real atoms are skipped here; a number above FirstOpenValenceElement gets through and
        // then fails the next check.
        if (atom->AtomicNumber() < FirstOpenValenceElement)
            continue;
        EXPECT_EQ(atom->AtomicNumber(), FirstOpenValenceElement);
        // Fatal because GetBond(0) below needs a bond, and a single one makes the partner
        // unambiguous.
        ASSERT_EQ(atom->GetBondList().CountBonds(false), 1);
        joins.push_back(atom->GetBondList().GetBond(0)->m_SecondAtom->AtomicNumber());
    }
    EXPECT_EQ(joins, GetParam().joins);
    // front() must not be called on an empty vector. For item 69 the joins are { 15, 8 }, so the
    // default hot atom must be a phosphorus; only the element is compared, not which atom it is.
    if (!joins.empty()) {
        EXPECT_EQ(atoms->FindDefaultHotAtom()->AtomicNumber(), joins.front());
    }
}

// The numbers are positions in biofrags.ftb, so inserting or reordering items there shifts them.
// The last, 102, needs the 103 items required above.
INSTANTIATE_TEST_SUITE_P(Items, BiologicalJoins,
                         ::testing::Values(JoinCase{ 0, { 7, 6 } },    // alanine, central
                                           JoinCase{ 1, { 6 } },       // alanine, amino terminal
                                           JoinCase{ 2, { 7 } },       // alanine, carboxyl terminal
                                           JoinCase{ 51, { 7, 6 } },   // proline, central
                                           JoinCase{ 69, { 15, 8 } },  // deoxyadenosine, central
                                           JoinCase{ 70, { 15 } },     // C3'-terminal
                                           JoinCase{ 71, { 8 } },      // C5'-terminal
                                           JoinCase{ 72, {} },         // free nucleoside
                                           JoinCase{ 100, {} },        // uridine, free
                                           JoinCase{ 101, { 6 } },     // ACE
                                           JoinCase{ 102, { 7 } }));   // NME

} // namespace
