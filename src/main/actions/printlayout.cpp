/*
 * Works out in plain arithmetic how a capture is magnified, placed on a page and cut into tiles,
 * with no printer or view involved. One magnification has to be used for both placement and tiles,
 * since each divides the image size by it.
 */
#include "main/actions/printlayout.h"

#include <algorithm>
#include <cmath>

int PrintMagnification(double scale, bool automatic, int maximum, int resolution)
{
    if (!automatic)
        return std::max(1, resolution);
    // A scale of 4.2 with a maximum of 8 gives 5; with a maximum of 3 it gives 3.
    const double limited = std::min(double(maximum), std::ceil(scale));
    return std::max(1, int(limited));
}

QRectF PrintPlacement(int imageWidth, int imageHeight, int magnification, double sx, double sy, int pageWidth,
                      int pageHeight, bool* widthScaled, bool* heightScaled)
{
    const int m = std::max(1, magnification);
    // Integer division drops the remainder, as in PrintTile: 1003 pixels at magnification 4 count
    // as 250.
    double w = (imageWidth / m) * sx;
    double h = (imageHeight / m) * sy;
    const bool wide = w > pageWidth;
    if (wide) {
        // h is computed before w is overwritten. On a 1000 x 500 page, 2000 x 1200 becomes 1000 x
        // 600 here and about 833 x 500 below.
        h = pageWidth / w * h;
        w = pageWidth;
    }
    const bool tall = h > pageHeight;
    if (tall) {
        w = pageHeight / h * w;
        h = pageHeight;
    }
    if (widthScaled)
        *widthScaled = wide;
    if (heightScaled)
        *heightScaled = tall;
    return QRectF((pageWidth - w) * 0.5, (pageHeight - h) * 0.5, w, h);
}

QRect PrintTile(int imageWidth, int imageHeight, int magnification, int column, int row)
{
    const int m = std::max(1, magnification);
    const int tw = imageWidth / m, th = imageHeight / m;
    // With 400 pixels and m = 4, columns 0 to 2 are 101 wide and column 3 is 100, which keeps the
    // last tile inside the image.
    return QRect(column * tw, row * th, column == m - 1 ? tw : tw + 1, row == m - 1 ? th : th + 1);
}
