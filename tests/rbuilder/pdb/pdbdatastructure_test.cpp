// The secondary-structure items of PDB data: numbering over chains, helices,
// sheet strands and turns, the values shown per item, residues and atoms of
// an item, residue removal with its stale items, and chain records rebuilt
// from the residue table.

#include "../atomlistsupport.h"

#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/pdbdata.h"

#include <gtest/gtest.h>
#include <type_traits>

namespace {

// Builds a chain record from its two end residues. firstICode, lastICode and comment keep their
// defaults, and chain comparison covers them, so a rebuilt chain equals one made here only if it
// leaves them at those defaults too. The count is passed in rather than derived: chain A's numbers
// 4 to 10 span seven values, but 7A makes it eight residues.
CPDBChain StructureListChain(char chainID, const char* first, int firstNumber, const char* last, int lastNumber,
                             int count)
{
    CPDBChain chain;
    chain.chainID = chainID;
    chain.firstResName = first;
    chain.firstSeqNum = firstNumber;
    chain.lastResName = last;
    chain.lastSeqNum = lastNumber;
    chain.residueCount = count;
    return chain;
}

// Fills the fields that helices, strands and turns have in common; both ends get the same chain,
// and the insertion codes keep their defaults. Callers must name the record type, since it cannot
// be deduced from the arguments.
template <class Record>
Record StructureListRecord(const char* id, char chainID, int first, int last, const char* firstName,
                           const char* lastName, int length)
{
    Record record;
    record.valid = true;
    record.initChainID = chainID;
    record.endChainID = chainID;
    record.initSeqNum = first;
    record.endSeqNum = last;
    record.initResName = firstName;
    record.endResName = lastName;
    record.length = length;
    // The ID member has a different name in each type, so the choice must be made at compile time:
    // the branches that if constexpr discards are not instantiated, and a helix never has to offer
    // sheetID or turnID. A plain if would compile all three assignments for each type.
    if constexpr (std::is_same_v<Record, CPDBHelix>)
        record.helixID = id;
    else if constexpr (std::is_same_v<Record, CPDBSheetStrand>)
        record.sheetID = id;
    else
        record.turnID = id;
    return record;
}

// Chains A (residues 4 to 10, with 7 and 7A) and B (5, 6), a water without a
// chain; one helix, three strands of one sheet and one turn:
// items 1 A, 2 B, 3 helix A 5-9, 4 strand A 4-6, 5 strand A 8-10,
// 6 strand B 5-6, 7 turn A 9-10.
CPDBData StructureListData()
{
    // Keys have fixed columns: three-letter name, blank, chain, number right-aligned in four
    // columns, insertion code. The order of the keys sets the table positions, counted from 0: A 5
    // is 1, 7A is 4, B 5 is 8 and the water is 10. The expected values of the tests below rest on
    // that order.
    CPDBData data;
    for (const char* key : { "ALA A   4 ", "GLY A   5 ", "SER A   6 ", "LEU A   7 ", "LEU A   7A", "VAL A   8 ",
                             "THR A   9 ", "PRO A  10 ", "ALA B   5 ", "GLY B   6 ", "HOH   301 " })
        data.AddResidue(key);
    // One kind per residue, in key order: 2 for the first residue of each chain, 3 for the last, 1
    // between them and 9 for the water. A residue added above needs its entry here, because the
    // lists of the table run in parallel.
    data.m_ResidueKinds = { 2, 1, 1, 1, 1, 1, 1, 3, 2, 3, 9 };
    data.m_Chains = { StructureListChain('A', "ALA", 4, "PRO", 10, 8), StructureListChain('B', "ALA", 5, "GLY", 6, 2) };

    // Length 6 counts residues, not numbers: 5, 6, 7, 7A, 8 and 9.
    CPDBHelix helix = StructureListRecord<CPDBHelix>("H1 ", 'A', 5, 9, "GLY", "THR", 6);
    // 11 differs from the helix's place among the helices, 1, so the serial expected for item 3
    // can come only from this field.
    helix.serNum = 11;
    helix.helixClass = 1;
    helix.comment = "helix comment";
    data.m_Helices = { helix };

    CPDBSheetStrand first = StructureListRecord<CPDBSheetStrand>("S1 ", 'A', 4, 6, "ALA", "SER", 3);
    first.strand = 1;
    first.sense = 0;
    // Registration on a first strand is not shown.
    first.curAtom = " N  ";
    // These values are filled in while hasRegistration keeps its default of false. That lets the
    // registration test tell a registration that is held back from one that was simply empty.
    first.curResName = "ALA";
    first.curChainID = 'A';
    first.curResSeq = 4;
    CPDBSheetStrand second = StructureListRecord<CPDBSheetStrand>("S1 ", 'A', 8, 10, "VAL", "PRO", 3);
    second.strand = 2;
    second.sense = -1;
    // With the flag set, the registration getters give the pair below: atom N of A 8 and, as the
    // previous residue, atom O of B 6.
    second.hasRegistration = true;
    second.curAtom = " N  ";
    second.curResName = "VAL";
    second.curChainID = 'A';
    second.curResSeq = 8;
    second.prevAtom = " O  ";
    second.prevResName = "GLY";
    second.prevChainID = 'B';
    second.prevResSeq = 6;
    // Same sheet S1 as the other two strands but on chain B, so removing a residue of chain A can
    // leave it in place, and removing one of chain B takes it without the others.
    CPDBSheetStrand third = StructureListRecord<CPDBSheetStrand>("S1 ", 'B', 5, 6, "ALA", "GLY", 2);
    third.strand = 3;
    third.sense = 1;
    data.m_SheetStrands = { first, second, third };

    CPDBTurn turn = StructureListRecord<CPDBTurn>("T1 ", 'A', 9, 10, "THR", "PRO", 2);
    turn.seq = 7;
    turn.comment = "turn comment";
    data.m_Turns = { turn };
    return data;
}

} // namespace

// Item numbers start at 1 and run through the four lists in turn: two chains, one helix, three
// strands and one turn make 7. SecondaryStructureNumber maps a position counted from 0 to such a
// number and gives -1 outside the range, while an item number that fits nothing, as in empty data,
// has kind 0.
TEST(PDBStructureItems, NumbersRunOverChainsHelicesStrandsAndTurns)
{
    const CPDBData data = StructureListData();
    EXPECT_EQ(data.SecondaryStructureCount(), 7);
    EXPECT_FALSE(data.IsValidSecondaryStructure(0));
    EXPECT_TRUE(data.IsValidSecondaryStructure(7));
    EXPECT_FALSE(data.IsValidSecondaryStructure(8));
    EXPECT_EQ(data.SecondaryStructureNumber(0), 1);
    EXPECT_EQ(data.SecondaryStructureNumber(6), 7);
    EXPECT_EQ(data.SecondaryStructureNumber(7), -1);
    EXPECT_EQ(data.SecondaryStructureNumber(-1), -1);
    EXPECT_EQ(CPDBData().SecondaryStructureKind(1), 0);
}

struct StructureItemCase
{
    // Item number counted from 1, unlike the position in StructureResiduesCase, which counts from
    // 0.
    int item;
    int kind;
    const char* kindName;
    const char* id;
    // The source depends on the kind: the place among the chains or turns, serNum for a helix, the
    // strand number for a strand.
    int serial;
    // Name of the helix class or of the strand's sense; empty for chains and turns.
    const char* classText;
    const char* start;
    const char* end;
    int length;
    const char* comment;
};

class PDBStructureItemValues : public ::testing::TestWithParam<StructureItemCase>
{
};

// Item numbers outside 1 to 7 go through the same getters and must give 0 or an empty string from
// each of them.
TEST_P(PDBStructureItemValues, PerItem)
{
    const StructureItemCase& c = GetParam();
    const CPDBData data = StructureListData();
    EXPECT_EQ(data.SecondaryStructureKind(c.item), c.kind);
    EXPECT_EQ(data.SecondaryStructureKindName(c.item), QString(c.kindName));
    EXPECT_EQ(data.SecondaryStructureID(c.item), QString(c.id));
    EXPECT_EQ(data.SecondaryStructureSerial(c.item), c.serial);
    EXPECT_EQ(data.SecondaryStructureClassText(c.item), QString(c.classText));
    EXPECT_EQ(data.SecondaryStructureStartLabel(c.item, false), QString(c.start));
    EXPECT_EQ(data.SecondaryStructureEndLabel(c.item, false), QString(c.end));
    EXPECT_EQ(data.SecondaryStructureLength(c.item), c.length);
    EXPECT_EQ(data.SecondaryStructureComment(c.item), QString(c.comment));
}

// To find an item's record, subtract the lists before it: item 5 less two chains and one helix is
// the second strand, whose sense of -1 reads as AntiParallel.
INSTANTIATE_TEST_SUITE_P(
    PDBStructureItems, PDBStructureItemValues,
    ::testing::Values(StructureItemCase { 1, 1, "Chain", "A", 1, "", "A_4_ALA", "A_10_PRO", 8, "" },
                      StructureItemCase { 2, 1, "Chain", "B", 2, "", "B_5_ALA", "B_6_GLY", 2, "" },
                      StructureItemCase { 3, 2, "Helix", "H1 ", 11, "RHAlpha", "A_5_GLY", "A_9_THR", 6,
                                          "helix comment" },
                      StructureItemCase { 4, 3, "Sheet Strand", "S1 ", 1, "First", "A_4_ALA", "A_6_SER", 3, "" },
                      StructureItemCase { 5, 3, "Sheet Strand", "S1 ", 2, "AntiParallel", "A_8_VAL", "A_10_PRO", 3,
                                          "" },
                      StructureItemCase { 6, 3, "Sheet Strand", "S1 ", 3, "Parallel", "B_5_ALA", "B_6_GLY", 2, "" },
                      // The serial of a turn is its place among the turns, not its own sequence number.
                      StructureItemCase { 7, 4, "Turn", "T1 ", 1, "", "A_9_THR", "A_10_PRO", 2, "turn comment" },
                      StructureItemCase { 8, 0, "", "", 0, "", "", "", 0, "" },
                      StructureItemCase { 0, 0, "", "", 0, "", "", "", 0, "" }));

// A unique label is the residue's table position plus one, padded to seven digits. Helix item 3
// starts at A 5, position 1, which gives 0000002; chain A ends at A 10, position 7, which gives
// 0000008.
TEST(PDBStructureItems, UniqueLabelsFindTheResidueByItsKey)
{
    CPDBData data = StructureListData();
    EXPECT_EQ(data.SecondaryStructureStartLabel(3, true), "0000002");
    EXPECT_EQ(data.SecondaryStructureEndLabel(1, true), "0000008");

    // A blank chain ID and insertion code are written as blanks in the key.
    CPDBHelix water = StructureListRecord<CPDBHelix>("H2 ", 0, 301, 302, "HOH", "HOH", 1);
    // The new helix becomes item 4, because helices are numbered ahead of the strands; the first
    // strand moves from 4 to 5.
    data.m_Helices.append(water);
    EXPECT_EQ(data.SecondaryStructureStartLabel(4, true), "0000011");
    // No residue 302 is in the table, so the lookup yields number 0. The plain label on the next
    // line still works, as it is made from the record's own fields, and it drops the chain part
    // when there is no chain ID.
    EXPECT_EQ(data.SecondaryStructureEndLabel(4, true), "0000000");
    EXPECT_EQ(data.SecondaryStructureEndLabel(4, false), "302_HOH");
}

// Items 1, 3, 7 and 8 are a chain, a helix, a turn and no item at all; 4 is the first strand. Each
// must give empty strings, also for the unique label, where a failed residue lookup would give
// zeros instead.
TEST(PDBStructureItems, RegistrationOnlyForALaterStrand)
{
    const CPDBData data = StructureListData();
    for (int item : { 1, 3, 4, 7, 8 }) {
        SCOPED_TRACE(item);
        EXPECT_EQ(data.RegistrationAtom(item), "");
        EXPECT_EQ(data.RegistrationResidueLabel(item, false), "");
        EXPECT_EQ(data.RegistrationPreviousAtom(item), "");
        EXPECT_EQ(data.RegistrationPreviousResidueLabel(item, true), "");
    }
    // Atom names come back with their padding blanks. The unique labels again count table
    // positions from 1: A 8 is position 5 and B 6 is position 9, hence 0000006 and 0000010.
    EXPECT_EQ(data.RegistrationAtom(5), " N  ");
    EXPECT_EQ(data.RegistrationResidueLabel(5, false), "A_8_VAL");
    EXPECT_EQ(data.RegistrationResidueLabel(5, true), "0000006");
    EXPECT_EQ(data.RegistrationPreviousAtom(5), " O  ");
    EXPECT_EQ(data.RegistrationPreviousResidueLabel(5, false), "B_6_GLY");
    EXPECT_EQ(data.RegistrationPreviousResidueLabel(5, true), "0000010");
}

struct StructureResiduesCase
{
    // Item position counted from 0, so one less than the item number.
    int position;
    bool found;
    // Residue numbers as the atoms store them, counted from 1 in table order.
    std::vector<int> residues;
};

class PDBStructureResidues : public ::testing::TestWithParam<StructureResiduesCase>
{
};

TEST_P(PDBStructureResidues, ByChainOrRange)
{
    const StructureResiduesCase& c = GetParam();
    const CPDBData data = StructureListData();
    // The 99 shows what happens to earlier content: a position that is found replaces it, since
    // clearing is asked for, and one that is not found leaves the list alone even then.
    QVector<int> residues { 99 };
    EXPECT_EQ(data.ResiduesOfSecondaryStructure(c.position, residues, true), c.found);
    EXPECT_EQ(residues, c.found ? QVector<int>(c.residues.begin(), c.residues.end()) : QVector<int> { 99 });
}

INSTANTIATE_TEST_SUITE_P(
    PDBStructureItems, PDBStructureResidues,
    ::testing::Values(StructureResiduesCase { 0, true, { 1, 2, 3, 4, 5, 6, 7, 8 } },
                      StructureResiduesCase { 1, true, { 9, 10 } },
                      // Helix A 5-9 takes 7 and 7A alike and not B 5 or B 6.
                      StructureResiduesCase { 2, true, { 2, 3, 4, 5, 6, 7 } },
                      StructureResiduesCase { 4, true, { 6, 7, 8 } },
                      StructureResiduesCase { 5, true, { 9, 10 } },
                      StructureResiduesCase { 6, true, { 7, 8 } },
                      StructureResiduesCase { 7, false, {} }, StructureResiduesCase { -1, false, {} }));

// With the last argument false, a call appends: the turn gives 7 and 8, then the strand on chain B
// adds 9 and 10. The order is that of the calls.
TEST(PDBStructureItems, ResiduesOfSeveralItemsCollectInOneList)
{
    const CPDBData data = StructureListData();
    QVector<int> residues;
    data.ResiduesOfSecondaryStructure(6, residues, true);
    data.ResiduesOfSecondaryStructure(5, residues, false);
    EXPECT_EQ(residues, QVector<int>({ 7, 8, 9, 10 }));
}

// ---- Removing a residue

struct StructureRemovalCase
{
    const char* name;
    // Without chain records the item numbers start at the helix: it is 1, the strands are 2 to 4
    // and the turn is 5.
    bool withChains;
    int position;
    bool clear;
    // Item numbers as they were before the removal, which is what callers need to correct the
    // numbers stored on atoms.
    std::vector<int> reported;
    // chains, helices, strands, turns left
    std::vector<int> left;
};

class PDBStructureRemoval : public ::testing::TestWithParam<StructureRemovalCase>
{
};

TEST_P(PDBStructureRemoval, DropsTheItemsTheResidueMakesStale)
{
    const StructureRemovalCase& c = GetParam();
    CPDBData data = StructureListData();
    if (!c.withChains)
        data.m_Chains.clear();
    // Read before the removal, because the next residue must move up into the freed position. For
    // the last residue there is no next one, and value() gives an empty string both here and in
    // the later check.
    const QString nextKey = data.m_ResidueKeys.value(c.position + 1);
    QVector<int> reported { 99 };
    ASSERT_TRUE(data.RemoveResidue(c.position, reported, c.clear));

    std::vector<int> expected = c.reported;
    // Without clearing, the seed 99 stays in front of the reported numbers.
    if (!c.clear)
        expected.insert(expected.begin(), 99);
    EXPECT_EQ(std::vector<int>(reported.begin(), reported.end()), expected);
    EXPECT_EQ((std::vector<int> { data.m_Chains.size(), data.m_Helices.size(), data.m_SheetStrands.size(),
                                  data.m_Turns.size() }),
              c.left);
    EXPECT_EQ(data.ResidueCount(), 10);
    EXPECT_EQ(data.m_ResidueKeys.value(c.position), nextKey);
    // The lists of the residue table are parallel, so each must lose an entry; one that kept its
    // length would pair later residues with the wrong values.
    for (int size : { data.m_ResidueNames.size(), data.m_ResidueTypes.size(), data.m_ResidueChainIDs.size(),
                      data.m_ResidueNumbers.size(), data.m_ResidueInsertionCodes.size(),
                      data.m_ResidueKinds.size() })
        EXPECT_EQ(size, 10);
}

INSTANTIATE_TEST_SUITE_P(
    PDBStructureItems, PDBStructureRemoval,
    ::testing::Values(
        // Chain A's record takes every item starting on A with it.
        StructureRemovalCase { "ChainRecordTakesItsChain", true, 0, true, { 1, 3, 4, 5, 7 }, { 1, 0, 1, 0 } },
        StructureRemovalCase { "OtherChain", true, 8, false, { 2, 6 }, { 1, 1, 2, 1 } },
        // Without chain records only the ranges holding the number count:
        // A 9 lies in the helix, the second strand and the turn.
        StructureRemovalCase { "RangesHoldingTheNumber", false, 6, true, { 1, 3, 5 }, { 0, 0, 2, 0 } },
        // 7A has number 7 like 7: the helix goes.
        StructureRemovalCase { "InsertionCodeIgnored", false, 4, true, { 1 }, { 0, 0, 3, 1 } },
        StructureRemovalCase { "NoChain", true, 10, true, {}, { 2, 1, 3, 1 } }),
    [](const ::testing::TestParamInfo<StructureRemovalCase>& info) { return std::string(info.param.name); });

// -1 and the residue count, one past the last position, are the nearest bad values on either side.
// The list of reported numbers keeps its content although clearing is asked for.
TEST(PDBStructureItems, RemovingOutsideTheTableChangesNothing)
{
    CPDBData data = StructureListData();
    const CPDBData before = data;
    QVector<int> reported { 5 };
    EXPECT_FALSE(data.RemoveResidue(-1, reported, true));
    EXPECT_FALSE(data.RemoveResidue(data.ResidueCount(), reported, true));
    EXPECT_EQ(data, before);
    EXPECT_EQ(reported, QVector<int> { 5 });
}

// ---- Chain records and the atoms' item numbers

namespace {

struct StructureChainAtom
{
    // Residue key in the same fixed columns as in StructureListData.
    const char* key;
    int atoms;
};

// Residues in table order, with the atoms each gets: chain C is numbered 10
// to 20 with gaps and out of order, chain A has 7 and 7A, two waters have
// no chain (one stored with a blank). Helix A 5-12, strand B 1-1 without
// residue names, turn C 15-20 with a start name of its own.
class PDBChainRecords : public ::testing::Test
{
protected:
    // Builds ten residues and twelve atoms. By atom index: 0 is C 12, 1 is A 7, 2 is C 10, 3 is
    // water 301, 4 and 5 are A 7A, 6 is C 20, 7 is A 13, 8 is C 15, 9 is B 1, 10 is water 302, and
    // 11 has no PDB data. The tests name atoms by these indexes.
    void SetUp() override
    {
        const StructureChainAtom residues[] = { { "GLY C  12 ", 1 }, { "LEU A   7 ", 1 }, { "ALA C  10 ", 1 },
                                                { "HOH   301 ", 1 }, { "LEU A   7A", 2 }, { "SER C  20 ", 1 },
                                                { "ILE A  13 ", 1 }, { "VAL C  15 ", 1 }, { "ALA B   1 ", 1 },
                                                { "HOH   302 ", 1 } };
        int atomCount = 1; // one atom without PDB data at the end
        for (const StructureChainAtom& r : residues)
            atomCount += r.atoms;
        list.Reset(atomCount);
        int atom = 0;
        for (const StructureChainAtom& r : residues) {
            data.AddResidue(r.key);
            const int position = data.ResidueCount() - 1;
            for (int k = 0; k < r.atoms; ++k) {
                CPDBAtomData pdb;
                pdb.SetResidueFromText(r.key);
                // Atoms refer to their residue by a number counted from 1, the table position plus
                // one.
                pdb.m_ResidueIndex = position + 1;
                // Numbers from an earlier structure are dropped.
                pdb.m_StructureItems = { 2, 9 };
                list.AtomAt(atom)->Set(6, atom, 0, 0);
                list.AtomAt(atom++)->SetPDBData(pdb);
            }
        }
        list.AtomAt(atom)->Set(8, atom, 0, 0);
        // The blank goes into the table and into the atom of the same residue, so the two agree; a
        // blank chain ID must count as no chain and start no chain record.
        data.m_ResidueChainIDs.last() = ' ';
        CPDBAtomData blank = list.AtomAt(atom - 1)->GetPDBData();
        blank.m_ChainID = ' ';
        list.AtomAt(atom - 1)->SetPDBData(blank);

        // This record matches no residue and must vanish in the rebuild. The helix, strand and
        // turn below stay, with length 0 and empty names for the rebuild to fill in.
        data.m_Chains = { StructureListChain('Z', "OLD", 1, "OLD", 1, 1) };
        data.m_Helices = { StructureListRecord<CPDBHelix>("H1 ", 'A', 5, 12, "", "", 0) };
        data.m_SheetStrands = { StructureListRecord<CPDBSheetStrand>("S1 ", 'B', 1, 1, "", "", 0) };
        data.m_Turns = { StructureListRecord<CPDBTurn>("T1 ", 'C', 15, 20, "XXX", "", 0) };
    }

    // One entry per atom in list order; the atom without PDB data contributes an empty list.
    std::vector<QVector<int>> AtomItems() const
    {
        std::vector<QVector<int>> items;
        for (int i = 0; i < list.Count(); ++i)
            items.push_back(list.AtomAt(i)->GetPDBData().m_StructureItems);
        return items;
    }

    CPDBData data;
    CAtomList list;
};

} // namespace

TEST_F(PDBChainRecords, ChainsFromTheResiduesAndItemsOnTheAtoms)
{
    data.RebuildChainRecords(&list);

    // In order of first appearance; the lowest and highest numbers, not the
    // first and last residue of the table.
    EXPECT_EQ(data.m_Chains, (QList<CPDBChain> { StructureListChain('C', "ALA", 10, "SER", 20, 4),
                                                 StructureListChain('A', "LEU", 7, "ILE", 13, 3),
                                                 StructureListChain('B', "ALA", 1, "ALA", 1, 1) }));
    // Items: 1 C, 2 A, 3 B, 4 helix, 5 strand, 6 turn.
    EXPECT_EQ(AtomItems(), (std::vector<QVector<int>> { { 1 }, { 2, 4 }, { 1 }, {}, { 2, 4 }, { 2, 4 }, { 1, 6 },
                                                        { 2 }, { 1, 6 }, { 3, 5 }, {}, {} }));
    // Numbering the atoms must not give PDB data to one that had none.
    EXPECT_FALSE(list.AtomAt(list.Count() - 1)->HasPDBData());

    // Helix A 5-12 holds 7 and 7A; neither end exists to name it.
    EXPECT_EQ(data.m_Helices[0].length, 2);
    EXPECT_EQ(data.m_Helices[0].initResName, "");
    EXPECT_EQ(data.m_Helices[0].endResName, "");
    // Empty names are filled from the residue found at that end, here B 1 for both ends.
    EXPECT_EQ(data.m_SheetStrands[0].initResName, "ALA");
    EXPECT_EQ(data.m_SheetStrands[0].endResName, "ALA");
    EXPECT_EQ(data.m_SheetStrands[0].length, 1);
    // A name already present is kept, although C 15 exists and is a VAL; the empty end name is
    // taken from C 20. The length counts 15 and 20, the two residues of chain C inside the range.
    EXPECT_EQ(data.m_Turns[0].initResName, "XXX");
    EXPECT_EQ(data.m_Turns[0].endResName, "SER");
    EXPECT_EQ(data.m_Turns[0].length, 2);
}

// Running again must replace the chain records and the atoms' numbers, not add to them, and must
// leave the names filled in by the first run alone.
TEST_F(PDBChainRecords, RunningTwiceGivesTheResultOfOnce)
{
    data.RebuildChainRecords(&list);
    const CPDBData once = data;
    const std::vector<QVector<int>> itemsOnce = AtomItems();
    data.RebuildChainRecords(&list);
    EXPECT_EQ(data, once);
    EXPECT_EQ(AtomItems(), itemsOnce);
}

TEST_F(PDBChainRecords, AtomsOfAnItemFollowTheirNumbers)
{
    data.RebuildChainRecords(&list);
    // Atom 0 is not in the helix, so its absence afterwards shows that the call clears the list
    // first.
    std::vector<CAtom*> atoms { list.AtomAt(0) };
    data.AtomsOfSecondaryStructure(4, &list, atoms);
    EXPECT_EQ(atoms, (std::vector<CAtom*> { list.AtomAt(1), list.AtomAt(4), list.AtomAt(5) }));
    // First means first in the atom list: atom 6 belongs to C 20 and comes before atom 8 of C 15,
    // where the turn's range starts.
    EXPECT_EQ(data.FirstAtomOfSecondaryStructure(6, &list), list.AtomAt(6));
    // An item number past the last, 6, still empties the list, unlike
    // ResiduesOfSecondaryStructure, which leaves its list as it was.
    data.AtomsOfSecondaryStructure(7, &list, atoms);
    EXPECT_TRUE(atoms.empty());
    EXPECT_EQ(data.FirstAtomOfSecondaryStructure(0, &list), nullptr);
    EXPECT_EQ(data.FirstAtomOfSecondaryStructure(1, nullptr), nullptr);
}

// The reported numbers, applied to every atom, leave each atom with the
// items its residue still lies in.
TEST_F(PDBChainRecords, RemovalKeepsTheAtomsInStep)
{
    data.RebuildChainRecords(&list);
    QVector<int> removed;
    // Chain record A and the helix on it go, although 7A and 13 are still in the table; that is
    // why their atoms end up without items.
    ASSERT_TRUE(data.RemoveResidue(1, removed, true)); // LEU A 7
    EXPECT_EQ(removed, QVector<int>({ 2, 4 }));
    for (int i = 0; i < list.Count(); ++i) {
        CAtom* atom = list.AtomAt(i);
        if (!atom->HasPDBData())
            continue;
        CPDBAtomData pdb = atom->GetPDBData();
        // Drops the removed numbers and moves the higher ones down to match the shortened lists:
        // with 2 and 4 gone, 3 becomes 2, 5 becomes 3 and 6 becomes 4, so atom 9 goes from 3 and 5
        // to 2 and 3.
        pdb.RemoveStructureItems(removed);
        atom->SetPDBData(pdb);
    }
    // Items now: 1 C, 2 B, 3 strand, 4 turn.
    EXPECT_EQ(AtomItems(), (std::vector<QVector<int>> { { 1 }, {}, { 1 }, {}, {}, {}, { 1, 4 }, {}, { 1, 4 },
                                                        { 2, 3 }, {}, {} }));
    std::vector<CAtom*> atoms;
    data.AtomsOfSecondaryStructure(3, &list, atoms);
    EXPECT_EQ(atoms, std::vector<CAtom*> { list.AtomAt(9) });
}
