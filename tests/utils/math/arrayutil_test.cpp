/*
 * Checks the array allocators against a substitute heap, then the list helpers on plain values.
 * The fixture installs that heap before each allocation test and puts the previous one back
 * afterwards; its log of requests, table of live blocks and failure index are static, so they are
 * reset each time. The failure tests build on the same fixture: one successful run counts the
 * requests, then the allocation is repeated with each request refused in turn. The list tests need
 * no fixture and compare results with literal lists.
 */
#include "utils/math/arrayutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <vector>

namespace {

// A heap that records every block and can refuse the k-th request, so the
// tests see the sizes asked for and whatever is left unreleased.
struct RecordingHeap
{
    // Block address to size in bytes; an entry still here after the free calls is a leak.
    static inline std::map<void*, std::size_t> live;
    // Sizes in order of request, including a refused one.
    static inline std::vector<std::size_t> requests;
    static inline int failAt = -1;   // 0-based index of the request to refuse

    static void* Allocate(std::size_t bytes)
    {
        // Taken before the push, so the first request after a reset has index 0 and a failAt of -1
        // matches none.
        const int index = static_cast<int>(requests.size());
        requests.push_back(bytes);
        if (index == failAt)
            return nullptr;
        void* block = std::malloc(bytes);
        live[block] = bytes;
        return block;
    }
    static void Release(void* block)
    {
        // erase gives 0 for an address that is not live, so a second release, or a null passed on
        // to the heap, fails the test.
        EXPECT_EQ(live.erase(block), 1u) << "released a block that was not live";
        std::free(block);
    }
};

class ArrayAllocation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The records outlive a test, and a failure test leaves failAt set, so all three are reset
        // before the heap goes into use.
        RecordingHeap::live.clear();
        RecordingHeap::requests.clear();
        RecordingHeap::failAt = -1;
        // SetArrayHeap hands back the heap it replaces, which TearDown needs to restore it.
        m_previous = SetArrayHeap({RecordingHeap::Allocate, RecordingHeap::Release});
    }
    void TearDown() override { SetArrayHeap(m_previous); }

    static std::size_t LiveBlocks() { return RecordingHeap::live.size(); }

private:
    ArrayHeap m_previous{};
};

TEST_F(ArrayAllocation, SizesBelowOneGiveNullAndAllocateNothing)
{
    EXPECT_EQ(AllocByteArray(0, true), nullptr);
    EXPECT_EQ(AllocCharArray(0, true), nullptr);
    EXPECT_EQ(AllocIntArray(0, false), nullptr);
    EXPECT_EQ(AllocDoubleArray(-3, true), nullptr);
    EXPECT_EQ(AllocDoublePtrArray(0, true), nullptr);
    EXPECT_EQ(AllocIntPtrArray(0, true), nullptr);
    // A zero in the last dimension must be noticed before the row table is requested, or the log
    // would not stay empty.
    EXPECT_EQ(AllocDoubleMatrix(3, 0, true), nullptr);
    EXPECT_EQ(AllocIntMatrix(0, 3, true), nullptr);
    EXPECT_EQ(AllocCharMatrix(2, 0, true), nullptr);
    EXPECT_EQ(AllocTriangularMatrix(0, true), nullptr);
    EXPECT_EQ(AllocChar3DArray(2, 2, 0, true), nullptr);
    EXPECT_EQ(AllocDouble3DArray(0, 2, 2, true), nullptr);
    EXPECT_EQ(AllocTriangular3DArray(2, 0, true), nullptr);
    // Looks at requests, not live blocks, so a block allocated and freed again would fail too.
    EXPECT_TRUE(RecordingHeap::requests.empty());
}

TEST_F(ArrayAllocation, NullArraysAreAcceptedByClearAndFree)
{
    FreeIntArray(nullptr);
    FreeCharArray(nullptr);
    FreeDoubleMatrix(nullptr, 3);
    FreeTriangularMatrix(nullptr, 3);
    FreeDouble3DArray(nullptr, 2, 2);
    ZeroDoubleMatrix(nullptr, 3, 3);
    ZeroTriangular3DArray(nullptr, 2, 2);
    ZeroCharArray(nullptr, 4);
    EXPECT_TRUE(RecordingHeap::requests.empty());
}

TEST_F(ArrayAllocation, CharacterKindsCarryAZeroTerminator)
{
    char* text = AllocCharArray(5, true);
    ASSERT_NE(text, nullptr);
    // Five characters and the terminator make 6 bytes, which the loop below reads up to index 5.
    EXPECT_EQ(RecordingHeap::requests, std::vector<std::size_t>{6});
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(text[i], 0) << i;
    FreeCharArray(text);

    // Drops the 6 logged above, so that the next comparison sees the matrix alone.
    RecordingHeap::requests.clear();
    char** matrix = AllocCharMatrix(2, 4, false);
    ASSERT_NE(matrix, nullptr);
    // The table of row pointers comes first, then one block per row of 4 + 1 bytes. The
    // terminators at index 4 must be set although clearing was not asked for.
    EXPECT_EQ(RecordingHeap::requests, (std::vector<std::size_t>{2 * sizeof(char*), 5, 5}));
    EXPECT_EQ(matrix[0][4], 0);
    EXPECT_EQ(matrix[1][4], 0);
    FreeCharMatrix(matrix, 2);
    EXPECT_EQ(LiveBlocks(), 0u);
}

TEST_F(ArrayAllocation, TriangularRowsGrowByOneAndClearToZero)
{
    double** triangle = AllocTriangularMatrix(3, true);
    ASSERT_NE(triangle, nullptr);
    // Order 3 asks for a table of three pointers and rows of 1, 2 and 3 doubles, 6 elements in
    // place of 9.
    EXPECT_EQ(RecordingHeap::requests,
              (std::vector<std::size_t>{3 * sizeof(double*), 1 * sizeof(double),
                                        2 * sizeof(double), 3 * sizeof(double)}));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j <= i; ++j)
            EXPECT_EQ(triangle[i][j], 0.0);
    FreeTriangularMatrix(triangle, 3);
    EXPECT_EQ(LiveBlocks(), 0u);
}

TEST_F(ArrayAllocation, ClearSetsEveryElementOfEveryKind)
{
    // Allocated without clearing and filled with non-zero values, so zeros found later can only
    // come from the Zero calls.
    double*** cube = AllocDouble3DArray(2, 3, 4, false);
    double*** triangles = AllocTriangular3DArray(2, 3, false);
    char*** pages = AllocChar3DArray(2, 2, 3, false);
    int** ints = AllocIntMatrix(2, 3, false);
    ASSERT_TRUE(cube && triangles && pages && ints);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 4; ++j)
                cube[c][i][j] = 7;
            // Row i holds i + 1 elements; going past j == i would write outside its block.
            for (int j = 0; j <= i; ++j)
                triangles[c][i][j] = 7;
        }
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 3; ++j)
                pages[c][i][j] = 'x';
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            ints[i][j] = 7;

    ZeroDouble3DArray(cube, 2, 3, 4);
    ZeroTriangular3DArray(triangles, 2, 3);
    ZeroChar3DArray(pages, 2, 2, 3);
    ZeroIntMatrix(ints, 2, 3);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 4; ++j)
                EXPECT_EQ(cube[c][i][j], 0.0);
            for (int j = 0; j <= i; ++j)
                EXPECT_EQ(triangles[c][i][j], 0.0);
        }
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 2; ++i)
            EXPECT_STREQ(pages[c][i], "");
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(ints[i][j], 0);

    // The free calls take the counts of slices and rows but not the row length, which is not
    // needed to release a row.
    FreeDouble3DArray(cube, 2, 3);
    FreeTriangular3DArray(triangles, 2, 3);
    FreeChar3DArray(pages, 2, 2);
    FreeIntMatrix(ints, 2);
    EXPECT_EQ(LiveBlocks(), 0u);
}

// Every allocation of a kind refused in turn: the allocator must give null and
// leave nothing behind, whichever block fails.
struct FailureCase
{
    const char* kind;
    // Must free what it got, because the probe run expects no live blocks afterwards.
    std::function<bool()> allocateGivesNull;
};

class AllocationFailure : public ArrayAllocation, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(AllocationFailure, FreesEverythingAllocatedBeforeTheFailingBlock)
{
    // Count the requests of a successful allocation first.
    ASSERT_FALSE(GetParam().allocateGivesNull());
    // SetUp emptied the log, so this is the exact count for one allocation. A triangular matrix of
    // order 4 makes 5 requests, a table and four rows, and failAt then runs from 0 to 4.
    const int requestCount = static_cast<int>(RecordingHeap::requests.size());
    ASSERT_EQ(LiveBlocks(), 0u) << "the probe run must free what it allocated";

    for (int failAt = 0; failAt < requestCount; ++failAt) {
        // Restarts the index at 0; otherwise the requests of earlier rounds would shift it and
        // failAt would miss its block.
        RecordingHeap::requests.clear();
        RecordingHeap::failAt = failAt;
        EXPECT_TRUE(GetParam().allocateGivesNull()) << GetParam().kind << " failing at " << failAt;
        EXPECT_EQ(LiveBlocks(), 0u) << GetParam().kind << " failing at " << failAt;
    }
}

// Each returns true when the allocation gave null, and frees what it got.
const FailureCase kFailureCases[] = {
    {"double matrix",
     [] {
         double** m = AllocDoubleMatrix(4, 3, true);
         // Also reached with null when a block was refused, which the free functions accept.
         FreeDoubleMatrix(m, 4);
         return m == nullptr;
     }},
    {"char matrix",
     [] {
         char** m = AllocCharMatrix(3, 5, false);
         FreeCharMatrix(m, 3);
         return m == nullptr;
     }},
    {"triangular matrix",
     [] {
         double** m = AllocTriangularMatrix(4, true);
         FreeTriangularMatrix(m, 4);
         return m == nullptr;
     }},
    {"double 3-D array",
     [] {
         double*** a = AllocDouble3DArray(3, 2, 2, true);
         FreeDouble3DArray(a, 3, 2);
         return a == nullptr;
     }},
    {"char 3-D array",
     [] {
         char*** a = AllocChar3DArray(2, 3, 4, true);
         FreeChar3DArray(a, 2, 3);
         return a == nullptr;
     }},
    {"triangular 3-D array",
     [] {
         double*** a = AllocTriangular3DArray(3, 3, false);
         FreeTriangular3DArray(a, 3, 3);
         return a == nullptr;
     }},
};

// Each entry becomes a test of its own, with a fresh log from SetUp.
INSTANTIATE_TEST_SUITE_P(EveryMultiBlockKind, AllocationFailure, ::testing::ValuesIn(kFailureCases));

// --- value lists

TEST(IntListRange, EmptyListLeavesTheOutputsAlone)
{
    // Two different start values show that neither output was written.
    int minimum = 42, maximum = 43;
    EXPECT_FALSE(GetIntListRange({}, minimum, maximum));
    EXPECT_EQ(minimum, 42);
    EXPECT_EQ(maximum, 43);

    EXPECT_TRUE(GetIntListRange({5, -2, 9, 0}, minimum, maximum));
    EXPECT_EQ(minimum, -2);
    EXPECT_EQ(maximum, 9);
}

TEST(IntListEdits, OffsetUniqueAndSort)
{
    QList<int> list{3, 1, 3, 2, 1};
    // The first occurrence of each value stays in place, so the result is not sorted.
    MakeUniqueIntList(list);
    EXPECT_EQ(list, (QList<int>{3, 1, 2}));

    OffsetIntList(list, -1);
    EXPECT_EQ(list, (QList<int>{2, 0, 1}));

    // Comparison is case-sensitive: "c" stays beside "C".
    QStringList names{"C", "H", "C", "c", "H"};
    MakeUniqueStringList(names);
    EXPECT_EQ(names, (QStringList{"C", "H", "c"}));
}

TEST(IntListEdits, SortOrderZeroAscendsOneDescendsOthersKeep)
{
    // Only 0 and 1 sort; other orders leave the list as it was.
    const struct
    {
        int order;
        QList<int> expected;
    } cases[] = {{0, {1, 2, 3}}, {1, {3, 2, 1}}, {2, {3, 1, 2}}, {-1, {3, 1, 2}}};
    for (const auto& c : cases) {
        QList<int> list{3, 1, 2};
        SortIntList(list, c.order);
        EXPECT_EQ(list, c.expected) << "order " << c.order;
    }
}

TEST(IntListTests, DuplicatesNonPositiveAndConstantStep)
{
    EXPECT_TRUE(IntListHasDuplicates({4, 1, 4}));
    EXPECT_FALSE(IntListHasDuplicates({4, 1, 5}));
    EXPECT_FALSE(IntListHasDuplicates({}));

    EXPECT_TRUE(IntListHasNonPositive({3, 0, 2}));
    EXPECT_FALSE(IntListHasNonPositive({3, 1, 2}));
    EXPECT_TRUE(DoubleListHasNonPositive({0.5, 0.0}));
    // A tiny positive value still counts as positive, so the comparison with zero has no
    // tolerance.
    EXPECT_FALSE(DoubleListHasNonPositive({0.5, 1e-300}));

    // The step is each element minus the one before: 1, 3, 6 gives 2 and then 3, so it fails for
    // 2. Lists of one or no element have no difference to contradict the step and pass. In the
    // last case the true difference is 4294967295, which wraps to -1 in 32 bits.
    const struct
    {
        QList<int> list;
        int step;
        bool expected;
    } steps[] = {
        {{1, 3, 5}, 2, true},
        {{1, 3, 6}, 2, false},
        {{7}, 5, true},
        {{}, 5, true},
        {{5, 3, 1}, -2, true},
        // A difference beyond the int range is not the step it wraps onto.
        {{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}, -1, false},
    };
    for (const auto& c : steps)
        EXPECT_EQ(IsIntListStep(c.list, c.step), c.expected) << c.list.size() << " elements";
}

TEST(ListIntersection, KeepsTheFirstListsOrderAndRepeats)
{
    // The old content, 99, must be replaced, not added to.
    QList<int> out{99};
    IntersectIntLists({1, 2, 2, 3}, {2, 3, 4}, out);
    EXPECT_EQ(out, (QList<int>{2, 2, 3}));

    IntersectIntLists({1, 2}, {}, out);
    EXPECT_TRUE(out.isEmpty());

    QStringList names;
    IntersectStringLists({"O", "N", "C", "N"}, {"N", "C"}, names);
    EXPECT_EQ(names, (QStringList{"N", "C", "N"}));
}

TEST(ListIntersection, OutputMayBeOneOfTheInputs)
{
    QList<int> a{5, 6, 7, 6};
    // The output is also the first input, so emptying it before the inputs are read would lose the
    // values.
    IntersectIntLists(a, {6, 7}, a);
    EXPECT_EQ(a, (QList<int>{6, 7, 6}));

    QList<int> b{7, 8};
    IntersectIntLists({8, 9, 7}, b, b);
    // The order comes from the first list, 8 before 7, although b held 7 before 8.
    EXPECT_EQ(b, (QList<int>{8, 7}));
}

TEST(NearDuplicates, KeepOneValuePerClusterMeasuredFromTheLastKept)
{
    const double nan = std::nan("");
    // In the first case 1.05 lies 0.05 from 1.0 and goes, 1.2 lies 0.2 away and stays, and 1.25 is
    // then measured from 1.2 and goes.
    const struct
    {
        QList<double> list;
        double tolerance;
        QList<double> expected;
    } cases[] = {
        {{1.0, 1.05, 1.2, 1.25}, 0.1, {1.0, 1.2}},
        {{1.0, 1.05, 1.2, 1.25}, 0.0, {1.0, 1.05, 1.2, 1.25}},
        // Measured from the last value kept, not from the previous element.
        {{1.0, 1.06, 1.12, 1.18}, 0.1, {1.0, 1.12}},
        {{2.0}, 10.0, {2.0}},
        {{}, 1.0, {}},
    };
    for (const auto& c : cases) {
        QList<double> list = c.list;
        RemoveNearDuplicates(list, c.tolerance);
        EXPECT_EQ(list, c.expected) << "tolerance " << c.tolerance;
    }

    // A difference that is not a number never counts as close.
    QList<double> withNan{1.0, nan, 1.0};
    // The NaN is kept and becomes the value to measure from, so the second 1.0 stays too although
    // it equals the first.
    RemoveNearDuplicates(withNan, 0.5);
    // Size and isnan are checked separately because NaN never equals itself, so comparing whole
    // lists would fail.
    ASSERT_EQ(withNan.size(), 3);
    EXPECT_TRUE(std::isnan(withNan[1]));
}

} // namespace
