// The text shared by a worker thread and the GUI thread.
#include "graphics/surfaces/safestring.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// Checks that copied or stored text gets its own buffer and null stays null, then polls one shared
// string while a worker appends, counting snapshots that aren't whole lines.
TEST(SafeStringTest, DeepCopySharesNoStorageAndKeepsNull)
{
    const QString text = QStringLiteral("Reading Grid Data\n");
    const QString copy = DeepCopy(text);
    EXPECT_EQ(copy, text);
    // QString shares its buffer on plain copy, so equal text alone wouldn't prove a deep copy.
    EXPECT_NE(copy.constData(), text.constData());
    EXPECT_TRUE(DeepCopy(QString()).isNull());

    CSafeString safe;
    EXPECT_TRUE(safe.text().isEmpty());
    safe.setText(text);
    EXPECT_NE(safe.text().constData(), text.constData());
    safe.appendText(QStringLiteral("Line Number 3\n"));
    EXPECT_EQ(safe.get(), QStringLiteral("Reading Grid Data\nLine Number 3\n"));
    safe.setText(QString());
    EXPECT_TRUE(safe.text().isNull());
}

// A reader sees the text before or after each append, never part of one.
TEST(SafeStringTest, AppendFromAWorkerIsNeverSeenTorn)
{
    const QString line = QStringLiteral("failure line\n");
    constexpr int Appends = 2000;
    CSafeString safe;
    std::atomic<bool> done { false };
    std::thread worker([&] {
        for (int i = 0; i < Appends; ++i)
            safe.appendText(line);
        done = true;
    });
    int torn = 0;
    int lastSize = 0;
    while (!done) {
        const QString seen = safe.text();
        // The line has 13 characters: size 26 must be exactly two lines, 20 counts as torn, and 0
        // passes as no appends yet.
        if (seen.size() % line.size() != 0 || seen.size() < lastSize || seen != line.repeated(seen.size() / line.size()))
            ++torn;
        lastSize = seen.size();
    }
    // Joining first ensures the final comparison sees all 2000 appends, even if the loop never
    // ran.
    worker.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(safe.text(), line.repeated(Appends));
}
