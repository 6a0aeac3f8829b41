// The constraint check of the aggregate elements: the forms of constraint
// text, the 0.1 % tolerance of positive bounds, exact tests of the others,
// values that are not numbers, and the message of the first failing bound.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

#include "Simulate/KConstraintChecker.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The message Check throws, or "" when the value passes.
std::string Message(std::u16string_view constraint, double value) {
    try {
        KConstraintChecker::Check(constraint, value);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "";
}

struct Case {
    const char16_t* constraint;
    double value;
    const char* failedBound;  // "" when the value passes
};

TEST(ConstraintChecker, TestsEveryBoundOfATextWithItsTolerance) {
    const Case cases[] = {
        // Strict bounds and bounds of zero are exact.
        {u"RO>0.000000e+000", 1e-300, ""},
        {u"RO>0.000000e+000", 0.0, "RO>0.000000e+000"},
        {u"RO>=0.000000e+000", 0.0, ""},
        {u"RO>=0.000000e+000", -1e-300, "RO>=0.000000e+000"},
        {u"MULT>0.000000e+000", 0.0, "MULT>0.000000e+000"},
        // A positive lower bound passes from 0.999 b.
        {u"MULT>=1.000000e+000", 0.9995, ""},
        {u"MULT>=1.000000e+000", 0.999, ""},
        {u"MULT>=1.000000e+000", 0.998, "MULT>=1.000000e+000"},
        {u"IHC>=1.000000e-003", 0.001, ""},
        {u"IHC>=1.000000e-003", 0.000999, ""},
        {u"IHC>=1.000000e-003", 0.000998, "IHC>=1.000000e-003"},
        {u"TOX>=1.000000e-010", 9.99e-11, ""},
        {u"EPSOX>=8.850000e-012", 8.84115e-12, ""},
        {u"NOV>=1.000000e+020", 9.995e19, ""},
        // A negative lower bound is exact, written in brackets.
        {u"TRJ>=-(2.730000e+002)", -273.0, ""},
        {u"TRJ>=-(2.730000e+002)", -273.5, "TRJ>=-(2.730000e+002)"},
        {u"TR>=-(2.731500e+002)", -273.15, ""},
        {u"TR>=-(2.731500e+002)", -273.16, "TR>=-(2.731500e+002)"},
        // Ranges: lower bound before upper, each with its own text; an
        // integer bound as written.
        {u"-(2.730000e+002)<=TR<=1000", 1000.5, ""},
        {u"-(2.730000e+002)<=TR<=1000", 1001.0, ""},
        {u"-(2.730000e+002)<=TR<=1000", 1001.5, "TR<=1000"},
        {u"-(2.730000e+002)<=TR<=1000", -273.001, "TR>=-(2.730000e+002)"},
        {u"0.000000e+000<=SWET<=1.000000e+000", 1.0005, ""},
        {u"0.000000e+000<=SWET<=1.000000e+000", 1.002, "SWET<=1.000000e+000"},
        {u"0.000000e+000<=SWET<=1.000000e+000", -1e-12, "SWET>=0.000000e+000"},
        {u"0.000000e+000<=SWRTHVAR<=1.000000e+000", 1.0008, ""},
        {u"-(1.000000e+000)<=TYPE<=1.000000e+000", 1.0005, ""},
        {u"-(1.000000e+000)<=TYPE<=1.000000e+000", -1.0005, "TYPE>=-(1.000000e+000)"},
        {u"0.000000e+000<=SWJUNCAP<=3.000000e+000", 3.003, ""},
        {u"1.000000e-003<=IFR<=3", 3.002, ""},
        {u"1.000000e+020<=NOV<=1.000000e+027", 1.001e27, ""},
        // A strict lower bound of a range.
        {u"0.000000e+000<IMAX<=1000", 0.0, "IMAX>0.000000e+000"},
        {u"0.000000e+000<IMAX<=1000", 1000.5, ""},
        {u"0.000000e+000<IMAX<=1000", 1002.0, "IMAX<=1000"},
        {u"ISMAX>0", 0.0, "ISMAX>0"},
        {u"M>=0", -0.5, "M>=0"},
        {u"X<2", 2.0, "X<2"},
        {u"X<2", 1.5, ""},
        // Not a number fails every bound, the first in order; infinities compare.
        {u"RO>0.000000e+000", kNaN, "RO>0.000000e+000"},
        {u"RO>=0.000000e+000", kNaN, "RO>=0.000000e+000"},
        {u"0.000000e+000<=SWET<=1.000000e+000", kNaN, "SWET>=0.000000e+000"},
        {u"X<2", kNaN, "X<2"},
        {u"-(2.730000e+002)<=TR<=1000", kInf, "TR<=1000"},
        {u"DTA>=-(2.730000e+002)", kInf, ""},
    };
    for (const Case& c : cases) {
        const std::string expected =
            *c.failedBound ? std::string("Parameter violates model constraint ") + c.failedBound : std::string();
        EXPECT_EQ(Message(c.constraint, c.value), expected)
            << std::string(c.constraint, c.constraint + std::char_traits<char16_t>::length(c.constraint)) << " "
            << c.value;
    }
}

TEST(ConstraintChecker, RefusesTextsThatAreNoConstraint) {
    for (const char16_t* text : {u"", u"RO", u"RO=1", u"RO>", u"RO>abc", u"1<RO", u"1>=RO<=2", u"1<=RO>=2",
                                 u"0<=RO<=", u"-(1<=RO", u"RO>\u00e91"})
        EXPECT_THROW(KConstraintChecker::Check(text, 1.0), std::logic_error)
            << std::string(text, text + std::char_traits<char16_t>::length(text));
}

TEST(ConstraintChecker, FindsTheConstraintAfterTheDescriptionsLineFeed) {
    const KParamDef rows[] = {
        KParamDef(u"ID", IKParamDef::ElementName, 16, 0, u"X", u"Element ID"),
        KParamDef(u"C", IKParamDef::Real, 15, 0, u"1.000000e-018", u"Description\nC>=0.000000e+000"),
        KParamDef(u"STRO", IKParamDef::Real, 15, 0, u"0", u"Description"),
        KParamDef(u"MULT", IKParamDef::Real, 15, 0, u"1", u"Description\nMULT>0.000000e+000"),
    };
    EXPECT_EQ(KConstraintChecker::ConstraintOf(rows[1]), u"C>=0.000000e+000");
    EXPECT_TRUE(KConstraintChecker::ConstraintOf(rows[0]).empty());
    EXPECT_TRUE(KConstraintChecker::ConstraintOf(rows[2]).empty());

    // Rows in table order: the first failing bound is reported, rows
    // without a constraint take any value.
    const double passing[] = {kNaN, 0.0, kNaN, 0.5};
    EXPECT_NO_THROW(KConstraintChecker::CheckRows(rows, passing, 4));
    const double bothWrong[] = {0.0, -1e-15, 0.0, 0.0};
    try {
        KConstraintChecker::CheckRows(rows, bothWrong, 4);
        ADD_FAILURE() << "no constraint failed";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Parameter violates model constraint C>=0.000000e+000");
    }
}

TEST(ConstraintChecker, MessageIsCutTo255Characters) {
    const std::u16string name(300, u'N');
    const std::string message = Message(name + u">0", 0.0);
    ASSERT_EQ(message.size(), 255u);
    EXPECT_EQ(message, ("Parameter violates model constraint " + std::string(300, 'N')).substr(0, 255));
}

}  // namespace
