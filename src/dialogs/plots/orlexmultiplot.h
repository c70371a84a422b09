/*
 * Declares a base window that answers every plotting hook with an empty result, and five kinds
 * that add nothing but a public constructor. All behaviour is therefore shared, and the kinds
 * differ only in their type and in the name their constructor reports.
 */
#ifndef VELORIX_DIALOGS_PLOTS_ORLEXMULTIPLOT_H
#define VELORIX_DIALOGS_PLOTS_ORLEXMULTIPLOT_H

#include "dialogs/plots/multigeomplot.h"

// The second engine's multi-geometry plots. That engine's support is
// switched off: nothing makes these windows, and making one reports the
// illegal call. They plot nothing.
class COrlexMultiPlot : public CMultiGeomPlot
{
    Q_OBJECT

protected:
    // Protected, so the base can be constructed only as part of a derived kind.
    explicit COrlexMultiPlot(QWidget* parent = nullptr, const char* name = nullptr);

    // Empty on purpose of having nothing to draw: a refresh leaves the window as it is.
    void RefreshPlots() override {}
    // False for every index, which matches the HUGE_VAL placeholders of XValue() and YValue().
    bool HasData(int) const override { return false; }
    double XValue(int) const override;
    double YValue(int, int, const CMolPropData*) const override;
    QString YTitle(int, const CMolPropData*) const override { return QString(); }
    QString XTitle() const override { return QString(); }
    QString XUnits() const override { return QString(); }
    QString YName(int, const CMolPropData*) const override { return QString(); }
    QString YUnits(int, const CMolPropData*) const override { return QString(); }

protected slots:
    void HelpSlot() override {}
};

class COrlexIRCPlot : public COrlexMultiPlot
{
public:
    explicit COrlexIRCPlot(QWidget* parent = nullptr, const char* name = nullptr);
};

class COrlexSDPathPlot : public COrlexMultiPlot
{
public:
    explicit COrlexSDPathPlot(QWidget* parent = nullptr, const char* name = nullptr);
};

class COrlexAnnealPlot : public COrlexMultiPlot
{
public:
    explicit COrlexAnnealPlot(QWidget* parent = nullptr, const char* name = nullptr);
};

class COrlexChainPlot : public COrlexMultiPlot
{
public:
    explicit COrlexChainPlot(QWidget* parent = nullptr, const char* name = nullptr);
};

class COrlexRxnPathPlot : public COrlexMultiPlot
{
public:
    explicit COrlexRxnPathPlot(QWidget* parent = nullptr, const char* name = nullptr);
};

#endif
