// The two inductor Q models. INDQ_Orlek: the values it writes into its nine
// built-in components, its impedance against its reference values and
// against ngspice for the same nine elements, and the refusal of values
// that make a ladder element non-finite. INDQ_Tamsel: its constraint
// messages, its closed-form impedance in an independent form, the floor
// that keeps it from a short, and the values it accepts unchecked.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "INDQ_Orlek/INDQ_Orlek.h"
#include "INDQ_Tamsel/KINDQ_Tamsel.h"
#include "simulator/HostElement.h"
#include "simulator/LinearAnalysis.h"
#include "simulator/PlacedInstance.h"
#include "simulator/Sweep.h"
#include "support/ElementLibrary.h"
#include "support/FakeParameters.h"
#include "support/NgspiceAc.h"
#include "support/QuietElement.h"

namespace {

using zar::host::PlacedInstance;
using Complex = std::complex<double>;

constexpr double kTwoPi = 2 * std::numbers::pi;

// L = 1 nH, Q = 10 at F = 1 GHz, Rdc = 10 mohm: the resistance and
// inductance of the ladder as the model gives them.
constexpr double kRx = 0.6183185307179587;
constexpr double kLx = 9.840845056908106e-11;
const std::vector<std::string> kReferenceSettings = {"L=1n", "Q=10", "F=1e9", "Rdc=10m"};

// The parameter list of the four model parameters, one value per sweep point.
void AddParameters(zar::test::FakeParameterList& list, std::vector<double> L, std::vector<double> Q,
                   std::vector<double> F, std::vector<double> Rdc) {
    list.Add(u"ID", IKParamDef::ElementName, {0.0});
    list.Add(u"L", IKParamDef::Real, std::move(L));
    list.Add(u"Q", IKParamDef::Real, std::move(Q));
    list.Add(u"F", IKParamDef::Real, std::move(F));
    list.Add(u"Rdc", IKParamDef::Real, std::move(Rdc));
}

// The impedance between the terminals of a placed two-terminal element.
std::vector<Complex> Impedances(const std::vector<std::string>& settings, const char* element,
                                const std::vector<double>& frequencies) {
    PlacedInstance instance(element, PlacedInstance::ParseSettings(settings), frequencies,
                            zar::test::QuietElementOptions());
    std::vector<Complex> z;
    for (const auto& point : zar::host::RunLinearAnalysis(instance, 50.0)) z.push_back(1.0 / point.y(0, 0));
    return z;
}

using InductorQModelsTest = zar::test::ElementLibraryTest;

// The component values of one sweep point, in the order the components were built.
struct Component {
    std::string element;
    std::vector<int> nodes;
    std::vector<double> values;  // parameters 1, 2, ...
};

std::vector<Component> ComponentsAt(KAgregateModel& model, const KIndex& point) {
    std::vector<Component> components;
    IKModelComponent* c = nullptr;
    for (HRESULT hr = model.GetNextComponent(&c); hr == S_OK && c; hr = model.GetNextComponent(&c)) {
        auto* component = static_cast<KModelComponent*>(c);
        const char16_t* name = nullptr;
        component->GetElementName(&name);
        Component entry{std::string(name, name + std::char_traits<char16_t>::length(name)), component->Nodes(), {}};
        for (int i = 1; i < component->GetNumbParams(); ++i) {
            double value = 0.0;
            component->GetParamData(i)->GetReal(&point, &value);
            entry.values.push_back(value);
        }
        components.insert(components.begin(), entry);  // the list runs from the last one built
    }
    return components;
}

TEST_F(InductorQModelsTest, OrlekWritesItsNineComponentsAtEverySweepPoint) {
    zar::test::FakeParameterList params;
    // Point 0 the reference settings, point 1 the element's defaults (Rdc 1),
    // whose ladder values are negative and are written as they are.
    AddParameters(params, {1e-9, 1e-9}, {10, 10}, {1e9, 1e9}, {0.01, 1});
    zar::host::Sweep sweep({1e9, 2e9});
    zar::host::HostElement element("X1", zar::test::QuietElementOptions());
    INDQ_Orlek model;
    ASSERT_EQ(model.Initialize(&sweep, &params, &element), S_OK);

    const double defaultRx = 1e9 * 6.283185307179586 * 1e-9 / 10 - 1;
    EXPECT_NEAR(defaultRx, -0.3717, 1e-4);
    const struct {
        double Rdc, Rx, Lx;
    } points[] = {{0.01, kRx, kLx}, {1.0, defaultRx, defaultRx / (1e9 * 6.283185307179586)}};
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        const double Rx = points[row].Rx, Lx = points[row].Lx;
        const std::vector<Component> expected = {
            {"IND", {4, 3}, {8.42921 * Lx}},      {"SRL", {5, 4}, {points[row].Rdc, 1e-9 - Lx}},
            {"IND", {3, 2}, {3.06501 * Lx}},      {"IND", {2, 1}, {1.08987 * Lx}},
            {"IND", {1, 6}, {0.395321 * Lx}},     {"RES", {4, 3}, {0.352474 * Rx}},
            {"RES", {4, 2}, {1.085 * Rx}},        {"RES", {4, 1}, {2.95174 * Rx}},
            {"RES", {4, 6}, {14.224 * Rx}},
        };
        const std::vector<Component> got = ComponentsAt(model, KIndex{row, 0});
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t k = 0; k < expected.size(); ++k) {
            EXPECT_EQ(got[k].element, expected[k].element) << k;
            EXPECT_EQ(got[k].nodes, expected[k].nodes) << k;
            EXPECT_EQ(got[k].values, expected[k].values) << k;
        }
    }
}

TEST_F(InductorQModelsTest, OrlekShowsLAndQAtF) {
    const std::vector<Complex> z = Impedances(kReferenceSettings, "INDQ_Orlek", {1e7, 1e9, 1e10});
    const Complex reference[] = {{0.031, 0.129}, {0.615, 6.263}, {1.93, 58.5}};
    const double halfDigit[] = {5e-4, 5e-4, 5e-2};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(z[k].real(), reference[k].real(), k == 2 ? 5e-3 : 5e-4) << k;
        EXPECT_NEAR(z[k].imag(), reference[k].imag(), halfDigit[k]) << k;
    }
    EXPECT_NEAR(z[1].imag() / z[1].real(), 10.2, 0.05);
    EXPECT_NEAR(z[1].imag() / (kTwoPi * 1e9), 0.997e-9, 0.5e-12);
}

// Without the series part the ladder follows Rx (1 + j) sqrt(f / F).
TEST_F(InductorQModelsTest, OrlekLadderGrowsWithTheRootOfFrequency) {
    const std::vector<double> frequencies = {1e8, 1e9, 1e10};
    const std::vector<Complex> z = Impedances(kReferenceSettings, "INDQ_Orlek", frequencies);
    const double w0Lx = kTwoPi * 1e9 * kLx;
    const double reference[][2] = {{0.312, 0.309}, {0.979, 0.968}, {3.106, 3.059}};
    for (int k = 0; k < 3; ++k) {
        const Complex ladder = z[k] - 0.01 - Complex(0, kTwoPi * frequencies[k] * (1e-9 - kLx));
        EXPECT_NEAR(ladder.real() / kRx, reference[k][0], 5e-4) << frequencies[k];
        EXPECT_NEAR(ladder.imag() / w0Lx, reference[k][1], 5e-4) << frequencies[k];
    }
}

TEST_F(InductorQModelsTest, OrlekMatchesNgspiceForItsNineElements) {
    if (!zar::test::NgspiceAvailable()) GTEST_SKIP() << "ngspice is not installed";
    // Terminals 5 and 6 are the ports 1 and 2; the internal nodes 1 to 4 are 11 to 14.
    char netlist[1024];
    std::snprintf(netlist, sizeof netlist,
                  "L1 14 13 %.17g\nRS 1 15 0.01\nLS 15 14 %.17g\nL2 13 12 %.17g\nL3 12 11 %.17g\nL4 11 2 %.17g\n"
                  "R1 14 13 %.17g\nR2 14 12 %.17g\nR3 14 11 %.17g\nR4 14 2 %.17g\nRshunt1 1 0 50\nRshunt2 2 0 50",
                  8.42921 * kLx, 1e-9 - kLx, 3.06501 * kLx, 1.08987 * kLx, 0.395321 * kLx, 0.352474 * kRx,
                  1.085 * kRx, 2.95174 * kRx, 14.224 * kRx);
    const auto reference = zar::test::NgspiceImpedance(netlist, 2, 1e7, 1e10, 7);
    PlacedInstance instance("INDQ_Orlek", PlacedInstance::ParseSettings(kReferenceSettings), reference.frequencies,
                            zar::test::QuietElementOptions());
    const auto points = zar::host::RunLinearAnalysis(instance, 50.0);
    ASSERT_EQ(points.size(), reference.frequencies.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        zar::test::ComplexMatrix y = points[k].y;
        y += zar::test::ComplexMatrix::Identity(2, 2) / 50.0;
        const zar::test::ComplexMatrix expected = reference.impedance[k].inverse();
        EXPECT_LT((y - expected).norm(), 1e-9 * expected.norm()) << "f=" << points[k].frequency;
    }
}

// Q = 0 and F = 0 divide by zero: the simulator refuses the non-finite
// ladder values and names the component.
TEST_F(InductorQModelsTest, OrlekValuesThatMakeALadderElementNonFiniteAreRefused) {
    for (const char* setting : {"Q=0", "F=0"}) {
        SCOPED_TRACE(setting);
        try {
            Impedances({setting}, "INDQ_Orlek", {1e9});
            ADD_FAILURE() << "the analysis ran";
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find("is not a finite number"), std::string::npos) << error.what();
        }
    }
}

// INDQ_Tamsel on its own parameter list: the branch admittance at each
// frequency, or the error the request reported.
struct TamselResult {
    std::vector<Complex> y;
    std::string error;
};

TamselResult Tamsel(double L, double Q, double F, double Rdc, const std::vector<double>& frequencies) {
    zar::test::FakeParameterList params;
    AddParameters(params, {L}, {Q}, {F}, {Rdc});
    zar::host::Sweep sweep(frequencies);
    zar::host::HostElement element("IND1", zar::test::QuietElementOptions());
    KINDQ_Tamsel model;
    TamselResult result;
    if (model.Initialize(&sweep, &params, &element) != S_OK) return {{}, "initialisation failed"};
    for (int row = 0; row < static_cast<int>(frequencies.size()); ++row) {
        const KIndex point{row, 0};
        KComplex** rows = nullptr;
        int size = 0;
        if (model.GetYMatrix(&point, &rows, &size) != S_OK) {
            result.error = element.Messages().empty() ? "no message" : element.Messages().back().text;
            return result;
        }
        EXPECT_EQ(size, 2);
        const Complex y(rows[1][1].re, rows[1][1].im);
        EXPECT_EQ(Complex(rows[1][2].re, rows[1][2].im), -y);
        result.y.push_back(y);
    }
    return result;
}

TEST_F(InductorQModelsTest, TamselRefusesTheFirstParameterThatIsNotPositive) {
    const double nan = std::nan("");
    const struct {
        double L, Q, F;
        const char* constraint;
    } cases[] = {
        {0, 0, 0, "L>0"},         {1e-9, 0, 1e9, "Q>0"},  {1e-9, 10, -1, "F>0"},  {-1e-9, 10, 1e9, "L>0"},
        {nan, 10, 1e9, "L>0"},    {1e-9, nan, 1e9, "Q>0"}, {1e-9, 10, nan, "F>0"}, {1e-9, -10, 0, "Q>0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Tamsel(c.L, c.Q, c.F, 0.0, {1e9}).error, std::string("Parameter violates model constraint ") +
                                                               c.constraint)
            << c.L << " " << c.Q << " " << c.F;
    }
}

TEST_F(InductorQModelsTest, TamselDefaultsAreRefusedByTheAnalysis) {
    try {
        Impedances({}, "INDQ_Tamsel", {1e9});
        ADD_FAILURE() << "the analysis ran";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("Parameter violates model constraint L>0"), std::string::npos)
            << error.what();
    }
}

// Re = R0 + dR sqrt(f / F) and Im = w L + dR (sqrt(f / F) - f / F) with
// dR = w0 L / Q - R0: the branch's formulas rearranged.
TEST_F(InductorQModelsTest, TamselFollowsItsClosedForm) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 200; ++i) {
        const double L = 1e-10 * std::pow(100.0, unit(rng));
        const double Q = 2 + 98 * unit(rng);
        const double F = 1e8 * std::pow(100.0, unit(rng));
        const double w0LQ = kTwoPi * F * L / Q;
        const double Rdc = i % 4 == 0 ? 0.0 : 0.5 * w0LQ * unit(rng);
        const double R0 = Rdc != 0 ? Rdc : std::max(0.05 * w0LQ, 1e-9);
        const double f = F * std::pow(10.0, 4 * unit(rng) - 2);
        const TamselResult r = Tamsel(L, Q, F, Rdc, {f, F, 0.0});
        ASSERT_EQ(r.error, "");
        const double dR = w0LQ - R0, ratio = f / F;
        const Complex expected(R0 + dR * std::sqrt(ratio), kTwoPi * f * L + dR * (std::sqrt(ratio) - ratio));
        const Complex z = 1.0 / r.y[0];
        EXPECT_NEAR(z.real(), expected.real(), 1e-11 * std::abs(expected)) << i;
        EXPECT_NEAR(z.imag(), expected.imag(), 1e-11 * std::abs(expected)) << i;
        // Exactly L and Q at F; the resistance R0 at DC.
        const Complex atF = 1.0 / r.y[1];
        EXPECT_NEAR(atF.real(), w0LQ, 1e-12 * w0LQ * Q) << i;
        EXPECT_NEAR(atF.imag(), w0LQ * Q, 1e-12 * w0LQ * Q) << i;
        EXPECT_DOUBLE_EQ(r.y[2].real(), 1 / R0) << i;
        EXPECT_EQ(r.y[2].imag(), 0.0) << i;
    }
}

TEST_F(InductorQModelsTest, TamselReferenceValues) {
    // Rdc 0: R0 = 0.05 w0 L / Q; exactly L and Q at F.
    const TamselResult r = Tamsel(1e-9, 10, 1e9, 0.0, {0.0, 1e9});
    ASSERT_EQ(r.error, "");
    EXPECT_NEAR(1 / r.y[0].real(), 0.0314159, 5e-8);
    EXPECT_EQ(r.y[0].imag(), 0.0);
    EXPECT_NEAR((1.0 / r.y[1]).real(), 0.628319, 5e-7);
    EXPECT_NEAR((1.0 / r.y[1]).imag(), 6.283185, 5e-7);
    // The same through the element library and the analysis.
    const std::vector<Complex> z = Impedances({"L=1n", "Q=10", "F=1e9", "Rdc=0"}, "INDQ_Tamsel", {1e9});
    EXPECT_NEAR(z[0].real(), 0.628319, 5e-7);
    EXPECT_NEAR(z[0].imag(), 6.283185, 5e-7);
}

TEST_F(InductorQModelsTest, TamselNearAShortIsHeldAtTheFloor) {
    // R0 raised to 1e-9, below the floor 1e-6 at DC: Re becomes the floor.
    const TamselResult dc = Tamsel(1e-15, 1e6, 1e9, 0.0, {0.0});
    ASSERT_EQ(dc.error, "");
    EXPECT_DOUBLE_EQ(dc.y[0].real(), 1e6);
    EXPECT_EQ(dc.y[0].imag(), 0.0);
    // A negative R0 makes Im the larger part: it becomes the floor.
    const TamselResult low = Tamsel(1e-12, 1, 1e9, -1e-9, {10.0});
    ASSERT_EQ(low.error, "");
    const Complex z = 1.0 / low.y[0];
    EXPECT_NEAR(z.imag(), 1e-6, 1e-18);
    EXPECT_LT(std::fabs(z.real()), 1e-6);
}

// Rdc is not checked: a negative one is the DC resistance, and one equal to
// w0 L / Q leaves the branch R0 + j w L.
TEST_F(InductorQModelsTest, TamselTakesRdcUnchecked) {
    const TamselResult negative = Tamsel(1e-9, 10, 1e9, -0.1, {0.0});
    ASSERT_EQ(negative.error, "");
    EXPECT_DOUBLE_EQ(negative.y[0].real(), -10.0);

    const double w0 = 2 * std::numbers::pi * 1e9;
    const double R0 = w0 * 2e-9 / 20;
    const std::vector<double> frequencies = {0.3e9, 1e9, 5e9};
    const TamselResult equal = Tamsel(2e-9, 20, 1e9, R0, frequencies);
    ASSERT_EQ(equal.error, "");
    for (std::size_t k = 0; k < frequencies.size(); ++k) {
        const Complex z = 1.0 / equal.y[k];
        EXPECT_DOUBLE_EQ(z.real(), R0);
        EXPECT_DOUBLE_EQ(z.imag(), kTwoPi * frequencies[k] * 2e-9);
    }
}

}  // namespace
