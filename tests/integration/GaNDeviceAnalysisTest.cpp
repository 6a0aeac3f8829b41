// The GaN devices analysed as zarsim analyses them. With a linear stand-in
// of the GaN card in place of the element library, each device is a linear
// network whose port admittance ngspice computes from the devices' component tables.
// With the element library, the devices are biased with the card's gate
// diodes (shells) left open: the die's thermal node follows terminal 4 when
// Zth_Enable is 0 and rises by the heat flow times Rth when it is 1, every
// watt that enters the terminals leaves as heat or in the package's series
// resistances, and the small-signal admittance near 0 Hz is the derivative
// of the DC currents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <fstream>
#include <iomanip>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "GaNDeviceTables.h"
#include "plugins/test_gan_card/GaNCardStandIn.h"
#include "simulator/LinearAnalysis.h"
#include "simulator/PluginSet.h"
#include "simulator/SmallSignalAnalysis.h"
#include "support/BiasedCircuit.h"
#include "support/DcBiasGrid.h"
#include "support/DeviceTables.h"
#include "support/ElementLibrary.h"
#include "support/HostCapture.h"
#include "support/NgspiceAc.h"
#include "support/QuietElement.h"
#include "support/ZarsimRun.h"

namespace {

using zar::host::DriveKind;
using zar::host::TerminalDrive;
using zar::test::gan::Device;
using zar::test::gan::DeviceText;
using zar::test::gan::kDevices;
using zar::test::gan::kPlugins;
using zar::test::gan::PluginPath;

constexpr double kShunt = 50.0;  // ohm from every port to ground, in both simulators

// Writes a device as an ngspice deck from its table: terminals are the
// deck's nodes 1..n (through `nodes`), internal nodes get the path's prefix.
class DeckWriter {
public:
    DeckWriter(double zthEnable, double kelvin) : m_zth(zthEnable), m_kelvin(kelvin) {}

    std::string Write(const std::string& device) {
        std::map<int, std::string> nodes;
        for (int t = 1; t <= Device(device).terminals; ++t) nodes[t] = std::to_string(t);
        Expand(device, nodes, "n");
        return m_deck.str();
    }

private:
    void Expand(const std::string& device, std::map<int, std::string> nodes, const std::string& prefix) {
        const auto node = [&](int n) -> std::string {
            if (n == 0) return "0";
            if (!nodes.count(n)) nodes[n] = prefix + std::to_string(n);
            return nodes[n];
        };
        // INDRK's third node carries the coupling of the INDM on it.
        std::map<std::string, std::pair<std::string, double>> coils;
        std::vector<std::pair<std::vector<std::string>, double>> mutuals;
        for (const zar::test::TableRow& row : zar::test::ReadComponentTable(Device(device).rows)) {
            const auto value = [&](int index) { return row.writes.at(index).At(m_zth, m_kelvin); };
            const std::string e = row.Element();
            const std::string id = std::to_string(++m_count);
            std::vector<std::string> n;
            for (int k : row.nodes) n.push_back(node(k));
            if (e == "RES") {
                Line("R" + id, n[0], n[1], value(1));
            } else if (e == "CAP") {
                Line("C" + id, n[0], n[1], value(1));
            } else if (e == "IND") {
                Line("L" + id, n[0], n[1], value(1));
            } else if (e == "SRL" || e == "INDRK") {
                const std::string middle = value(1) != 0.0 ? prefix + "m" + id : n[0];
                if (middle != n[0]) Line("R" + id, n[0], middle, value(1));
                Line("L" + id, middle, n[1], value(2));  // its dot on the first node's side
                if (e == "INDRK") coils[n[2]] = {"L" + id, value(2)};
            } else if (e == "INDM") {
                mutuals.push_back({{n[0], n[1]}, value(1)});
            } else if (e == "Orlek_GNW9A_V03") {
                Line("R" + id + "ds", n[0], n[2], KGaNCardStandIn::kDrainSource);
                Line("R" + id + "gs", n[1], n[2], KGaNCardStandIn::kGateSource);
                Line("R" + id + "t", n[3], "0", KGaNCardStandIn::kThermalGround);
            } else {
                // A path of a dual-path device, on the nodes of its terminals.
                std::map<int, std::string> inner;
                for (std::size_t k = 0; k < n.size(); ++k) inner[int(k) + 1] = n[k];
                Expand(e, inner, prefix + row.Instance() + "_");
            }
        }
        for (const auto& [pair, m] : mutuals) {
            const auto& [first, l1] = coils.at(pair[0]);
            const auto& [second, l2] = coils.at(pair[1]);
            std::ostringstream line;
            line.precision(17);
            line << "K" << ++m_count << " " << first << " " << second << " " << m / std::sqrt(l1 * l2) << "\n";
            m_deck << line.str();
        }
    }

    void Line(const std::string& name, const std::string& a, const std::string& b, double value) {
        std::ostringstream line;
        line.precision(17);
        line << name << " " << a << " " << b << " " << value << "\n";
        m_deck << line.str();
    }

    double m_zth, m_kelvin;
    int m_count = 0;
    std::ostringstream m_deck;
};

class GaNStandInCardTest : public zar::test::HostCaptureTest {
protected:
    void SetUp() override {
        HostCaptureTest::SetUp();
        plugins.Load(std::string(ZAR_TEST_PLUGIN_DIR) + "/test_gan_card.so");
        for (const char* plugin : kPlugins) plugins.Load(PluginPath(plugin));
    }
    void TearDown() override {
        plugins.UnloadAll();
        HostCaptureTest::TearDown();
    }
    zar::host::PluginSet plugins;
};

// The thermal terminal's admittance in closed form: the device's thermal
// network (the components between the die's node t and the thermal
// terminal) in series with the stand-in card's resistor from t to ground,
// once per path.
std::complex<double> ThermalAdmittance(const std::string& device, double omega) {
    std::complex<double> y = 0.0;
    for (const zar::test::TableRow& row : zar::test::ReadComponentTable(Device(device).rows)) {
        if (row.Reporting() && row.Element() != "Orlek_GNW9A_V03") {
            y += ThermalAdmittance(row.Element(), omega);
        } else if (row.nodes.size() == 2 && row.nodes[1] == 4) {
            const double v = row.writes.at(1).At(0.5, 300.15);
            y += row.Element() == "CAP" ? std::complex<double>(0.0, omega * v) : 1.0 / v;
        }
    }
    // Each one-path element: its network to t in series with the card's resistor.
    if (Device(device).terminals == 4) return 1.0 / (1.0 / y + KGaNCardStandIn::kThermalGround);
    return y;
}

// Port Y of every device through the stand-in card: at 0.1 to 6 GHz the
// electrical ports against ngspice on the devices' component tables and nothing
// between them and the thermal port; the thermal port against its closed
// form where the thermal network shows (10 Hz to 10 kHz; at GHz its
// capacitance is ~1e6 S beside the 100 ohm, and neither simulator keeps
// more than about eight digits there).
TEST_F(GaNStandInCardTest, PortAdmittanceMatchesNgspiceAndTheThermalNetwork) {
    if (!zar::test::NgspiceAvailable()) GTEST_SKIP() << "ngspice is not installed";
    for (const DeviceText& d : kDevices) {
        SCOPED_TRACE(d.name);
        std::string deck = DeckWriter(0.5, 300.15).Write(d.name);
        for (int t = 1; t <= d.terminals; ++t) deck += "Rshunt" + std::to_string(t) + " " + std::to_string(t) + " 0 50\n";
        const auto reference = zar::test::NgspiceImpedance(deck, d.terminals, 1e8, 6e9, 7);
        zar::host::PlacedInstance instance(d.name, {{"Zth_Enable", "0.5"}}, reference.frequencies,
                                           zar::test::QuietElementOptions());
        const auto points = zar::host::RunLinearAnalysis(instance, 50.0);
        ASSERT_EQ(points.size(), reference.frequencies.size());
        const int e = d.terminals - 1;  // the electrical ports; the last one is thermal
        for (std::size_t k = 0; k < points.size(); ++k) {
            const double f = points[k].frequency;
            const zar::host::ComplexMatrix y = points[k].y + zar::host::ComplexMatrix::Identity(e + 1, e + 1) / kShunt;
            const zar::host::ComplexMatrix expected = reference.impedance[k].inverse();
            const auto electrical = y.topLeftCorner(e, e), reference = expected.topLeftCorner(e, e);
            EXPECT_LT((electrical - reference).norm(), 1e-9 * reference.norm()) << "f=" << f << "\n" << deck;
            EXPECT_EQ(points[k].y.row(e).head(e).norm() + points[k].y.col(e).head(e).norm(), 0.0) << "f=" << f;
        }
        zar::host::PlacedInstance slow(d.name, {{"Zth_Enable", "0.5"}}, {10.0, 300.0, 1e4},
                                       zar::test::QuietElementOptions());
        for (const auto& p : zar::host::RunLinearAnalysis(slow, 50.0)) {
            const std::complex<double> thermal = ThermalAdmittance(d.name, 2.0 * std::numbers::pi * p.frequency);
            EXPECT_LT(std::abs(p.y(e, e) - thermal), 1e-12 * std::abs(thermal)) << "f=" << p.frequency;
        }
    }
}

// A GaN device placed with the element library, its card's shells left open.
zar::test::BiasedCircuit Biased(const std::string& element, const std::vector<std::string>& settings,
                                std::vector<TerminalDrive> drives, std::vector<double> frequencies = {0.0}) {
    return {element, settings, std::move(drives), std::move(frequencies), zar::test::TightDcOptions(), true};
}

// Drain 28 V, gate -2 V, source and thermal terminal 0.
std::vector<TerminalDrive> ClassAbBias() {
    return {{DriveKind::Voltage, 28.0}, {DriveKind::Voltage, -2.0}, {DriveKind::Voltage, 0.0}, {DriveKind::Voltage, 0.0}};
}

class GaNBiasTest : public zar::test::HostCaptureTest {
protected:
    void SetUp() override {
        HostCaptureTest::SetUp();
        plugins.Load(zar::test::ElementLibraryPath());
        plugins.Load(PluginPath("Orlek_GNW7B_10"));
        plugins.Load(PluginPath("Orlek_GNW7A_200P"));
    }
    void TearDown() override {
        plugins.UnloadAll();
        HostCaptureTest::TearDown();
    }
    zar::host::PluginSet plugins;
};

// At 28 V drain and -2 V gate: every watt that enters the terminals leaves
// as heat through terminal 4 or in the package's only series resistances,
// those of its two INDRK; the die's thermal node (11 in both devices) rises
// by the heat times Rth, or stays on terminal 4 through the 1e-18 ohm tie.
TEST_F(GaNBiasTest, HeatLeavesThroughTheThermalNetworkOrTheTieToTerminalFour) {
    constexpr int kThermalNode = 11;
    const struct {
        const char* device;
        std::vector<std::string> settings;
        double rth;  // 0 for the tie
        double drainResistance, gateResistance;
    } cases[] = {
        {"Orlek_GNW7B_10_V1p1", {"Zth_Enable=1"}, 11.0, 0.08, 0.162},
        {"Orlek_GNW7B_10_V1p1", {"Zth_Enable=0"}, 0.0, 0.08, 0.162},
        // At its default Zth_Enable 0, dissipating some 20 W.
        {"Orlek_GNW7A_100_V0p6_pp", {}, 0.0, 0.0123, 0.03},
        {"Orlek_GNW7A_100_V0p6_pp", {"Zth_Enable=1"}, 3.0, 0.0123, 0.03},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " Rth " + std::to_string(c.rth));
        zar::test::BiasedCircuit b = Biased(c.device, c.settings, ClassAbBias());
        const zar::host::DcSolution s = b.dc.Solve();
        const auto& v = s.terminalVoltages;
        const auto& i = s.terminalCurrents;
        // Terminals 1 drain, 2 gate, 3 source: the drain current enters at 1
        // and leaves at 3; the open diodes leave the gate without current.
        EXPECT_GT(i[0], 0.01);
        EXPECT_NEAR(i[2], -i[0], 1e-9 * i[0]);
        EXPECT_LT(std::fabs(i[1]), 1e-9 * i[0]);
        const double heat = -i[3];  // the heat flow out of terminal 4
        EXPECT_GT(heat, 1.0);
        const double electrical = v[0] * i[0] + v[1] * i[1] + v[2] * i[2];
        const double package = i[0] * i[0] * c.drainResistance + i[1] * i[1] * c.gateResistance;
        EXPECT_NEAR(electrical, heat + package, 1e-9 * electrical);
        const double rise = s.x[b.circuit.NodeIndex(kThermalNode)] - v[3];
        if (c.rth > 0.0) {
            EXPECT_NEAR(rise, heat / (1.0 / c.rth + 1.0 / (1e9 + 1e-18)), 1e-9 * rise);
        } else {
            EXPECT_NEAR(rise, heat * 1e-18, 1e-3 * heat * 1e-18);
        }
    }
    // Newton's trial steps that took the die below absolute zero were
    // shortened without asking the models for derivatives there.
    EXPECT_TRUE(AssertionExpressions().empty());
}

// Near 0 Hz (below both thermal time constants) the small-signal admittance
// is the derivative of the DC terminal currents, self-heating included.
TEST_F(GaNBiasTest, SmallSignalAdmittanceNearZeroHertzIsTheDcDerivative) {
    zar::test::BiasedCircuit b = Biased("Orlek_GNW7B_10_V1p1", {}, ClassAbBias(), {0.0, 1e-4});
    const zar::host::DcSolution at = b.dc.Solve();
    zar::host::SmallSignalAnalysis analysis(b.circuit, b.dc.LeafVoltages(at), {1, 2}, {3, 4}, 50.0, false);
    const zar::host::ComplexMatrix y = analysis.At(1).y;
    ASSERT_EQ(y.rows(), 2);
    constexpr double h = 1e-4;
    const double bias[] = {28.0, -2.0};
    Eigen::Matrix2d derivative;
    for (int t = 1; t <= 2; ++t) {
        b.dc.SetDrive(t, bias[t - 1] + h);
        const zar::host::DcSolution up = b.dc.Solve(&at);
        b.dc.SetDrive(t, bias[t - 1] - h);
        const zar::host::DcSolution down = b.dc.Solve(&at);
        b.dc.SetDrive(t, bias[t - 1]);
        for (int r = 0; r < 2; ++r)
            derivative(r, t - 1) = (up.terminalCurrents[std::size_t(r)] - down.terminalCurrents[std::size_t(r)]) / (2 * h);
    }
    EXPECT_GT(derivative(0, 1), 0.1);  // a transconductance of a tenth of a siemens and more
    EXPECT_LT((y.real() - derivative).norm(), 1e-5 * derivative.norm()) << y << "\n" << derivative;
    EXPECT_LT(y.imag().norm(), 1e-5 * derivative.norm()) << y;
}

// The user's view: zarsim sweeps the drain current with the shells open.
TEST_F(GaNBiasTest, ZarsimSweepsTheDrainCurrent) {
    const auto run = zar::test::RunZarsim(
        "dc Orlek_GNW7B_10_V1p1 --shells-open --bias 2=-2 --sweep 1=0:28:8", ZAR_BIN_DIR);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("warning: shells left open"), std::string::npos);
    EXPECT_NE(run.errors.find("VA:ldiode(8)"), std::string::npos) << run.errors;
    EXPECT_NE(run.output.find("8 of 8 point(s) converged"), std::string::npos) << run.output;
    // I(1) rises with V(1) from 0.
    std::vector<double> drain;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find("I(1)");
        if (at != std::string::npos && line.find("V(1)") != std::string::npos) drain.push_back(std::stod(line.substr(at + 4)));
    }
    ASSERT_EQ(drain.size(), 8u) << run.output;
    EXPECT_EQ(drain.front(), 0.0);
    for (std::size_t k = 1; k < drain.size(); ++k) EXPECT_GT(drain[k], drain[k - 1]) << k;

    const auto sp = zar::test::RunZarsim(
        "sp Orlek_GNW7B_10_V1p1 --shells-open --bias 1=28,2=-2 --ports 1,2 --freq 1G", ZAR_BIN_DIR);
    ASSERT_EQ(sp.status, 0) << sp.errors;
    EXPECT_NE(sp.output.find("S21"), std::string::npos) << sp.output;
}

// The operating point does not depend on the path Newton takes to it: the
// terminal currents at several biases, solved to tight tolerances, are
// those the solver found when it halved its steps on the residual instead
// of bounding where the models are evaluated.
TEST_F(GaNBiasTest, OperatingPointsAreThoseOfTheResidualLineSearch) {
    const struct {
        const char* device;
        int terminals;
        double drain, gate;
        std::vector<double> currents;  // into terminals 1, 2, ...
    } cases[] = {
        {"Orlek_GNW7B_10_V1p1", 4, 28.0, -2.0, {0.084931945729309483, 0.0, -0.084931945729309483, -2.3775174055620907}},
        {"Orlek_GNW7B_10_V1p1", 4, 50.0, -1.0, {0.43736335578947744, 0.0, -0.43736335578947744, -21.852864852834688}},
        {"Orlek_GNW7B_10_V1p1", 4, 10.0, 0.5, {0.98811311380024225, -3.1554436208840472e-30, -0.98811311380024225, -9.8030217358424441}},
        {"Orlek_GNW7A_100_V0p6_pp", 4, 28.0, -2.0, {0.72152975564742228, 0.0, -0.72152975564742228, -20.196429714312448}},
        {"VA:VADaziz", 5, 28.0, -2.0, {2.8000000000000001e-14, 0.0, -2.8000000000000001e-14, 0.0, 0.0}},
        {"VA:VADaziz", 5, 10.0, 0.0, {9.2995642183736738e-13, 0.0, -9.2995642183736738e-13, 0.0, 0.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " at " + std::to_string(c.drain) + " V, " + std::to_string(c.gate) + " V");
        std::vector<TerminalDrive> drives(std::size_t(c.terminals), {DriveKind::Voltage, 0.0});
        drives[0].value = c.drain;
        drives[1].value = c.gate;
        zar::test::BiasedCircuit b = Biased(c.device, {}, drives);
        const zar::host::DcSolution s = b.dc.Solve();
        ASSERT_EQ(s.terminalCurrents.size(), c.currents.size());
        double scale = 0.0;
        for (double i : c.currents) scale = std::max(scale, std::fabs(i));
        for (std::size_t t = 0; t < c.currents.size(); ++t)
            EXPECT_NEAR(s.terminalCurrents[t], c.currents[t], 1e-9 * std::fabs(c.currents[t]) + 1e-12 * scale)
                << "terminal " << t + 1 << " " << std::setprecision(17) << s.terminalCurrents[t];
    }
}

// Every GaN device placed with the element library and every device plug-in.
class GaNGridTest : public zar::test::HostCaptureTest {
protected:
    void SetUp() override {
        HostCaptureTest::SetUp();
        plugins.Load(zar::test::ElementLibraryPath());
        for (const char* plugin : kPlugins) plugins.Load(PluginPath(plugin));
    }
    void TearDown() override {
        plugins.UnloadAll();
        HostCaptureTest::TearDown();
    }
    zar::host::PluginSet plugins;
};

// Plain Newton from the models' DC guesses reaches the operating point of
// the bare core and of every packaged device across the I-V grid (every
// fifth point, which visits every gate and drain step) in at most 40
// iterations, without gmin or source stepping: the dual-path GNW7A_200P's
// channels deep off at high drain included.
TEST_F(GaNGridTest, PlainNewtonReachesTheGridPoints) {
    constexpr int limit = 40;
    for (const zar::test::GridDevice& device : zar::test::GaNGridDevices()) {
        zar::test::BiasedCircuit placed = zar::test::PlaceOnGrid(device);
        const std::vector<zar::test::GridPoint> grid = zar::test::GaNGridPoints();
        for (std::size_t k = 0; k < grid.size(); k += 5) {
            zar::test::SetGridPoint(placed.dc, device, grid[k]);
            const zar::host::DcSolution s = placed.dc.Solve();
            const std::string at = std::string(device.name) + " at " + std::to_string(grid[k].drain) + " V, " +
                                   std::to_string(grid[k].gate) + " V";
            EXPECT_EQ(s.method, "Newton") << at;
            EXPECT_LE(s.iterations, limit) << at;
        }
    }
}

// One path of the dual-path device biased, the other's terminals at 0 V:
// the cold path's channel branches sit at their zero crossing (1e-34 A
// beside 25 S, an e-fold voltage of 1e-35 V), which the step bounds must not
// take for an exponential junction that every step runs away on; plain
// Newton converged to 1e-13 V and then never counted itself converged.
TEST_F(GaNGridTest, OnePathBiasedBesideACold) {
    const std::vector<zar::test::GridDevice> devices = zar::test::GaNGridDevices();
    const auto device = std::find_if(devices.begin(), devices.end(), [](const zar::test::GridDevice& d) {
        return std::string(d.name) == "Orlek_GNW7A_200P_V0p1";
    });
    ASSERT_NE(device, devices.end());
    zar::test::BiasedCircuit placed = zar::test::PlaceOnGrid(*device);
    placed.dc.SetDrive(1, 28.0);
    placed.dc.SetDrive(2, -2.0);
    const zar::host::DcSolution s = placed.dc.Solve();
    EXPECT_EQ(s.method, "Newton");
    EXPECT_LE(s.iterations, 40);
}

// Cold or pinched-off devices off the grid (a path's gate below -4 V, the
// device at 230 to 340 K): the first steps' linearised channel power asks
// for a thermal node a hundred kelvin under its sink, or, past an
// electrothermal loop gain above 1, for thousands of kelvin; plain Newton
// then failed (a singular matrix, a thermal node doubling to 1e8 K, a model
// answering NaN below absolute zero) and gmin or source stepping took 79 to
// 5485 iterations, or none converged.
TEST_F(GaNGridTest, ColdAndPinchedOffBiasesByNewton) {
    struct Case {
        const char* device;
        const char* temperature;  // "" for the default
        std::vector<std::pair<int, double>> bias;
    };
    const Case cases[] = {
        {"Orlek_GNW7A_200P_V0p1", "339.16", {{1, 12.1183}, {2, -5.6464}, {3, 37.1301}, {4, -1.7819}}},
        {"Orlek_GNW7A_100P_V1p0", "234.24", {{1, 16.1474}, {2, 0.34}, {3, 53.9171}, {4, -4.0969}}},
        {"Orlek_GNW7B_30_V0p1", "259.2", {{1, 21.9139}, {2, -5.0532}}},
        {"Orlek_GNW7A_200P_V0p1", "", {{1, 13.7977}, {2, -1.4898}, {3, 12.6147}, {4, -5.5894}}},
        {"Orlek_GNW7A_50_V0p13", "232.54", {{1, 34.3435}, {2, -5.3539}}},
        {"Orlek_GNW7B_10_V1p1", "244.24", {{1, 10.6539}, {2, -1.0869}}},
        {"Orlek_GNW7A_200P_V0p1", "264.36", {{1, 24.8676}, {2, -2.2175}, {3, 58.4633}, {4, -1.7953}}},
    };
    for (const Case& c : cases) {
        const int terminals = c.bias.size() == 4 ? 6 : 4;
        std::vector<std::string> settings;
        if (*c.temperature) settings.push_back(std::string("SIMULATION_TEMPERATURE=") + c.temperature);
        zar::test::BiasedCircuit placed(
            c.device, settings,
            std::vector<zar::host::TerminalDrive>(std::size_t(terminals), {zar::host::DriveKind::Voltage, 0.0}), {0.0},
            {}, true);
        for (const auto& [terminal, volts] : c.bias) placed.dc.SetDrive(terminal, volts);
        SCOPED_TRACE(std::string(c.device) + " at " + c.temperature + " K");
        const zar::host::DcSolution s = placed.dc.Solve();
        EXPECT_EQ(s.method, "Newton");
        EXPECT_LE(s.iterations, 40);
    }
}

// The operating points do not depend on how the solver reaches them: the
// terminal currents of every device at six grid points, solved to tight
// tolerances, are those of the fixture, which bounded Newton on the
// unscaled matrix with gmin and source stepping found.
TEST_F(GaNGridTest, OperatingPointsAreThoseOfTheUnscaledSolver) {
    std::ifstream table(std::string(ZAR_TEST_FIXTURE_DIR) + "/gan_grid_operating_points.csv");
    ASSERT_TRUE(table.good());
    int points = 0;
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line.front() == '#') continue;
        std::istringstream fields(line);
        std::string name, field;
        std::getline(fields, name, ',');
        zar::test::GridPoint point;
        std::getline(fields, field, ',');
        point.drain = std::stod(field);
        std::getline(fields, field, ',');
        point.gate = std::stod(field);
        std::vector<double> currents;
        while (std::getline(fields, field, ',')) currents.push_back(std::stod(field));
        const zar::test::GridDevice* device = nullptr;
        for (const zar::test::GridDevice& d : zar::test::GaNGridDevices())
            if (name == d.name) device = &d;
        ASSERT_NE(device, nullptr) << name;
        SCOPED_TRACE(name + " at " + std::to_string(point.drain) + " V, " + std::to_string(point.gate) + " V");
        zar::test::BiasedCircuit placed = zar::test::PlaceOnGrid(*device, zar::test::TightDcOptions());
        zar::test::SetGridPoint(placed.dc, *device, point);
        const zar::host::DcSolution s = placed.dc.Solve();
        ASSERT_EQ(s.terminalCurrents.size(), currents.size());
        double scale = 0.0;
        for (double i : currents) scale = std::max(scale, std::fabs(i));
        for (std::size_t t = 0; t < currents.size(); ++t)
            EXPECT_NEAR(s.terminalCurrents[t], currents[t], 1e-9 * std::fabs(currents[t]) + 1e-12 * scale)
                << "terminal " << t + 1 << " " << std::setprecision(17) << s.terminalCurrents[t];
        ++points;
    }
    EXPECT_EQ(points, 6 * static_cast<int>(zar::test::GaNGridDevices().size()));
}

}  // namespace
