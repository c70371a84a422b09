#ifndef VELORIX_UTILS_PLOTS_DATAPLOTOUTLINE_H
#define VELORIX_UTILS_PLOTS_DATAPLOTOUTLINE_H

#include <QRect>

#include <qwt_widget_overlay.h>

// The green rectangle a data plot draws over its canvas while the user drags
// out a zoom area.
class CDataPlotOutline : public QwtWidgetOverlay
{
public:
    explicit CDataPlotOutline(QWidget* canvas);

    void SetRect(const QRect& rect);
    QRect Rect() const { return m_rect; }

protected:
    void drawOverlay(QPainter* painter) const override;

private:
    QRect m_rect;
};

#endif
