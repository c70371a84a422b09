// The point-group records and the table of 81 groups: every group is a
// closed set of distinct operations with the identity first, every subgroup
// mask a closed subgroup of the named kind, the axis conventions the
// detection relies on, and the operations on points.

#include "dialogs/builder/pointgroup.h"
#include "dialogs/builder/pointgroupdata.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// The operation counts of groups 1..81 in number order.
const int OperationCounts[82] = { 0, 1, 2, 2, 2, 3, 4, 4, 4, 4, 4, 5, 6, 6, 6, 6, 6, 7, 8, 8, 8, 8, 8, 8, 8,
    9, 10, 10, 10, 10, 10, 11, 12, 12, 12, 12, 12, 12, 12, 12, 13, 14, 14, 14, 14, 15, 16, 16, 16, 16, 16, 16,
    17, 18, 18, 18, 18, 19, 20, 20, 20, 20, 20, 20, 24, 24, 24, 24, 24, 28, 28, 32, 32, 36, 36, 40, 40, 48,
    60, 120, 42, 84 };

// The precision of the table: the icosahedral tilts are stored with five
// decimals.
double ClosureTolerance(int n)
{
    return n == 78 || n == 79 ? 3e-6 : 1e-12;
}

double Determinant(const CPosMatrix& m)
{
    return m.At(0, 0) * (m.At(1, 1) * m.At(2, 2) - m.At(1, 2) * m.At(2, 1))
        - m.At(0, 1) * (m.At(1, 0) * m.At(2, 2) - m.At(1, 2) * m.At(2, 0))
        + m.At(0, 2) * (m.At(1, 0) * m.At(2, 1) - m.At(1, 1) * m.At(2, 0));
}

// Conjugation keeps determinant and trace: the sorted pairs of a set of
// operations tell what kind of group it is, wherever its elements lie.
std::vector<std::pair<int, long>> Signature(const CPointGroup& group, const std::vector<int>& members)
{
    std::vector<std::pair<int, long>> signature;
    for (int i : members) {
        const CPosMatrix& m = group.Operation(i);
        const double trace = m.At(0, 0) + m.At(1, 1) + m.At(2, 2);
        signature.emplace_back(Determinant(m) > 0 ? 1 : -1, std::lround(trace * 1000));
    }
    std::sort(signature.begin(), signature.end());
    return signature;
}

std::vector<int> AllOperations(const CPointGroup& group)
{
    std::vector<int> all(size_t(group.OperationCount()));
    for (int i = 0; i < group.OperationCount(); ++i)
        all[size_t(i)] = i;
    return all;
}

// Whether the product of any two members equals a member within tol.
bool IsClosed(const CPointGroup& group, const std::vector<int>& members, double tol)
{
    for (int a : members)
        for (int b : members) {
            const CPosMatrix product = CPosMatrix::Product(group.Operation(a), group.Operation(b));
            if (std::none_of(members.begin(), members.end(),
                    [&](int c) { return product.Equals(group.Operation(c), tol); }))
                return false;
        }
    return true;
}

// Groups of rotations only: Cn, Dn, T, O and I.
bool IsChiral(const QString& name)
{
    return name == "T" || name == "O" || name == "I"
        || QRegularExpression("^[CD]\\d+$").match(name).hasMatch();
}

bool IsIdentity(const CPosMatrix& m, double tol)
{
    CPosMatrix identity;
    identity.SetIdentity();
    return m.Equals(identity, tol);
}

class EveryGroup : public testing::TestWithParam<int>
{
};

} // namespace

TEST_P(EveryGroup, IsAClosedSetOfDistinctOperationsWithTheIdentityFirst)
{
    const int n = GetParam();
    CPointGroup group;
    ASSERT_TRUE(group.Load(n));
    const double tol = ClosureTolerance(n);
    EXPECT_EQ(group.Number(), n);
    EXPECT_TRUE(group.IsValid());
    EXPECT_EQ(group.OperationCount(), OperationCounts[n]);
    EXPECT_EQ(group.ActiveOperationCount(), OperationCounts[n]);
    EXPECT_TRUE(IsIdentity(group.Operation(0), 0));
    for (int i = 0; i < group.OperationCount(); ++i) {
        EXPECT_TRUE(group.IsActive(i));
        EXPECT_NEAR(std::fabs(Determinant(group.Operation(i))), 1.0, 1e-9) << i;
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(group.Operation(i).Equals(group.Operation(j), 1e-6)) << i << " repeats " << j;
    }
    EXPECT_TRUE(IsClosed(group, AllOperations(group), tol));
    // Rotation groups have no improper operation, the others half of theirs.
    int improper = 0;
    for (int i = 0; i < group.OperationCount(); ++i)
        improper += Determinant(group.Operation(i)) < 0 ? 1 : 0;
    EXPECT_EQ(improper, IsChiral(group.Name()) ? 0 : group.OperationCount() / 2)
        << group.Name().toStdString();
}

TEST_P(EveryGroup, EverySubgroupRowIsAClosedSubgroupOfItsNamedKind)
{
    const int n = GetParam();
    CPointGroup group;
    ASSERT_TRUE(group.Load(n));
    const std::vector<int> subgroups = group.Subgroups();
    ASSERT_FALSE(subgroups.empty());
    EXPECT_EQ(subgroups.front(), n);
    EXPECT_EQ(subgroups.back(), 1);
    EXPECT_EQ(group.SubgroupIndex(), 0);
    EXPECT_EQ(group.SubgroupNumber(), n);
    for (int k = 0; k < group.SubgroupCount(); ++k) {
        std::vector<int> members;
        for (int i = 0; i < group.OperationCount(); ++i)
            if (group.InSubgroup(k, i))
                members.push_back(i);
        const int number = subgroups[size_t(k)];
        const CPointGroup* kind = CPointGroupData::TableRecord(number);
        ASSERT_NE(kind, nullptr);
        const std::string label = group.Name().toStdString() + " row " + std::to_string(k) + " "
            + CPointGroup::GroupName(number).toStdString();
        EXPECT_EQ(int(members.size()), OperationCounts[number]) << label;
        ASSERT_FALSE(members.empty()) << label;
        EXPECT_EQ(members.front(), 0) << label;
        EXPECT_TRUE(IsClosed(group, members, ClosureTolerance(n))) << label;
        EXPECT_EQ(Signature(group, members), Signature(*kind, AllOperations(*kind))) << label;
    }
}

INSTANTIATE_TEST_SUITE_P(PointGroupTable, EveryGroup, testing::Range(1, 82));

TEST(PointGroupTable, NamesFollowTheNumbering)
{
    const std::vector<std::pair<int, const char*>> names
        = { { 1, "C1" }, { 2, "Cs" }, { 7, "C2v" }, { 33, "D3d" }, { 64, "Th" }, { 65, "Td" }, { 77, "Oh" },
              { 79, "Ih" }, { 80, "Cinfv" }, { 81, "Dinfh" } };
    for (const auto& entry : names)
        EXPECT_EQ(CPointGroup::GroupName(entry.first), QString(entry.second));
    EXPECT_TRUE(CPointGroup::GroupName(0).isEmpty());
    EXPECT_TRUE(CPointGroup::GroupName(82).isEmpty());
    CPointGroup group;
    ASSERT_TRUE(group.Load(7));
    EXPECT_EQ(group.SubgroupNames(), QStringList({ "C2v", "C2", "Cs", "Cs", "C1" }));
}

TEST(PointGroupTable, NumbersOutsideTheTableLeaveAnEmptyRecord)
{
    for (int n : { 0, 82, -1 }) {
        CPointGroup group;
        ASSERT_TRUE(group.Load(65));
        EXPECT_FALSE(group.Load(n));
        EXPECT_FALSE(group.IsValid());
        EXPECT_EQ(group.Number(), 0);
        EXPECT_EQ(group.SubgroupIndex(), -1);
        EXPECT_EQ(group.OperationCount(), 0);
        EXPECT_EQ(group.SubgroupCount(), 0);
        EXPECT_EQ(group.SubgroupNumber(), 0);
    }
    EXPECT_EQ(CPointGroupData::TableRecord(0), nullptr);
    EXPECT_EQ(CPointGroupData::TableRecord(82), nullptr);
}

TEST(PointGroupTable, CompositeGroupsKeepTheirOwnNumberAndList)
{
    const std::vector<std::pair<int, int>> groups = { { 64, 24 }, { 65, 24 }, { 77, 48 }, { 79, 120 } };
    for (const auto& entry : groups) {
        CPointGroup group;
        ASSERT_TRUE(group.Load(entry.first));
        EXPECT_EQ(group.Number(), entry.first);
        EXPECT_EQ(group.OperationCount(), entry.second);
        EXPECT_EQ(group.Subgroups().front(), entry.first);
    }
}

// Where the symmetry elements lie: the detection turns molecules to match.
TEST(PointGroupTable, ElementsLieOnTheConventionalAxes)
{
    auto diagonal = [](double x, double y, double z) {
        CPosMatrix m;
        m.Set(x, 0, 0, 0, y, 0, 0, 0, z);
        return m;
    };
    const CPosMatrix sigmaH = diagonal(1, 1, -1), sigmaX = diagonal(-1, 1, 1), sigmaY = diagonal(1, -1, 1);
    const CPosMatrix c2z = diagonal(-1, -1, 1), c2y = diagonal(-1, 1, -1), c2x = diagonal(1, -1, -1);
    const struct
    {
        int group, operation;
        CPosMatrix expected;
    } cases[] = { { 2, 1, sigmaH }, { 7, 2, sigmaX }, { 7, 3, sigmaY }, { 8, 1, c2z }, { 8, 2, c2y },
        { 8, 3, c2x }, { 14, 3, c2y }, { 13, 3, sigmaX }, { 81, 21, c2y }, { 81, 42, sigmaH },
        { 81, 63, sigmaX }, { 80, 21, sigmaX }, { 66, 2, c2z }, { 66, 5, c2y }, { 66, 8, c2x } };
    for (const auto& c : cases) {
        const CPointGroup* group = CPointGroupData::TableRecord(c.group);
        ASSERT_NE(group, nullptr);
        EXPECT_TRUE(group->Operation(c.operation).Equals(c.expected, 1e-12))
            << group->Name().toStdString() << " [" << c.operation << "]";
    }
    // Rotations about z keep z; T turns by thirds about it, O by quarters
    // about z, y and x, I by fifths about z.
    const struct
    {
        int group, operation, axis;
        double trace;
    } rotations[] = { { 34, 1, 2, 0.0 }, { 66, 1, 2, 1.0 }, { 66, 4, 1, 1.0 }, { 66, 7, 0, 1.0 },
        { 78, 1, 2, 1 + 2 * std::cos(72.0 * std::acos(-1.0) / 180) } };
    for (const auto& r : rotations) {
        const CPosMatrix& m = CPointGroupData::TableRecord(r.group)->Operation(r.operation);
        double axis[3] = { 0, 0, 0 };
        axis[r.axis] = 1;
        double image[3];
        m.Apply(axis, image);
        EXPECT_NEAR(image[r.axis], 1.0, 1e-12) << r.group << " [" << r.operation << "]";
        EXPECT_NEAR(m.At(0, 0) + m.At(1, 1) + m.At(2, 2), r.trace, 1e-12);
    }
    // The linear groups stand for 21-fold axes.
    EXPECT_EQ(CPointGroupData::TableRecord(80)->PrincipalOrder(), 21);
    EXPECT_EQ(CPointGroupData::TableRecord(81)->PrincipalOrder(), 21);
}

TEST(PointGroupTable, OpenRowsTakeTheChoiceMatchingTheirNeighbours)
{
    auto row = [](int n, int k) {
        const CPointGroup* group = CPointGroupData::TableRecord(n);
        std::vector<int> members;
        for (int i = 0; i < group->OperationCount(); ++i)
            if (group->InSubgroup(k, i))
                members.push_back(i);
        return members;
    };
    EXPECT_EQ(CPointGroupData::TableRecord(33)->Subgroups()[5], 6);
    EXPECT_EQ(row(33, 5), std::vector<int>({ 0, 3, 7, 11 }));
    EXPECT_EQ(CPointGroupData::TableRecord(68)->Subgroups()[4], 22);
    EXPECT_EQ(row(68, 4), std::vector<int>({ 0, 3, 6, 9, 13, 16, 20, 23 }));
}

TEST(PointGroupRecord, OrbitCountsDistinctImagesAndStopsAtTheLimit)
{
    const CPointGroup* c3 = CPointGroupData::TableRecord(5);
    double images[3 * CPointGroup::MaxOperationCount];
    int operations[CPointGroup::MaxOperationCount];
    const double onAxis[3] = { 0, 0, 1.5 };
    EXPECT_EQ(c3->Orbit(onAxis, images, operations, 0.01, 0), 1);
    EXPECT_EQ(operations[0], 0);
    const double general[3] = { 1, 0.3, 0.2 };
    EXPECT_EQ(c3->Orbit(general, images, operations, 0.01, 0), 3);
    EXPECT_EQ(c3->Orbit(general, images, nullptr, 0.01, 2), 0);
    EXPECT_EQ(c3->Orbit(general, images, nullptr, 0.01, 3), 3);
    // The second image is the point turned by 120 degrees about z, either way.
    const double r = std::hypot(general[0], general[1]);
    EXPECT_NEAR(std::hypot(images[3], images[4]), r, 1e-12);
    EXPECT_NEAR(
        images[3] * general[0] + images[4] * general[1], r * r * std::cos(2 * std::acos(-1.0) / 3), 1e-12);
    EXPECT_EQ(c3->Orbit(nullptr, images, nullptr, 0.01, 0), 0);
    // A point on a mirror plane of C2v has two images, one on both has one.
    const CPointGroup* c2v = CPointGroupData::TableRecord(7);
    const double onPlane[3] = { 0, 1, 0.5 };
    EXPECT_EQ(c2v->Orbit(onPlane, images, nullptr, 0.01, 0), 2);
}

TEST(PointGroupRecord, InverseOperationUndoesTheOperation)
{
    const double point[3] = { 0.3, -1.2, 0.7 };
    for (int n : { 34, 65, 68, 77, 79, 81 }) {
        const CPointGroup* group = CPointGroupData::TableRecord(n);
        for (int i = 0; i < group->OperationCount(); ++i) {
            double x[3], back[3];
            ASSERT_TRUE(group->ApplyInverseOperation(i, point, x));
            ASSERT_TRUE(group->ApplyOperation(i, x, back));
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(back[k], point[k], 1e-12) << group->Name().toStdString() << " [" << i << "]";
        }
    }
    const CPointGroup* oh = CPointGroupData::TableRecord(77);
    double out[3] = { 9, 9, 9 };
    EXPECT_TRUE(oh->ApplyInverseOperation(0, point, out));
    EXPECT_EQ(out[0], point[0]);
    EXPECT_FALSE(oh->ApplyInverseOperation(48, point, out));
    EXPECT_FALSE(oh->ApplyInverseOperation(-1, point, out));
    EXPECT_FALSE(oh->ApplyOperation(48, point, out));
    EXPECT_FALSE(oh->ApplyOperation(1, nullptr, out));
    EXPECT_FALSE(oh->ApplyInverseOperation(1, point, nullptr));
}

TEST(PointGroupRecord, SelectSubgroupSetsTheActiveOperations)
{
    CPointGroup group = *CPointGroupData::TableRecord(21); // D2h
    group.SelectSubgroup(group.SubgroupCount());
    group.SelectSubgroup(-1);
    EXPECT_EQ(group.SubgroupIndex(), 0);
    EXPECT_EQ(group.ActiveOperationCount(), 8);
    group.SelectSubgroup(1); // D2: the rotations only
    EXPECT_EQ(group.SubgroupIndex(), 1);
    EXPECT_EQ(group.SubgroupNumber(), 8);
    EXPECT_EQ(group.SubgroupName(), QString("D2"));
    EXPECT_EQ(group.ActiveOperationCount(), 4);
    // A point on the mirror plane xy has one image under D2h's mirror but two
    // under D2's rotations.
    double images[3 * CPointGroup::MaxOperationCount];
    const double point[3] = { 1, 0.5, 0 };
    EXPECT_EQ(group.Orbit(point, images, nullptr, 0.01, 0), 4);
    EXPECT_EQ(CPointGroupData::TableRecord(21)->Orbit(point, images, nullptr, 0.01, 0), 4);
    const double onZ[3] = { 0, 0, 1 };
    EXPECT_EQ(group.Orbit(onZ, images, nullptr, 0.01, 0), 2);
    // The table record itself is untouched by the copy's choice.
    EXPECT_EQ(CPointGroupData::TableRecord(21)->SubgroupIndex(), 0);
}

TEST(PointGroupRecord, AveragesPlacePointsOnSymmetryElements)
{
    const CPointGroup* c3v = CPointGroupData::TableRecord(13);
    // Near the axis: the mean of the three images lies on it.
    double p[3] = { 0.004, -0.003, 1.2 };
    c3v->SiteAverage(p, 0.05);
    EXPECT_NEAR(p[0], 0, 1e-12);
    EXPECT_NEAR(p[1], 0, 1e-12);
    EXPECT_NEAR(p[2], 1.2, 1e-12);
    // Near the mirror plane yz only: x averages out, y stays.
    double q[3] = { 0.01, 1.0, 0.3 };
    c3v->SiteAverage(q, 0.05);
    EXPECT_NEAR(q[0], 0, 1e-12);
    EXPECT_NEAR(q[1], 1.0, 1e-12);
    // A point on the axis is kept by every operation: a displacement of it
    // averages to its part along the axis.
    const double src[3] = { 0, 0, 1 };
    double dst[3] = { 0.2, 0.1, 0.5 };
    c3v->StabilizerAverage(src, dst, 0.01);
    EXPECT_NEAR(dst[0], 0, 1e-12);
    EXPECT_NEAR(dst[1], 0, 1e-12);
    EXPECT_NEAR(dst[2], 0.5, 1e-12);
    EXPECT_TRUE(CPointGroup::PointsCoincide(src, src, 1e-6));
    EXPECT_FALSE(CPointGroup::PointsCoincide(src, dst, 0.1));
    EXPECT_FALSE(CPointGroup::PointsCoincide(src, nullptr, 1));
}
