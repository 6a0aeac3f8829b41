// The fixed-lane values of the GaN core's derivative instance against Boost's
// automatic differentiation (an independent implementation) for the partials
// and against plain double arithmetic for the values, bit for bit.
#include <gtest/gtest.h>

#include <boost/math/differentiation/autodiff.hpp>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "VADaziz/GaNCoreEqDual.h"

namespace {

namespace ad = boost::math::differentiation;
using Fvar = ad::autodiff_fvar<double, 1>;
using Dual = GaNCoreDual<3>;

struct Case {
    std::string name;
    std::function<Dual(const Dual&, const Dual&, const Dual&)> dual;
    std::function<double(double, double, double)> plain;
    std::function<Fvar(const Fvar&, const Fvar&, const Fvar&)> oracle;
};

std::vector<Case> Cases() {
    using std::exp;
    using std::log;
    using std::pow;
    using std::sqrt;
    return {
        {"arithmetic", [](auto& a, auto& b, auto& c) { return (a * b) / c + a - 2.0 / b - (1.0 - c) * 0.5; },
         [](double a, double b, double c) { return (a * b) / c + a - 2.0 / b - (1.0 - c) * 0.5; },
         [](auto& a, auto& b, auto& c) { return (a * b) / c + a - 2.0 / b - (1.0 - c) * 0.5; }},
        {"square root and negation", [](auto& a, auto& b, auto& c) { return -sqrt(a * b) / (c - 3.0); },
         [](double a, double b, double c) { return -std::sqrt(a * b) / (c - 3.0); },
         [](auto& a, auto& b, auto& c) { return -sqrt(a * b) / (c - 3.0); }},
        {"exp and ln", [](auto& a, auto& b, auto& c) { return VaExp(a - b) * VaLn(c); },
         [](double a, double b, double c) { return std::exp(a - b) * std::log(c); },
         [](auto& a, auto& b, auto& c) { return exp(a - b) * log(c); }},
        {"power, both varying", [](auto& a, auto& b, auto&) { return VaPow(a, b); },
         [](double a, double b, double) { return std::pow(a, b); },
         [](auto& a, auto& b, auto&) { return pow(a, b); }},
        {"real power", [](auto& a, auto&, auto& c) { return VaPow(a * c, 2.5) + pow(c, 2.0); },
         [](double a, double, double c) { return std::pow(a * c, 2.5) + std::pow(c, 2.0); },
         [](auto& a, auto&, auto& c) { return pow(a * c, 2.5) + pow(c, 2.0); }},
        {"abs and max take the branch", [](auto& a, auto& b, auto& c) { return VaAbs(b - a) * VaMax(c, a); },
         [](double a, double b, double c) { return VaAbs(b - a) * VaMax(c, a); },
         [](auto& a, auto& b, auto& c) { return (a - b) * c; }},
    };
}

class GaNCoreEqDual : public ::testing::TestWithParam<Case> {};

TEST_P(GaNCoreEqDual, PartialsMatchBoostAndValuesMatchDouble) {
    const Case& k = GetParam();
    const double x = 1.3, y = 0.7, z = 2.1;
    const Dual r = k.dual(Dual::Variable(x, 0), Dual::Variable(y, 1), Dual::Variable(z, 2));
    EXPECT_EQ(r.Value(), k.plain(x, y, z));
    const double oracle[3] = {
        k.oracle(ad::make_fvar<double, 1>(x), Fvar(y), Fvar(z)).derivative(1),
        k.oracle(Fvar(x), ad::make_fvar<double, 1>(y), Fvar(z)).derivative(1),
        k.oracle(Fvar(x), Fvar(y), ad::make_fvar<double, 1>(z)).derivative(1),
    };
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(r.Partial(i), oracle[i], 1e-13 * (1 + std::fabs(oracle[i]))) << i;
}

INSTANTIATE_TEST_SUITE_P(Operations, GaNCoreEqDual, ::testing::ValuesIn(Cases()),
                         [](const auto& info) {
                             std::string name;
                             for (char ch : info.param.name)
                                 if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                             return name;
                         });

// A value of fewer variables takes part as the first ones of a wider value;
// a constant exponent needs no logarithm of the base.
TEST(GaNCoreEqDualWidening, FewerVariablesAreTheFirstOnes) {
    const GaNCoreDual<1> t = GaNCoreDual<1>::Variable(2.0, 0);
    const Dual v = Dual::Variable(3.0, 2);
    const Dual p = v * t;
    EXPECT_EQ(p.Value(), 6.0);
    EXPECT_EQ(p.Partial(0), 3.0);
    EXPECT_EQ(p.Partial(1), 0.0);
    EXPECT_EQ(p.Partial(2), 2.0);
    const Dual w = VaPow(Dual::Variable(0.0, 0), GaNCoreDual<1>(3.0));
    EXPECT_EQ(w.Value(), 0.0);
    EXPECT_EQ(w.Partial(0), 0.0);
}

// An operation with a value of fewer variables gives, bit for bit, what the
// same operation gives with that value widened first.
TEST(GaNCoreEqDualWidening, MixedOperationsEqualTheWidenedOnes) {
    using Thermal = GaNCoreDual<1>;
    const Dual a = Dual::Variable(1.3, 0) + Dual::Variable(0.7, 1) * Dual::Variable(2.1, 2);
    const Thermal t = Thermal::Variable(0.9, 0) * 1.5;
    const Dual wide(t);
    auto expectSame = [](const Dual& mixed, const Dual& widened, const char* op) {
        EXPECT_EQ(mixed.Value(), widened.Value()) << op;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(mixed.Partial(i), widened.Partial(i)) << op << " lane " << i;
    };
    expectSame(a + t, a + wide, "a + t");
    expectSame(t + a, wide + a, "t + a");
    expectSame(a - t, a - wide, "a - t");
    expectSame(t - a, wide - a, "t - a");
    expectSame(a * t, a * wide, "a * t");
    expectSame(t * a, wide * a, "t * a");
    expectSame(a / t, a / wide, "a / t");
    expectSame(t / a, wide / a, "t / a");
    // Braces give zero like a double's; the constructor from a double too.
    const Dual zero{};
    expectSame(zero, Dual(0.0), "zero");
}

// A quantity that does not vary stays without partials through a function
// whose outer derivative is infinite there.
TEST(GaNCoreEqDualWidening, AnInfiniteOuterDerivativeLeavesConstantDirectionsAlone) {
    const Dual zero = Dual::Variable(2.0, 1) * 0.0;
    const Dual r = sqrt(zero);
    EXPECT_EQ(r.Value(), 0.0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r.Partial(i), 0.0) << i;
    const Dual s = sqrt(Dual::Variable(0.0, 1));
    EXPECT_TRUE(std::isinf(s.Partial(1)));
}

}  // namespace
