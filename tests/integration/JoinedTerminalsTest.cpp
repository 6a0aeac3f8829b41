// Terminals joined by ideal shorts, and near shorts and near opens, as
// zarsim ac, sp and dc report them: S from the circuit terminated in z0
// wherever Y does not exist or is huge, one source per joined group at DC.
#include <gtest/gtest.h>

#include <complex>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/ZarsimRun.h"

namespace {

using Complex = std::complex<double>;
using zar::test::RunZarsim;

const std::string kProduct = std::string(" --plugins ") + ZAR_BIN_DIR;

// Every complex number printed as re+imj (ac) or "re +imj" (sp), in order.
std::vector<Complex> Numbers(const std::string& text, const std::string& after, std::size_t count) {
    const std::regex number(R"(([-+]?[0-9.]+e[-+][0-9]+) ?([-+][0-9.]+e[-+][0-9]+)j)");
    std::vector<Complex> values;
    const std::string rest = text.substr(text.find(after) + after.size());
    for (auto it = std::sregex_iterator(rest.begin(), rest.end(), number); it != std::sregex_iterator() && values.size() < count; ++it)
        values.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
    return values;
}

TEST(JoinedTerminalsTest, NearShortsAndNearOpensHavePassiveSAgreeingWithSp) {
    const double z0 = 50.0, w = 2 * 3.14159265358979323846 * 1e9;
    const struct {
        const char* element;
        Complex z;  // the series impedance at 1 GHz
    } kCases[] = {
        {"RES R=1p", 1e-12},        {"RES R=1e-18", 1e-18},          {"RES R=3.3e-13", 3.3e-13},
        {"IND L=1e-21", Complex(0, w * 1e-21)}, {"CAP C=1", Complex(0, -1 / (w * 1.0))},
        {"RES R=1e15", 1e15},       {"CAP C=1e-22", Complex(0, -1 / (w * 1e-22))}, {"IND L=1e3", Complex(0, w * 1e3)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.element);
        const auto ac = RunZarsim(std::string("ac ") + c.element + " --freq 1G" + kProduct);
        const auto sp = RunZarsim(std::string("sp ") + c.element + " --ports 1,2 --freq 1G" + kProduct);
        ASSERT_EQ(ac.status, 0) << ac.errors;
        ASSERT_EQ(sp.status, 0) << sp.errors;
        const auto sAc = Numbers(ac.output, "\n  S\n", 4), sSp = Numbers(sp.output, "f = ", 5);
        ASSERT_EQ(sAc.size(), 4u);
        ASSERT_EQ(sSp.size(), 5u);  // the frequency's line has none: S11 S12 S21 S22, then more
        const Complex s21 = 2 * z0 / (c.z + 2 * z0), s11 = c.z / (c.z + 2 * z0);
        for (int k = 0; k < 4; ++k) {
            EXPECT_LE(std::abs(sAc[k]), 1.0) << k;
            EXPECT_LE(std::abs(sAc[k] - sSp[k]), 1e-12) << k << ": " << sAc[k] << " vs " << sSp[k];
            EXPECT_LE(std::abs(sAc[k] - (k == 0 || k == 3 ? s11 : s21)), 1e-9) << k;
        }
    }
}

TEST(JoinedTerminalsTest, JoinedTerminalsAreAnalysedAndNamed) {
    const std::string die = "BB1_DWuq_sym_lossy_RFLDMOS1 --shells-open";
    const struct {
        std::string arguments;
        int status;
        const char* output;  // in standard output
        const char* errors;  // in standard error
    } kCases[] = {
        {"ac " + die + " --freq 0.5G:4G:4", 0, "Y (S): not computed\n  S\n", "shells left open"},
        {"ac " + die + " --freq 1G", 0, "noise waves leaving the ports terminated in z0 (kT0, T0 = 290 K)", ""},
        {"sp " + die + " --ports 1,3 --freq 1G --noise", 0, "terminal 2: open",
         "terminals joined by ideal shorts or sources at DC are biased through one terminal each, the others left "
         "open: 1, 2 (biased at 1)"},
        {"sp " + die + " --ports 1,2 --freq 1G --noise", 0, "Y: not computed (ports joined by ideal shorts)\n  W11 = ", ""},
        // The noise parameters from S and the waves: ports joined by a short
        // leave a shunt noise current alone, best matched by a short.
        {"sp " + die + " --ports 1,2 --freq 1G --noise", 0, "(kT0, noise waves)\n  NFmin = 0.000000 dB  Rn = ", ""},
        {"ac " + die + " --freq 1G --csv /dev/stdout", 0, ",C88_re,C88_im,W11_re,W11_im,", ""},
        {"dc " + die + " --bias 1=1,2=1", 1, "",
         "the circuit is singular at DC: terminals 2 and 1 are joined by ideal shorts or sources inside the element"},
        {"dc DCVS V=1", 0, "terminal 2: open", "1, 2 (biased at 1)"},
        // The external thermal node tied to ambient by 1e-15 K/W inside.
        {"dc Orlek_GNW9A_V03 --shells-open --bias 1=28,2=-2", 0, "terminal 5: open\n  shells left open: 2\nconverged",
         "others left open: 5 with ground (all open)\n"},
        {"sp Orlek_GNW9A_V03 --shells-open --bias 1=28,2=-2 --ports 2,1 --freq 1G --noise", 0, "  NFmin = ",
         "5 with ground (all open)"},
        {"dc Orlek_GNW9A_V03 --shells-open --bias 1=28,2=-2,5=0", 1, "",
         "terminal 5 is joined to ground by ideal shorts or sources inside the element, and a voltage source drives "
         "it; leave it open (--open)"},
        // A controlled source's output carries a copy of the sensed current, no join.
        {"dc CCCS --bias 3=1", 0, "terminal 2: open\n  terminal 3: voltage source 1 V\n  terminal 4: voltage source 0 V",
         "others left open: 1, 2 (biased at 1)\n"},
        {"dc CCVS", 0, "terminal 4: open", "others left open: 1, 2 (biased at 1); 3, 4 (biased at 3)\n"},
        {"dc CCVS --bias 3=1,4=0", 1, "", "singular at DC: terminals 4 and 3 are joined by ideal shorts or sources"},
        // A gyrator's port is a short only while the other port is open.
        {"dc GYR8R --bias 1=1,2=0", 0, "terminal 3: voltage source 0 V\n  terminal 4: voltage source 0 V\nconverged", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.arguments);
        const auto run = RunZarsim(c.arguments + kProduct);
        EXPECT_EQ(run.status, c.status) << run.errors;
        EXPECT_NE(run.output.find(c.output), std::string::npos) << run.output;
        EXPECT_NE(run.errors.find(c.errors), std::string::npos) << run.errors;
    }
}

}  // namespace
