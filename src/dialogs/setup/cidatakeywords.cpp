// The CI settings as words of the second engine's keyword line and as the
// "$$ reclas" block of its input's extra data.

#include "dialogs/setup/cidata.h"
#include "dialogs/setup/orlexkeywordtables.h"
#include "utils/text/textlist.h"

#include <algorithm>

// Qualified through a short alias, not pulled into the file's scope: the
// library compiles several files to a unit.
namespace K = OrlexKeywords;

namespace {

const QString ReclasHeader = QStringLiteral("$$ reclas - ci permutation of mos");

} // namespace

QString CCIData::KeywordText() const
{
    QByteArray text = LevelWord(m_Level).toLatin1();
    const int closed = NumClosedShellMOs();
    const int open = NumOpenMOs();
    // The CI-active MOs being exactly the open-shell ones, the engine's own
    // open-shell treatment defines the CI: no level word at all.
    const bool rangeIsOpenShell = open > 0 && m_RangeLower == closed + 1 && m_RangeUpper == closed + open;
    const QByteArray range
        = K::Fill(K::CIFormat("ci_range"), { K::Number(m_RangeLower), K::Number(m_RangeUpper) });
    if (m_MOListType == 0) {
        if (open == 1 && m_Bracket == 1)
            text.clear();
        else
            text += K::Fill(K::CIFormat("ci_bracket"), { K::Number(m_Bracket) });
    } else if (m_MOListType == 1) {
        if (rangeIsOpenShell)
            text.clear();
        else
            text += range;
    } else if (m_MOListType == 2) {
        const bool reclas = IsValidReclas(m_ReclasFirst, m_ReclasLast);
        if (rangeIsOpenShell && !reclas) {
            text.clear();
        } else {
            text += range;
            if (reclas)
                text += ' '
                    + K::Fill(
                        K::CIFormat("ci_reclas"), { K::Number(m_ReclasFirst), K::Number(m_ReclasLast) });
        }
    }
    const auto append = [&text](const QByteArray& word) { text += ' ' + word; };
    if (m_ChargeAndDipole)
        append(K::CIFormat("ci_cidip"));
    if (m_DynamicPolarizability)
        append(K::CIFormat("ci_dynpol"));
    if (m_ESR)
        append(K::CIFormat("ci_esr"));
    if (m_Root > 1)
        append(K::Fill(K::CIFormat("ci_root"), { K::Number(m_Root) }));
    if (m_NumEigenStates > 1)
        append(K::Fill(K::CIFormat("ci_cistate"), { K::Number(m_NumEigenStates) }));
    if (m_MaxMicroStates != 1200)
        append(m_MaxMicroStates <= 0 ? QByteArray("cimax=all")
                                     : K::Fill(K::CIFormat("ci_cimax"), { K::Number(m_MaxMicroStates) }));
    if (m_OpenRHFMethod == 1 && m_NumOpenElectrons > 0 && m_NumOpenMOs > 0)
        append(K::Fill(K::CIFormat("ci_open"), { K::Number(m_NumOpenElectrons), K::Number(m_NumOpenMOs) }));
    if (m_OpenRHFMethod == 2 && m_NumOpenElectrons > 0)
        append(K::Fill(K::CIFormat("ci_scfci"),
            { K::Number(m_NumOpenElectrons), K::Number(m_SCFCINumOccMOs), K::Number(m_SCFCINumVirtMOs),
                K::Number(m_SCFCIOccupancyRatio) }));
    return QString::fromLatin1(text);
}

QString CCIData::ReclasText(bool withHeader) const
{
    if (!m_Molecule || m_MOListType != 2 || m_SelectedMOs.isEmpty()
        || !IsValidReclas(m_ReclasFirst, m_ReclasLast) || !IsValidSelection(m_SelectedMOs))
        return QString();
    QList<int> selected = m_SelectedMOs;
    std::sort(selected.begin(), selected.end());
    const auto isSelected
        = [&selected](int mo) { return std::binary_search(selected.begin(), selected.end(), mo); };
    const int closed = NumClosedShellMOs();
    const int occupied = NumOccupiedMOs();
    QList<int> order;
    const auto run = [&](int from, int to, bool wantSelected) {
        for (int mo = from; mo <= to; ++mo) {
            if (isSelected(mo) == wantSelected)
                order.append(mo);
        }
    };
    run(m_ReclasFirst, closed, false);
    run(m_ReclasFirst, closed, true);
    for (int mo = closed + 1; mo <= occupied; ++mo)
        order.append(mo);
    run(occupied + 1, m_ReclasLast, true);
    run(occupied + 1, m_ReclasLast, false);
    QString text = IntListToString(order, CommaSeparator, false);
    WrapText(text, 75);
    return withHeader ? ReclasHeader + QLatin1Char('\n') + text : text;
}

bool CCIData::SetReclasList(const QList<int>& numbers)
{
    if (numbers.isEmpty() || !IsValidRange(m_RangeLower, m_RangeUpper)
        || !IsValidReclas(m_ReclasFirst, m_ReclasLast))
        return false;
    const auto [smallest, largest] = std::minmax_element(numbers.begin(), numbers.end());
    if (*smallest != m_ReclasFirst || *largest != m_ReclasLast)
        return false;
    const int begin = int(numbers.indexOf(m_ReclasFirst));
    const int end = int(numbers.indexOf(m_ReclasLast));
    // The last may stand before the first: then the block holds no
    // selection this range can use.
    QList<int> selection = begin <= end ? numbers.mid(begin, end - begin + 1) : QList<int>();
    if (selection.size() == m_RangeUpper - m_RangeLower + 1 && IsValidSelection(selection)) {
        m_SelectedMOs = selection;
        return true;
    }
    m_SelectedMOs.clear();
    return false;
}

bool CCIData::ReadMOList(const QString& text, QList<int>& values) const
{
    constexpr int MaximumMOsWithoutMolecule = 1000000;
    // The count is capped too: repeated ranges could otherwise expand without limit.
    return ReadBoundedIntList(text, ListSeparators, m_Molecule ? NumMOs() : MaximumMOsWithoutMolecule,
        MaximumMOsWithoutMolecule, values);
}
