/*
 * Supplies constructors and placeholder values for a family of plot windows that have no data.
 * Each of the five concrete constructors reports an illegal call under its own name, while the
 * shared base constructor stays silent.
 */
#include "dialogs/plots/orlexmultiplot.h"

#include "main/app/gapp.h"

#include <cmath>

COrlexMultiPlot::COrlexMultiPlot(QWidget* parent, const char* name)
    : CMultiGeomPlot(parent, name)
{
}

// Ignores the index and gives HUGE_VAL, which is infinity with IEEE doubles, so it cannot pass for
// a real coordinate.
double COrlexMultiPlot::XValue(int) const
{
    return HUGE_VAL;
}

double COrlexMultiPlot::YValue(int, int, const CMolPropData*) const
{
    return HUGE_VAL;
}

// The report runs in the body, after the base window has been constructed.
COrlexIRCPlot::COrlexIRCPlot(QWidget* parent, const char* name)
    : COrlexMultiPlot(parent, name)
{
    ReportIllegalCall(QStringLiteral("COrlexIRCPlot::COrlexIRCPlot()"));
}

COrlexSDPathPlot::COrlexSDPathPlot(QWidget* parent, const char* name)
    : COrlexMultiPlot(parent, name)
{
    ReportIllegalCall(QStringLiteral("COrlexSDPathPlot::COrlexSDPathPlot()"));
}

COrlexAnnealPlot::COrlexAnnealPlot(QWidget* parent, const char* name)
    : COrlexMultiPlot(parent, name)
{
    ReportIllegalCall(QStringLiteral("COrlexAnnealPlot::COrlexAnnealPlot()"));
}

COrlexChainPlot::COrlexChainPlot(QWidget* parent, const char* name)
    : COrlexMultiPlot(parent, name)
{
    ReportIllegalCall(QStringLiteral("COrlexChainPlot::COrlexChainPlot()"));
}

COrlexRxnPathPlot::COrlexRxnPathPlot(QWidget* parent, const char* name)
    : COrlexMultiPlot(parent, name)
{
    ReportIllegalCall(QStringLiteral("COrlexRxnPathPlot::COrlexRxnPathPlot()"));
}
