/*
 * Keeps two small tables filled by readers: excited states, and named values. The state table has
 * a fixed number of rows and is filled column by column, so all columns should be set before
 * SortByEnergy changes the row order. The named values lie in two parallel vectors, with a hash
 * from each stored name to its first index for quick lookup.
 */
#include "io/results/uvvistable.h"

#include "utils/text/jfile.h"

#include <algorithm>
#include <cmath>
#include <utility>

// A negative count gives an empty table rather than a huge size after the conversion.
CUVVisTable::CUVVisTable(int count)
    : states(std::size_t(std::max(count, 0)))
{
}

void CUVVisTable::SortByEnergy()
{
    if (sorted)
        return;
    // Selection sort: the first row of smallest energy moves up, so rows of
    // equal energy keep their order only as far as the swaps leave it.
    const std::size_t n = states.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t smallest = i;
        for (std::size_t j = i + 1; j < n; ++j) {
            if (states[j].energy < states[smallest].energy)
                smallest = j;
        }
        // Whole rows are swapped, so wavelength and strengths stay with their energy. Energies 3
        // (a), 3 (b), 1 become 1, 3 (b), 3 (a): the equal rows change places.
        if (smallest != i)
            std::swap(states[i], states[smallest]);
    }
    // Nothing here clears this again, so energies set after the sort are not sorted by a further
    // call.
    sorted = true;
}

void CUVVisTable::SetEnergies(const std::vector<double>& values)
{
    // A shorter list leaves the remaining rows as they were.
    for (std::size_t i = 0; i < states.size() && i < values.size(); ++i)
        states[i].energy = values[i];
}

void CUVVisTable::SetWavelengths(const std::vector<double>& values)
{
    for (std::size_t i = 0; i < states.size() && i < values.size(); ++i)
        states[i].wavelength = values[i];
}

void CUVVisTable::SetOscillatorStrengths(const std::vector<double>& values)
{
    for (std::size_t i = 0; i < states.size() && i < values.size(); ++i)
        states[i].oscillatorStrength = values[i];
    // The bit tells that strengths were supplied, which zeros in the rows could not show.
    flags |= OscillatorStrengths;
}

void CUVVisTable::SetRotatoryStrengths(const std::vector<double>& values)
{
    for (std::size_t i = 0; i < states.size() && i < values.size(); ++i)
        states[i].rotatoryStrength = values[i];
    flags |= RotatoryStrengths;
}

CNamedValueTable::CNamedValueTable(int capacity, int maxNameLength)
    : m_Capacity(std::max(capacity, 0)), m_MaxNameLength(std::max(maxNameLength, 0))
{
}

bool CNamedValueTable::Find(const QString& name, double& value) const
{
    const auto entry = m_FirstEntry.constFind(name);
    if (entry == m_FirstEntry.constEnd()) {
        value = HUGE_VAL;
        return false;
    }
    value = m_Values[std::size_t(entry.value())];
    return true;
}

bool CNamedValueTable::Add(const QString& name, double value)
{
    double present = 0.0;
    // A full table and a known name both give false; the caller must use Find to tell them apart.
    if (Find(name, present) || Count() >= m_Capacity)
        return false;
    QString stored = name;
    while (!stored.isEmpty() && stored.back().isSpace())
        stored.chop(1);
    // Name and value are appended together, since one index serves both vectors.
    m_Names.push_back(stored.left(m_MaxNameLength));
    m_Values.push_back(value);
    // A name shortened to the length limit may repeat an earlier one, which
    // stays the one found.
    if (!m_FirstEntry.contains(m_Names.back()))
        m_FirstEntry.insert(m_Names.back(), Count() - 1);
    return true;
}

void CNamedValueTable::Print(JFile& file) const
{
    for (std::size_t i = 0; i < m_Names.size(); ++i)
        file.Printf("   %-10s  %13.8f\n", m_Names[i].toLatin1().constData(), m_Values[i]);
}
