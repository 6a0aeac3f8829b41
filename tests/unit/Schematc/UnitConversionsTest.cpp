// Unit labels, multiplier positions, conversions, base units, unit states,
// the unit-text parser and the project's unit settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

#include "Schematc/HostUnits.h"
#include "Schematc/UnitConversions.h"
#include "ZAR_Common/AssertionLog.h"
#include "support/HostCapture.h"

namespace {

// The UnitConversionsTest fixture captures host assertion reports so each test can require none or
// an exact list.
class UnitConversionsTest : public zar::test::HostCaptureTest {};

TEST_F(UnitConversionsTest, ParsesUnitTexts) {
    struct Case {
        const char* text;
        bool askMultiplier;
        bool parses;
        UnitType type;
        UnitMultiplier mult;
        int consumed;  // characters up to the end pointer
    };
    // Leading blanks are skipped and the scan stops before ")", so "  Hz)" consumes 4 characters.
    // "hz", a leading digit, trailing extra letters and an empty text are refused. Without a
    // multiplier pointer, "GHz" fails while plain "Hz" parses.
    const Case cases[] = {
        {"GHz", true, true, UT_Frequency, UMT_G, 3},      {"mm", true, true, UT_Length, UMT_m, 2},
        {"kOhms", true, true, UT_Resistance, UMT_k, 5},   {"dbm", true, true, UT_PowerLog, UMT_dbm, 3},
        {"  Hz)", true, true, UT_Frequency, UMT_None, 4}, {"mil", true, true, UT_Length, UMT_mil, 3},
        {"inches", true, true, UT_Length, UMT_in, 6},     {"C", true, true, UT_Temperature, UMT_DegC, 1},
        {"K", true, true, UT_Temperature, UMT_DegK, 1},   {"deg", true, true, UT_Angle, UMT_Deg, 3},
        {"DBV", true, true, UT_Voltage, UMT_dbw, 3},      {"mhos", true, true, UT_Conductance, UMT_None, 4},
        {"pF", true, true, UT_Capacitance, UMT_p, 2},     {"Hz", false, true, UT_Frequency, UMT_None, 2},
        {"GHz", false, false, UT_None, UMT_None, 0},      {"hz", true, false, UT_None, UMT_None, 0},
        {"3GHz", true, false, UT_None, UMT_None, 0},      {"Megahertzz", true, false, UT_None, UMT_None, 0},
        {"", true, false, UT_None, UMT_None, 0},          {"xHz", true, false, UT_None, UMT_None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const char* end = nullptr;
        // The outputs start at values that differ from what the success cases expect, so an output
        // the parser fails to write is caught.
        UnitType type = UT_String;
        UnitMultiplier mult = UMT_dbw;
        ASSERT_EQ(ParseUnitText(c.text, &end, &type, c.askMultiplier ? &mult : nullptr), c.parses);
        if (!c.parses) continue;
        EXPECT_EQ(type, c.type);
        if (c.askMultiplier) {
            EXPECT_EQ(mult, c.mult);
        }
        // end must point just past the last consumed character.
        EXPECT_EQ(end - c.text, c.consumed);
    }
}

TEST_F(UnitConversionsTest, ConvertsBetweenUnits) {
    struct Case {
        UnitType from;
        UnitMultiplier fromMult;
        UnitType to;
        UnitMultiplier toMult;
        double x;
        bool converts;
        double expected;
    };
    // Worked values: 0 dBm is 10^(0/10) mW = 0.001 W, and 1 W is 30 dBm. dBm to dBW subtracts 30,
    // so 10 dBm is -20 dBW. 0 W is expected to give -100 dBW rather than minus infinity. When a
    // case refuses to convert, out receives x unchanged.
    const Case cases[] = {
        {UT_PowerLog, UMT_dbm, UT_Power, UMT_None, 0, true, 0.001},
        {UT_PowerLog, UMT_dbw, UT_Power, UMT_m, 10, true, 10000},
        {UT_Power, UMT_None, UT_PowerLog, UMT_dbm, 1, true, 30},
        {UT_Power, UMT_m, UT_PowerLog, UMT_dbw, 1, true, -30},
        {UT_Power, UMT_None, UT_PowerLog, UMT_dbw, 0, true, -100},
        {UT_PowerLog, UMT_dbm, UT_PowerLog, UMT_dbw, 10, true, -20},
        {UT_PowerLog, UMT_dbw, UT_PowerLog, UMT_dbm, -20, true, 10},
        // A power level without a multiplier is in dBW.
        {UT_PowerLog, UMT_None, UT_PowerLog, UMT_dbm, 10, true, 40},
        {UT_PowerLog, UMT_dbm, UT_PowerLog, UMT_None, 40, true, 10},
        {UT_PowerLog, UMT_None, UT_Power, UMT_m, 10, true, 10000},
        {UT_Power, UMT_m, UT_PowerLog, UMT_None, 1, true, -30},
        {UT_Temperature, UMT_DegC, UT_Temperature, UMT_DegF, 100, true, 212},
        {UT_Temperature, UMT_DegF, UT_Temperature, UMT_DegK, 212, true, 373.15},
        {UT_Temperature, UMT_DegK, UT_Temperature, UMT_DegC, 300, true, 300 - 273.15},
        {UT_Temperature, UMT_DegC, UT_Temperature, UMT_None, 5, true, 5},
        {UT_Temperature, UMT_None, UT_Temperature, UMT_DegC, 5, false, 5},
        {UT_Frequency, UMT_k, UT_Frequency, UMT_M, 2500, true, 2.5},
        {UT_LengthEnglish, UMT_mil, UT_Length, UMT_None, 1, true, 2.54e-5},
        {UT_Length, UMT_m, UT_LengthEnglish, UMT_in, 25.4, true, 1},
        {UT_Power, UMT_None, UT_Frequency, UMT_None, 1, false, 1},
        {UT_Frequency, UMT_G, UT_Frequency, UMT_None, DBL_MAX, true, DBL_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << "/" << c.fromMult << " -> " << c.to << "/" << c.toMult);
        // out starts at -1, so the refused cases prove out was set to x.
        double out = -1;
        EXPECT_EQ(ConvertUnits(c.from, c.fromMult, c.to, c.toMult, c.x, out), c.converts);
        // The tolerance is relative, but never below an absolute 1e-12. For the DBL_MAX GHz case
        // this means the result must come back as DBL_MAX, not infinity.
        EXPECT_NEAR(out, c.expected, 1e-12 * std::max(1.0, std::fabs(c.expected)));
    }
    EXPECT_TRUE(AssertionExpressions().empty());
}

TEST_F(UnitConversionsTest, EveryOfferedUnitRoundTripsThroughItsBase) {
    // Every type below UT_String and each of its offered positions must map back to the same
    // position. Converting to the base unit and back must return x within a relative 1e-12.
    for (int t = UT_None; t < UT_String; ++t) {
        const UnitType type = static_cast<UnitType>(t);
        for (int position = 0; position < GetMultiplierCount(type); ++position) {
            const UnitMultiplier mult = GetMultiplierCode(type, position);
            SCOPED_TRACE(testing::Message() << GetUnitLabel(type, mult, false));
            EXPECT_EQ(GetMultiplierIndex(type, mult), position);
            const double x = type == UT_PowerLog ? -13.5 : 3.25;
            EXPECT_NEAR(FromBaseUnits(type, mult, ToBaseUnits(type, mult, x)), x, 1e-12 * std::fabs(x));
        }
    }
    // 1 ft is 0.3048 m, 0 C is 273.15 K, and 30 dBm is 0 dBW.
    EXPECT_EQ(ToBaseUnits(UT_LengthEnglish, UMT_ft, 1), 0.3048);
    EXPECT_EQ(ToBaseUnits(UT_Temperature, UMT_DegC, 0), 273.15);
    EXPECT_EQ(ToBaseUnits(UT_PowerLog, UMT_dbm, 30), 0);
    // Multiplier 6 on a power level is the base dBW itself: no shift either way.
    EXPECT_EQ(ToBaseUnits(UT_PowerLog, UMT_None, 10), 10);
    EXPECT_EQ(FromBaseUnits(UT_PowerLog, UMT_None, 10), 10);
    // 2 pF is 2 x 10^-12 F.
    EXPECT_EQ(ToBaseUnits(UT_Capacitance, UMT_p, 2), 2e-12);
    EXPECT_TRUE(AssertionExpressions().empty());
}

TEST_F(UnitConversionsTest, LabelsCountsAndNames) {
    // Capacitance offers six multipliers, and its last position, 5, is the unprefixed UMT_None.
    EXPECT_EQ(GetMultiplierCount(UT_Capacitance), 6);
    EXPECT_EQ(GetMultiplierCount(UT_LengthEnglish), 4);
    EXPECT_EQ(GetMultiplierCount(UT_String), 0);
    EXPECT_EQ(GetMultiplierCode(UT_Capacitance, 5), UMT_None);
    EXPECT_EQ(GetMultiplierCode(UT_Temperature, 2), UMT_DegF);
    EXPECT_STREQ(GetUnitLabel(UT_Frequency, UMT_G, false), "GHz");
    // With the dB flag set, the voltage label is "dB" whatever the multiplier.
    EXPECT_STREQ(GetUnitLabel(UT_Voltage, UMT_m, true), "dB");
    EXPECT_STREQ(GetUnitLabel(UT_Voltage, UMT_m, false), "mV");
    // An unprefixed temperature is labelled as kelvin.
    EXPECT_STREQ(GetUnitLabel(UT_Temperature, UMT_None, false), "DegK");
    EXPECT_STREQ(GetUnitLabelAt(UT_Resistance, 6), "kOhm");
    EXPECT_STREQ(GetUnitKindName(7), "length");
    EXPECT_STREQ(GetUnitKindName(13), "power in dB");
    EXPECT_STREQ(GetParamUnitTypeName(PU_Frequency), "Hz");
    UnitType base = UT_None;
    int mult = 0;
    // An English length has metric length as its base, reported with multiplier -1. An angle's
    // base multiplier is radians.
    GetBaseUnit(UT_LengthEnglish, base, mult);
    EXPECT_EQ(base, UT_Length);
    EXPECT_EQ(mult, -1);
    GetBaseUnit(UT_Angle, base, mult);
    EXPECT_EQ(mult, UMT_Rad);
    EXPECT_TRUE(AssertionExpressions().empty());
}

TEST_F(UnitConversionsTest, LookupsOutsideTheTablesAnswerTheirFallback) {
    // Positions past the table or negative answer UMT_None, and an unknown multiplier answers
    // position 0.
    EXPECT_EQ(GetMultiplierCode(UT_Frequency, 11), UMT_None);
    EXPECT_EQ(GetMultiplierCode(UT_Frequency, 5), UMT_None);
    EXPECT_EQ(GetMultiplierCode(UT_Frequency, -1), UMT_None);
    EXPECT_EQ(GetMultiplierIndex(UT_Capacitance, UMT_c), 0);
    EXPECT_EQ(GetMultiplierIndex(UT_Frequency, static_cast<UnitMultiplier>(40)), 0);
    EXPECT_EQ(GetMultiplierCount(static_cast<UnitType>(40)), 0);
    EXPECT_STREQ(GetUnitLabel(static_cast<UnitType>(-5), UMT_None, false), "");
    EXPECT_STREQ(GetUnitLabel(UT_Frequency, static_cast<UnitMultiplier>(-3), false), "");
    EXPECT_STREQ(GetUnitKindName(99), "scalar");
    UnitState a, b;
    EXPECT_FALSE(IsSameUnitForType(static_cast<UnitType>(17), a, b));
    // The expected list holds the reports these lookups raise, compared in call order.
    EXPECT_EQ(AssertionExpressions(),
              (std::vector<std::string>{"index <= UMT_T", "Index Out of Range", "Index Out of Range", "legal>0",
                                        "legal>0", "type > UT_Begin && type < UT_End",
                                        "type > UT_Begin && type < UT_End", "Unit not recognized",
                                        "type > UT_Begin && type < UT_End"}));
}

TEST_F(UnitConversionsTest, UnitStatesCompareByType) {
    // Default-constructed states are equal.
    UnitState a, b;
    EXPECT_TRUE(IsSameUnitState(a, b));
    // Changing only the frequency position makes the states and the frequency comparison differ,
    // while capacitance still compares equal.
    b.positions[UT_Frequency] = 3;
    EXPECT_FALSE(IsSameUnitState(a, b));
    EXPECT_FALSE(IsSameUnitForType(UT_Frequency, a, b));
    EXPECT_TRUE(IsSameUnitForType(UT_Capacitance, a, b));
    // Metric lengths: the metric positions decide while the flag is set.
    a.metricLength = b.metricLength = 1;
    b.positions[UT_LengthEnglish] = 2;
    EXPECT_TRUE(IsSameUnitForType(UT_Length, a, b));
    // With the flags cleared, the differing English position decides, so the states differ.
    a.metricLength = b.metricLength = 0;
    EXPECT_FALSE(IsSameUnitForType(UT_Length, a, b));
    // Different flags alone are enough to make Length differ.
    b.metricLength = 1;
    EXPECT_FALSE(IsSameUnitForType(UT_Length, a, b));
    // UT_String is expected to compare equal here even though the states differ elsewhere.
    EXPECT_TRUE(IsSameUnitForType(UT_String, a, b));
}

TEST_F(UnitConversionsTest, HostUnitsFollowTheProjectSettings) {
    EXPECT_EQ(GetHostMultiplier(UT_Frequency), UMT_None);
    // Setting the project's frequency multiplier to GHz gives position 3 and scale 1e9, so 2 GHz
    // converts to 2e9 Hz and back.
    ASSERT_TRUE(zar::host::SetProjectUnitMultiplier(UT_Frequency, UMT_G));
    EXPECT_EQ(GetHostMultiplier(UT_Frequency), UMT_G);
    EXPECT_EQ(GetHostMultiplierIndex(UT_Frequency), 3);
    EXPECT_EQ(GetHostUnitScale(UT_Frequency), 1e9);
    EXPECT_STREQ(GetHostUnitLabel(UT_Frequency, false), "GHz");
    EXPECT_EQ(ToBaseFromHostUnits(UT_Frequency, 2), 2e9);
    EXPECT_EQ(FromBaseToHostUnits(UT_Frequency, 2e9), 2);
    // -1 clears the setting, and the multiplier returns to UMT_None.
    zar::host::SetProjectUnitMultiplier(UT_Frequency, -1);
    EXPECT_EQ(GetHostMultiplier(UT_Frequency), UMT_None);
    // Power levels of a project without a setting are in dBW, the base.
    EXPECT_EQ(GetHostMultiplier(UT_PowerLog), UMT_None);
    EXPECT_EQ(ToBaseFromHostUnits(UT_PowerLog, 10), 10);
    EXPECT_EQ(FromBaseToHostUnits(UT_PowerLog, 10), 10);
    EXPECT_TRUE(AssertionExpressions().empty());
    EXPECT_NE(GetHostUnitSettings(), nullptr);
}

}  // namespace
