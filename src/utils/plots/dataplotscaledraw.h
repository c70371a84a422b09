#ifndef VELORIX_UTILS_PLOTS_DATAPLOTSCALEDRAW_H
#define VELORIX_UTILS_PLOTS_DATAPLOTSCALEDRAW_H

#include <qwt_scale_draw.h>

// The tick labels of a data plot's axis, written in a number format that the
// plot chooses from the axis range.
class CDataPlotScaleDraw : public QwtScaleDraw
{
public:
    CDataPlotScaleDraw() = default;

    // format 'f' (fixed, precision decimals) or 'e' (exponent).
    void SetLabelFormat(char format, int precision);
    char LabelFormat() const { return m_format; }
    int LabelPrecision() const { return m_precision; }

    QwtText label(double value) const override;

private:
    char m_format = 'f';
    int m_precision = 0;
};

#endif
