/*
 * Exercises the CIF reader end to end, from a file on disk to the records it yields or the error
 * it reports. Every test goes through ReadCif, which hands back the reader and its result message
 * together in a CifResult, where a null message means success. The tests check that message before
 * touching atoms or cell, because the accessors dereference without null checks. Fixture files
 * cover larger inputs, while short CIF texts written through TextFile isolate one tag or one fault
 * at a time. A list dialog opened by a file with several blocks is answered through a hook instead
 * of a user.
 */
#include "io/formats/connectioncif.h"

#include "../textfile.h"
#include "dialogs/common/selectfromlist.h"
#include "io/connection/connectionfactory.h"
#include "io/results/resultdata.h"
#include "main/app/product.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/symmetryorigin.h"
#include "rbuilder/periodic/pbcdata.h"
#include "rbuilder/periodic/spacegroup.h"

#include <QListWidget>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <tuple>

namespace {

// The data directory macro has to expand to a string literal, since it is joined to the subfolder
// by literal concatenation at compile time.
QString CifFixture(const char* name)
{
    return QStringLiteral(VELORIX_TEST_DATA_DIR "/io/cif/") + QLatin1String(name);
}

// Owns the reader, and through it the records, so pointers from Record and Atoms must not outlive
// this object. Structure numbers start at 1, and both accessors need a read that produced that
// record.
struct CifResult
{
    std::unique_ptr<CConnection> reader;
    std::unique_ptr<CError> message;
    CResultData* Record(int structure = 1) const { return reader->GetResultData(structure); }
    CAtomList* Atoms(int structure = 1) const { return Record(structure)->atomList.get(); }
};

// Creating the connection already performs the read, so the message can be taken straight
// afterwards. Taking it moves ownership into the result, which leaves the tests free to inspect it
// beside the reader.
CifResult ReadCif(const QString& path)
{
    CifResult result;
    result.reader = NewConnection(21, path, CFileOpenInfo(path, 21, 0), true);
    result.message = result.reader->TakeResultMessage();
    return result;
}

// The fractional coordinates of an atom of a read record.
std::array<double, 3> Fractional(const CifResult& result, int position)
{
    // Works on the first record only and needs its cell to exist; position counts atoms from 0.
    std::array<double, 3> f{};
    result.Record()->pbcData->CartesianToFractional(result.Atoms()->AtomAt(position)->Position(), f.data(), false);
    return f;
}

int CountElement(const CAtomList* atoms, int element)
{
    int count = 0;
    for (int i = 0; i < atoms->Count(); ++i)
        count += atoms->AtomAt(i)->AtomicNumber() == element ? 1 : 0;
    return count;
}

TEST(ConnectionCIFTest, RockSaltFromItsSymbolFillsTheCell)
{
    CifResult result = ReadCif(CifFixture("nacl.cif"));
    // The streamed text is evaluated only when the assertion fails, so the null message of a
    // successful read is never dereferenced here.
    ASSERT_FALSE(result.message) << qPrintable(result.message->Text());
    // Fractional and the length check below dereference the cell, so the test has to stop here
    // without one.
    ASSERT_TRUE(result.Record()->pbcData);
    EXPECT_DOUBLE_EQ(result.Record()->pbcData->CellLength(0), 5.6402); // "5.6402(3)"
    // Four sodium and four chlorine atoms are the full content of a rock salt cell, so symmetry
    // images must have been added without leaving duplicates.
    EXPECT_EQ(CountElement(result.Atoms(), 11), 4);
    EXPECT_EQ(CountElement(result.Atoms(), 17), 4);
    EXPECT_EQ(result.Atoms()->CoordinateSource(), 4);
    const std::array<double, 3> chlorine = Fractional(result, 1); // 1.0 wrapped to 0
    EXPECT_NEAR(chlorine[2], 0.0, 1e-9);
}

TEST(ConnectionCIFTest, OperatorsUncertaintiesSnappingAndLabels)
{
    CifResult result = ReadCif(CifFixture("operators.cif"));
    ASSERT_FALSE(result.message) << qPrintable(result.message->Text());
    CAtomList* atoms = result.Atoms();
    ASSERT_EQ(atoms->Count(), 4);
    // The element comes from the letters of the label, with the trailing digits ignored.
    EXPECT_EQ(atoms->AtomAt(0)->AtomicNumber(), 6); // label C12
    const std::array<double, 3> f = Fractional(result, 0);
    EXPECT_NEAR(f[0], 0.2345, 1e-9);
    // A rounded decimal such as 0.3333 is about 3e-5 away from a third and would fail this
    // tolerance, so the coordinate has to be snapped to the exact fraction.
    EXPECT_NEAR(f[1], 1.0 / 3.0, 1e-9);
    EXPECT_NEAR(f[2], 0.75, 1e-9);
    EXPECT_NEAR(result.Record()->pbcData->CellAngle(0), 90.0, 1e-9); // not given: 90
    EXPECT_NEAR(result.Record()->pbcData->CellAngle(1), 100.0, 1e-9);
}

TEST(ConnectionCIFTest, MacromolecularFilesAreRefusedWithoutLineNumber)
{
    CifResult result = ReadCif(CifFixture("macromolecular.cif"));
    ASSERT_TRUE(result.message);
    // The refusal names the running program and version, so the expected text is built from the
    // same function rather than written out.
    EXPECT_TRUE(result.message->Text().contains(AppNameAndVersion()
                                                + QLatin1String(" can read CIF files but cannot currently read mmCIF")));
    // The whole file type is refused, not a particular line, in contrast to the damaged loops
    // below whose messages do end in a line number.
    EXPECT_FALSE(result.message->Text().contains(QLatin1String("Line Number")));
}

TEST(ConnectionCIFTest, TwoBlocksChosenInListOrderWithTheTarget)
{
    // Stands in for the user: both blocks are selected, the first is made the target, and the
    // dialog reports acceptance.
    SetSelectFromListAnswerHook([](CSelectFromList& window) {
        window.listBox()->selectAll();
        window.SetTargetIndex(0);
        return int(CSelectFromList::Okay);
    });
    CifResult both = ReadCif(CifFixture("twoblocks.cif"));
    ASSERT_FALSE(both.message) << qPrintable(both.message->Text());
    EXPECT_EQ(both.reader->RecordCount(), 2);
    // The load target is a 0-based index, matching SetTargetIndex(0) above, whereas the records
    // below are asked for by 1-based number.
    EXPECT_EQ(both.reader->LoadTarget(), 0);
    EXPECT_EQ(both.Atoms(1)->AtomAt(0)->AtomicNumber(), 6);
    EXPECT_EQ(both.Atoms(2)->AtomAt(0)->AtomicNumber(), 26); // "Fe2+"
    // The second block has no table number of its own: no symmetry.
    EXPECT_EQ(both.Atoms(2)->Count(), 1);

    // Replaces the accepting answer, so the same file now takes the cancel path, which must
    // surface as a message rather than as an empty success.
    SetSelectFromListAnswerHook([](CSelectFromList&) { return int(CSelectFromList::Cancelled); });
    CifResult cancelled = ReadCif(CifFixture("twoblocks.cif"));
    ASSERT_TRUE(cancelled.message);
    EXPECT_TRUE(cancelled.message->Text().contains(QLatin1String("User cancel")));
    // Removes the cancelling answer so that it is not given to dialogs opened by later tests in
    // the same process.
    SetSelectFromListAnswerHook(nullptr);
}

// Pairs the full text of a CIF file with a fragment its error message must contain. The match is
// case sensitive and partial, so a fragment may stop before the line number.
struct CifFailureCase
{
    const char* text;
    const char* message;
};

class CIFFailureTest : public ::testing::TestWithParam<CifFailureCase>
{
};

// Writes the case to a real file, because the reader takes a path, and expects severity Error as
// well as the text. A null message ends the test before it is dereferenced.
TEST_P(CIFFailureTest, FailsWithTheTagsText)
{
    TextFile file(GetParam().text, QStringLiteral("input.cif"));
    CifResult result = ReadCif(file.Path());
    ASSERT_TRUE(result.message);
    EXPECT_EQ(result.message->Severity(), CError::Error);
    EXPECT_TRUE(result.message->Text().contains(QLatin1String(GetParam().message))) << qPrintable(result.message->Text());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CIFFailureTest,
    ::testing::Values(
        CifFailureCase{ "", "File is empty." },
        CifFailureCase{ "no blocks here\n", "File contains incomplete or unrecognized data." },
        CifFailureCase{ "data_x\n_cell_length_a 5\n_cell_length_c 5\nloop_\n_atom_site_label\n_atom_site_fract_x\n"
                     "_atom_site_fract_y\n_atom_site_fract_z\nC1 0 0 0\n",
                     "\"_cell_length_b\" data." },
        CifFailureCase{ "data_x\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\nloop_\n_atom_site_label\n"
                     "_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\nC1 ? 0 0\n",
                     "\"_atom_site_fract_x\" data." },
        CifFailureCase{ "data_x\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\nloop_\n_atom_site_label\n"
                     "_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\nC1 0 nan 0\n",
                     "\"_atom_site_fract_y\" data." },
        CifFailureCase{ "data_x\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\n_cell_angle_beta inf\nloop_\n"
                     "_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\nC1 0 0 0\n",
                     "\"_cell_angle_beta\" data." },
        CifFailureCase{ "data_x\n_cell_length_a 5\n_symmetry_space_group_name_H-M\n'P 1'\n_atom_site_label\n",
                     "\"_symmetry_space_group_name_h-m\" data." },
        CifFailureCase{ "data_x\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\nloop_\n"
                     "_symmetry_equiv_pos_as_xyz\nx y z w\nloop_\n_atom_site_label\n_atom_site_fract_x\n"
                     "_atom_site_fract_y\n_atom_site_fract_z\nC1 0 0 0\n",
                     "\"_symmetry_equiv_pos...\" data." },
        // A damaged atom-site loop names the line where the damage shows.
        CifFailureCase{ "data_x\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\nloop_\n_atom_site_label\n"
                     "_atom_site_type_symbol\n_atom_zite_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\nC1 C 0 0 0\n",
                     "\"_atom_site_fract_x\" data.\nLine Number 8" },
        CifFailureCase{ "data_x\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\nlop_\n_atom_site_label\n"
                     "_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\nC1 0 0 0\n",
                     "\"_atom_site_label\" data.\nLine Number 6" },
        CifFailureCase{ "data_x\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\nloop_\n_atom_site_label\n"
                     "_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n",
                     "\"_atom_site_label\" data.\nLine Number 9" },
        // A row cut short in the middle of the loop, and at the end of the file.
        CifFailureCase{ "data_x\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\nloop_\n_atom_site_label\n"
                     "_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
                     "_atom_site_occupancy\nC1 C 0.1 0.2 0.3 1\nO1 O 0.4 0.5\nN1 N 0.6 0.7 0.8 1\n",
                     "\"_atom_site_fract_z\" data.\nLine Number 13" },
        CifFailureCase{ "data_x\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\nloop_\n_atom_site_label\n"
                     "_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\nC1 0.1 0.2 0.3\nC2 0.6",
                     "\"_atom_site_fract_y\" data.\nLine Number 11" }));

} // namespace

namespace {

// Every operator may add an image of every atom, so a list longer than any
// space group's is refused before atoms are made.
TEST(ConnectionCIFTest, OperatorListLongerThanAnySpaceGroupFails)
{
    // Builds a file with one atom and the given number of identical identity operators, so that
    // only the length of the list varies between the two reads.
    auto text = [](int operators) {
        QByteArray cif("data_x\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\nloop_\n"
                       "_symmetry_equiv_pos_as_xyz\n");
        for (int i = 0; i < operators; ++i)
            cif += "x, y, z\n";
        cif += "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\nC1 0.1 0.2 0.3\n";
        return cif;
    };
    // 192 is the largest number of general positions in any space group, so this list is just
    // accepted. All its images fall on the one atom, which therefore stays single.
    TextFile most(text(192), QStringLiteral("most.cif"));
    CifResult read = ReadCif(most.Path());
    ASSERT_FALSE(read.message) << qPrintable(read.message->Text());
    EXPECT_EQ(read.Atoms()->Count(), 1);

    // One entry more is refused although the operators are all the same, so the limit applies to
    // the entries listed, not to distinct operators.
    TextFile tooMany(text(193), QStringLiteral("toomany.cif"));
    CifResult refused = ReadCif(tooMany.Path());
    ASSERT_TRUE(refused.message);
    EXPECT_TRUE(refused.message->Text().contains(QLatin1String("\"_symmetry_equiv_pos...\" data.")))
        << qPrintable(refused.message->Text());
}

} // namespace

namespace {

// The number of the space group a record's cell ends in; 0 without one.
int CifGroupNumber(const CifResult& result)
{
    // A record without a cell gives 0 just like a cell without a group, so callers can compare the
    // number without checking for a cell first.
    const CPBCData* cell = result.Record()->pbcData.get();
    const CSpaceGroup* group = cell ? cell->ActiveSpaceGroupRecord(3) : nullptr;
    return group ? group->m_number : 0;
}

// Files with the symmetry tags of current dictionaries read as the older
// tags do: the cell is filled, not left at the atoms of the file.
TEST(ConnectionCIFTest, CurrentSymmetryTagsFillTheCell)
{
    CifResult result = ReadCif(CifFixture("currenttags.cif"));
    ASSERT_FALSE(result.message) << qPrintable(result.message->Text());
    EXPECT_EQ(CifGroupNumber(result), 14);
    ASSERT_EQ(result.Atoms()->Count(), 8);
    // A set makes the comparison independent of the order in which images are added.
    std::set<std::array<double, 3>> carbons;
    for (int i = 0; i < result.Atoms()->Count(); ++i) {
        if (result.Atoms()->AtomAt(i)->AtomicNumber() != 6)
            continue;
        // Rounding to three decimals removes conversion noise, since the set compares doubles
        // exactly: 0.30000000000000004 becomes 300 / 1000, the same double as the literal 0.3.
        std::array<double, 3> f = Fractional(result, i);
        for (double& x : f)
            x = std::round(x * 1000) / 1000;
        carbons.insert(f);
    }
    // C1 at (0.1, 0.2, 0.3) under x,y,z; -x,y+1/2,-z+1/2; -x,-y,-z; x,-y+1/2,z+1/2.
    const std::set<std::array<double, 3>> expected { { 0.1, 0.2, 0.3 }, { 0.9, 0.7, 0.2 }, { 0.9, 0.8, 0.7 },
                                                     { 0.1, 0.3, 0.8 } };
    // Images are wrapped into the cell before they are compared: the second operator takes C1 to
    // (-0.1, 0.7, 0.2), which appears as (0.9, 0.7, 0.2).
    EXPECT_EQ(carbons, expected);
}

// The parameter is the complete symmetry part of a file, inserted verbatim, so it must end with a
// newline to keep the following cell tag on its own line.
class CIFCurrentSymmetryTagTest : public ::testing::TestWithParam<const char*>
{
};

TEST_P(CIFCurrentSymmetryTagTest, EachTagAloneGivesTheGroup)
{
    // Starting from a QByteArray is what makes the joining work, as two plain character pointers
    // cannot be added. The symmetry text comes before the cell and atoms it applies to.
    const QByteArray text = QByteArray("data_mono\n") + GetParam()
                            + "_cell_length_a 6\n_cell_length_b 7\n_cell_length_c 8\n_cell_angle_beta 100\n"
                              "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
                              "C1 0.1 0.2 0.3\nO1 0.35 0.15 0.45\n";
    TextFile file(text, QStringLiteral("current.cif"));
    CifResult result = ReadCif(file.Path());
    ASSERT_FALSE(result.message) << qPrintable(result.message->Text());
    EXPECT_EQ(CifGroupNumber(result), 14);
    // Two atoms in general positions times four operators give 8; a group that was recognised but
    // not applied would leave 2.
    EXPECT_EQ(result.Atoms()->Count(), 8);
}

// Four ways to state the same group: its operators, its Hermann-Mauguin name, its Hall symbol and
// its number. Only the group number and atom count are compared, not the positions of the images.
INSTANTIATE_TEST_SUITE_P(
    Tags, CIFCurrentSymmetryTagTest,
    ::testing::Values("loop_\n_space_group_symop_operation_xyz\n'x, y, z'\n'-x, y+1/2, -z+1/2'\n'-x, -y, -z'\n"
                      "'x, -y+1/2, z+1/2'\n",
                      "_space_group_name_H-M_alt   'P 1 21/c 1'\n", "_space_group_name_Hall  '-P 2ybc'\n",
                      "_space_group_IT_number 14\n"));

// Operators that no group matches: every image is compared with the atoms
// placed before it, and one that lands within 0.01 of an atom of its element
// is not added, so the image counts of the others skip it.
TEST(ConnectionCIFTest, UnmatchedOperatorsSkipImagesOnAtomsOfTheirElement)
{
    // -x+1/3 mirrors at x = 1/6: C1 lands 0.0093 from itself (across a
    // bucket edge), N1 and N2 on each other, O1 next to N2 but is no nitrogen.
    TextFile file("data_x\n_cell_length_a 10\n_cell_length_b 10\n_cell_length_c 10\nloop_\n"
                  "_symmetry_equiv_pos_as_xyz\n'x, y, z'\n'-x+1/3, y, z'\n'x, y, z+1/2'\nloop_\n_atom_site_label\n"
                  "_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
                  "C1 0.162 0.25 0.25\nN1 0.03 0.6 0.1\nN2 0.2985 0.6 0.1\nO1 0.0335 0.6 0.1\n",
                  QStringLiteral("unmatched.cif"));
    CifResult result = ReadCif(file.Path());
    ASSERT_FALSE(result.message) << qPrintable(result.message->Text());
    // With no matching group the cell ends in group 1, while the images made by the operators
    // remain in the atom list.
    EXPECT_EQ(CifGroupNumber(result), 1);
    const CAtomList* atoms = result.Atoms();
    std::set<std::tuple<int, int, int>> images; // source, operator, image number
    for (int i = 0; i < atoms->Count(); ++i) {
        const CSymmetryOrigin origin = atoms->AtomAt(i)->GetSymmetryOrigin();
        // Atoms read from the file have no source and are passed over, leaving only the generated
        // images.
        if (origin.m_FirstSource)
            images.insert(
                { atoms->IndexOf(origin.m_FirstSource, false), origin.m_FirstOperation, origin.m_FirstImage });
    }
    // Atoms and operators count from 0, images from 1. C1 maps to x = 0.1713, N1 to 0.3033 beside
    // N2 at 0.2985, and N2 to 0.0348 beside N1 at 0.03; all three are skipped, so their z+1/2
    // image is number 1. O1 maps to 0.2998, near N2 but of another element, so it is kept as image
    // 1 and its z+1/2 image becomes 2. The 0.01 limit is in fractional units: on this cell of 10,
    // C1's shift of 0.0093 is a length of 0.093.
    const std::set<std::tuple<int, int, int>> expected { { 0, 2, 1 }, { 1, 2, 1 }, { 2, 2, 1 }, { 3, 1, 1 },
                                                         { 3, 2, 2 } };
    EXPECT_EQ(images, expected);
}

} // namespace
