#ifndef VELORIX_UTILS_PLOTS_VIBDATAPLOT_H
#define VELORIX_UTILS_PLOTS_VIBDATAPLOT_H

#include "utils/plots/dataplot.h"

class LorentzianPlotCurve;

// A vibrational spectrum: the modes' stick intensities on the right y axis
// and their Lorentzian-broadened band on the left one, or the sticks alone
// on one axis. Its "Save Data..." writes the band and its slope on a grid.
// Owned by the vibrational spectra window, which feeds it the modes.
class CVibDataPlot : public CDataPlot
{
    Q_OBJECT

public:
    explicit CVibDataPlot(QWidget* parent = nullptr, const char* name = nullptr);

    // Sticks alone, black on the left axis, no band.
    void UseSingleAxis();
    bool IsSingleAxis() const { return !m_twoAxes; }

    // The band table on the grid from..to by step; without a band the plain
    // table of the sticks. False, with nothing written, for a grid that is
    // not written (DataPlotSpectrum::WriteTable).
    virtual bool WriteSpectrum(QIODevice* device, double from, double to, double step);

public slots:
    void SaveData() override;
    void HideOtherPlots() override;
    void Properties() override;

signals:
    void signalHideOthers(CVibDataPlot* plot);

protected:
    void BuildCurves() override;
    void RemoveCurves() override;
    void UpdateCurrentPoint(double x, double y, bool hidden) override;
    void RemoveCurrentPoint() override;

    LorentzianPlotCurve* m_bandCurve = nullptr;
    QwtPlotCurve* m_secondPointCurve = nullptr;

private:
    void RemoveBand();

    bool m_twoAxes = true;
};

#endif
