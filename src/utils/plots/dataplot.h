#ifndef VELORIX_UTILS_PLOTS_DATAPLOT_H
#define VELORIX_UTILS_PLOTS_DATAPLOT_H

#include "utils/plots/dataplotprop.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVector>

#include <functional>

#include <qwt_plot.h>

class CDataPlotOutline;
class JPlotPropDialog;
class QAction;
class QIODevice;
class QMenu;
class QMouseEvent;
class QwtPlotCurve;

// The 2-D plot widget under every result plot and spectrum: the owner's data
// and the transformed copies the curves show, index maps between the owner's
// items and the plotted points, the axis settings of a JPlotPropData edited
// in the Plot Properties dialog, stored ranges, rubber-band zooming with a
// zoom stack, a current-point marker and the context menu. It draws nothing
// itself: each plot kind builds its curves. Owned by the window that shows it.
class CDataPlot : public QwtPlot
{
    Q_OBJECT

public:
    explicit CDataPlot(QWidget* parent = nullptr, const char* name = nullptr);
    ~CDataPlot() override;

    virtual void SetDataXYZ(const QVector<double>& x, const QVector<double>& y, const QVector<double>& z);
    virtual void SetDataXY(const QVector<double>& x, const QVector<double>& y);
    virtual void SetDataArrays(const double* x, const double* y, int count);
    virtual void SetIndexArrays(const QVector<int>& pointOfItem, const QVector<int>& itemOfPoint);
    virtual void EnablePlotGroupItems(bool on);
    virtual void WriteData(QIODevice* device);
    virtual void Rebuild();
    virtual void HidePropertyDialog();
    virtual void EnableRightAxis(bool on);

    void SetXAxisTitle(const QString& title);
    void SetYAxisTitle(const QString& title);
    void SetY2AxisTitle(const QString& title);
    void SetXAxisUnits(const QString& units);
    void SetYAxisUnits(const QString& units);
    void SetXRange(double minimum, double maximum);
    void SetYRange(double minimum, double maximum);
    void SetY2Range(double minimum, double maximum);
    void SetCaption(const QString& caption);
    void SetCurrentPoint(int item, bool emitText);
    void ShowCurrentPoint(bool emitText);
    double DataMidpoint() const;
    // Both y axes, while autoscaled, run symmetric about zero.
    void SetSymmetricYAxes(bool on);
    bool SymmetricYAxes() const { return m_symmetricYAxes; }

    JPlotPropData& PlotPropData() { return m_properties; }
    const JPlotPropData& PlotPropData() const { return m_properties; }
    JPlotPropDialog* PropertyDialog() const { return m_propertyDialog; }
    QMenu* ContextMenu() const { return m_menu; }
    bool IsRightAxisOn() const { return m_rightAxisOn; }

    void replot() override;
    QSize sizeHint() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    virtual void ShowAllPlots();
    virtual void HideOtherPlots();
    virtual void ToggleShowLabels();
    virtual void UndoAllZoom();
    virtual void UndoLastZoom();
    virtual void Print();
    virtual void SaveData();
    virtual void ExportPicture();
    virtual void Properties();
    virtual void PlotPropertiesUpdated();
    virtual void plotClickedSlot(double x, double y);

signals:
    void mousePositionString(const QString& text);
    void plotClickedString(const QString& text);
    void plotClickedPoint(double x, double y);
    void clicked(double x, double y);
    void pointSelected(int item);
    void signalShowAll();
    void signalHideOthers(CDataPlot* plot);

protected slots:
    void plotMousePressedSlot(const QMouseEvent& event);
    void plotMouseReleasedSlot(const QMouseEvent& event);
    void plotMouseMovedSlot(const QMouseEvent& event);
    void LoadIconsSlot();

protected:
    virtual void BuildCurves() = 0;
    virtual void RemoveCurves();
    virtual void UpdateCurrentPoint(double x, double y, bool hidden);
    virtual void RemoveCurrentPoint();
    virtual void BuildMarkers();
    virtual void RemoveMarkers();
    virtual void AddMenuItems();
    virtual int PointOfItem(int item) const;
    virtual int ItemOfPoint(int point) const;
    virtual QString PositionText(double x, double y) const;
    virtual void UpdateAxisTitles();
    virtual void UpdateAxisLabelFormats();
    virtual double TransformX(double x) const;
    virtual double TransformY(double y) const;
    virtual double InverseTransformX(double x) const;
    virtual double InverseTransformY(double y) const;
    // Whether the bottom axis runs right to left; kinds whose units run
    // against the data's sense override it.
    virtual bool XAxisInverted() const;
    // The plotted arrays of a stick spectrum: x through TransformX, the
    // sticks' heights as given, the band's heights (z) through TransformY
    // times bandScale. Returns the band's point count.
    int FillStickArrays(double bandScale);
    // Asks for a text file and writes it through write, whole or not at all;
    // a failure is reported.
    void SaveTextFile(const std::function<void(QIODevice*)>& write);

    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    // The plot kinds set these while building.
    QwtPlotCurve* m_mainCurve = nullptr;
    QwtPlotCurve* m_currentPointCurve = nullptr;
    int m_currentPoint = -1;
    bool m_labelsAvailable = false;
    bool m_labelsShown = true;
    QVector<double> m_dataX;
    QVector<double> m_dataY;
    QVector<double> m_dataZ;
    QVector<double> m_plotX;
    QVector<double> m_plotY;
    QVector<double> m_plotZ;

private:
    // Keeps the owner's arrays, drops the index maps and sets the x reference.
    void StoreData(const QVector<double>& x, const QVector<double>& y, const QVector<double>& z);
    void SetupAxis(int axis, int maxMinor);
    QString TitleWithNotes(const QString& title, double shift, const QString& unit, bool scaled) const;
    void SetAxisTitleText(int axis, const QString& title);
    // Fixed range or autoscaling of one axis, as stored.
    void ApplyStoredRange(int axis, double minimum, double maximum);
    // The scale of an axis from the values at two canvas pixels, the first
    // where the axis starts (left or bottom).
    void ScaleAxisFromPixels(int axis, int startPixel, int endPixel);
    // Scales the autoscaled axes that non-finite values would spoil from the
    // finite ones and holds them; returns those axes.
    QList<int> AutoscaleFiniteAxes();
    void PopupMenu(const QPoint& globalPosition);
    void BuildMenu();
    void ShowOutline(const QRect& rect);
    // Pictures of the plot, written whole or not at all; false when the file
    // could not be written.
    bool WriteSvg(const QString& name);
    bool WriteRaster(const QString& name, const char* format);

    QMenu* m_menu = nullptr;
    bool m_rightAxisOn = false;
    double m_xMaximum = -1.0;
    double m_xMinimum = 0.0;
    double m_yMaximum = -1.0;
    double m_yMinimum = 0.0;
    double m_y2Maximum = -1.0;
    double m_y2Minimum = 0.0;
    bool m_dialogOpen = false;
    // Zoom rectangles in canvas pixels: left, right, top, bottom, and top and
    // bottom again for the right axis.
    QList<int> m_zoomLeft;
    QList<int> m_zoomRight;
    QList<int> m_zoomTop;
    QList<int> m_zoomBottom;
    QList<int> m_zoomTop2;
    QList<int> m_zoomBottom2;
    QAction* m_labelsAction = nullptr;
    bool m_plotGroup = true;
    bool m_menuHasGroupEntries = false;
    bool m_symmetricYAxes = false;
    QString m_caption;
    QString m_xTitle;
    QString m_yTitle;
    QString m_y2Title;
    int m_pressX = -1;
    int m_pressY = -1;
    QElapsedTimer m_pressTime;
    JPlotPropData m_properties;
    JPlotPropDialog* m_propertyDialog = nullptr; // a child of the plot
    QVector<int> m_pointOfItem;
    QVector<int> m_itemOfPoint;
    CDataPlotOutline* m_outline = nullptr;
};

#endif
