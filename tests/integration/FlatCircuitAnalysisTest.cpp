// The host's small-signal analysis of nonlinear aggregates through their
// flattened components: ideal elements held exactly by their stamps, noise of
// the passive components, and the refusals where zero bias is not the
// operating point or the circuit has no solution.
#include <gtest/gtest.h>

#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "Simulate/KNLAgregateModelEx.h"
#include "Simulate/KNLModelComponent.h"
#include "models/KNLBranchIModelBase.h"
#include "simulator/AggregateWalk.h"
#include "simulator/LinearAnalysis.h"
#include "support/HostCapture.h"
#include "support/QuietElement.h"
#include "usercode/KConcreteEleRecord.h"

namespace {

using zar::host::AnalysisError;
using zar::host::ComplexMatrix;
using Complex = std::complex<double>;

// A current I0 + G V of one branch voltage.
class KAffine : public KNLBranchIModelBase {
public:
    static KParamDef s_ParamDefs[];
    KAffine() : KNLBranchIModelBase(1) {}
    void DeviceSetup(int) override {}
    void DeviceEval(KNLVar& ib, const KNLVar* v) override { ib = offset + 0.01 * v[0]; }
    void DeviceEvalN(KNLVar_N& ib, const KNLVar_N* v) override { ib = offset + 0.01 * v[0]; }
    static inline double offset = 0.0;
};
constinit KParamDef KAffine::s_ParamDefs[] = {KParamDef::Terminator()};

// Terminals 1 and 2: a sensor from 1 to 3 (reference terminal 4, open),
// 50 ohm from 3 to 2, 2 nH from 3 to ground, 1 pF from 2 to ground.
class KPassive : public KNLAgregateModelEx1 {
public:
    KPassive()
        : KNLAgregateModelEx1(2, 4, 0),
          sensor(u"ISENSE", &m_firstComponent, 1, 3, 4),
          res(u"RES", &m_firstComponent, 3, 2),
          ind(u"IND", &m_firstComponent, 3, 0),
          cap(u"CAP", &m_firstComponent, 2, 0) {}
    void SetComponentParams(const KIndex& point) override {
        res.SetRealParam(1, point, 50.0);
        ind.SetRealParam(1, point, 2e-9);
        cap.SetRealParam(1, point, 1e-12);
    }
    KModelComponent sensor, res, ind, cap;
};

// The affine current on terminal 1; 50 ohm from each terminal to node 3,
// which a voltage source holds.
template <int Volts>
class KBiased : public KNLAgregateModelEx1 {
public:
    KBiased()
        : KNLAgregateModelEx1(2, 3, 0),
          current(u"AFFINE", &m_firstComponent, 1, 0, 1),
          first(u"RES", &m_firstComponent, 1, 3),
          second(u"RES", &m_firstComponent, 3, 2),
          source(u"DCVS", &m_firstComponent, 3, 0) {}
    void SetComponentParams(const KIndex& point) override {
        first.SetRealParam(1, point, 50.0);
        second.SetRealParam(1, point, 50.0);
        source.SetRealParam(1, point, Volts);
    }
    KNLModelComponent current;
    KModelComponent first, second, source;
};

// Two ideal shorts in parallel from terminal 1 to ground.
class KShorts : public KNLAgregateModelEx1 {
public:
    KShorts()
        : KNLAgregateModelEx1(2, 3, 0),
          first(u"ISENSE", &m_firstComponent, 1, 0, 3),
          second(u"IND", &m_firstComponent, 1, 0),
          res(u"RES", &m_firstComponent, 1, 2) {}
    void SetComponentParams(const KIndex& point) override {
        second.SetRealParam(1, point, 0.0);
        res.SetRealParam(1, point, 50.0);
    }
    KModelComponent first, second, res;
};

class FlatCircuitAnalysisTest : public zar::test::HostCaptureTest {
protected:
    void SetUp() override {
        HostCaptureTest::SetUp();
        KAffine::offset = 0.0;
    }
    static std::vector<zar::host::LinearPoint> Analyse(const char* element, std::vector<double> frequencies) {
        const auto options = zar::test::QuietElementOptions();
        zar::host::PlacedInstance instance(element, {}, std::move(frequencies), options);
        return zar::host::RunLinearAnalysis(instance, 50.0);
    }

    KConcreteEleRecord<KAffine> affine{2, 0, 6, u"test\\AFFINE", u"s", u"d", u"ZAR", 1, 0x4000, 0, 0};
    KConcreteEleRecord<KPassive> passive{2, 0, 6, u"test\\PASSIVE", u"s", u"d", u"ZAR", 1, 0x804, 0, 0};
    KConcreteEleRecord<KBiased<0>> unbiased{2, 0, 6, u"test\\UNBIASED", u"s", u"d", u"ZAR", 1, 0x804, 0, 0};
    KConcreteEleRecord<KBiased<1>> biased{2, 0, 6, u"test\\BIASED", u"s", u"d", u"ZAR", 1, 0x804, 0, 0};
    KConcreteEleRecord<KShorts> shorts{2, 0, 6, u"test\\SHORTS", u"s", u"d", u"ZAR", 1, 0x804, 0, 0};
};

TEST_F(FlatCircuitAnalysisTest, IdealElementsEnterExactlyAndPassiveNoiseObeysBosma) {
    const double f = 1e9, w = 2 * std::numbers::pi * f;
    const auto points = Analyse("PASSIVE", {f});
    ASSERT_EQ(points.size(), 1u);
    const Complex g = 1.0 / 50, yl = 1.0 / Complex(0.0, w * 2e-9), yc(0.0, w * 1e-12);
    ComplexMatrix expected(2, 2);
    expected << g + yl, -g, -g, g + yc;
    EXPECT_LT((points[0].y - expected).norm(), 1e-12 * expected.norm());
    // The host's temperature is 300.15 K.
    const ComplexMatrix bosma = 300.15 / 290 * (points[0].y + points[0].y.adjoint()) / 2.0;
    ASSERT_EQ(points[0].noise.rows(), 2);
    EXPECT_LT((points[0].noise - bosma).norm(), 1e-12 * bosma.norm());
}

TEST_F(FlatCircuitAnalysisTest, ANonlinearComponentIsLinearisedAtZeroBias) {
    const auto points = Analyse("UNBIASED", {1e9});
    // 0.01 S on terminal 1; each terminal's 50 ohm ends on node 3, which the 0 V source grounds.
    ComplexMatrix expected(2, 2);
    expected << 0.01 + 0.02, 0.0, 0.0, 0.02;
    EXPECT_LT((points[0].y - expected).norm(), 1e-12);
    // Only the resistors are noisy: a nonlinear conductance is no thermal source.
    const ComplexMatrix resistors = 300.15 / 290 * ComplexMatrix::Identity(2, 2) * 0.02;
    EXPECT_LT((points[0].noise - resistors).norm(), 1e-15);
}

TEST_F(FlatCircuitAnalysisTest, ZeroBiasMustBeTheOperatingPoint) {
    try {
        Analyse("BIASED", {1e9});
        FAIL() << "a DC source of 1 V must stop the analysis";
    } catch (const AnalysisError& error) {
        EXPECT_NE(std::string(error.what()).find("DC source of 1"), std::string::npos) << error.what();
    }
    KAffine::offset = 1e-3;
    try {
        Analyse("UNBIASED", {1e9});
        FAIL() << "a current at zero bias must stop the analysis";
    } catch (const AnalysisError& error) {
        EXPECT_NE(std::string(error.what()).find("at zero bias"), std::string::npos) << error.what();
    }
}

TEST_F(FlatCircuitAnalysisTest, AnUnsolvableCircuitIsAnError) {
    EXPECT_THROW(Analyse("SHORTS", {1e9}), AnalysisError);
}

}  // namespace
