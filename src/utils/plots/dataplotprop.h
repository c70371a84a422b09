#ifndef VELORIX_UTILS_PLOTS_DATAPLOTPROP_H
#define VELORIX_UTILS_PLOTS_DATAPLOTPROP_H

#include <QString>
#include <QStringList>
#include <QVector>

// The axis settings of one 2-D data plot: the units each axis offers (parsed
// from a unit-list text such as "nm;cm-1=&10000000.0;eV=&1239.84185"), the
// chosen unit or free scale factor, origin shift and inversion, and the peak
// widths of the spectra. Data stay in the base unit; the plot converts them
// through this record. A plain value, owned by its plot; the Plot Properties
// dialog edits it in place.
class JPlotPropData
{
public:
    JPlotPropData();
    JPlotPropData(const JPlotPropData& other) = default;
    JPlotPropData& operator=(const JPlotPropData& other) = default;

    void CopyFrom(const JPlotPropData& other) { *this = other; }
    // Empty unit lists, reference points 0, every other field at its default.
    void Reset();
    // Every setting at its default; unit lists and reference points stay.
    void SetDefaults();

    // Replace one axis's units by a parsed unit-list text and return the axis
    // to index 0; its scale factor, origin and invert flag stay.
    void SetUnitInfoXAxis(const QString& units);
    void SetUnitInfoYAxis(const QString& units);

    // With raw false the labels lose their sup/sub tags.
    QStringList XUnitLabels(bool raw) const;
    QStringList YUnitLabels(bool raw) const;
    QString XUnitLabel() const;
    QString YUnitLabel() const;
    bool IsXReciprocal() const;
    bool IsYReciprocal() const;
    double XFactor() const;
    double YFactor() const;
    bool IsXScaleEntry() const;
    bool IsYScaleEntry() const;
    int XUnitCount() const { return m_x.labels.size(); }
    int YUnitCount() const { return m_y.labels.size(); }

    double ToDisplayX(double value) const;
    double ToDisplayY(double value) const;
    double FromDisplayX(double value) const;
    double FromDisplayY(double value) const;
    // Interval conversions at the axis's reference point.
    double WidthToDisplayX(double width) const;
    double WidthFromDisplayX(double width) const;
    double WidthToDisplayY(double width) const;
    double WidthFromDisplayY(double width) const;

    double IRHalfWidthBase() const;
    double UVHalfWidthDisplay() const;
    double UVHalfWidthWavelength() const;

    double XReference() const { return m_xReference; }
    void SetXReference(double value) { m_xReference = value; }
    double YReference() const { return m_yReference; }
    void SetYReference(double value) { m_yReference = value; }

    int XUnitIndex() const { return m_x.index; }
    void SetXUnitIndex(int index) { m_x.index = index; }
    double XScaleFactor() const { return m_x.scale; }
    void SetXScaleFactor(double value) { m_x.scale = value; }
    double XOrigin() const { return m_x.origin; }
    void SetXOrigin(double value) { m_x.origin = value; }
    bool XInvert() const { return m_x.invert; }
    void SetXInvert(bool on) { m_x.invert = on; }

    int YUnitIndex() const { return m_y.index; }
    void SetYUnitIndex(int index) { m_y.index = index; }
    double YScaleFactor() const { return m_y.scale; }
    void SetYScaleFactor(double value) { m_y.scale = value; }
    double YOrigin() const { return m_y.origin; }
    void SetYOrigin(double value) { m_y.origin = value; }
    bool YInvert() const { return m_y.invert; }
    void SetYInvert(bool on) { m_y.invert = on; }

    double NMRTolerance() const { return m_nmrTolerance; }
    void SetNMRTolerance(double value) { m_nmrTolerance = value; }
    double IRHalfWidth() const { return m_irHalfWidth; }
    void SetIRHalfWidth(double value) { m_irHalfWidth = value; }
    double UVHalfWidthEV() const { return m_uvHalfWidthEV; }
    void SetUVHalfWidthEV(double value) { m_uvHalfWidthEV = value; }
    double UVHalfWidthCM() const { return m_uvHalfWidthCM; }
    void SetUVHalfWidthCM(double value) { m_uvHalfWidthCM = value; }

    // The defaults that the record, the dialog's fields and its "&Default"
    // button share.
    static constexpr double DefaultNMRTolerance = 0.05;
    static constexpr double DefaultIRHalfWidth = 4.0;
    static constexpr double DefaultUVHalfWidthEV = 0.333;
    static constexpr double DefaultUVHalfWidthCM = 2685.83;
    // Photon energy in eV times wavelength in nm, and wavenumbers per eV.
    static constexpr double EVNanometres = 1239.84185;
    static constexpr double WavenumbersPerEV = 8065.54445;

private:
    struct Axis
    {
        QStringList labels;
        QVector<double> factors;
        QVector<bool> reciprocal;
        int index = 0;
        double scale = 1.0;
        double origin = 0.0;
        bool invert = false;
    };

    static void ParseUnits(Axis& axis, const QString& units, const char* caller);
    static double Factor(const Axis& axis);
    static bool Reciprocal(const Axis& axis);
    static bool InUnits(const Axis& axis) { return axis.index >= 0 && axis.index < axis.factors.size(); }
    static QString Label(const Axis& axis);
    static double ToDisplay(const Axis& axis, double value);
    static double FromDisplay(const Axis& axis, double value);
    static double WidthToDisplay(const Axis& axis, double reference, double width);
    static double WidthFromDisplay(const Axis& axis, double reference, double width);
    static void ResetSettings(Axis& axis);

    double m_xReference = 0.0;
    double m_yReference = 0.0;
    Axis m_y;
    Axis m_x;
    double m_nmrTolerance = DefaultNMRTolerance;
    double m_irHalfWidth = DefaultIRHalfWidth;
    double m_uvHalfWidthEV = DefaultUVHalfWidthEV;
    double m_uvHalfWidthCM = DefaultUVHalfWidthCM;
};

#endif
