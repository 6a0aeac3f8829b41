/*
 * Three parsers are checked against tables of cases, each test looping over its own table.
 * ParseEngineeringNumber turns text with a scale suffix into an optional double.
 * ParseParameterValue reads text by a row type into a ParameterValue, or throws ParameterError
 * naming the parameter. EvaluateExpression reduces a default expression to a number through a name
 * lookup, and throws ExpressionError on bad syntax.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "simulator/ExpressionEvaluator.h"
#include "simulator/ParameterValueParser.h"
#include "sdk/IKParamDef.h"

namespace {

using namespace zar::host;

// A suffix scales the whole number before it, exponent included: 1e3k is 1e3 times 1e3. Case does
// not matter and outer spaces drop, but a space inside (1 k) is refused. Since m is milli and meg
// is mega, 1mm is refused.
TEST(ParameterSettingsTest, NumbersTakeEngineeringSuffixes) {
    const struct {
        const char* text;
        double value;
    } kCases[] = {
        {"1", 1},          {"-2e-3", -2e-3}, {"+1.5", 1.5},     {".5", 0.5},     {"3.", 3},
        {"5f", 5e-15},     {"2.2p", 2.2e-12}, {"4n", 4e-9},     {"7u", 7e-6},    {"3m", 3e-3},
        {"10k", 1e4},      {"1meg", 1e6},     {"1MEG", 1e6},    {"3G", 3e9},     {"2t", 2e12},
        {"1e3k", 1e6},     {" 6K ", 6e3},     {"2.5E+2", 250},
        // Below the doubles: the nearest one, as the Touchstone reader takes it.
        {"1e-330", 0},     {"-1e-400", 0},    {"2e-324", 0},    {"3e-324", 4.9406564584124654e-324},
        {"1e-310", 1e-310},
    };
    // Values below the smallest double round to the nearest one. Its smallest subnormal is about
    // 4.94e-324, so 2e-324, under half of it, gives 0, while 3e-324 gives that subnormal. Overflow
    // such as 1e999 is refused instead.
    for (const auto& c : kCases) {
        const auto value = ParseEngineeringNumber(c.text);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*value, c.value) << c.text;
    }
    for (const char* text : {"", "k", "1x", "1e", "abc", "1..2", "inf", "nan", "1e999", "0x10", "1 k", "--1", "1mm"})
        EXPECT_FALSE(ParseEngineeringNumber(text).has_value()) << text;
}

// The value of a row as its type reads it, or the message of a refusal.
TEST(ParameterSettingsTest, ValuesSuitTheirRowType) {
    // Integer and Enumeration values come back as reals too.
    const auto reals = [](std::vector<double> v) { return ParameterValue(std::move(v)); };
    // Where error is set, the value is left empty and only a substring of the message is looked
    // for. Semicolons split sweep points except for String and FileName, and a lone number given
    // to Complex is its real part.
    const struct {
        int type;
        const char* text;
        ParameterValue value;
        const char* error;  // part of the message, or null
    } kCases[] = {
        {IKParamDef::Real, "2p", reals({2e-12}), nullptr},
        {IKParamDef::Real, "1;2k;3meg", reals({1, 2e3, 3e6}), nullptr},
        {IKParamDef::RealVector, "1;2", reals({1, 2}), nullptr},
        {IKParamDef::Integer, "1k", reals({1000}), nullptr},
        {IKParamDef::Integer, "-2147483648", reals({-2147483648.0}), nullptr},
        {IKParamDef::Enumeration, "3;4", reals({3, 4}), nullptr},
        {IKParamDef::Complex, "1,-2m", std::vector<KComplex>{{1, -2e-3}}, nullptr},
        {IKParamDef::Complex, "5;1,1", std::vector<KComplex>{{5, 0}, {1, 1}}, nullptr},
        {IKParamDef::String, "a=b;c", std::u16string(u"a=b;c"), nullptr},
        {IKParamDef::FileName, "/data/x.s2p", std::u16string(u"/data/x.s2p"), nullptr},
        {IKParamDef::Real, "2x", {}, "parameter P: '2x' is not a number"},
        {IKParamDef::Real, "1;;2", {}, "'' is not a number"},
        {IKParamDef::Real, "1,2", {}, "parameter P is not complex; '1,2' is a complex value"},
        {IKParamDef::Integer, "1.5", {}, "parameter P must be an integer, not '1.5'"},
        {IKParamDef::Integer, "3g", {}, "must be an integer"},
        {IKParamDef::Complex, "1,2,3", {}, "'1,2,3' is not a complex value (re,im)"},
        {IKParamDef::DataModel, "1", {}, "parameter P holds a data model and takes no value"},
    };
    for (const auto& c : kCases) {
        if (c.error) {
            try {
                // P is the name that every refusal message quotes.
                ParseParameterValue("P", c.type, c.text);
                ADD_FAILURE() << c.text << " was accepted";
            } catch (const ParameterError& error) {
                EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
            }
        } else {
            EXPECT_EQ(ParseParameterValue("P", c.type, c.text), c.value) << c.text;
        }
    }
}

// Only two names are known; any other throws ParameterError, which must leave EvaluateExpression
// with that same type.
TEST(ParameterSettingsTest, DefaultExpressionsEvaluateInTheSimulatorsSyntax) {
    const auto lookup = [](std::string_view name) -> double {
        if (name == "type") return 1;
        if (name == "_TEMP") return 300.15;
        throw ParameterError("unknown name " + std::string(name));
    };
    const struct {
        const char* text;
        double value;
    } kCases[] = {
        {"1.000000e+000", 1},
        {"-(1.000000e+000)", -1},
        {"-(2.731500e+002)", -273.15},
        {"303", 303},
        {"_TEMP", 300.15},
        {"(((type == 1)) ? 5.000000e-003 : 5.000000e-001)", 5e-3},
        {"(((type == 2)) ? 5.000000e-003 : 5.000000e-001)", 5e-1},
        {"1 + 2 * 3 - 4 / 2", 5},
        {"type != 1 || 2 >= 3", 0},
        {"type < 2 && 1 <= 1", 1},
        {"type > 0 ? type > 1 ? 10 : 20 : 30", 20},
    };
    // * and / bind tighter than + and -, so 1 + 2 * 3 - 4 / 2 is 1 + 6 - 2 = 5. Comparisons give 1
    // or 0. With type 1 the nested ternary takes its outer branch, and there 1 > 1 fails, giving
    // 20.
    for (const auto& c : kCases) EXPECT_DOUBLE_EQ(EvaluateExpression(c.text, lookup), c.value) << c.text;
    // Syntax faults, an empty text and a bare exponent among them, throw ExpressionError.
    for (const char* bad : {"", "1 +", "(1", "1 2", "type ? 1", "*3", "1e"})
        EXPECT_THROW(EvaluateExpression(bad, lookup), ExpressionError) << bad;
    EXPECT_THROW(EvaluateExpression("other + 1", lookup), ParameterError);
}

}  // namespace
