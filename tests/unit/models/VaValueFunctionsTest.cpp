// Exponential, logarithm and variable-exponent power on the
// automatic-differentiation values, against Boost's automatic differentiation
// (an independent implementation) for every derivative the types carry, and
// against the plain double functions for the values (bit for bit).
#include <gtest/gtest.h>

#include <boost/math/differentiation/autodiff.hpp>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "models/VaValueFunctions.h"

namespace {

namespace ad = boost::math::differentiation;
using Fvar3 = ad::autodiff_fvar<double, 3>;

// One function of two arguments in the three forms under test and in Boost's.
struct Case {
    std::string name;
    double x, y;
    // The first-derivative form, checked by TEST_P FirstPartials…; pure is the higher-order form,
    // checked by PureDerivatives….
    std::function<KNLVar(const KNLVar&, const KNLVar&)> first;
    std::function<KNLVar_N(const KNLVar_N&, const KNLVar_N&)> pure;
    std::function<double(double, double)> plain;
    // Boost's form, used only for the expected derivatives.
    std::function<Fvar3(const Fvar3&, const Fvar3&)> oracle;
};

std::vector<Case> Cases() {
    using std::exp;
    using std::log;
    using std::pow;
    // Each case writes the same expression once per type, so any difference in the result comes
    // from the type's own overloads.
    return {
        {"exp of a sum", 0.3, -1.2, [](auto& a, auto& b) { return VaExp(a + b); },
         [](auto& a, auto& b) { return VaExp(a + b); }, [](double a, double b) { return VaExp(a + b); },
         [](auto& a, auto& b) { return exp(a + b); }},
        {"ln of a product", 2.5, 0.7, [](auto& a, auto& b) { return VaLn(a * b); },
         [](auto& a, auto& b) { return VaLn(a * b); }, [](double a, double b) { return VaLn(a * b); },
         [](auto& a, auto& b) { return log(a * b); }},
        {"power, both varying", 1.7, 2.3, [](auto& a, auto& b) { return VaPow(a, b); },
         [](auto& a, auto& b) { return VaPow(a, b); }, [](double a, double b) { return VaPow(a, b); },
         [](auto& a, auto& b) { return pow(a, b); }},
        {"constant base, varying exponent", 0.9, -0.4, [](auto&, auto& b) { return VaPow(3.5, b); },
         [](auto&, auto& b) { return VaPow(3.5, b); }, [](double, double b) { return VaPow(3.5, b); },
         [](auto&, auto& b) { return pow(3.5, b); }},
        {"exp of ln", 4.2, 1.1, [](auto& a, auto& b) { return VaExp(VaLn(a) * b); },
         [](auto& a, auto& b) { return VaExp(VaLn(a) * b); },
         [](double a, double b) { return VaExp(VaLn(a) * b); }, [](auto& a, auto& b) { return exp(log(a) * b); }},
    };
}

class VaValueFunctions : public ::testing::TestWithParam<Case> {};

TEST_P(VaValueFunctions, FirstPartialsMatchBoostAndValuesMatchDouble) {
    const Case& c = GetParam();
    KNLVar x(c.x), y(c.y);
    // Seeds x as variable 0 and y as variable 1 of two, at first order.
    SetIndependentVar(x, 0, 1, 2);
    SetIndependentVar(y, 1, 1, 2);
    const KNLVar r = c.first(x, y);
    // Exact equality: the value must match the double function bit for bit.
    EXPECT_EQ(r.GetValue(), c.plain(c.x, c.y));
    const Fvar3 bx = ad::make_fvar<double, 3>(c.x);
    const Fvar3 by = ad::make_fvar<double, 3>(c.y);
    // Only one Boost argument is made a variable at a time, with the other held constant, so
    // derivative(1) is the partial in that argument alone.
    const double dx = c.oracle(bx, Fvar3(c.y)).derivative(1);
    const double dy = c.oracle(Fvar3(c.x), by).derivative(1);
    // The tolerance is 1e-12 relative, with a floor of 1e-12 from the 1 + |dx| term, so a slope
    // near zero is not held to a vanishing bound.
    EXPECT_NEAR(r.GetDiffValue(0, 1), dx, 1e-12 * (1 + std::abs(dx)));
    EXPECT_NEAR(r.GetDiffValue(1, 1), dy, 1e-12 * (1 + std::abs(dy)));
}

TEST_P(VaValueFunctions, PureDerivativesToThirdOrderMatchBoost) {
    const Case& c = GetParam();
    KNLVar_N x(c.x), y(c.y);
    // Order 3 lets each variable carry its own first to third derivatives, which are compared one
    // variable at a time. No mixed partials are checked.
    SetIndependentVar(x, 0, 3, 2);
    SetIndependentVar(y, 1, 3, 2);
    const KNLVar_N r = c.pure(x, y);
    EXPECT_EQ(r.GetValue(), c.plain(c.x, c.y));
    const Fvar3 alongX = c.oracle(ad::make_fvar<double, 3>(c.x), Fvar3(c.y));
    const Fvar3 alongY = c.oracle(Fvar3(c.x), ad::make_fvar<double, 3>(c.y));
    for (int order = 1; order <= 3; ++order) {
        const double ex = alongX.derivative(order);
        const double ey = alongY.derivative(order);
        // The tolerance is looser than the first-order test's 1e-12, since higher orders build on
        // more rounded terms.
        EXPECT_NEAR(r.GetDiffValue(0, order), ex, 1e-11 * (1 + std::abs(ex))) << "order " << order;
        EXPECT_NEAR(r.GetDiffValue(1, order), ey, 1e-11 * (1 + std::abs(ey))) << "order " << order;
    }
}

INSTANTIATE_TEST_SUITE_P(Functions, VaValueFunctions, ::testing::ValuesIn(Cases()),
                         [](const auto& info) {
                             std::string n;
                             // Parameter names may hold only letters, digits and underscores, so
                             // "exp of a sum" becomes "exp_of_a_sum".
                             for (char ch : info.param.name) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return n;
                         });

TEST(VaValueFunctionsDependencies, ConstantExponentLeavesNoExponentPartialAndAllowsNegativeBase) {
    KNLVar x(-2.0);
    SetIndependentVar(x, 0, 1, 1);
    // The exponent is an unseeded constant, so d(x^2)/dx = 2·(-2) = -4. The mask of 1 shows a
    // partial in variable 0 only, even though the base is negative.
    const KNLVar r = VaPow(x, KNLVar(2.0));
    EXPECT_EQ(r.GetValue(), 4.0);
    EXPECT_EQ(r.GetDiffValue(0, 1), -4.0);
    EXPECT_EQ(GetMaxOrder(r), 1);
}

TEST(VaValueFunctionsDependencies, UnseededArgumentsGiveValuesOnly) {
    // With no seeded argument the mask is 0, and reading a derivative gives 0.
    const KNLVar_N r = VaExp(KNLVar_N(1.5));
    EXPECT_EQ(r.GetValue(), std::exp(1.5));
    EXPECT_EQ(GetMaxOrder(r), 0);
    EXPECT_EQ(r.GetDiffValue(0, 1), 0.0);
}

}  // namespace
