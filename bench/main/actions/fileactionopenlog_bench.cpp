// Opening a generated engine optimisation log as File > Open does, with the
// intermediate geometries read: the real log reader, then one molecule per
// geometry in one new group with one view window, then closing that group.
// A step holds the 30 carbons of the reader's own benchmark log (a sheet of
// fused four-rings, whose bonds and rings every molecule perceives) but
// only a little SCF text, so that the time goes to the molecules. The time
// per step should stay flat from the smaller log to the larger one; 15 000
// steps are the molecules of the 464 MB log of a long optimisation.
//   ./bin/velorix_bench --benchmark_filter=OpenOptimisationLog

#include "graphics/windows/viewctrl.h"
#include "io/engine/connectionklog.h"
#include "main/actions/fileaction.h"
#include "main/groups/molgroup.h"
#include "main/groups/molgroupctrl.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/modalanswer.h"

#include "../../benchapp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>

namespace {

// The open option that reads the intermediate geometries of an optimisation.
constexpr int OpenLogIntermediateGeometries = 0x1;
constexpr int OpenLogAtoms = 30;
constexpr int OpenLogScfLines = 12;

// Writes a log of the given number of optimisation steps; false when it
// could not be written.
bool WriteOptimisationLog(const QString& path, int steps)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray text = " Entering Korvane System, Link 0=korvane\n"
                      " Entering Link 1 = l1 PID=4711.\n"
                      " %chk=sheet.chk\n"
                      " %mem=2GB\n"
                      " ----------------------------------\n"
                      " #p opt=(maxcycles=20000) hf/sto-3g\n"
                      " ----------------------------------\n"
                      " \n"
                      " carbon sheet, long optimisation\n"
                      " \n"
                      " Symbolic Z-matrix:\n"
                      " Charge =  0 Multiplicity = 1\n";
    char line[200];
    // Five carbons a row, 1.5 Angstrom apart, rows 1.4 Angstrom apart; each
    // step moves the sheet a little along z.
    const auto position = [](int atom, int step, double* x, double* y, double* z) {
        *x = 1.5 * ((atom + 1) % 5);
        *y = 1.4 * ((atom + 1) / 5);
        *z = 0.00001 * step;
    };
    for (int atom = 0; atom < OpenLogAtoms; ++atom) {
        double x, y, z;
        position(atom, 0, &x, &y, &z);
        const int n = std::snprintf(line, sizeof line, " C  %.6f  %.6f  %.6f\n", x, y, z);
        text.append(line, n);
    }
    text += " \n";
    out.write(text);
    for (int step = 1; step <= steps; ++step) {
        text = "                          Input orientation:\n"
               " ---------------------------------------------------------------------\n"
               " Center     Atomic      Atomic             Coordinates (Angstroms)\n"
               " Number     Number       Type             X           Y           Z\n"
               " ---------------------------------------------------------------------\n";
        for (int atom = 0; atom < OpenLogAtoms; ++atom) {
            double x, y, z;
            position(atom, step, &x, &y, &z);
            const int n = std::snprintf(line, sizeof line, " %6d %10d %11d %15.6f %11.6f %11.6f\n", atom + 1,
                                        6, 0, x, y, z);
            text.append(line, n);
        }
        text += " ---------------------------------------------------------------------\n";
        for (int k = 0; k < OpenLogScfLines; ++k) {
            const int n = std::snprintf(line, sizeof line,
                                        " Cycle %4d  Pass 1  IDiag  1:  E= -594.%09d  Delta-E= -0.000000%03d\n",
                                        k + 1, step * 7 + k, k);
            text.append(line, n);
        }
        int n = std::snprintf(line, sizeof line, " SCF Done:  E(RHF) =  -594.%06d     A.U. after   12 cycles\n",
                              step);
        text.append(line, n);
        text += " GradGradGradGradGradGradGradGradGradGradGradGradGradGradGradGrad\n"
                " Berny optimization.\n";
        n = std::snprintf(line, sizeof line, " Step number %5d out of a maximum of 20000\n", step);
        text.append(line, n);
        text += " GradGradGradGradGradGradGradGradGradGradGradGradGradGradGradGrad\n";
        out.write(text);
    }
    out.write(" Job cpu time:       0 days  9 hours 12 minutes  1.0 seconds.\n"
              " Normal termination of Korvane at Mon Jan  1 00:00:00 2000.\n");
    return out.error() == QFileDevice::NoError;
}

void BM_OpenOptimisationLog(benchmark::State& state)
{
    PrepareBenchApplication();
    const int steps = int(state.range(0));
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("sheet-opt.log"));
    if (!WriteOptimisationLog(name, steps)) {
        state.SkipWithError("the log could not be written");
        return;
    }
    // A user who opens such a log says Yes to the question about its many
    // geometries; the count of questions shows that nothing else was asked.
    int questions = 0;
    SetModalAnswerHook([&questions](QDialog&) {
        ++questions;
        return int(QMessageBox::Yes);
    });
    CFileAction files(nullptr, "bench_file_action");
    CMolGroupCtrl* groups = GlobalMolGroupCtrl();
    int molecules = 0;
    int current = 0;
    int bonds = 0;
    qint64 openNanoseconds = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const CFileOpenInfo info(name, CConnectionKLOG::FileTypeCode, OpenLogIntermediateGeometries);
        const bool loaded = files.LoadFile(name, info, CConnectionKLOG::FileTypeCode, CFileAction::SingleGroup, true);
        openNanoseconds += clock.nsecsElapsed();
        if (!loaded || groups->Groups().isEmpty()) {
            state.SkipWithError("the load failed");
            break;
        }
        // Outside the timing: every step became a molecule, in the order of
        // the log; the bonds are summed over the molecules.
        state.PauseTiming();
        const CMolGroup* group = groups->Groups().first();
        molecules = group->MoleculeCount();
        current = group->IndexOf(group->CurrentMolecule()) + 1;
        bonds = 0;
        bool inOrder = molecules == steps;
        for (int i = 0; inOrder && i < molecules; ++i) {
            const CAtomList* atoms = group->MoleculeAt(i)->GetAtomList();
            inOrder = atoms->Count() == OpenLogAtoms
                && std::abs(atoms->AtomAt(0)->Position()[2] - 0.00001 * (i + 1)) < 1e-7;
            bonds += atoms->BondCount(false);
        }
        if (!inOrder) {
            state.SkipWithError("the group does not hold every step in the order of the log");
            break;
        }
        // Closing is part of what the user waits for, but not of the open.
        GlobalViewCtrl()->CloseViews(nullptr);
        while (!groups->Groups().isEmpty())
            groups->RemoveGroup(groups->Groups().first());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    SetModalAnswerHook([](QDialog&) { return 0; });
    state.counters["questions"] = double(questions) / double(state.iterations());
    state.counters["molecules"] = molecules;
    state.counters["current"] = current;
    state.counters["bonds"] = bonds;
    state.counters["MB"] = double(QFile(name).size()) / 1e6;
    // Milliseconds of the open for every 1 000 steps: flat when the open is
    // linear in the log.
    state.counters["ms_per_1000_steps"] = double(openNanoseconds) / 1e3 / double(steps) / double(state.iterations());
}

} // namespace

BENCHMARK(BM_OpenOptimisationLog)->Arg(1500)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(1);
