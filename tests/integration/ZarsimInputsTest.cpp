// zarsim given what a careless or hostile user gives it: options empty or
// repeated, outputs that are not files, damaged Touchstone files, plug-in
// folders holding what is not a plug-in, sweeps at the ends of the number
// range. Each gives a correct result or a clear refusal with its exit code,
// and nothing outside the named outputs changes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "support/ZarsimRun.h"

namespace {

namespace fs = std::filesystem;
using zar::test::RunZarsim;
using zar::test::TempFolder;
using zar::test::ZarsimRun;

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n') + 1); }

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Fixture(const std::string& name) { return std::string(ZAR_TEST_FIXTURE_DIR) + "/touchstone/" + name; }

struct CliCase {
    std::string arguments;
    int status;
    std::string firstError;  // the first line on standard error; "" for none
    std::string printed;     // text standard output holds; "" for nothing in particular
};

void ExpectCases(const std::vector<CliCase>& cases, const std::string& pluginFolder = ZAR_TEST_PLUGIN_DIR) {
    for (const CliCase& c : cases) {
        const ZarsimRun run = RunZarsim(c.arguments, pluginFolder);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.errors;
        EXPECT_EQ(FirstLine(run.errors), c.firstError) << c.arguments;
        // A command line that cannot be read is refused before any output.
        if (c.status == 2) {
            EXPECT_EQ(run.output, "") << c.arguments;
        }
        EXPECT_NE(run.output.find(c.printed), std::string::npos) << c.arguments << "\n" << run.output;
    }
}

TEST(ZarsimInputsTest, OptionsFollowOneRuleInEveryCommand) {
    ExpectCases({
        // Empty values of output and list options.
        {"sp TEST_RES --ports 1,2 --freq 1G --touchstone ''", 2, "zarsim: --touchstone needs a value\n", ""},
        {"dc TEST_RES --sweep 1=0:1:3 --csv ''", 2, "zarsim: --csv needs a value\n", ""},
        {"dc TEST_RES --sweep 1=0:1:3 --plot ''", 2, "zarsim: --plot needs a value\n", ""},
        {"dc TEST_RES --open ''", 2, "zarsim: --open needs a value\n", ""},
        {"eval TEST_NLPOLY --v ''", 2, "zarsim: --v needs a value\n", ""},
        {"eval TEST_NLPOLY --v 1,1 --noise ''", 2, "zarsim: --noise needs a value\n", ""},
        {"list --plugins ''", 2, "zarsim: --plugins needs a folder\n", ""},
        // A single-valued option stands once; list options gather.
        {"ac TEST_RES --freq 1G --freq 2G", 2, "zarsim: --freq is given twice: it takes one value\n", ""},
        {"dc TEST_RES --sweep 1=0:1:2 --sweep 2=0:1:2", 2, "zarsim: --sweep is given twice: it takes one value\n", ""},
        {"sp TEST_RES --ports 1,2 --freq 1G --touchstone /dev/null --touchstone /dev/null", 2,
         "zarsim: --touchstone is given twice: it takes one value\n", ""},
        {"netlist TEST_AGG_RC --level 1 --level 2", 2, "zarsim: --level is given twice: it takes one value\n", ""},
        {"list --plugins . --plugins .", 2, "zarsim: --plugins is given twice: it takes one value\n", ""},
        {"dc TEST_RES --bias 1=1 --bias 2=0.5", 0, "", "terminal 2: voltage source 0.5 V"},
        // Errors of the command line found before anything is printed.
        {"dc TEST_RES --csv /dev/null", 2, "zarsim: --csv needs a --sweep\n", ""},
        {"dc TEST_RES --sweep 1=0:1:2 --plot-current 2", 2, "zarsim: --plot-current needs a --plot\n", ""},
        {"dc TEST_RES --sweep 1=0:1:2 --plot /dev/null --plot-current 3", 2,
         "zarsim: --plot-current: terminal 3 does not exist: the element has 2 terminal(s)\n", ""},
        // A reference impedance at the end of the number range has S.
        {"sp TEST_RES --ports 1,2 --freq 1G --z0 1e308", 0, "", "S21 =  1.000000000e+00"},
        // Messages in the user's terms.
        {"ac TEST_RES 'R=1;2;3' --freq 1G:5G:5", 1,
         "zarsim: parameter R has 3 values; the points of --freq are 5: give one value, or one per point\n", ""},
        {"eval TEST_RES --v 1", 1,
         "zarsim: 'TEST_RES' is a linear element, without branch currents to evaluate: ac, sp and dc serve it\n", ""},
        // Standard output that cannot be written, whatever wrote it.
        {"--help >/dev/full", 4, "zarsim: cannot write standard output: No space left on device\n", ""},
        {"list >/dev/full", 4, "zarsim: cannot write standard output: No space left on device\n", ""},
    });
}

// Points formed without overflow at the ends of the number range; results
// that are not finite flagged with exit code 3.
TEST(ZarsimInputsTest, SweepsReachTheEndsOfTheNumberRangeAndNonFiniteResultsAreFlagged) {
    ExpectCases({
        {"ac TEST_RES --freq 0:1e308:3", 0, "", "f = 5.000000000e+307 Hz\n"},
        {"ac TEST_RES --freq 0:1e308:3", 0, "", "f = 1.000000000e+308 Hz\n"},
        {"dc TEST_RES --sweep 1=0:1e308:3", 0, "", "3 of 3 point(s) converged"},
        {"dc TEST_RES --sweep 1=-1e308:1e308:11", 0, "", "8e+307 "},
        {"dc TEST_RES --sweep 1=-1e308:1e308:11", 0, "", "11 of 11 point(s) converged"},
        {"ac TEST_RES --freq 0:1e309:3", 2, "zarsim: not a frequency: '1e309'\n", ""},
        {"dc TEST_RES --sweep 1=0:1e309:3", 2, "zarsim: --sweep: '1e309' is not a number\n", ""},
    });
    // A charge the model answers as NaN.
    const ZarsimRun run = RunZarsim("dc _GaN_interconnect_VA WG=1", ZAR_BIN_DIR);
    EXPECT_EQ(run.status, 3) << run.errors;
    EXPECT_NE(run.errors.find("value(s) of the results are not finite"), std::string::npos) << run.errors;
}

// The drawing replaces a regular file or makes a new one; the data it is
// drawn from stays private; a failure leaves nothing behind.
TEST(ZarsimInputsTest, ThePlotWritesOnlyItsOwnFile) {
    const TempFolder folder("zar_plot");
    const std::string sweep = "dc TEST_RES --sweep 1=0:1:3 --plot ";
    const std::string empty = folder.Path("empty.svg"), pipe = folder.Path("pipe.svg");
    fs::create_directory(empty);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& target : {empty, pipe}) {
        const ZarsimRun run = RunZarsim(sweep + target);
        EXPECT_EQ(run.status, 4) << run.errors;
        EXPECT_EQ(run.errors, "zarsim: cannot write " + target + ": not a regular file\n");
    }
    EXPECT_TRUE(fs::is_directory(empty));
    EXPECT_TRUE(fs::is_fifo(pipe));

    // A user's file named like the plot's data is not touched.
    const std::string svg = folder.Path("iv.svg");
    std::ofstream(svg + ".csv") << "keep\n";
    const ZarsimRun drawn = RunZarsim(sweep + svg, ZAR_TEST_PLUGIN_DIR, "TMPDIR=" + folder.Path() + " ");
    EXPECT_EQ(drawn.status, 0) << drawn.errors;
    EXPECT_EQ(ReadFile(svg + ".csv"), "keep\n");
    EXPECT_NE(ReadFile(svg).find("<svg"), std::string::npos);

    // Without gnuplot: no drawing, no data file, no temporary folder.
    const std::string missing = folder.Path("missing.svg");
    const ZarsimRun failed =
        RunZarsim(sweep + missing, ZAR_TEST_PLUGIN_DIR, "TMPDIR=" + folder.Path() + " PATH=/no_such_zar_folder ");
    EXPECT_EQ(failed.status, 4);
    EXPECT_EQ(failed.errors, "zarsim: gnuplot is not installed (scripts/setup.sh installs gnuplot-nox)\n");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder.Path())) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"empty.svg", "iv.svg", "iv.svg.csv", "pipe.svg"}));
}

// Output files go where the user named them, relative to the folder zarsim
// was started in, with the mode the user's file-creation mask gives,
// whatever a module does while it loads: here one that moves to the parent
// folder and masks every mode bit.
TEST(ZarsimInputsTest, OutputFilesStayWhereTheUserNamedThemWithTheUsersMode) {
    const TempFolder top("zar_outputs");
    fs::create_directory(top.Path("work"));
    fs::create_directory(top.Path("plugins"));
    fs::copy_file(std::string(ZAR_FAULTY_PLUGIN_DIR) + "/chdir_umask_plugin.so",
                  top.Path("plugins/chdir_umask_plugin.so"));
    const struct {
        std::string arguments;
        std::vector<std::string> files;
    } cases[] = {
        {"ac TEST_CHDIR_UMASK --freq 1G --touchstone a.s5p --csv a.csv", {"a.s5p", "a.csv"}},
        {"dc TEST_CHDIR_UMASK --sweep 1=0:1:2 --csv d.csv --plot d.svg", {"d.csv", "d.svg"}},
        {"sp TEST_CHDIR_UMASK --ports 1,2 --freq 1G --touchstone s.s2p", {"s.s2p"}},
    };
    for (const auto& c : cases) {
        const ZarsimRun run =
            RunZarsim(c.arguments, top.Path("plugins"), "cd '" + top.Path("work") + "' && umask 027 && ");
        EXPECT_EQ(run.status, 0) << c.arguments << "\n" << run.errors;
        for (const std::string& file : c.files) {
            struct stat status {};
            EXPECT_EQ(::stat(top.Path("work/" + file).c_str(), &status), 0) << file;
            EXPECT_EQ(status.st_mode & 07777, 0640u) << file;
        }
    }
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(top.Path())) beside.push_back(entry.path().filename().string());
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string>{"plugins", "work"}));
}

// A text written into a netlist keeps the netlist's structure: quoted where
// it holds a blank, a quote or '=' (the "#load" line's path always), refused
// where it holds a line break.
TEST(ZarsimInputsTest, NetlistTextsStayWordsOfTheirLines) {
    const std::string restemp = "netlist VA:restemp --aplac ";
    ExpectCases({
        {restemp + "'ID=x\n#load \"other.dll\"\nVA:restemp y'", 2,
         "zarsim: parameter ID holds a line break or another control character, which no netlist line can carry\n",
         ""},
        {restemp + "'ID=q r'", 0, "", "\nVA:restemp \"q r\" 1 2 3 SIMULATION_TEMPERATURE="},
        {restemp + "'ID=a\"b'", 0, "", "\nVA:restemp \"a\\\"b\" 1 2 3 SIMULATION_TEMPERATURE="},
        {restemp + "ID=a=b", 0, "", "\nVA:restemp \"a=b\" 1 2 3 SIMULATION_TEMPERATURE="},
    },
                ZAR_BIN_DIR);

    // The data files beside plug-ins in a folder whose path holds a blank.
    const TempFolder folder("zar_netlist");
    const std::string plugins = folder.Path("sp ace");
    fs::create_directory(plugins);
    for (const char* file : {"Orlek_Ampvault.so", "Orlek_TRQ4E_160.so", "Orlek_TRQ4E_160_A_data1.s2p",
                             "Orlek_TRQ4E_160_A_data2.s2p", "Orlek_TRQ4E_160_B_data1.s4p"})
        fs::copy_file(std::string(ZAR_BIN_DIR) + "/" + file, plugins + "/" + file);
    const ZarsimRun run = RunZarsim("netlist Orlek_TRQ4E_160_V1p1 --aplac --plugins '" + plugins + "'");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.output.find("#load \"" + plugins + "/Orlek_Ampvault_APLAC.dll\" TYPE=MODEL"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find(" N=4 FILE=\"" + plugins + "/Orlek_TRQ4E_160_B_data1.s4p\" P3=0 "), std::string::npos)
        << run.output;

    // A quote in the folder's path is written as in every other quoted text.
    const std::string quoted = folder.Path("q\"uote");
    fs::create_directory(quoted);
    fs::copy_file(plugins + "/Orlek_Ampvault.so", quoted + "/Orlek_Ampvault.so");
    ExpectCases({{restemp + "--plugins '" + quoted + "'", 0, "",
                  "#load \"" + folder.Path("q\\\"uote") +
                      "/Orlek_Ampvault_APLAC.dll\" TYPE=MODEL INITFUNCTION=init_model_c\n"}});

    // A folder whose path holds a line break: the "#load" line cannot carry it.
    const std::string broken = folder.Path("line\nbreak");
    fs::create_directory(broken);
    fs::copy_file(plugins + "/Orlek_Ampvault.so", broken + "/Orlek_Ampvault.so");
    ExpectCases({{restemp + "--plugins '" + broken + "'", 1,
                  "zarsim: the path " + folder.Path("line\\x0Abreak") +
                      "/Orlek_Ampvault_APLAC.dll of a \"#load\" line holds a line break or another control "
                      "character, which no netlist line can carry\n",
                  ""}});
}

// A command line that cannot be read is refused before any module is
// tried: a folder whose module fails its trial gives no warning then. So is
// a setting without NAME=VALUE, wherever the options leave it, and a value
// that no netlist line can carry.
TEST(ZarsimInputsTest, EveryCommandReadsItsOptionsBeforeAnyModuleIsTried) {
    const TempFolder folder("zar_options");
    fs::copy_file(std::string(ZAR_FAULTY_PLUGIN_DIR) + "/crash_at_load.so", folder.Path("crash_at_load.so"));
    ExpectCases({
        {"list --values", 2, "zarsim: list takes no arguments\n", ""},
        {"show", 2, "zarsim: show takes an element name and optional settings NAME=VALUE\n", ""},
        {"ac RES --freq 1G --ports 1,2", 2, "zarsim: unknown option '--ports'\n", ""},
        {"eval RES --v 1 --z0 50", 2, "zarsim: unknown option '--z0'\n", ""},
        {"tree RES --bias 1=1", 2, "zarsim: unknown option '--bias'\n", ""},
        {"netlist RES --level 5", 2, "zarsim: --level must be 0 to 4, not '5'\n", ""},
        {"dc RES --freq 1G", 2, "zarsim: unknown option '--freq'\n", ""},
        {"sp RES --ports 1,2 --freq 1G --csv x.csv", 2, "zarsim: unknown option '--csv'\n", ""},
        {"show RES --bogus", 2, "zarsim: '--bogus' is not a parameter setting NAME=VALUE\n", ""},
        {"show RES =5", 2, "zarsim: '=5' is not a parameter setting NAME=VALUE\n", ""},
        {"tree RES NOEQUALS", 2, "zarsim: 'NOEQUALS' is not a parameter setting NAME=VALUE\n", ""},
        {"tree RES --values x", 2, "zarsim: 'x' is not a parameter setting NAME=VALUE\n", ""},
        {"ac RES x --freq 1G", 2, "zarsim: 'x' is not a parameter setting NAME=VALUE\n", ""},
        {"eval RES x --v 1", 2, "zarsim: 'x' is not a parameter setting NAME=VALUE\n", ""},
        {"netlist RES x", 2, "zarsim: 'x' is not a parameter setting NAME=VALUE\n", ""},
        {"netlist RES 'R=1\n2'", 2,
         "zarsim: parameter R holds a line break or another control character, which no netlist line can "
         "carry\n",
         ""},
        {"dc RES --shells-open x", 2, "zarsim: 'x' is not a parameter setting NAME=VALUE\n", ""},
        {"sp RES --ports 1,2 --freq 1G --noise 5", 2, "zarsim: '5' is not a parameter setting NAME=VALUE\n", ""},
    },
                folder.Path());
}

// Values that the elements cannot take are refused by name; a number below
// the doubles reads as the nearest one, as in a Touchstone file.
TEST(ZarsimInputsTest, ValuesOutsideTheirRangeAreRefusedOrRead) {
    const std::string nport = "ac NPORT_F FILE=" + Fixture("cr_line_ends.s2p");
    ExpectCases({
        {nport + " N=2 TNOISE=-290 --freq 1G", 1,
         "error S1: Parameter TNOISE of NPORT_F is a noise temperature and must not be negative\n", ""},
        {nport + " 'N=2;3' --freq 1G:2G:2", 1,
         "error S1: Parameter N of NPORT_F must be the same at every sweep point\n", ""},
        {"show TEST_RES R=1e-330", 0, "", "  1    R                        0\n"},
    });
}

// A setting or an option the command line gives that cannot be read exits
// with 2 and quotes what the user wrote; a failure names where and why.
TEST(ZarsimInputsTest, MessagesSayWhatIsWrong) {
    const TempFolder folder("zar_messages");
    const std::string plot = "dc TEST_RES --sweep 1=0:1:3 --plot " + folder.Path("iv.svg");
    const std::string module = std::string(ZAR_TEST_PLUGIN_DIR) + "/test_elements.so";
    ExpectCases({
        {"ac TEST_RES R --freq 1G", 2, "zarsim: 'R' is not a parameter setting NAME=VALUE\n", ""},
        {"dc TEST_RES R=1 R=2", 2, "zarsim: parameter R is set twice\n", ""},
        {"sp TEST_RES Q=1 --ports 1,2 --freq 1G", 2,
         "zarsim: element TEST_RES has no parameter 'Q' (its parameters: ID, R, T)\n", ""},
        {"eval TEST_NLPOLY =1 --v 1,1", 2, "zarsim: '=1' is not a parameter setting NAME=VALUE\n", ""},
        {"tree TEST_AGG_RC R", 2, "zarsim: 'R' is not a parameter setting NAME=VALUE\n", ""},
        {"netlist TEST_AGG_RC R=1 R=1", 2, "zarsim: parameter R is set twice\n", ""},
        {plot + " --plot-current 1=", 2,
         "zarsim: --plot-current: '1=' is not a terminal (terminals are numbered from 1)\n", ""},
        {"list --plugins " + module, 1, "zarsim: cannot read plug-in folder " + module + ": not a folder\n", ""},
    });
    const ZarsimRun noFolder = RunZarsim(plot, ZAR_TEST_PLUGIN_DIR, "TMPDIR=/no_such_zar_folder ");
    EXPECT_EQ(noFolder.status, 4);
    EXPECT_EQ(noFolder.errors,
              "zarsim: cannot create a temporary folder for the plot in /no_such_zar_folder: No such file or "
              "directory\n");
    ExpectCases({{"ac _VADaziz_VA --freq 1G", 1, "error _VADaziz_VA: GetYMatrix not implemented\n", ""}}, ZAR_BIN_DIR);
    const ZarsimRun nonlinear = RunZarsim("ac _VADaziz_VA --freq 1G", ZAR_BIN_DIR);
    EXPECT_NE(nonlinear.errors.find("zarsim: the model failed to give its admittance matrix at 1 GHz\n"
                                    "zarsim: note: ac linearises a nonlinear element at zero bias only inside an "
                                    "aggregate; sp (at a DC operating point) or eval serve '_VADaziz_VA'\n"),
              std::string::npos)
        << nonlinear.errors;
}

// NPORT_F reads its file strictly and says what is wrong with it.
TEST(ZarsimInputsTest, TouchstoneFilesAreReadStrictly) {
    const TempFolder folder("zar_nport");
    const std::string pipe = folder.Path("pipe.s2p");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string nport = "ac NPORT_F N=2 --freq 1G FILE=";
    ExpectCases({
        {nport + Fixture("nul_in_number.s2p"), 1,
         "error S1: Touchstone file '" + Fixture("nul_in_number.s2p") + "', line 2: '0.9\\x0029' is not a number\n",
         ""},
        {nport + Fixture("byte_order_mark.s2p"), 1,
         "error S1: Touchstone file '" + Fixture("byte_order_mark.s2p") +
             "', line 1: '\\xEF\\xBB\\xBF#' is not a number\n",
         ""},
        {nport + pipe, 1, "error S1: Touchstone file '" + pipe + "' is not a regular file (a device, pipe or socket)\n",
         ""},
        {nport + Fixture("cr_line_ends.s2p"), 0, "", "f = 1.000000000e+09 Hz"},
    });
}

// A folder of plug-ins with what is not one beside them: each is named with
// the reason, the others load, and the program goes on.
TEST(ZarsimInputsTest, APluginFolderLoadsWhatItCanAndNamesTheRest) {
    const TempFolder folder("zar_plugins");
    const std::string plugin = std::string(ZAR_TEST_PLUGIN_DIR) + "/test_elements.so";
    fs::copy_file(plugin, folder.Path("test_elements.so"));
    fs::copy_file(plugin, folder.Path("zz_copy.so"));
    {
        std::ifstream in(plugin, std::ios::binary);
        std::string head(65536, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        std::ofstream(folder.Path("truncated.so"), std::ios::binary) << head;
    }
    fs::create_symlink("loop.so", folder.Path("loop.so"));
    std::ofstream(folder.Path("notes.so")) << "not a module\n";
    // A library that is no plug-in: the C math library under a plug-in's name.
    for (const char* library : {"/lib/x86_64-linux-gnu/libm.so.6", "/usr/lib/x86_64-linux-gnu/libm.so.6"})
        if (fs::exists(library) && !fs::exists(folder.Path("libm.so"))) fs::copy_file(library, folder.Path("libm.so"));

    const ZarsimRun run = RunZarsim("list --plugins " + folder.Path());
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.output.find("user\\lumped\\TEST_RES"), std::string::npos);
    EXPECT_NE(run.output.find("from 1 plug-in module(s)"), std::string::npos) << run.output;
    const std::string warning = "zarsim: warning: ";
    for (const std::string& expected : {
             "cannot load plug-in " + folder.Path("loop.so") + ": Too many levels of symbolic links\n",
             "cannot load plug-in " + folder.Path("notes.so") + ": not an ELF module\n",
             "cannot load plug-in " + folder.Path("truncated.so") +
                 ": its section table lies beyond its end (a truncated or damaged copy)\n",
             "plug-in " + folder.Path("zz_copy.so") + " left out: a second copy of the plug-in " +
                 folder.Path("test_elements.so") + ": its elements are registered already\n",
         })
        EXPECT_NE(run.errors.find(warning + expected), std::string::npos) << expected << run.errors;
    if (fs::exists(folder.Path("libm.so"))) {
        EXPECT_NE(run.errors.find(warning + "plug-in " + folder.Path("libm.so") +
                                  " left out: registers no element: not a plug-in module\n"),
                  std::string::npos)
            << run.errors;
    }
}

// Paths and names from outside are quoted with their control characters
// escaped: nothing in them acts on a terminal or starts a line that reads
// as zarsim's own.
TEST(ZarsimInputsTest, MessagesEscapeTheControlCharactersOfWhatTheyQuote) {
    const std::string forged = "$(printf 'X\\033[2J\\007\\nzarsim: Y')";
    ExpectCases({
        {"show \"" + forged + "\"", 1, "zarsim: no element named 'X\\x1B[2J\\x07\\x0Azarsim: Y' is registered\n", ""},
        {"ac TEST_RES --freq 1G --touchstone \"/no_such_zar_folder/" + forged + "\"", 4,
         "zarsim: cannot open /no_such_zar_folder/X\\x1B[2J\\x07\\x0Azarsim: Y for writing: No such file or directory\n",
         ""},
        {"list --plugins \"/no_such_zar_folder/" + forged + "\"", 1,
         "zarsim: no such plug-in folder: /no_such_zar_folder/X\\x1B[2J\\x07\\x0Azarsim: Y\n", ""},
    });
    // A plug-in module's file name.
    const TempFolder folder("zar_names");
    const std::string name = "X\x1b[2J\a\nzarsim: Y.so";
    fs::copy_file(std::string(ZAR_FAULTY_PLUGIN_DIR) + "/crash_at_load.so", folder.Path(name));
    fs::copy_file(std::string(ZAR_TEST_PLUGIN_DIR) + "/test_elements.so", folder.Path("test_elements.so"));
    const ZarsimRun run = RunZarsim("list --plugins " + folder.Path());
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "zarsim: warning: plug-in " + folder.Path("X\\x1B[2J\\x07\\x0Azarsim: Y.so") +
                              " left out: its trial load in a child process was killed by signal 11 (Segmentation "
                              "fault)\n");
}

}  // namespace
