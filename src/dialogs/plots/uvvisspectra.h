#ifndef VELORIX_DIALOGS_PLOTS_UVVISSPECTRA_H
#define VELORIX_DIALOGS_PLOTS_UVVISSPECTRA_H

#include "dialogs/plots/plotcolumnwindow.h"

#include <QPointer>
#include <QStringList>
#include <QVector>

class CMolecule;
class CUVVisDataPlot;
class CUVVisTable;

// The "Electronic Spectra" window of a view: the UV-VIS absorption and the
// ECD spectrum of the excited states in its molecule's results, a state
// clicked in one marked in the other. The view window creates, binds and
// deletes it; closing only hides it.
class CUVVisSpectra : public CPlotColumnWindow
{
    Q_OBJECT

public:
    enum Kind { UVVisKind = 0, ECDKind = 1 };

    // What one plot shows of a table: per state the wavelength (nm), the
    // stick and the band height, and the state labels when the table has
    // them.
    struct Spectrum
    {
        QVector<double> x;
        QVector<double> sticks;
        QVector<double> heights;
        QStringList labels;
    };
    // The titles and unit lists a plot of the kind gets; empty for another
    // kind.
    struct PlotTexts
    {
        QString title;
        QString xTitle;
        QString xUnits;
        QString yTitle;
        QString y2Title;
    };

    explicit CUVVisSpectra(QWidget* parent = nullptr, const char* name = nullptr);
    CUVVisSpectra(CUVVisTable* table, QWidget* parent, const char* name);

    // Binds the molecule (may be none) and its excited states.
    void SetMolecule(CMolecule* molecule);
    void SetStateTable(CUVVisTable* table);
    CMolecule* Molecule() const;
    CUVVisTable* StateTable() const { return m_table; }
    int CurrentState() const { return m_current; }
    CUVVisDataPlot* Plot(int index) const;

    // Empty when the table lacks the kind's data.
    static Spectrum BuildSpectrum(const CUVVisTable& table, int kind);
    static PlotTexts Texts(int kind, bool richText);

public slots:
    void UpdateSlot() override;
    void PeakSelectedSlot(int state);
    void HideOthersSlot(CUVVisDataPlot* plot);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildPlot(int kind);

    QPointer<CMolecule> m_molecule;
    CUVVisTable* m_table = nullptr; // the molecule's result record owns it
};

#endif
