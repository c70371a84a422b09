// The NMR plot's text files: the table of what it plots and the summary
// that condenses each degenerate group into one row. Both describe the plot
// as shown: plotted values, after the element filter, in plotted order.
#include "utils/plots/nmrdataplot.h"

#include "rbuilder/atoms/element.h"
#include "utils/text/textlist.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>

namespace {

// Right-aligned in width characters, keeping a blank before a wider value so
// that the columns stay apart.
QString FixedColumn(double value, int width, int decimals)
{
    const QString text = QString::number(value, 'f', decimals);
    // A value that fits is padded to width; a longer one widens its own row instead of being cut.
    // With width 20, a text of 12 characters gets 8 blanks in front, and one of 20 characters gets
    // a single blank and takes 21.
    return text.rightJustified(std::max(width, text.size() + 1));
}

QString SymbolOf(int element)
{
    return QLatin1String(ElementRecord(element).symbol);
}

} // namespace

void CNMRDataPlot::WriteData(QIODevice* device)
{
    const auto put = [device](const QString& line) { device->write(line.toLatin1()); };
    const int count = m_pointItem.size();
    // The widest label must be known before the first row is written, since each label is padded
    // to it. It stays 0 when there are no points, and then only the header lines come out.
    int width = 0;
    for (int k = 0; k < count; ++k)
        width = std::max(width, PeakLabel(k).size());

    put(QStringLiteral("# %1\n").arg(title().text()));
    put(QStringLiteral("# X-Axis:  %1\n").arg(RemoveSupSubTags(axisTitle(xBottom).text())));
    put(QStringLiteral("# Y-Axis:  %1\n").arg(RemoveSupSubTags(axisTitle(yLeft).text())));
    if (m_referenceShielding != 0.0 && !m_referenceName.isEmpty()) {
        put(QStringLiteral("# Reference:  %1\n").arg(m_referenceName));
        put(QStringLiteral("# Reference shielding:  %1 ppm\n").arg(m_referenceShielding));
    }
    put(QStringLiteral("# NMR Degeneracy Tolerance:  %1\n").arg(PlotPropData().NMRTolerance()));
    put(QStringLiteral("#\n"));
    // The "# " in front takes two characters, so the X field is two short of the label width plus
    // 20. With labels up to 6 wide, 2 + 24 ends at character 26, the same place as 6 + 20 in the
    // data rows.
    put(QStringLiteral("# %1%2%3\n")
            .arg(QStringLiteral("X"), width + 18)
            .arg(QStringLiteral("Y"), 20)
            .arg(QStringLiteral("Degeneracy"), 20));
    for (int k = 0; k < count; ++k)
        put(PeakLabel(k).rightJustified(width) + FixedColumn(m_plotX.at(k), 20, 10)
            + FixedColumn(m_plotY.at(k), 20, 10) + FixedColumn(m_plotZ.at(k), 20, 10) + QLatin1Char('\n'));
}

void CNMRDataPlot::WriteNmrSummary(QIODevice* device)
{
    const auto put = [device](const QString& line) { device->write(line.toLatin1()); };
    const bool filtered = m_elementFilter > 0;
    const double tolerance = PlotPropData().NMRTolerance();
    const QString xTitle = RemoveSupSubTags(axisTitle(xBottom).text());
    const QString yTitle = RemoveSupSubTags(axisTitle(yLeft).text());

    put(QStringLiteral("# Summary of NMR spectra (%1)\n").arg(title().text()));
    if (filtered)
        put(QStringLiteral("# Values for element %1 only\n").arg(SymbolOf(m_elementFilter)));
    if (m_referenceShielding != 0.0 && !m_referenceName.isEmpty()) {
        put(QStringLiteral("# Reference:  %1\n").arg(m_referenceName));
        put(QStringLiteral("# Reference shielding:  %1 ppm\n").arg(m_referenceShielding));
    }
    put(QStringLiteral("# Degenerate peaks are condensed together (Degeneracy Tolerance %1)\n").arg(tolerance));
    put(QStringLiteral("#\n"));
    // The x title gets 18 characters because "# " fills the other two of the 20 that the mean
    // takes below. The negative width of -6 aligns the element column to the left, as in the rows.
    if (filtered)
        put(QStringLiteral("# %1%2  %3\n").arg(xTitle, 18).arg(yTitle, 15).arg(QStringLiteral("Atoms")));
    else
        put(QStringLiteral("# %1%2  %3  %4\n")
                .arg(xTitle, 18)
                .arg(yTitle, 15)
                .arg(QStringLiteral("Elem"), -6)
                .arg(QStringLiteral("Atoms")));

    const int count = m_pointItem.size();
    // Marks the points already condensed into an earlier row, so that each point is counted in one
    // row only.
    QVector<bool> taken(count, false);
    for (int k = 0; k < count; ++k) {
        if (taken.at(k))
            continue;
        const int element = ElementOfPoint(k);
        QString atoms = QString::number(AtomNumberOfPoint(k));
        double v = m_plotX.at(k);
        double sum = v;
        int members = 1;
        // The chain compares neighbours, not each point with the first: v moves on to the last
        // member taken. With tolerance 0.05 the values 1.00, 1.04 and 1.08 give one row with mean
        // 1.04 and size 3.0000, although the ends lie 0.08 apart. Points of other elements in
        // between are passed over and keep their own row for later.
        for (int m = k + 1; m < count; ++m) {
            if (taken.at(m) || ElementOfPoint(m) != element)
                continue;
            // Stopping at the first gap relies on the points of one element being in x order,
            // rising or falling. In any other order a member behind the gap would start a row of
            // its own.
            if (std::fabs(m_plotX.at(m) - v) > tolerance)
                break;
            v = m_plotX.at(m);
            sum += v;
            ++members;
            taken[m] = true;
            atoms += QLatin1Char(',') + QString::number(AtomNumberOfPoint(m));
        }
        // The row's own atoms make its mean: on a scaled axis the chain on
        // plotted values can be shorter than the group found on the data.
        const QString mean = FixedColumn(sum / members, 20, 10);
        const QString size = FixedColumn(members, 15, 4);
        if (filtered)
            put(QStringLiteral("%1%2  %3\n").arg(mean, size, atoms));
        else
            put(QStringLiteral("%1%2  %3  %4\n").arg(mean, size).arg(SymbolOf(element), -6).arg(atoms));
    }
}

void CNMRDataPlot::SaveNmrSummary()
{
    SaveTextFile([this](QIODevice* device) { WriteNmrSummary(device); });
}
