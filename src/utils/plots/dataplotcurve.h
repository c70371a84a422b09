#ifndef VELORIX_UTILS_PLOTS_DATAPLOTCURVE_H
#define VELORIX_UTILS_PLOTS_DATAPLOTCURVE_H

#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <qwt_plot_curve.h>

#include <cmath>

// A computed spectrum's band: each stick of the curve's data (abscissa and
// height) is broadened by a normalised line shape of half-width w, and the
// curve draws the sum instead of joining its points. The abscissa is the
// sample's x, or its y for a curve of horizontal orientation (x a function of
// y, as horizontal sticks are drawn). Only sticks within 40 w of a point
// count (found by bisection, so the sticks must be ordered; unordered sticks
// switch to exact mode, which sums them all). A stick with an infinite or
// undefined abscissa or height has no band. The shapes are the subclasses
// below.
class CustomPlotCurve : public QwtPlotCurve
{
public:
    explicit CustomPlotCurve(const QString& title = QString());

    // Ignored unless w > 0.
    void SetHalfWidth(double w);
    double HalfWidth() const { return m_halfWidth; }
    void SetExact(bool exact);
    bool IsExact() const { return m_exact; }

    // Band value and its slope at abscissa x.
    virtual double Value(double x) const = 0;
    virtual double Derivative(double x) const = 0;

    void dataChanged() override;
    QRectF boundingRect() const override;

    // Shortens the polyline points[first..last] by dropping points that lie
    // within tolerance (in y) of the line joining their neighbours; the last
    // point always stays. Returns how many points of the range remain.
    static int Decimate(QPolygonF& points, int first, int last, double tolerance);

protected:
    void drawCurve(QPainter* painter, int style, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                   const QRectF& canvasRect, int from, int to) const override;

    // The sum over the sticks near x (all of them in exact mode) of
    // (height - baseline) * term(x, abscissa).
    template <typename Term>
    double Sum(double x, Term term) const;

    void UpdateBounds();
    // Moves x from a stick to the nearby band extremum (a maximum when y is
    // above the baseline) and y to the value there.
    void RefineExtremum(double& x, double& y) const;
    // Brent's minimisation of the band (of its negative for a maximum) on
    // the interval between a and b.
    double FindExtremum(double a, double b, double tolerance, bool maximum) const;
    // 1 for rising abscissas, -1 for falling ones (equal neighbours allowed),
    // 0 otherwise.
    int OrderOfData() const;
    // The index from which a rising (falling) search for x starts.
    int Lookup(double x) const;
    // The sticks within e of x, first..last; last < first when none.
    void FindWindow(double x, double e, int& first, int& last) const;

    double Abscissa(int i) const;
    double Height(int i) const;

private:
    bool m_exact = false;
    int m_order = 1;
    double m_minX = 0.0;
    double m_minY = 0.0;
    double m_maxX = 0.0;
    double m_maxY = 0.0;
    mutable QPolygonF m_points; // reused from one drawing to the next
    double m_halfWidth = 0.0;
};

template <typename Term>
double CustomPlotCurve::Sum(double x, Term term) const
{
    const int count = static_cast<int>(dataSize());
    if (m_halfWidth == 0.0 || count == 0)
        return 0.0;
    int first = 0;
    int last = count - 1;
    if (!m_exact)
        FindWindow(x, 40.0 * m_halfWidth, first, last);
    const double base = baseline();
    double sum = 0.0;
    for (int i = first; i <= last; ++i) {
        // A stick that cannot be placed adds no band.
        const double height = Height(i);
        const double at = Abscissa(i);
        if (std::isfinite(height) && std::isfinite(at))
            sum += (height - base) * term(x, at);
    }
    return sum;
}

// w^2 / (D^2 + w^2) / (pi w), D = x - xi.
class LorentzianPlotCurve : public CustomPlotCurve
{
public:
    using CustomPlotCurve::CustomPlotCurve;
    double Value(double x) const override;
    double Derivative(double x) const override;
};

// The bell shape, falling to half its peak at |D| = w.
class NormalPlotCurve : public CustomPlotCurve
{
public:
    using CustomPlotCurve::CustomPlotCurve;
    double Value(double x) const override;
    double Derivative(double x) const override;
};

// The Lorentzian weighted by x / xi. Sticks at 0 and x = 0 give 0.
class LorentzianModPlotCurve : public CustomPlotCurve
{
public:
    using CustomPlotCurve::CustomPlotCurve;
    double Value(double x) const override;
    double Derivative(double x) const override;
};

// The bell shape in 1/x (a band of a wavelength axis): q = (1/x - 1/xi)
// sqrt(ln 2) d, so with d = E/W the band halves where the energies differ by
// W. Sticks at 0 and x = 0 give 0.
class NormalModPlotCurve : public CustomPlotCurve
{
public:
    using CustomPlotCurve::CustomPlotCurve;
    void SetWavelengthWidth(double d) { m_wavelengthWidth = d; }
    double WavelengthWidth() const { return m_wavelengthWidth; }
    double Value(double x) const override;
    double Derivative(double x) const override;

private:
    double m_wavelengthWidth = 0.0;
};

#endif
