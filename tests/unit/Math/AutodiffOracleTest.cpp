// The automatic-differentiation values against Boost's autodiff as an
// independent oracle: random composite expressions over every operation the
// values offer, first derivatives in up to ten variables, pure derivatives of
// order 1 to 3, the dependency masks, and values bit-identical to the same
// equations on plain doubles.
#include <gtest/gtest.h>

#include <bit>
#include <boost/math/differentiation/autodiff.hpp>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Math/KNLVar.h"
#include "Math/KNLVar_N.h"

namespace {

namespace bad = boost::math::differentiation;
using Boost3 = bad::autodiff_fvar<double, 3>;

// Count only marks the number of operations. Build draws inner operations from 1 to Count-1, so
// Var appears only at leaves.
enum class Op {
    Var, Add, Sub, Mul, Div, Neg,
    ConstPlus, PlusConst, MinusConst, ConstTimes, TimesConst, ConstOver, OverConst,
    Sqrt, Pow,
    Count
};

// One node of an expression, stored in Expression's vector; operands refer to earlier entries by
// index, and b stays -1 for unary forms.
struct Node {
    Op op = Op::Var;
    int a = -1, b = -1;  // operands (node indices)
    int var = 0;
    double k = 0.0;      // constant of the mixed forms; offset of denominators and roots
    double p = 0.0;      // exponent
};

// An expression tree written only with the operations the values offer.
// Denominators and the arguments of sqrt and pow are kept positive by the
// form t * t + k, so every point lies in the domain.
class Expression {
public:
    // Nodes are stored children first, so the root is the last node built.
    Expression(std::mt19937& rng, int nVars, int depth) : m_nVars(nVars) { m_root = Build(rng, depth); }

    template <class T>
    T Eval(const std::vector<T>& x) const { return Eval(m_root, x); }

    std::uint32_t Variables() const { return Variables(m_root); }
    std::string Text() const { return Text(m_root); }

private:
    // Makes a leaf at depth 0, or with probability 0.15 at any depth. An inner node draws k and p
    // whether or not its operation uses them, and draws a second operand only for the four binary
    // operations. At depth 1 every operand is a leaf.
    int Build(std::mt19937& rng, int depth) {
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        Node n;
        if (depth == 0 || unit(rng) < 0.15) {
            n.var = std::uniform_int_distribution<int>(0, m_nVars - 1)(rng);
        } else {
            n.op = static_cast<Op>(std::uniform_int_distribution<int>(1, static_cast<int>(Op::Count) - 1)(rng));
            // The magnitude lies in [0.5, 2), and the sign is drawn separately.
            n.k = (unit(rng) < 0.5 ? -1.0 : 1.0) * (0.5 + 1.5 * unit(rng));
            static constexpr double kExponents[] = {-1.5, -1.0, 0.5, 1.5, 2.0, 2.5, 3.0};
            n.p = kExponents[std::uniform_int_distribution<int>(0, 6)(rng)];
            n.a = Build(rng, depth - 1);
            if (n.op == Op::Add || n.op == Op::Sub || n.op == Op::Mul || n.op == Op::Div) n.b = Build(rng, depth - 1);
        }
        m_nodes.push_back(n);
        return static_cast<int>(m_nodes.size()) - 1;
    }

    template <class T>
    T Eval(int i, const std::vector<T>& x) const {
        using std::pow;
        using std::sqrt;
        const Node& n = m_nodes[i];
        // Every positive offset is at least 0.5, so d*d + positive is at least 0.5 at any point
        // and never reaches zero.
        const double k = n.k, positive = std::fabs(n.k);
        switch (n.op) {
        case Op::Var: return x[n.var];
        case Op::Add: return Eval(n.a, x) + Eval(n.b, x);
        case Op::Sub: return Eval(n.a, x) - Eval(n.b, x);
        case Op::Mul: return Eval(n.a, x) * Eval(n.b, x);
        case Op::Div: { const T d = Eval(n.b, x); return Eval(n.a, x) / (d * d + positive); }
        case Op::Neg: return -Eval(n.a, x);
        case Op::ConstPlus: return k + Eval(n.a, x);
        case Op::PlusConst: return Eval(n.a, x) + k;
        case Op::MinusConst: return Eval(n.a, x) - k;
        case Op::ConstTimes: return k * Eval(n.a, x);
        case Op::TimesConst: return Eval(n.a, x) * k;
        case Op::ConstOver: { const T d = Eval(n.a, x); return k / (d * d + positive); }
        case Op::OverConst: return Eval(n.a, x) / k;
        case Op::Sqrt: { const T d = Eval(n.a, x); return sqrt(d * d + positive); }
        case Op::Pow: { const T d = Eval(n.a, x); return pow(d * d + positive, n.p); }
        case Op::Count: break;
        }
        // Reached only for Count, which Build never draws.
        return x[0];
    }

    // A bitmask with bit v set for each variable the expression uses. For example, x0 * x3 gives
    // binary 1001, which is 9. The mask needs every variable index below 32.
    std::uint32_t Variables(int i) const {
        const Node& n = m_nodes[i];
        if (n.op == Op::Var) return 1u << n.var;
        return Variables(n.a) | (n.b >= 0 ? Variables(n.b) : 0u);
    }

    // Used only as trace text for failures.
    std::string Text(int i) const {
        const Node& n = m_nodes[i];
        std::ostringstream s;
        s.precision(17);
        const auto a = [&] { return Text(n.a); };
        const auto b = [&] { return Text(n.b); };
        const auto pos = [&](const std::string& t) { return "(" + t + "^2+" + std::to_string(std::fabs(n.k)) + ")"; };
        switch (n.op) {
        case Op::Var: s << "x" << n.var; break;
        case Op::Add: s << "(" << a() << "+" << b() << ")"; break;
        case Op::Sub: s << "(" << a() << "-" << b() << ")"; break;
        case Op::Mul: s << "(" << a() << "*" << b() << ")"; break;
        case Op::Div: s << "(" << a() << "/" << pos(b()) << ")"; break;
        case Op::Neg: s << "-" << a(); break;
        case Op::ConstPlus: s << "(" << n.k << "+" << a() << ")"; break;
        case Op::PlusConst: s << "(" << a() << "+" << n.k << ")"; break;
        case Op::MinusConst: s << "(" << a() << "-" << n.k << ")"; break;
        case Op::ConstTimes: s << "(" << n.k << "*" << a() << ")"; break;
        case Op::TimesConst: s << "(" << a() << "*" << n.k << ")"; break;
        case Op::ConstOver: s << "(" << n.k << "/" << pos(a()) << ")"; break;
        case Op::OverConst: s << "(" << a() << "/" << n.k << ")"; break;
        case Op::Sqrt: s << "sqrt" << pos(a()); break;
        case Op::Pow: s << "pow(" << pos(a()) << "," << n.p << ")"; break;
        case Op::Count: break;
        }
        return s.str();
    }

    int m_nVars;
    int m_root;
    std::vector<Node> m_nodes;
};

// Pure derivatives of order 0..3 of f with respect to variable v, by Boost.
template <class F>
std::vector<double> BoostDerivatives(const F& f, const std::vector<double>& point, int v) {
    // Only variable v is made an fvar and the others enter as constants, so derivative(k) is the
    // pure k-th partial with respect to v.
    std::vector<Boost3> x;
    for (int j = 0; j < static_cast<int>(point.size()); ++j)
        x.push_back(j == v ? bad::make_fvar<double, 3>(point[j]) : Boost3(point[j]));
    const Boost3 y = f(x);
    return {y.derivative(0), y.derivative(1), y.derivative(2), y.derivative(3)};
}

// The third argument of SetIndependentVar is the variable's bit in seeded, 1 or 0, so an unseeded
// variable's first partials are expected to be 0.
std::vector<KNLVar> SeedKNLVar(const std::vector<double>& point, std::uint32_t seeded) {
    const int n = static_cast<int>(point.size());
    std::vector<KNLVar> x;
    for (int j = 0; j < n; ++j) {
        KNLVar v(point[j], 0, 1);
        SetIndependentVar(v, j, (seeded >> j) & 1u, n);
        x.push_back(v);
    }
    return x;
}

// Every variable is set up with order 3, as CheckExpression expects from GetMaxOrder.
std::vector<KNLVar_N> SeedKNLVar_N(const std::vector<double>& point) {
    const int n = static_cast<int>(point.size());
    std::vector<KNLVar_N> x;
    for (int j = 0; j < n; ++j) {
        KNLVar_N v(point[j], 0, 1);
        SetIndependentVar(v, j, 3, n);
        x.push_back(v);
    }
    return x;
}

::testing::AssertionResult Close(double actual, double expected) {
    // A relative tolerance with a floor of 1: an expected value of 1e6 allows an error of 1e-4,
    // while an expected value of 1e-3 allows 1e-10.
    if (std::fabs(actual - expected) <= 1e-10 * std::max(1.0, std::fabs(expected)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " differs from " << expected;
}

// Coordinates are drawn from [-1.5, 1.5).
std::vector<double> RandomPoint(std::mt19937& rng, int n) {
    std::uniform_real_distribution<double> coordinate(-1.5, 1.5);
    std::vector<double> point;
    for (int j = 0; j < n; ++j) point.push_back(coordinate(rng));
    return point;
}

// Checks every derivative of one expression at one point. Variables outside
// `seeded` are constants for KNLVar.
void CheckExpression(const Expression& e, const std::vector<double>& point, std::uint32_t seeded) {
    SCOPED_TRACE(e.Text());
    const int n = static_cast<int>(point.size());
    const double plain = e.Eval(point);
    const KNLVar first = e.Eval(SeedKNLVar(point, seeded));
    const KNLVar_N higher = e.Eval(SeedKNLVar_N(point));

    // Compares bit patterns, so both derivative types must compute the value with exactly the
    // operations and order that plain doubles use.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(first.GetValue()), std::bit_cast<std::uint64_t>(plain));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(higher.GetValue()), std::bit_cast<std::uint64_t>(plain));
    // The test expects KNLVar's GetMaxOrder to be a mask of the seeded variables the expression
    // uses. For example, an expression of x0 and x3 with seeded 0x155 gives 1, because bit 3 is
    // not seeded.
    EXPECT_EQ(static_cast<std::uint32_t>(GetMaxOrder(first)), e.Variables() & seeded);
    // The dependency count is the number of variables set up, whether or not the expression uses
    // them.
    EXPECT_EQ(GetMaxDepVar(first), n);
    EXPECT_EQ(GetMaxOrder(higher), 3);
    EXPECT_EQ(GetMaxDepVar(higher), n);

    const auto f = [&e](const std::vector<Boost3>& x) { return e.Eval(x); };
    for (int v = 0; v < n; ++v) {
        SCOPED_TRACE("variable " + std::to_string(v));
        const std::vector<double> oracle = BoostDerivatives(f, point, v);
        EXPECT_TRUE(Close(plain, oracle[0]));
        // An unseeded variable must carry a zero first partial, not Boost's value.
        EXPECT_TRUE(Close(first.GetDiffValue(v, 1), (seeded >> v) & 1u ? oracle[1] : 0.0));
        for (int k = 1; k <= 3; ++k) EXPECT_TRUE(Close(higher.GetDiffValue(v, k), oracle[k])) << "order " << k;
    }
}

struct RandomCase {
    const char* name;
    int nVars;
    std::uint32_t seeded;  // variables that KNLVar carries partials for
    unsigned seed;
};

TEST(AutodiffOracle, RandomExpressionsMatchBoost) {
    // 0x3FF seeds all ten variables, while 0x155 seeds variables 0, 2, 4, 6 and 8.
    const RandomCase cases[] = {
        {"ten variables, all seeded", 10, 0x3FF, 1},
        {"ten variables, every other seeded", 10, 0x155, 2},
        {"three variables", 3, 0x7, 3},
        {"one variable", 1, 0x1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 rng(c.seed);
        for (int count = 0; count < 150; ++count) {
            // Depths cycle through 1 to 5, and each of the 150 expressions is checked at three
            // points.
            const Expression e(rng, c.nVars, 1 + count % 5);
            for (int p = 0; p < 3; ++p) CheckExpression(e, RandomPoint(rng, c.nVars), c.seeded);
            // Stops at the first failing case so that one fault does not flood the output.
            if (HasFailure()) return;
        }
    }
}

// Expressions around a square whose base is exactly zero at the point.
enum class ZeroBase { Pure, TimesVariable, OfAProduct, Nested, Reciprocal, OfTheVariable };

// Every form contains a square whose base is zero at the points used below. For example, x - 1 at
// x = 1, or x*y - 2 at (1, 2). In Nested, the inner square is 0, so 0 + 2 - 2 is 0 too.
template <class T, class Square>
T ZeroBaseExpression(ZeroBase which, const std::vector<T>& v, Square sq) {
    using std::sqrt;
    const T& x = v[0];
    const T& y = v[1];
    switch (which) {
    case ZeroBase::Pure: return sq(x - 1.0);
    case ZeroBase::TimesVariable: return sq(x - 1.0) * y + sqrt(y);
    case ZeroBase::OfAProduct: return sq(x * y - 2.0) / (y + 3.0);
    case ZeroBase::Nested: return sq(sq(x - 1.0) + y - 2.0);
    case ZeroBase::Reciprocal: return 1.0 / (sq(x - 1.0) + 1.0);
    case ZeroBase::OfTheVariable: return -sq(x) * 3.0 + x;
    }
    return x;
}

TEST(AutodiffOracle, SquaresThroughThePowerRuleAreExactAtAZeroBase) {
    struct Case {
        const char* name;
        ZeroBase which;
        std::vector<double> point;
    };
    const Case cases[] = {
        {"(x-1)^2", ZeroBase::Pure, {1.0, 2.0}},
        {"(x-1)^2 y + sqrt(y)", ZeroBase::TimesVariable, {1.0, 2.0}},
        {"(xy-2)^2 / (y+3)", ZeroBase::OfAProduct, {1.0, 2.0}},
        {"((x-1)^2 + y - 2)^2", ZeroBase::Nested, {1.0, 2.0}},
        {"1 / ((x-1)^2 + 1)", ZeroBase::Reciprocal, {1.0, 2.0}},
        {"-3 x^2 + x", ZeroBase::OfTheVariable, {0.0, 2.0}},
    };
    // KNLVar goes through pow with exponent 2, so the test checks that its power rule gives exact
    // derivatives at a zero base; the product below has the same derivatives.
    const auto power = [](const auto& a) { return pow(a, 2.0); };
    const auto product = [](const auto& a) { return a * a; };  // Boost's power rule divides by the base
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both variables are seeded, so each first partial is compared with Boost's.
        const KNLVar first = ZeroBaseExpression(c.which, SeedKNLVar(c.point, 0x3), power);
        const KNLVar_N higher = ZeroBaseExpression(c.which, SeedKNLVar_N(c.point), power);
        const auto f = [&c, &product](const std::vector<Boost3>& x) { return ZeroBaseExpression(c.which, x, product); };
        for (int v = 0; v < 2; ++v) {
            SCOPED_TRACE("variable " + std::to_string(v));
            const std::vector<double> oracle = BoostDerivatives(f, c.point, v);
            EXPECT_TRUE(Close(first.GetValue(), oracle[0]));
            EXPECT_TRUE(Close(first.GetDiffValue(v, 1), oracle[1]));
            for (int k = 1; k <= 3; ++k) EXPECT_TRUE(Close(higher.GetDiffValue(v, k), oracle[k])) << "order " << k;
        }
    }
}

}  // namespace
