// The GaN interconnect's inductances and resistances against the values the
// model's documentation prints, its closed-form partials against an
// independent automatic differentiation of the same value template, and the
// physics the matrix must keep.
#include <gtest/gtest.h>

#include <boost/math/differentiation/autodiff.hpp>
#include <cmath>
#include <string>
#include <vector>

#include "GaN_interconnect/GaNInterconnectEquations.h"
#include "GaN_interconnect/K_GaN_interconnect_VA.h"

namespace {

namespace ad = boost::math::differentiation;

// The element's defaults, read from its own parameter table.
GaNInterconnectParameters Defaults(double temperature = 300.15) {
    GaNInterconnectParameters p{};
    int k = 0;
    for (double GaNInterconnectParameters::*field : KGaNInterconnectEquations::kFields) {
        const char16_t* text = nullptr;
        K_GaN_interconnect_VA::s_ParamDefs[k++].GetDefault(&text);
        const std::string narrow(text, text + std::char_traits<char16_t>::length(text));
        p.*field = narrow == "_TEMP" ? temperature : std::stod(narrow);
    }
    return p;
}

struct Documented {
    const char* name;
    double ndf, nbarcont;
    double LGG, LGD, LGS, LDD, LDS, LSS, RGT, RDT, RST;
};

class GaNInterconnectDocumentedValues : public ::testing::TestWithParam<Documented> {};

TEST_P(GaNInterconnectDocumentedValues, InductancesAndResistancesAtAnyTemperature) {
    const Documented& d = GetParam();
    for (double temperature : {250.0, 300.15, 420.0}) {
        GaNInterconnectParameters p = Defaults(temperature);
        p.NDF = d.ndf;
        p.NBARCONT = d.nbarcont;
        const GaNInterconnectInductances L = GaNInterconnectInductanceMatrix(p);
        const double V[8] = {};
        const auto R = GaNInterconnectSeriesResistances(p, GaNInterconnectFactors(p), V[1]);
        const auto near = [](double got, double want) { EXPECT_NEAR(got, want, 5e-6 * std::abs(want)); };
        near(L.GG, d.LGG), near(L.GD, d.LGD), near(L.GS, d.LGS);
        near(L.DD, d.LDD), near(L.DS, d.LDS), near(L.SS, d.LSS);
        near(R.RGT, d.RGT), near(R.RDT, d.RDT), near(R.RST, d.RST);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Geometries, GaNInterconnectDocumentedValues,
    ::testing::Values(Documented{"defaults", 3, 1, 4.62097e-11, -9.96362e-12, 1.83557e-11, 2.67695e-11,
                                 -8.05678e-12, 2.27874e-11, 2.2356, 0.0248335, 0.0207983},
                      Documented{"no_gate_bar", 3, 0, 3.60712e-11, -9.96362e-12, 1.83557e-11, 2.67695e-11,
                                 -8.05678e-12, 2.27874e-11, 2.2106, 0.0248335, 0.0207983},
                      Documented{"one_drain_finger", 1, 1, 8.91147e-11, -2.00885e-11, 2.84317e-11, 6.19008e-11,
                                 -1.23008e-11, 3.57463e-11, 6.64013, 0.0745004, 0.037437}),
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
