// A 1,000-point DC sweep of the test plug-in's two-diode aggregate
// (TEST_DIODE_PAIR, terminal 1 from 0 to 5 V, terminal 2 at 0 V), each point
// continuing from the one before: time per point and mean Newton iterations
// per point. BM_NgspiceDcSweep runs the identical circuit with ngspice's
// diode in the same run: a process that repeats the 1,000-point sweep 100
// times less one that runs a single point, per point. Both report
// time_per_point in wall-clock time, the only clock that measures a
// process of its own: compare them on quiet, pinned cores.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "simulator/OperatingPoint.h"
#include "simulator/PluginSet.h"

namespace {

constexpr int kPoints = 1000;
constexpr double kStop = 5.0;

void BM_DcSweepDiodePair(benchmark::State& state) {
    zar::host::PluginSet plugins;
    plugins.Load(std::string(ZAR_TEST_PLUGIN_DIR) + "/test_elements.so");
    zar::host::HostElementOptions quiet;
    quiet.echo = false;
    zar::host::PlacedInstance instance("TEST_DIODE_PAIR", {}, {0.0}, quiet);
    zar::host::FlatCircuit circuit(instance, false);
    zar::host::DcAnalysis dc(circuit, {{zar::host::DriveKind::Voltage, 0.0}, {zar::host::DriveKind::Voltage, 0.0}});
    long iterations = 0, points = 0;
    for (auto _ : state) {
        zar::host::DcSolution previous;
        for (int k = 0; k < kPoints; ++k) {
            dc.SetDrive(1, kStop * k / (kPoints - 1));
            previous = dc.Solve(k ? &previous : nullptr);
            iterations += previous.iterations;
        }
        points += kPoints;
        benchmark::DoNotOptimize(previous.x.data());
    }
    state.counters["newton_per_point"] = double(iterations) / double(points);
    state.counters["time_per_point"] =
        benchmark::Counter(double(points), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DcSweepDiodePair)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int kRepeats = 100;

// Wall-clock seconds of one ngspice run of the sweep with that many points, repeated.
double NgspiceSeconds(int points, int repeats) {
    const std::string deck = "/tmp/zar_bench_dcsweep.cir";
    {
        std::ofstream out(deck);
        out << "diode pair\nV1 1 0 DC 0\nV2 2 0 DC 0\nR1 1 3 500\nD1 3 0 DX\nR2 3 4 1000\nD2 4 2 DX\nR3 4 0 1500\n"
               ".model DX D(IS=1e-14 RS=5 CJO=2e-12)\n.control\n";
        out << "repeat " << repeats << "\ndc V1 0 " << kStop << ' ' << (points > 1 ? kStop / (points - 1) : 2 * kStop)
            << "\ndestroy all\nend\n.endc\n.end\n";
    }
    const auto start = std::chrono::steady_clock::now();
    std::system(("ngspice -b " + deck + " > /dev/null 2>&1").c_str());  // batch mode's exit code says nothing
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_NgspiceDcSweep(benchmark::State& state) {
    if (std::system("ngspice --version > /dev/null 2>&1") != 0) {
        state.SkipWithError("ngspice is not installed");
        return;
    }
    double sweep = 0.0, single = 0.0;
    for (auto _ : state) {
        sweep += NgspiceSeconds(kPoints, kRepeats);
        single += NgspiceSeconds(1, 1);
    }
    state.counters["time_per_point"] = (sweep - single) / double(state.iterations()) / (double(kPoints) * kRepeats);
}
BENCHMARK(BM_NgspiceDcSweep)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
