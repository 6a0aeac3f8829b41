// The SDD element and its one-current core, loaded from the element library
// and driven as the simulator drives them. The core's current and its pure
// derivatives of order 1 to 3, through the host's one-current entries,
// against Boost's autodiff on the same equation template; the element's six
// components, their nodes and control branches, the values it writes into
// them at every sweep point, and the core's inputs as the element's ports.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <boost/math/differentiation/autodiff.hpp>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "Vosk_SDD5P1/KVosk_SDD5P1.h"
#include "Vosk_SDD5P1/KVosk_SDD5P1_I.h"
#include "simulator/AggregateWalk.h"
#include "simulator/HostElement.h"
#include "simulator/FlatCircuit.h"
#include "simulator/LinearAnalysis.h"
#include "simulator/NonlinearEvaluator.h"
#include "simulator/OperatingPoint.h"
#include "simulator/PlacedInstance.h"
#include "simulator/Sweep.h"
#include "support/ElementLibrary.h"
#include "support/FakeParameters.h"
#include "support/QuietElement.h"

namespace {

namespace bad = boost::math::differentiation;
using Boost3 = bad::autodiff_fvar<double, 3>;
using zar::host::NonlinearEvaluator;
using zar::host::PlacedInstance;
using Inputs = std::array<double, 5>;

// The core's parameter store in table order, for the equation template.
struct Store {
    double KO, KPINV, TR, VFB, PHIB, PARASAT, PNCOR, VDIMAX;
};
constexpr const char* kNames[] = {"KO", "KPINV", "TR", "VFB", "PHIB", "PARASAT", "PNCOR", "VDIMAX"};

// The element's defaults, PARASAT 0.5, and every parameter away from its default.
const Store kParameterSets[] = {
    {1.060, 15e-3, 25, -1.316, 1.843, 0, 250e-3, 7},
    {1.060, 15e-3, 25, -1.316, 1.843, 0.5, 250e-3, 7},
    {0.8, 0.05, 80, -0.5, 1.2, 1.3, 0.6, 3.5},
};

std::vector<std::string> Settings(const Store& p) {
    const double values[] = {p.KO, p.KPINV, p.TR, p.VFB, p.PHIB, p.PARASAT, p.PNCOR, p.VDIMAX};
    std::vector<std::string> settings;
    for (int i = 0; i < 8; ++i) {
        char text[64];
        std::snprintf(text, sizeof text, "%s=%.17g", kNames[i], values[i]);
        settings.emplace_back(text);
    }
    return settings;
}

template <class T>
T Current(const Store& p, const std::array<T, 5>& x) {
    KNL5BranchIT_KVosk_SDD5P1_I<Store, T> equation;
    static_cast<Store&>(equation) = p;
    return equation.Evaluate(x[0], x[1], x[2], x[3], x[4]);
}

// The value and the pure derivatives of order 1 to 3 with respect to input j.
std::array<double, 4> BoostDerivatives(const Store& p, const Inputs& x, int j) {
    std::array<Boost3, 5> v;
    for (int i = 0; i < 5; ++i) v[i] = i == j ? bad::make_fvar<double, 3>(x[i]) : Boost3(x[i]);
    const Boost3 r = Current(p, v);
    return {r.derivative(0), r.derivative(1), r.derivative(2), r.derivative(3)};
}

// The model's reference cases, then random points.
std::vector<Inputs> Points() {
    std::vector<Inputs> points = {{0, 2, 1, 0, 5}, {0, 2, 10, 0, 5}, {0, 3, -1, 0, 4}};
    std::mt19937 rng(31);
    std::uniform_real_distribution<double> x1(-5, 5), x2(-3, 5), x3(-2, 12), x4(-3, 3), x5(-2, 10);
    for (int i = 0; i < 60; ++i) points.push_back({x1(rng), x2(rng), x3(rng), x4(rng), x5(rng)});
    return points;
}

class SDDElementTest : public zar::test::ElementLibraryTest {
protected:
    static PlacedInstance Place(const char* element, const std::vector<std::string>& settings,
                                std::vector<double> frequencies = {0.0}) {
        return PlacedInstance(element, PlacedInstance::ParseSettings(settings), std::move(frequencies),
                              zar::test::QuietElementOptions());
    }
};

// Every order through the host, all points as time samples of one request.
TEST_F(SDDElementTest, CoreDerivativesEqualBoostsThroughTheHost) {
    const std::vector<Inputs> points = Points();
    std::vector<std::vector<double>> samples;
    for (const Inputs& x : points) samples.emplace_back(x.begin(), x.end());
    for (const Store& p : kParameterSets) {
        PlacedInstance instance = Place("_Vosk_SDD5P1", Settings(p));
        NonlinearEvaluator evaluator(instance.Model(), instance.Record());
        ASSERT_EQ(evaluator.Entry(), zar::host::NonlinearEntry::OneCurrent);
        ASSERT_EQ(evaluator.BranchCount(), 5);
        for (int order = 0; order <= 3; ++order) {
            SCOPED_TRACE("order " + std::to_string(order));
            const auto results = evaluator.Evaluate(0, samples, order);
            ASSERT_EQ(results.size(), 1u);
            const auto& current = results[0].current;
            for (std::size_t t = 0; t < points.size(); ++t) {
                for (int j = 0; j < 5; ++j) {
                    const std::array<double, 4> boost = BoostDerivatives(p, points[t], j);
                    const auto scale = [&](int k) { return std::max(1.0, std::fabs(boost[k])); };
                    EXPECT_NEAR(current.values[t], boost[0], 1e-14 * scale(0)) << t;
                    for (int k = 1; k <= order; ++k)
                        EXPECT_NEAR(current.derivatives[k - 1][j][t], boost[k], 1e-11 * scale(k))
                            << "sample " << t << " input " << j + 1 << " order " << k;
                }
            }
        }
    }
}

// Boost's power has no derivatives at 0 (NaN); the core's derivatives at
// all-zero inputs are those just beside them.
TEST_F(SDDElementTest, CoreDerivativesAtZeroAreTheLimitOfBoosts) {
    for (const Store& p : kParameterSets) {
        PlacedInstance instance = Place("_Vosk_SDD5P1", Settings(p));
        NonlinearEvaluator evaluator(instance.Model(), instance.Record());
        const auto current = evaluator.Evaluate(0, {{0, 0, 0, 0, 0}}, 3)[0].current;
        EXPECT_EQ(current.values[0], 0.0);
        for (int j = 0; j < 5; ++j) {
            const std::array<double, 4> beside = BoostDerivatives(p, {1e-9, 1e-9, 1e-9, 1e-9, 1e-9}, j);
            for (int k = 1; k <= 3; ++k)
                EXPECT_NEAR(current.derivatives[k - 1][j][0], beside[k], 1e-6 * std::max(1.0, std::fabs(beside[k])))
                    << "input " << j + 1 << " order " << k;
        }
    }
}

TEST_F(SDDElementTest, ElementPlacesSamplersCoreAndSource) {
    PlacedInstance instance = Place("Vosk_SDD5P1", {});
    const auto flat = zar::host::FlattenAggregate(instance.Model(), 10);
    ASSERT_TRUE(flat);
    EXPECT_TRUE(flat->nonlinear);
    EXPECT_FALSE(flat->shell);
    EXPECT_EQ(flat->branches, 5);
    struct Leaf {
        const char* element;
        std::vector<int> nodes;
        std::vector<int> controlBranches;
    };
    // In list order: the last one built first.
    const Leaf expected[] = {
        {"CCVS", {11, 0, 1, 2}, {}},
        {"_Vosk_SDD5P1", {11, 0, 3, 4, 5, 6, 7, 8, 9, 10}, {5, 1, 2, 3, 4}},
        {"_VSAMP", {9, 10}, {4}},
        {"_VSAMP", {7, 8}, {3}},
        {"_VSAMP", {5, 6}, {2}},
        {"_VSAMP", {3, 4}, {1}},
    };
    ASSERT_EQ(flat->leaves.size(), std::size(expected));
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(flat->leaves[k].element, expected[k].element);
        EXPECT_EQ(flat->leaves[k].nodes, expected[k].nodes);
        EXPECT_EQ(flat->leaves[k].controlBranches, expected[k].controlBranches);
    }
}

TEST_F(SDDElementTest, ElementForwardsItsParametersAtEverySweepPoint) {
    zar::test::FakeParameterList params;
    params.Add(u"ID", IKParamDef::ElementName, {0.0});
    // Parameter k at point r: k + r / 10.
    for (int k = 1; k <= 8; ++k) {
        const std::string name = kNames[k - 1];
        params.Add(std::u16string(name.begin(), name.end()), IKParamDef::Real, {k + 0.0, k + 0.1, k + 0.2});
    }
    zar::host::Sweep sweep({1e9, 2e9, 3e9});
    zar::host::HostElement element("SDD1", zar::test::QuietElementOptions());
    KVosk_SDD5P1 model;
    ASSERT_EQ(model.Initialize(&sweep, &params, &element), S_OK) << zar::test::MessageTexts(element).size();

    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const KIndex point{row, 0};
        int visited = 0;
        IKModelComponent* c = nullptr;
        for (HRESULT hr = model.GetNextComponent(&c); hr == S_OK && c; hr = model.GetNextComponent(&c)) {
            auto* component = static_cast<KModelComponent*>(c);
            const char16_t* name = nullptr;
            component->GetElementName(&name);
            const auto value = [&](int i) {
                double v = 0.0;
                component->GetParamData(i)->GetReal(&point, &v);
                return v;
            };
            if (std::u16string(name) == u"_Vosk_SDD5P1") {
                ASSERT_EQ(component->GetNumbParams(), 8);
                for (int i = 0; i < 8; ++i) EXPECT_EQ(value(i), i + 1 + row / 10.0) << i;
            } else if (std::u16string(name) == u"CCVS") {
                ASSERT_EQ(component->GetNumbParams(), 7);
                const double written[] = {-1, 0, 1e-6, 1e-6, 0, 0};
                for (int i = 1; i <= 6; ++i) EXPECT_EQ(value(i), written[i - 1]) << i;
            }
            ++visited;
        }
        EXPECT_EQ(visited, 6);
    }
}

// The aggregate's branches vds1, vbs1, vds, vfinal, vgs1 reach the core as
// x2, x3, x4, x5, x1.
TEST_F(SDDElementTest, CoreSeesThePortsOfTheElement) {
    const Store p = kParameterSets[1];
    PlacedInstance instance = Place("Vosk_SDD5P1", Settings(p));
    const auto flat = zar::host::FlattenAggregate(instance.Model(), 10);
    ASSERT_TRUE(flat);
    const auto core = std::find_if(flat->leaves.begin(), flat->leaves.end(),
                                   [](const auto& leaf) { return leaf.element == "_Vosk_SDD5P1"; });
    ASSERT_NE(core, flat->leaves.end());

    // Aggregate branch voltages per sample: vds1, vbs1, vds, vfinal, vgs1.
    const std::vector<std::array<double, 5>> branches = {{2, 1, 0, 5, 0}, {2, 1, 0, 5, 3.5}, {1.5, -0.4, 0.7, 6, -2}};
    std::vector<std::vector<double>> samples;
    for (const auto& b : branches) {
        std::vector<double> own;
        for (int c : core->controlBranches) own.push_back(b[static_cast<std::size_t>(c - 1)]);
        samples.push_back(own);
    }
    NonlinearEvaluator evaluator(core->model, core->record);
    const auto results = evaluator.Evaluate(0, samples, 0);
    for (std::size_t t = 0; t < branches.size(); ++t) {
        const auto& b = branches[t];
        const double expected = Current(p, Inputs{b[4], b[0], b[1], b[2], b[3]});
        EXPECT_NEAR(results[0].current.values[t], expected, 1e-14 * std::fabs(expected)) << t;
    }
    EXPECT_NEAR(results[0].current.values[0], 4.1982140, 5e-8);
    // vgs1, the core's own branch, does not count.
    EXPECT_EQ(results[0].current.values[1], results[0].current.values[0]);
}

// At zero bias the current is x5 - M with M ~ x3: slope -1 in x3 (port 3,
// nodes 5 and 6) and +1 in x5 (port 5, nodes 9 and 10). The source drives
// the current onto the output port behind ROUT = 1e-6 ohm, so the output
// current is (V(1) - V(2) - I) / ROUT: row 1 of the admittance holds the
// port's own 1e6 S and the slopes times -1e6 S.
TEST_F(SDDElementTest, OutputPortCarriesTheCoreCurrent) {
    PlacedInstance instance = Place("Vosk_SDD5P1", Settings(kParameterSets[2]), {1e6, 1e9});
    const auto points = zar::host::RunLinearAnalysis(instance, 50.0);
    ASSERT_EQ(points.size(), 2u);
    const double row1[] = {1e6, -1e6, 0, 0, 1e6, -1e6, 0, 0, -1e6, 1e6};
    for (const auto& point : points)
        for (int j = 0; j < 10; ++j)
            EXPECT_NEAR(std::abs(point.y(0, j) - row1[j]), 0.0, 1e-6) << "f=" << point.frequency << " node " << j + 1;
}

// At the DC operating point the open output port carries the core's
// current as a voltage: V(1) - V(2) = I(vds1, vbs1, vds, vfinal), whatever
// the reference of port 1 and the voltage of the core's own node 11.
TEST_F(SDDElementTest, OpenOutputPortCarriesTheCoreCurrentAtDC) {
    using zar::host::DriveKind;
    using zar::host::TerminalDrive;
    struct Bias {
        double reference;           // terminal 2
        std::array<double, 4> ports;  // vds1, vbs1, vds, vfinal across terminals 3-4, 5-6, 7-8, 9-10
    };
    const Bias biases[] = {{0, {2, 1, 0, 5}}, {0.7, {2, 10, 0, 5}}, {-1.2, {3, -1, 0, 4}}, {0, {0, 0, 0, 0}},
                           {2.5, {1.5, -0.4, 0.7, 6}}};
    for (const Store& p : kParameterSets) {
        for (const Bias& b : biases) {
            std::vector<TerminalDrive> drives = {{DriveKind::Open, 0.0}, {DriveKind::Voltage, b.reference}};
            // The lower terminal of each input port at 0.3 V, the upper one the port's voltage above it.
            for (double v : b.ports) {
                drives.push_back({DriveKind::Voltage, 0.3 + v});
                drives.push_back({DriveKind::Voltage, 0.3});
            }
            PlacedInstance instance = Place("Vosk_SDD5P1", Settings(p));
            zar::host::FlatCircuit circuit(instance, false);
            zar::host::DcAnalysis dc(circuit, drives);
            const zar::host::DcSolution solution = dc.Solve();
            const double expected = Current(p, Inputs{0, b.ports[0], b.ports[1], b.ports[2], b.ports[3]});
            const double output = solution.terminalVoltages[0] - solution.terminalVoltages[1];
            EXPECT_NEAR(output, expected, 1e-12 * std::max(1.0, std::fabs(expected)))
                << b.reference << " " << b.ports[0] << " " << b.ports[3];
            EXPECT_EQ(solution.terminalCurrents[0], 0.0);
        }
    }
}

}  // namespace
