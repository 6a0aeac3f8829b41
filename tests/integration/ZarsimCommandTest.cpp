// zarsim as a user runs it: each kind of failure with its message (said
// once) and exit code, what the output shows of the product's elements,
// result files that hold what is printed, and the
// netlist of a nested nonlinear aggregate against the connections that
// zarsim tree shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "simulator/PlacedInstance.h"
#include "simulator/PluginSet.h"
#include "support/QuietElement.h"
#include "support/TempFolder.h"
#include "support/ZarsimRun.h"

namespace {

namespace fs = std::filesystem;
using zar::test::RunZarsim;
using zar::test::ZarsimRun;

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n') + 1); }

TEST(ZarsimCommandTest, EachKindOfFailureHasItsExitCodeAndMessage) {
    const struct {
        const char* arguments;
        int status;
        const char* firstError;  // the first line on standard error
    } kCases[] = {
        // 4: an output that could not be written.
        {"ac TEST_RES --freq 1G --csv /dev/full", 4, "zarsim: cannot write /dev/full: No space left on device\n"},
        {"ac TEST_RES --freq 1G --touchstone /dev/full", 4,
         "zarsim: cannot write /dev/full: No space left on device\n"},
        {"ac TEST_RES --freq 1G >/dev/full", 4, "zarsim: cannot write standard output: No space left on device\n"},
        // 2: a command line that cannot be read, the same from every command.
        {"ac TEST_RES --freq 1G --touchstone ''", 2, "zarsim: --touchstone needs a value\n"},
        {"ac TEST_RES --freq 1G --csv ''", 2, "zarsim: --csv needs a value\n"},
        {"ac TEST_RES --freq 1G --touchstone /no_such_zar_folder/r --csv /no_such_zar_folder/./r", 2,
         "zarsim: --touchstone and --csv name the same file, /no_such_zar_folder/./r\n"},
        {"ac TEST_RES --freq 2G:1G:3", 2,
         "zarsim: the sweep '2G:1G:3' runs downward; a sweep rises from START to STOP: write '1G:2G:3'\n"},
        {"ac TEST_RES --freq 1G:1G:3", 2,
         "zarsim: the sweep '1G:1G:3' repeats one frequency: write '1G' for that frequency alone, or a STOP above "
         "START\n"},
        {"ac TEST_RES --freq 1G:2G:1", 2,
         "zarsim: the sweep '1G:2G:1' has one point and would drop STOP: write '1G' for START alone, or '1G:2G:2' "
         "for both ends\n"},
        {"ac TEST_RES --freq 100mHz", 2,
         "zarsim: '100mHz' is ambiguous: write MHz for megahertz, or a bare number with the suffix m for "
         "millihertz\n"},
        {"ac TEST_RES --freq 1:2:x", 2, "zarsim: the number of sweep points must be 1 to 1000000, not 'x'\n"},
        {"netlist TEST_AGG_NESTED --freq 1:2:x", 2,
         "zarsim: the number of sweep points must be 1 to 1000000, not 'x'\n"},
        {"eval TEST_NLPOLY --v 1,1 --noise 2G:1G:2", 2,
         "zarsim: --noise: the sweep '2G:1G:2' runs downward; a sweep rises from START to STOP: write "
         "'1G:2G:2'\n"},
        {"ac TEST_RES R=2x --freq 1G", 2, "zarsim: parameter R: '2x' is not a number\n"},
        // 1: the model or the analysis failed; frequencies in engineering form.
        {"ac TEST_NLPOLY --freq 1e308", 1, "error X1: GetYMatrix not implemented\n"},
        // 3: results printed, some of them not finite.
        {"eval TEST_NLPOLY --v 1e308,1e308 --order 2", 3,
         "zarsim: 10 value(s) of the results are not finite (inf or nan)\n"},
        // 0: outputs to a device.
        {"ac TEST_RES --freq 100MHz:200MHz:2 --touchstone /dev/null --csv /dev/null", 0, ""},
    };
    for (const auto& c : kCases) {
        const ZarsimRun run = RunZarsim(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.errors;
        EXPECT_EQ(FirstLine(run.errors), c.firstError) << c.arguments;
        if (c.status == 2) {
            EXPECT_EQ(run.output, "") << c.arguments;
        }
    }
}

TEST(ZarsimCommandTest, FrequenciesMeanWhatAnRfEngineerTypes) {
    const ZarsimRun run = RunZarsim("ac TEST_RES --freq 100MHz:200MHz:2");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.output.find("f = 1.000000000e+08 Hz\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("f = 2.000000000e+08 Hz\n"), std::string::npos) << run.output;
}

TEST(ZarsimCommandTest, ErrorTextsPrintFrequenciesInEngineeringForm) {
    for (const auto& [frequency, text] : std::map<std::string, std::string>{{"1e308", "100e306 Hz"},
                                                                            {"1e-300", "1e-300 Hz"},
                                                                            {"2.5GHz", "2.5 GHz"}}) {
        const ZarsimRun run = RunZarsim("ac TEST_NLPOLY --freq " + frequency);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.errors.find("zarsim: the model failed to give its admittance matrix at " + text + "\n"),
                  std::string::npos)
            << run.errors;
    }
}

// The box says it; neither the element nor zarsim repeats the text.
TEST(ZarsimCommandTest, AFailingComponentIsReportedOnce) {
    const ZarsimRun run = RunZarsim("ac TEST_AGG_MISSING --freq 1G");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors,
              "[message box] Error Creating Component in Aggregate Model: Unable to locate the component named "
              "'NO_SUCH_ELEMENT'\n"
              "zarsim: the model of 'X1' did not initialise\n");
}

// A check that fails at every sample is printed once and then counted; the
// count comes before zarsim's last word, also on an exit that reports a fault.
TEST(ZarsimCommandTest, ARepeatedAssertionIsPrintedOnceWithItsCount) {
    const ZarsimRun run = RunZarsim("eval TEST_NLPOLY --v '1e154,0;1e154,0;1e154,0;1e154,0' --order 1");
    EXPECT_EQ(run.status, 3);
    const std::string report = "_finite( currents[bi].GetDiffValue(b-1,1) ) (nl_nb_mod:107, CF) in " +
                               std::string(ZAR_TEST_PLUGIN_DIR) + "/test_elements.so\n";
    EXPECT_EQ(run.errors, "[assertion] " + report + "[assertion] repeated 3 more times: " + report +
                              "zarsim: 8 value(s) of the results are not finite (inf or nan)\n");
}

// Where nothing was printed (the element's echo off), the exception carries
// the model's words instead.
TEST(ZarsimCommandTest, AnInstanceThatPrintsNothingCarriesItsErrorsInTheException) {
    zar::host::PluginSet plugins;
    plugins.Load(std::string(ZAR_TEST_PLUGIN_DIR) + "/test_elements.so");
    zar::platform::SetMessageBoxEcho(false);
    std::string message;
    try {
        zar::host::PlacedInstance instance("TEST_AGG_MISSING", {}, {1e9}, zar::test::QuietElementOptions());
    } catch (const zar::host::InstanceError& error) {
        message = error.what();
    }
    zar::platform::SetMessageBoxEcho(true);
    EXPECT_EQ(message,
              "the model of 'X1' did not initialise: Unable to locate the component named 'NO_SUCH_ELEMENT'");
}

// What a user reads from the product's elements: an output a model does not
// form (the framework's DBL_MAX mark) is "-", never a number; leaves inside
// a wrapper name their branches by its names, as in eval; empty branch
// names keep their place as ""; each component shows its multiplier; a
// linear aggregate of built-in elements is a circuit at 0 Hz (10 mohm of
// Rdc between 50 ohm ports: Y = 100 S, S21 = 100 / 100.01; with none, an
// ideal short: no Y, S21 = 1).
TEST(ZarsimCommandTest, TheOutputShowsWhatTheModelsForm) {
    const struct {
        const char* arguments;
        std::vector<const char*> shown;
        std::vector<const char*> absent;
    } kCases[] = {
        {"dc VA:VADaziz --bias 1=10,2=1",
         {"component _VADaziz_VA(1) (_VADaziz_VA):\n  BG  ",
          "\n  NOI2Ground        V =  0.000000000e+00 V  I = -  Q = -\n",
          "\n  DS                V =  1.000000000e+01 V  I =  7.254439167e-05 A  Q = "},
         {"e+308", "  B1 "}},
        {"sp VA:VADaziz --bias 1=10,2=1 --ports 2,1 --freq 1G",
         {"component _VADaziz_VA(1) (_VADaziz_VA):\n  BG  ",
          "\n  NOI2Ground        V =  0.000000000e+00 V  I = -  Q = -\n"},
         {"e+308", "  B1 "}},
        {"list",
         {" BB1_DWuq_sym_lossy_RFLDMOS1 nodes=8 params=5 model=6 flags=0x804 branches=\"\",\"\",_\n",
          "branches=_i_i_1,_i_i_2,", ",_i_i_15,\"\",\"\"\n"},
         {}},
        {"show BB1_DWuq_sym_lossy_RFLDMOS1", {"\nbranches     \"\", \"\", _\n"}, {}},
        {"tree LRes_Stat_C M=6 --values", {"  1   RES(1) ", "\n      multiplier 6\n      0    ID"}, {"multiplier 1\n"}},
        {"tree LRes_Stat_C --values", {"\n      multiplier 1\n      0    ID"}, {"multiplier 6\n"}},
        {"ac INDQ_Orlek L=1n Q=10 F=1e9 Rdc=10m --freq 0",
         {"  Y (S)\n      1.000000000e+02+0.000000000e+00j  -1.000000000e+02+0.000000000e+00j\n",
          "   9.999000100e-01+0.000000000e+00j"},
         {"not computed"}},
        {"ac INDQ_Orlek L=1n Q=10 F=1e9 Rdc=0 --freq 0",
         {"  Y (S): not computed\n", "   1.000000000e+00+0.000000000e+00j"},
         {}},
        {"dc INDQ_Orlek L=1n Q=10 F=1e9 Rdc=10m --bias 1=0.01",
         {"  terminal 1    1.000000000e+00   (terminal 1: voltage source 0.01 V)\n"},
         {}},
    };
    for (const auto& c : kCases) {
        const ZarsimRun run = RunZarsim(c.arguments, ZAR_BIN_DIR);
        EXPECT_EQ(run.status, 0) << c.arguments << "\n" << run.errors;
        for (const char* text : c.shown) EXPECT_NE(run.output.find(text), std::string::npos) << c.arguments << ": " << text;
        for (const char* text : c.absent) EXPECT_EQ(run.output.find(text), std::string::npos) << c.arguments << ": " << text;
    }
}

class ZarsimFilesTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return m_folder.Path(name); }

    zar::test::TempFolder m_folder;
};

TEST_F(ZarsimFilesTest, AnEmptyPluginFolderIsSaidToBeEmpty) {
    const ZarsimRun run = RunZarsim("list --plugins " + m_folder.Path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors,
              "zarsim: no plug-in modules found in " + m_folder.Path() +
                  ": only the built-in elements are registered\n");
    EXPECT_NE(run.output.find("16 element(s) from 0 plug-in module(s) and the simulator\n"), std::string::npos)
        << run.output;
}

// Files stopped by the size limit halfway are reported and removed.
TEST_F(ZarsimFilesTest, FilesThatFailHalfwayAreRemoved) {
    const ZarsimRun run = RunZarsim("ac TEST_AGG_NET --freq 1G:2G:200 --touchstone " + Path("net.s2p") + " --csv " +
                                        Path("net.csv"),
                                    ZAR_TEST_PLUGIN_DIR, "trap '' XFSZ; ulimit -f 8; ");
    EXPECT_EQ(run.status, 4);
    EXPECT_EQ(run.errors, "zarsim: cannot write " + Path("net.s2p") + ": File too large\nzarsim: cannot write " +
                              Path("net.csv") + ": File too large\n");
    EXPECT_TRUE(fs::is_empty(m_folder.Path()));
}

std::vector<std::string> CsvFields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    return fields;
}

// A sweep's CSV carries every component's operating-point report after the
// terminals: the field of an output the model does not form is empty, and
// the core's drain current is the current into terminal 1.
TEST_F(ZarsimFilesTest, TheSweepsCsvLeavesWhatAModelDoesNotFormEmpty) {
    const ZarsimRun run = RunZarsim("dc VA:VADaziz --bias 2=1 --sweep 1=0:10:3 --csv " + Path("iv.csv"), ZAR_BIN_DIR);
    ASSERT_EQ(run.status, 0) << run.errors;
    std::ifstream file(Path("iv.csv"));
    std::string line;
    ASSERT_TRUE(std::getline(file, line));
    const std::vector<std::string> header = CsvFields(line);
    const auto column = [&](const std::string& name) {
        const auto found = std::find(header.begin(), header.end(), name);
        EXPECT_NE(found, header.end()) << name << " in " << line;
        return std::size_t(found - header.begin());
    };
    const std::size_t terminal = column("I(1) [A]"), drain = column("I(_VADaziz_VA(1):DS) [A]"),
                      unformed = column("I(_VADaziz_VA(1):NOI2Ground) [A]"),
                      charge = column("Q(_VADaziz_VA(1):TINTGND) [C]");
    int rows = 0;
    for (; std::getline(file, line); ++rows) {
        const std::vector<std::string> fields = CsvFields(line);
        ASSERT_EQ(fields.size(), header.size()) << line;
        EXPECT_EQ(fields[unformed], "") << line;
        EXPECT_EQ(fields[charge], "") << line;
        const double expected = std::stod(fields[terminal]);
        EXPECT_NEAR(std::stod(fields[drain]), expected, 1e-9 * std::fabs(expected) + 1e-15) << line;
    }
    EXPECT_EQ(rows, 3);
}

using Matrix = std::vector<std::vector<std::complex<double>>>;

struct PrintedPoint {
    double frequency = 0;
    std::map<std::string, Matrix> blocks;  // "Y (S)", "S", "noise correlation ..."
};

// The per-frequency matrices that zarsim ac prints.
std::vector<PrintedPoint> ReadPrinted(const std::string& output) {
    std::vector<PrintedPoint> points;
    std::istringstream lines(output);
    std::string line, block;
    while (std::getline(lines, line)) {
        double f = 0;
        if (std::sscanf(line.c_str(), "f = %lf Hz", &f) == 1) {
            points.push_back({f, {}});
        } else if (!points.empty() && line.rfind("   ", 0) == 0) {
            std::istringstream cells(line);
            std::vector<std::complex<double>> row;
            for (std::string cell; cells >> cell;) {
                double re = 0, im = 0;
                EXPECT_EQ(std::sscanf(cell.c_str(), "%lf%lfj", &re, &im), 2) << cell;
                row.emplace_back(re, im);
            }
            points.back().blocks[block].push_back(row);
        } else if (!points.empty() && line.rfind("  ", 0) == 0) {
            block = line.substr(2);
        }
    }
    return points;
}

void ExpectNear(std::complex<double> actual, std::complex<double> printed, const std::string& where) {
    // Printed with ten significant digits.
    const double tolerance = 1e-9 * std::abs(printed) + 1e-300;
    EXPECT_NEAR(actual.real(), printed.real(), tolerance) << where;
    EXPECT_NEAR(actual.imag(), printed.imag(), tolerance) << where;
}

// A 25 ohm series resistor between 50 ohm ports (S11 = 0.2), and a ladder
// with internal nodes and noise.
class ZarsimAcFilesTest : public ZarsimFilesTest, public ::testing::WithParamInterface<const char*> {};

INSTANTIATE_TEST_SUITE_P(Elements, ZarsimAcFilesTest,
                         ::testing::Values("TEST_RES R=25 --freq 1G:2G:2", "TEST_AGG_NET --freq 1G:3G:3"));

TEST_P(ZarsimAcFilesTest, TheFilesHoldTheMatricesThatArePrinted) {
    const ZarsimRun run =
        RunZarsim(std::string("ac ") + GetParam() + " --touchstone " + Path("net.s2p") + " --csv " + Path("net.csv"));
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto printed = ReadPrinted(run.output);
    ASSERT_GE(printed.size(), 2u) << run.output;
    const char* kNoise = "noise correlation (4kT0, T0 = 290 K)";
    for (const auto& point : printed)
        for (const char* block : {"Y (S)", "S", kNoise}) ASSERT_EQ(point.blocks.at(block).size(), 2u) << block;

    // Touchstone: the option line, then S11 S21 S12 S22 per frequency.
    std::ifstream touchstone(Path("net.s2p"));
    std::string line;
    std::size_t k = 0;
    bool options = false;
    while (std::getline(touchstone, line)) {
        if (line.empty() || line[0] == '!') continue;
        if (line[0] == '#') {
            EXPECT_EQ(line, "# Hz S RI R  5.000000000000e+01");
            options = true;
            continue;
        }
        ASSERT_LT(k, printed.size()) << line;
        std::istringstream fields(line);
        double f = 0, v[8];
        fields >> f;
        for (double& x : v) fields >> x;
        ASSERT_TRUE(fields) << line;
        EXPECT_EQ(f, printed[k].frequency);
        const Matrix& s = printed[k].blocks.at("S");
        const std::complex<double> order[4] = {s[0][0], s[1][0], s[0][1], s[1][1]};
        for (int i = 0; i < 4; ++i) ExpectNear({v[2 * i], v[2 * i + 1]}, order[i], "Touchstone " + line);
        ++k;
    }
    EXPECT_TRUE(options);
    EXPECT_EQ(k, printed.size());

    // CSV: frequency, then Y, S and the noise, each row by row as (re, im).
    std::ifstream csv(Path("net.csv"));
    ASSERT_TRUE(std::getline(csv, line));
    EXPECT_EQ(line.substr(0, 40), "frequency,Y11_re,Y11_im,Y12_re,Y12_im,Y2");
    for (k = 0; std::getline(csv, line); ++k) {
        ASSERT_LT(k, printed.size()) << line;
        std::vector<double> cells;
        std::istringstream fields(line);
        for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(std::stod(cell));
        ASSERT_EQ(cells.size(), 25u) << line;
        EXPECT_EQ(cells[0], printed[k].frequency);
        std::size_t c = 1;
        for (const char* block : {"Y (S)", "S", kNoise})
            for (const auto& row : printed[k].blocks.at(block))
                for (const auto& value : row) {
                    ExpectNear({cells[c], cells[c + 1]}, value, std::string("CSV ") + block);
                    c += 2;
                }
    }
    EXPECT_EQ(k, printed.size());
}

// One leaf: its element and node names, in the order of the walk.
struct Leaf {
    std::string element;
    std::vector<std::string> nodes;
};

// zarsim tree's rows: the element of each path's last step, and the nodes up
// to the -1 that ends a node list.
std::vector<Leaf> TreeLeaves(const std::string& output) {
    std::vector<Leaf> leaves;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        int index = 0;
        if (line.size() < 75 || std::sscanf(line.c_str(), " %d", &index) != 1) continue;
        std::string path = line.substr(6, 40);
        path = path.substr(0, path.find(' '));
        path = path.substr(path.rfind('/') + 1);
        Leaf leaf{path.substr(0, path.find('(')), {}};
        std::istringstream nodes(line.substr(58, 16));
        for (std::string node; nodes >> node && node != "-1";) leaf.nodes.push_back(node);
        leaves.push_back(leaf);
    }
    return leaves;
}

// zarsim netlist's items: elements written as themselves and the primitives
// of the built-in elements that write themselves (R of RES, C of CAP, L of IND).
std::vector<Leaf> NetlistLeaves(const std::string& output) {
    const std::map<std::string, std::string> kBuiltIn = {{"R", "RES"}, {"C", "CAP"}, {"L", "IND"}};
    std::vector<Leaf> leaves;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        Leaf leaf;
        words >> leaf.element;
        if (leaf.element == "SUBCKT" || leaf.element == "ENDS") continue;
        const auto builtIn = kBuiltIn.find(leaf.element);
        if (builtIn != kBuiltIn.end()) leaf.element = builtIn->second;
        const std::size_t count = builtIn != kBuiltIn.end() ? 2 : SIZE_MAX;
        for (std::string word; leaf.nodes.size() < count && words >> word && word.find('=') == std::string::npos;)
            leaf.nodes.push_back(word);
        leaves.push_back(leaf);
    }
    return leaves;
}

TEST(ZarsimCommandTest, ANestedNonlinearAggregateIsWrittenWithTheConnectionsOfItsTree) {
    const ZarsimRun netlist = RunZarsim("netlist TEST_NLAGG");
    ASSERT_EQ(netlist.status, 0) << netlist.errors << netlist.output;
    EXPECT_EQ(netlist.errors, "");
    const ZarsimRun tree = RunZarsim("tree TEST_NLAGG");
    ASSERT_EQ(tree.status, 0) << tree.errors;

    const auto written = NetlistLeaves(netlist.output);
    const auto walked = TreeLeaves(tree.output);
    ASSERT_EQ(walked.size(), 11u) << tree.output;
    ASSERT_EQ(written.size(), walked.size()) << netlist.output << tree.output;
    // One name in the netlist for each node of the tree: ground and the
    // terminals as they are, every other node consistently.
    std::map<std::string, std::string> treeToNetlist = {{"0", "0"}, {"1", "1"}, {"2", "2"}};
    std::map<std::string, std::string> netlistToTree = treeToNetlist;
    for (std::size_t k = 0; k < walked.size(); ++k) {
        EXPECT_EQ(written[k].element, walked[k].element) << k;
        ASSERT_EQ(written[k].nodes.size(), walked[k].nodes.size()) << walked[k].element << " " << k;
        for (std::size_t n = 0; n < walked[k].nodes.size(); ++n) {
            const std::string& treeNode = walked[k].nodes[n];
            const std::string& netlistNode = written[k].nodes[n];
            const auto [a, newTreeNode] = treeToNetlist.emplace(treeNode, netlistNode);
            const auto [b, newNetlistNode] = netlistToTree.emplace(netlistNode, treeNode);
            EXPECT_EQ(a->second, netlistNode) << walked[k].element << " node " << n + 1;
            EXPECT_EQ(b->second, treeNode) << walked[k].element << " node " << n + 1;
        }
    }
    EXPECT_EQ(treeToNetlist.size(), 8u);  // ground and the seven nodes
}

}  // namespace
