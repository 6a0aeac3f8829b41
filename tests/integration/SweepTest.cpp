#include <gtest/gtest.h>

#include "simulator/Sweep.h"

namespace {

using zar::host::ParseEngineeringNumber;
using zar::host::Sweep;

TEST(EngineeringNumbers, ParseWithSuffixesAndUnits) {
    const std::pair<const char*, double> cases[] = {
        {"50", 50},        {"1.5k", 1.5e3}, {"2MEG", 2e6},   {"3m", 3e-3},   {"1GHz", 1e9}, {"4.7p", 4.7e-12},
        {"10f", 10e-15},   {"-2u", -2e-6},  {"1e3", 1e3},    {"7n", 7e-9},   {"1T", 1e12},  {"5Hz", 5},
    };
    for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(ParseEngineeringNumber(text), value) << text;
    for (const char* bad : {"", "abc", "1.5.2", "1k2", "1e999"})
        EXPECT_THROW(ParseEngineeringNumber(bad), std::invalid_argument) << bad;
}

TEST(Sweep, ParsesLinearSweepsAndSingleFrequencies) {
    EXPECT_EQ(Sweep::ParseFrequencies("1G:2G:3"), (std::vector<double>{1e9, 1.5e9, 2e9}));
    EXPECT_EQ(Sweep::ParseFrequencies("100MEG"), (std::vector<double>{1e8}));
    EXPECT_EQ(Sweep::ParseFrequencies("1G:2G:1"), (std::vector<double>{1e9}));
    for (const char* bad : {"1G:2G", "1G:2G:0", "1G:2G:x", "-1:2:3", "1:2:3:4"})
        EXPECT_THROW(Sweep::ParseFrequencies(bad), std::invalid_argument) << bad;
}

TEST(Sweep, AnswersPointsAndRefusesOutOfRangeRows) {
    Sweep sweep({1e9, 2e9});
    int n = 0;
    EXPECT_EQ(sweep.GetNumbFreqs(&n), S_OK);
    EXPECT_EQ(n, 2);
    double f = 0;
    KIndex point{1, 0};
    EXPECT_EQ(sweep.GetFrequency(&point, &f), S_OK);
    EXPECT_EQ(f, 2e9);
    point.row = 2;
    EXPECT_EQ(sweep.GetFrequency(&point, &f), E_INVALIDARG);
}

}  // namespace
