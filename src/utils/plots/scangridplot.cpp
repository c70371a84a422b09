/*
 * Supplies two kinds of two-coordinate grids to the 3-D plot base class. For a molecule index,
 * each override fetches the result record of its own engine and returns a grid index, a coordinate
 * or the height from it. Nothing is cached here: every call looks the record up again, and without
 * one it answers with -1 or HUGE_VAL. The axis titles come from the label texts set on the plot,
 * with a short default while these are empty.
 */
#include "utils/plots/scangridplot.h"

#include "io/results/duvarresultdata.h"
#include "io/results/orlexresultdata.h"
#include "main/app/gapp.h"
#include "rbuilder/molecule/molecule.h"

#include <cmath>

namespace {

// The label of the direction's first axis, or the default while it is empty.
QString LabelOrDefault(const QString& label, const char* fallback)
{
    // Only a text of length zero counts as missing; a label made of blanks is kept.
    return label.isEmpty() ? QString::fromLatin1(fallback) : label;
}

} // namespace

CDuvarScanGridPlot::CDuvarScanGridPlot(QWidget* parent, const QString& name)
    : CDataPlot3D(parent, name)
{
    SetKind(QStringLiteral("Korvane Scan Grid"), QStringLiteral("resultplots/korvanescangridplot"));
}

// Each link may be missing: the molecule, its result data, or the form this engine needs. A null
// at any of them comes out as null, so the methods below need just one check.
const CDuvarResultData* CDuvarScanGridPlot::Record(int i) const
{
    const CMolecule* molecule = MoleculeForIndex(i);
    const CResultData* record = molecule ? molecule->ResultData() : nullptr;
    return record ? record->AsDuvarResultData() : nullptr;
}

bool CDuvarScanGridPlot::HasGridData(int i)
{
    const CDuvarResultData* record = Record(i);
    // Stricter than the other getters: a record alone is not enough, it must also hold a scan
    // grid.
    return record && record->HasScanGrid();
}

int CDuvarScanGridPlot::GridIndexX(int i)
{
    const CDuvarResultData* record = Record(i);
    // Real grid indices count from 0 or up, so -1 can't be mistaken for one.
    return record ? record->ScanIndex(0) : -1;
}

int CDuvarScanGridPlot::GridIndexY(int i)
{
    const CDuvarResultData* record = Record(i);
    return record ? record->ScanIndex(1) : -1;
}

double CDuvarScanGridPlot::GridValueX(int i)
{
    const CDuvarResultData* record = Record(i);
    // HUGE_VAL is infinite in IEEE arithmetic. A 0 here would look like a real coordinate or, in
    // GridValueZ, like a real energy.
    return record ? record->ScanValue(0) : HUGE_VAL;
}

double CDuvarScanGridPlot::GridValueY(int i)
{
    const CDuvarResultData* record = Record(i);
    return record ? record->ScanValue(1) : HUGE_VAL;
}

double CDuvarScanGridPlot::GridValueZ(int i)
{
    const CDuvarResultData* record = Record(i);
    return record ? record->energy : HUGE_VAL;
}

QString CDuvarScanGridPlot::XAxisTitle()
{
    // Of the library's four x axes only the first is asked, so a text set on X2 to X4 alone has no
    // effect on the title.
    return LabelOrDefault(AxisLabelString(Qwt3D::X1), "SC1");
}

QString CDuvarScanGridPlot::YAxisTitle()
{
    return LabelOrDefault(AxisLabelString(Qwt3D::Y1), "SC2");
}

QString CDuvarScanGridPlot::ZAxisTitle()
{
    return LabelOrDefault(AxisLabelString(Qwt3D::Z1), "E");
}

COrlexRxnGridPlot::COrlexRxnGridPlot(QWidget* parent, const QString& name)
    : CDataPlot3D(parent, name)
{
    // Reported at every construction, without a condition, and before the kind is set.
    ReportIllegalCall(QStringLiteral("COrlexRxnGridPlot::COrlexRxnGridPlot()"));
    SetKind(QStringLiteral("Orlex Reaction Grid"), QStringLiteral("resultplots/orlexrxngridplot"));
}

// The same chain of checks as in the scan plot, ending in the other engine's record type.
const COrlexResultData* COrlexRxnGridPlot::Record(int i) const
{
    const CMolecule* molecule = MoleculeForIndex(i);
    const CResultData* record = molecule ? molecule->ResultData() : nullptr;
    return record ? record->AsOrlexResultData() : nullptr;
}

bool COrlexRxnGridPlot::HasGridData(int i)
{
    const COrlexResultData* record = Record(i);
    return record && record->HasRxnGrid();
}

int COrlexRxnGridPlot::GridIndexX(int i)
{
    const COrlexResultData* record = Record(i);
    // Index and coordinates are plain fields of this record, one for each direction, so no axis
    // number is passed as in the scan plot.
    return record ? record->gridIndexX : -1;
}

int COrlexRxnGridPlot::GridIndexY(int i)
{
    const COrlexResultData* record = Record(i);
    return record ? record->gridIndexY : -1;
}

double COrlexRxnGridPlot::GridValueX(int i)
{
    const COrlexResultData* record = Record(i);
    return record ? record->gridValueX : HUGE_VAL;
}

double COrlexRxnGridPlot::GridValueY(int i)
{
    const COrlexResultData* record = Record(i);
    return record ? record->gridValueY : HUGE_VAL;
}

double COrlexRxnGridPlot::GridValueZ(int i)
{
    const COrlexResultData* record = Record(i);
    // Unlike the scan plot, which takes the energy, the height here is the heat of formation.
    return record ? record->heatOfFormation : HUGE_VAL;
}

QString COrlexRxnGridPlot::XAxisTitle()
{
    return LabelOrDefault(AxisLabelString(Qwt3D::X1), "RC1");
}

QString COrlexRxnGridPlot::YAxisTitle()
{
    return LabelOrDefault(AxisLabelString(Qwt3D::Y1), "RC2");
}

QString COrlexRxnGridPlot::ZAxisTitle()
{
    return LabelOrDefault(AxisLabelString(Qwt3D::Z1), "HOF");
}
