// zarsim's DC operating point where plain Newton used to fail: packages
// that are linear with their shells open (their second iterate balanced
// within round-off, yet the branch currents' and the floating nodes' updates,
// round-off too, kept Newton going), and models that refuse the steps tried
// (the failure names the component and the branch whose value or
// derivative is not finite).
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/ZarsimRun.h"

namespace {

using zar::test::RunZarsim;

// The method and iteration count that dc reports, from its output.
struct Converged {
    std::string method;
    int iterations = -1;
};

Converged ConvergedBy(const std::string& output) {
    std::smatch match;
    if (!std::regex_search(output, match, std::regex("converged: ([a-zA-Z ]+), ([0-9]+) iteration"))) return {};
    return {match[1], std::stoi(match[2])};
}

// Every leaf linear: Newton's first step solves the circuit, the second
// iterate's check accepts it. The first holds its drain branch at 60 V
// beside 75 S (branch currents of 1e-11 A round-off, abstol 1e-12 A); the
// second drives 0.18 A into a terminal that only gmin holds (9e9 V, a
// node voltage known to 1 %).
TEST(OperatingPointConvergenceTest, LinearPackagesAreSolvedByNewtonsFirstStep) {
    for (const std::string arguments :
         {"dc Orlek_TRQ4A_50_V0p6 --bias 4=60 --open 5,7 --shells-open",
          "dc Orlek_TRQ4C_40P_V0p1 --bias 2=4.448,3=8.205,4=2.5961 --ibias 1=0.17686 --open 6 --shells-open"}) {
        const zar::test::ZarsimRun run = RunZarsim(arguments, ZAR_BIN_DIR);
        EXPECT_EQ(run.status, 0) << arguments << "\n" << run.errors;
        const Converged by = ConvergedBy(run.output);
        EXPECT_EQ(by.method, "Newton") << arguments;
        EXPECT_GE(by.iterations, 1) << arguments;
        EXPECT_LE(by.iterations, 3) << arguments;
    }
}

// The failure names the component (its path in the element) and the
// branches of the derivative its model could not give: a step refused on
// the way (the solve then fails) and the first evaluation.
TEST(OperatingPointConvergenceTest, ARefusingModelIsNamedWithItsBranch) {
    struct Case {
        std::string arguments;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"dc Orlek_RFHFET303 TAUTH=1e-6 --bias 2=-5.428,3=0,5=76.75 --ibias 1=-0.00868 --open 4 --shells-open",
         "step(s) refused, the last where component VA:VADaziz(1)/_VADaziz_VA(1) (_VADaziz_VA): the model answered "
         "NaN for d I(Head.NOIGround) / d V(Head.TINTGND)"},
        {"dc Orlek_GNW7A_50_V0p13 SIMULATION_TEMPERATURE=1e-300 --bias 1=28,2=-2 --shells-open",
         "component Orlek_GNW9A_V03(9)/Orlek_RFHFET303(1)/VA:restemp(6)/_restemp_VA(1) (_restemp_VA): the model "
         "answered NaN for d I(Ddires.DtGround) / d V(Ddires.DtGround)"},
    };
    for (const Case& c : cases) {
        const zar::test::ZarsimRun run = RunZarsim(c.arguments, ZAR_BIN_DIR);
        EXPECT_EQ(run.status, 1) << c.arguments;
        EXPECT_NE(run.errors.find(c.error), std::string::npos) << c.arguments << "\n" << run.errors;
    }
}

}  // namespace
