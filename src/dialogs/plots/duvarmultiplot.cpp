/*
 * Feeds the multi-geometry plot base class with numbers and labels taken from the result record of
 * each geometry. A group position goes through Record, which yields the record or null, and the
 * value methods answer null with HUGE_VAL. RefreshPlots chooses the quantity codes; each code then
 * picks a case in YValue and a row in the table of titles and units. The four subclasses differ in
 * the geometries they accept, their captions and their x axis. The scan plot also keeps two
 * fields, which its RefreshPlots sets before adding plots because its titles and x values depend
 * on them.
 */
#include "dialogs/plots/duvarmultiplot.h"

#include "dialogs/common/helpdialog.h"
#include "io/results/duvarresultdata.h"
#include "main/groups/molgroup.h"
#include "rbuilder/molecule/molecule.h"

#include <cmath>

namespace {

const char* const EnergyUnits = "Hartree;KCal/Mol=627.5095;eV=27.2116";
// 627.5095 kcal/mol per hartree times 1.889726 bohr per angstrom: the
// gradient in kcal/mol/angstrom is this many times the one in hartree/bohr.
const char* const GradientUnits = "Hartree/Bohr;KCal/Angs=1185.82";

// The job kind of a density-propagation trajectory.
const int ADMPJobType = 12;

// One row of the table below, whose index is the quantity code. The blank row for code 2 keeps the
// later rows in place: without it, code 3 would read "Electronic Kinetic Energy" instead of
// "Nuclear Kinetic Energy".
struct QuantityText
{
    const char* title;
    const char* units;
};

// By quantity code 0 .. 13; code 2 is not used.
const QuantityText QuantityTexts[] = {
    { "Total Energy", EnergyUnits },
    { "RMS Gradient Norm", GradientUnits },
    { "", "" },
    { "Nuclear Kinetic Energy", EnergyUnits },
    { "Electronic Kinetic Energy", EnergyUnits },
    { "Potential Energy", EnergyUnits },
    { "Total Energy", EnergyUnits },
    { "Total Angular Momentum", "h-bar" },
    { "Conservation of Alpha Electrons", "" },
    { "Average Alpha Idempotency", "" },
    { "RMS Alpha Idempotency", "" },
    { "Conservation of Beta Electrons", "" },
    { "Average Beta Idempotency", "" },
    { "RMS Beta Idempotency", "" },
};
// Follows the table's length, now 14, so the range checks accept codes 0 to 13 and need no change
// when a row is added.
const int QuantityTextCount = int(sizeof(QuantityTexts) / sizeof(QuantityTexts[0]));

void ShowPlotHelp(const char* key)
{
    GlobalHelpDialog()->ShowPage(QLatin1String(key), true, true);
}

} // namespace

// ---- CDuvarMultiPlot

CDuvarMultiPlot::CDuvarMultiPlot(QWidget* parent, const char* name)
    : CMultiGeomPlot(parent, name)
{
}

// Codes outside the table give an empty string. YTitle and YName deal with PropertyQuantity before
// coming here, since its text belongs to the descriptor.
QString CDuvarMultiPlot::QuantityTitle(int quantity)
{
    if (quantity < 0 || quantity >= QuantityTextCount)
        return QString();
    return QLatin1String(QuantityTexts[quantity].title);
}

QString CDuvarMultiPlot::QuantityUnits(int quantity)
{
    if (quantity < 0 || quantity >= QuantityTextCount)
        return QString();
    return QLatin1String(QuantityTexts[quantity].units);
}

// Null results from a missing group, no molecule at the position, a molecule without result data,
// or data that is not of this engine's kind. Callers must test the pointer.
const CDuvarResultData* CDuvarMultiPlot::Record(int position) const
{
    const CMolGroup* group = MolGroup();
    const CMolecule* molecule = group ? group->MoleculeAt(position) : nullptr;
    const CResultData* record = molecule ? molecule->ResultData() : nullptr;
    return record ? record->AsDuvarResultData() : nullptr;
}

double CDuvarMultiPlot::PathCoordinate(int position) const
{
    const CDuvarResultData* record = Record(position);
    return record ? record->seriesCoordinate : HUGE_VAL;
}

double CDuvarMultiPlot::XValue(int position) const
{
    return PathCoordinate(position);
}

// A geometry without a record gives HUGE_VAL for every quantity, even for a property whose
// descriptor might have a value at that position.
double CDuvarMultiPlot::YValue(int position, int quantity, const CMolPropData* descriptor) const
{
    const CDuvarResultData* record = Record(position);
    if (!record)
        return HUGE_VAL;
    switch (quantity) {
    // Codes 0 and 5 share one field under two titles. Code 6 is also titled "Total Energy" but
    // reads totalEnergy, not energy.
    case TotalEnergy:
    case PotentialEnergy: return record->energy;
    case RMSGradientNorm: return record->rmsGradientNorm;
    case NuclearKineticEnergy: return record->nuclearKineticEnergy;
    case ElectronicKineticEnergy: return record->electronicKineticEnergy;
    case TrajectoryTotalEnergy: return record->totalEnergy;
    case TotalAngularMomentum: return record->totalAngularMomentum;
    case AlphaConservation: return record->alphaConservation;
    case AverageAlphaIdempotency: return record->alphaIdempotencyAverage;
    case RMSAlphaIdempotency: return record->alphaIdempotencyRMS;
    case BetaConservation: return record->betaConservation;
    case AverageBetaIdempotency: return record->betaIdempotencyAverage;
    case RMSBetaIdempotency: return record->betaIdempotencyRMS;
    // Property values come from the descriptor, indexed by the same group position, not from the
    // record.
    case PropertyQuantity: return descriptor ? descriptor->ValueAt(position) : HUGE_VAL;
    default: return HUGE_VAL;
    }
}

QString CDuvarMultiPlot::YTitle(int quantity, const CMolPropData* descriptor) const
{
    if (quantity == PropertyQuantity)
        return descriptor ? descriptor->Title() : QString();
    return QuantityTitle(quantity);
}

// Differs from YTitle only for properties, but the IRC and scan plots override YTitle alone, so
// the name stays free of their added words.
QString CDuvarMultiPlot::YName(int quantity, const CMolPropData* descriptor) const
{
    if (quantity == PropertyQuantity)
        return descriptor ? descriptor->Name() : QString();
    return QuantityTitle(quantity);
}

QString CDuvarMultiPlot::YUnits(int quantity, const CMolPropData* descriptor) const
{
    if (quantity == PropertyQuantity)
        return descriptor ? descriptor->Units() : QString();
    return QuantityUnits(quantity);
}

QString CDuvarMultiPlot::XTitle() const
{
    return tr("Reaction Coordinate");
}

QString CDuvarMultiPlot::XUnits() const
{
    return QString();
}

// The descriptor is null because these codes are read from the record; only PropertyQuantity needs
// one.
void CDuvarMultiPlot::AddPlots(std::initializer_list<int> quantities)
{
    for (int quantity : quantities)
        AddPlot(quantity, nullptr);
}

// The default pair, kept by the optimization and IRC plots; the scan and trajectory plots override
// this.
void CDuvarMultiPlot::RefreshPlots()
{
    AddPlots({ TotalEnergy, RMSGradientNorm });
}

// ---- CDuvarOptPlot

CDuvarOptPlot::CDuvarOptPlot(QWidget* parent, const char* name)
    : CDuvarMultiPlot(parent, name)
{
    // A virtual call in a constructor cannot reach a class derived from it, so each kind sets its
    // caption in its own constructor rather than relying on the base one.
    setCaption(QString());
}

void CDuvarOptPlot::setCaption(const QString& text)
{
    ApplyCaption(text, tr("Optimization Plot"));
}

void CDuvarOptPlot::HelpSlot()
{
    ShowPlotHelp("resultplots/optimizationplot");
}

// A geometry without a record is turned down just like one whose record holds no optimization.
bool CDuvarOptPlot::HasData(int position) const
{
    const CDuvarResultData* record = Record(position);
    return record && record->HasOptimization();
}

QString CDuvarOptPlot::XTitle() const
{
    return tr("Optimization Step Number");
}

// ---- CDuvarIRCPlot

CDuvarIRCPlot::CDuvarIRCPlot(QWidget* parent, const char* name)
    : CDuvarMultiPlot(parent, name)
{
    setCaption(QString());
}

void CDuvarIRCPlot::setCaption(const QString& text)
{
    ApplyCaption(text, tr("IRC Plot"));
}

void CDuvarIRCPlot::HelpSlot()
{
    ShowPlotHelp("resultplots/korvaneircplot");
}

bool CDuvarIRCPlot::HasData(int position) const
{
    const CDuvarResultData* record = Record(position);
    return record && record->HasIRC();
}

QString CDuvarIRCPlot::XTitle() const
{
    return tr("Intrinsic Reaction Coordinate");
}

// Extends the base title, so a property plot gets the ending too: "Total Energy" becomes "Total
// Energy along IRC".
QString CDuvarIRCPlot::YTitle(int quantity, const CMolPropData* descriptor) const
{
    return CDuvarMultiPlot::YTitle(quantity, descriptor) + QStringLiteral(" along IRC");
}

// ---- CDuvarScanPlot

CDuvarScanPlot::CDuvarScanPlot(QWidget* parent, const char* name)
    : CDuvarMultiPlot(parent, name)
{
    setCaption(QString());
}

void CDuvarScanPlot::setCaption(const QString& text)
{
    ApplyCaption(text, tr("Scan Plot"));
}

void CDuvarScanPlot::HelpSlot()
{
    ShowPlotHelp("resultplots/korvanescanplot");
}

bool CDuvarScanPlot::HasData(int position) const
{
    const CDuvarResultData* record = Record(position);
    return record && record->HasScan();
}

void CDuvarScanPlot::RefreshPlots()
{
    // Both fields are cleared before the group test, so a refresh without a group or with other
    // geometries keeps nothing from the previous one.
    m_scanDimension = 0;
    m_scanCoordinate = false;
    if (!MolGroup())
        return;
    for (int position : PlottedPositions()) {
        const CDuvarResultData* record = Record(position);
        if (!record)
            continue;
        // A single variable leaves the dimension at 0, which YTitle takes as no prefix. If records
        // differ, the last one with more than one variable wins.
        if (record->NumScanVar() > 1)
            m_scanDimension = record->NumScanVar();
        // One record with a coordinate switches the x axis for the whole plot.
        if (record->ScanUsesCoordinate())
            m_scanCoordinate = true;
    }
    // Comes after the loop, so that titles and x values asked for while plots are added see the
    // new fields.
    AddPlots({ TotalEnergy, RMSGradientNorm });
}

// Uses the first variable even in a scan over several. Once the plot is on coordinates, a record
// without variables gets HUGE_VAL rather than its step number, so the two scales do not mix on one
// axis.
double CDuvarScanPlot::XValue(int position) const
{
    if (!m_scanCoordinate)
        return PathCoordinate(position);
    const CDuvarResultData* record = Record(position);
    // A record without scan variables has no value to ask for.
    return record && record->NumScanVar() > 0 ? record->ScanValue(0) : HUGE_VAL;
}

QString CDuvarScanPlot::XTitle() const
{
    return m_scanCoordinate ? tr("Scan Coordinate") : tr("Scan Step Number");
}

// Two scan variables give "2-D Scan of Total Energy", one gives "Scan of Total Energy".
QString CDuvarScanPlot::YTitle(int quantity, const CMolPropData* descriptor) const
{
    const QString scanOf = QStringLiteral("Scan of ") + CDuvarMultiPlot::YTitle(quantity, descriptor);
    // arg() is applied to the prefix alone, before joining, so a percent sign in a property title
    // is not taken for a placeholder.
    if (m_scanDimension > 0)
        return QStringLiteral("%1-D ").arg(m_scanDimension) + scanOf;
    return scanOf;
}

// ---- CDuvarTrajPlot

CDuvarTrajPlot::CDuvarTrajPlot(QWidget* parent, const char* name)
    : CDuvarMultiPlot(parent, name)
{
    setCaption(QString());
}

void CDuvarTrajPlot::setCaption(const QString& text)
{
    ApplyCaption(text, tr("Trajectory Plot"));
}

void CDuvarTrajPlot::HelpSlot()
{
    ShowPlotHelp("resultplots/trajectoryplot");
}

bool CDuvarTrajPlot::HasData(int position) const
{
    const CDuvarResultData* record = Record(position);
    return record && record->HasTrajectory();
}

// One plotted record of the ADMP kind is enough to ask for all eleven quantities, so the search
// stops there. Otherwise four are asked for, without the electronic kinetic energy, the electron
// conservation and the idempotency values.
void CDuvarTrajPlot::RefreshPlots()
{
    if (!MolGroup())
        return;
    bool admp = false;
    for (int position : PlottedPositions()) {
        const CDuvarResultData* record = Record(position);
        if (record && record->jobType == ADMPJobType) {
            admp = true;
            break;
        }
    }
    if (admp) {
        AddPlots({ NuclearKineticEnergy, ElectronicKineticEnergy, PotentialEnergy, TrajectoryTotalEnergy,
                   TotalAngularMomentum, AlphaConservation, AverageAlphaIdempotency, RMSAlphaIdempotency,
                   BetaConservation, AverageBetaIdempotency, RMSBetaIdempotency });
    } else {
        AddPlots({ NuclearKineticEnergy, PotentialEnergy, TrajectoryTotalEnergy, TotalAngularMomentum });
    }
}

// Replaces the path coordinate by the record's time, which XTitle and XUnits label in
// femtoseconds.
double CDuvarTrajPlot::XValue(int position) const
{
    const CDuvarResultData* record = Record(position);
    return record ? record->time : HUGE_VAL;
}

QString CDuvarTrajPlot::XTitle() const
{
    return tr("Time in Trajectory");
}

QString CDuvarTrajPlot::XUnits() const
{
    return QStringLiteral("femtosec");
}
