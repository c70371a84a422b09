// Saving the preferences with every settings object changed from its
// defaults, and single typed writes, into a settings file on disk: each write
// reaches the file, so the cost of one write bounds how long a save takes.

#include "dialogs/builder/builderdata.h"
#include "dialogs/plots/viewvibdata.h"
#include "dialogs/preferences/chargedata.h"
#include "dialogs/preferences/prefdata.h"
#include "graphics/surfaces/graphicdefs.h"
#include "graphics/view/displaydata.h"
#include "main/app/appregistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Points the settings store at a fresh folder for the benchmark's life.
class ScratchConfig
{
public:
    ScratchConfig()
    {
        m_dir.setAutoRemove(true);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/user")));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_dir.path() + QStringLiteral("/machine")));
    }

private:
    QTemporaryDir m_dir;
};

void BM_TypedWrites(benchmark::State& state)
{
    ScratchConfig config;
    CAppRegistry* store = GlobalAppRegistry();
    store->OpenRoot(true, true);
    store->CreateKey(QStringLiteral("Benchmark"), true, true);
    int value = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(store->WriteInt(QStringLiteral("Value"), ++value, 0));
    store->CloseAllKeys();
    DeleteAppRegistry();
}
BENCHMARK(BM_TypedWrites)->Unit(benchmark::kMicrosecond);

void BM_SavePreferences(benchmark::State& state)
{
    ScratchConfig config;
    CPrefData preferences;
    preferences.record.m_MaxRecentFiles = 9;
    preferences.record.m_StartDirectory = QDir::homePath();
    preferences.GetDisplayData()->m_FontSize = 12;
    preferences.GetViewVibData()->m_displacement = 20;
    preferences.GetBuilderData()->m_CleanAfterPlacement = true;
    preferences.GetGraphicDefs()->vibVector.scheme = 3;
    preferences.GetChargeData()->settings.showDipole = true;
    for (auto _ : state) {
        preferences.record.m_ViewX = preferences.record.m_ViewX + 1; // something to write each time
        benchmark::DoNotOptimize(preferences.SaveRegData(true));
    }
    DeleteAppRegistry();
}
BENCHMARK(BM_SavePreferences)->Unit(benchmark::kMillisecond);

} // namespace
