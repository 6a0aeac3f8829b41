// Port and noise reduction of one frequency point through the simulator's
// complex-math object, against a plain LU solve of the full network.
#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <complex>

#include "Math/KCmplxMatrix.h"

namespace {

// A lossy RC ladder with cross links every third node, at 1 GHz.
KCmplxMatrix LadderNetwork(int nodes) {
    KCmplxMatrix y(nodes, nodes);
    auto add = [&](int i, int j, std::complex<double> v) {
        y(i, j).re += v.real();
        y(i, j).im += v.imag();
    };
    auto branch = [&](int a, int b, std::complex<double> g) {
        add(a, a, g);
        add(b, b, g);
        add(a, b, -g);
        add(b, a, -g);
    };
    const double omega = 2 * 3.14159265358979323846 * 1e9;
    for (int i = 1; i <= nodes; ++i) {
        add(i, i, {1e-3, omega * 1e-13 * i});
        if (i < nodes) branch(i, i + 1, 1.0 / (10.0 + i));
        if (i + 3 <= nodes) branch(i, i + 3, {0, omega * 2e-13});
    }
    return y;
}

void BM_ReducePorts(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), m = static_cast<int>(state.range(1));
    const KCmplxMatrix full = LadderNetwork(n);
    KCmplxMatrix reduced(m, m);
    for (auto _ : state) {
        if (full.ReducePorts(reduced) != S_OK) state.SkipWithError("reduction failed");
        benchmark::DoNotOptimize(reduced(1, 1));
    }
}

void BM_ReduceNoise(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), m = static_cast<int>(state.range(1));
    const KCmplxMatrix full = LadderNetwork(n);
    const KCmplxMatrix noise = full;
    KCmplxMatrix reduced(m, m);
    for (auto _ : state) {
        if (full.ReduceNoise(noise, reduced) != S_OK) state.SkipWithError("reduction failed");
        benchmark::DoNotOptimize(reduced(1, 1));
    }
}

// The yardstick: factor the whole n x n matrix and solve for one right-hand side.
void BM_EigenLuSolve(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const KCmplxMatrix full = LadderNetwork(n);
    Eigen::MatrixXcd a(n, n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) a(i - 1, j - 1) = {full(i, j).re, full(i, j).im};
    const Eigen::VectorXcd b = Eigen::VectorXcd::Ones(n);
    for (auto _ : state) {
        const Eigen::VectorXcd x = Eigen::PartialPivLU<Eigen::MatrixXcd>(a).solve(b);
        benchmark::DoNotOptimize(x.data());
    }
}

}  // namespace

BENCHMARK(BM_ReducePorts)->Args({20, 4})->Args({40, 8});
BENCHMARK(BM_ReduceNoise)->Args({20, 4})->Args({40, 8});
BENCHMARK(BM_EigenLuSolve)->Arg(20)->Arg(40);
