#include "utils/widgets/sizegrip.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Sends a mouse event to the grip at a screen position.
void Mouse(QWidget* grip, QEvent::Type type, const QPoint& global, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, grip->mapFromGlobal(global), global, button, held, Qt::NoModifier);
    QApplication::sendEvent(grip, &event);
}

TEST(CSizeGripTest, DraggingWithTheLeftButtonResizesTheWindow)
{
    QWidget window;
    window.setMinimumSize(100, 80);
    auto* grip = new CSizeGrip(&window, "grip");
    window.resize(300, 200);
    const QPoint start = grip->mapToGlobal(QPoint(2, 2));

    Mouse(grip, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    Mouse(grip, QEvent::MouseMove, start + QPoint(30, 20), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(window.size(), QSize(330, 220));
    // The size follows the whole way from the press, not step by step.
    Mouse(grip, QEvent::MouseMove, start + QPoint(-10, 5), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(window.size(), QSize(290, 205));
    // Never below the window's minimum size.
    Mouse(grip, QEvent::MouseMove, start + QPoint(-400, -400), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(window.size(), QSize(100, 80));
    Mouse(grip, QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);

    // Moving without the button held changes nothing.
    Mouse(grip, QEvent::MouseMove, start + QPoint(50, 50), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(window.size(), QSize(100, 80));
}

} // namespace
