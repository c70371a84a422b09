// Space-group detection, the group state, symbols, symmetry images and the
// special positions of a cell.

#include "../cellsupport.h"
#include "../crystalsupport.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/symmetryorigin.h"
#include "rbuilder/periodic/pbcdata.h"
#include "rbuilder/periodic/spacegroup.h"

#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>
#include <array>
#include <set>
#include <vector>

using cellsupport::CellShape;
using cellsupport::PlaceCell;

namespace {

// An atom given by its atomic number and its position in units of the cell vectors.
struct FractionalAtom
{
    int element;
    double f[3];
};

// Converts with the vectors the cell has at this moment, so the cell must be placed before the
// list is filled.
void Fill(CAtomList& list, const CPBCData& cell, const std::vector<FractionalAtom>& atoms)
{
    for (const FractionalAtom& a : atoms) {
        double p[3];
        cell.FractionalToCartesian(a.f, p, false);
        list.AddAtom(new CAtom(a.element, p[0], p[1], p[2]), false, false);
    }
}

// Rock salt in one cubic cell of n x n x n conventional cells (n odd keeps
// the face-centred group of the whole cell), sodium first.
std::vector<FractionalAtom> RockSalt(int n)
{
    // The grid has 2n half steps per axis, and the parity of i + j + k decides the element. For n
    // = 1 this gives 4 atoms of each, in general 4 * n^3.
    std::vector<FractionalAtom> atoms;
    // Looping over the elements outermost keeps each of them together: for n = 1 sodium takes 0 to
    // 3 and chlorine 4 to 7, which the symmetry image test relies on.
    for (int element : {11, 17})
        for (int i = 0; i < 2 * n; ++i)
            for (int j = 0; j < 2 * n; ++j)
                for (int k = 0; k < 2 * n; ++k)
                    if ((i + j + k) % 2 == (element == 11 ? 0 : 1))
                        atoms.push_back({element, {i / (2.0 * n), j / (2.0 * n), k / (2.0 * n)}});
    return atoms;
}

struct DetectionCase
{
    const char* name;
    std::vector<FractionalAtom> atoms;
    // The id in the settings table, not the international number: one number can have several
    // settings, and the ids run up to 530.
    int expected;
};

void PrintTo(const DetectionCase& c, std::ostream* out)
{
    *out << c.name;
}

class SpaceGroupDetection : public ::testing::TestWithParam<DetectionCase>
{};

TEST_P(SpaceGroupDetection, FindsTheHighestConsistentGroup)
{
    const DetectionCase& c = GetParam();
    CPBCData cell;
    // The new three-dimensional cell is a cube with edge 4, so its metric allows the cubic groups
    // expected here.
    cell.SetLatticeDimension(3, false);
    CAtomList atoms;
    Fill(atoms, cell, c.atoms);
    // Must exist before the detection, since a spy records just the signals sent after it was
    // made.
    QSignalSpy spy(&cell, &CPBCData::activeSpaceGroupChanged);
    cell.DetectSpaceGroup(&atoms);
    EXPECT_EQ(cell.ActiveSpaceGroup(3), c.expected);
    EXPECT_EQ(cell.EmptyContents(), c.atoms.empty());
    // One notification per detection, for a list without atoms too.
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(cell.PossibleGroups(3).contains(c.expected));
}

// Without atoms nothing contradicts a group, so the choice rests on the operation count and then
// the highest id, which gives 530.
INSTANTIATE_TEST_SUITE_P(
    Structures, SpaceGroupDetection,
    ::testing::Values(DetectionCase{"one atom at the origin", {{6, {0, 0, 0}}}, 517},
                      DetectionCase{"rock salt", RockSalt(1), 523}, DetectionCase{"no atoms", {}, 530},
                      // Quarter-cell translations are lattice translations of
                      // this supercell: I a -3 d (530, 96 operations) fits it,
                      // but so do all six face-centred settings of 192, of
                      // which the highest id, F d -3 c :2, is taken.
                      DetectionCase{"rock salt supercell", RockSalt(4), 528}));

// Every group tested on its own with the core test, highest id first.
QList<int> GroupsTestedOneByOne(const CPBCData& cell, const CAtomList& atoms, double tolerance)
{
    // Flat arrays in the form IsStructureConsistent takes: three numbers per atom in the first two
    // and one element per atom, in list order.
    std::vector<double> fractional, homeCell;
    std::vector<int> elements;
    for (int i = 0; i < atoms.Count(); ++i) {
        const double* p = atoms.AtomAt(i)->Position();
        // The atom is wrapped into the cell in fractions and moved by the same whole translation
        // in Cartesian space. A fraction of 1.25 on a becomes 0.25, and the position moves by -a.
        double f[3] = {0, 0, 0}, wrapped[3], atWrapped[3] = {0, 0, 0}, atUnwrapped[3] = {0, 0, 0};
        cell.CartesianToFractional(p, f, false);
        std::copy(f, f + 3, wrapped);
        WrapFractionalCoordinates(wrapped, 3, false, CPBCData::PBCTolerance);
        cell.FractionalToCartesian(wrapped, atWrapped, false);
        cell.FractionalToCartesian(f, atUnwrapped, false);
        fractional.insert(fractional.end(), wrapped, wrapped + 3);
        for (int k = 0; k < 3; ++k)
            homeCell.push_back(p[k] + atWrapped[k] - atUnwrapped[k]);
        elements.push_back(atoms.AtomAt(i)->AtomicNumber());
    }
    QMap<int, int> counts;
    atoms.CountElements(counts);
    QList<int> groups;
    // Downwards from the highest id, because the result is compared with the cell's lists
    // including their order.
    for (int id = GroupCount(3); id >= 1; --id)
        if (cell.IsStructureConsistent(id, atoms.Count(), fractional.data(), homeCell.data(), elements.data(),
                                       counts, tolerance))
            groups.append(id);
    return groups;
}

class GroupListsOfCrystal : public ::testing::TestWithParam<crystalsupport::Crystal>
{};

// The possible and approximate lists and the detected group agree with a
// test of every group on its own: as built, after one atom moved (the
// groups the move broke and kept) and after it moved back.
TEST_P(GroupListsOfCrystal, AgreeWithEveryGroupTestedOnItsOwnAcrossAnEdit)
{
    const crystalsupport::Crystal& crystal = GetParam();
    CPBCData cell;
    PlaceCell(cell, crystal.shape);
    CAtomList atoms;
    crystalsupport::FillCrystal(atoms, crystal);
    CAtom* moved = atoms.AtomAt(atoms.Count() - 1);
    // Copied before any move, so that each stage shifts from the built position and not from where
    // the last stage left the atom.
    const std::array<double, 3> home = {moved->Position()[0], moved->Position()[1], moved->Position()[2]};
    const struct
    {
        const char* name;
        double shift;
    } stages[] = {{"as built", 0}, {"one atom moved", 0.012}, {"moved back", 0}};
    for (const auto& stage : stages) {
        // Moving x and z in opposite directions with y unchanged disturbs some operations and may
        // leave others intact.
        moved->SetPosition(home[0] + stage.shift, home[1], home[2] - stage.shift);
        // Detection comes first because the approximate list leaves out the groups already found
        // possible.
        cell.DetectSpaceGroup(&atoms);
        cell.FindApproximateGroups(&atoms);
        const QList<int> possible = GroupsTestedOneByOne(cell, atoms, CPBCData::PBCTolerance);
        EXPECT_EQ(cell.PossibleGroups(3), possible) << stage.name;
        QList<int> approximate;
        // The wider tolerance also accepts the possible groups, so these are filtered out before
        // comparing.
        for (int id : GroupsTestedOneByOne(cell, atoms, cell.SymmTolerance()))
            if (!possible.contains(id))
                approximate.append(id);
        EXPECT_EQ(cell.ApproximateGroups(3), approximate) << stage.name;
        // Most operations first, then the highest id.
        int best = 1;
        // The list falls in id and the comparison is strict, so of groups with equal operation
        // counts the first one, with the highest id, stays.
        for (int id : possible)
            if (FindSpaceGroup(id, 3)->m_operationCount > FindSpaceGroup(best, 3)->m_operationCount)
                best = id;
        EXPECT_EQ(cell.ActiveSpaceGroup(3), best) << stage.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Crystals, GroupListsOfCrystal,
    ::testing::Values(crystalsupport::Rutile(), crystalsupport::RockSalt(1), crystalsupport::RockSalt(2),
                      crystalsupport::MonoclinicP21c(), crystalsupport::Blurred(crystalsupport::RockSalt(1), 0.0005, 7),
                      crystalsupport::Blurred(crystalsupport::Rutile(), 0.003, 11)));

// A group fits when each operation carries each atom onto an atom of the same element, up to whole
// cell translations.
TEST(SpaceGroupTests, ImagesNeedPartnersOfTheSameElement)
{
    CPBCData cell;
    PlaceCell(cell, CellShape{"box", 3, {0, 0, 0}, {3, 0, 0}, {0, 4, 0}, {0, 0, 5}});
    CAtomList mixed;
    // Inversion takes (0.1, 0.2, 0.3) to (0.9, 0.8, 0.7) modulo the cell. An atom is there, but of
    // another element.
    Fill(mixed, cell, {{6, {0.1, 0.2, 0.3}}, {8, {0.9, 0.8, 0.7}}});
    EXPECT_FALSE(cell.IsGroupConsistent(2, &mixed)) << "P -1 needs the image of each atom";
    EXPECT_TRUE(cell.IsGroupConsistent(1, &mixed));

    CAtomList same;
    // 0.00005 and 0.99996 are one position modulo the cell.
    Fill(same, cell, {{6, {0.1, 0.2, 0.3}}, {6, {0.9, 0.8, 0.7}}, {7, {0.00005, 0.5, 0.5}}, {7, {0.99996, 0.5, 0.5}}});
    // Inversion takes the nitrogen at 0.00005 to 0.99995, which matches the one at 0.99996 within
    // the tolerance.
    EXPECT_TRUE(cell.IsGroupConsistent(2, &same));

    EXPECT_FALSE(cell.SetActiveSpaceGroup(517, false, nullptr)) << "a cubic group does not fit a box";
    // A refused group leaves the previous one active.
    EXPECT_EQ(cell.ActiveSpaceGroup(3), 1);
}

TEST(SpaceGroupState, ApproximateGroupsLeaveOutThePossibleOnes)
{
    CPBCData cell;
    cell.SetLatticeDimension(3, false);
    std::vector<FractionalAtom> salt = RockSalt(1);
    salt[1].f[0] += 0.003;   // within the cell's tolerance of 0.01, not within 1e-4
    CAtomList atoms;
    Fill(atoms, cell, salt);
    cell.DetectSpaceGroup(&atoms);
    cell.FindApproximateGroups(&atoms);
    // The shifted atom breaks 523 at the tight tolerance, so it is not the active group, yet it is
    // reported as the current and approximate one.
    EXPECT_NE(cell.ActiveSpaceGroup(3), 523);
    EXPECT_EQ(cell.CurrentSpaceGroup(3), 523);
    EXPECT_EQ(cell.ActiveApproximateSpaceGroup(3), 523);
    // Fatal when the list is empty, as the loop below would then check nothing.
    ASSERT_GT(cell.ApproximateGroupCount(3), 0);
    for (int id : cell.ApproximateGroups(3))
        EXPECT_FALSE(cell.PossibleGroups(3).contains(id)) << id;

    // Applying makes the approximate group the active one.
    EXPECT_TRUE(cell.ApplyApproximateGroup(nullptr));
    EXPECT_EQ(cell.ActiveSpaceGroup(3), 523);
}

TEST(SpaceGroupState, PossibleChoiceSurvivesTheSameActiveGroup)
{
    CPBCData cell;
    cell.SetLatticeDimension(3, false);
    ASSERT_TRUE(cell.SetActiveSpaceGroup(517, false, nullptr));
    // Takes an index into the list of possible groups, not an id, so the resulting id is read back
    // for the later comparison.
    ASSERT_TRUE(cell.SetActivePossibleSpaceGroup(3, false, -1));
    const int chosen = cell.ActivePossibleSpaceGroup(3);
    EXPECT_TRUE(cell.SetActiveSpaceGroup(517, false, nullptr));
    EXPECT_EQ(cell.ActivePossibleSpaceGroup(3), chosen);
    // The index equal to the count is the first one past the end.
    EXPECT_FALSE(cell.SetActivePossibleSpaceGroup(cell.PossibleGroupCount(3), false, -1));
    EXPECT_EQ(cell.AllGroupLabels(3).size(), 530);
    EXPECT_FALSE(cell.SetActiveApproximateIndex(0, false, -1)) << "no approximate groups yet";
    // An id that is not in the approximate list is not taken over, and the choice stays 0.
    cell.SetActiveApproximateSpaceGroup(44, false, -1);
    EXPECT_EQ(cell.ActiveApproximateSpaceGroup(3), 0);
}

// A symbol, the notation it is written in, and the id it must select. Kinds 2 and 3 are tried with
// \"P 21/c\", kind 4 with a Hall symbol, and 5 is no valid kind.
struct SymbolCase
{
    const char* text;
    int kind;
    bool hexagonalCell;
    int expected;   // 0: refused
};

void PrintTo(const SymbolCase& c, std::ostream* out)
{
    *out << c.text << " kind " << c.kind;
}

class GroupSymbols : public ::testing::TestWithParam<SymbolCase>
{};

// Ids from the settings table: 81 P 1 21/c 1, 89 P 21/c 1 1, 6 P 1 21 1,
// 433 R 3 :H, 2 P -1 (Hall -P 1).
TEST_P(GroupSymbols, SymbolSetsTheActiveGroup)
{
    const SymbolCase& c = GetParam();
    CPBCData cell;
    // The vectors a and b are both 5 long at 120 degrees, the metric that the hexagonal setting R
    // 3 :H needs.
    if (c.hexagonalCell)
        PlaceCell(cell, CellShape{"hexagonal", 3, {0, 0, 0}, {5, 0, 0}, {-2.5, 2.5 * std::sqrt(3.0), 0}, {0, 0, 7}});
    else
        cell.SetLatticeDimension(3, false);
    EXPECT_EQ(cell.SetActiveSpaceGroupBySymbol(QString::fromLatin1(c.text), c.kind, false), c.expected != 0);
    // After a refusal the group is still 1, so a failed lookup must not change the state.
    EXPECT_EQ(cell.ActiveSpaceGroup(3), c.expected != 0 ? c.expected : 1);
}

// The short \"P 21/c\" means the setting with unique axis b, while the full \"P 21/c 1 1\" names
// the one along a. Upper and lower case do not matter.
INSTANTIATE_TEST_SUITE_P(
    Symbols, GroupSymbols,
    ::testing::Values(SymbolCase{"P 21/c", 3, false, 81}, SymbolCase{"P 21/c 1 1", 3, false, 89},
                      SymbolCase{"p 1 21/C 1", 3, false, 81}, SymbolCase{"P 21", 3, false, 6},
                      SymbolCase{"P 21/c", 2, false, 81}, SymbolCase{"H 3", 3, true, 433},
                      SymbolCase{"-P 1", 4, false, 2}, SymbolCase{"Q 9", 3, false, 0},
                      SymbolCase{"P 21/c", 5, false, 0}, SymbolCase{"", 3, false, 0}));

TEST(SpaceGroupLookups, NumbersAndOperations)
{
    CPBCData cell;
    cell.SetLatticeDimension(3, false);
    // Number 14 covers several settings, among them 81 and 89, and the lookup returns 81. The
    // international numbers end at 230, so 231 gives 0.
    EXPECT_EQ(cell.SpaceGroupIdForNumber(3, 14), 81);
    EXPECT_EQ(cell.SpaceGroupIdForNumber(3, 231), 0);
    EXPECT_EQ(cell.SpaceGroupIdForNumber(4, 1), 0);

    const CSpaceGroup* pm3m = FindSpaceGroup(517, 3);
    std::vector<std::vector<CPosFactors>> operations(3);
    // Entry n of the three rows forms one operation. Reversing each row in the same way changes
    // the order of the operations but keeps each of them whole.
    for (int r = 0; r < 3; ++r)
        operations[size_t(r)].assign(pm3m->m_operations[r].rbegin(), pm3m->m_operations[r].rend());
    EXPECT_EQ(cell.FindGroupByOperations(&operations), pm3m) << "order does not matter";
    EXPECT_EQ(cell.FindGroupByOperations(nullptr), nullptr);
}

TEST(SymmetryImages, GeneratedAtomsNameTheirSourceImageAndOperation)
{
    CPBCData cell;
    cell.SetLatticeDimension(3, false);
    CAtomList atoms;
    Fill(atoms, cell, RockSalt(1));
    cell.DetectSymmetryImages(&atoms);
    ASSERT_EQ(cell.ActivePossibleSpaceGroup(3), 523);
    const CSpaceGroup* group = FindSpaceGroup(523, 3);

    // One set per element, filled with the image numbers of its four atoms.
    std::set<int> imageNumbers[2];
    for (int i = 0; i < atoms.Count(); ++i)
        imageNumbers[i < 4 ? 0 : 1].insert(atoms.AtomAt(i)->GetSymmetryOrigin().m_FirstImage);
    // 0 is the number of an atom that is no image, so removing it leaves the numbers of the
    // generated atoms.
    imageNumbers[0].erase(0);
    imageNumbers[1].erase(0);
    for (int i = 0; i < atoms.Count(); ++i) {
        const CSymmetryOrigin& origin = atoms.AtomAt(i)->GetSymmetryOrigin();
        // The first atom of each element is the source of the other three.
        if (i == 0 || i == 4) {
            EXPECT_EQ(imageNumbers[i / 4], (std::set<int>{1, 2, 3})) << "one image number per generated atom";
            EXPECT_EQ(origin.m_FirstSource, nullptr) << "atom " << i << " is no image";
            continue;
        }
        const CAtom* source = atoms.AtomAt(i < 4 ? 0 : 4);
        EXPECT_EQ(origin.m_FirstSource, source) << i;
        // The named operation carries the source onto this atom.
        double fs[3], fi[3], image[3];
        cell.CartesianToFractional(source->Position(), fs, false);
        cell.CartesianToFractional(atoms.AtomAt(i)->Position(), fi, false);
        ASSERT_TRUE(group->ApplyOperation(origin.m_FirstOperation, fs, image));
        // Compared modulo one, because the operation may carry the source into a neighbouring
        // cell.
        EXPECT_TRUE(ArePointsEqualModuloOne(3, image, fi, 1e-9)) << i;
    }
}

// Finds an entry with no constant in any row whose rows in x and y have a
// free parameter when the mask says so and are zero otherwise (z zero).
int EntryWithFreeRows(const CSpaceGroup& group, bool freeX, bool freeY)
{
    for (int i = 0; i < group.m_specialPositionCount; ++i) {
        bool fits = true;
        const bool free[3] = {freeX, freeY, false};
        for (int r = 0; r < 3 && fits; ++r) {
            // The first three numbers of a row multiply the free parameters and the fourth is the
            // constant. A row with no parameter and constant 0 fixes that coordinate at 0.
            const CPosFactors& row = group.m_specialPositions[r][size_t(i)];
            const bool hasParameter = row[0] != 0 || row[1] != 0 || row[2] != 0;
            fits = row[3] == 0 && hasParameter == free[r];
        }
        if (fits)
            return i;
    }
    return -1;
}

double CellDistance(const CPBCData::Point& p, const CPBCData::Point& q)
{
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
}

// The number of free parameters decides the shape: none gives a point, one a segment along a, and
// two the face spanned by a and b.
TEST(SpecialPositions, EntriesBecomePointsSegmentsAndFaces)
{
    CPBCData cell;
    cell.SetLatticeDimension(3, false);
    ASSERT_TRUE(cell.SetActiveSpaceGroup(517, false, nullptr));
    // The special positions come from the possible group, so it is chosen in addition to the
    // active one.
    ASSERT_TRUE(cell.SetActivePossibleSpaceGroupByNumber(517, false, -1));
    const CSpaceGroup* group = cell.ActivePossibleSpaceGroupRecord(-1);
    cell.SetViewSpecialPosMode(1);

    struct Expected
    {
        bool freeX, freeY;
        std::set<std::array<double, 3>> corners;
    };
    const Expected cases[] = {
        {false, false, {{0, 0, 0}}},
        {true, false, {{0, 0, 0}, {4, 0, 0}}},
        {true, true, {{0, 0, 0}, {0, 4, 0}, {4, 4, 0}, {4, 0, 0}}},
    };
    for (const Expected& c : cases) {
        const int entry = EntryWithFreeRows(*group, c.freeX, c.freeY);
        ASSERT_GE(entry, 0);
        cell.SetSpecialPosEntry(entry);
        // Called after the entry is set, so that the points read below belong to this case.
        cell.UpdateSpecialPositions();
        ASSERT_EQ(cell.SitePointCount(), int(c.corners.size()));
        std::set<std::array<double, 3>> found;
        for (int i = 0; i < cell.SitePointCount(); ++i) {
            // Each point carries the number of corners of its own shape: 1, 2 or 4.
            EXPECT_EQ(cell.SitePointTag(i), int(c.corners.size()));
            // The set compares exactly, so rounding removes tiny errors, and adding 0.0 turns a
            // negative zero into a plain one.
            CPBCData::Point p = cell.SitePoint(i);
            for (double& x : p)
                x = std::round(x * 1e9) / 1e9 + 0.0;
            found.insert(p);
            // A path along the edges: each point one edge from the last.
            if (i > 0) {
                // Catches corners listed in the wrong order: across the diagonal of the face the
                // distance would be about 5.66.
                EXPECT_NEAR(CellDistance(cell.SitePoint(i - 1), cell.SitePoint(i)), 4, 1e-12) << i;
            }
        }
        EXPECT_EQ(found, c.corners);
    }
    EXPECT_EQ(cell.SitePoint(0), (CPBCData::Point{0, 0, 0})) << "the path starts at the origin corner";

    // The same entry follows a longer a; view mode 3 without an entry shows nothing.
    cell.SetCellLength(0, 6, false, false);
    // UpdateSpecialPositions is not called after the length change, so the points must have
    // followed it by themselves.
    double longest = 0;
    for (int i = 0; i < cell.SitePointCount(); ++i)
        longest = std::max(longest, cell.SitePoint(i)[0]);
    EXPECT_NEAR(longest, 6, 1e-12);
    cell.SetViewSpecialPosMode(3);
    cell.SetSpecialPosEntry(-1);
    cell.UpdateSpecialPositions();
    EXPECT_EQ(cell.SitePointCount(), 0);
}

} // namespace
