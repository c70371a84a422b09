#ifndef VELORIX_MAIN_ACTIONS_PRINTLAYOUT_H
#define VELORIX_MAIN_ACTIONS_PRINTLAYOUT_H

#include <QRect>
#include <QRectF>

// How a view's capture goes onto a printer page: the magnification of the
// capture, the place of the picture on the page and the tiles it is drawn in.

// The capture magnification: the fixed resolution, or with automatic
// resolution the ceiling of scale (the larger printer/screen dot ratio)
// limited to the maximum; never below 1.
int PrintMagnification(double scale, bool automatic, int maximum, int resolution);

// Where a capture of imageWidth x imageHeight pixels, made at magnification m,
// lands on a page of pageWidth x pageHeight printer pixels: its screen size
// times the printer/screen ratios sx and sy, shrunk to the page width and
// then height with its aspect kept, and centred. The flags tell which
// shrinking took place.
QRectF PrintPlacement(int imageWidth, int imageHeight, int magnification, double sx, double sy, int pageWidth,
                      int pageHeight, bool* widthScaled = nullptr, bool* heightScaled = nullptr);

// The part of the capture drawn as tile (column, row) of the m x m tiles:
// one pixel wider and taller than a tile, except in the last column and row,
// so that no seam shows between tiles.
QRect PrintTile(int imageWidth, int imageHeight, int magnification, int column, int row);

#endif
