// Near-zero resistances and zero inductances in a circuit the simulator
// assembles itself (ac of a nonlinear aggregate, sp): held by their branch
// currents, so that a 1e-18 ohm switch, an IND of 0 H, an SRL of 0 ohm and
// 0 H and a coupled pair of zeros leave Y and its thermal noise exact at
// every frequency, 0 Hz included, where an admittance form would need 1e18 S.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "Simulate/KModelComponent.h"
#include "Simulate/KNLAgregateModelEx.h"
#include "simulator/FlatCircuit.h"
#include "simulator/LinearAnalysis.h"
#include "simulator/SmallSignalAnalysis.h"
#include "support/HostCapture.h"
#include "support/QuietElement.h"
#include "usercode/KConcreteEleRecord.h"

namespace {

using zar::host::ComplexMatrix;
using Complex = std::complex<double>;

constexpr double kKelvin = 300.15;  // the host's temperature

// Terminal 1 reaches node 3 through `Switch` ohm; node 3 holds 1 pF (through
// an IND of 0 H to node 4) and 50 ohm to terminal 2; a MUC2 of zeros carries
// node 3 to 7 and terminal 2 to 8, which hold 100 and 200 ohm to ground; an
// SRL of zeros and an SRL of 10 ohm and 0 H take terminal 2 to ground.
template <int Exponent>
class KNearZero : public KNLAgregateModelEx1 {
public:
    KNearZero()
        : KNLAgregateModelEx1(2, 8, 0),
          sw(u"RES", &m_firstComponent, 1, 3),
          series(u"RES", &m_firstComponent, 3, 2),
          ind(u"IND", &m_firstComponent, 3, 4),
          cap(u"CAP", &m_firstComponent, 4, 0),
          pair(u"MUC2", &m_firstComponent, 3, 2, 7, 8),
          r7(u"RES", &m_firstComponent, 7, 0),
          r8(u"RES", &m_firstComponent, 8, 0),
          shortRL(u"SRL", &m_firstComponent, 2, 5),
          lossyRL(u"SRL", &m_firstComponent, 5, 0) {}
    void SetComponentParams(const KIndex& point) override {
        sw.SetRealParam(1, point, Exponent == 0 ? 0.0 : std::pow(10.0, Exponent));
        series.SetRealParam(1, point, 50.0);
        ind.SetRealParam(1, point, 0.0);
        cap.SetRealParam(1, point, 1e-12);
        for (int i = 1; i <= 5; ++i) pair.SetRealParam(i, point, i == 5 ? 0.5 : 0.0);
        r7.SetRealParam(1, point, 100.0);
        r8.SetRealParam(1, point, 200.0);
        shortRL.SetRealParam(1, point, 0.0);
        shortRL.SetRealParam(2, point, 0.0);
        lossyRL.SetRealParam(1, point, 10.0);
        lossyRL.SetRealParam(2, point, 0.0);
    }
    KModelComponent sw, series, ind, cap, pair, r7, r8, shortRL, lossyRL;
};

// Closed form with the switch a short: terminal 1 holds 1 pF and 100 ohm,
// terminal 2 holds 10 and 200 ohm, 50 ohm between them.
ComplexMatrix Expected(double f) {
    const Complex g = 1.0 / 50, y1(1.0 / 100, 2 * std::numbers::pi * f * 1e-12), y2 = 1.0 / 10 + 1.0 / 200;
    ComplexMatrix y(2, 2);
    y << y1 + g, -g, -g, y2 + g;
    return y;
}

// Bosma: every loss is a resistor at the host's temperature.
ComplexMatrix Thermal(const ComplexMatrix& y) { return kKelvin / 290 * (y + y.adjoint()) / 2.0; }

class NearZeroStampsTest : public zar::test::HostCaptureTest {
protected:
    const std::vector<double> frequencies = {0.0, 1e6, 1e9, 6e9};

    KConcreteEleRecord<KNearZero<-18>> tiny{2, 0, 6, u"test\\NEAR_ZERO_18", u"s", u"d", u"ZAR", 1, 0x804, 0, 0};
    KConcreteEleRecord<KNearZero<-30>> tinier{2, 0, 6, u"test\\NEAR_ZERO_30", u"s", u"d", u"ZAR", 1, 0x804, 0, 0};
    KConcreteEleRecord<KNearZero<0>> zero{2, 0, 6, u"test\\NEAR_ZERO_0", u"s", u"d", u"ZAR", 1, 0x804, 0, 0};
};

TEST_F(NearZeroStampsTest, AcHoldsTheShortsExactlyWithTheirNoise) {
    for (const char* name : {"NEAR_ZERO_18", "NEAR_ZERO_30", "NEAR_ZERO_0"}) {
        zar::host::PlacedInstance instance(name, {}, frequencies, zar::test::QuietElementOptions());
        const auto points = zar::host::RunLinearAnalysis(instance, 50.0);
        ASSERT_EQ(points.size(), frequencies.size());
        for (const auto& p : points) {
            SCOPED_TRACE(std::string(name) + " f=" + std::to_string(p.frequency));
            const ComplexMatrix y = Expected(p.frequency);
            EXPECT_LT((p.y - y).norm(), 1e-14 * y.norm());
            ASSERT_EQ(p.noise.rows(), 2);
            EXPECT_LT((p.noise - Thermal(y)).norm(), 1e-14 * Thermal(y).norm());
        }
    }
}

TEST_F(NearZeroStampsTest, SpHoldsTheShortsExactlyWithTheirNoise) {
    zar::host::PlacedInstance instance("NEAR_ZERO_18", {}, frequencies, zar::test::QuietElementOptions());
    zar::host::FlatCircuit circuit(instance, false);
    zar::host::SmallSignalAnalysis analysis(circuit, {}, {1, 2}, {}, 50.0, true);
    for (int row = 0; row < static_cast<int>(frequencies.size()); ++row) {
        SCOPED_TRACE(frequencies[std::size_t(row)]);
        const zar::host::SmallSignalPoint p = analysis.At(row);
        const ComplexMatrix y = Expected(p.frequency);
        ASSERT_EQ(p.y.rows(), 2);
        EXPECT_LT((p.y - y).norm(), 1e-14 * y.norm());
        ASSERT_EQ(p.noise.rows(), 2);
        EXPECT_LT((p.noise - Thermal(y)).norm(), 1e-14 * Thermal(y).norm());
    }
}

}  // namespace
