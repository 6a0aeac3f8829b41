// CONDT placed through the element library: its admittance and noise
// correlation matrices against the closed forms G [[1,-1],[-1,1]] and
// (T / 290) G [[1,-1],[-1,1]], the limits of G and T, and the cleared
// imaginary parts at every frequency.
#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

#include "simulator/LinearAnalysis.h"
#include "simulator/PlacedInstance.h"
#include "support/ElementLibrary.h"
#include "support/QuietElement.h"

namespace {

using zar::host::PlacedInstance;

using NoiseConductanceTest = zar::test::ElementLibraryTest;

struct Case {
    std::vector<std::string> settings;
    double y;  // expected Y(1,1)
    double n;  // expected N(1,1)
};

TEST_F(NoiseConductanceTest, AdmittanceAndNoiseFollowTheClosedForms) {
    const std::vector<Case> cases = {
        {{}, 1.0, 0.0},                       // defaults: a noiseless one-siemens conductance
        {{"G=2e6"}, 1e6, 0.0},                // G limited from above
        {{"G=-3e6"}, -1e6, 0.0},              // and from below
        {{"G=-5", "T=290"}, -5.0, -5.0},      // a negative G is taken as it is
        {{"G=0.01", "T=580"}, 0.01, 0.02},    // n = (T / 290) G
        {{"G=0.02", "T=580"}, 0.02, 0.04},
        {{"G=0.01", "T=-10"}, 0.01, 0.0},     // a negative T counts as 0
        {{"G=5e6", "T=290"}, 1e6, 1e6},       // the noise uses the limited G
        {{"G=1e-3", "T=17"}, 1e-3, (17.0 / 290) * 1e-3},
    };
    const std::vector<double> frequencies = {0.0, 1e6, 2.5e9};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.settings));
        PlacedInstance instance("CONDT", PlacedInstance::ParseSettings(c.settings), frequencies,
                                zar::test::QuietElementOptions());
        const auto points = zar::host::RunLinearAnalysis(instance, 50.0);
        ASSERT_EQ(points.size(), frequencies.size());
        for (const auto& p : points) {
            ASSERT_EQ(p.noise.rows(), 2);
            for (int r = 0; r < 2; ++r)
                for (int k = 0; k < 2; ++k) {
                    const double sign = r == k ? 1.0 : -1.0;
                    EXPECT_EQ(p.y(r, k), std::complex<double>(sign * c.y, 0.0));
                    EXPECT_EQ(p.noise(r, k), std::complex<double>(sign * c.n, 0.0));
                }
        }
    }
}

}  // namespace
