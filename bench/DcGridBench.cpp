// The operating points of every GaN device and of the bare GaN core on the
// I-V grid of DcBiasGrid.h (drain 0 to 50 V by 5 V, gate -4 to 1 V by 0.5 V,
// shells open), each point solved on its own from the models' DC guesses:
// Newton iterations per point (worst and median, every stepping stage
// counted), the points that plain Newton does not reach (gmin or source
// stepping needed), and the time per operating point.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "simulator/PluginSet.h"
#include "support/DcBiasGrid.h"

namespace {

void BM_DcGrid(benchmark::State& state, const zar::test::GridDevice& device) {
    zar::host::PluginSet plugins;
    plugins.LoadFolder(ZAR_BIN_DIR);
    zar::test::BiasedCircuit placed = zar::test::PlaceOnGrid(device);
    const std::vector<zar::test::GridPoint> grid = zar::test::GaNGridPoints();
    std::vector<int> iterations;
    int stepped = 0;
    long points = 0;
    for (auto _ : state) {
        iterations.clear();
        stepped = 0;
        for (const zar::test::GridPoint& point : grid) {
            zar::test::SetGridPoint(placed.dc, device, point);
            const zar::host::DcSolution solution = placed.dc.Solve();
            iterations.push_back(solution.iterations);
            stepped += solution.method != "Newton";
            benchmark::DoNotOptimize(solution.x.data());
        }
        points += static_cast<long>(grid.size());
    }
    std::sort(iterations.begin(), iterations.end());
    state.counters["worst_newton"] = iterations.back();
    state.counters["median_newton"] = iterations[iterations.size() / 2];
    state.counters["stepped_points"] = stepped;
    state.counters["time_per_point"] =
        benchmark::Counter(double(points), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One benchmark per device, named after it.
const bool kRegistered = [] {
    for (const zar::test::GridDevice& device : zar::test::GaNGridDevices())
        benchmark::RegisterBenchmark((std::string("BM_DcGrid/") + device.name).c_str(), BM_DcGrid, device)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    return true;
}();

}  // namespace
