// Loading a custom fragment library into the custom fragment window: N
// groups of 100 fragments each, with order files that reverse the reading
// order, so that reading, ordering and building the rows all take part. The
// time per row should stay flat as the groups grow from 25 to 100.

#include "../../benchapp.h"
#include "dialogs/builder/customfragmentdialog.h"
#include "main/app/appregistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const int FragmentsPerGroup = 100;

void WriteText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
}

// A library of groups "group<g>" holding "f<i>.frg"; order files list the
// groups and the fragments backwards.
void MakeLibrary(const QString& root, int groups)
{
    QByteArray rootOrder;
    for (int g = groups - 1; g >= 0; --g) {
        const QString name = QStringLiteral("group%1").arg(g);
        QDir(root).mkdir(name);
        rootOrder += name.toUtf8() + '\n';
        QByteArray order;
        for (int i = FragmentsPerGroup - 1; i >= 0; --i) {
            const QString file = QStringLiteral("f%1.frg").arg(i);
            WriteText(root + QLatin1Char('/') + name + QLatin1Char('/') + file,
                      "fragment " + QByteArray::number(i) + "_;_F" + QByteArray::number(i)
                          + "\n1\n6 0 0 0\n0\nZ-Matrix\n1\n");
            order += file.toUtf8() + '\n';
        }
        WriteText(root + QLatin1Char('/') + name + QStringLiteral("/IsFragmentDir"), order);
    }
    WriteText(root + QStringLiteral("/IsFragmentDir"), rootOrder);
}

void BM_LoadCustomLibrary(benchmark::State& state)
{
    PrepareBenchApplication();
    QTemporaryDir library;
    const int groups = int(state.range(0));
    MakeLibrary(library.path(), groups);
    GlobalAppRegistry()->WriteGroupString(QStringLiteral("Builder"), QStringLiteral("Custom Fragment Library Paths"),
                                          library.path());
    CCustomFragmentDialog dialog(nullptr, "customfragment_dialog", Qt::Window);
    for (auto _ : state) {
        dialog.LoadLibrary();
        benchmark::DoNotOptimize(dialog.Records().size());
    }
    if (dialog.Records().size() != groups * FragmentsPerGroup)
        state.SkipWithError("library not read whole");
    state.SetComplexityN(groups * FragmentsPerGroup);
    state.SetItemsProcessed(state.iterations() * groups * FragmentsPerGroup);
}

} // namespace

BENCHMARK(BM_LoadCustomLibrary)->Arg(25)->Arg(50)->Arg(100)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
