// The operating points of every GaN device and of the bare GaN core on the
// I-V grid of DcBiasGrid.h (drain 0 to 50 V by 5 V, gate -4 to 1 V by 0.5 V,
// shells open), and of every packaged GaN device at seeded random biases off
// that grid (each path's gate from -6 to 1 V and drain from 0 to 65 V drawn
// apart, the simulation temperature from 230 to 425 K, the other terminals,
// the thermal one included, at 0 V; the seed is ZAR_DC_SEED when set), each
// point solved on its own from the models' DC guesses: Newton iterations per
// point (worst and median, every stepping stage counted), the points that
// plain Newton does not reach (gmin or source stepping needed), and the time
// per operating point (the solve alone).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "simulator/PluginSet.h"
#include "support/DcBiasGrid.h"

namespace {

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// zarsim's --bias list of the paths' drains and gates.
std::string Bias(const zar::test::GridDevice& device, const std::vector<zar::test::GridPoint>& paths) {
    std::string bias;
    for (std::size_t k = 0; k < paths.size(); ++k) {
        if (k) bias.append(",");
        bias.append(std::to_string(device.drains[k])).append("=").append(Number(paths[k].drain));
        bias.append(",").append(std::to_string(device.gates[k])).append("=").append(Number(paths[k].gate));
    }
    return bias;
}

// Iterations and stepped or failed points over one pass of a point set;
// the points that plain Newton does not reach within kWorstAllowed
// iterations are written to standard error as zarsim commands.
constexpr int kWorstAllowed = 40;

struct Tally {
    std::vector<int> iterations;
    int stepped = 0;
    int failed = 0;
    void Solve(zar::host::DcAnalysis& dc, const std::string& command) {
        try {
            const zar::host::DcSolution solution = dc.Solve();
            iterations.push_back(solution.iterations);
            stepped += solution.method != "Newton";
            benchmark::DoNotOptimize(solution.x.data());
            if (solution.method != "Newton" || solution.iterations > kWorstAllowed)
                std::fprintf(stderr, "%s, %d: zarsim dc %s --shells-open\n", solution.method.c_str(),
                             solution.iterations, command.c_str());
        } catch (const zar::host::ConvergenceError& error) {
            ++failed;
            std::fprintf(stderr, "%s: zarsim dc %s --shells-open\n", error.what(), command.c_str());
        }
    }
    void Report(benchmark::State& state, long points) {
        std::sort(iterations.begin(), iterations.end());
        state.counters["worst_newton"] = iterations.empty() ? 0 : iterations.back();
        state.counters["median_newton"] = iterations.empty() ? 0 : iterations[iterations.size() / 2];
        state.counters["stepped_points"] = stepped;
        state.counters["failed_points"] = failed;
        state.counters["time_per_point"] =
            benchmark::Counter(double(points), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
};

void BM_DcGrid(benchmark::State& state, const zar::test::GridDevice& device) {
    zar::host::PluginSet plugins;
    plugins.LoadFolder(ZAR_BIN_DIR);
    zar::test::BiasedCircuit placed = zar::test::PlaceOnGrid(device);
    const std::vector<zar::test::GridPoint> grid = zar::test::GaNGridPoints();
    Tally tally;
    long points = 0;
    for (auto _ : state) {
        tally = {};
        for (const zar::test::GridPoint& point : grid) {
            zar::test::SetGridPoint(placed.dc, device, point);
            tally.Solve(placed.dc, std::string(device.name) + " --bias " +
                                       Bias(device, std::vector<zar::test::GridPoint>(device.drains.size(), point)));
        }
        points += static_cast<long>(grid.size());
    }
    tally.Report(state, points);
}

// A random bias: per path (drain, gate), and the simulation temperature.
struct RandomPoint {
    std::vector<zar::test::GridPoint> paths;
    double temperature = 0.0;  // kelvin
};

constexpr int kRandomPoints = 120;  // per device
constexpr unsigned kDefaultSeed = 20261215;

std::vector<RandomPoint> RandomPoints(const zar::test::GridDevice& device) {
    const char* seed = std::getenv("ZAR_DC_SEED");
    std::mt19937_64 random(seed ? std::strtoull(seed, nullptr, 10) : kDefaultSeed);
    // The device's name joins the seed, so that each device draws its own points.
    random.seed(random() ^ std::hash<std::string>()(device.name));
    std::uniform_real_distribution<double> drain(0.0, 65.0), gate(-6.0, 1.0), temperature(230.0, 425.0);
    // Rounded as a user would type them, so that the command written for a
    // point solves the same point.
    const auto rounded = [&](std::uniform_real_distribution<double>& range, double unit) {
        return std::round(range(random) / unit) * unit;
    };
    std::vector<RandomPoint> points(kRandomPoints);
    for (RandomPoint& p : points) {
        for (std::size_t k = 0; k < device.drains.size(); ++k) {
            const double d = rounded(drain, 1e-4);
            p.paths.push_back({d, rounded(gate, 1e-4)});
        }
        p.temperature = rounded(temperature, 1e-2);
    }
    return points;
}

void BM_DcRandom(benchmark::State& state, const zar::test::GridDevice& device) {
    zar::host::PluginSet plugins;
    plugins.LoadFolder(ZAR_BIN_DIR);
    const std::vector<RandomPoint> random = RandomPoints(device);
    Tally tally;
    long points = 0;
    for (auto _ : state) {
        tally = {};
        for (const RandomPoint& point : random) {
            state.PauseTiming();
            zar::test::BiasedCircuit placed(
                device.name, {"SIMULATION_TEMPERATURE=" + Number(point.temperature)},
                std::vector<zar::host::TerminalDrive>(std::size_t(device.terminals), {zar::host::DriveKind::Voltage, 0.0}),
                {0.0}, {}, true);
            for (std::size_t k = 0; k < point.paths.size(); ++k) {
                placed.dc.SetDrive(device.drains[k], point.paths[k].drain);
                placed.dc.SetDrive(device.gates[k], point.paths[k].gate);
            }
            state.ResumeTiming();
            tally.Solve(placed.dc, std::string(device.name) + " SIMULATION_TEMPERATURE=" + Number(point.temperature) +
                                       " --bias " + Bias(device, point.paths));
        }
        points += static_cast<long>(random.size());
    }
    tally.Report(state, points);
}

// One benchmark per device, named after it; the random set over the packaged devices.
const bool kRegistered = [] {
    for (const zar::test::GridDevice& device : zar::test::GaNGridDevices())
        benchmark::RegisterBenchmark((std::string("BM_DcGrid/") + device.name).c_str(), BM_DcGrid, device)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    for (const zar::test::GridDevice& device : zar::test::GaNGridDevices())
        if (std::string(device.name).rfind("Orlek_", 0) == 0)
            benchmark::RegisterBenchmark((std::string("BM_DcRandom/") + device.name).c_str(), BM_DcRandom, device)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
    return true;
}();

}  // namespace
