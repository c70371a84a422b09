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
// longer move x) is not written at all.
constexpr double MaximumRows = 1000000.0;

// The header (plot title, axis titles, column names), then x, band value and
// slope for every x = min(from, to) + k |step| below max(from, to). False,
// with nothing written, for a grid that gives no end of rows (see
// MaximumRows), a step of 0 or a range that is not finite.
bool WriteTable(
    QIODevice* device, const QwtPlot& plot, const CustomPlotCurve& band, double from, double to, double step);

// Asks for a file and a grid over the visible x range (500 steps offered),
// then writes through write (device, from, to, step). The file is replaced
// whole or not at all; a failure is reported, and so is a grid that write
// refused (returned false), which leaves no file.
void Save(QwtPlot& plot, const std::function<bool(QIODevice*, double, double, double)>& write);

// The current stick from 0 to y: a downward triangle (top) at the end shown
// higher and an upward one (bottom) at the other, created when missing, red,
// with fill and pen off when hidden.
void PlaceStickMarkers(QwtPlot& plot, QwtPlotCurve*& top, QwtPlotCurve*& bottom, double x, double y,
    bool hidden, int yAxis, bool yInverted);

} // namespace DataPlotSpectrum

#endif
