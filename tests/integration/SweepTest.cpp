#include <gtest/gtest.h>

#include "simulator/Sweep.h"

namespace {

using zar::host::Sweep;

TEST(Sweep, ParsesLinearSweepsAndSingleFrequencies) {
    EXPECT_EQ(Sweep::ParseFrequencies("1G:2G:3"), (std::vector<double>{1e9, 1.5e9, 2e9}));
    EXPECT_EQ(Sweep::ParseFrequencies("100MEG"), (std::vector<double>{1e8}));
    EXPECT_EQ(Sweep::ParseFrequencies("1GHz:2GHz:2"), (std::vector<double>{1e9, 2e9}));
    EXPECT_EQ(Sweep::ParseFrequencies("1G:2G:1"), (std::vector<double>{1e9}));
    for (const char* bad : {"1G:2G", "1G:2G:0", "1G:2G:x", "-1:2:3", "1:2:3:4", "1Gx", "Hz"})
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
