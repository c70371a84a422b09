#ifndef VELORIX_UTILS_PLOTS_DATAPLOTSPECTRUM_H
#define VELORIX_UTILS_PLOTS_DATAPLOTSPECTRUM_H

#include <functional>

class CustomPlotCurve;
class QIODevice;
class QwtPlot;
class QwtPlotCurve;

// What the spectrum plots (vibrational and electronic) share: the band table
// with its slope, saving it on a grid the user chooses, and the two markers
// at the ends of the current stick.
namespace DataPlotSpectrum {

// Rows written at most; a grid that would give more (or whose step would no
// longer move x) gets the header alone rather than an endless table.
constexpr double MaximumRows = 1000000.0;

// The header (plot title, axis titles, column names), then x, band value and
// slope on the grid from min(from, to) by |step| up to, not including,
// max(from, to).
void WriteTable(
    QIODevice* device, const QwtPlot& plot, const CustomPlotCurve& band, double from, double to, double step);

// Asks for a file and a grid over the visible x range (500 steps offered),
// then writes through write (device, from, to, step). The file is replaced
// whole or not at all; a failure is reported.
void Save(QwtPlot& plot, const std::function<void(QIODevice*, double, double, double)>& write);

// The current stick from 0 to y: a downward triangle (top) at the end shown
// higher and an upward one (bottom) at the other, created when missing, red,
// with fill and pen off when hidden.
void PlaceStickMarkers(QwtPlot& plot, QwtPlotCurve*& top, QwtPlotCurve*& bottom, double x, double y,
    bool hidden, int yAxis, bool yInverted);

} // namespace DataPlotSpectrum

#endif
