// The spreadsheet table on 100 000 rows whose cells live with an owner: the
// whole-table operations must not grow with the number of items they could make.

#include "dialogs/tables/table.h"
#include "dialogs/tables/tabledataowner.h"
#include "dialogs/tables/tableitems.h"

#include <QApplication>
#include <QScrollBar>
#include <benchmark/benchmark.h>

namespace {

// The application is built on the first call and shared afterwards, so every benchmark calls this
// before it creates a widget.
QApplication& Application()
{
    // QApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "velorix_bench";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    return application;
}

class CountingOwner : public TTableDataOwner
{
public:
    // Registers itself while being constructed, so the table must already exist.
    explicit CountingOwner(TTable& table) : m_table(table) { table.SetOwner(this); }
    void NeedTmpCellItemSlot(int row, int col, bool, QString*) override
    {
        ++m_requests;
        // With columns 0 to 7 each cell's text is unique: row 12, column 3 gives "123".
        m_table.SetTmpItem(new TTableItem(&m_table, TBaseTableItem::WhenCurrent,
                                          QString::number(row * 10 + col)));
    }
    TTable& m_table;
    long m_requests = 0;
};

constexpr int Rows = 100000;

// Member order matters: the table is constructed before the owner that attaches to it, and
// destroyed after it.
struct LongTable
{
    LongTable() : table(true, Rows, 8), owner(table)
    {
        table.resize(800, 600);
        table.show();
        // Row 1 is not a multiple of 3, so the current cell's row is not among those the
        // benchmarks hide.
        table.setCurrentCell(1, 0);
    }
    TTable table;
    CountingOwner owner;
};

void BM_TableHideEveryThirdRow(benchmark::State& state)
{
    Application();
    for (auto _ : state) {
        state.PauseTiming();
        LongTable fixture;
        state.ResumeTiming();
        // Hides rows 0, 3, ... 99999, which makes 33334 separate calls.
        for (int row = 0; row < Rows; row += 3)
            fixture.table.hideRow(row);
        benchmark::DoNotOptimize(fixture.owner.m_requests);
    }
}
BENCHMARK(BM_TableHideEveryThirdRow)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TableSelectAllVisibleRows(benchmark::State& state)
{
    Application();
    LongTable fixture;
    for (int row = 0; row < Rows; row += 3)
        fixture.table.hideRow(row);
    for (auto _ : state) {
        fixture.table.SelectAllVisibleRows();
        benchmark::DoNotOptimize(fixture.table.AllRowsFlag(0));
    }
    // A total over all iterations, including requests made while the fixture was set up.
    state.counters["requests"] = static_cast<double>(fixture.owner.m_requests);
}
BENCHMARK(BM_TableSelectAllVisibleRows)->Unit(benchmark::kMillisecond);

void BM_TableScrollAndPaint(benchmark::State& state)
{
    Application();
    LongTable fixture;
    QScrollBar* bar = fixture.table.verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        // Jumps instead of scrolling steadily: with a maximum of 1000 the values run 0, 919, 838.
        // qMax avoids a modulo by zero when there is nothing to scroll.
        bar->setValue((step++ * 7919) % qMax(1, bar->maximum()));
        // grab() renders the widget at once, so the painting falls inside the timed iteration.
        benchmark::DoNotOptimize(fixture.table.grab());
    }
    state.counters["requests/paint"] = static_cast<double>(fixture.owner.m_requests) / static_cast<double>(step);
}
BENCHMARK(BM_TableScrollAndPaint)->Unit(benchmark::kMillisecond);

} // namespace
