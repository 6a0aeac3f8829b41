// Linear aggregates of built-in elements inside nonlinear aggregates, which
// the host assembles by their elements' stamps (as it does one placed on
// its own): the leaves and node numbers
// of the test plug-in's diode behind a ladder with ideal shorts, its
// admittance at 0 Hz against the closed form, and the LDMOS packages, whose
// bond-wire ladders are ideal shorts at DC, through dc, sp and ac. Noise
// aggregates of built-in elements stay whole inside a device: their noise
// is their components' own (at T0), not the stamps' (at the simulator's
// temperature).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "ele_fact/IKCircuitStamp.h"
#include "platform/com_ptr.h"
#include "sdk/IKModelComponent.h"
#include "sdk/IKNLAgregateModel.h"
#include "sdk/IKQuerryShell.h"
#include "simulator/AggregateWalk.h"
#include "simulator/LinearAnalysis.h"
#include "simulator/SmallSignalAnalysis.h"
#include "support/BiasedCircuit.h"
#include "support/ElementLibraryTest.h"

namespace {

using zar::host::DriveKind;
using zar::host::PlacedInstance;
using Complex = std::complex<double>;

const std::string kTestPlugin = std::string(ZAR_TEST_PLUGIN_DIR) + "/test_elements.so";

class StampedAggregatesTest : public zar::test::HostCaptureTest {
protected:
    void SetUp() override {
        HostCaptureTest::SetUp();
        plugins.Load(kTestPlugin);
    }
    zar::host::PluginSet plugins;
};

// The diode aggregate numbers terminals 1, 2, its nodes 3, 4 and the
// diode's node 5; the ladder (on 1, 3) gets 6 and 7 for its internal nodes
// 1 and 2, its coil (on 7, 3) 8 for its own. TEST_AGG_RC, of elements
// without stamps, stays one leaf.
TEST_F(StampedAggregatesTest, ALadderOfBuiltInElementsBecomesItsElementsInTheAggregatesNumbering) {
    PlacedInstance instance("TEST_DIODE_LADDER", {}, {0.0, 1e9}, zar::test::QuietElementOptions());
    auto flat = zar::host::FlattenAggregate(instance.Model(), 2);
    ASSERT_TRUE(flat && flat->nonlinear);
    EXPECT_EQ(flat->highestNode, 5);
    zar::host::InlineStampedAggregates(*flat);
    const struct {
        const char* path;
        int depth;
        std::vector<int> nodes;
    } expected[] = {
        {"RES(1)", 0, {4, 0}},
        {"TEST_AGG_RC(2)", 0, {3, 4}},
        {"RES(3)", 0, {3, 0}},
        {"TEST_DIODE(4)/RES(1)", 1, {3, 5}},
        {"TEST_DIODE(4)/_TEST_DIODE_CORE(2)", 1, {5, 2}},
        {"TEST_AGG_LADDER(5)/CAP(1)", 1, {7, 0}},
        {"TEST_AGG_LADDER(5)/TEST_AGG_COIL(2)/RES(1)", 2, {8, 3}},
        {"TEST_AGG_LADDER(5)/TEST_AGG_COIL(2)/IND(2)", 2, {7, 8}},
        {"TEST_AGG_LADDER(5)/RES(3)", 1, {6, 7}},
        {"TEST_AGG_LADDER(5)/IND(4)", 1, {6, 7}},
        {"TEST_AGG_LADDER(5)/SRL(5)", 1, {1, 6}},
    };
    ASSERT_EQ(flat->leaves.size(), std::size(expected));
    for (std::size_t k = 0; k < flat->leaves.size(); ++k) {
        const zar::host::FlatLeaf& leaf = flat->leaves[k];
        EXPECT_EQ(leaf.path, expected[k].path);
        EXPECT_EQ(leaf.depth, expected[k].depth) << leaf.path;
        EXPECT_EQ(leaf.nodes, expected[k].nodes) << leaf.path;
        EXPECT_EQ(leaf.multiplier, 1.0) << leaf.path;
    }
    EXPECT_EQ(flat->highestNode, 8);

    // A linear aggregate's own walk is left as it is.
    PlacedInstance ladder("TEST_AGG_LADDER", {}, {1e9}, zar::test::QuietElementOptions());
    auto walk = zar::host::FlattenAggregate(ladder.Model(), 2);
    ASSERT_TRUE(walk);
    const std::size_t leaves = walk->leaves.size();
    zar::host::InlineStampedAggregates(*walk);
    EXPECT_EQ(walk->leaves.size(), leaves);
    EXPECT_EQ(walk->leaves.front().nodes, (std::vector<int>{2, 0}));
}

// At 0 Hz and zero bias: 5 ohm (the ladder's shorts and its coil's
// resistor) from terminal 1 to node 3, 1 kohm from there to ground, the
// diode's RS and junction conductance IS / Vt + GJ from there to terminal 2.
// The ladder has no admittance of its own there, and is never asked for it.
TEST_F(StampedAggregatesTest, AtDcTheLaddersShortsAreHeldByBranchCurrents) {
    PlacedInstance instance("TEST_DIODE_LADDER", {}, {0.0, 1e9}, zar::test::QuietElementOptions());
    const auto points = zar::host::RunLinearAnalysis(instance, 50.0);
    EXPECT_TRUE(instance.Element().Messages().empty());
    const double vt = 1.38064852e-23 * 300.15 / 1.6021766208e-19;
    const double g1 = 1.0 / 5.0, g3 = 1.0 / 1000.0, gd = 1.0 / (10.0 + 1.0 / (1e-14 / vt + 1e-12));
    const double sum = g1 + g3 + gd;
    Eigen::Matrix2d expected;
    expected << g1 - g1 * g1 / sum, -g1 * gd / sum, -gd * g1 / sum, gd - gd * gd / sum;
    ASSERT_EQ(points.front().y.rows(), 2);
    for (int p = 0; p < 2; ++p)
        for (int q = 0; q < 2; ++q) {
            EXPECT_NEAR(points.front().y(p, q).real(), expected(p, q), 1e-12 * std::fabs(expected(p, q)));
            EXPECT_EQ(points.front().y(p, q).imag(), 0.0);
        }

    // The same circuit solved at DC: no node left to gmin, I(1) = -I(2) + V / 1 kohm.
    zar::test::BiasedCircuit b("TEST_DIODE_LADDER", {}, {{DriveKind::Voltage, 1.0}, {DriveKind::Voltage, 0.0}},
                               {0.0}, zar::test::TightDcOptions());
    const auto solution = b.dc.Solve();
    EXPECT_TRUE(b.dc.GminNodes().empty());
    const double v3 = solution.x[2];
    EXPECT_NEAR(solution.terminalCurrents[0], (1.0 - v3) / 5.0, 1e-12);
    EXPECT_NEAR(solution.terminalCurrents[0] + solution.terminalCurrents[1], v3 / 1000.0, 1e-12);
}

// The ladder placed on its own is assembled from its elements' stamps too:
// in its own numbering (terminals 1, 2, internal nodes after them), at 0 Hz
// its DC resistance R / 4 = 5 ohm, at 1 GHz the admittance and noise that
// the aggregate reduces itself.
TEST_F(StampedAggregatesTest, ALadderPlacedOnItsOwnIsAssembledFromItsStamps) {
    PlacedInstance ladder("TEST_AGG_LADDER", {}, {0.0, 1e9}, zar::test::QuietElementOptions());
    const auto flat = zar::host::AssembledAggregate(ladder.Model(), 2);
    ASSERT_TRUE(flat);
    const struct {
        const char* path;
        std::vector<int> nodes;
    } expected[] = {{"CAP(1)", {4, 0}},      {"TEST_AGG_COIL(2)/RES(1)", {5, 2}}, {"TEST_AGG_COIL(2)/IND(2)", {4, 5}},
                    {"RES(3)", {3, 4}},      {"IND(4)", {3, 4}},                   {"SRL(5)", {1, 3}}};
    ASSERT_EQ(flat->leaves.size(), std::size(expected));
    for (std::size_t k = 0; k < flat->leaves.size(); ++k) {
        EXPECT_EQ(flat->leaves[k].path, expected[k].path);
        EXPECT_EQ(flat->leaves[k].nodes, expected[k].nodes) << expected[k].path;
    }

    const auto points = zar::host::RunLinearAnalysis(ladder, 50.0);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_TRUE(ladder.Element().Messages().empty());
    const Eigen::Matrix2d dc = (Eigen::Matrix2d() << 0.2, -0.2, -0.2, 0.2).finished();
    ASSERT_EQ(points[0].y.rows(), 2);
    EXPECT_LT((points[0].y - dc.cast<Complex>()).norm(), 1e-14);
    // Its thermal noise at the simulator's 300.15 K, in units of 4kT0 (T0 = 290 K).
    EXPECT_LT((points[0].noise - (300.15 / 290.0) * dc.cast<Complex>()).norm(), 1e-14);

    const KIndex at1G{1, 0};
    KComplex** rows = nullptr;
    int size = 0;
    const auto own = [&](HRESULT hr) {
        EXPECT_EQ(hr, S_OK);
        zar::host::ComplexMatrix m(size, size);
        for (int i = 1; i <= size; ++i)
            for (int j = 1; j <= size; ++j) m(i - 1, j - 1) = {rows[i][j].re, rows[i][j].im};
        return m;
    };
    const zar::host::ComplexMatrix y = own(ladder.Model()->GetYMatrix(&at1G, &rows, &size));
    EXPECT_LT((points[1].y - y).norm(), 1e-12 * y.norm());
    const zar::host::ComplexMatrix noise = own(ladder.Model()->GetNCorMatrix(&at1G, &rows, &size));
    EXPECT_LT((points[1].noise - noise).norm(), 1e-12 * noise.norm());
}

// The packaged LDMOS devices, shells open: their bond-wire ladders are
// ideal shorts at DC (Rdc 0).
class StampedPackagesTest : public zar::test::ElementLibraryTest {
protected:
    void SetUp() override {
        ElementLibraryTest::SetUp();
        for (const char* plugin : {"Orlek_TRQ4C_40P", "Orlek_TRQ4D_40P", "Orlek_TRQ4F"})
            plugins.Load(std::string(ZAR_BIN_DIR) + "/" + plugin + ".so");
    }
};

TEST_F(StampedPackagesTest, PackagesSolveDcAndTheirSmallSignalYIsTheirAcY) {
    const std::vector<double> frequencies{0.0, 1e9, 2e9};
    for (const char* name : {"Orlek_TRQ4F_V0p4", "Orlek_TRQ4D_40P_A", "Orlek_TRQ4C_40P_V0p1"}) {
        SCOPED_TRACE(name);
        PlacedInstance placed(name, {}, {0.0}, zar::test::QuietElementOptions());
        std::vector<zar::host::TerminalDrive> drives(std::size_t(placed.NodeCount()), {DriveKind::Voltage, 0.0});
        drives[0].value = 28.0;
        drives[1].value = 2.0;
        zar::test::BiasedCircuit b(name, {}, drives, frequencies, zar::test::TightDcOptions(), true);
        const auto solution = b.dc.Solve();  // throws where it does not converge
        EXPECT_EQ(solution.terminalVoltages[0], 28.0);
        // With the dies open no current flows: each ladder node sits at its terminal's voltage.
        for (double current : solution.terminalCurrents) EXPECT_LT(std::fabs(current), 1e-9);

        // The other terminals at AC ground, as in ac's Y.
        std::vector<int> grounded;
        for (int t = 3; t <= placed.NodeCount(); ++t) grounded.push_back(t);
        zar::host::SmallSignalAnalysis sp(b.circuit, b.dc.LeafVoltages(solution), {1, 2}, grounded, 50.0, false);
        PlacedInstance instance(name, {}, frequencies, zar::test::QuietElementOptions());
        const auto ac = zar::host::RunLinearAnalysis(instance, 50.0, true);
        ASSERT_EQ(ac.size(), frequencies.size());
        for (std::size_t k = 0; k < frequencies.size(); ++k) {
            const auto point = sp.At(int(k));
            if (frequencies[k] == 0.0) continue;  // both run; Y at DC is that of the open dies' package
            ASSERT_EQ(point.y.rows(), 2);
            const zar::host::ComplexMatrix expected = ac[k].y.topLeftCorner(2, 2);
            EXPECT_LT((point.y - expected).norm(), 1e-12 * expected.norm()) << frequencies[k] << " Hz";
        }
    }
}

}  // namespace

// Orlek_TRQ4B_10P_V0p1 holds two statistical resistors of six strips in
// parallel (component multiplier 6), noise aggregates of built-in elements:
// sp with every terminal a port scales them as ac does. (Its sensors join
// terminal pairs, so S exists where Y does not.)
TEST_F(StampedPackagesTest, MultipliedStampsCountAsOftenInSmallSignalAsInAc) {
    plugins.Load(std::string(ZAR_BIN_DIR) + "/Orlek_TRQxx.so");
    const char* name = "Orlek_TRQ4B_10P_V0p1";
    const std::vector<double> frequencies{0.0, 1e9, 2e9};  // the DC point first
    PlacedInstance placed(name, {}, {0.0}, zar::test::QuietElementOptions());
    const int terminals = placed.NodeCount();
    std::vector<zar::host::TerminalDrive> drives(std::size_t(terminals), {DriveKind::Voltage, 0.0});
    for (int t : {3, 5, 9, 11}) drives[std::size_t(t - 1)] = {DriveKind::Open, 0.0};
    zar::test::BiasedCircuit b(name, {}, drives, frequencies, zar::test::TightDcOptions(), true);
    const auto solution = b.dc.Solve();
    std::vector<int> ports;
    for (int t = 1; t <= terminals; ++t) ports.push_back(t);
    zar::host::SmallSignalAnalysis sp(b.circuit, b.dc.LeafVoltages(solution), ports, {}, 50.0, false);
    PlacedInstance instance(name, {}, {frequencies.begin() + 1, frequencies.end()}, zar::test::QuietElementOptions());
    const auto ac = zar::host::RunLinearAnalysis(instance, 50.0, true);
    ASSERT_EQ(ac.size(), frequencies.size() - 1);
    for (std::size_t k = 1; k < frequencies.size(); ++k) {
        const auto point = sp.At(int(k));
        ASSERT_EQ(point.s.rows(), terminals);
        EXPECT_LT((point.s - ac[k - 1].s).norm(), 1e-9 * ac[k - 1].s.norm()) << frequencies[k] << " Hz";
    }
}

namespace {

template <class I>
ComPtr<I> Query(IUnknown* object, REFIID iid) {
    ComPtr<I> out;
    if (object && object->QueryInterface(iid, reinterpret_cast<void**>(out.Put())) != S_OK) out.Reset();
    return out;
}

Eigen::MatrixXcd Table(KComplex** rows, int size) {
    Eigen::MatrixXcd m(size, size);
    for (int i = 1; i <= size; ++i)
        for (int j = 1; j <= size; ++j) m(i - 1, j - 1) = {rows[i][j].re, rows[i][j].im};
    return m;
}

// A device with its dies open as a modified nodal system of the test's own:
// every component of the device's own list on the device's nodes, a built-in
// element by its stamp and the noise sources of its rows (IKCircuitStamp),
// any other linear model (the noise aggregates) by its own admittance and
// noise matrices, times its component's multiplier. Unknowns: the nodes
// 1..N, then the built-ins' branch currents.
struct NodalSystem {
    Eigen::MatrixXcd a, noise;
};

NodalSystem OwnNodalSystem(IKElectModel* device, const KIndex& point) {
    struct Part {
        std::vector<int> nodes;
        Eigen::MatrixXcd a, noise;  // over its nodes, then its branches
    };
    std::vector<Part> parts;
    int highest = 0, branches = 0;
    ComPtr<IKNLAgregateModel> aggregate = Query<IKNLAgregateModel>(device, IID_IKNLAgregateModel);
    IKModelComponent* c = nullptr;
    while (aggregate->GetNextComponent(&c) == S_OK && c) {
        IKElectModel* model = nullptr;
        c->GetModel(&model);
        ComPtr<IKQuerryShell> shell = Query<IKQuerryShell>(model, IID_IKQuerryShell);
        if (!model || (shell && shell->IsShell() == S_OK)) continue;
        Part part;
        int n = 0;
        c->GetNumbNodes(&n);
        part.nodes.resize(std::size_t(n));
        for (int i = 0; i < n; ++i) c->GetNode(i, &part.nodes[std::size_t(i)]);
        for (int node : part.nodes) highest = std::max(highest, node);
        double multiplier = 1.0;
        if (auto ex2 = Query<IKModelComponentEx2>(c, IID_IKModelComponentEx2)) ex2->GetMultiplier(&multiplier);
        KComplex** rows = nullptr;
        int size = 0;
        if (auto stamp = Query<IKCircuitStamp>(model, IID_IKCircuitStamp)) {
            EXPECT_EQ(multiplier, 1.0);
            EXPECT_EQ(stamp->GetStamp(&point, &rows, &size), S_OK);
            part.a = Table(rows, size);
            EXPECT_EQ(stamp->GetStampNoise(&point, &rows, &size), S_OK);
            part.noise = Table(rows, size);
            branches += size - n;
        } else {
            EXPECT_EQ(model->GetYMatrix(&point, &rows, &size), S_OK);
            part.a = multiplier * Table(rows, size);
            EXPECT_EQ(model->GetNCorMatrix(&point, &rows, &size), S_OK);
            part.noise = multiplier * Table(rows, size);
        }
        parts.push_back(std::move(part));
    }
    NodalSystem system{Eigen::MatrixXcd::Zero(highest + branches, highest + branches),
                       Eigen::MatrixXcd::Zero(highest + branches, highest + branches)};
    int nextBranch = highest;
    for (const Part& part : parts) {
        const int n = static_cast<int>(part.nodes.size());
        std::vector<int> unknown;  // of each row of the part; -1 for ground
        for (int node : part.nodes) unknown.push_back(node - 1);
        for (int k = n; k < part.a.rows(); ++k) unknown.push_back(nextBranch++);
        for (int i = 0; i < part.a.rows(); ++i)
            for (int j = 0; j < part.a.cols(); ++j)
                if (unknown[std::size_t(i)] >= 0 && unknown[std::size_t(j)] >= 0) {
                    system.a(unknown[std::size_t(i)], unknown[std::size_t(j)]) += part.a(i, j);
                    system.noise(unknown[std::size_t(i)], unknown[std::size_t(j)]) += part.noise(i, j);
                }
    }
    return system;
}

// With its dies open the package is linear, so the bias does not matter:
// sp's Y and noise of ports 2 and 4, the other terminals held at AC ground
// but 3, 5, 9 and 11 open, are those of the test's own nodal system reduced
// to the two ports (C11 8.4969e-3 at 2 GHz; the noise aggregates' elements
// at the simulator's 300.15 K would give 8.7897e-3).
TEST_F(StampedPackagesTest, NoiseAggregatesInsideADeviceAnswerTheirOwnNoise) {
    plugins.Load(std::string(ZAR_BIN_DIR) + "/Orlek_TRQxx.so");
    const char* name = "Orlek_TRQ4B_10P_V0p1";
    const std::vector<double> frequencies{0.0, 2e9};
    const std::vector<int> ports{2, 4}, open{3, 5, 9, 11};
    std::vector<zar::host::TerminalDrive> drives(15, {DriveKind::Voltage, 0.5});
    std::vector<int> grounded;
    for (int t = 1; t <= 15; ++t)
        if (std::find(open.begin(), open.end(), t) != open.end())
            drives[std::size_t(t - 1)] = {DriveKind::Open, 0.0};
        else if (std::find(ports.begin(), ports.end(), t) == ports.end())
            grounded.push_back(t);
    zar::test::BiasedCircuit b(name, {}, drives, frequencies, zar::test::TightDcOptions(), true);
    zar::host::SmallSignalAnalysis sp(b.circuit, b.dc.LeafVoltages(b.dc.Solve()), ports, grounded, 50.0, true);
    const auto point = sp.At(1);

    const NodalSystem own = OwnNodalSystem(b.instance.Model(), KIndex{1, 0});
    // Kept: the ports, then every other unknown that anything touches.
    std::vector<int> kept;
    for (int p : ports) kept.push_back(p - 1);
    for (int k = 0; k < own.a.rows(); ++k) {
        const bool terminal = k < 15;
        const bool excluded = terminal && std::find(open.begin(), open.end(), k + 1) == open.end();
        if (!excluded && (own.a.row(k).norm() > 0.0 || own.a.col(k).norm() > 0.0)) kept.push_back(k);
    }
    const int n = static_cast<int>(kept.size());
    Eigen::MatrixXcd a(n, n), noise(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            a(i, j) = own.a(kept[std::size_t(i)], kept[std::size_t(j)]);
            noise(i, j) = own.noise(kept[std::size_t(i)], kept[std::size_t(j)]);
        }
    // Y = A_PP - A_PI A_II^-1 A_IP; the short-circuit noise currents of the
    // ports from the sources of all rows: [I, -A_PI A_II^-1].
    const Eigen::MatrixXcd inverse = a.bottomRightCorner(n - 2, n - 2).inverse();
    const Eigen::MatrixXcd y =
        a.topLeftCorner(2, 2) - a.topRightCorner(2, n - 2) * inverse * a.bottomLeftCorner(n - 2, 2);
    Eigen::MatrixXcd transfer(2, n);
    transfer << Eigen::MatrixXcd::Identity(2, 2), -a.topRightCorner(2, n - 2) * inverse;
    const Eigen::MatrixXcd c = transfer * noise * transfer.adjoint();

    ASSERT_EQ(point.y.rows(), 2);
    ASSERT_EQ(point.noise.rows(), 2);
    EXPECT_LT((point.y - y).norm(), 1e-9 * y.norm()) << point.y << "\n" << y;
    EXPECT_LT((point.noise - c).norm(), 1e-9 * c.norm()) << point.noise << "\n" << c;
}

}  // namespace
