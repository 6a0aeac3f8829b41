// The host's DC operating point, DC sweeps and small-signal analysis at a
// bias, on the test plug-in's diode circuits against ngspice (the same
// circuits with ngspice's own diode), on a self-heating resistor against its
// closed-form fixed point, the admittance against finite differences of DC
// sweeps and charges, the diode's shot noise against 2qI, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "simulator/LinearAnalysis.h"
#include "simulator/NonlinearEvaluator.h"
#include "simulator/OperatingPoint.h"
#include "simulator/OperatingPointReport.h"
#include "simulator/PluginSet.h"
#include "simulator/SmallSignalAnalysis.h"
#include "support/BiasedCircuit.h"
#include "support/NgspiceAc.h"
#include "support/NgspiceDeck.h"

namespace {

using zar::host::DcSolution;
using zar::host::DriveKind;
using zar::host::TerminalDrive;
using Complex = std::complex<double>;

const std::string kTestPlugin = std::string(ZAR_TEST_PLUGIN_DIR) + "/test_elements.so";

// Terminals 1 and 2 against ground in both simulators.
struct DiodeCircuit {
    const char* element;
    std::string netlist;  // ngspice elements; other node names are internal
    double v1;
    double v2;
};

const std::vector<DiodeCircuit> kCircuits = {
    {"TEST_DIODE_DIV",
     "R1 1 3 1000\nR2 3 0 2000\nD1 3 2 DX\n.model DX D(IS=1e-14 RS=10 CJO=1e-12 TT=1e-9)", 2.5, -0.2},
    {"TEST_DIODE_PAIR",
     "R1 1 3 500\nD1 3 0 DX\nR2 3 4 1000\nD2 4 2 DX\nR3 4 0 1500\n.model DX D(IS=1e-14 RS=5 CJO=2e-12)", 3.0, 0.0},
    {"TEST_DIODE_NEST",
     "R1 1 11 400\nD1 11 0 DX\nR2 11 12 800\nD2 12 3 DX\nR3 12 0 1200\nD3 3 2 DY\nR4 3 0 300\n"
     ".model DX D(IS=2e-14 RS=4 CJO=1e-12)\n.model DY D(IS=1e-14 RS=8)",
     3.0, 0.0},
    // Behind a linear aggregate whose DC path holds ideal shorts.
    {"TEST_DIODE_LADDER",
     "L0 1 11 1e-9\nL1 11 12 2e-9\nR1 11 12 20\nL2 12 13 3e-9\nR2 13 3 5\nC1 12 0 1e-12\nD1 3 2 DX\nR3 3 0 1000\n"
     "C4 3 14 1e-12\nR4 14 4 50\nR5 4 0 1000\n.model DX D(IS=1e-14 RS=10 CJO=1e-12 TT=1e-9)",
     1.0, 0.0},
};

using Biased = zar::test::BiasedCircuit;
constexpr auto Tight = zar::test::TightDcOptions;

void ExpectClose(double actual, double expected, double relative, const std::string& what) {
    EXPECT_NEAR(actual, expected, relative * std::fabs(expected) + 1e-15) << what;
}

class OperatingPointTest : public ::testing::Test {
protected:
    void SetUp() override { plugins.Load(kTestPlugin); }
    zar::host::PluginSet plugins;
};

TEST_F(OperatingPointTest, OperatingPointAndSweepMatchNgspice) {
    if (!zar::test::NgspiceAvailable()) GTEST_SKIP() << "ngspice is not installed";
    for (const DiodeCircuit& c : kCircuits) {
        SCOPED_TRACE(c.element);
        const std::string sources = "V1 1 0 DC " + std::to_string(c.v1) + "\nV2 2 0 DC " + std::to_string(c.v2) + "\n";
        const auto op = zar::test::NgspiceRows(sources + c.netlist, "op\nwrdata DATA i(V1) i(V2)");
        Biased b(c.element, {}, {{DriveKind::Voltage, c.v1}, {DriveKind::Voltage, c.v2}}, {0.0}, Tight());
        const DcSolution solution = b.dc.Solve();
        // ngspice's source current flows into the source's + terminal: the element's current, negated.
        const auto& row = op.front();
        ExpectClose(solution.terminalCurrents[0], -row[row.size() - 2], 1e-6, "I(1)");
        ExpectClose(solution.terminalCurrents[1], -row[row.size() - 1], 1e-6, "I(2)");
        EXPECT_TRUE(b.dc.GminNodes().empty());

        // A sweep of terminal 1, each point continuing from the one before.
        const auto sweep = zar::test::NgspiceRows(sources + c.netlist, "dc V1 0 4 0.1\nwrdata DATA i(V1)");
        ASSERT_EQ(sweep.size(), 41u);
        const DcSolution* previous = nullptr;
        DcSolution last;
        for (const auto& point : sweep) {
            b.dc.SetDrive(1, point[0]);
            last = b.dc.Solve(previous);
            previous = &last;
            ExpectClose(last.terminalCurrents[0], -point.back(), 1e-6, "I(1) at V(1) = " + std::to_string(point[0]));
        }
    }
}

// ngspice's Y of the circuit at the bias (v1, v2): one 2 x 2 matrix per frequency.
std::vector<Eigen::Matrix2cd> NgspiceAdmittance(const DiodeCircuit& c, double v1, double v2,
                                                const std::vector<double>& frequencies) {
    std::vector<Eigen::Matrix2cd> y(frequencies.size());
    for (int driven = 1; driven <= 2; ++driven) {
        const std::string sources = "V1 1 0 DC " + std::to_string(v1) + (driven == 1 ? " AC 1" : "") +
                                    "\nV2 2 0 DC " + std::to_string(v2) + (driven == 2 ? " AC 1" : "") + "\n";
        std::string control = "set appendwrite";
        for (double f : frequencies)
            control += "\nac lin 1 " + std::to_string(f) + " " + std::to_string(f) + "\nwrdata DATA i(V1) i(V2)";
        const auto rows = zar::test::NgspiceRows(sources + c.netlist, control);
        EXPECT_EQ(rows.size(), frequencies.size());
        for (std::size_t k = 0; k < std::min(rows.size(), y.size()); ++k)
            for (int p = 0; p < 2; ++p)
                y[k](p, driven - 1) = Complex(-rows[k][std::size_t(1 + 2 * p)], -rows[k][std::size_t(2 + 2 * p)]);
    }
    return y;
}

void ExpectAdmittance(const zar::host::ComplexMatrix& y, const Eigen::Matrix2cd& expected, double frequency) {
    ASSERT_EQ(y.rows(), 2);
    for (int p = 0; p < 2; ++p)
        for (int q = 0; q < 2; ++q)
            EXPECT_LT(std::abs(y(p, q) - expected(p, q)), 1e-6 * std::abs(expected(p, q)) + 1e-15)
                << "Y" << p + 1 << q + 1 << " at " << frequency << " Hz";
}

TEST_F(OperatingPointTest, SmallSignalAdmittanceMatchesNgspiceAC) {
    if (!zar::test::NgspiceAvailable()) GTEST_SKIP() << "ngspice is not installed";
    const std::vector<double> frequencies{1e6, 2e9};
    for (const DiodeCircuit& c : kCircuits) {
        SCOPED_TRACE(c.element);
        Biased b(c.element, {}, {{DriveKind::Voltage, c.v1}, {DriveKind::Voltage, c.v2}}, {0.0, 1e6, 2e9}, Tight());
        const DcSolution solution = b.dc.Solve();
        zar::host::SmallSignalAnalysis analysis(b.circuit, b.dc.LeafVoltages(solution), {1, 2}, {}, 50.0, false);
        const auto expected = NgspiceAdmittance(c, c.v1, c.v2, frequencies);
        for (std::size_t k = 0; k < frequencies.size(); ++k)
            ExpectAdmittance(analysis.At(int(k) + 1).y, expected[k], frequencies[k]);
    }
}

// Unbiased, the nonlinear components sit at zero bias, where ac takes them
// without solving an operating point.
TEST_F(OperatingPointTest, ZeroBiasAcMatchesNgspiceAC) {
    if (!zar::test::NgspiceAvailable()) GTEST_SKIP() << "ngspice is not installed";
    const std::vector<double> frequencies{1e6, 2e9};
    for (const DiodeCircuit& c : kCircuits) {
        SCOPED_TRACE(c.element);
        zar::host::PlacedInstance instance(c.element, {}, frequencies, zar::test::QuietElementOptions());
        const auto points = zar::host::RunLinearAnalysis(instance, 50.0);
        const auto expected = NgspiceAdmittance(c, 0.0, 0.0, frequencies);
        for (std::size_t k = 0; k < frequencies.size(); ++k) ExpectAdmittance(points[k].y, expected[k], frequencies[k]);
    }
}

// R = R0 (1 + TC RTH V^2 / R) at the fixed point: R = (R0 + sqrt(R0^2 + 4 R0 TC RTH V^2)) / 2.
TEST_F(OperatingPointTest, SelfHeatingReachesTheClosedFormFixedPoint) {
    const double r0 = 80, tc = 0.005, rth = 120;
    for (double v : {0.5, 4.0, 12.0}) {
        Biased b("TEST_HOTRES", {"R0=80", "TC=0.005", "RTH=120"},
                 {{DriveKind::Voltage, v}, {DriveKind::Voltage, 0.0}, {DriveKind::Open, 0.0}}, {0.0}, Tight());
        const DcSolution s = b.dc.Solve();
        const double r = (r0 + std::sqrt(r0 * r0 + 4 * r0 * tc * rth * v * v)) / 2;
        ExpectClose(s.terminalCurrents[0], v / r, 1e-9, "I at " + std::to_string(v) + " V");
        ExpectClose(s.terminalVoltages[2], rth * v * v / r, 1e-9, "temperature rise");
        // Held at ambient, the thermal terminal carries the dissipated power out.
        Biased held("TEST_HOTRES", {"R0=80", "TC=0.005", "RTH=120"},
                    {{DriveKind::Voltage, v}, {DriveKind::Voltage, 0.0}, {DriveKind::Voltage, 0.0}}, {0.0}, Tight());
        const DcSolution h = held.dc.Solve();
        ExpectClose(h.terminalCurrents[0], v / r0, 1e-9, "I at ambient");
        ExpectClose(h.terminalCurrents[2], -v * v / r0, 1e-9, "power");
    }
}

// At a low frequency Re Y is the slope of the DC sweep, and the junction's
// Im Y / w the slope of its charge.
TEST_F(OperatingPointTest, AdmittanceMatchesFiniteDifferencesOfSweepsAndCharges) {
    const double v = 0.68, h = 1e-5, f = 1e3, w = 2 * std::numbers::pi * f;
    Biased b("TEST_DIODE", {"CJO=2p", "TT=3n"}, {{DriveKind::Voltage, v}, {DriveKind::Voltage, 0.0}}, {0.0, f},
             Tight());
    const DcSolution at = b.dc.Solve();
    b.dc.SetDrive(1, v + h);
    const double up = b.dc.Solve(&at).terminalCurrents[0];
    b.dc.SetDrive(1, v - h);
    const double down = b.dc.Solve(&at).terminalCurrents[0];
    zar::host::SmallSignalAnalysis analysis(b.circuit, b.dc.LeafVoltages(at), {1}, {2}, 50.0, false);
    const auto point = analysis.At(1);
    ExpectClose(point.y(0, 0).real(), (up - down) / (2 * h), 1e-6, "G");

    IKElectModel* model = nullptr;
    for (const auto& leaf : b.circuit.Leaves())
        if (leaf.role == zar::host::LeafRole::Nonlinear) model = leaf.leaf.model;
    zar::host::NonlinearEvaluator junction(model, nullptr);
    const auto charge = [&](double vd) { return junction.Evaluate(0, {{vd}}, 0)[0].charge->values[0]; };
    ExpectClose(point.y(0, 0).imag() / w, (charge(v + h) - charge(v - h)) / (2 * h), 1e-6, "C");
}

// The junction reports 2 q |I| through the framework's noise row, normalised
// to 4kT0 there; the host takes the density as it comes.
TEST_F(OperatingPointTest, ShotNoiseOfTheBiasedDiodeIsTwoQIIn4kT0) {
    const double q = 1.6021766208e-19, fourKT0 = 1.6015656e-20;
    Biased b("TEST_DIODE", {}, {{DriveKind::Voltage, 0.66}, {DriveKind::Voltage, 0.0}}, {0.0, 1e6}, Tight());
    const DcSolution s = b.dc.Solve();
    zar::host::SmallSignalAnalysis analysis(b.circuit, b.dc.LeafVoltages(s), {1}, {2}, 50.0, true);
    const auto point = analysis.At(1);
    ASSERT_EQ(point.noise.rows(), 1);
    // The series resistance is 0 (an ideal short, noiseless): the junction's noise alone.
    ExpectClose(point.noise(0, 0).real(), 2 * q * s.terminalCurrents[0] / fourKT0, 1e-12, "C11");
}

TEST_F(OperatingPointTest, RefusalsNameTheirCause) {
    struct Case {
        const char* name;
        const char* element;
        std::vector<std::string> settings;
        std::vector<TerminalDrive> drives;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"a loop of ideal sources", "DCVS", {}, {{}, {}}, "singular at DC"},
        {"no solution", "TEST_DIODE", {"GJ=0"}, {{DriveKind::Current, -1.0}, {}}, "no convergence after"},
        {"NaN from a model", "TEST_DIODE", {"FAIL=1"}, {{DriveKind::Voltage, 0.5}, {}},
         "component _TEST_DIODE_CORE(2) (_TEST_DIODE_CORE): the model answered NaN for I(B1)"},
        {"a model that fails", "TEST_DIODE", {"FAIL=2"}, {{DriveKind::Voltage, 0.5}, {}},
         "the test diode was told to fail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Biased b(c.element, c.settings, c.drives);
            b.dc.Solve();
            FAIL() << "no error";
        } catch (const zar::host::AnalysisError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

// TEST_FLOATING_PAIR's middle nodes are tied to each other by 39 S and to
// the rest only by the leakage of two reverse-biased junctions (1e-15 S): in
// the assembled rows their common voltage drowns in the round-off of the
// tie, and Newton swung ever wider around V1 GJ1 / (GJ1 + GJ2).
TEST_F(OperatingPointTest, NodesThatOnlyLeakageHoldsSettleWhereItBalances) {
    struct Case {
        double v1;
        const char* gj1;
        const char* gj2;
        double middle;
    };
    for (const Case& c : {Case{10.0, "1e-15", "1e-15", 5.0}, Case{40.0, "1e-15", "3e-15", 10.0},
                          Case{3.0, "2e-16", "1e-16", 2.0}}) {
        SCOPED_TRACE(std::to_string(c.v1) + " V, GJ1 " + c.gj1 + ", GJ2 " + c.gj2);
        // At the default tolerances: the tie's drop, 1e-16 V, is below the
        // resolution of the node voltages, so its current cannot meet a
        // tighter abstol.
        Biased b("TEST_FLOATING_PAIR", {std::string("GJ1=") + c.gj1, std::string("GJ2=") + c.gj2},
                 {{DriveKind::Voltage, c.v1}, {DriveKind::Voltage, 0.0}});
        const DcSolution s = b.dc.Solve();
        EXPECT_EQ(s.method, "Newton");
        EXPECT_LE(s.iterations, 20);
        for (int node : {3, 4}) ExpectClose(s.x[node - 1], c.middle, 1e-9, "node " + std::to_string(node));
    }
}

// With the command line's tolerances, a node that pA leakage holds near
// 100 V balances its currents: at every node the elements' own currents
// (the resistors' by Ohm's law, the junction's in closed form) sum to
// within reltol of the largest plus abstol. The voltage update is no test
// there (reltol of 100 V is 0.1 V, four of the junction's e-folds): the node
// rows' residual tolerance holds the junction at its 0.2 pA, not at 0.3 uA.
TEST_F(OperatingPointTest, ALeakageNodeBalancesItsCurrentsAtTheDefaultTolerances) {
    constexpr double r1 = 1e12, r2 = 1e12, rs = 1.0, is = 1e-14, gj = 1e-12;
    Biased b("TEST_DIODE_DIV", {"R1=1e12", "R2=1e12", "RS=1", "CJO=0", "TT=0"},
             {{DriveKind::Voltage, 200.0}, {DriveKind::Voltage, 100.0}});
    const DcSolution s = b.dc.Solve();
    const double v1 = s.x[0], v2 = s.x[1], v3 = s.x[2], v4 = s.x[3];
    const double vt = 1.38064852e-23 * 300.15 / 1.6021766208e-19;  // the test diode's constants
    const double iR1 = (v1 - v3) / r1, iR2 = v3 / r2, iRS = (v3 - v4) / rs;
    const double iD = is * std::expm1((v4 - v2) / vt) + gj * (v4 - v2);
    // Per node, the currents that leave it.
    const std::vector<std::pair<std::string, std::vector<double>>> nodes = {
        {"terminal 1", {-s.terminalCurrents[0], iR1}},
        {"terminal 2", {-s.terminalCurrents[1], -iD}},
        {"node 3", {-iR1, iR2, iRS}},
        {"node 4", {-iRS, iD}},
    };
    const zar::host::DcOptions defaults;
    for (const auto& [node, currents] : nodes) {
        double sum = 0.0, largest = 0.0;
        for (double i : currents) {
            sum += i;
            largest = std::max(largest, std::fabs(i));
        }
        EXPECT_LE(std::fabs(sum), defaults.reltol * largest + defaults.abstol) << node << ": " << sum << " A";
    }
}

TEST_F(OperatingPointTest, FloatingNodesAreTiedByGmin) {
    // The sensor's reference terminal (node 5) is connected to nothing.
    Biased b("TEST_NLAGG", {}, {{DriveKind::Voltage, 0.1}, {}});
    EXPECT_EQ(b.dc.GminNodes(), std::vector<int>{5});
    const DcSolution s = b.dc.Solve();
    EXPECT_EQ(s.x[4], 0.0);
    // A current into a node that only a capacitor reaches floats too.
    Biased c("CAP", {}, {{DriveKind::Current, 1e-12}, {}});
    EXPECT_EQ(c.dc.GminNodes(), std::vector<int>{1});
    EXPECT_NEAR(c.dc.Solve().terminalVoltages[0], 1.0, 1e-9);
}

// A current sensor reports the current through it under the name its
// component gives it: TEST_NLAGG's "S1" carries terminal 1's current from
// terminal 1 (its first node) to node 3, with no voltage across it.
TEST_F(OperatingPointTest, CurrentSensorsReportTheirCurrent) {
    Biased b("TEST_NLAGG", {}, {{DriveKind::Voltage, 0.1}, {}});
    const DcSolution s = b.dc.Solve();
    std::vector<zar::host::LeafReport> sensors;
    for (const auto& leaf : zar::host::ReportOperatingPoint(b.dc, s))
        if (leaf.element == "ISENSE") sensors.push_back(leaf);
    ASSERT_EQ(sensors.size(), 1u);
    ASSERT_EQ(sensors[0].branches.size(), 1u);
    const zar::host::BranchReport& current = sensors[0].branches[0];
    EXPECT_EQ(current.name, "S1.I");
    EXPECT_GT(s.terminalCurrents[0], 1e-4);
    EXPECT_NEAR(current.current, s.terminalCurrents[0], 1e-12 * std::fabs(s.terminalCurrents[0]));
    EXPECT_EQ(current.voltage, 0.0);
    EXPECT_FALSE(current.hasCharge);
}

}  // namespace
