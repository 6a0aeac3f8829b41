// Port reduction against an independent circuit simulator: the admittance
// matrix of an R/L/C network with internal nodes, reduced to its ports by the
// framework, equals the inverse of the impedance matrix that ngspice's AC
// analysis gives for the same network.
#include <gtest/gtest.h>

#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "Math/KCmplxMatrix.h"
#include "support/NgspiceAc.h"

namespace {

struct Branch {
    char kind;  // 'R', 'L' or 'C'
    int a, b;   // netlist nodes; 0 is ground
    double value;
};

// The framework's node order: internal nodes first, then the ports in order.
// Netlist nodes 1..ports are the ports, ports+1..nodes the internal nodes.
int MatrixIndex(int node, int ports, int nodes) { return node <= ports ? nodes - ports + node : node - ports; }

KCmplxMatrix Stamp(const std::vector<Branch>& branches, int ports, int nodes, double f) {
    KCmplxMatrix y(nodes, nodes);
    const double w = 2 * std::numbers::pi * f;
    for (const Branch& br : branches) {
        std::complex<double> g = br.kind == 'R' ? 1.0 / br.value
                                 : br.kind == 'L' ? 1.0 / std::complex<double>(0, w * br.value)
                                                  : std::complex<double>(0, w * br.value);
        const auto add = [&](int i, int j, std::complex<double> v) {
            if (i == 0 || j == 0) return;
            KComplex& cell = y(MatrixIndex(i, ports, nodes), MatrixIndex(j, ports, nodes));
            cell.re += v.real();
            cell.im += v.imag();
        };
        add(br.a, br.a, g);
        add(br.b, br.b, g);
        add(br.a, br.b, -g);
        add(br.b, br.a, -g);
    }
    return y;
}

std::string Netlist(const std::vector<Branch>& branches) {
    std::ostringstream out;
    int k = 0;
    for (const Branch& br : branches) out << br.kind << ++k << ' ' << br.a << ' ' << br.b << ' ' << br.value << '\n';
    return out.str();
}

TEST(PortReductionNgspice, ReducedAdmittanceEqualsTheInverseOfNgspicesImpedance) {
    if (!zar::test::NgspiceAvailable()) GTEST_SKIP() << "ngspice is not installed";
    struct Case {
        const char* name;
        int ports;
        int nodes;
        std::vector<Branch> branches;
    };
    const std::vector<Case> cases = {
        {"pi with series RL", 2, 3,
         {{'C', 1, 0, 1e-12}, {'R', 1, 3, 10}, {'L', 3, 2, 2e-9}, {'C', 2, 0, 2e-12}, {'R', 2, 0, 1e3}}},
        {"bridged tee", 2, 4,
         {{'R', 1, 3, 50}, {'R', 3, 2, 50}, {'C', 1, 2, 0.5e-12}, {'L', 3, 4, 3e-9}, {'R', 4, 0, 5}}},
        {"three ports around a star", 3, 5,
         {{'R', 1, 4, 20}, {'L', 2, 4, 1e-9}, {'C', 3, 5, 1e-12}, {'R', 4, 5, 30}, {'R', 5, 0, 100}, {'C', 4, 0, 3e-12}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reference = zar::test::NgspiceImpedance(Netlist(c.branches), c.ports, 1e8, 3e9, 5);
        for (std::size_t k = 0; k < reference.frequencies.size(); ++k) {
            const KCmplxMatrix full = Stamp(c.branches, c.ports, c.nodes, reference.frequencies[k]);
            KCmplxMatrix reduced(c.ports, c.ports);
            ASSERT_EQ(full.ReducePorts(reduced), S_OK);
            const zar::test::ComplexMatrix y = reference.impedance[k].inverse();
            for (int i = 0; i < c.ports; ++i)
                for (int j = 0; j < c.ports; ++j) {
                    const std::complex<double> got(reduced(i + 1, j + 1).re, reduced(i + 1, j + 1).im);
                    EXPECT_NEAR(std::abs(got - y(i, j)), 0.0, 1e-9 * y.norm()) << "f=" << reference.frequencies[k];
                }
        }
    }
}

}  // namespace
