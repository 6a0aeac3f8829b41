// The hidden GaN core element evaluated end to end as the simulator runs it:
// placed from the element library with its parameter values, its currents,
// charges and first derivatives taken through the N-branch entries. Checked
// against the model's reference bias points, central differences of its own values,
// the fixed partial table and physical invariants.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/loader.h"
#include "sdk/IKNLElectModel.h"
#include "sdk/IKNLElectModel_N.h"
#include "sdk/IKReportOpPoint.h"
#include "simulator/NonlinearEvaluator.h"
#include "simulator/OneBasedTable.h"
#include "simulator/PlacedInstance.h"
#include "simulator/PluginSet.h"
#include "support/HostCapture.h"
#include "support/QuietElement.h"

namespace {

using zar::host::BranchResult;
using zar::host::NonlinearEvaluator;
using zar::host::PlacedInstance;
using Settings = std::vector<std::string>;
using Samples = std::vector<std::vector<double>>;

// Branch numbers of the core.
enum : int { BG = 1, NOI2Ground, NOIGround, TINTGND, GS, DS, SB, DB, GD };
constexpr int kBranches = 9;

constexpr unsigned Bits(std::initializer_list<int> branches) {
    unsigned mask = 0;
    for (int b : branches) mask |= 1u << (b - 1);
    return mask;
}

// The branches whose voltages each output has partials by, per branch
// (index 0 unused); outputs the core does not produce have none.
const unsigned kCurrentPartials[kBranches + 1] = {
    0,
    Bits({TINTGND, GS, DS, SB}),
    0,
    Bits({NOI2Ground, TINTGND, GS, DS, SB}),
    Bits({BG, TINTGND, GS, DS, SB, DB, GD}),
    Bits({TINTGND, GS, DS, SB}),
    Bits({NOI2Ground, TINTGND, GS, DS, SB}),
    Bits({TINTGND, GS, DS, SB}),
    Bits({TINTGND, GS, DS, SB, DB}),
    Bits({TINTGND, GS, DS, SB}),
};
const unsigned kChargePartials[kBranches + 1] = {
    0,
    Bits({GS, DS, SB}),
    0,
    Bits({NOIGround, TINTGND, GS, DS, SB}),
    0,
    Bits({NOIGround, TINTGND, GS, DS, SB}),
    Bits({TINTGND, GS, DS, SB}),
    Bits({TINTGND, GS, DS, SB}),
    Bits({SB, DB}),
    Bits({NOIGround, TINTGND, GS, DS, SB}),
};
const bool kHasCharge[kBranches + 1] = {false, true, false, true, false, true, true, true, true, true};

// Every mechanism of the core switched on, with gate currents, leakage,
// junctions, gate depletion, body-factor slope and the resistance and
// saturation corrections in a range where they matter.
const Settings kEveryMechanism = {
    "SWIGATE=1", "SWIMPACT=1", "SWGIDL=1", "SWJUNCAP=1", "SWET=1",   "IGINV=1e-3", "IGOV=1e-4",
    "AGIDL=1e-3", "CGIDL=0.5", "DNSUB=0.5",  "VNSUB=0.2",  "CF=0.1",  "CFB=0.2",    "XCOR=0.1",
    "CS=0.1",     "RSB=0.1",   "RSG=-0.1",   "THESATB=0.1", "THESATG=0.1", "ALP1=0.01", "ALP2=0.01",
    "A4=0.5",     "CGBOV=1e-15", "CFR=1e-15", "GC3=-0.1",  "STIG=1.5",    "LEVEL=303"};

// The core's branch voltages of a device with the given gate-source,
// drain-source and source-bulk voltages, thermal rise and noise-node
// voltages.
std::vector<double> DeviceBias(double vgs, double vds, double vsb, double rise = 0.0, double noi2 = 0.01,
                               double noi = 0.02) {
    return {-(vgs + vsb), noi2, noi, rise, vgs, vds, vsb, vds + vsb, vgs - vds};
}

class GaNCoreEndToEndTest : public zar::test::HostCaptureTest {
protected:
    void SetUp() override {
        HostCaptureTest::SetUp();
        plugins.Load(zar::platform::ExecutableFolder() + "/Orlek_Ampvault.so");
    }
    void TearDown() override {
        instance.reset();
        plugins.UnloadAll();
        HostCaptureTest::TearDown();
    }

    // Places the core with the table defaults, SIMULATION_TEMPERATURE = 300
    // and the settings, and evaluates the samples at the order.
    std::vector<BranchResult> Evaluate(const Settings& settings, const Samples& samples, int order) {
        Settings all = {"SIMULATION_TEMPERATURE=300"};
        all.insert(all.end(), settings.begin(), settings.end());
        instance = std::make_unique<PlacedInstance>("_VADaziz_VA", PlacedInstance::ParseSettings(all),
                                                    std::vector<double>{0.0}, zar::test::QuietElementOptions());
        NonlinearEvaluator evaluator(instance->Model(), instance->Record());
        return evaluator.Evaluate(0, samples, order);
    }

    zar::host::PluginSet plugins;
    std::unique_ptr<PlacedInstance> instance;
};

double Current(const std::vector<BranchResult>& r, int branch, int t = 0) { return r[branch - 1].current.values[t]; }
double Charge(const std::vector<BranchResult>& r, int branch, int t = 0) { return r[branch - 1].charge->values[t]; }

TEST_F(GaNCoreEndToEndTest, TheReferenceBiasPointsGiveTheirZeroAndSignPatternsInEveryInstance) {
    const std::vector<double> onState = {-1, 0.01, 0.02, 0, 1, 5, 0, 5, -4};
    const std::vector<double> interchanged = {-1.5, 0.01, 0.02, 0, 0.5, -1, 1, 0, 1.5};
    const Settings switches = {"SWIGATE=1", "SWIMPACT=1", "SWGIDL=1", "SWJUNCAP=1", "SWET=1"};
    const auto plain = Evaluate({}, {onState}, 0);
    const auto switched = Evaluate(switches, {onState, interchanged}, 0);

    for (int b : {BG, TINTGND, GS, SB, DB, GD}) EXPECT_EQ(Current(plain, b), 0.0) << b;
    EXPECT_EQ(Charge(plain, BG), 0.0);
    EXPECT_EQ(Charge(plain, DB), 0.0);
    EXPECT_GT(Current(plain, DS), 0.0);
    EXPECT_EQ(Current(plain, NOI2Ground), DBL_MAX);
    EXPECT_EQ(Charge(plain, NOI2Ground), DBL_MAX);
    EXPECT_EQ(Charge(plain, TINTGND), DBL_MAX);

    // The switches add the junction, impact-ionisation and thermal outputs
    // and leave every other output as it was.
    EXPECT_LT(Current(switched, TINTGND), 0.0);
    EXPECT_NE(Current(switched, DB), 0.0);
    EXPECT_NE(Charge(switched, DB), 0.0);
    for (int b : {BG, NOIGround, GS, DS, SB, GD}) {
        EXPECT_EQ(Current(switched, b), Current(plain, b)) << b;
        if (kHasCharge[b]) {
            EXPECT_EQ(Charge(switched, b), Charge(plain, b)) << b;
        }
    }

    // Source and drain interchanged.
    EXPECT_LT(Current(switched, DS, 1), 0.0);
    EXPECT_LT(Current(switched, TINTGND, 1), 0.0);
    for (int b : {BG, GS, DB, GD}) EXPECT_EQ(Current(switched, b, 1), 0.0) << b;
    EXPECT_EQ(Charge(switched, BG, 1), 0.0);
    EXPECT_EQ(Charge(switched, DB, 1), 0.0);

    // The plain, first-derivative and higher-order instances agree to the
    // last bit.
    for (int order = 1; order <= 3; ++order) {
        const auto other = Evaluate(switches, {onState, interchanged}, order);
        for (int b = 1; b <= kBranches; ++b)
            for (int t = 0; t < 2; ++t) {
                EXPECT_EQ(Current(other, b, t), Current(switched, b, t)) << order << " " << b;
                EXPECT_EQ(Charge(other, b, t), Charge(switched, b, t)) << order << " " << b;
            }
    }
}

// Central differences of the plain values at each bias of a grid, against
// the first derivatives; the absent partials are exactly those of the
// table, and every partial that the differences see lies inside it.
TEST_F(GaNCoreEndToEndTest, FirstDerivativesMatchCentralDifferencesAndTheFixedPartialTable) {
    // Large enough that the rounding of the values (the subthreshold charges
    // cancel to a few digits) stays below the difference, small enough for
    // the exponential dependences.
    const double h = 1e-4;
    std::vector<std::vector<double>> biases;
    for (double vgs : {-2.0, 0.4, 1.5, 3.0})
        for (double vds : {-3.0, -0.7, 0.3, 2.5, 8.0})
            for (double vsb : {-0.3, 0.0, 0.6}) biases.push_back(DeviceBias(vgs, vds, vsb, vgs > 1 ? 25.0 : 0.0));

    for (const Settings& settings : {kEveryMechanism, Settings{"SWJUNCAP=2", "SWET=1", "TYPE=-1"}}) {
        const auto derivs = Evaluate(settings, biases, 1);
        // Every bias with its nine pairs of shifted copies.
        Samples shifted;
        for (const auto& v : biases)
            for (int j = 1; j <= kBranches; ++j)
                for (double sign : {1.0, -1.0}) {
                    auto s = v;
                    s[j - 1] += sign * h;
                    shifted.push_back(s);
                }
        const auto values = Evaluate(settings, shifted, 0);

        for (int b = 1; b <= kBranches; ++b) {
            for (bool charge : {false, true}) {
                if (charge ? !kHasCharge[b] : b == NOI2Ground) continue;
                const auto& d = charge ? *derivs[b - 1].charge : derivs[b - 1].current;
                const auto& f = charge ? *values[b - 1].charge : values[b - 1].current;
                const unsigned mask = charge ? kChargePartials[b] : kCurrentPartials[b];
                // The largest partial of the output at each bias: the scale of
                // the difference error where a partial itself is 0.
                std::vector<double> scale(biases.size(), 0.0);
                for (int j = 1; j <= kBranches; ++j)
                    if ((mask >> (j - 1)) & 1u)
                        for (std::size_t t = 0; t < biases.size(); ++t)
                            scale[t] = std::max(scale[t], std::fabs(d.derivatives[0][j - 1][t]));
                for (int j = 1; j <= kBranches; ++j) {
                    const bool listed = (mask >> (j - 1)) & 1u;
                    EXPECT_EQ(d.absent[j - 1], !listed) << (charge ? "Q" : "I") << b << " by V" << j;
                    for (std::size_t t = 0; t < biases.size(); ++t) {
                        const std::size_t k = (t * kBranches + (j - 1)) * 2;
                        const double up = f.values[k], down = f.values[k + 1];
                        const double fd = (up - down) / (2 * h);
                        const double ad = listed ? d.derivatives[0][j - 1][t] : 0.0;
                        // Truncation, the rounding of the values, and the
                        // truncation around a vanishing partial.
                        const double tolerance = 1e-4 * std::fabs(ad) + 2e-8 * (std::fabs(up) + std::fabs(down)) / (2 * h) +
                                                 1e-6 * scale[t] + 1e-24;
                        EXPECT_NEAR(ad, fd, tolerance) << (charge ? "Q" : "I") << b << " by V" << j << " at bias " << t
                                                       << " settings " << settings.size();
                    }
                }
            }
        }
    }
    EXPECT_TRUE(AssertionExpressions().empty());
}

TEST_F(GaNCoreEndToEndTest, ZeroBiasGivesZeroCurrents) {
    const auto r = Evaluate(kEveryMechanism, {std::vector<double>(kBranches, 0.0)}, 1);
    for (int b = 1; b <= kBranches; ++b) {
        if (b != NOI2Ground) {
            EXPECT_EQ(Current(r, b), 0.0) << b;
        }
    }
}

// Drain and source exchanged: GS <-> GD, SB <-> DB, DS negated. The channel
// current is antisymmetric once the 1e-15 S conductance on |V(DS)| is
// removed, and the gate and junction currents change branches.
TEST_F(GaNCoreEndToEndTest, ExchangingDrainAndSourceMirrorsTheCurrents) {
    Samples original, mirrored;
    for (double vgs : {-1.0, 0.5, 2.0})
        for (double vds : {-4.0, 0.2, 6.0})
            for (double vsb : {-0.5, 0.0, 0.4}) {
                const auto v = DeviceBias(vgs, vds, vsb, 10.0, 0.0);
                auto m = v;
                m[GS - 1] = v[GD - 1];
                m[GD - 1] = v[GS - 1];
                m[SB - 1] = v[DB - 1];
                m[DB - 1] = v[SB - 1];
                m[DS - 1] = -v[DS - 1];
                original.push_back(v);
                mirrored.push_back(m);
            }
    const auto a = Evaluate(kEveryMechanism, original, 0);
    const auto b = Evaluate(kEveryMechanism, mirrored, 0);
    auto near = [](double x, double y) { return std::fabs(x - y) <= 1e-9 * (std::fabs(x) + std::fabs(y)) + 1e-22; };
    for (std::size_t t = 0; t < original.size(); ++t) {
        const double leak = std::fabs(original[t][DS - 1]) * 1e-15;
        EXPECT_PRED2(near, Current(a, DS, t) - leak, -(Current(b, DS, t) - leak)) << t;
        EXPECT_PRED2(near, Current(a, GS, t), Current(b, GD, t)) << t;
        EXPECT_PRED2(near, Current(a, GD, t), Current(b, GS, t)) << t;
        EXPECT_PRED2(near, Current(a, SB, t), Current(b, DB, t)) << t;
        EXPECT_PRED2(near, Current(a, DB, t), Current(b, SB, t)) << t;
        EXPECT_PRED2(near, Current(a, BG, t), Current(b, BG, t)) << t;
        // The leak term of the power is VDSX 1e-15 V(DS), which changes sign.
        EXPECT_PRED2(near, Current(b, TINTGND, t), Current(a, TINTGND, t) + 2 * leak * original[t][DS - 1]) << t;
    }
}

// Without the three terms that the type sign forms differently (FETA,
// THESAT, QMC = 0), TYPE = -1 at negated voltages (the thermal node kept)
// negates every output except the 1e-15 S term of I(DS), which keeps its
// sign, and the thermal current, which changes by twice that term's power.
TEST_F(GaNCoreEndToEndTest, TheTypeSignMirrorsEveryOutput) {
    Settings settings = kEveryMechanism;
    settings.insert(settings.end(), {"FETA=0", "THESAT=0", "QMC=0"});
    Samples n, p;
    for (double vgs : {-1.0, 0.5, 2.0})
        for (double vds : {-4.0, 0.2, 6.0})
            for (double vsb : {-0.5, 0.4}) {
                const auto v = DeviceBias(vgs, vds, vsb, 15.0);
                n.push_back(v);
                auto m = v;
                for (int b = 1; b <= kBranches; ++b)
                    if (b != TINTGND) m[b - 1] = -m[b - 1];
                p.push_back(m);
            }
    Settings pSettings = settings;
    pSettings.push_back("TYPE=-1");
    const auto a = Evaluate(settings, n, 0);
    const auto b = Evaluate(pSettings, p, 0);
    auto near = [](double x, double y) { return std::fabs(x - y) <= 1e-12 * (std::fabs(x) + std::fabs(y)) + 1e-24; };
    for (std::size_t t = 0; t < n.size(); ++t) {
        const double vds = n[t][DS - 1];
        const double leak = std::fabs(vds) * 1e-15;
        for (int k = 1; k <= kBranches; ++k) {
            if (k == NOI2Ground) continue;
            if (k == DS) {
                EXPECT_PRED2(near, Current(b, DS, t) - leak, -(Current(a, DS, t) - leak)) << t;
            } else if (k == TINTGND) {
                EXPECT_PRED2(near, Current(b, TINTGND, t), Current(a, TINTGND, t) + 2 * leak * vds) << t;
            } else {
                EXPECT_PRED2(near, Current(b, k, t), -Current(a, k, t)) << k << " " << t;
            }
            if (kHasCharge[k]) {
                EXPECT_PRED2(near, Charge(b, k, t), -Charge(a, k, t)) << k << " " << t;
            }
        }
    }
}

// With SWET = 1 the thermal branch carries minus the power of the other
// branches; the noise-node term GDSN V(NOI2Ground) of I(DS), whose GDSN is
// the partial of I(DS) by V(NOI2Ground), is not part of it.
TEST_F(GaNCoreEndToEndTest, TheThermalBranchCarriesTheDissipatedPower) {
    Samples samples;
    for (double vgs : {-1.0, 0.5, 2.0})
        for (double vds : {-4.0, 0.2, 6.0})
            for (double vsb : {-0.5, 0.4}) samples.push_back(DeviceBias(vgs, vds, vsb, 5.0, 0.3));
    const auto r = Evaluate(kEveryMechanism, samples, 1);
    for (std::size_t t = 0; t < samples.size(); ++t) {
        const auto& v = samples[t];
        const double gdsn = r[DS - 1].current.derivatives[0][NOI2Ground - 1][t];
        double power = 0.0;
        for (int b : {BG, GS, DS, SB, DB, GD}) power += Current(r, b, t) * v[b - 1];
        power -= gdsn * v[NOI2Ground - 1] * v[DS - 1];
        EXPECT_NEAR(Current(r, TINTGND, t), -power, 1e-9 * std::fabs(power) + 1e-20) << t;
    }
}

TEST_F(GaNCoreEndToEndTest, ZeroMultiplierLeavesOnlyTheDrainSourceLeakConductance) {
    const auto v = DeviceBias(2.0, -3.0, 0.4);
    const auto r = Evaluate({"MULT=0", "SWIGATE=1", "SWIMPACT=1", "SWGIDL=1", "SWJUNCAP=1", "SWET=1"}, {v}, 0);
    EXPECT_EQ(Current(r, DS), 3.0 * 1e-15);
    EXPECT_EQ(Current(r, TINTGND), -(3.0 * 1e-15 * -3.0));
    for (int b : {BG, NOIGround, GS, SB, DB, GD}) {
        EXPECT_EQ(Current(r, b), 0.0) << b;
        EXPECT_EQ(Charge(r, b), 0.0) << b;
    }
    EXPECT_EQ(Charge(r, DS), 0.0);
}

// FNT = 0 makes the noise-node couplings GDSN and GNOI 0 at every bias: their
// partials are 0 as well (a square root at 0 of a quantity that does not
// vary), while the charge coupling CNOI stays.
TEST_F(GaNCoreEndToEndTest, WithoutThermalNoiseTheNoiseNodesAreDecoupledWithFinitePartials) {
    const Samples samples = {DeviceBias(2.0, 5.0, 0.0, 10.0, 0.3, 0.2), DeviceBias(1.0, -2.0, 0.3, 0.0, 0.3, 0.2)};
    Settings settings = kEveryMechanism;
    settings.push_back("FNT=0");
    const auto r = Evaluate(settings, samples, 1);
    for (std::size_t t = 0; t < samples.size(); ++t) {
        EXPECT_EQ(Current(r, NOIGround, t), 0.0);
        EXPECT_EQ(r[DS - 1].current.derivatives[0][NOI2Ground - 1][t], 0.0);
        EXPECT_EQ(r[NOIGround - 1].current.derivatives[0][NOI2Ground - 1][t], 0.0);
        EXPECT_NE(Charge(r, NOIGround, t), 0.0);
        for (int b = 1; b <= kBranches; ++b)
            for (int j = 0; j < kBranches; ++j) {
                EXPECT_TRUE(std::isfinite(r[b - 1].current.derivatives[0][j][t])) << b << " " << j;
                EXPECT_TRUE(std::isfinite(r[b - 1].charge->derivatives[0][j][t])) << b << " " << j;
            }
    }
    EXPECT_TRUE(AssertionExpressions().empty());
}

// The gate-to-channel current model warns on every evaluation of an
// operating-point report, with values and with derivatives, and only when it
// runs (SWIGATE set and IGINV > 0); the results do not change.
TEST_F(GaNCoreEndToEndTest, GateChannelCurrentWarnsOnEveryEvaluationOfAReport) {
    const std::string warning = "Warning: Gate current model is using wrong Eg.";
    struct Case {
        Settings settings;
        bool warns;
    };
    for (const Case& k : {Case{{"SWIGATE=1", "IGINV=1e-3"}, true}, Case{{"SWIGATE=0", "IGINV=1e-3"}, false},
                          Case{{"SWIGATE=1", "IGINV=0"}, false}}) {
        Settings settings = k.settings;
        settings.insert(settings.end(), {"SIMULATION_TEMPERATURE=300", "LEVEL=303"});
        PlacedInstance core("_VADaziz_VA", PlacedInstance::ParseSettings(settings), {0.0},
                            zar::test::QuietElementOptions());
        IKNLElectModel* nonlinear = nullptr;
        IKNLElectModel_N* nBranch = nullptr;
        IKReportOpPoint* report = nullptr;
        ASSERT_EQ(core.Model()->QueryInterface(IID_IKNLElectModel, reinterpret_cast<void**>(&nonlinear)), S_OK);
        ASSERT_EQ(core.Model()->QueryInterface(IID_IKNLElectModel_N, reinterpret_cast<void**>(&nBranch)), S_OK);
        ASSERT_EQ(core.Model()->QueryInterface(IID_IKReportOpPoint, reinterpret_cast<void**>(&report)), S_OK);
        const auto bias = DeviceBias(1.5, 3.0, 0.0);
        zar::host::OneBasedMatrix<double> V(kBranches, 2), I(kBranches, 2), Q(kBranches, 2), reportedI(kBranches, 2);
        zar::host::OneBased3DArray<double> dI(kBranches, kBranches, 2), dQ(kBranches, kBranches, 2);
        for (int b = 1; b <= kBranches; ++b) V(b, 1) = V(b, 2) = bias[b - 1];
        nonlinear->SetAnalysis(2, 0, 1);
        ASSERT_EQ(nBranch->CalcIQ(0, V.Table(), I.Table(), Q.Table()), S_OK);
        EXPECT_TRUE(core.Element().Messages().empty());
        report->BeginOpPointReport(1);
        ASSERT_EQ(nBranch->CalcIQ(0, V.Table(), reportedI.Table(), Q.Table()), S_OK);
        ASSERT_EQ(nBranch->CalcIQDerivs(0, V.Table(), dI.Table(), dQ.Table()), S_OK);
        report->EndOpPointReport();
        for (int b = 1; b <= kBranches; ++b) EXPECT_EQ(reportedI(b, 2), I(b, 2)) << b;
        const auto& messages = core.Element().Messages();
        ASSERT_EQ(messages.size(), k.warns ? 4u : 0u);
        for (const auto& message : messages) {
            EXPECT_EQ(message.kind, 2);
            EXPECT_EQ(message.code, 0u);
            EXPECT_EQ(message.text, warning);
        }
        report->Release();
        nBranch->Release();
        nonlinear->Release();
    }
}

// Thousands of random biases over the whole operating range, with every
// mechanism on: values and first derivatives stay finite.
TEST_F(GaNCoreEndToEndTest, RandomBiasesGiveFiniteOutputs) {
    std::mt19937 random(20261214);
    std::uniform_real_distribution<double> gate(-10.0, 10.0), drain(-60.0, 60.0), bulk(-5.0, 5.0),
        rise(-250.0, 500.0), noise(-1.0, 1.0);
    Samples samples;
    for (int t = 0; t < 4000; ++t)
        samples.push_back(DeviceBias(gate(random), drain(random), bulk(random), rise(random), noise(random),
                                     noise(random)));
    for (int order : {0, 1}) {
        const auto r = Evaluate(kEveryMechanism, samples, order);
        for (int b = 1; b <= kBranches; ++b) {
            if (b == NOI2Ground) continue;
            for (bool charge : {false, true}) {
                if (charge && !kHasCharge[b]) continue;
                const auto& o = charge ? *r[b - 1].charge : r[b - 1].current;
                for (std::size_t t = 0; t < samples.size(); ++t) {
                    ASSERT_TRUE(std::isfinite(o.values[t])) << (charge ? "Q" : "I") << b << " at sample " << t;
                    for (int j = 0; j < (order == 1 ? kBranches : 0); ++j) {
                        ASSERT_TRUE(std::isfinite(o.derivatives[0][j][t]))
                            << (charge ? "Q" : "I") << b << " by V" << j + 1 << " at sample " << t;
                    }
                }
            }
        }
    }
    EXPECT_TRUE(AssertionExpressions().empty());
}

}  // namespace
