// Sublist filters over 100 000 atoms: a typed tag list (read in place, not
// expanded) and an element filter. Both must stay linear in the atoms.

#include "../../benchapp.h"
#include "rbuilder/atoms/atomlist.h"
#include "utils/atoms/atomfilterdata.h"

#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

constexpr int FilteredAtoms = 100000;

void FillAtoms(CAtomList& atoms)
{
    atoms.Reset(FilteredAtoms);
    for (int i = 0; i < FilteredAtoms; ++i) {
        atoms.AtomAt(i)->Set(i % 3 == 0 ? 8 : 6, 1.4 * (i % 100), 1.4 * (i / 100 % 100), 1.4 * (i / 10000));
        atoms.AtomAt(i)->SetTag(i + 1);
    }
}

CAtomFilterData& FilterOf(CAtomFilterData& data, const QStringList& texts)
{
    CAtomFilter filter;
    filter.SetName(QStringLiteral("Bench"));
    for (const QString& text : texts) {
        CAtomDescriptor descriptor;
        descriptor.SetText(text, true);
        filter.AppendDescriptor(descriptor);
    }
    CAtomFilterList filters;
    filters.Append(filter);
    data.SetFilters(filters, false);
    return data;
}

void RunFilter(benchmark::State& state, const QStringList& texts)
{
    PrepareBenchApplication();
    CAtomList atoms;
    FillAtoms(atoms);
    CAtomFilterData data;
    FilterOf(data, texts);
    for (auto _ : state) {
        int kept = 0;
        for (int i = 0; i < FilteredAtoms; ++i)
            kept += data.Matches(atoms.AtomAt(i)) ? 1 : 0;
        benchmark::DoNotOptimize(kept);
    }
    state.SetItemsProcessed(state.iterations() * FilteredAtoms);
}

void BM_AtomFilterTagList(benchmark::State& state)
{
    RunFilter(state, { QStringLiteral("Tag List:  1-20000,40000-2000000000") });
}
BENCHMARK(BM_AtomFilterTagList)->Unit(benchmark::kMillisecond);

void BM_AtomFilterElement(benchmark::State& state)
{
    RunFilter(state, { QStringLiteral("Element:  O") });
}
BENCHMARK(BM_AtomFilterElement)->Unit(benchmark::kMillisecond);

// Two long typed lists in one filter (the odd and the even tags up to 4000,
// as picked one by one): each list is read once, not once per atom.
void BM_AtomFilterTwoLongTagLists(benchmark::State& state)
{
    QStringList odd;
    QStringList even;
    for (int tag = 1; tag <= 4000; tag += 2) {
        odd.append(QString::number(tag));
        even.append(QString::number(tag + 1));
    }
    RunFilter(state, { QStringLiteral("Tag List:  ") + odd.join(QLatin1Char(',')),
                       QStringLiteral("Tag List:  ") + even.join(QLatin1Char(',')) });
}
BENCHMARK(BM_AtomFilterTwoLongTagLists)->Unit(benchmark::kMillisecond);

} // namespace
