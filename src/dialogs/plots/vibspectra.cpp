/*
 * Turns the modes of a vibration set into one plot for each spectrum kind the set has data for.
 * UpdateSlot deletes the old plots and runs BuildPlot for the kinds in enum order; BuildPlot takes
 * its numbers from BuildSpectrum and its texts from the Kinds table. Modes and plotted points are
 * numbered separately, because modes at or below LowestFrequency get no point, and two index maps
 * link the numberings. A selection in a plot leaves the window as the clicked signal.
 */
#include "dialogs/plots/vibspectra.h"

#include "io/results/vibdata.h"
#include "utils/plots/vibdataplot.h"

#include <QFrame>

#include <algorithm>
#include <cmath>

namespace {

struct SpectrumTexts
{
    // A bit position in the set's flags, not a mask. Kinds can share one: kinds 3, 5 and 7 all use
    // bit 3, so a single flag enables three plots.
    int flagBit;
    const char* title;
    const char* yTitle;
    const char* y2Title;
};

// Indexed directly by VibSpectrumKind, so the rows must stay in enum order.
const SpectrumTexts Kinds[CVibSpectra::VibSpectrumKindCount] = {
    { 0, "IR Spectrum", "Epsilon", "D (10<sup>-40</sup> esu<sup>2</sup> cm<sup>2</sup>)" },
    { 1, "VCD Spectrum", "Delta Epsilon", "R (10<sup>-44</sup> esu<sup>2</sup> cm<sup>2</sup>)" },
    { 2, "Raman Activity Spectrum", "Intensity", "Scattering Activities (A<sup>4</sup>/AMU)" },
    { 3, "Raman ICP<sub>u</sub>/SCP<sub>u</sub>(180) Spectrum", "I<sub>R</sub> + I<sub>L</sub>", "Intensities (K)" },
    { 4, "ROA ICP<sub>u</sub>/SCP<sub>u</sub>(180) Spectrum", "I<sub>R</sub> - I<sub>L</sub>",
      "Intensities (10<sup>4</sup> K)" },
    { 3, "Raman ICP<sub>d</sub>/SCP<sub>d</sub>(90) Spectrum", "I<sub>R</sub> + I<sub>L</sub>", "Intensities (K)" },
    { 4, "ROA ICP<sub>d</sub>/SCP<sub>d</sub>(90) Spectrum", "I<sub>R</sub> - I<sub>L</sub>",
      "Intensities (10<sup>4</sup> K)" },
    { 3, "Raman DCPI(180) Spectrum", "I<sub>R</sub> + I<sub>L</sub>", "Intensities (K)" },
    { 4, "ROA DCPI(180) Spectrum", "I<sub>R</sub> - I<sub>L</sub>", "Intensities (10<sup>4</sup> K)" },
    { 5, "P-Depolarization Spectrum", "Depolarization", "Depolarization" },
    { 6, "U-Depolarization Spectrum", "Depolarization", "Depolarization" },
};

const QString FrequencyUnits = QStringLiteral("cm<sup>-1</sup>;GHz=29.97925;THz=0.02997925");

// Light of 532 nm, for sets computed in the static limit.
constexpr double DefaultIncidentFrequency = 18796.99;
// Zero and imaginary frequencies (translations, rotations) are no peaks.
constexpr double LowestFrequency = 0.01;

bool ValidKind(int kind)
{
    return kind >= 0 && kind < CVibSpectra::VibSpectrumKindCount;
}

int ModeCount(const CVibData& set)
{
    // The declared count is held to the modes really stored, which keeps loops inside the vector:
    // 12 declared with 9 stored gives 9, and a negative count gives 0.
    return std::max(0, std::min(set.numModes, int(set.modes.size())));
}

double FourthPower(double value)
{
    const double square = value * value;
    return square * square;
}

// The stick of one mode; the index into raman/roa follows the kind pairs
// (3, 4), (5, 6), (7, 8).
double StickValue(const CVibMode& mode, int kind)
{
    switch (kind) {
    case CVibSpectra::IRSpectrum:
        // Divides by the frequency, so a mode of zero frequency must not get here; BuildSpectrum
        // drops such modes before it calls.
        return std::fabs(mode.irIntensity * 3989.39739558 / mode.frequency);
    case CVibSpectra::VCDSpectrum:
        return mode.rotationalStrength;
    case CVibSpectra::RamanActivitySpectrum:
        return mode.ramanActivity;
    case CVibSpectra::RamanICPuSpectrum:
    case CVibSpectra::RamanICPdSpectrum:
    case CVibSpectra::RamanDCPISpectrum:
        // For example, RamanICPdSpectrum is 5, and (5 - 3) / 2 gives index 1.
        return mode.raman[std::size_t((kind - CVibSpectra::RamanICPuSpectrum) / 2)];
    case CVibSpectra::ROAICPuSpectrum:
    case CVibSpectra::ROAICPdSpectrum:
    case CVibSpectra::ROADCPISpectrum:
        return mode.roa[std::size_t((kind - CVibSpectra::ROAICPuSpectrum) / 2)];
    case CVibSpectra::PDepolarizationSpectrum:
        return mode.depolarizationP;
    default:
        return mode.depolarizationU;
    }
}

} // namespace

CVibSpectra::CVibSpectra(QWidget* parent, const char* name)
    : CPlotColumnWindow(parent, name, "ir_menubar", "ir_plots_menu", QStringLiteral("Vibrational Spectra"),
                        QStringLiteral("resultplots/vibrationspectra"))
{
}

CVibSpectra::CVibSpectra(CVibData* set, QWidget* parent, const char* name)
    : CVibSpectra(parent, name)
{
    SetVibData(set);
}

CVibDataPlot* CVibSpectra::Plot(int index) const
{
    // The cast holds because BuildPlot adds only CVibDataPlot objects.
    return static_cast<CVibDataPlot*>(PlotAt(index));
}

bool CVibSpectra::HasKind(const CVibData& set, int kind)
{
    // The range check must come first, since kind indexes the table in the next test.
    return ValidKind(kind) && (set.flags & (1 << Kinds[kind].flagBit)) && ModeCount(set) > 0;
}

QString CVibSpectra::PlotTitle(int kind, double incidentFrequency)
{
    if (!ValidKind(kind))
        return QString();
    QString title = QLatin1String(Kinds[kind].title);
    // Depolarization kinds also get the suffix, as they follow RamanActivitySpectrum in the enum.
    // A set without an incident frequency gets none, although BuildSpectrum then computes with the
    // default. Six significant digits turn 18796.99 into 18797.
    if (kind >= RamanActivitySpectrum && incidentFrequency > 0.0)
        title += QStringLiteral(" (incident freq. %1 cm<sup>-1</sup>)").arg(QString::number(incidentFrequency, 'g', 6));
    return title;
}

CVibSpectra::Spectrum CVibSpectra::BuildSpectrum(const CVibData& set, int kind)
{
    Spectrum spectrum;
    if (!HasKind(set, kind))
        return spectrum;
    const double incident = set.incidentFrequency > 0.0 ? set.incidentFrequency : DefaultIncidentFrequency;
    const int modes = ModeCount(set);
    double largest = 0.0;
    // The first pass fixes the points and the largest scattering factor, which the second pass
    // needs before it can scale a height. Frequencies -50, 0, 100 and 200 give pointOfMode -1, -1,
    // 0, 1 and modeOfPoint 2, 3.
    for (int m = 0; m < modes; ++m) {
        const double nu = set.modes[std::size_t(m)].frequency;
        if (nu > LowestFrequency) {
            // The size of x is the new point's index only until x itself is appended to below.
            spectrum.pointOfMode.append(spectrum.x.size());
            spectrum.modeOfPoint.append(m);
            spectrum.x.append(nu);
            largest = std::max(largest, FourthPower(incident - nu));
        } else {
            spectrum.pointOfMode.append(-1);
        }
    }
    for (int p = 0; p < spectrum.x.size(); ++p) {
        const CVibMode& mode = set.modes[std::size_t(spectrum.modeOfPoint[p])];
        const double nu = mode.frequency;
        // Only a mode exactly at the incident frequency leaves no largest
        // factor; it is then weighted as one instead of divided by zero.
        const double g = largest > 0.0 ? FourthPower(incident - nu) / largest : 1.0;
        double stick = StickValue(mode, kind);
        // Stays zero for the two depolarization kinds, which carry their values in the sticks
        // alone.
        double height = 0.0;
        if (kind == IRSpectrum) {
            const double u = mode.irIntensity * 3989.39739558 / nu;
            // The frequency cancels out, so the height is about 43.43 times irIntensity wherever
            // the mode lies, while the stick shrinks with rising frequency.
            height = u * nu * 0.0108862188;
        } else if (kind == VCDSpectrum) {
            height = stick * nu * 0.0435448752;
        } else if (kind <= ROADCPISpectrum) {
            height = stick * g;
        }
        spectrum.sticks.append(stick);
        spectrum.heights.append(height);
    }
    return spectrum;
}

void CVibSpectra::SetVibData(CVibData* set)
{
    // Only the pointer is kept and UpdateSlot reads through it again, so the set must stay alive
    // until another set or null replaces it.
    m_set = set;
    ShowData(set && ModeCount(*set) > 0);
}

void CVibSpectra::SetCurrentMode(int mode)
{
    SetCurrentItem(mode);
}

void CVibSpectra::UpdateSlot()
{
    if (!m_set || ModeCount(*m_set) == 0) {
        hide();
        return;
    }
    // Old plots go first, as BuildPlot only adds; otherwise each update would add a second series.
    DeletePlots();
    for (int kind = 0; kind < VibSpectrumKindCount; ++kind)
        BuildPlot(kind);
    MarkPlotsMenuStale();
}

void CVibSpectra::BuildPlot(int kind)
{
    if (!HasKind(*m_set, kind))
        return;
    const Spectrum spectrum = BuildSpectrum(*m_set, kind);
    auto* plot = new CVibDataPlot(PlotFrame(), "vibration_spectra");
    AddPlot(plot);
    connect(plot, &CDataPlot::pointSelected, this, &CVibSpectra::VibSelectedSlot);
    connect(plot, &CVibDataPlot::signalHideOthers, this, &CVibSpectra::HideOthersSlot);

    LabelPlot(plot, PlotTitle(kind, m_set->incidentFrequency), QStringLiteral("Frequency"), FrequencyUnits,
              QLatin1String(Kinds[kind].yTitle), QLatin1String(Kinds[kind].y2Title));
    plot->SetDataXYZ(spectrum.x, spectrum.sticks, spectrum.heights);
    plot->SetIndexArrays(spectrum.pointOfMode, spectrum.modeOfPoint);
    // m_current is a mode number, so it is handed over after the maps that relate modes to points.
    plot->SetCurrentPoint(m_current, false);
    if (kind == PDepolarizationSpectrum || kind == UDepolarizationSpectrum)
        plot->UseSingleAxis();
    // Signed spectra centre zero; the ICPd/SCPd(90) ROA plot has always kept
    // its own range.
    if (kind == VCDSpectrum || kind == ROAICPuSpectrum || kind == ROADCPISpectrum)
        plot->SetSymmetricYAxes(true);
    plot->replot();
    plot->show();
}

void CVibSpectra::VibSelectedSlot(int mode)
{
    emit clicked(mode);
}

void CVibSpectra::HideOthersSlot(CVibDataPlot* plot)
{
    HideOthers(plot);
}
