/*
 * Sounds the application's beep and counts it in an atomic counter.
 */
#include "utils/core/beep.h"

#include <QApplication>

#include <atomic>

namespace {
std::atomic<int> BeepsSoFar{0};
} // namespace

void Beep()
{
    ++BeepsSoFar;
    QApplication::beep();
}

int BeepCount()
{
    return BeepsSoFar.load();
}
