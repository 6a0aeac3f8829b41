// The ngspice reference itself, checked on a network with a closed form, so
// that the tests that compare against it stand on something verified.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <stdexcept>
#include <string>

#include "support/NgspiceAc.h"
#include "support/TempFolder.h"

namespace {

TEST(NgspiceReference, ImpedanceOfATNetworkMatchesItsClosedForm) {
    if (!zar::test::NgspiceAvailable()) GTEST_SKIP() << "ngspice is not installed";
    // Series R1 from port 1 to node 3, R2 from port 2 to node 3, C from node 3 to ground.
    const double r1 = 50, r2 = 20, c = 1e-12;
    const auto sweep = zar::test::NgspiceImpedance("R1 1 3 50\nR2 2 3 20\nC1 3 0 1p", 2, 1e8, 1e9, 4);
    ASSERT_EQ(sweep.impedance.size(), 4u);
    for (std::size_t k = 0; k < sweep.frequencies.size(); ++k) {
        const std::complex<double> zc = 1.0 / std::complex<double>(0, 2 * std::numbers::pi * sweep.frequencies[k] * c);
        const auto& z = sweep.impedance[k];
        EXPECT_NEAR(std::abs(z(0, 0) - (r1 + zc)), 0.0, 1e-9 * std::abs(zc));
        EXPECT_NEAR(std::abs(z(1, 1) - (r2 + zc)), 0.0, 1e-9 * std::abs(zc));
        EXPECT_NEAR(std::abs(z(0, 1) - zc), 0.0, 1e-9 * std::abs(zc));
        EXPECT_NEAR(std::abs(z(1, 0) - zc), 0.0, 1e-9 * std::abs(zc));
    }
}

// A deck ngspice refuses: its own words in the message, no files left.
TEST(NgspiceReference, AFailedRunSaysWhyAndLeavesNothingBehind) {
    if (!zar::test::NgspiceAvailable()) GTEST_SKIP() << "ngspice is not installed";
    const zar::test::TempFolder temp;
    const char* saved = std::getenv("TMPDIR");
    const std::string savedValue = saved ? saved : "";
    ::setenv("TMPDIR", temp.Path().c_str(), 1);
    std::string message;
    try {
        zar::test::NgspiceImpedance("X1 1 0 NO_SUCH_SUBCKT", 1, 1e8, 1e9, 2);
    } catch (const std::runtime_error& error) {
        message = error.what();
    }
    if (saved)
        ::setenv("TMPDIR", savedValue.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_NE(message.find("ngspice gave 0 of 2 data rows; its output:\n"), std::string::npos) << message;
    EXPECT_NE(message.find("unknown subckt"), std::string::npos) << message;
    EXPECT_TRUE(std::filesystem::is_empty(temp.Path()));
}

}  // namespace
