#ifndef VELORIX_UTILS_PLOTS_UVVISDATAPLOT_H
#define VELORIX_UTILS_PLOTS_UVVISDATAPLOT_H

#include "utils/plots/dataplot.h"

#include <QStringList>
#include <QVector>

class CustomPlotCurve;
class QwtPlotMarker;

// An electronic spectrum: excitation sticks (wavelengths in nm) on the right
// y axis and a band that is bell-shaped in energy on the left one, whatever
// the x unit; state labels over the peaks when the owner gives them. Its
// "Save Data..." writes the band and its slope on a grid. Owned by the
// electronic spectra window.
class CUVVisDataPlot : public CDataPlot
{
    Q_OBJECT

public:
    explicit CUVVisDataPlot(QWidget* parent = nullptr, const char* name = nullptr);

    // These drop the labels.
    void SetDataXYZ(const QVector<double>& x, const QVector<double>& y, const QVector<double>& z) override;
    void SetDataXY(const QVector<double>& x, const QVector<double>& y) override;
    void SetDataArrays(const double* x, const double* y, int count) override;

    // The band table on the grid from..to by step; nothing without a band.
    // False, with nothing written, for a grid that is not written
    // (DataPlotSpectrum::WriteTable).
    virtual bool WriteSpectrum(QIODevice* device, double from, double to, double step);
    // The data with one label per x value, which the plot then offers to
    // show; labels of another count are dropped and the data still set.
    virtual void SetDataXYZLabels(const QVector<double>& x, const QVector<double>& y,
        const QVector<double>& z, const QStringList& labels);

    const QStringList& Labels() const { return m_labels; }
    bool LabelsAvailable() const { return m_labelsAvailable; }

public slots:
    void SaveData() override;
    void HideOtherPlots() override;
    void Properties() override;

signals:
    void signalHideOthers(CUVVisDataPlot* plot);

protected:
    void BuildCurves() override;
    void RemoveCurves() override;
    void UpdateCurrentPoint(double x, double y, bool hidden) override;
    void RemoveCurrentPoint() override;
    void BuildMarkers() override;
    void RemoveMarkers() override;
    bool XAxisInverted() const override;

    CustomPlotCurve* m_bandCurve = nullptr;
    QwtPlotCurve* m_secondPointCurve = nullptr;
    QVector<QwtPlotMarker*> m_labelMarkers;

private:
    void DropLabels();

    QStringList m_labels;
    double m_labelHeightFactor = 1.01;
};

#endif
