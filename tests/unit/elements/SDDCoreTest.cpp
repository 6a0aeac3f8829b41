// The SDD core's equation on its three value types, as the core model
// evaluates it: the model's reference currents, the agreement of the plain, first-
// and higher-order instances, the structure of the derivatives (x1 never
// enters, the linear branch below the smooth minimum, PARASAT = 0), the
// limits where the smooth minima are 0/0, and the mask of the plain result.
// The derivatives themselves are checked against Boost's autodiff through
// the host (tests/integration/SDDElementTest.cpp).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

#include "Vosk_SDD5P1/KVosk_SDD5P1_I.h"

namespace {

using Inputs = std::array<double, 5>;

struct Parameters {
    double KO = 1.060, KPINV = 15e-3, TR = 25, VFB = -1.316, PHIB = 1.843, PARASAT = 0, PNCOR = 250e-3, VDIMAX = 7;
};

// The core model with its parameter store filled as DeviceSetup fills it.
class Core {
public:
    explicit Core(const Parameters& p = {}) {
        m_core.KO = p.KO;
        m_core.KPINV = p.KPINV;
        m_core.TR = p.TR;
        m_core.VFB = p.VFB;
        m_core.PHIB = p.PHIB;
        m_core.PARASAT = p.PARASAT;
        m_core.PNCOR = p.PNCOR;
        m_core.VDIMAX = p.VDIMAX;
    }

    KNLVar Evaluate(const KNLVar (&v)[5]) {
        KNLVar ib;
        m_core.DeviceEval5(ib, v[0], v[1], v[2], v[3], v[4]);
        return ib;
    }
    // Inputs without partials: the double instance.
    KNLVar Plain(const Inputs& x) {
        KNLVar v[5];
        for (int j = 0; j < 5; ++j) v[j] = KNLVar(x[j], 0, 1);
        return Evaluate(v);
    }
    // Every input seeded, as the first-derivative driver seeds them.
    KNLVar First(const Inputs& x) {
        KNLVar v[5];
        for (int j = 0; j < 5; ++j) {
            v[j] = KNLVar(x[j], 0, 1);
            SetIndependentVar(v[j], j, 1, 5);
        }
        return Evaluate(v);
    }
    KNLVar_N Higher(const Inputs& x, int order = 3) {
        KNLVar_N v[5];
        for (int j = 0; j < 5; ++j) {
            v[j] = KNLVar_N(x[j], 0, 1);
            SetIndependentVar(v[j], j, order, 5);
        }
        KNLVar_N ib;
        m_core.DeviceEval5N(ib, v[0], v[1], v[2], v[3], v[4]);
        return ib;
    }

private:
    KVosk_SDD5P1_I m_core;
};

bool CloseRelative(double a, double b, double tolerance) {
    return std::fabs(a - b) <= tolerance * std::fmax(std::fabs(a), std::fabs(b));
}

std::vector<Inputs> RandomInputs(int count) {
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<double> x1(-5, 5), x2(-3, 5), x3(-2, 12), x4(-3, 3), x5(-2, 10);
    std::vector<Inputs> points;
    for (int i = 0; i < count; ++i) points.push_back({x1(rng), x2(rng), x3(rng), x4(rng), x5(rng)});
    return points;
}

const Parameters kWithParasat = [] {
    Parameters p;
    p.PARASAT = 0.5;
    return p;
}();

// Every parameter away from its default, so that each term of the equation counts.
const Parameters kOther = {0.8, 0.05, 80, -0.5, 1.2, 1.3, 0.6, 3.5};

TEST(SDDCoreTest, ReferenceCurrents) {
    struct Case {
        const char* name;
        Parameters p;
        Inputs x;
        double current;
        double tolerance;  // 0: exact
    };
    const Case cases[] = {
        {"x3 above M", {}, {0, 2, 1, 0, 5}, 4.2000142, 5e-8},
        {"large x3", {}, {0, 2, 10, 0, 5}, 3.6784266, 5e-8},
        {"x3 below M: x5 - x3", {}, {0, 3, -1, 0, 4}, 5.0, 0},
        {"all inputs zero", {}, {0, 0, 0, 0, 0}, 0.0, 0},
        {"PARASAT 0.5", kWithParasat, {0, 2, 1, 0, 5}, 4.1982140, 5e-8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Core core(c.p);
        const double values[] = {core.Plain(c.x).GetValue(), core.First(c.x).GetValue(), core.Higher(c.x).GetValue()};
        for (double value : values) {
            if (c.tolerance == 0)
                EXPECT_EQ(value, c.current);
            else
                EXPECT_NEAR(value, c.current, c.tolerance);
        }
    }
    // J = M / sqrt(1 - M^2) at x3 = 1 gives the reference J from the current.
    const double M = 5.0 - Core().Plain({0, 2, 1, 0, 5}).GetValue();
    EXPECT_NEAR(M, 0.7999858, 5e-8);
    EXPECT_NEAR(M / std::sqrt(1 - M * M), 1.3332678, 5e-7);
}

// The instances square variables differently (products on double, pow on
// the others), which may move the last bit; they never differ beyond that.
TEST(SDDCoreTest, InstancesGiveTheSameCurrent) {
    for (const Parameters& p : {Parameters{}, kWithParasat, kOther}) {
        Core core(p);
        for (const Inputs& x : RandomInputs(300)) {
            const double plain = core.Plain(x).GetValue();
            EXPECT_TRUE(CloseRelative(core.First(x).GetValue(), plain, 1e-14)) << plain;
            for (int order = 2; order <= 3; ++order)
                EXPECT_TRUE(CloseRelative(core.Higher(x, order).GetValue(), plain, 1e-14)) << plain;
        }
    }
}

TEST(SDDCoreTest, FirstInputNeverMatters) {
    for (const Parameters& p : {Parameters{}, kOther}) {
        Core core(p);
        for (Inputs x : RandomInputs(50)) {
            x[0] = 0.0;
            const double plain = core.Plain(x).GetValue();
            const KNLVar first = core.First(x);
            const KNLVar_N higher = core.Higher(x);
            for (double x1 : {-7.0, 0.3, 12.0}) {
                x[0] = x1;
                EXPECT_EQ(core.Plain(x).GetValue(), plain);
                const KNLVar f = core.First(x);
                const KNLVar_N h = core.Higher(x);
                EXPECT_EQ(f.GetValue(), first.GetValue());
                EXPECT_EQ(f.GetDiffValue(0, 1), 0.0);
                for (int k = 1; k <= 3; ++k) EXPECT_EQ(h.GetDiffValue(0, k), 0.0);
                for (int j = 1; j < 5; ++j) {
                    EXPECT_EQ(f.GetDiffValue(j, 1), first.GetDiffValue(j, 1));
                    for (int k = 1; k <= 3; ++k) EXPECT_EQ(h.GetDiffValue(j, k), higher.GetDiffValue(j, k));
                }
            }
        }
    }
}

TEST(SDDCoreTest, BelowTheSmoothMinimumTheCurrentIsX5MinusX3) {
    Core core;
    for (const Inputs& x : {Inputs{0, 3, -1, 0, 4}, Inputs{1, -2, -3, 1, 0.5}, Inputs{0, 1, -0.2, 2, 9}}) {
        const KNLVar_N h = core.Higher(x);
        ASSERT_EQ(h.GetValue(), x[4] - x[2]);  // the case is below M
        const KNLVar f = core.First(x);
        const double first[5] = {0, 0, -1, 0, 1};
        for (int j = 0; j < 5; ++j) {
            EXPECT_EQ(f.GetDiffValue(j, 1), first[j]);
            EXPECT_EQ(h.GetDiffValue(j, 1), first[j]);
            for (int k = 2; k <= 3; ++k) EXPECT_EQ(h.GetDiffValue(j, k), 0.0);
        }
    }
}

TEST(SDDCoreTest, WithoutParasatX2AndX4DoNotEnter) {
    Core core;
    for (Inputs x : RandomInputs(100)) {
        const double plain = core.Plain(x).GetValue();
        const KNLVar f = core.First(x);
        const KNLVar_N h = core.Higher(x);
        for (int j : {1, 3}) {
            EXPECT_EQ(f.GetDiffValue(j, 1), 0.0);
            for (int k = 1; k <= 3; ++k) EXPECT_EQ(h.GetDiffValue(j, k), 0.0);
        }
        x[1] += 1.7;
        x[3] -= 0.9;
        EXPECT_EQ(core.Plain(x).GetValue(), plain);
    }
    // With PARASAT they do.
    EXPECT_NE(Core(kWithParasat).First({0, 2, 1, 0, 5}).GetDiffValue(1, 1), 0.0);
}

TEST(SDDCoreTest, ZeroInputsGiveFiniteDerivatives) {
    for (const Parameters& p : {Parameters{}, kOther}) {
        Core core(p);
        const Inputs zero = {0, 0, 0, 0, 0};
        const KNLVar f = core.First(zero);
        const KNLVar_N h = core.Higher(zero);
        EXPECT_EQ(h.GetValue(), 0.0);
        for (int j = 0; j < 5; ++j) {
            EXPECT_TRUE(std::isfinite(f.GetDiffValue(j, 1)));
            for (int k = 1; k <= 3; ++k) EXPECT_TRUE(std::isfinite(h.GetDiffValue(j, k))) << j << " " << k;
        }
    }
}

// The smooth minima are 0/0 where both their arguments are 0; the core takes
// the limit 0 with derivatives 0 there.
TEST(SDDCoreTest, ZeroOverZeroTakesTheLimit) {
    // C = 0 at TR = -273.15, so x3 = x5 = 0 makes J = 0 and M = 0/0: the
    // current is x5 - 0 = 0, with slope 1 in x5 and none in x3.
    Parameters frozen;
    frozen.TR = -273.15;
    Core core(frozen);
    const Inputs x = {0, 2, 0, 0, 0};
    EXPECT_EQ(core.Plain(x).GetValue(), 0.0);
    const KNLVar f = core.First(x);
    const KNLVar_N h = core.Higher(x);
    EXPECT_EQ(f.GetValue(), 0.0);
    EXPECT_EQ(h.GetValue(), 0.0);
    EXPECT_EQ(f.GetDiffValue(4, 1), 1.0);
    EXPECT_EQ(f.GetDiffValue(2, 1), 0.0);
    EXPECT_EQ(h.GetDiffValue(4, 1), 1.0);
    for (int j = 0; j < 5; ++j)
        for (int k = 2; k <= 3; ++k) EXPECT_EQ(h.GetDiffValue(j, k), 0.0);

    // VDIMAX = 0 with x5 = 0: the p-norm minimum of 0 and 0 is 0, as it is
    // for any x5 against VDIMAX = 0.
    Parameters open;
    open.VDIMAX = 0;
    Core noLimit(open);
    const double atZero = noLimit.Plain({0, 2, 1, 0, 0}).GetValue();
    EXPECT_TRUE(std::isfinite(atZero));
    EXPECT_NEAR(atZero, noLimit.Plain({0, 2, 1, 0, 1e-300}).GetValue(), 1e-15);
    const KNLVar_N h0 = noLimit.Higher({0, 2, 1, 0, 0});
    for (int j = 0; j < 5; ++j)
        for (int k = 1; k <= 3; ++k) EXPECT_TRUE(std::isfinite(h0.GetDiffValue(j, k)));
}

TEST(SDDCoreTest, PlainInputsGiveACurrentWithoutPartials) {
    Core core;
    const Inputs x = {0, 2, 1, 0, 5};
    const KNLVar plain = core.Plain(x);
    EXPECT_EQ(GetMaxOrder(plain), 0);
    EXPECT_EQ(GetMaxDepVar(plain), 1);

    // One seeded input is enough to take the first-derivative instance.
    KNLVar v[5];
    for (int j = 0; j < 5; ++j) v[j] = KNLVar(x[j], 0, 5);
    SetIndependentVar(v[4], 4, 1, 5);
    const KNLVar ib = core.Evaluate(v);
    EXPECT_EQ(GetMaxOrder(ib), 1 << 4);
    EXPECT_EQ(ib.GetDiffValue(4, 1), core.First(x).GetDiffValue(4, 1));
    EXPECT_NE(ib.GetDiffValue(4, 1), 0.0);
}

}  // namespace
