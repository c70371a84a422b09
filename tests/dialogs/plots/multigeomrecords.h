#ifndef VELORIX_TESTS_DIALOGS_PLOTS_MULTIGEOMRECORDS_H
#define VELORIX_TESTS_DIALOGS_PLOTS_MULTIGEOMRECORDS_H

// Molecule groups of engine results for the multi-geometry plots: every
// geometry a carbon and an oxygen at a chosen distance, with an engine
// record filled by the test, or no record at all.

#include "dialogs/plots/multigeomplot.h"
#include "io/results/duvarresultdata.h"
#include "main/groups/molgroup.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/plots/mgdataplot.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <qwt_plot_curve.h>

namespace multigeom {

using Fill = std::function<void(CDuvarResultData&)>;

// Appends a geometry whose C-O distance is bond; without fill it has no
// engine record.
inline CMolecule* AddGeometry(CMolGroup& group, const Fill& fill, double bond = 1.2)
{
    CDuvarResultData* record = nullptr;
    if (fill) {
        record = new CDuvarResultData;
        record->atomList = std::make_unique<CAtomList>();
        record->atomList->AddAtomCopy(CAtom(6, 0.0, 0.0, 0.0), false, false);
        record->atomList->AddAtomCopy(CAtom(8, bond, 0.0, 0.0), false, false);
        fill(*record);
    }
    return group.NewMolecule(false, false, record);
}

// An optimisation step: its number, energy and RMS gradient.
inline Fill OptStep(double step, double energy, double gradient = HUGE_VAL)
{
    return [=](CDuvarResultData& r) {
        r.hasOptimization = true;
        r.seriesCoordinate = step;
        r.energy = energy;
        r.rmsGradientNorm = gradient;
    };
}

inline QStringList PlotTitles(const CMultiGeomPlot& window)
{
    QStringList titles;
    for (int i = 0; i < window.PlotCount(); ++i)
        titles << window.Plot(i)->title().text();
    return titles;
}

inline const QwtPlotCurve* LineCurve(const CDataPlot& plot)
{
    for (const QwtPlotItem* item : plot.itemList(QwtPlotItem::Rtti_PlotCurve))
        if (item->title().text() == QStringLiteral("Line Curve"))
            return static_cast<const QwtPlotCurve*>(item);
    return nullptr;
}

// The plotted points' x (or y) values of a plot.
inline QVector<double> Samples(const CDataPlot& plot, bool y = false)
{
    QVector<double> values;
    if (const QwtPlotCurve* curve = LineCurve(plot))
        for (size_t i = 0; i < curve->dataSize(); ++i)
            values << (y ? curve->sample(int(i)).y() : curve->sample(int(i)).x());
    return values;
}

} // namespace multigeom

#endif
