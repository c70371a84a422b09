/*
 * Turns the excited states of a molecule's results into up to two stacked plots, one for
 * absorption and one for circular dichroism. Binding a molecule looks up its table and hands it to
 * SetStateTable(), which tells the base window whether there is data to show. UpdateSlot() then
 * sorts the table, drops the old plots and builds one for each kind the table has data for. Both
 * plots come from the same sorted table, so a state has the same index in each, and the current
 * index is shared through the base class. The table is only borrowed from the result record.
 */
#include "dialogs/plots/uvvisspectra.h"

#include "graphics/windows/viewctrl.h"
#include "io/results/resultdata.h"
#include "io/results/uvvistable.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/plots/uvvisdataplot.h"

#include <QCloseEvent>
#include <QFrame>

#include <cmath>

namespace {

// Below this a stick is noise of the printed values.
constexpr double SmallestStick = 0.00001;

// Gives null for no molecule, no result record or a record without UV-VIS data, so callers have a
// single case to test.
CUVVisTable* TableOf(const CMolecule* molecule)
{
    const CResultData* record = molecule ? molecule->ResultData() : nullptr;
    return record && record->HasUVVis() ? record->UVVisData() : nullptr;
}

} // namespace

CUVVisSpectra::CUVVisSpectra(QWidget* parent, const char* name)
    : CPlotColumnWindow(parent, name, "uvvis_menubar", "uvvis_plots_menu", QStringLiteral("Electronic Spectra"),
                        QStringLiteral("resultplots/uvvisspectra"))
{
}

CUVVisSpectra::CUVVisSpectra(CUVVisTable* table, QWidget* parent, const char* name)
    : CUVVisSpectra(parent, name)
{
    SetStateTable(table);
}

CMolecule* CUVVisSpectra::Molecule() const
{
    return m_molecule.data();
}

// The cast holds because BuildPlot() adds nothing but CUVVisDataPlot objects to this window.
CUVVisDataPlot* CUVVisSpectra::Plot(int index) const
{
    return static_cast<CUVVisDataPlot*>(PlotAt(index));
}

CUVVisSpectra::PlotTexts CUVVisSpectra::Texts(int kind, bool richText)
{
    PlotTexts texts;
    if (kind != UVVisKind && kind != ECDKind)
        return texts;
    texts.title = kind == UVVisKind ? QStringLiteral("UV-VIS Spectrum") : QStringLiteral("ECD Spectrum");
    texts.xTitle = QStringLiteral("Excitation Energy");
    // The base unit is nm, and both other units are reciprocal to it: 500 nm is 10000000 / 500 =
    // 20000 cm-1 and 1239.84185 / 500, about 2.48 eV.
    texts.xUnits = richText ? QStringLiteral("nm;cm<sup>-1</sup>=&10000000.0;eV=&1239.84185")
                            : QStringLiteral("nm;cm-1=&10000000.0;eV=&1239.84185");
    texts.yTitle = kind == UVVisKind ? QStringLiteral("Epsilon") : QStringLiteral("Delta Epsilon");
    if (kind == UVVisKind)
        texts.y2Title = QStringLiteral("Oscillator Strength");
    else
        texts.y2Title = richText ? QStringLiteral("R<sub>vel</sub> (10<sup>-40</sup> esu<sup>2</sup> cm<sup>2</sup>)")
                                 : QStringLiteral("R(vel) (10**(-40) esu**2 cm**2)");
    return texts;
}

CUVVisSpectra::Spectrum CUVVisSpectra::BuildSpectrum(const CUVVisTable& table, int kind)
{
    Spectrum spectrum;
    // An unknown kind gives 0, so the flag test below fails and the spectrum stays empty.
    const int present = kind == UVVisKind ? CUVVisTable::OscillatorStrengths
                        : kind == ECDKind ? CUVVisTable::RotatoryStrengths
                                          : 0;
    if (!(table.flags & present) || table.Count() == 0)
        return spectrum;
    const bool labelled = table.flags & CUVVisTable::StateLabels;
    for (const CUVVisState& state : table.states) {
        const double lambda = state.wavelength;
        // The first division turns nm into cm-1. For 500 nm this is 20000, and 20000 / 22.96 gives
        // about 871.1; a rotatory strength of 10 then has a height of about 8711.
        const double nu = 10000000.0 / lambda / 22.96;
        const double q = 0.25 * nu;
        double stick = 0.0;
        double height = 0.0;
        if (kind == UVVisKind) {
            stick = state.oscillatorStrength;
            height = (stick * lambda / 0.00047017556079) * q;
        } else {
            stick = state.rotatoryStrength;
            height = stick * nu;
        }
        // Only the stick is flattened, as the height was already computed. The state is still
        // appended, so list positions keep matching table positions.
        if (std::fabs(stick) < SmallestStick)
            stick = 0.0;
        spectrum.x.append(lambda);
        spectrum.sticks.append(stick);
        spectrum.heights.append(height);
        // The labels are either one per state or none at all.
        if (labelled)
            spectrum.labels.append(state.label);
    }
    return spectrum;
}

void CUVVisSpectra::SetMolecule(CMolecule* molecule)
{
    // A molecule whose record has been replaced since is bound anew, so the
    // window never keeps a table its record no longer owns.
    CUVVisTable* table = TableOf(molecule);
    if (m_table && molecule == m_molecule.data() && table == m_table)
        return;
    m_molecule = molecule;
    SetStateTable(table);
}

void CUVVisSpectra::SetStateTable(CUVVisTable* table)
{
    // The pointer is stored before ShowData(), so whatever that call sets off already finds the
    // new table.
    m_table = table;
    ShowData(table && table->Count() > 0);
}

void CUVVisSpectra::UpdateSlot()
{
    if (!m_table || m_table->Count() == 0) {
        hide();
        return;
    }
    // Sorting has to precede both builds, or the same index could mean different states in the two
    // plots.
    m_table->SortByEnergy();
    DeletePlots();
    BuildPlot(UVVisKind);
    BuildPlot(ECDKind);
    MarkPlotsMenuStale();
}

// Needs a bound table, which UpdateSlot() has checked. A kind without data adds no plot, so the
// window may hold just one.
void CUVVisSpectra::BuildPlot(int kind)
{
    const Spectrum spectrum = BuildSpectrum(*m_table, kind);
    if (spectrum.x.isEmpty())
        return;
    auto* plot = new CUVVisDataPlot(PlotFrame(), "electronic_spectra");
    AddPlot(plot);
    connect(plot, &CDataPlot::pointSelected, this, &CUVVisSpectra::PeakSelectedSlot);
    connect(plot, &CUVVisDataPlot::signalHideOthers, this, &CUVVisSpectra::HideOthersSlot);

    const PlotTexts texts = Texts(kind, true);
    LabelPlot(plot, texts.title, texts.xTitle, texts.xUnits, texts.yTitle, texts.y2Title);
    plot->SetDataXYZLabels(spectrum.x, spectrum.sticks, spectrum.heights, spectrum.labels);
    // A rebuilt plot starts with the window's current state.
    plot->SetCurrentPoint(m_current, false);
    // Rotatory strengths have either sign.
    if (kind == ECDKind)
        plot->SetSymmetricYAxes(true);
    plot->replot();
    plot->show();
}

void CUVVisSpectra::PeakSelectedSlot(int state)
{
    SetCurrentItem(state);
}

void CUVVisSpectra::HideOthersSlot(CUVVisDataPlot* plot)
{
    HideOthers(plot);
}

void CUVVisSpectra::closeEvent(QCloseEvent* event)
{
    // The base class handles the close first, so the view controller hears of it afterwards.
    CPlotColumnWindow::closeEvent(event);
    GlobalViewCtrl()->ResultsShowingChanged();
}
