/*
 * Tests how frequency text is read into hertz, how a sweep written as START:STOP:N becomes a list
 * of N points that rises strictly from START to STOP, and the exact messages given for sweeps that
 * do not rise. It also tests printing frequencies in engineering form and that the printed text
 * reads back as the same value. Last, it tests the Sweep object's lookup of a frequency by row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "simulator/FrequencyText.h"
#include "simulator/Sweep.h"

namespace {

using zar::host::FrequencyText;
using zar::host::ParseFrequency;
using zar::host::Sweep;

TEST(Sweep, ParsesLinearSweepsAndSingleFrequencies) {
    // N counts both ends, so the step is (2e9 - 1e9) / (3 - 1) = 5e8, which gives 1e9, 1.5e9 and
    // 2e9.
    EXPECT_EQ(Sweep::ParseFrequencies("1G:2G:3"), (std::vector<double>{1e9, 1.5e9, 2e9}));
    EXPECT_EQ(Sweep::ParseFrequencies("100MEG"), (std::vector<double>{1e8}));
    EXPECT_EQ(Sweep::ParseFrequencies("1GHz:2GHz:2"), (std::vector<double>{1e9, 2e9}));
    EXPECT_EQ(Sweep::ParseFrequencies("100MHz:200MHz:2"), (std::vector<double>{1e8, 2e8}));
    // One point with START equal to STOP is taken, while the same frequency with N of 3 is refused
    // further down.
    EXPECT_EQ(Sweep::ParseFrequencies("1G:1G:1"), (std::vector<double>{1e9}));
    // Refused: a missing, zero or non-numeric count, a negative START, a fourth field, trailing
    // letters, and a unit with no number.
    for (const char* bad : {"1G:2G", "1G:2G:0", "1G:2G:x", "-1:2:3", "1:2:3:4", "1Gx", "Hz"})
        EXPECT_THROW(Sweep::ParseFrequencies(bad), std::invalid_argument) << bad;
}

// A bare number takes the simulator's suffixes; with the unit, the prefixes
// of Hz as an RF engineer and a Touchstone option line write them.
TEST(Sweep, ReadsTheSpellingsOfFrequencies) {
    const struct {
        const char* text;
        double hertz;
    } kCases[] = {
        {"100MHz", 1e8}, {"100MHZ", 1e8}, {"100mhz", 1e8}, {"100Mhz", 1e8},  {"1GHz", 1e9},    {"1ghz", 1e9},
        {"1.5GHZ", 1.5e9}, {"2e9Hz", 2e9}, {"1kHz", 1e3},  {"1KHz", 1e3},    {"3THz", 3e12},  {"50Hz", 50},
        {"50hz", 50},    {"0Hz", 0},      {".5GHz", 5e8},  {"1.GHz", 1e9},   {"1G", 1e9},     {"1g", 1e9},
        {"100meg", 1e8}, {"100MEG", 1e8}, {"5m", 5e-3},    {"5M", 5e-3},     {"2k", 2e3},     {"1t", 1e12},
        {"+1e9", 1e9},   {"0", 0},
    };
    for (const auto& c : kCases) {
        // Each spelling must also work as a one-point sweep, so both parsers must agree on
        // suffixes and units.
        EXPECT_EQ(ParseFrequency(c.text), c.hertz) << c.text;
        EXPECT_EQ(Sweep::ParseFrequencies(c.text), (std::vector<double>{c.hertz})) << c.text;
    }
    // "mHz" is millihertz to SI and megahertz to a Touchstone reader.
    for (const char* bad : {"100mHz", "1megHz", "1mGHz", "1kGHz", "1uHz", "1PHz", "GHz", "1 GHz", "1e400Hz",
                            "1e300THz", "-1GHz", "1GHz5", "1Hzz", "nan", "inf", ""})
        EXPECT_THROW(ParseFrequency(bad), std::invalid_argument) << bad;
}

TEST(Sweep, RefusesSweepsThatDoNotRiseWithAMessageThatSaysHowToWriteThem) {
    const struct {
        const char* text;
        const char* message;
    } kCases[] = {
        {"2G:1G:3", "the sweep '2G:1G:3' runs downward; a sweep rises from START to STOP: write '1G:2G:3'"},
        {"1G:1G:3", "the sweep '1G:1G:3' repeats one frequency: write '1G' for that frequency alone, or a STOP "
                    "above START"},
        {"1GHz:1000MHz:2", "the sweep '1GHz:1000MHz:2' repeats one frequency: write '1GHz' for that frequency "
                           "alone, or a STOP above START"},
        {"1G:2G:1", "the sweep '1G:2G:1' has one point and would drop STOP: write '1G' for START alone, or "
                    "'1G:2G:2' for both ends"},
        {"1:1.000000000000001:100", "the sweep '1:1.000000000000001:100' has more points than there are numbers "
                                    "from 1 to 1.000000000000001: use fewer points"},
    };
    // The test fails if parsing returns, and each message is compared character by character, so
    // any change to the wording in Sweep must be matched here.
    for (const auto& c : kCases) {
        try {
            Sweep::ParseFrequencies(c.text);
            ADD_FAILURE() << c.text << " was taken";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(Sweep, EveryFrequencyOfASweepIsAboveTheOneBefore) {
    // A step of about 1e-6 is near the precision of doubles around 2, so this checks that every
    // point still rises strictly and that both ends come out exactly.
    const auto sweep = Sweep::ParseFrequencies("1:2:1000000");
    ASSERT_EQ(sweep.size(), 1000000u);
    EXPECT_EQ(sweep.front(), 1.0);
    EXPECT_EQ(sweep.back(), 2.0);
    for (std::size_t k = 1; k < sweep.size(); ++k) ASSERT_GT(sweep[k], sweep[k - 1]) << k;
}

TEST(Sweep, PrintsFrequenciesInEngineeringForm) {
    const struct {
        double hertz;
        // Outside 1 Hz to THz the text uses an exponent that is a multiple of three, such as
        // 100e306 and 250e-3, and 999999999.99 rounds to 1 GHz.
        const char* text;
    } kCases[] = {
        {0, "0 Hz"},
        {1, "1 Hz"},
        {50, "50 Hz"},
        {1e3, "1 kHz"},
        {1.5e9, "1.5 GHz"},
        {1e8, "100 MHz"},
        {2.5e12, "2.5 THz"},
        {1e15, "1e15 Hz"},
        {1e308, "100e306 Hz"},
        {0.25, "250e-3 Hz"},
        {1e-300, "1e-300 Hz"},
        {999999999.99, "1 GHz"},
        {1234567891.2, "1.234567891 GHz"},
        {std::numeric_limits<double>::infinity(), "inf Hz"},
    };
    // The round trip below removes the space between number and unit, so "1.5 GHz" is parsed as
    // "1.5GHz" and must give back the same double.
    for (const auto& c : kCases) EXPECT_EQ(FrequencyText(c.hertz), c.text) << c.hertz;
    // What is printed reads back as the same frequency.
    for (double f : {1e9, 1.5e9, 2.5e12, 0.25, 123e3})
        EXPECT_EQ(ParseFrequency(FrequencyText(f).erase(FrequencyText(f).find(' '), 1)), f) << f;
}

TEST(Sweep, AnswersPointsAndRefusesOutOfRangeRows) {
    Sweep sweep({1e9, 2e9});
    int n = 0;
    EXPECT_EQ(sweep.GetNumbFreqs(&n), S_OK);
    EXPECT_EQ(n, 2);
    double f = 0;
    // Rows count from zero, so row 1 of this two-point sweep is 2e9, and row 2 is out of range.
    KIndex point{1, 0};
    EXPECT_EQ(sweep.GetFrequency(&point, &f), S_OK);
    EXPECT_EQ(f, 2e9);
    point.row = 2;
    EXPECT_EQ(sweep.GetFrequency(&point, &f), E_INVALIDARG);
}

}  // namespace
