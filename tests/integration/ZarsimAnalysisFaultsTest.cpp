// zarsim's analyses where they used to fail: an element whose node count is
// set per instance placed on its own, a two-port that does not transmit,
// S parameters at the ends of the scales of R and z0, circuits that have no
// solution, values an aggregate computed that its components cannot take,
// sp where dc ties nodes by gmin, notes on what holds a terminal, and
// noise figures that are not finite. Each case failed before its mend.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <Eigen/Dense>

#include "support/SpOutput.h"
#include "support/TempFolder.h"
#include "support/ZarsimRun.h"

namespace {

using zar::test::RunZarsim;
using zar::test::TempFolder;
using zar::test::ZarsimRun;
using Complex = std::complex<double>;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The Touchstone files of the N-port cases: S11 = 0.1 (one port), and 0.1
// on the diagonal of three ports.
struct NPortFiles {
    TempFolder folder{"zar_nport_faults"};
    std::string one = folder.Path("t1.s1p");
    std::string three = folder.Path("t3.s3p");
    NPortFiles() {
        std::ofstream(one) << "# GHZ S RI R 50\n1 0.1 0\n";
        std::ofstream(three) << "# GHZ S RI R 50\n1 0.1 0 0 0 0 0\n 0 0 0.1 0 0 0\n 0 0 0 0 0.1 0\n";
    }
};

struct CliCase {
    std::string arguments;
    int status;
    std::string error;    // text standard error holds; "" for nothing in particular
    std::string printed;  // text standard output holds; "" for nothing in particular
    std::string absent;   // text standard output does not hold; "" for none
};

void ExpectCases(const std::vector<CliCase>& cases) {
    for (const CliCase& c : cases) {
        const ZarsimRun run = RunZarsim(c.arguments, ZAR_BIN_DIR);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.errors;
        EXPECT_NE(run.errors.find(c.error), std::string::npos) << c.arguments << "\n" << run.errors;
        EXPECT_NE(run.output.find(c.printed), std::string::npos) << c.arguments << "\n" << run.output;
        if (!c.absent.empty()) {
            EXPECT_EQ(run.output.find(c.absent), std::string::npos) << c.arguments;
        }
    }
}

TEST(ZarsimAnalysisFaultsTest, AnAnalysisPlacesAPerInstanceNodeCountOnTheNodesItHas) {
    const NPortFiles files;
    const std::string three = "NPORT_F N=3 FILE=" + files.three, one = "NPORT_F N=1 FILE=" + files.one;
    ExpectCases({
        {"sp " + three + " --ports 1 --freq 1G", 0, "", "S11 =  1.000000000e-01 +0.000000000e+00j", ""},
        {"sp " + three + " --ports 3,1 --freq 1G", 0, "", "S22 =  1.000000000e-01", ""},
        {"dc " + three + " --bias 1=1", 0, "", "terminal 4    0.000000000e+00", "terminal 5"},
        {"dc " + one + " --bias 1=1", 0, "", "terminal 2    0.000000000e+00", "terminal 3"},
        {"sp " + one + " --ports 1 --freq 1G", 0, "", "S11 =  1.000000000e-01", ""},
        {"ac " + three + " --freq 1G", 0, "", "NPORT_F: 4 port(s)", ""},
        {"sp " + three + " --ports 5 --freq 1G", 2, "port terminal 5 does not exist: the element has 4 terminal(s)", "",
         ""},
    });
}

TEST(ZarsimAnalysisFaultsTest, ATwoPortThatDoesNotTransmitHasNoNoiseFigures) {
    const TempFolder folder("zar_no_transmission");
    const std::string file = folder.Path("out.s2p");
    ExpectCases({{"sp Orlek_TRQ4CL_40P_A1 --shells-open --bias 1=28,2=2 --ports 2,1 --freq 0.5G:6G:3 --noise "
                  "--touchstone " +
                      file,
                  0, "", "noise parameters: the two-port does not transmit", "NFmin"}});
    // Three S lines and no noise block.
    std::istringstream lines(ReadFile(file));
    int data = 0;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] != '!' && line[0] != '#') ++data;
    EXPECT_EQ(data, 3) << ReadFile(file);
}

// S of one ac or sp run: from the CSV of ac or the Touchstone file of sp.
Eigen::MatrixXcd AcScattering(const std::string& arguments, const TempFolder& folder) {
    const std::string csv = folder.Path("s.csv");
    const ZarsimRun run = RunZarsim("ac " + arguments + " --csv " + csv, ZAR_BIN_DIR);
    EXPECT_EQ(run.status, 0) << arguments << "\n" << run.errors;
    std::istringstream text(ReadFile(csv));
    std::string header, values;
    std::getline(text, header);
    std::getline(text, values);
    std::map<std::string, double> row;
    std::istringstream names(header), numbers(values);
    for (std::string name, number; std::getline(names, name, ',') && std::getline(numbers, number, ',');)
        row[name] = number.empty() ? NAN : std::stod(number);
    int n = 0;
    while (row.count("S" + std::to_string(n + 1) + std::to_string(n + 1) + "_re")) ++n;
    Eigen::MatrixXcd s(n, n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            const std::string name = "S" + std::to_string(i) + std::to_string(j);
            s(i - 1, j - 1) = {row[name + "_re"], row[name + "_im"]};
        }
    return s;
}

// S of sp with ports 1..n, from its Touchstone file: after the frequency,
// S row by row (a two-port's: S11 S21 S12 S22).
Eigen::MatrixXcd SpScattering(const std::string& arguments, int n, const TempFolder& folder) {
    const std::string file = folder.Path("s.s" + std::to_string(n) + "p");
    std::string ports;
    for (int p = 1; p <= n; ++p) ports += (p > 1 ? "," : "") + std::to_string(p);
    const ZarsimRun run = RunZarsim("sp " + arguments + " --ports " + ports + " --touchstone " + file, ZAR_BIN_DIR);
    EXPECT_EQ(run.status, 0) << arguments << "\n" << run.errors;
    std::istringstream lines(ReadFile(file));
    std::vector<double> numbers;
    for (std::string line; std::getline(lines, line) && numbers.size() < std::size_t(2 * n * n + 1);) {
        if (line.empty() || line[0] == '!' || line[0] == '#') continue;
        std::istringstream words(line);
        for (double x = 0.0; words >> x;) numbers.push_back(x);
    }
    Eigen::MatrixXcd s = Eigen::MatrixXcd::Zero(n, n);
    if (numbers.size() < std::size_t(2 * n * n + 1)) return s;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const std::size_t k = 1 + 2 * std::size_t(i * n + j);
            s(i, j) = {numbers[k], numbers[k + 1]};
        }
    return n == 2 ? Eigen::MatrixXcd(s.transpose()) : s;
}

// S within round-off of the closed form of a series R between two ports,
// r = R / z0: S11 = r / (r + 2), S21 = 2 / (r + 2); the same from ac and sp.
TEST(ZarsimAnalysisFaultsTest, ScatteringStaysAccurateAtTheEndsOfTheScales) {
    const TempFolder folder("zar_scales");
    for (const auto& [resistance, z0] : {std::pair{50.0, 1e12}, std::pair{1e-20, 50.0}, std::pair{1e-30, 1e-12},
                                         std::pair{1e30, 1e12}, std::pair{1e-30, 1e12}, std::pair{1e30, 1e-12}}) {
        std::ostringstream arguments;
        arguments.precision(17);
        arguments << "RES R=" << resistance << " --freq 1G --z0 " << z0;
        const double r = resistance / z0;
        Eigen::MatrixXcd expected(2, 2);
        expected << r / (r + 2), 2 / (r + 2), 2 / (r + 2), r / (r + 2);
        for (const Eigen::MatrixXcd& s : {AcScattering(arguments.str(), folder),
                                          SpScattering(arguments.str(), 2, folder)}) {
            ASSERT_EQ(s.rows(), 2) << arguments.str();
            EXPECT_LE((s - expected).cwiseAbs().maxCoeff(), 1e-15) << arguments.str() << "\n" << s;
            EXPECT_LE(Eigen::JacobiSVD<Eigen::MatrixXcd>(s).singularValues()(0), 1.0 + 1e-15) << arguments.str();
        }
    }
    // Three terminals, floating: passive and reciprocal, the same from ac and
    // sp (which places it in its nodal system). 1e15 in parallel, or a huge
    // z0, is a near short of the three, near three joined ports (S = 2/3 - I).
    const Eigen::MatrixXcd joined = Eigen::MatrixXcd::Constant(3, 3, 2.0 / 3.0) - Eigen::MatrixXcd::Identity(3, 3);
    for (const auto& [arguments, isJoined] :
         {std::pair{"LRes_Stat_C M=1e15 --freq 1G", true}, std::pair{"LRes_Stat_C M=1e15 --freq 1G --z0 1e12", true},
          std::pair{"LRes_Stat_C --freq 1G --z0 1e200", true}, std::pair{"LRes_Stat_C M=1e6 --freq 1G", false},
          std::pair{"LRes_Stat_C --freq 1G", false}, std::pair{"LRes_Stat_C M=1e15 --freq 1G --z0 1e-12", false}}) {
        const Eigen::MatrixXcd ac = AcScattering(arguments, folder), sp = SpScattering(arguments, 3, folder);
        ASSERT_EQ(ac.rows(), 3) << arguments;
        if (isJoined) {
            EXPECT_LE((ac - joined).cwiseAbs().maxCoeff(), 1e-9) << arguments << "\n" << ac;
        }
        EXPECT_LE((sp - ac).cwiseAbs().maxCoeff(), 1e-12) << arguments << "\n" << sp << "\n" << ac;
        EXPECT_LE((ac - ac.transpose()).cwiseAbs().maxCoeff(), 1e-14) << arguments << "\n" << ac;
        EXPECT_LE((sp - sp.transpose()).cwiseAbs().maxCoeff(), 1e-12) << arguments << "\n" << sp;
        for (const Eigen::MatrixXcd& s : {ac, sp})
            EXPECT_LE(Eigen::JacobiSVD<Eigen::MatrixXcd>(s).singularValues()(0), 1.0 + 1e-12) << arguments << "\n" << s;
    }
}

// A port terminated in its own negative: I + z0 Y = 0.
TEST(ZarsimAnalysisFaultsTest, ACircuitWithoutSolutionNamesWhatNothingFixes) {
    ExpectCases({
        {"sp RES R=-50 --ports 1 --freq 1G", 1,
         "zarsim: the circuit has no solution with its ports terminated in 50 ohm at 1 GHz: nothing fixes "
         "the current of port 1, terminal 1 (a floating node or a loop of ideal sources)\n",
         "", ""},
        {"sp RES R=-1e308 --ports 1 --freq 1G --z0 1e308", 1,
         "zarsim: the circuit has no solution with its ports terminated in 100e306 ohm at 1 GHz: nothing fixes ", "",
         ""},
    });
}

// A value an aggregate computed that its component cannot take is traced to
// the component, as zarsim tree names it, and to the settings it came from.
TEST(ZarsimAnalysisFaultsTest, AValueAComponentCannotTakeNamesTheComponentAndTheSettings) {
    const std::string failed = "zarsim: the model of 'X1' did not initialise: ";
    ExpectCases({
        {"ac INDQ_Orlek L=1n Q=0 F=1e9 Rdc=10m --freq 1G", 1,
         "error X1: Parameter R of RES is not a finite number\n" + failed +
             "INDQ_Orlek computed R = inf for its component RES(1) from the settings L=1n, Q=0, F=1e9, Rdc=10m\n",
         "", ""},
        {"ac INDQ_Orlek ID=L2 F=0 --freq 1G:2G:2", 1,
         "error L2: Parameter L of IND is not a finite number\nzarsim: the model of 'L2' did not initialise: "
         "INDQ_Orlek computed L = -inf for its component IND(5) from the settings F=0\n",
         "", ""},
        {"tree LRes_Stat_C W_m=0", 1,
         failed + "LRes_Stat_C computed R = inf for its component RES(1) from the settings W_m=0\n", "", ""},
        {"ac BPad_C L_m=0 --freq 1G", 1,
         failed + "BPad_C computed R = inf for its component RES(1) from the settings L_m=0\n", "", ""},
    });
}

// Where dc ties nodes to ground by gmin (an open thermal terminal and the
// thermal nodes behind it, a die behind open shells), sp ties the same
// nodes by the same gmin and says so in the same note, and answers: S,
// noise and noise parameters finite, and not measurably moved by the ties
// (the same with a thousandth of the gmin, and with the thermal terminal
// held instead). A self-heating resistor of 1 ohm whose thermal terminal
// is open keeps its S closed form (a series R between two ports).
TEST(ZarsimAnalysisFaultsTest, SpTiesTheNodesTheOperatingPointTied) {
    const std::string device = "sp Orlek_TRQ4D_40P_V0p1 --shells-open --ports 2,1 --freq 1G --noise --bias 1=28,2=2.5,5=0";
    const ZarsimRun tied = RunZarsim(device + " --open 3,4,6", ZAR_BIN_DIR);
    ASSERT_EQ(tied.status, 0) << tied.errors;
    const std::string note = "zarsim: note: nothing holds these nodes at DC; tied to ground by gmin (1e-12 S) at DC and "
                             "for small signals: terminal 3, terminal 4, terminal 6, node 7, ";
    EXPECT_NE(tied.errors.find(note), std::string::npos) << tied.errors;
    for (const char* node : {" node 12,", " node 27,"}) EXPECT_NE(tied.errors.find(node), std::string::npos) << node;
    EXPECT_EQ(tied.errors.find("for small signals; tied"), std::string::npos) << "no second note: " << tied.errors;
    const auto points = zar::test::ReadSpOutput(tied.output, 2);
    ASSERT_EQ(points.size(), 1u) << tied.output;
    const zar::test::SpPoint& p = points.front();
    ASSERT_TRUE(p.noise.has_value()) << tied.output;
    EXPECT_TRUE(p.s.allFinite() && p.y.allFinite() && p.c.allFinite()) << tied.output;
    EXPECT_GT(std::abs(p.s(1, 0)), 0.0);
    EXPECT_LE(Eigen::JacobiSVD<Eigen::MatrixXcd>(p.s).singularValues()(0), 1.0) << p.s;  // passive: the die is cut off
    EXPECT_LE((p.s - p.s.transpose()).cwiseAbs().maxCoeff(), 1e-15) << p.s;
    EXPECT_TRUE(std::isfinite(p.noise->nfminDb) && std::isfinite(p.noise->rn)) << tied.output;
    for (const std::string other : {" --open 3,4,6 --gmin 1e-15", " --open 3,4 --bias 6=0"}) {
        const ZarsimRun run = RunZarsim(device + other, ZAR_BIN_DIR);
        ASSERT_EQ(run.status, 0) << other << "\n" << run.errors;
        const auto again = zar::test::ReadSpOutput(run.output, 2);
        ASSERT_EQ(again.size(), 1u) << run.output;
        EXPECT_LE((again.front().s - p.s).cwiseAbs().maxCoeff(), 1e-9) << other;
        EXPECT_LE((again.front().c - p.c).cwiseAbs().maxCoeff(), 1e-9 * p.c.cwiseAbs().maxCoeff()) << other;
    }

    const ZarsimRun resistor = RunZarsim("sp VA:restemp --bias 1=3 --open 3 --ports 1,2 --freq 1G", ZAR_BIN_DIR);
    ASSERT_EQ(resistor.status, 0) << resistor.errors;
    EXPECT_NE(resistor.errors.find("(1e-12 S) at DC and for small signals: terminal 3\n"), std::string::npos)
        << resistor.errors;
    const auto series = zar::test::ReadSpOutput(resistor.output, 2);
    ASSERT_EQ(series.size(), 1u) << resistor.output;
    EXPECT_NEAR(std::abs(series.front().s(0, 0) - 1.0 / 101.0), 0.0, 1e-12);
    EXPECT_NEAR(std::abs(series.front().s(1, 0) - 100.0 / 101.0), 0.0, 1e-12);
}

// The voltage dc prints for a terminal ("  terminal 4    2.973796722e+07"); NaN when there is none.
double DcTerminalVoltage(const std::string& output, int terminal) {
    const std::string label = "  terminal " + std::to_string(terminal) + " ";
    const auto at = output.find(label, output.find("node voltages"));
    return at == std::string::npos ? NAN : std::stod(output.substr(at + label.size()));
}

// Only what holds a terminal at the operating point is named, never gmin,
// and never at an ordinary point: every terminal held, at the README's
// sweep, pinched off and conducting, or an open drain that a conducting
// channel holds.
TEST(ZarsimAnalysisFaultsTest, OrdinaryOperatingPointsNameNothingWeaklyHeld) {
    const std::string sweep = "dc Orlek_GNW7A_50_V0p13 --shells-open --sweep 1=0:50:26 --step 2=-3:-1.5:4";
    std::vector<std::string> commands{sweep, "dc Orlek_GNW7A_50_V0p13 --shells-open --bias 2=0 --open 1"};
    for (const std::string device : {"Orlek_GNW7A_50_V0p13", "Orlek_GNW7A_50_V0p13_PP", "Orlek_GNW7A_100_V0p6",
                                     "Orlek_GNW7A_100_V0p6_pp", "Orlek_GNW7B_10_V1p1", "Orlek_GNW7B_30_V0p1"})
        for (const std::string gate : {"-3", "0.5"}) commands.push_back("dc " + device + " --shells-open --bias 1=28,2=" + gate);
    for (const std::string device : {"Orlek_GNW7A_200P_V0p1", "Orlek_GNW7A_100P_V1p0"})
        for (const std::string gate : {"-3", "0.5"})
            commands.push_back("dc " + device + " --shells-open --bias 1=28,3=28,2=" + gate + ",4=" + gate);
    for (const std::string& command : commands) {
        const ZarsimRun run = RunZarsim(command, ZAR_BIN_DIR);
        EXPECT_EQ(run.status, 0) << command << "\n" << run.errors;
        EXPECT_EQ(run.errors.find("hold these terminals"), std::string::npos) << command << "\n" << run.errors;
        EXPECT_EQ(run.errors.find("gmin's order"), std::string::npos) << command << "\n" << run.errors;
    }
}

// A GaN device with its thermal terminal open: the heat leaves only through
// the self-heating model's 1e12-ohm tie to ambient (with the channel's
// power falling as it heats, 2.6e-11 S at the terminal), which sets a die
// 3e7 K above ambient whatever gmin is. The note names the terminal with
// that conductance, the same at every gmin, in dc and sp; the conductance
// is the one a small heat flow into the terminal measures. An open drain
// pinched off is held by leakages below the round-off of its package's
// entries: it is named without a size that round-off made up.
TEST(ZarsimAnalysisFaultsTest, ATerminalThatOnlyTheElementsOwnTinyConductancesHoldIsNamedWithTheirSize) {
    const std::string note = "zarsim: note: at the operating point only the element's own conductances, below "
                             "1e-09 S in all, hold these terminals to ground, so that their values rest on them "
                             "(driving-point conductance): terminal 4 (open): 2.6e-11 S\n";
    const std::string bias = " Orlek_GNW7A_100_V0p6 --shells-open --bias 1=43.12,2=0.3579";
    const ZarsimRun reference = RunZarsim("dc" + bias + " --open 4", ZAR_BIN_DIR);
    const double open = DcTerminalVoltage(reference.output, 4);
    EXPECT_NEAR(open, 2.973796722e7, 1.0) << reference.output;
    for (const std::string gmin : {"1e-13", "1e-12", "1e-11"})
        for (const std::string& command :
             {"dc" + bias + " --open 4", "sp" + bias + " --open 4 --ports 2,1 --freq 1G"}) {
            const ZarsimRun run = RunZarsim(command + " --gmin " + gmin, ZAR_BIN_DIR);
            ASSERT_EQ(run.status, 0) << command << "\n" << run.errors;
            EXPECT_NE(run.errors.find(note), std::string::npos) << command << " --gmin " << gmin << "\n" << run.errors;
            if (command[0] == 'd') {
                EXPECT_EQ(DcTerminalVoltage(run.output, 4), open) << gmin;
            }
        }
    // The second point of a sweep is solved by Newton from the first, its
    // conductance on that Newton step's factorisation.
    const ZarsimRun swept = RunZarsim(
        "dc Orlek_GNW7A_100_V0p6 --shells-open --bias 2=0.3579 --open 4 --sweep 1=43.12:43.13:2", ZAR_BIN_DIR);
    ASSERT_EQ(swept.status, 0) << swept.errors;
    EXPECT_NE(swept.errors.find("so that their values rest on them there (driving-point conductance): terminal 4 "
                                "(open): 2.6e-11 S at 2 of 2 points\n"),
              std::string::npos)
        << swept.errors;
    const ZarsimRun heated = RunZarsim("dc" + bias + " --ibias 4=1e-6", ZAR_BIN_DIR);
    ASSERT_EQ(heated.status, 0) << heated.errors;
    EXPECT_NEAR(1e-6 / (DcTerminalVoltage(heated.output, 4) - open), 2.65e-11, 0.02e-11) << heated.output;

    const ZarsimRun held = RunZarsim("dc" + bias + ",4=0", ZAR_BIN_DIR);
    ASSERT_EQ(held.status, 0) << held.errors;
    EXPECT_EQ(held.errors.find("note:"), std::string::npos) << held.errors;

    const ZarsimRun pinched = RunZarsim("dc Orlek_GNW7B_10_V1p1 --shells-open --bias 2=-5.8576 --open 1", ZAR_BIN_DIR);
    ASSERT_EQ(pinched.status, 0) << pinched.errors;
    EXPECT_NE(pinched.errors.find("(driving-point conductance): terminal 1 (open): 0 within round-off (below "),
              std::string::npos)
        << pinched.errors;
}

// Noise figures that are not finite (a frequency of 1e-200 Hz) are flagged
// as S, Y and C are: exit 3, never 0, with the file written as printed.
TEST(ZarsimAnalysisFaultsTest, NoiseFiguresThatAreNotFiniteAreFlagged) {
    const TempFolder folder("zar_noise_not_finite");
    const std::string file = folder.Path("n.s2p");
    const ZarsimRun run = RunZarsim("sp Orlek_TRQ4E_160_V1p1 --bias 1=28,2=2.5,3=0 --ports 2,1 --shells-open --noise "
                                    "--freq 1e-200 --touchstone " + file,
                                    ZAR_BIN_DIR);
    EXPECT_EQ(run.status, 3) << run.errors;
    EXPECT_NE(run.output.find("NFmin = -nan dB  Rn = inf ohm"), std::string::npos) << run.output;
    EXPECT_NE(run.errors.find("2 value(s) of the results are not finite"), std::string::npos) << run.errors;
    EXPECT_NE(ReadFile(file).find(" -nan "), std::string::npos) << ReadFile(file);
}

}  // namespace
