#include "utils/plots/dataplotscaledraw.h"

void CDataPlotScaleDraw::SetLabelFormat(char format, int precision)
{
    if (format == m_format && precision == m_precision)
        return;
    m_format = format;
    m_precision = precision;
    // The cached label texts were written in the old format.
    invalidateCache();
}

QwtText CDataPlotScaleDraw::label(double value) const
{
    return QwtText(QString::number(value, m_format, m_precision));
}
