/*
 * Checks a buffer that collects C strings from writers and hands them over as one QString. Append
 * adds text, Take moves all of it out and returns the byte count, Clear drops it, and Resize sets
 * the size of the block directly. The tests cover the counts and the decoded text, the growth and
 * shrinking of the block, and two writer threads against one taker.
 */
#include "main/jobs/safebuffer.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

TEST(SafeBuffer, TakeMovesEverythingOnceAndClearDrops)
{
    CSafeBuffer buffer(100);
    QString out = QStringLiteral("unchanged");
    EXPECT_EQ(buffer.Take(out), 0);
    EXPECT_EQ(out, QStringLiteral("unchanged"));
    buffer.Append("line 1\n");
    buffer.Append("");
    buffer.Append(nullptr);
    buffer.Append("caf\xc3\xa9\n");
    // The first piece has 7 bytes and the last has 6, as its accented letter takes two; the empty
    // and the null piece add nothing. The string itself is 12 characters long.
    EXPECT_EQ(buffer.Take(out), 13) << "bytes moved";
    EXPECT_EQ(out, QString::fromUtf8("line 1\ncaf\u00e9\n")) << "the text is UTF-8";
    EXPECT_EQ(buffer.Take(out), 0);
    buffer.Append("dropped");
    EXPECT_EQ(buffer.Clear(), 0);
    EXPECT_EQ(buffer.Take(out), 0);
}

// The block grows in whole chunks to the next one above the text and its NUL.
struct GrowthCase
{
    int chunk;
    int appended;
    int capacity;
};

class SafeBufferGrowth : public ::testing::TestWithParam<GrowthCase>
{
};

TEST_P(SafeBufferGrowth, CapacityIsTheNextWholeChunkAboveTheText)
{
    CSafeBuffer buffer(GetParam().chunk);
    const std::string text(static_cast<size_t>(GetParam().appended), 'x');
    buffer.Append(text.c_str());
    EXPECT_EQ(buffer.Capacity(), GetParam().capacity);
    EXPECT_EQ(buffer.Length(), GetParam().appended);
}

// With a chunk of 100, 150 letters and the NUL need 151 bytes and get 200. 199 letters need
// exactly 200, yet the block goes to 300: an exact fit also moves up a chunk.
INSTANTIATE_TEST_SUITE_P(Chunks, SafeBufferGrowth,
                         ::testing::Values(GrowthCase{100, 150, 200}, GrowthCase{100, 199, 300},
                                           GrowthCase{100, 98, 100}, GrowthCase{100, 99, 200},
                                           // The step is at most 100.
                                           GrowthCase{1000, 150, 200}, GrowthCase{7, 10, 14}));

TEST(SafeBuffer, ResizeCutsTheTextToFitAndZeroFreesIt)
{
    CSafeBuffer buffer(10);
    buffer.Append("0123456789abc");
    EXPECT_EQ(buffer.Capacity(), 20);
    buffer.Resize(5);
    EXPECT_EQ(buffer.Capacity(), 5);
    // One of the 5 bytes holds the NUL, so four letters stay.
    EXPECT_EQ(buffer.Length(), 4);
    buffer.Resize(50);
    QString out;
    EXPECT_EQ(buffer.Take(out), 4);
    EXPECT_EQ(out, QStringLiteral("0123"));
    EXPECT_EQ(buffer.Capacity(), 10) << "taking shrinks the block to one chunk";
    buffer.Append("kept");
    buffer.Resize(0);
    EXPECT_EQ(buffer.Capacity(), 0);
    out = QStringLiteral("unchanged");
    EXPECT_EQ(buffer.Take(out), 0);
    EXPECT_EQ(out, QStringLiteral("unchanged"));
}

TEST(SafeBuffer, PiecesFromSeveralThreadsArriveWhole)
{
    CSafeBuffer buffer(100);
    const int pieces = 2000;
    std::atomic<int> finished{0};
    auto writer = [&buffer, &finished](char letter) {
        const std::string piece(50, letter);
        for (int i = 0; i < pieces; ++i)
            buffer.Append(piece.c_str());
        ++finished;
    };
    std::thread a(writer, 'a');
    std::thread b(writer, 'b');
    // The GUI side takes while the writers run.
    QString taken;
    QString all;
    while (finished < 2) {
        // Take leaves its argument alone when nothing waits, so without this check the previous
        // text would be added again.
        if (buffer.Take(taken) > 0)
            all += taken;
    }
    a.join();
    b.join();
    // Pieces can still arrive after the loop's last Take, so one more is needed once both writers
    // are joined.
    if (buffer.Take(taken) > 0)
        all += taken;
    ASSERT_EQ(all.size(), 2 * pieces * 50);
    // Each piece of 50 equal letters stays together.
    for (int at = 0; at < all.size(); at += 50)
        EXPECT_EQ(all.mid(at, 50), QString(50, all.at(at))) << "at " << at;
}

} // namespace
