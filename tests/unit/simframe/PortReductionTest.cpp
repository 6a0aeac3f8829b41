/*
 * Checks how KCmplxMatrix reduces a full nodal admittance matrix to the block of its last m nodes
 * (ReducePorts), and how it carries a noise correlation matrix through the same reduction
 * (ReduceNoise). Each test stamps branch admittances into a Network at 1 GHz and reduces into a
 * result matrix whose size chooses m. The reduced values are compared with closed-form circuit
 * values, using a relative tolerance. Other tests pin the status codes: S_FALSE and a plain copy
 * for equal sizes, E_FAIL with the result untouched when the eliminated block cannot be solved,
 * E_INVALIDARG with recorded assertion texts for sizes that do not fit, E_POINTER for freed
 * matrices, and the same checks on the host math object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <string>
#include <vector>

#include "Math/KCmplxMatrix.h"
#include "sdk/IKCmplxMath.h"
#include "simframe/ZarMathObj.h"
#include "support/HostCapture.h"

namespace {

using zar::test::HostCaptureTest;
using Complex = std::complex<double>;
using Expected = std::vector<std::vector<Complex>>;

constexpr double kPi = 3.14159265358979323846;
// Angular frequency shared by Inductor and Capacitor, so every reactive admittance in the tests
// depends on it.
constexpr double kOmega = 2 * kPi * 1e9;  // 1 GHz

// The element helpers return admittances, not impedances: Resistor(50) is 0.02 S, Inductor(L) is
// 1/(jωL) and Capacitor(C) is jωC, all at kOmega.
Complex Resistor(double ohms) { return 1.0 / ohms; }
Complex Inductor(double henry) { return 1.0 / Complex(0, kOmega * henry); }
Complex Capacitor(double farad) { return Complex(0, kOmega * farad); }

// KCmplxMatrix entries are read and written 1-based through operator(), with separate re and im
// fields; At and Add bridge them to std::complex.
Complex At(const KCmplxMatrix& m, int i, int j) { return {m(i, j).re, m(i, j).im}; }
// Add accumulates, so branches meeting at a node sum their stamps instead of overwriting each
// other.
void Add(KCmplxMatrix& m, int i, int j, Complex v) {
    m(i, j).re += v.real();
    m(i, j).im += v.imag();
}

// The nodal admittance matrix of a network; node 0 is ground.
struct Network {
    // One row and column per non-ground node; node 0 has none, which is why Branch skips it.
    explicit Network(int nodes) : y(nodes, nodes) {}
    // Stamps g as a two-terminal admittance: +g on the diagonal of each non-ground end, and -g on
    // both off-diagonals only when neither end is ground. For example, Branch(1, 0, g) touches
    // only y(1,1).
    Network& Branch(int a, int b, Complex g) {
        if (a > 0) Add(y, a, a, g);
        if (b > 0) Add(y, b, b, g);
        if (a > 0 && b > 0) {
            Add(y, a, b, -g);
            Add(y, b, a, -g);
        }
        return *this;
    }
    // A lossless, non-reciprocal two-port between a and b (both to ground).
    Network& Gyrator(int a, int b, double g) {
        // The stamp is antisymmetric (+g at (a,b), -g at (b,a)), so Y stops being symmetric. Y +
        // Y^H cancels at those entries, so ThermalNoise gets nothing from the gyrator.
        Add(y, a, b, g);
        Add(y, b, a, -g);
        return *this;
    }
    KCmplxMatrix y;
};

// Noise correlation of a passive network in equilibrium at the given
// temperature, normalised to 4kT0: (T/290) (Y + Y^H) / 2.
KCmplxMatrix ThermalNoise(const KCmplxMatrix& y, double kelvin) {
    // Takes the size from the rows only, so y must be square.
    const int n = y.GetNumbRows();
    KCmplxMatrix c(n, n);
    // Entry (i,j) is (T/290)·(y_ij + conj(y_ji))/2, the Hermitian part of Y scaled by temperature;
    // at 290 K a lone 50 Ω branch to ground yields 0.02 on its diagonal.
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) Add(c, i, j, kelvin / 290 * (At(y, i, j) + std::conj(At(y, j, i))) / 2.0);
    return c;
}

// The row count is asserted, so on a size mismatch this helper returns early without comparing
// entries; the column count is not checked.
void ExpectNear(const KCmplxMatrix& actual, const Expected& expected, const std::string& context) {
    const int m = static_cast<int>(expected.size());
    ASSERT_EQ(actual.GetNumbRows(), m) << context;
    // The tolerance is 1e-12 times the largest expected magnitude, so an all-zero expectation
    // would demand exact zeros.
    double scale = 0;
    for (const auto& row : expected)
        for (Complex v : row) scale = std::max(scale, std::abs(v));
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= m; ++j)
            EXPECT_LE(std::abs(At(actual, i, j) - expected[i - 1][j - 1]), 1e-12 * scale)
                << context << " [" << i << "][" << j << "] = " << At(actual, i, j) << ", expected "
                << expected[i - 1][j - 1];
}

// Copies a matrix into 0-based nested vectors, so one KCmplxMatrix can serve as the expectation
// for another.
Expected AsExpected(const KCmplxMatrix& m) {
    Expected out(m.GetNumbRows(), std::vector<Complex>(m.GetNumbCols()));
    for (int i = 1; i <= m.GetNumbRows(); ++i)
        for (int j = 1; j <= m.GetNumbCols(); ++j) out[i - 1][j - 1] = At(m, i, j);
    return out;
}

// Adds the impedances of admittances in series and inverts the sum, e.g. Series({0.1, 0.05}) =
// 1/(10 + 20) = 1/30.
Complex Series(std::initializer_list<Complex> admittances) {
    Complex z = 0;
    for (Complex y : admittances) z += 1.0 / y;
    return 1.0 / z;
}

using PortReductionTest = HostCaptureTest;

// Eliminating the centre node of a T of resistors gives Y = [[r2 + r3, -r3], [-r3, r1 + r3]] / d.
// Here d = 200 + 600 + 300 = 1100, so Y11 = 50/1100, Y12 = -30/1100 and Y22 = 40/1100.
TEST_F(PortReductionTest, TNetworkReducesToItsTwoPortAdmittance) {
    // Centre node 1 (internal), ports at nodes 2 and 3; R1 = 10, R2 = 20, R3 = 30.
    const double r1 = 10, r2 = 20, r3 = 30;
    Network t(3);
    t.Branch(2, 1, Resistor(r1)).Branch(3, 1, Resistor(r2)).Branch(1, 0, Resistor(r3));
    const double d = r1 * r2 + r2 * r3 + r1 * r3;
    KCmplxMatrix y(2, 2);
    // The 2x2 result keeps the last two nodes (2 and 3, the ports) and eliminates node 1.
    EXPECT_EQ(t.y.ReducePorts(y), S_OK);
    ExpectNear(y, {{(r2 + r3) / d, -r3 / d}, {-r3 / d, (r1 + r3) / d}}, "T network");
    // A valid reduction must record no assertion in the host capture.
    EXPECT_TRUE(AssertionExpressions().empty());
}

TEST_F(PortReductionTest, SeriesChainsReduceToTheirTotalImpedance) {
    struct Case {
        const char* name;
        std::vector<Complex> elements;  // from the first port to the second
    };
    const std::vector<Case> cases = {
        {"two resistors", {Resistor(50), Resistor(25)}},
        {"five resistors", {Resistor(1), Resistor(2), Resistor(3), Resistor(4), Resistor(5)}},
        {"R, L and C", {Resistor(10), Inductor(5e-9), Capacitor(2e-12), Resistor(3)}},
    };
    for (const Case& c : cases) {
        // Internal nodes 1..k-1 along the chain; the ports are the last two nodes.
        const int k = static_cast<int>(c.elements.size());
        Network chain(k + 1);
        // The ports get the highest numbers so they are the nodes kept, even though they sit at
        // the two ends of the chain.
        const int first = k, second = k + 1;
        Complex z = 0;
        for (int e = 0; e < k; ++e) {
            // With k = 2, element 0 runs from port node 2 to node 1 and element 1 from node 1 to
            // port node 3, leaving node 1 to be eliminated.
            const int a = e == 0 ? first : e;
            const int b = e == k - 1 ? second : e + 1;
            chain.Branch(a, b, c.elements[e]);
            // z sums the element impedances. A series impedance z between two ports has the
            // two-port admittance (1/z)[[1, -1], [-1, 1]], e.g. entries of magnitude 1/15 for the
            // five resistors.
            z += 1.0 / c.elements[e];
        }
        KCmplxMatrix y(2, 2);
        EXPECT_EQ(chain.y.ReducePorts(y), S_OK) << c.name;
        ExpectNear(y, {{1.0 / z, -1.0 / z}, {-1.0 / z, 1.0 / z}}, c.name);
    }
}

// The reduced size m keeps the last m nodes in their original order, and decoupled nodes give zero
// off-diagonals. For the four-node network, reducing to 3 eliminates only node 1, so ga and gb in
// series (gab) join node 4 to node 2 and add gab to node 2's shunt gc.
TEST_F(PortReductionTest, TerminalsAreTheLastNodesInTheirOrder) {
    const Complex ga = Resistor(7), gb = Resistor(11), gc = Resistor(13), gd = Resistor(17);
    const Complex gab = Series({ga, gb});
    // Node 2 has only a shunt; node 3 reaches ground through internal node 1.
    Network three(3);
    three.Branch(2, 0, ga).Branch(3, 1, gb).Branch(1, 0, gc);
    // Nodes 3 and 4 are ports; node 4 reaches ground through internal nodes 1 and 2.
    Network four(4);
    four.Branch(4, 1, ga).Branch(1, 2, gb).Branch(2, 0, gc).Branch(3, 0, gd);
    struct Case {
        const char* name;
        // Cases hold references to three.y and four.y, which live until the end of the test.
        const KCmplxMatrix& full;
        Expected expected;
    };
    const std::vector<Case> cases = {
        {"3 nodes to 2", three.y, {{ga, 0}, {0, Series({gb, gc})}}},
        {"3 nodes to 1", three.y, {{Series({gb, gc})}}},
        {"4 nodes to 2", four.y, {{gd, 0}, {0, Series({ga, gb, gc})}}},
        {"4 nodes to 3", four.y, {{gc + gab, 0, -gab}, {0, gd, 0}, {-gab, 0, gab}}},
    };
    for (const Case& c : cases) {
        const int m = static_cast<int>(c.expected.size());
        // The expectation's size picks how many trailing nodes are kept. "3 nodes to 1" also
        // eliminates node 2, whose shunt does not reach node 3.
        KCmplxMatrix y(m, m);
        EXPECT_EQ(c.full.ReducePorts(y), S_OK) << c.name;
        ExpectNear(y, c.expected, c.name);
    }
}

// When the result is as large as the full matrix nothing is eliminated: both calls return S_FALSE
// and the output is an entry-for-entry copy.
TEST_F(PortReductionTest, EqualSizesAreCopiedWithoutReduction) {
    Network net(2);
    net.Branch(1, 2, Resistor(5)).Branch(1, 0, Capacitor(1e-12));
    KCmplxMatrix y(2, 2), n(2, 2);
    EXPECT_EQ(net.y.ReducePorts(y), S_FALSE);
    ExpectNear(y, AsExpected(net.y), "admittance copy");
    // At 290 K the temperature factor in ThermalNoise is 1.
    const KCmplxMatrix noise = ThermalNoise(net.y, 290);
    EXPECT_EQ(net.y.ReduceNoise(noise, n), S_FALSE);
    ExpectNear(n, AsExpected(noise), "noise copy");
}

// A network in thermal equilibrium, even with a non-reciprocal gyrator, must reduce to the thermal
// noise of its reduced admittance. The two ways of getting the reduced noise are therefore
// compared for every port count.
TEST_F(PortReductionTest, ThermalNoiseReducesToTheReducedNetworksThermalNoise) {
    // A lossy network with reactances and a gyrator, at 350 K.
    Network net(5);
    net.Branch(1, 2, Resistor(12))
        .Branch(2, 0, Capacitor(3e-12))
        .Branch(1, 3, Inductor(4e-9))
        .Branch(3, 4, Resistor(40))
        .Branch(2, 5, Resistor(8))
        .Branch(5, 0, Resistor(100))
        .Branch(4, 0, Capacitor(1e-12))
        .Branch(1, 0, Resistor(33))
        .Gyrator(2, 3, 0.02);
    const double kelvin = 350;
    const KCmplxMatrix noise = ThermalNoise(net.y, kelvin);
    // m = 4 eliminates node 1 only; m = 1 keeps node 5 alone and eliminates four nodes.
    for (int m = 1; m <= 4; ++m) {
        KCmplxMatrix y(m, m), n(m, m);
        // ASSERT stops the test when a reduction fails, since the comparison after it would mean
        // nothing.
        ASSERT_EQ(net.y.ReducePorts(y), S_OK) << m;
        ASSERT_EQ(net.y.ReduceNoise(noise, n), S_OK) << m;
        ExpectNear(n, AsExpected(ThermalNoise(y, kelvin)), "to " + std::to_string(m) + " ports");
    }
}

// With the ports shorted, port i receives g_i/s of node 1's source current, so the correlation is
// g3·g_i·g_j/s². Here s ≈ 0.18333 and f ≈ 0.99174, giving n11 ≈ 0.0099174, n12 ≈ 0.0049587 and n22
// ≈ 0.0024793.
TEST_F(PortReductionTest, NoiseOfAnInternalSourceIsCarriedToThePorts) {
    // T network with only the shunt R3 (node 1 to ground) noisy, at 290 K:
    // the source reaches the ports divided as g1 : g2.
    const double g1 = 0.1, g2 = 0.05, g3 = 1.0 / 30;
    Network t(3);
    t.Branch(2, 1, g1).Branch(3, 1, g2).Branch(1, 0, g3);
    KCmplxMatrix noise(3, 3);
    // Only the noise of internal node 1 is set; its value g3 is the thermal noise of R3 at 290 K.
    noise(1, 1) = {g3, 0};
    KCmplxMatrix n(2, 2);
    EXPECT_EQ(t.y.ReduceNoise(noise, n), S_OK);
    const double s = g1 + g2 + g3;
    const double f = g3 / (s * s);
    ExpectNear(n, {{f * g1 * g1, f * g1 * g2}, {f * g1 * g2, f * g2 * g2}}, "internal source");
}

// Each network makes the block of eliminated nodes unsolvable or not finite. An unconnected node
// gives an all-zero row, two nodes tied only to each other give a singular 2x2 block, and a NaN
// admittance spreads into node 1's entries. Both reductions must return E_FAIL and write nothing.
TEST_F(PortReductionTest, SingularInternalBlockFailsAndLeavesTheResultAlone) {
    Network floating(3);  // node 1 connects to nothing
    floating.Branch(2, 3, Resistor(50));
    Network island(4);  // nodes 1 and 2 connect only to each other
    island.Branch(1, 2, Resistor(10)).Branch(3, 4, Resistor(50));
    Network notFinite(3);
    notFinite.Branch(1, 2, Resistor(10)).Branch(1, 3, Complex(std::numeric_limits<double>::quiet_NaN(), 0));
    struct Case {
        const char* name;
        const KCmplxMatrix& full;
    };
    for (const Case& c : {Case{"floating node", floating.y}, Case{"floating island", island.y},
                          Case{"not finite", notFinite.y}}) {
        KCmplxMatrix y(2, 2), n(2, 2);
        // The results are prefilled with sentinel values so that any partial write shows up in the
        // comparisons below.
        y.Fill({-1, -1});
        n.Fill({-2, -2});
        EXPECT_EQ(c.full.ReducePorts(y), E_FAIL) << c.name;
        EXPECT_EQ(c.full.ReduceNoise(ThermalNoise(c.full, 290), n), E_FAIL) << c.name;
        ExpectNear(y, {{{-1, -1}, {-1, -1}}, {{-1, -1}, {-1, -1}}}, c.name);
        ExpectNear(n, {{{-2, -2}, {-2, -2}}, {{-2, -2}, {-2, -2}}}, c.name);
    }
}

// Each case lists the exact assertion expressions the size checks must record. An empty
// portReports means ReducePorts is not called, since it takes no noise matrix and that case's
// sizes fit it.
TEST_F(PortReductionTest, SizesThatDoNotFitAreReportedAndRefused) {
    const KCmplxMatrix square(3, 3), wide(3, 4);
    struct Case {
        const char* name;
        const KCmplxMatrix& full;
        int rows, cols, noiseRows, noiseCols;
        std::vector<std::string> portReports, noiseReports;
    };
    const std::vector<Case> cases = {
        {"full not square", wide, 2, 2, 3, 3, {"rCount==cCount"}, {"rCount==cCount"}},
        {"result not square", square, 2, 3, 3, 3, {"nResRows==result.GetNumbCols()"},
         {"nResRows==reducedN.GetNumbCols()"}},
        {"result larger", square, 4, 4, 3, 3, {"nResRows<=rCount"}, {"nResRows<=rCount"}},
        {"noise of another size", square, 2, 2, 2, 4, {},
         {"rCount==globalN.GetNumbRows()", "rCount==globalN.GetNumbCols()"}},
    };
    for (const Case& c : cases) {
        KCmplxMatrix result(c.rows, c.cols);
        const KCmplxMatrix noise(c.noiseRows, c.noiseCols);
        // Cleared for each case, and again between the two calls, so each comparison sees only the
        // reports of one call.
        zar::host::ClearRecordedAssertions();
        if (!c.portReports.empty()) {
            EXPECT_EQ(c.full.ReducePorts(result), E_INVALIDARG) << c.name;
            EXPECT_EQ(AssertionExpressions(), c.portReports) << c.name;
            zar::host::ClearRecordedAssertions();
        }
        // result serves as the reduced noise matrix, so its size errors name reducedN; a 2x4 noise
        // matrix trips both the row check and the column check.
        EXPECT_EQ(c.full.ReduceNoise(noise, result), E_INVALIDARG) << c.name;
        EXPECT_EQ(AssertionExpressions(), c.noiseReports) << c.name;
        // Every recorded report must carry the kind and source file strings given here.
        for (const auto& report : zar::host::RecordedAssertions()) {
            EXPECT_EQ(report.kind, "PF");
            EXPECT_EQ(report.sourceFile, "cmat_com");
        }
    }
}

// After Free both reductions return E_POINTER. The noise argument is a valid 3x3 matrix, so only
// the freed matrix can cause the failure.
TEST_F(PortReductionTest, FreedMatricesAreRefused) {
    KCmplxMatrix full(3, 3), result(2, 2);
    full.Free();
    EXPECT_EQ(full.ReducePorts(result), E_POINTER);
    EXPECT_EQ(full.ReduceNoise(KCmplxMatrix(3, 3), result), E_POINTER);
}

// The math object is a single instance: the getter returns the same pointer each time, and the
// object holds one reference (AddRef gives 2, Release goes back to 1). An unsupported interface
// request nulls the out pointer.
TEST_F(PortReductionTest, HostObjectChecksItsArguments) {
    IKCmplxMath* math = GetZarMathObj();
    ASSERT_NE(math, nullptr);
    EXPECT_EQ(GetZarMathObj(), math);
    EXPECT_TRUE(AssertionExpressions().empty());

    void* itf = nullptr;
    EXPECT_EQ(math->QueryInterface(IID_IKCmplxMath, &itf), S_OK);
    EXPECT_EQ(itf, math);
    EXPECT_EQ(math->QueryInterface(IID_IUnknown, &itf), S_OK);
    EXPECT_EQ(math->QueryInterface(IID_IClassFactory, &itf), E_NOINTERFACE);
    EXPECT_EQ(itf, nullptr);
    EXPECT_EQ(math->AddRef(), 2u);
    EXPECT_EQ(math->Release(), 1u);
    EXPECT_EQ(math->InvertInPlace(nullptr, 2), E_POINTER);

    // GetData fills y and r with the matrices' KComplex** storage for the raw-pointer interface;
    // the null arguments ask for nothing else.
    KCmplxMatrix full(3, 3), reduced(3, 3);
    KComplex** y = nullptr;
    KComplex** r = nullptr;
    full.GetData(&y, nullptr, nullptr);
    reduced.GetData(&r, nullptr, nullptr);
    // A null full, result or noise pointer gives E_POINTER even when the sizes are valid.
    EXPECT_EQ(math->ReducePorts(nullptr, 3, r, 2), E_POINTER);
    EXPECT_EQ(math->ReducePorts(y, 3, nullptr, 2), E_POINTER);
    EXPECT_EQ(math->ReduceNoise(y, nullptr, 3, r, 2), E_POINTER);
    // These sizes are refused with E_INVALIDARG by both calls: an empty full matrix, an empty
    // result, a result larger than the full matrix, and a negative result size.
    for (const auto& [n, m] : {std::pair{0, 0}, std::pair{3, 0}, std::pair{3, 4}, std::pair{3, -1}}) {
        EXPECT_EQ(math->ReducePorts(y, n, r, m), E_INVALIDARG) << n << " to " << m;
        EXPECT_EQ(math->ReduceNoise(y, y, n, r, m), E_INVALIDARG) << n << " to " << m;
    }
}

}  // namespace
