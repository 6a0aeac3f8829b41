// Small-signal analysis with noise of the dual-path package
// Orlek_TRQ4C_40P_V0p1 (shells open) at its operating point, as zarsim sp
// runs it: the ports on one path's gate and drain, the other path biased
// (argument 0) or left open (1); time per frequency point.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "simulator/FlatCircuit.h"
#include "simulator/OperatingPoint.h"
#include "simulator/PlacedInstance.h"
#include "simulator/PluginSet.h"
#include "simulator/SmallSignalAnalysis.h"

namespace {

constexpr int kPoints = 10;

void BM_SmallSignalNoise(benchmark::State& state) {
    using zar::host::DriveKind;
    zar::host::PluginSet plugins;
    plugins.Load(std::string(ZAR_BIN_DIR) + "/Orlek_Ampvault.so");
    plugins.Load(std::string(ZAR_BIN_DIR) + "/Orlek_TRQ4C_40P.so");
    zar::host::HostElementOptions quiet;
    quiet.echo = false;
    // Eleven entries: 0 Hz first, then 0.5 to 5 GHz in 0.5 GHz steps; the timed loop reads only
    // rows 1 to kPoints.
    std::vector<double> frequencies{0.0};
    for (int k = 1; k <= kPoints; ++k) frequencies.push_back(0.5e9 * k);
    zar::host::PlacedInstance instance("Orlek_TRQ4C_40P_V0p1", {}, frequencies, quiet);
    zar::host::FlatCircuit circuit(instance, true);
    // Drives are terminals 1 to 6 in order: the measured path's drain and gate, the other path's
    // drain and gate, and two held at 0 V.
    const bool open = state.range(0) != 0;
    const DriveKind other = open ? DriveKind::Open : DriveKind::Voltage;
    zar::host::DcAnalysis dc(circuit, {{DriveKind::Voltage, 28.0},
                                       {DriveKind::Voltage, 2.5},
                                       {other, 28.0},
                                       {other, 2.5},
                                       {DriveKind::Voltage, 0.0},
                                       {DriveKind::Voltage, 0.0}});
    const zar::host::DcSolution solution = dc.Solve();
    std::vector<int> grounded{5, 6};
    // Terminals 5 and 6 are always grounded; the other path's two terminals are grounded only when
    // they are biased.
    if (!open) grounded.insert(grounded.begin(), {3, 4});
    // The two ports sit on terminal 2 then terminal 1, with 50 ohm as the reference.
    zar::host::SmallSignalAnalysis analysis(circuit, dc.LeafVoltages(solution), {2, 1}, grounded, 50.0, true);
    analysis.SetGmin(zar::host::kDefaultGmin, dc.GminNodes());
    // Only the At lookups are timed; placement, the DC solve and setup stay outside the loop.
    for (auto _ : state)
        for (int row = 1; row <= kPoints; ++row) benchmark::DoNotOptimize(analysis.At(row).noise.data());
    // The inverted rate gives seconds per point: 5 iterations of 10 points over 0.5 s of
    // wall-clock time report 10 ms.
    state.counters["time_per_point"] =
        benchmark::Counter(double(state.iterations()) * kPoints, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(open ? "one path open" : "both paths biased");
}
BENCHMARK(BM_SmallSignalNoise)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
