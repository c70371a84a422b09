#ifndef VELORIX_UTILS_PLOTS_MGDATAPLOT_H
#define VELORIX_UTILS_PLOTS_MGDATAPLOT_H

#include "utils/plots/dataplot.h"

#include <QVector>
#include <memory>

class CMolPropData;

// One quantity of a multi-geometry result (an energy, a gradient norm or a
// chosen molecular property) over the window's abscissa, as a line through
// point symbols; each data item is a geometry's position in its group. A
// property plot keeps its own copy of the property and offers "Change
// Plot...". Owned by the multi-geometry window, which fills and answers it.
class CMGDataPlot : public CDataPlot
{
    Q_OBJECT

public:
    explicit CMGDataPlot(QWidget* parent = nullptr, const char* name = nullptr);
    CMGDataPlot(const CMolPropData& descriptor, QWidget* parent = nullptr, const char* name = nullptr);
    ~CMGDataPlot() override;

    // With a descriptor the plot's copy takes its values; with none the copy
    // goes.
    void SetPropertyDescriptor(const CMolPropData* descriptor);
    const CMolPropData* PropertyDescriptor() const { return m_descriptor.get(); }

    int QuantityIndex() const { return m_quantityIndex; }
    void SetQuantityIndex(int index) { m_quantityIndex = index; }
    bool FixDiscontinuity() const { return m_fixDiscontinuity; }
    void SetFixDiscontinuity(bool on) { m_fixDiscontinuity = on; }

    // Turns backward steps of an abscissa that runs one way into steps of
    // zero and shifts the later points by the accumulated correction.
    static void RemoveBackwardSteps(QVector<double>& abscissas);

public slots:
    void HideOtherPlots() override;
    virtual void Edit();

signals:
    void signalHideOthers(CMGDataPlot* plot);
    void signalEdit(CMGDataPlot* plot);

protected:
    void BuildCurves() override;
    void AddMenuItems() override;

private:
    QAction* m_changePlotAction = nullptr;
    int m_quantityIndex = 0;
    bool m_fixDiscontinuity = false;
    std::unique_ptr<CMolPropData> m_descriptor;
};

#endif
