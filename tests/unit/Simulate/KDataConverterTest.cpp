/*
 * Tests for KDataConverter: how Convert maps a value under each scale type, how it rejects an
 * unknown type, and how SetScale, SetAngle, SetToPower and SetToVoltage pick a scale type and
 * coefficients. Each test builds a converter, configures it either by brace initialisation or
 * through a setter, and then checks Convert on chosen inputs. The last test runs a table of cases
 * and finally checks that no host assertion was recorded along the way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "Simulate/KDataConverter.h"
#include "support/HostCapture.h"

namespace {

// Adds nothing to HostCaptureTest; the base captures host output, so a test can check afterwards
// that nothing was reported.
class KDataConverterTest : public zar::test::HostCaptureTest {};

TEST_F(KDataConverterTest, ConvertsByScaleType) {
    KDataConverter c;
    EXPECT_EQ(c.scaleType, KDataConverter::Linear);  // readers start from the plain linear form
    EXPECT_EQ(c.Convert(2.5), 2.5);
    // Brace order is scale type, then three coefficients; every case below fits (x + first) *
    // second + third applied inside the chosen form.
    c = KDataConverter{KDataConverter::Identity, 1.0, 5.0, 7.0};
    EXPECT_EQ(c.Convert(2.5), 2.5);  // identity ignores offset, factor and addend
    // Linear: (2.0 + 1.0) * 3.0 + 0.5 = 9.5.
    c = KDataConverter{KDataConverter::Linear, 1.0, 3.0, 0.5};
    EXPECT_EQ(c.Convert(2.0), 9.5);
    // Logarithmic: (5 - 1) * 0.5 = 2 and 10^2 + 1 = 101; EXPECT_DOUBLE_EQ because the power need
    // not round exactly.
    c = KDataConverter{KDataConverter::Logarithmic, -1.0, 0.5, 1.0};
    EXPECT_DOUBLE_EQ(c.Convert(5.0), 101.0);
    // Square: (2 + 1)^2 * 2 + 1 = 19.
    c = KDataConverter{KDataConverter::Square, 1.0, 2.0, 1.0};
    EXPECT_EQ(c.Convert(2.0), 19.0);
    // SquareRoot: sqrt((3 + 1) * 4) + 1 = 5.
    c = KDataConverter{KDataConverter::SquareRoot, 1.0, 4.0, 1.0};
    EXPECT_EQ(c.Convert(3.0), 5.0);
}

TEST_F(KDataConverterTest, RefusesAnUnknownScaleType) {
    for (int type : {-1, 5}) {
        const KDataConverter c{type, 0.0, 1.0, 0.0};
        // A return without an exception counts as a failure; the message must match exactly.
        try {
            c.Convert(1.0);
            ADD_FAILURE() << "no exception for scale type " << type;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "KDataConverter::Convert() Invalid scale type!");
        }
    }
}

TEST_F(KDataConverterTest, ScalesLinearAndDbValues) {
    KDataConverter c;
    // The kilo multiplier keeps the Linear form with factor 1000: 4.7 becomes 4700.
    ASSERT_TRUE(c.SetScale(UT_Resistance, UMT_k, 10.0, 0.0, 0.0));
    EXPECT_EQ(c.scaleType, KDataConverter::Linear);
    EXPECT_EQ(c.Convert(4.7), 4700.0);
    // With no multiplier, no offset and no addend, nothing is left to apply, so SetScale chooses
    // Identity.
    ASSERT_TRUE(c.SetScale(UT_Resistance, UMT_None, 10.0, 0.0, 0.0));
    EXPECT_EQ(c.scaleType, KDataConverter::Identity);
    // UT_None ignores the divisor: (1 + 2) + 1 = 4.
    ASSERT_TRUE(c.SetScale(UT_None, UMT_None, 10.0, 2.0, 1.0));  // offset and addend force the linear form
    EXPECT_EQ(c.Convert(1.0), 4.0);
    // A degree multiplier is no scale for a frequency, so SetScale returns false.
    EXPECT_FALSE(c.SetScale(UT_Frequency, UMT_Deg, 10.0, 0.0, 0.0));
    // dB values: the divisor applies to UT_dB; dBm lies 30 dB below dBW.
    ASSERT_TRUE(c.SetScale(UT_dB, UMT_None, 20.0, 5.0, 5.0));
    // 40 dB over the divisor 20 gives 10^(40/20) = 100.
    EXPECT_DOUBLE_EQ(c.Convert(40.0), 100.0);
    ASSERT_TRUE(c.SetScale(UT_dB, UMT_dbm, 10.0, 0.0, 0.0));
    // 30 dBm is 0 dBW, and 10^0 = 1.
    EXPECT_DOUBLE_EQ(c.Convert(30.0), 1.0);
    ASSERT_TRUE(c.SetScale(UT_Voltage, UMT_dbw, 10.0, 0.0, 0.0));  // voltages: 20 dB per decade
    // Voltages divide by 20 whatever divisor is passed: 10^(40/20) = 100.
    EXPECT_DOUBLE_EQ(c.Convert(40.0), 100.0);
    ASSERT_TRUE(c.SetScale(UT_Power, UMT_dbm, 20.0, 0.0, 0.0));     // everything else: 10
    // Here the passed divisor 20 is replaced by 10: (40 - 30) / 10 = 1, and 10^1 = 10.
    EXPECT_DOUBLE_EQ(c.Convert(40.0), 10.0);
}

TEST_F(KDataConverterTest, TurnsAnglesIntoRadians) {
    KDataConverter c;
    // Degrees become radians: 180 maps to pi.
    ASSERT_TRUE(c.SetAngle(UMT_Deg));
    EXPECT_DOUBLE_EQ(c.Convert(180.0), std::numbers::pi);
    ASSERT_TRUE(c.SetAngle(UMT_Rad));
    EXPECT_EQ(c.Convert(1.25), 1.25);
    ASSERT_TRUE(c.SetAngle(UMT_None));
    EXPECT_EQ(c.Convert(1.25), 1.25);
    // A kilo multiplier is no angle unit, so SetAngle refuses it.
    EXPECT_FALSE(c.SetAngle(UMT_k));
}

// One row of the table below: which setter to call, its three arguments, one input, and the value
// Convert must give.
struct PowerVoltageCase {
    const char* name;
    bool toPower;
    int unit;
    UnitMultiplier mult;
    double impedance;
    double input;
    double expected;  // NaN: the setter refuses
};

TEST_F(KDataConverterTest, ConvertsBetweenVoltagesAndPowers) {
    // NaN marks a case the setter must refuse; the check uses isnan, since NaN never compares
    // equal.
    const double refused = std::nan("");
    // Worked: 10 V across 50 ohms is 10^2 / 50 = 2 W; going back, sqrt(2 * 50) = 10 V; 0 dBm is
    // 0.001 W; 3 mW under the second power code is 0.003 W.
    const PowerVoltageCase cases[] = {
        // Powers in watts: P = V^2 / R, dBW = 10 log10 P, dBm = dBW + 30.
        {"volts", true, PU_Voltage, UMT_None, 50.0, 10.0, 2.0},
        {"millivolts", true, PU_Voltage, UMT_m, 50.0, 10000.0, 2.0},
        {"volts in dBW", true, PU_Voltage, UMT_dbw, 50.0, 10.0 * std::log10(2.0 * 50.0), 2.0},
        {"volts in dBm", true, PU_Voltage, UMT_dbm, 50.0, 30.0 + 10.0 * std::log10(2.0 * 50.0), 2.0},
        {"watts", true, PU_Power, UMT_None, 50.0, 2.0, 2.0},
        {"kilowatts", true, PU_Power, UMT_k, 50.0, 2.0, 2000.0},
        {"watts in dBm", true, PU_Power, UMT_dbm, 50.0, 0.0, 0.001},
        {"log power", true, PU_PowerLog, UMT_None, 50.0, 10.0, 10.0},  // plain dB values are dBW
        {"dB", true, PU_dB, UMT_None, 50.0, 20.0, 100.0},
        {"no unit in dBm", true, PU_None, UMT_dbm, 50.0, 10.0, 0.01},
        {"second power code", true, PU_PowerOther, UMT_m, 50.0, 3.0, 0.003},
        {"current", true, PU_Current, UMT_None, 50.0, 1.0, refused},
        {"volts at no impedance", true, PU_Voltage, UMT_None, 0.0, 1.0, refused},
        {"volts in dBm at negative impedance", true, PU_Voltage, UMT_dbm, -50.0, 1.0, refused},
        // Voltages in volts: V = sqrt(P R), 20 dB per decade.
        {"to volts", false, PU_Voltage, UMT_None, 50.0, 3.0, 3.0},
        {"to volts from kV", false, PU_Voltage, UMT_k, 50.0, 3.0, 3000.0},
        {"to volts from dBm", false, PU_Voltage, UMT_dbm, 50.0, 30.0, 1.0},
        {"to volts from dB", false, PU_dB, UMT_None, 50.0, 20.0, 10.0},
        {"to volts from no unit", false, PU_None, UMT_None, 50.0, 4.0, 4.0},
        {"from watts", false, PU_Power, UMT_None, 50.0, 2.0, 10.0},
        {"from milliwatts", false, PU_Power, UMT_m, 50.0, 2000.0, 10.0},
        {"from dBm", false, PU_Power, UMT_dbm, 50.0, 0.0, std::sqrt(0.001 * 50.0)},
        {"from dBW", false, PU_PowerLog, UMT_dbw, 50.0, 10.0 * std::log10(2.0), 10.0},
        {"from log power", false, PU_PowerLog, UMT_None, 50.0, 10.0 * std::log10(2.0), 10.0},
        {"from second power code", false, PU_PowerOther, UMT_None, 50.0, 2.0, 10.0},
        {"from second power code in dBm", false, PU_PowerOther, UMT_dbm, 50.0, 0.0, std::sqrt(0.001 * 50.0)},
        {"from current", false, PU_Current, UMT_None, 50.0, 1.0, refused},
        {"from frequency", false, PU_Frequency, UMT_None, 50.0, 1.0, refused},
        {"from watts at no impedance", false, PU_Power, UMT_None, 0.0, 1.0, refused},
        {"from infinite impedance", false, PU_Power, UMT_dbm, INFINITY, 1.0, refused},
    };
    for (const PowerVoltageCase& c : cases) {
        SCOPED_TRACE(c.name);
        KDataConverter converter;
        // Each case uses a fresh converter, so no coefficient carries over from the row before.
        const bool ok = c.toPower ? converter.SetToPower(c.unit, c.mult, c.impedance)
                                  : converter.SetToVoltage(c.unit, c.mult, c.impedance);
        // The setter's result must match the table: true exactly when an expected value is given.
        ASSERT_EQ(ok, !std::isnan(c.expected));
        if (ok) {
            // The tolerance is relative, 1e-12 of the expected value, because the log and
            // square-root paths need not round exactly.
            EXPECT_NEAR(converter.Convert(c.input), c.expected, 1e-12 * std::abs(c.expected));
        }
    }
    // No case, refused or accepted, may raise a host assertion.
    EXPECT_TRUE(zar::host::RecordedAssertions().empty());
}

}  // namespace
