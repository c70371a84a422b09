/*
 * Checks text handed through a CSafeBuffer: what Take returns and writes, what Clear drops, and
 * whether pieces stay whole when two threads append while the test's own thread takes.
 */
#include "main/safebuffer.h"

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
    buffer.Append("caf\xe9\n");
    // The pieces have 7 and 5 bytes. The single byte E9 comes out as the accented letter, so the
    // string has 12 characters too.
    EXPECT_EQ(buffer.Take(out), 12);
    EXPECT_EQ(out, QString::fromUtf8("line 1\ncaf\u00e9\n"));
    EXPECT_EQ(buffer.Take(out), 0);
    buffer.Append("dropped");
    EXPECT_EQ(buffer.Clear(), 0);
    EXPECT_EQ(buffer.Take(out), 0);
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
        // Counts a writer as done only after its last Append has returned, so no more text can
        // come once the count is 2.
        ++finished;
    };
    std::thread a(writer, 'a');
    std::thread b(writer, 'b');
    // The GUI side takes while the writers run.
    QString taken;
    QString all;
    while (finished < 2) {
        if (buffer.Take(taken) > 0)
            all += taken;
    }
    a.join();
    b.join();
    // Whatever was appended after the loop's last Take is still waiting here.
    if (buffer.Take(taken) > 0)
        all += taken;
    ASSERT_EQ(all.size(), 2 * pieces * 50);
    // Each piece of 50 equal letters stays together.
    for (int at = 0; at < all.size(); at += 50)
        EXPECT_EQ(all.mid(at, 50), QString(50, all.at(at))) << "at " << at;
}

} // namespace
