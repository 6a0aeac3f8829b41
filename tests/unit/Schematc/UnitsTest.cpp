/*
 * Tests Units.h: parsing of a unit text paired with a multiplier text, scale factors, which
 * multipliers suit which types, type and multiplier names, and translation between parameter unit
 * codes and unit types, plus PolarToComplex. The fixture's TakeAssertion drains the captured
 * reports and returns the single one as "expression|kind|file", or the count when not exactly one
 * arrived. Each case can thus check both its value and the report it raised. Codes outside the
 * tables are expected to answer fixed fallbacks ("?", 1.0, PU_None, UT_None) and to report.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "Schematc/Units.h"
#include "support/HostCapture.h"

namespace {

class UnitsTest : public zar::test::HostCaptureTest {
protected:
    // The single assertion reported since the last call, as "expression|kind|file".
    static std::string TakeAssertion() {
        // The reports are copied before clearing, so the next case starts with an empty record.
        const auto reports = zar::host::RecordedAssertions();
        zar::host::ClearRecordedAssertions();
        // Answering the count turns a missing or extra report into a readable mismatch in the
        // failure message.
        if (reports.size() != 1) return "reports: " + std::to_string(reports.size());
        return reports[0].expression + "|" + reports[0].kind + "|" + reports[0].sourceFile;
    }
};

struct ParseCase {
    const char* unit;
    const char* mult;
    bool ok;
    UnitType type;
    UnitMultiplier multiplier;
};

TEST_F(UnitsTest, ParsesHeaderUnitTexts) {
    // A multiplier text alone can set the type: "dBm" gives a power level, "Deg" an angle and
    // "mil" an English length. With unit "m", "mil" keeps UT_Length. Lowercase "dbm" and a pair
    // such as "Hz" with "mil" are refused.
    const ParseCase cases[] = {
        {"", "", true, UT_None, UMT_None},
        {"Hz", "G", true, UT_Frequency, UMT_G},
        {"", "dBm", true, UT_PowerLog, UMT_dbm},
        {"dB", "dBW", true, UT_PowerLog, UMT_dbw},
        {"dB", "", true, UT_dB, UMT_None},
        {"", "Deg", true, UT_Angle, UMT_Deg},
        {"", "Rad", true, UT_Angle, UMT_Rad},
        {"", "k", true, UT_None, UMT_k},
        {"", "C", true, UT_Temperature, UMT_DegC},
        {"", "F", true, UT_Temperature, UMT_DegF},  // "F" as a multiplier is Fahrenheit
        {"F", "p", true, UT_Capacitance, UMT_p},    // and as a unit farad
        {"m", "mil", true, UT_Length, UMT_mil},
        {"m", "m", true, UT_Length, UMT_m},         // unit metre, multiplier milli
        {"", "mil", true, UT_LengthEnglish, UMT_mil},
        {"Eng", "k", true, UT_LengthEnglish, UMT_k},  // English lengths take metric multipliers too
        {"Deg", "K", true, UT_Temperature, UMT_DegK},
        {"V", "dBm", true, UT_Voltage, UMT_dbm},
        {"W", "dBW", true, UT_Power, UMT_dbw},
        {"ohm", "", true, UT_None, UMT_None},  // names match exactly: an unknown unit text is ignored
        {"ohm", "k", true, UT_None, UMT_k},
        {"Hz", "mil", false, UT_End, UMT_dbw},
        {"A", "dBm", false, UT_End, UMT_dbw},
        {"Ohm", "x", false, UT_End, UMT_dbw},
        {"", "x", false, UT_End, UMT_dbw},
        {"", "dbm", false, UT_End, UMT_dbw},
        {"Deg", "k", false, UT_End, UMT_dbw},
        {"", "", true, UT_None, UMT_None},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(std::string("(\"") + c.unit + "\", \"" + c.mult + "\")");
        // UT_End and UMT_dbw are not among the success pairs checked for the start values, so the
        // failure cases can prove the outputs were left untouched.
        UnitType type = UT_End;
        UnitMultiplier mult = UMT_dbw;
        ASSERT_EQ(ParseUnitStrings(c.unit, c.mult, type, mult), c.ok);
        if (c.ok) {
            EXPECT_EQ(type, c.type);
            EXPECT_EQ(mult, c.multiplier);
        } else {
            EXPECT_EQ(type, UT_End);  // outputs untouched on failure
            EXPECT_EQ(mult, UMT_dbw);
        }
    }
    // Neither successful nor refused parses raise a report.
    EXPECT_TRUE(zar::host::RecordedAssertions().empty());
}

struct ScaleCase {
    UnitType type;
    UnitMultiplier mult;
    double scale;
    const char* assertion;  // null: none reported
};

TEST_F(UnitsTest, ScalesByMultiplierAndReportsMismatchedPairs) {
    // Degrees scale to radians by pi/180.
    constexpr double kDeg = std::numbers::pi / 180.0;
    // Temperatures and power levels scale by 1.0. A multiplier that does not suit the type raises
    // one CF report naming the allowed range, yet still scales by its own factor: 1000 for k on an
    // English length, 2.54e-5 for mil on a frequency. An unknown type reports PF.
    const ScaleCase cases[] = {
        {UT_Frequency, UMT_G, 1e9, nullptr},
        {UT_Capacitance, UMT_f, 1e-15, nullptr},
        {UT_Capacitance, UMT_p, 1e-12, nullptr},
        {UT_Inductance, UMT_n, 1e-9, nullptr},
        {UT_Time, UMT_u, 1e-6, nullptr},
        {UT_Voltage, UMT_m, 0.001, nullptr},
        {UT_Length, UMT_c, 0.01, nullptr},
        {UT_None, UMT_None, 1.0, nullptr},
        {UT_Resistance, UMT_k, 1000.0, nullptr},
        {UT_Resistance, UMT_M, 1e6, nullptr},
        {UT_Frequency, UMT_T, 1e12, nullptr},
        {UT_Length, UMT_mil, 2.54e-5, nullptr},
        {UT_Length, UMT_in, 0.0254, nullptr},
        {UT_Length, UMT_ft, 0.3048, nullptr},
        {UT_Length, UMT_mile, 1609.344, nullptr},
        {UT_LengthEnglish, UMT_None, 2.54e-5, nullptr},  // plain English lengths are mils
        {UT_LengthEnglish, UMT_ft, 0.3048, nullptr},
        {UT_Temperature, UMT_None, 1.0, nullptr},
        {UT_Temperature, UMT_DegF, 1.0, nullptr},
        {UT_Angle, UMT_None, 1.0, nullptr},
        {UT_Angle, UMT_Rad, 1.0, nullptr},
        {UT_Angle, UMT_Deg, kDeg, nullptr},
        {UT_PowerLog, UMT_None, 1.0, nullptr},
        {UT_PowerLog, UMT_dbm, 1.0, nullptr},
        {UT_String, UMT_k, 1000.0, nullptr},
        {UT_LengthEnglish, UMT_k, 1000.0, "mult >= UMT_mil && mult <= UMT_mile|CF|units"},
        {UT_Temperature, UMT_k, 1.0, "mult >= UMT_DegC && mult <= UMT_DegF|CF|units"},
        {UT_Angle, UMT_DegC, 1.0, "mult >= UMT_Rad && mult <= UMT_Deg|CF|units"},
        {UT_PowerLog, UMT_Rad, 1.0, "mult >= UMT_dbm && mult <= UMT_dbw|CF|units"},
        {UT_Capacitance, UMT_dbm, 1.0, "mult >= UMT_f && mult <= UMT_T|CF|units"},
        {UT_Frequency, UMT_mil, 2.54e-5, "mult >= UMT_f && mult <= UMT_T|CF|units"},
        {static_cast<UnitType>(17), UMT_k, 1000.0, "type > UT_Begin && type < UT_End|PF|units"},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + ", " + std::to_string(c.mult));
        // EXPECT_DOUBLE_EQ allows a few units of rounding, which the pi/180 factor needs.
        EXPECT_DOUBLE_EQ(GetUnitScale(c.type, c.mult), c.scale);
        if (c.assertion) {
            EXPECT_EQ(TakeAssertion(), c.assertion);
        } else {
            EXPECT_TRUE(zar::host::RecordedAssertions().empty());
        }
    }
}

TEST_F(UnitsTest, CodesOutsideTheTablesAreReportedAndNeverIndexed) {
    const int badTypes[] = {-1000, UT_Begin, UT_End, 1000};
    const int badMults[] = {-1000, -1, UMT_dbw + 1, 1000};
    // The loop also covers one type code below UT_Begin and one above UT_End. Every pair with an
    // out-of-table multiplier must scale by 1.0 and be invalid, and the reports it raises are
    // discarded afterwards.
    for (int type = UT_Begin - 1; type <= UT_End + 1; ++type) {
        for (int mult : badMults) {
            const double scale = GetUnitScale(static_cast<UnitType>(type), static_cast<UnitMultiplier>(mult));
            EXPECT_EQ(scale, 1.0) << type << ", " << mult;
            EXPECT_FALSE(IsUnitMultiplierValid(static_cast<UnitType>(type), static_cast<UnitMultiplier>(mult)));
        }
    }
    zar::host::ClearRecordedAssertions();
    // Each bad type names as "?" with one CF report. Its parameter unit is PU_None, with a report
    // whose kind is empty.
    for (int type : badTypes) {
        EXPECT_STREQ(GetUnitTypeName(static_cast<UnitType>(type)), "?");
        EXPECT_EQ(TakeAssertion(), "(type>UT_Begin) && (type<UT_End)|CF|units");
        EXPECT_EQ(UnitTypeToParamUnit(static_cast<UnitType>(type)), PU_None);
        EXPECT_EQ(TakeAssertion(), "Unit not recognized||units");
    }
    for (int mult : badMults) {
        EXPECT_STREQ(GetUnitMultiplierName(static_cast<UnitMultiplier>(mult)), "?");
        EXPECT_EQ(TakeAssertion(), "(mult>=UMT_f) && (mult<=UMT_dbw)|CF|units");
    }
    // Parameter unit codes outside 0 to PU_String map to UT_None and report.
    for (int unit : {-1, PU_String + 1, 1000}) {
        EXPECT_EQ(ParamUnitToUnitType(unit), UT_None);
        EXPECT_EQ(TakeAssertion(), "Unit not recognized||units");
    }
}

struct ValidityCase {
    UnitType type;
    UnitMultiplier mult;
    bool valid;
};

TEST_F(UnitsTest, DecidesWhichMultipliersGoWithWhichTypes) {
    // UT_String takes only UMT_None, and an English length accepts a metric prefix such as u.
    // Power and voltage accept dBm and dBW, while current does not.
    const ValidityCase cases[] = {
        {UT_String, UMT_None, true},     {UT_String, UMT_k, false},      {UT_Angle, UMT_Deg, true},
        {UT_Angle, UMT_Rad, true},       {UT_Angle, UMT_k, false},       {UT_Temperature, UMT_DegC, true},
        {UT_Temperature, UMT_DegK, true}, {UT_Temperature, UMT_m, false}, {UT_PowerLog, UMT_dbm, true},
        {UT_PowerLog, UMT_k, false},     {UT_dB, UMT_dbw, true},         {UT_dB, UMT_Deg, false},
        {UT_Length, UMT_in, true},       {UT_LengthEnglish, UMT_mile, true}, {UT_Time, UMT_ft, false},
        {UT_Power, UMT_dbm, true},       {UT_Voltage, UMT_dbw, true},    {UT_Current, UMT_dbm, false},
        {UT_Frequency, UMT_G, true},     {UT_LengthEnglish, UMT_u, true}, {UT_None, UMT_DegC, false},
        {UT_None, UMT_None, true},       {UT_Resistance, UMT_Rad, false},
    };
    for (const ValidityCase& c : cases)
        EXPECT_EQ(IsUnitMultiplierValid(c.type, c.mult), c.valid) << c.type << ", " << c.mult;
}

TEST_F(UnitsTest, NamesTypesAndMultipliers) {
    // Names indexed by type value. Several types have an empty name.
    const char* const typeNames[] = {"", "Hz", "F", "H", "Ohm", "S", "m", "Eng", "Deg",
                                     "", "s",  "V", "A", "",    "W", "dB", ""};
    for (int t = UT_None; t < UT_End; ++t) EXPECT_STREQ(GetUnitTypeName(static_cast<UnitType>(t)), typeNames[t]);
    // Indexed by multiplier value. The unprefixed UMT_None at position 6 has an empty name.
    const char* const multNames[] = {"f", "p", "n", "u", "m", "c", "", "k", "M", "G", "T",
                                     "mil", "in", "ft", "mi", "C", "K", "F", "Rad", "Deg", "dBm", "dBW"};
    for (int m = UMT_f; m <= UMT_dbw; ++m)
        EXPECT_STREQ(GetUnitMultiplierName(static_cast<UnitMultiplier>(m)), multNames[m]);
    EXPECT_TRUE(zar::host::RecordedAssertions().empty());
}

TEST_F(UnitsTest, TranslatesParameterUnitCodes) {
    // typeOfCode[code] is the unit type expected for each parameter unit code. UT_Power appears
    // twice, for PU_Power and for PU_PowerOther.
    const UnitType typeOfCode[] = {UT_Frequency, UT_Capacitance, UT_Inductance, UT_Resistance, UT_Conductance,
                                   UT_Length, UT_Temperature, UT_Angle, UT_Time, UT_Voltage, UT_Current,
                                   UT_Power, UT_PowerLog, UT_Power, UT_dB, UT_None, UT_String};
    for (int code = 0; code <= PU_String; ++code) {
        EXPECT_EQ(ParamUnitToUnitType(code), typeOfCode[code]) << code;
        // Every code comes back, except the second power code, which comes back as the first.
        EXPECT_EQ(UnitTypeToParamUnit(typeOfCode[code]), code == PU_PowerOther ? PU_Power : code) << code;
    }
    EXPECT_TRUE(zar::host::RecordedAssertions().empty());
    // An English length has no parameter unit code and reports.
    EXPECT_EQ(UnitTypeToParamUnit(UT_LengthEnglish), PU_None);
    EXPECT_EQ(TakeAssertion(), "Unit not recognized||units");
}

TEST_F(UnitsTest, PolarToComplex) {
    // Magnitude 2 at angle pi/2 gives 2i. The real part is compared with a tolerance because
    // cos(pi/2) in double is not exactly 0.
    const KComplex z = PolarToComplex(2.0, std::numbers::pi / 2);
    EXPECT_NEAR(z.re, 0.0, 1e-15);
    EXPECT_DOUBLE_EQ(z.im, 2.0);
    const KComplex w = PolarToComplex(3.0, std::numbers::pi);
    EXPECT_DOUBLE_EQ(w.re, -3.0);
    EXPECT_NEAR(w.im, 0.0, 1e-15);
}

}  // namespace
