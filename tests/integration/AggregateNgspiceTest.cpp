// Linear aggregates and the simulator's built-in elements, placed and
// analysed by the host as zarsim does, against an independent circuit
// simulator: the admittance matrix at the terminals equals the inverse of the
// impedance matrix that ngspice's AC analysis gives for the same network.
// Their noise obeys Bosma's theorem: a passive network in equilibrium at T
// has the noise correlation (T/290)(Y + Y^H)/2 (normalised to 4kT0).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulator/LinearAnalysis.h"
#include "simulator/PluginSet.h"
#include "support/NgspiceAc.h"
#include "support/QuietElement.h"

namespace {

using zar::host::ComplexMatrix;
using zar::host::LinearPoint;

const std::string kTestPlugin = std::string(ZAR_TEST_PLUGIN_DIR) + "/test_elements.so";
constexpr double kShunt = 50.0;  // ohm from each terminal to ground, in both simulators

struct Network {
    const char* name;
    const char* element;
    std::vector<std::string> settings;
    // ngspice elements between the terminals 1 and 2 (other node names are internal).
    std::string netlist;
};

// Every network is a two-port; the shunts give the ngspice network an
// impedance matrix even where the element alone floats.
const std::vector<Network> kNetworks = {
    {"resistor", "RES", {"R=75"}, "R1 1 2 75"},
    {"capacitor", "CAP", {"C=2p"}, "C1 1 2 2p"},
    {"inductor", "IND", {"L=3n"}, "L1 1 2 3n"},
    {"test capacitor", "TEST_CAP", {"C=2p"}, "C1 1 2 2p"},
    {"test inductor", "TEST_IND", {"L=3n"}, "L1 1 2 3n"},
    {"series RL", "SRL", {"R=20", "L=4n"}, "R1 1 9 20\nL1 9 2 4n"},
    {"series RC", "SRC", {"R=30", "C=1.5p"}, "R1 1 9 30\nC1 9 2 1.5p"},
    {"aggregate series RC, one internal node", "TEST_AGG_RC", {"R=25", "C=2p"}, "C1 1 21 2p\nR1 21 2 25"},
    {"aggregate ladder, three internal nodes", "TEST_AGG_NET", {"R=12", "L=3n", "C=1.2p"},
     "R1 1 14 12\nL1 14 11 3n\nC1 11 0 1.2p\nR2 11 12 12\nL2 12 13 3n\nC2 13 0 1.2p\n"
     "R3 13 15 6\nC3 15 2 1.2p\nR4 12 0 120"},
    // GYR8R as two voltage-controlled current sources each.
    {"aggregate gyrator pair", "TEST_AGG_GYR", {"R=40", "C=1p"},
     "G1 1 0 11 0 0.025\nG2 11 0 1 0 -0.025\nC1 11 0 1p\nG3 11 0 2 0 0.025\nG4 2 0 11 0 -0.025"},
    {"nested aggregates", "TEST_AGG_NESTED", {"R=30", "C=3p"},
     "C1 1 21 3p\nR1 21 11 30\nR2 11 0 60\nC2 11 22 3p\nR3 22 2 30"},
    // Nested nonlinear aggregates, flattened and linearised at zero bias: the
    // sensor is a short, each polynomial core a conductance G on its first
    // branch and G with C on its second.
    {"nested nonlinear aggregates at zero bias", "TEST_NLAGG", {"G=0.025", "C=1.5p", "R=80", "CP=2p", "RL=30", "LL=2n"},
     "Vsense 1 3 0\nRA1 3 31 40\nRA2 31 4 40\nCA 31 4 1.5p\nRA3 31 0 80\n"
     "RB1 4 41 40\nRB2 41 2 40\nCB 41 2 1.5p\nRB3 41 0 80\nCP 4 0 2p\nRL 4 42 30\nLL 42 0 2n"},
};

std::complex<double> At(const ComplexMatrix& m, int i, int j) { return m(i, j); }

class AggregateNgspiceTest : public ::testing::Test {
protected:
    void SetUp() override { plugins.Load(kTestPlugin); }

    static std::vector<LinearPoint> Analyse(const Network& n, const std::vector<double>& frequencies) {
        const auto options = zar::test::QuietElementOptions();
        zar::host::PlacedInstance instance(n.element, zar::host::PlacedInstance::ParseSettings(n.settings),
                                           frequencies, options);
        return zar::host::RunLinearAnalysis(instance, 50.0);
    }

    zar::host::PluginSet plugins;
};

TEST_F(AggregateNgspiceTest, AdmittanceAtTheTerminalsMatchesNgspice) {
    if (!zar::test::NgspiceAvailable()) GTEST_SKIP() << "ngspice is not installed";
    for (const Network& n : kNetworks) {
        SCOPED_TRACE(n.name);
        const std::string netlist =
            n.netlist + "\nRshunt1 1 0 " + std::to_string(kShunt) + "\nRshunt2 2 0 " + std::to_string(kShunt);
        const auto reference = zar::test::NgspiceImpedance(netlist, 2, 1e8, 3e9, 5);
        const auto points = Analyse(n, reference.frequencies);
        ASSERT_EQ(points.size(), reference.frequencies.size());
        for (std::size_t k = 0; k < points.size(); ++k) {
            ComplexMatrix y = points[k].y;
            y += ComplexMatrix::Identity(2, 2) / kShunt;
            const ComplexMatrix expected = reference.impedance[k].inverse();
            EXPECT_LT((y - expected).norm(), 1e-9 * expected.norm()) << "f=" << points[k].frequency;
        }
    }
}

TEST_F(AggregateNgspiceTest, NoiseOfPassiveAggregatesObeysBosmasTheorem) {
    const std::vector<double> frequencies = {1e6, 5e8, 2e9, 7e9};
    struct Case {
        const char* element;
        std::vector<std::string> settings;
        double kelvin;  // the equilibrium temperature of the noise
    };
    // The aggregate of passive noise takes the host's temperature (300.15 K);
    // the noise aggregate sums its components' Hermitian parts, which are
    // their thermal noise at 290 K.
    const std::vector<Case> cases = {
        {"TEST_AGG_RC", {"R=25", "C=2p"}, 300.15},
        {"TEST_AGG_NESTED", {"R=30", "C=3p"}, 300.15},
        {"TEST_AGG_NET", {"R=12", "L=3n", "C=1.2p"}, 290.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        for (const LinearPoint& p : Analyse({c.element, c.element, c.settings, ""}, frequencies)) {
            const ComplexMatrix expected = c.kelvin / 290.0 * (p.y + p.y.adjoint()) / 2.0;
            EXPECT_LT((p.noise - expected).norm(), 1e-12 + 1e-9 * expected.norm()) << "f=" << p.frequency;
            EXPECT_GT(At(p.noise, 0, 0).real(), 0.0);
        }
    }
}

}  // namespace
