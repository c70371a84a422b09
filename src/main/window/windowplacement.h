#ifndef VELORIX_MAIN_WINDOW_WINDOWPLACEMENT_H
#define VELORIX_MAIN_WINDOW_WINDOWPLACEMENT_H

#include <QRect>
#include <QSize>

class QWidget;

// The available area of the default screen: the desktop less its panels.
QRect DesktopAvailableRect();

// A stored window size made no larger than the available area (and that no
// smaller than 200 x 200): a damaged store can ask for a window beyond any
// screen, whose drawing buffers cannot be had.
QSize FitStoredWindowSize(const QSize& stored);

// Moves a top-level window to the middle of the available desktop area.
void CenterWidgetOnDesktop(QWidget* widget);

// Moves a top-level window beside the reference's window: the allowed side
// (mask 1 above, 2 below, 4 left, 8 right) with the most room, aligned along it
// at its start (0), end (1) or centre (2), kept inside the available desktop.
// Without a reference the window is centred.
void PlaceWidgetNear(QWidget* widget, QWidget* reference, int sideMask, int alignment, bool tryAllSides,
                     bool useSizeHint);

// Puts a tool or result window of a view window beside the reference's
// window, right, left, below or above it, on the first side where it covers
// neither that window nor the one to keep clear (the main window; may be
// none); failing that, where it covers the least of that window; always
// inside the available area. With fitContent it is first resized to what its content
// asks for (within the available area).
void PlaceToolWindowBeside(QWidget* widget, QWidget* reference, const QWidget* keepClear, bool fitContent);

#endif
