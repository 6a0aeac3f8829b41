// The GaN interconnect's inductances and resistances against the model's
// reference values and against figures from a second implementation of its
// equations, its closed-form partials against an independent automatic
// differentiation of the same value template, and the physics the matrix
// must keep.
#include <gtest/gtest.h>

#include <boost/math/differentiation/autodiff.hpp>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "GaN_interconnect/GaNInterconnectEquations.h"
#include "GaN_interconnect/K_GaN_interconnect_VA.h"

namespace {

namespace ad = boost::math::differentiation;

// The element's defaults, read from its own parameter table, with
// "NAME=VALUE;..." settings over them.
GaNInterconnectParameters Defaults(double temperature = 300.15, const std::string& settings = "") {
    GaNInterconnectParameters p{};
    std::vector<std::string> names;
    int k = 0;
    for (double GaNInterconnectParameters::*field : KGaNInterconnectEquations::kFields) {
        KParamDef& def = K_GaN_interconnect_VA::s_ParamDefs[k++];
        const char16_t* text = nullptr;
        def.GetDefault(&text);
        const std::string narrow(text, text + std::char_traits<char16_t>::length(text));
        p.*field = narrow == "_TEMP" ? temperature : std::stod(narrow);
        const std::u16string name = def.Name();
        names.emplace_back(name.begin(), name.end());
    }
    std::istringstream in(settings);
    for (std::string setting; std::getline(in, setting, ';');) {
        const std::string name = setting.substr(0, setting.find('='));
        std::size_t at = 0;
        while (at < names.size() && names[at] != name) ++at;
        if (at == names.size()) throw std::invalid_argument("no parameter " + name);
        p.*KGaNInterconnectEquations::kFields[at] = std::stod(setting.substr(setting.find('=') + 1));
    }
    return p;
}

// A figure as printed: its value and half a unit of its last printed digit,
// "4.62097e-11" giving 5e-17.
struct Printed {
    double value, halfDigit;
};

Printed Read(const std::string& text) {
    const auto e = text.find_first_of("eE");
    const std::string mantissa = text.substr(0, e);
    const auto point = mantissa.find('.');
    const int decimals = point == std::string::npos ? 0 : int(mantissa.size() - point - 1);
    const int exponent = e == std::string::npos ? 0 : std::atoi(text.c_str() + e + 1);
    return {std::stod(text), 0.5 * std::pow(10.0, exponent - decimals)};
}

// The inductance matrix (H) and the total resistances (ohm) of a geometry,
// "NAME=VALUE;..." over the defaults, as text. The model's reference values
// hold to half a unit of their last digit at any temperature (no temperature
// exponent is set); the second implementation's figures, printed to 17
// digits, hold to 1e-12 relative at the default temperature.
struct Geometry {
    const char* name;
    const char* settings;
    const char* figures[9];  // LGG LGD LGS LDD LDS LSS RGT RDT RST
    bool referenceValues;
};

void PrintTo(const Geometry& g, std::ostream* os) { *os << g.name; }

class GaNInterconnectGeometries : public ::testing::TestWithParam<Geometry> {};

TEST_P(GaNInterconnectGeometries, InductancesAndResistances) {
    const Geometry& g = GetParam();
    const std::vector<double> temperatures =
        g.referenceValues ? std::vector<double>{250.0, 300.15, 420.0} : std::vector<double>{300.15};
    for (double temperature : temperatures) {
        SCOPED_TRACE(temperature);
        const GaNInterconnectParameters p = Defaults(temperature, g.settings);
        const GaNInterconnectInductances L = GaNInterconnectInductanceMatrix(p);
        const auto R = GaNInterconnectSeriesResistances(p, GaNInterconnectFactors(p), 0.0);
        const double got[9] = {L.GG, L.GD, L.GS, L.DD, L.DS, L.SS, R.RGT, R.RDT, R.RST};
        const char* const names[9] = {"LGG", "LGD", "LGS", "LDD", "LDS", "LSS", "RGT", "RDT", "RST"};
        for (int k = 0; k < 9; ++k) {
            const Printed want = Read(g.figures[k]);
            const double tolerance = g.referenceValues ? want.halfDigit : 1e-12 * std::abs(want.value);
            EXPECT_NEAR(got[k], want.value, tolerance) << names[k];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Geometries, GaNInterconnectGeometries,
    ::testing::Values(
        Geometry{"defaults", "NDF=3;NBARCONT=1",
                 {"4.62097e-11", "-9.96362e-12", "1.83557e-11", "2.67695e-11", "-8.05678e-12", "2.27874e-11", "2.2356",
                  "0.0248335", "0.0207983"},
                 true},
        Geometry{"no_gate_bar", "NDF=3;NBARCONT=0",
                 {"3.60712e-11", "-9.96362e-12", "1.83557e-11", "2.67695e-11", "-8.05678e-12", "2.27874e-11", "2.2106",
                  "0.0248335", "0.0207983"},
                 true},
        Geometry{"one_drain_finger", "NDF=1;NBARCONT=1",
                 {"8.91147e-11", "-2.00885e-11", "2.84317e-11", "6.19008e-11", "-1.23008e-11", "3.57463e-11",
                  "6.64013", "0.0745004", "0.037437"},
                 true},
        Geometry{"fractional_fingers_two_bars", "NDF=2.5;NBARCONT=2",
                 {"4.2830552596940315e-11", "-1.1082018437026518e-11", "1.983274622129686e-11",
                  "3.0457862473859452e-11", "-8.6555886814292608e-12", "2.4971824657012544e-11", "2.6579262830512822",
                  "0.029800160872102313", "0.023959684225341976"},
                 false},
        Geometry{"many_fingers_hot", "NDF=8;NBARCONT=3;DTA=40;STRGSHT=1.2;STRDSHT=0.8;STRSSHT=1.5;STRBARSHT=1.1",
                 {"1.796564060014132e-11", "-4.4876028680935456e-12", "8.7485181579059303e-12",
                  "1.1474342924708494e-11", "-3.8845424023255978e-12", "1.0724711958840552e-11",
                  "0.70264975654871786", "0.0082906268771356043", "0.0070560233719750729"},
                 false},
        Geometry{"long_fingers_one_bar", "NDF=4.5;LFING=0.0008;TTRANS=5e-05;NBARCONT=1",
                 {"6.0258194891225522e-11", "-1.082269764909939e-11", "2.0374870898158936e-11",
                  "3.0651153401717355e-11", "-8.4818225937475338e-12", "2.7003195910745054e-11", "2.901545585045584",
                  "0.030766498912780885", "0.026166796545245272"},
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GaNInterconnectInductances, MatrixIsSymmetricPositiveDefinite) {
    for (double ndf : {1.0, 2.0, 2.5, 3.0, 8.0}) {
        GaNInterconnectParameters p = Defaults();
        p.NDF = ndf;
        const auto L = GaNInterconnectInductanceMatrix(p);
        // Leading principal minors of [[GG GD GS] [GD DD DS] [GS DS SS]].
        const double m1 = L.GG;
        const double m2 = L.GG * L.DD - L.GD * L.GD;
        const double m3 = L.GG * (L.DD * L.SS - L.DS * L.DS) - L.GD * (L.GD * L.SS - L.DS * L.GS) +
                          L.GS * (L.GD * L.DS - L.DD * L.GS);
        EXPECT_GT(m1, 0) << ndf;
        EXPECT_GT(m2, 0) << ndf;
        EXPECT_GT(m3, 0) << ndf;
    }
}

// Closed-form partials against Boost's forward differentiation of the value
// template, with temperature exponents and self-heating on.
TEST(GaNInterconnectPartials, ClosedFormsMatchAutomaticDifferentiation) {
    GaNInterconnectParameters p = Defaults();
    p.SWET = 1;
    p.STRGSHT = -1.3, p.STRDSHT = 0.7, p.STRSSHT = 2.1, p.STRBARSHT = -0.4;
    p.MULT = 1.5;
    const auto f = GaNInterconnectFactors(p);
    const auto L = GaNInterconnectInductanceMatrix(p);
    const std::vector<std::vector<double>> points = {
        {0, 35.0, 0.1, -0.2, 0.3, 0.02, -0.4, 0.6}, {0, -12.0, 1, 2, 3, -1.5, 0.25, 2.0}, {0, 0, 0, 0, 0, 1, 1, 1}};
    for (const auto& V : points) {
        const auto d = GaNInterconnectPartialsOf(p, f, GaNInterconnectSeriesResistances(p, f, V[1]), V.data());
        // Derivatives of I1, I5, I6, I7 with respect to each of V1, V5, V6, V7.
        for (int j : {1, 5, 6, 7}) {
            using F = ad::autodiff_fvar<double, 1>;
            std::vector<F> x(8);
            for (int b = 1; b <= 7; ++b) x[b] = b == j ? ad::make_fvar<double, 1>(V[b]) : F(V[b]);
            const auto r = GaNInterconnectValuesOf<F>(p, GaNInterconnectSeriesResistances(p, f, x[1]), L, x.data(), true);
            const auto check = [&](double got, const F& want, const char* what) {
                const double w = want.derivative(1);
                EXPECT_NEAR(got, w, 1e-12 * (1 + std::abs(w))) << what << " by V" << j;
            };
            check(j == 1 ? d.dI1_1 : j == 5 ? d.dI1_5 : j == 6 ? d.dI1_6 : d.dI1_7, r.I1, "I1");
            check(j == 1 ? d.dI5_1 : j == 5 ? d.dI5_5 : 0.0, r.I5, "I5");
            check(j == 1 ? d.dI6_1 : j == 6 ? d.dI6_6 : 0.0, r.I6, "I6");
            check(j == 1 ? d.dI7_1 : j == 7 ? d.dI7_7 : 0.0, r.I7, "I7");
        }
    }
}

TEST(GaNInterconnectCurrents, SelfHeatingOffLeavesNoPowerAndNoTemperature) {
    GaNInterconnectParameters p = Defaults();
    p.STRGSHT = 1.5;
    const auto f = GaNInterconnectFactors(p);
    const double V[8] = {0, 50.0, 0, 0, 0, 2.0, -1.0, 3.0};
    const auto R = GaNInterconnectSeriesResistances(p, f, V[1]);
    const auto r = GaNInterconnectValuesOf<double>(p, R, GaNInterconnectInductanceMatrix(p), V, false);
    const auto d = GaNInterconnectPartialsOf(p, f, R, V);
    EXPECT_EQ(r.I1, 0.0);
    EXPECT_EQ(d.dI1_1, 0.0);
    EXPECT_EQ(d.dI5_1, 0.0);
    const double V0[8] = {0, 0.0, 0, 0, 0, 2.0, -1.0, 3.0};
    EXPECT_EQ(GaNInterconnectValuesOf<double>(p, GaNInterconnectSeriesResistances(p, f, V0[1]), {}, V0, false).I5, r.I5);
}

TEST(GaNInterconnectCurrents, HeatIsSwetTimesTheDissipatedPower) {
    GaNInterconnectParameters p = Defaults();
    p.SWET = 0.5;
    const auto f = GaNInterconnectFactors(p);
    const double V[8] = {0, 0.0, 0, 0, 0, 2.0, -1.0, 3.0};
    const auto r = GaNInterconnectValuesOf<double>(p, GaNInterconnectSeriesResistances(p, f, V[1]), {}, V, false);
    const double power = r.I5 * V[5] + r.I6 * V[6] + r.I7 * V[7];
    EXPECT_NEAR(r.I1, -0.5 * power, 1e-15 * power);
}

}  // namespace
