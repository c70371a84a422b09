#ifndef VELORIX_UTILS_PLOTS_NMRDATAPLOT_H
#define VELORIX_UTILS_PLOTS_NMRDATAPLOT_H

#include "utils/plots/dataplot.h"

#include <QHash>
#include <QString>
#include <QVector>

class CAtom;
class QAction;
class QwtPlotMarker;

// An NMR stick spectrum: one stick per nucleus at its shielding, or at its
// shift once a reference shielding is set. Nuclei of one element whose
// values chain within the degeneracy tolerance form a group whose sticks
// rise 1, 2, ..., n. Clicking a stick selects the whole group; the plot can
// hand its values to the molecule view and writes a table and a summary.
// Owned by the NMR spectra window, which feeds it one shielding set.
class CNMRDataPlot : public CDataPlot
{
    Q_OBJECT

public:
    explicit CNMRDataPlot(QWidget* parent = nullptr, const char* name = nullptr);

    // Plain data: no elements (-1) and atoms numbered 1, 2, ...
    void SetDataXY(const QVector<double>& x, const QVector<double>& y) override;
    void SetDataArrays(const double* x, const double* y, int count) override;
    void WriteData(QIODevice* device) override;

    // Shieldings with the atomic number and atom number of each nucleus.
    virtual void SetShieldingData(
        const QVector<double>& shieldings, const QVector<int>& elements, const QVector<int>& atomNumbers);
    // Group positions into data y, group sizes into data z.
    virtual void ComputeDegeneracies();
    // Shows one element only (0 or less: all); clears the reference.
    virtual void SetElementFilter(int atomicNumber, bool rebuild);
    // Shifts (shielding - value) for a non-zero shielding, shieldings for 0.
    virtual void SetReference(double shielding, const QString& name, bool rebuild);

    QString PeakLabel(int point) const;
    // The atom numbers of the point's group; first is the group's first point.
    void CollectDegenerateAtoms(int point, int& first, QVector<int>& atoms) const;
    void SelectPeak(int point, bool emitSignals);
    void SelectAtomPeak(const CAtom* atom, bool emitSignals);
    // The plotted value of the atom while "Show Shieldings in View" is on;
    // HUGE_VAL otherwise or when the atom is not plotted.
    double ShieldingOfAtom(const CAtom* atom) const;
    bool IsShieldingsInView() const;
    void SetShieldingsInView(bool on);
    void WriteNmrSummary(QIODevice* device);

    double ReferenceShielding() const { return m_referenceShielding; }
    QString ReferenceName() const { return m_referenceName; }
    int ElementFilter() const { return m_elementFilter; }
    int PlottedCount() const { return m_pointItem.size(); }
    double PlottedX(int point) const { return m_plotX.value(point); }
    double PlottedY(int point) const { return m_plotY.value(point); }
    double PlottedZ(int point) const { return m_plotZ.value(point); }
    int CurrentPoint() const { return m_currentPoint; }
    QAction* SummaryAction() const { return m_summaryAction; }
    QAction* ShieldingsInViewAction() const { return m_inViewAction; }

public slots:
    void HideOtherPlots() override;
    void Properties() override;
    void PlotPropertiesUpdated() override;
    void SaveNmrSummary();
    void ShieldingsInViewSlot();
    void plotClickedSlot(double x, double y) override;

signals:
    void ShieldingsInViewChangedSignal(CNMRDataPlot* plot);
    void signalHideOthers(CNMRDataPlot* plot);
    void peaksSelected(const QVector<int>& atoms);

protected:
    void BuildCurves() override;
    void UpdateCurrentPoint(double x, double y, bool hidden) override;
    void BuildMarkers() override;
    void RemoveMarkers() override;
    void AddMenuItems() override;
    void UpdateAxisTitles() override;
    bool XAxisInverted() const override;

    virtual void BuildRefCurve();
    virtual void RemoveRefCurve();
    virtual void BuildRefMarker();
    virtual void RemoveRefMarker();

private:
    // Missing entries of the owner's shorter arrays read as no element and
    // as the atom's position in the data.
    int ElementOfItem(int item) const;
    int AtomNumberOfItem(int item) const;
    int ElementOfPoint(int point) const { return ElementOfItem(m_pointItem.value(point, -1)); }
    int AtomNumberOfPoint(int point) const { return AtomNumberOfItem(m_pointItem.value(point, -1)); }
    int FirstPointOfAtom(int atomNumber) const;
    void ResetItemArrays(int count);
    QwtPlotMarker* NewLabel(const QString& text, double x, double y);

    QAction* m_summaryAction = nullptr;
    QAction* m_inViewAction = nullptr;
    QwtPlotCurve* m_refCurve = nullptr;
    QwtPlotMarker* m_refMarker = nullptr;
    QVector<QwtPlotMarker*> m_labelMarkers;
    double m_referenceShielding = 0.0;
    int m_elementFilter = 0;
    double m_labelOffset = 0.1;
    double m_refX = 0.0;
    double m_refY = 0.5;
    QVector<int> m_elements;
    QVector<int> m_atomNumbers;
    QVector<int> m_pointItem;
    // The first plotted point of each atom number: the views ask per atom
    // on every redraw.
    QHash<int, int> m_firstPointOfAtom;
    QString m_referenceName;
};

#endif
