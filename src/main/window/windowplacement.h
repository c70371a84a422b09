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

#endif
