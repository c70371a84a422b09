#ifndef VELORIX_GRAPHICS_WIDGETS_GLPERIODICTABLE_H
#define VELORIX_GRAPHICS_WIDGETS_GLPERIODICTABLE_H

#include "graphics/gl/glwidget.h"
#include "graphics/surfaces/graphicdefs.h"

#include <QElapsedTimer>
#include <QPointer>


// The periodic table drawn in OpenGL: one shaded ball per element in its
// cell, cell outlines and symbols, in the element colours of the graphic
// defaults it is bound to (not owned). The pointer names the element under
// it; a short click selects one. The element picker dialog owns it.
class CGLPeriodicTable : public RGLWidget
{
    Q_OBJECT

public:
    static constexpr int Rows = 9;
    static constexpr int Columns = 18;

    explicit CGLPeriodicTable(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~CGLPeriodicTable() override;

    QSize sizeHint() const override { return QSize(400, 200); }
    QSize minimumSizeHint() const override { return QSize(20, 10); }

    void SetGraphicDefs(CGraphicDefs* defs);
    CGraphicDefs* GraphicDefs() const { return m_GraphicDefs; }
    void SetBackgroundColor(float red, float green, float blue, float alpha);
    const float* BackgroundColor() const { return m_Background; }
    const float* DimmedBackgroundColor() const { return m_DimmedBackground; }
    // Each channel less 0.1 (black gains 0.1 instead), within 0..1, alpha kept.
    static void DimColor(const float* rgba, float* out);

    // The element whose cell is at row and column, -1 when none.
    static int ElementAt(int row, int column);
    // The element of the drawn cell holding the table point, -1 outside.
    static int ElementAtPoint(double x, double y);
    // Window (y from the top) to table coordinates and back.
    void UnprojectPoint(const double* window, double* table) const;
    void ProjectPoint(const double* table, double* window) const;

    double PixelsPerUnit() const { return m_PixelsPerUnit; }
    // The visible box after the last resize: x from, x to, y from, y to.
    const double* VisibleBox() const { return m_Box; }
    int CurrentElement() const { return m_CurrentElement; }
    // Public so that any size can be checked without a window of that size.
    void resizeGL(int w, int h) override;

signals:
    void mouseOnElement(int atomicNumber);
    void elementSelected(int atomicNumber);

protected:
    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int ElementAtWindow(const QPoint& point) const;
    void DrawCellOutlines();
    void DrawSymbols();

    QPointer<CGraphicDefs> m_GraphicDefs;
    QElapsedTimer m_PressTimer;
    double m_PixelsPerUnit = 1.0;
    double m_ModelView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double m_Projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int m_Viewport[4] = {0, 0, 0, 0};
    double m_Box[4] = {-9.1, 9.1, -4.6, 4.6};
    float m_Background[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float m_DimmedBackground[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    bool m_Pressed = false;
    int m_CurrentElement = -1;
};

#endif
