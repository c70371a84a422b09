// PDB data of a structure: emptiness, copies and comparison, header records,
// biological-unit transformations, the residue table read from residue keys,
// residue labels, residue atoms and kinds, residue types and free chain IDs.

#include "../atomlistsupport.h"

#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/pdbdata.h"
#include "rbuilder/pdb/pdbresiduetypes.h"

#include <cmath>
#include <utility>
#include <gtest/gtest.h>

using testatomlist::Bond;
using testatomlist::Fill;

// A copy owns its content: clearing the source leaves the copy filled, so the two then differ.
TEST(PDBData, EmptyUntilSomethingIsAdded)
{
    CPDBData data;
    EXPECT_TRUE(data.IsEmpty());
    data.AddResidue("ALA A  12 ");
    EXPECT_FALSE(data.IsEmpty());
    CPDBData copy(data);
    EXPECT_EQ(copy, data);
    data.Clear();
    EXPECT_TRUE(data.IsEmpty());
    EXPECT_NE(copy, data);

    // One header line of any of these records is enough to make the data non-empty, even without
    // residues.
    for (const char* record : { "REMARK 350", "TVECT", "SITE  " }) {
        CPDBData one;
        one.AddHeaderLine(record, QStringLiteral("%1 line").arg(record));
        EXPECT_FALSE(one.IsEmpty()) << record;
    }
}

// REMARK lines pile up in the order added, while a second CRYST1 line replaces the first. A record
// name that is not known is dropped without an error.
TEST(PDBData, HeaderRecordsKeepEveryLineOrTheLast)
{
    CPDBData data;
    data.AddHeaderLine("REMARK", "REMARK   1 first");
    data.AddHeaderLine("REMARK", "REMARK   2 second");
    data.AddHeaderLine("CRYST1", "CRYST1 old");
    data.AddHeaderLine("CRYST1", "CRYST1 new");
    data.AddHeaderLine("NOSUCH", "NOSUCH");
    EXPECT_EQ(data.HeaderLines("REMARK"), QStringList({ "REMARK   1 first", "REMARK   2 second" }));
    EXPECT_EQ(data.HeaderLines("CRYST1"), QStringList({ "CRYST1 new" }));
    EXPECT_TRUE(data.HeaderLines("NOSUCH").isEmpty());
    // Header lines take part in the comparison, so one extra SCALE3 line makes the copy unequal.
    CPDBData other = data;
    other.AddHeaderLine("SCALE3", "SCALE3");
    EXPECT_NE(other, data);
}

// The twelve numbers are three rows of four, with the shift last in each row, so index 3 is the x
// shift. A difference of 1e-12 still counts as equal and 1e-10 does not, which places the
// tolerance between them.
TEST(PDBData, TransformationsCompareWithinATolerance)
{
    const double numbers[12] = { 1, 0, 0, 10, 0, 1, 0, 0, 0, 0, 1, 0 };
    double shifted[12];
    std::copy(numbers, numbers + 12, shifted);
    CPDBBioMatrix a('B', 'A', numbers);
    shifted[3] += 1e-12;
    EXPECT_EQ(a, CPDBBioMatrix('B', 'A', shifted));
    shifted[3] = 10 + 1e-10;
    EXPECT_NE(a, CPDBBioMatrix('B', 'A', shifted));
    // The chains are compared as well as the numbers: a source chain of 0 differs from 'A'.
    EXPECT_NE(a, CPDBBioMatrix('B', 0, numbers));
    CPDBBioMatrix identity;
    EXPECT_EQ(identity.m_Matrix[1][1], 1.0);
    EXPECT_EQ(identity.m_Matrix[0][3], 0.0);

    CPDBData data;
    data.AddBioMatrix(a);
    char newChain = 0, sourceChain = 0;
    double out[12];
    EXPECT_TRUE(data.GetBioMatrix(0, &newChain, &sourceChain, out));
    EXPECT_EQ(newChain, 'B');
    EXPECT_EQ(sourceChain, 'A');
    EXPECT_EQ(out[3], 10.0);
    // Only index 0 exists, and an index past the end is reported by the return value.
    EXPECT_FALSE(data.GetBioMatrix(1, &newChain, &sourceChain, out));
}

// One residue key and the fields expected from it; 0 stands for a blank chain or insertion code.
struct ResidueKeyCase
{
    const char* key;
    const char* name;
    char chain;
    int number;
    char insertion;
    int type;
};

class ResidueKeys : public ::testing::TestWithParam<ResidueKeyCase>
{
};

// A key has fixed columns: three for the name, a blank, one for the chain, four for the number and
// one for the insertion code. In "GLY C-123B" the number fills all four of its columns, giving
// -123 and then 'B'.
TEST_P(ResidueKeys, ScanNameChainNumberAndInsertionCode)
{
    const ResidueKeyCase& c = GetParam();
    CPDBData data;
    data.AddResidue(c.key);
    ASSERT_EQ(data.ResidueCount(), 1);
    EXPECT_EQ(data.ResidueName(0), QString(c.name));
    EXPECT_EQ(data.ResidueChainID(0), c.chain);
    EXPECT_EQ(data.ResidueNumber(0), c.number);
    EXPECT_EQ(data.ResidueInsertionCode(0), c.insertion);
    EXPECT_EQ(data.m_ResidueTypes.value(0), c.type);
    // The parallel lists must grow together, one entry per residue, even when the key cannot be
    // read. The kinds stay empty, as they are only filled from atoms by UpdateResidueKinds().
    EXPECT_EQ(data.m_ResidueNames.size(), 1);
    EXPECT_EQ(data.m_ResidueChainIDs.size(), 1);
    EXPECT_EQ(data.m_ResidueInsertionCodes.size(), 1);
    EXPECT_TRUE(data.m_ResidueKinds.isEmpty());
}

// The name keeps its leading blanks, as in "  A", and a trailing underscore means no insertion
// code, like a blank. A number that cannot be read, as in "  XY", empties all fields, the name
// included, but the residue still counts.
INSTANTIATE_TEST_SUITE_P(PDBData, ResidueKeys,
                         ::testing::Values(ResidueKeyCase { "ALA A  12 ", "ALA", 'A', 12, 0, 1 },
                                           ResidueKeyCase { "HOH   301 ", "HOH", 0, 301, 0, 21 },
                                           ResidueKeyCase { "  A B   5_", "  A", 'B', 5, 0, 22 },
                                           ResidueKeyCase { "GLY C-123B", "GLY", 'C', -123, 'B', 8 },
                                           ResidueKeyCase { "ALA A  XY ", "", 0, 0, 0, 0 },
                                           ResidueKeyCase { "", "", 0, 0, 0, 0 }));

TEST(PDBData, AddingAKeyTwiceKeepsOneResidue)
{
    CPDBData data;
    data.AddResidue("ALA A  12 ");
    data.AddResidue("ALA A  12 ");
    EXPECT_EQ(data.ResidueCount(), 1);
    // Indices on either side of the table give a null name or a zero number instead of failing.
    EXPECT_EQ(data.ResidueName(-1), QString());
    EXPECT_TRUE(data.ResidueName(1).isNull());
    EXPECT_EQ(data.ResidueNumber(1), 0);
    EXPECT_EQ(data.ResidueChainIDText(0), "A");
    EXPECT_EQ(data.ResidueInsertionCodeText(0), "");
    // No kinds have been worked out yet, so the kind reads as 0.
    EXPECT_EQ(data.ResidueKind(0), 0);
    EXPECT_FALSE(data.IsHistidine(0));
}

// The long form is chain, number, insertion code in brackets and name; a missing chain also drops
// its underscore. The other form is the position counted from 1 and padded to seven digits, so
// index 0 gives "0000001".
TEST(PDBData, ResidueLabels)
{
    CPDBData data;
    data.AddResidue("ALA A  12 ");
    data.AddResidue("ALA    12B");
    EXPECT_EQ(data.ResidueLabel(0, false), "A_12_ALA");
    EXPECT_EQ(data.ResidueLabel(0, true), "0000001");
    EXPECT_EQ(data.ResidueLabel(1, false), "12[B]_ALA");
    EXPECT_EQ(data.ResidueLabel(2, false), "");
    EXPECT_EQ(FormatResidueLabel(3, 'A', 'B', 12, "ALA", false), "A_12[B]_ALA");
}

namespace {

// A peptide fragment of one alanine: N, CA, C, O, OXT, CB, and a water that
// belongs to residue 2.
class ResidueAtoms : public ::testing::Test
{
protected:
    // Residue 3 gets no atoms, to cover the empty case. Atoms refer to residues counted from 1,
    // whereas ResidueName() and ResidueKind() count from 0, and Bond() takes tags from 1 where
    // AtomAt() takes positions from 0.
    void SetUp() override
    {
        data.AddResidue("ALA A   1 ");
        data.AddResidue("HOH A   2 ");
        data.AddResidue("GLY A   3 ");
        Fill(list, { { 7, 0, 0, 0 }, { 6, 1, 0, 0 }, { 6, 2, 0, 0 }, { 8, 3, 0, 0 }, { 8, 2, 1, 0 },
                     { 6, 1, 1, 0 }, { 8, 9, 9, 9 } });
        // Only N, CA and C carry a role. O, OXT and CB have 0, so a role alone cannot tell them
        // apart, and the bonds below show which atom each is attached to.
        const int roles[7] = { 2, 1, 3, 0, 0, 0, 0 };
        const int residues[7] = { 1, 1, 1, 1, 1, 1, 2 };
        const char* names[7] = { "N", "CA", "C", "O", "OXT", "CB", "O'" };
        for (int i = 0; i < 7; ++i) {
            CPDBAtomData pdb;
            pdb.m_ResidueIndex = residues[i];
            pdb.m_AtomRole = roles[i];
            pdb.m_AtomName = names[i];
            list.AtomAt(i)->SetPDBData(pdb);
        }
        Bond(list, 1, 2);
        Bond(list, 2, 3);
        Bond(list, 3, 4);
        Bond(list, 3, 5);
        Bond(list, 2, 6);
        list.AtomAt(0)->SetResidueTemplateCode(2);   // amino-acid record 0, C-terminal
        list.AtomAt(6)->SetResidueTemplateCode(3100); // record 31, water
    }
    CPDBData data;
    CAtomList list;
};

} // namespace

TEST_F(ResidueAtoms, BackboneAtomsByRole)
{
    EXPECT_EQ(data.FirstAtomOfResidue(1, &list), list.AtomAt(0));
    EXPECT_EQ(data.ResidueBackboneNitrogen(1, &list), list.AtomAt(0));
    EXPECT_EQ(data.ResidueAlphaCarbon(1, &list), list.AtomAt(1));
    EXPECT_EQ(data.ResidueCarbonylCarbon(1, &list), list.AtomAt(2));
    EXPECT_EQ(data.ResidueFirstCarbonylOxygen(1, &list), list.AtomAt(3));
    EXPECT_EQ(data.ResidueSecondCarbonylOxygen(1, &list), list.AtomAt(4));
    EXPECT_EQ(data.ResidueBetaCarbon(1, &list), list.AtomAt(5));
    EXPECT_EQ(data.FirstAtomOfResidue(2, &list), list.AtomAt(6));
    // Null is the answer for a residue without such an atom (2), without atoms (3) or beyond the
    // table (4), and also for a missing list.
    EXPECT_EQ(data.ResidueAlphaCarbon(2, &list), nullptr);
    EXPECT_EQ(data.ResidueBetaCarbon(2, &list), nullptr);
    EXPECT_EQ(data.FirstAtomOfResidue(3, &list), nullptr);
    EXPECT_EQ(data.FirstAtomOfResidue(4, &list), nullptr);
    EXPECT_EQ(data.FirstAtomOfResidue(1, nullptr), nullptr);

    // The vector starts with an unrelated atom to show that its old content is replaced, not added
    // to. Residue 0 matches no atom and leaves it empty.
    std::vector<CAtom*> atoms { list.AtomAt(0) };
    data.AtomsOfResidue(2, &list, atoms);
    EXPECT_EQ(atoms, std::vector<CAtom*>({ list.AtomAt(6) }));
    data.AtomsOfResidue(0, &list, atoms);
    EXPECT_TRUE(atoms.empty());
}

// A template code is the record times 100 plus the variant, so 3100 is record 31, variant 0, and
// 3406 is record 34, variant 6.
TEST_F(ResidueAtoms, KindsFromTheFirstAtomsTemplate)
{
    data.UpdateResidueKinds(&list);
    EXPECT_EQ(data.m_ResidueKinds, QVector<qint32>({ 3, 9, 0 }));
    EXPECT_EQ(data.ResidueKind(0), 3);

    // With no atoms the kinds go back to 0, but the list keeps one entry per residue.
    CAtomList empty;
    data.UpdateResidueKinds(&empty);
    EXPECT_EQ(data.m_ResidueKinds, QVector<qint32>({ 0, 0, 0 }));

    list.AtomAt(6)->SetResidueTemplateCode(3406); // nucleotide, variant 6: 5' end
    data.UpdateResidueKinds(&list);
    EXPECT_EQ(data.ResidueKind(1), 7);
}

// Water reads "Water"; the names-only ion records are neither water nor
// amino acids, the caps keep the amino-acid kinds.
TEST_F(ResidueAtoms, KindsOfTheNamesOnlyRecords)
{
    // Codes 3100 and 3101 differ only in the variant, and both stay water.
    const std::pair<int, int> cases[] = { { 2900, 1 }, { 3000, 1 }, { 3100, 9 }, { 3101, 9 }, { 3200, 0 },
                                          { 3300, 0 }, { 3303, 0 } };
    for (const auto& [code, kind] : cases) {
        list.AtomAt(6)->SetResidueTemplateCode(code);
        data.UpdateResidueKinds(&list);
        EXPECT_EQ(data.ResidueKind(1), kind) << code;
    }
}

// The prime in "O'" of the last atom is the only one in the list, so resetting that atom's data
// turns the answer to false.
TEST_F(ResidueAtoms, PrimesInAtomNames)
{
    EXPECT_TRUE(CPDBData::AtomNamesHavePrimeOrAsterisk(&list));
    list.AtomAt(6)->SetPDBData(CPDBAtomData());
    EXPECT_FALSE(CPDBData::AtomNamesHavePrimeOrAsterisk(&list));
    EXPECT_FALSE(CPDBData::AtomNamesHavePrimeOrAsterisk(nullptr));
}

struct ResidueTypeCase
{
    const char* name;
    int type;
};

class ResidueTypes : public ::testing::TestWithParam<ResidueTypeCase>
{
};

TEST_P(ResidueTypes, FromName)
{
    EXPECT_EQ(ResidueTypeFromName(GetParam().name), GetParam().type) << GetParam().name;
}

// Case and surrounding blanks do not matter, and ASH shares the type of Asp. Water is also found
// by "wat" inside a longer name, but "ALAX" does not pass for ALA: it gives 0, as the empty name
// does.
INSTANTIATE_TEST_SUITE_P(PDBData, ResidueTypes,
                         ::testing::Values(ResidueTypeCase { " Asp ", 4 }, ResidueTypeCase { "ASH", 4 },
                                           ResidueTypeCase { "hid", 9 }, ResidueTypeCase { "VAL", 20 },
                                           ResidueTypeCase { "DT", 30 }, ResidueTypeCase { "T", 25 },
                                           ResidueTypeCase { "HOH", 21 }, ResidueTypeCase { "xwatx", 21 },
                                           ResidueTypeCase { "ALAX", 0 }, ResidueTypeCase { "", 0 }));

TEST(PDBData, ResidueTypeVocabulary)
{
    // For type 14 the flag adds four atoms, 7 + 4 = 11, but type 21, which is water, counts 0 even
    // with it.
    EXPECT_EQ(ResidueHeavyAtomCount(14, false), 7);
    EXPECT_EQ(ResidueHeavyAtomCount(14, true), 11);
    EXPECT_EQ(ResidueHeavyAtomCount(22, true), 22);
    EXPECT_EQ(ResidueHeavyAtomCount(27, true), 21);
    EXPECT_EQ(ResidueHeavyAtomCount(21, true), 0);
    // The counters start unset, so the function has to write all five, zeros included.
    int c, n, o, s, p;
    ResidueElementCounts(5, true, c, n, o, s, p);
    EXPECT_EQ((std::vector<int> { c, n, o, s, p }), (std::vector<int> { 3, 1, 1, 1, 0 }));
    ResidueElementCounts(30, true, c, n, o, s, p);
    EXPECT_EQ((std::vector<int> { c, n, o, s, p }), (std::vector<int> { 10, 2, 7, 0, 1 }));
    // Type 25 ("T") has one oxygen more than type 30 ("DT"), 8 against 7.
    ResidueElementCounts(25, true, c, n, o, s, p);
    EXPECT_EQ(o, 8);
    EXPECT_EQ(AminoAcidPKa(2, 3), 12.5);
    // HUGE_VAL marks a value that does not exist, so callers must test for it before calculating.
    EXPECT_EQ(AminoAcidPKa(1, 3), HUGE_VAL);
    EXPECT_EQ(AminoAcidPKa(22, 1), HUGE_VAL);
    EXPECT_TRUE(IsStandardResidueName("dg"));
    // Water is recognised by its own function and is not a standard residue name.
    EXPECT_FALSE(IsStandardResidueName("WAT"));
    EXPECT_TRUE(IsWaterResidueName("h2o"));
    EXPECT_FALSE(IsWaterResidueName(nullptr));
}

TEST(PDBData, FreeChainIDs)
{
    std::vector<char> used { 'A', 'b', 'C' };
    bool ok = false;
    // Letters are compared without case: 'b' blocks 'B', so the first free one is 'D'. The chosen
    // letter is also appended to the list, so repeated calls give different chains.
    EXPECT_EQ(NextFreeChainID(used, &ok), 'D');
    EXPECT_TRUE(ok);
    EXPECT_EQ(used.back(), 'D');

    used.clear();
    for (char letter = 'a'; letter <= 'z'; ++letter)
        used.push_back(letter);
    // Lower-case letters use up the whole alphabet, and the digits follow. This call itself adds
    // '0', which is why the loop below starts at '1'.
    EXPECT_EQ(NextFreeChainID(used, &ok), '0');
    for (char digit = '1'; digit <= '9'; ++digit)
        used.push_back(digit);
    const size_t before = used.size();
    // With all 36 characters taken the result is 0, ok turns false and the list is left as it was.
    EXPECT_EQ(NextFreeChainID(used, &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(used.size(), before);
}
