/*
 * Holds the shielding entries of one calculation and lists its atoms and elements in sorted order.
 * AtomOrder collects pointers to the matching entries, lets CNmrAtomDataList sort them and returns
 * only atom numbers, so no pointer outlives the call. An atomic number of 0 marks an empty entry,
 * which both listings skip.
 */
#include "io/results/nmrdata.h"

#include "rbuilder/atoms/element.h"

#include <algorithm>

NmrDataSet::NmrDataSet(int atomCount, const QString& methodText)
    : method(methodText)
{
    // One entry more than atoms, so that an atom number is its own index; a negative count still
    // leaves entry 0.
    const std::size_t entries = std::size_t(std::max(atomCount, 0)) + 1;
    atoms.resize(entries);
    tensors.resize(entries);
}

std::vector<int> NmrDataSet::AtomOrder(int element, bool byShielding) const
{
    CNmrAtomDataList list(1, byShielding);
    for (std::size_t i = 1; i < atoms.size(); ++i) {
        const NmrAtomData& entry = atoms[i];
        if (entry.atomicNumber == 0)
            continue;
        if (element <= 0 || entry.atomicNumber == element)
            list.append(const_cast<NmrAtomData*>(&entry));
    }
    list.Sort();
    std::vector<int> order;
    order.reserve(std::size_t(list.size()));
    for (const NmrAtomData* entry : list)
        order.push_back(entry->atomNumber);
    return order;
}

QStringList NmrDataSet::ElementSymbols() const
{
    QStringList symbols;
    for (std::size_t i = 1; i < atoms.size(); ++i) {
        const int z = atoms[i].atomicNumber;
        if (z == 0)
            continue;
        const QString symbol = (z >= 1 && z <= 116) ? QString::fromLatin1(ElementRecord(z).symbol) : QStringLiteral("?");
        if (!symbols.contains(symbol))
            symbols.append(symbol);
    }
    symbols.sort();
    return symbols;
}

int CNmrAtomDataList::Compare(const NmrAtomData* a, const NmrAtomData* b) const
{
    int order = 0;
    if (m_ByShielding && a->isotropic != b->isotropic)
        order = a->isotropic < b->isotropic ? -1 : 1;
    else if (a->atomNumber != b->atomNumber)
        order = a->atomNumber < b->atomNumber ? -1 : 1;
    // The direction also turns the order of ties: with -1, equal shieldings list the higher atom
    // number first.
    return order * m_Direction;
}

void CNmrAtomDataList::Sort()
{
    std::stable_sort(begin(), end(), [this](const NmrAtomData* a, const NmrAtomData* b) { return Compare(a, b) < 0; });
}
