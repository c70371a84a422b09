/*
 * Builds the titles and cell texts of a mode list and sorts its rows through strings whose text
 * order equals numeric order. One column table drives both titles and texts, so a row lines up
 * with the header when both use the same flags. Comparing two rows asks each for its key, which is
 * made on first use and kept until that row's text changes.
 */
#include "dialogs/plots/viblistitem.h"

#include "io/results/vibdata.h"

#include <QLocale>
#include <QStringList>
#include <QTreeWidget>

#include <cmath>

namespace {

// A column appears when its flag bit is set. Entries sharing a flag appear together, so
// RamanIntensities brings three columns.
struct ValueColumn
{
    const char* title;
    int flag;
    double (*value)(const CVibMode& mode);
};

// The value columns after "Mode #" and "Freq", in the list's order.
const ValueColumn ValueColumns[] = {
    {"Infrared", CVibData::IRIntensities, [](const CVibMode& m) { return m.irIntensity; }},
    {"VCD Rot. Str.", CVibData::VCDStrengths, [](const CVibMode& m) { return m.rotationalStrength; }},
    {"Raman Activity", CVibData::RamanActivities, [](const CVibMode& m) { return m.ramanActivity; }},
    {"Raman ICPu/SCPu(180)", CVibData::RamanIntensities, [](const CVibMode& m) { return m.raman[0]; }},
    {"ROA ICPu/SCPu(180)", CVibData::ROAIntensities, [](const CVibMode& m) { return m.roa[0]; }},
    {"Raman ICPd/SCPd(90)", CVibData::RamanIntensities, [](const CVibMode& m) { return m.raman[1]; }},
    {"ROA ICPd/SCPd(90)", CVibData::ROAIntensities, [](const CVibMode& m) { return m.roa[1]; }},
    {"Raman DCPI(180)", CVibData::RamanIntensities, [](const CVibMode& m) { return m.raman[2]; }},
    {"ROA DCPI(180)", CVibData::ROAIntensities, [](const CVibMode& m) { return m.roa[2]; }},
    {"Depolar-P", CVibData::DepolarizationP, [](const CVibMode& m) { return m.depolarizationP; }},
    {"Depolar-U", CVibData::DepolarizationU, [](const CVibMode& m) { return m.depolarizationU; }},
};

} // namespace

CVibListItem::CVibListItem(QTreeWidget* list, int mode) : QTreeWidgetItem(list), m_Mode(mode) {}

// Zero padding makes text order match number order: mode 2 gives "1 0000000002" and sorts before
// mode 12, "1 0000000012".
QString CVibListItem::IndexKey(int mode)
{
    return QString::asprintf("%d %.10d", mode >= 0 ? 1 : 0, mode);
}

// Writes sign, exponent and mantissa at fixed widths. For 3.5, frexp() gives 0.875 and 2, so the
// key is "1 1024 0.87500000000000000". Zero and text that is no number give exponent 0000, ahead
// of the positive values.
QString CVibListItem::ValueKey(const QString& text)
{
    const double v = QLocale::c().toDouble(text.trimmed());
    double m = 0.0;
    int e = 0;
    if (v != 0.0) {
        m = std::frexp(std::fabs(v), &e);
        if (v < 0.0) {
            // A larger magnitude must sort earlier here, so both parts are mirrored: -3.5 gives
            // 1022 and 0.125, -1 gives 1023 and 0.5.
            e = 1024 - e;
            m = 1.0 - m;
        } else {
            e += 1022;
        }
    }
    return QString::asprintf("%d %.4d %#.17f", v >= 0.0 ? 1 : 0, e, m);
}

QString CVibListItem::key(int column) const
{
    if (column < 0)
        return QString();
    if (column >= m_Keys.size())
        m_Keys.resize(column + 1);
    QString& cached = m_Keys[column];
    // A null string marks a key not made yet; resize() fills new slots with them.
    if (cached.isNull())
        cached = column == 0 ? IndexKey(m_Mode) : ValueKey(text(column));
    return cached;
}

void CVibListItem::setData(int column, int role, const QVariant& value)
{
    // Cleared before the base call, so that a sort set off by the change makes its keys from the
    // new text.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        m_Keys.clear();
    QTreeWidgetItem::setData(column, role, value);
}

bool CVibListItem::operator<(const QTreeWidgetItem& other) const
{
    const auto* row = dynamic_cast<const CVibListItem*>(&other);
    if (!row)
        return QTreeWidgetItem::operator<(other);
    // A row outside a tree compares by mode index.
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    return key(column) < row->key(column);
}

QStringList VibListColumns(int flags)
{
    QStringList titles{QStringLiteral("Mode #"), QStringLiteral("Freq")};
    for (const ValueColumn& column : ValueColumns) {
        if (flags & column.flag)
            titles.append(QLatin1String(column.title));
    }
    return titles;
}

QStringList VibListTexts(const CVibData& set, int mode)
{
    // The argument is a position in set.modes, not the modeNumber shown in the first column.
    const CVibMode& m = set.modes[size_t(mode)];
    // Numerical noise around zero is shown as a plain zero, never "-0.00".
    const double frequency = std::fabs(m.frequency) <= 0.001 ? 0.0 : m.frequency;
    QStringList texts{QString::number(m.modeNumber), QString::asprintf("%.2f", frequency)};
    for (const ValueColumn& column : ValueColumns) {
        if (set.flags & column.flag)
            texts.append(QString::asprintf("%.4f", column.value(m)));
    }
    return texts;
}
