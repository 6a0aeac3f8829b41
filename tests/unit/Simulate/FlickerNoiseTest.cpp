// The flicker-noise row of a large-signal noise evaluation, against the
// numbers worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "Simulate/FlickerNoise.h"
#include "support/HostCapture.h"

namespace {

using zar::test::HostCaptureTest;

// KRealVector indexes from one, so the values fill positions 1..n in order.
KRealVector Vector(std::initializer_list<double> values) {
    KRealVector v(static_cast<int>(values.size()));
    int i = 1;
    for (double x : values) v(i++) = x;
    return v;
}

class FlickerNoiseTest : public HostCaptureTest {};

// Row 2 writes only m(2,2,t) and s(2,2,k). The spectrum is the scale divided by the frequency: 10
// gives scale times 0.1, and 0 is raised to 1e-6, giving scale times 1e6.
TEST_F(FlickerNoiseTest, ModulationAndSpectrumOfARow) {
    const KRealVector samples = Vector({1.0, -3.0});
    const KRealVector frequencies = Vector({0.0, 10.0});
    KCmplx3DArray s(2, 2, 2);
    KReal3DArray m(2, 2, 2);
    ComputeFlickerNoiseRow(2, samples, -1.0, frequencies, s, m);
    EXPECT_DOUBLE_EQ(m(2, 2, 1), std::sqrt(0.5));
    EXPECT_DOUBLE_EQ(m(2, 2, 2), std::sqrt(1.5));
    const double scale = 2.0 / 1.6015656e-20;
    EXPECT_DOUBLE_EQ(s(2, 2, 1).re, scale * 1e6);  // frequencies below 1e-6 count as 1e-6
    EXPECT_DOUBLE_EQ(s(2, 2, 2).re, scale * 0.1);
    EXPECT_EQ(s(2, 2, 2).im, 0.0);
    EXPECT_EQ(m(1, 1, 1), 0.0);  // only the row's diagonal is written
    EXPECT_TRUE(AssertionExpressions().empty());
}

// All-zero samples give a modulation of 1 at each sample and no noise at any frequency.
TEST_F(FlickerNoiseTest, SilentSamplesModulateByOneAndMakeNoNoise) {
    KCmplx3DArray s(1, 1, 2);
    KReal3DArray m(1, 1, 3);
    ComputeFlickerNoiseRow(1, Vector({0.0, 0.0, 0.0}), -1.0, Vector({1.0, 2.0}), s, m);
    for (int t = 1; t <= 3; ++t) EXPECT_EQ(m(1, 1, t), 1.0);
    for (int k = 1; k <= 2; ++k) EXPECT_EQ(s(1, 1, k).re, 0.0);
}

// The mean of magnitudes here is (2 + 4 + 0) / 3 = 2. An empty vector returns 0 and reports its
// size check.
TEST_F(FlickerNoiseTest, MeanOfAnEmptyVectorIsReported) {
    EXPECT_DOUBLE_EQ(ModFuncMeanAbs(Vector({2.0, -4.0, 0.0})), 2.0);
    EXPECT_EQ(ModFuncMeanAbs(KRealVector(0)), 0.0);
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"a.GetSize()>0"}));
}

}  // namespace
