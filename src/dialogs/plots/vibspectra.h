#ifndef VELORIX_DIALOGS_PLOTS_VIBSPECTRA_H
#define VELORIX_DIALOGS_PLOTS_VIBSPECTRA_H

#include "dialogs/plots/plotcolumnwindow.h"

#include <QVector>

class CVibData;
class CVibDataPlot;

// The "Vibrational Spectra" window of the vibration dialog: every spectrum a
// vibration set has data for (IR, VCD, Raman, ROA, depolarization), a
// clicked peak reported as a mode for the dialog to load. The dialog creates,
// feeds and deletes it.
class CVibSpectra : public CPlotColumnWindow
{
    Q_OBJECT

public:
    enum VibSpectrumKind {
        IRSpectrum = 0,
        VCDSpectrum,
        RamanActivitySpectrum,
        RamanICPuSpectrum,
        ROAICPuSpectrum,
        RamanICPdSpectrum,
        ROAICPdSpectrum,
        RamanDCPISpectrum,
        ROADCPISpectrum,
        PDepolarizationSpectrum,
        UDepolarizationSpectrum,
        VibSpectrumKindCount
    };

    // What one plot shows of a set: per point (a mode of positive frequency)
    // the frequency, the stick and the curve height, and the maps from mode
    // to point (-1 for none) and back.
    struct Spectrum
    {
        QVector<double> x;
        QVector<double> sticks;
        QVector<double> heights;
        QVector<int> pointOfMode;
        QVector<int> modeOfPoint;
    };

    explicit CVibSpectra(QWidget* parent = nullptr, const char* name = nullptr);
    CVibSpectra(CVibData* set, QWidget* parent, const char* name);

    void SetVibData(CVibData* set);
    void SetCurrentMode(int mode);
    CVibData* VibData() const { return m_set; }
    int CurrentMode() const { return m_current; }
    CVibDataPlot* Plot(int index) const;

    // Whether the set holds the kind's data (and modes).
    static bool HasKind(const CVibData& set, int kind);
    // Empty when the set lacks the kind.
    static Spectrum BuildSpectrum(const CVibData& set, int kind);
    static QString PlotTitle(int kind, double incidentFrequency);

signals:
    void clicked(int mode);

public slots:
    void UpdateSlot() override;
    void VibSelectedSlot(int mode);
    void HideOthersSlot(CVibDataPlot* plot);

private:
    void BuildPlot(int kind);

    CVibData* m_set = nullptr; // a result record owns it
};

#endif
