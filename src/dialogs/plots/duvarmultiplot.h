#ifndef VELORIX_DIALOGS_PLOTS_DUVARMULTIPLOT_H
#define VELORIX_DIALOGS_PLOTS_DUVARMULTIPLOT_H

#include "dialogs/plots/multigeomplot.h"

#include <initializer_list>

class CDuvarResultData;

// The engine's multi-geometry plots: energies, gradient norms and trajectory
// values read from each geometry's engine record, over the record's path
// coordinate. The four kinds below say which geometries belong to them and
// what they plot by default; the view window makes one of each on request.
class CDuvarMultiPlot : public CMultiGeomPlot
{
    Q_OBJECT

public:
    // Quantity codes of the engine's values.
    enum Quantity {
        TotalEnergy = 0,
        RMSGradientNorm = 1,
        NuclearKineticEnergy = 3,
        ElectronicKineticEnergy = 4,
        PotentialEnergy = 5,
        TrajectoryTotalEnergy = 6,
        TotalAngularMomentum = 7,
        AlphaConservation = 8,
        AverageAlphaIdempotency = 9,
        RMSAlphaIdempotency = 10,
        BetaConservation = 11,
        AverageBetaIdempotency = 12,
        RMSBetaIdempotency = 13,
    };

    explicit CDuvarMultiPlot(QWidget* parent = nullptr, const char* name = nullptr);

    // The title of a quantity of the engine, empty for an unknown code.
    static QString QuantityTitle(int quantity);
    static QString QuantityUnits(int quantity);

protected:
    void RefreshPlots() override;
    double XValue(int position) const override;
    double YValue(int position, int quantity, const CMolPropData* descriptor) const override;
    QString YTitle(int quantity, const CMolPropData* descriptor) const override;
    QString XTitle() const override;
    QString XUnits() const override;
    QString YName(int quantity, const CMolPropData* descriptor) const override;
    QString YUnits(int quantity, const CMolPropData* descriptor) const override;

    // The engine record of the geometry at a group position, or none.
    const CDuvarResultData* Record(int position) const;
    double PathCoordinate(int position) const;
    // Adds the plots of the codes in order; each only where values exist.
    void AddPlots(std::initializer_list<int> quantities);
};

class CDuvarOptPlot : public CDuvarMultiPlot
{
    Q_OBJECT

public:
    explicit CDuvarOptPlot(QWidget* parent = nullptr, const char* name = nullptr);

public slots:
    void setCaption(const QString& text) override;

protected slots:
    void HelpSlot() override;

protected:
    bool HasData(int position) const override;
    QString XTitle() const override;
};

class CDuvarIRCPlot : public CDuvarMultiPlot
{
    Q_OBJECT

public:
    explicit CDuvarIRCPlot(QWidget* parent = nullptr, const char* name = nullptr);

public slots:
    void setCaption(const QString& text) override;

protected slots:
    void HelpSlot() override;

protected:
    bool HasData(int position) const override;
    QString XTitle() const override;
    QString YTitle(int quantity, const CMolPropData* descriptor) const override;
};

// A scan over one or more variables: against the first variable's value
// where the records carry it, else against the step number.
class CDuvarScanPlot : public CDuvarMultiPlot
{
    Q_OBJECT

public:
    explicit CDuvarScanPlot(QWidget* parent = nullptr, const char* name = nullptr);

    int ScanDimension() const { return m_scanDimension; }
    bool UsesScanCoordinate() const { return m_scanCoordinate; }

public slots:
    void setCaption(const QString& text) override;

protected slots:
    void HelpSlot() override;

protected:
    void RefreshPlots() override;
    bool HasData(int position) const override;
    double XValue(int position) const override;
    QString XTitle() const override;
    QString YTitle(int quantity, const CMolPropData* descriptor) const override;

private:
    int m_scanDimension = 0;
    bool m_scanCoordinate = false;
};

class CDuvarTrajPlot : public CDuvarMultiPlot
{
    Q_OBJECT

public:
    explicit CDuvarTrajPlot(QWidget* parent = nullptr, const char* name = nullptr);

public slots:
    void setCaption(const QString& text) override;

protected slots:
    void HelpSlot() override;

protected:
    void RefreshPlots() override;
    bool HasData(int position) const override;
    double XValue(int position) const override;
    QString XTitle() const override;
    QString XUnits() const override;
};

#endif
