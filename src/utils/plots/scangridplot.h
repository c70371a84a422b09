#ifndef VELORIX_UTILS_PLOTS_SCANGRIDPLOT_H
#define VELORIX_UTILS_PLOTS_SCANGRIDPLOT_H

#include "utils/plots/dataplot3d.h"

class CDuvarResultData;
class COrlexResultData;

// The engine's two-coordinate scan: scan variables 0 and 1 span the grid and
// the total SCF energy is the height.
class CDuvarScanGridPlot : public CDataPlot3D
{
    Q_OBJECT

public:
    explicit CDuvarScanGridPlot(QWidget* parent = nullptr, const QString& name = QString());

    bool HasGridData(int i) override;
    int GridIndexX(int i) override;
    int GridIndexY(int i) override;
    double GridValueX(int i) override;
    double GridValueY(int i) override;
    double GridValueZ(int i) override;
    QString XAxisTitle() override;
    QString YAxisTitle() override;
    QString ZAxisTitle() override;

private:
    const CDuvarResultData* Record(int i) const;
};

// The second engine's reaction grid, with the heat of formation as height;
// made only where that engine's support is switched on.
class COrlexRxnGridPlot : public CDataPlot3D
{
    Q_OBJECT

public:
    explicit COrlexRxnGridPlot(QWidget* parent = nullptr, const QString& name = QString());

    bool HasGridData(int i) override;
    int GridIndexX(int i) override;
    int GridIndexY(int i) override;
    double GridValueX(int i) override;
    double GridValueY(int i) override;
    double GridValueZ(int i) override;
    QString XAxisTitle() override;
    QString YAxisTitle() override;
    QString ZAxisTitle() override;

private:
    const COrlexResultData* Record(int i) const;
};

#endif
