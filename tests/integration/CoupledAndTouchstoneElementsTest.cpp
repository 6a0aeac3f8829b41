// The built-in coupled inductors (INDRK with K or INDM, MUC2) and Touchstone
// blocks (NPORT_F), placed and analysed by the host as zarsim does, against
// ngspice on the same networks; the stand-in data files against their
// generator; the Touchstone reader over every unit and pair format, and
// against broken and mutated files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ele_fact/TouchstoneData.h"
#include "simulator/LinearAnalysis.h"
#include "simulator/NetworkParameters.h"
#include "simulator/PluginSet.h"
#include "standin/StandInData.h"
#include "support/NgspiceAc.h"
#include "support/QuietElement.h"
#include "support/TempFolder.h"

namespace {

using zar::host::ComplexMatrix;
using zar::host::LinearPoint;
using zar::host::TouchstoneData;
using zar::host::TouchstoneError;
using Complex = std::complex<double>;

const std::string kTestPlugin = std::string(ZAR_TEST_PLUGIN_DIR) + "/test_extended.so";
constexpr double kShunt = 50.0;  // ohm from each port to ground in ngspice, taken off again

// Reads the whole file as bytes, so line ends are compared exactly. A file that cannot be opened
// yields an empty string, which then fails the comparison instead of throwing.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Builds a placed instance from the element name, its parsed settings and the frequencies, and
// runs the host's linear analysis on it. The tests index the returned points in the order of the
// frequencies given.
std::vector<LinearPoint> Analyse(const std::string& element, const std::vector<std::string>& settings,
                                 const std::vector<double>& frequencies) {
    zar::host::PlacedInstance instance(element, zar::host::PlacedInstance::ParseSettings(settings), frequencies,
                                       zar::test::QuietElementOptions());
    return zar::host::RunLinearAnalysis(instance, 50.0);
}

// The admittance between ports 1..ports of ngspice's network, through
// 50 ohm shunts that give every port an impedance to ground.
std::vector<ComplexMatrix> NgspiceAdmittance(const std::string& netlist, int ports, double start, double stop,
                                             int points) {
    // Each port p gets "Rshunt<p> p 0 50.000000" (std::to_string of a double), so for two ports
    // the deck gains Rshunt1 and Rshunt2.
    std::string deck = netlist;
    for (int p = 1; p <= ports; ++p)
        deck += "\nRshunt" + std::to_string(p) + " " + std::to_string(p) + " 0 " + std::to_string(kShunt);
    // The measured impedance is that of the network in parallel with the shunts.
    const auto sweep = zar::test::NgspiceImpedance(deck, ports, start, stop, points);
    // Inverting the impedance gives the network's admittance plus 1/50 S on each diagonal entry.
    // Subtracting I/50 leaves the network alone; a port with nothing else attached measures Z =
    // 50, Y = 0.02, and ends at 0.
    std::vector<ComplexMatrix> y;
    for (const ComplexMatrix& z : sweep.impedance)
        y.push_back(ComplexMatrix(z.inverse()) - ComplexMatrix::Identity(ports, ports) / kShunt);
    return y;
}

// Evenly spaced points including both ends; needs points >= 2. Linear(0.25e9, 10e9, 40) steps by
// 9.75e9 / 39 = 0.25e9, from 0.25 GHz to 10 GHz.
std::vector<double> Linear(double start, double stop, int points) {
    std::vector<double> f;
    for (int k = 0; k < points; ++k) f.push_back(start + (stop - start) * k / (points - 1));
    return f;
}

// The data file as copied into the build folder beside the plug-ins, where NPORT_F is pointed at
// it.
std::string DataPath(const zar::standin::Network& n) { return std::string(ZAR_BIN_DIR) + "/" + n.file; }

std::vector<std::string> NportSettings(const zar::standin::Network& n) {
    return {"N=" + std::to_string(n.ports), "FILE=" + DataPath(n)};
}

// The NPORT_F admittance carries one more row and column than it has ports (checked as ports + 1
// rows below). Only the leading ports x ports block is compared.
ComplexMatrix PortBlock(const ComplexMatrix& y, int ports) { return y.topLeftCorner(ports, ports); }

// A file in a temporary folder, removed with the object.
class TempFile {
public:
    TempFile(const std::string& name, const std::string& text) {
        // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array, not a
        // literal. Its result is copied into m_folder while the array is still alive.
        char pattern[] = "/tmp/zar_touchstone_XXXXXX";
        m_folder = ::mkdtemp(pattern);
        m_path = m_folder + "/" + name;
        // The unnamed stream is flushed and closed at the end of this statement, so the file is
        // complete before any test reads it.
        std::ofstream(m_path, std::ios::binary) << text;
    }
    // Removes the folder together with the file, so each TempFile leaves nothing behind.
    ~TempFile() { std::filesystem::remove_all(m_folder); }
    const std::string& Path() const { return m_path; }

private:
    std::string m_folder;
    std::string m_path;
};

class CoupledAndTouchstoneElementsTest : public ::testing::Test {
protected:
    // Every test starts with the test plug-in loaded; the PluginSet lives as long as the test.
    void SetUp() override { plugins.Load(kTestPlugin); }
    zar::host::PluginSet plugins;
};

// Three copies must equal the generator's text byte for byte: the device's data file, the ngspice
// subcircuit fixture, and the copy in the build folder.
TEST_F(CoupledAndTouchstoneElementsTest, StandInFilesAreWhatTheGeneratorWrites) {
    for (const auto& n : zar::standin::Networks()) {
        SCOPED_TRACE(n.file);
        EXPECT_EQ(ReadFile(std::string(ZAR_DEVICES_DIR) + "/" + n.plugin + "/data/" + n.file),
                  zar::standin::TouchstoneText(n));
        EXPECT_EQ(ReadFile(std::string(ZAR_TEST_FIXTURE_DIR) + "/stand_in/" + zar::standin::SubcircuitName(n) + ".cir"),
                  zar::standin::SubcircuitText(n));
        // Copied beside the plug-ins.
        EXPECT_EQ(ReadFile(DataPath(n)), zar::standin::TouchstoneText(n));
    }
}

TEST_F(CoupledAndTouchstoneElementsTest, TouchstoneBlocksMatchTheirSubcircuitsInNgspice) {
    if (!zar::test::NgspiceAvailable()) GTEST_SKIP() << "ngspice is not installed";
    for (const auto& n : zar::standin::Networks()) {
        SCOPED_TRACE(n.file);
        // Appends an instance line "X1 1 2 ... 0 <name>" after the subcircuit, tying port p to
        // node p and the reference to ground.
        std::string netlist = zar::standin::SubcircuitText(n) + "X1";
        for (int p = 1; p <= n.ports; ++p) netlist += " " + std::to_string(p);
        netlist += " 0 " + zar::standin::SubcircuitName(n);
        // The file's own frequencies of the 0.25 GHz steps above 0 Hz.
        const auto expected = NgspiceAdmittance(netlist, n.ports, 0.25e9, 10e9, 40);
        const auto points = Analyse("NPORT_F", NportSettings(n), Linear(0.25e9, 10e9, 40));
        ASSERT_EQ(points.size(), expected.size());
        for (std::size_t k = 0; k < points.size(); ++k) {
            ASSERT_EQ(points[k].y.rows(), n.ports + 1);
            const ComplexMatrix y = PortBlock(points[k].y, n.ports);
            // Relative tolerance: the error must stay below 1e-9 of the expected matrix's norm at
            // each frequency.
            EXPECT_LT((y - expected[k]).norm(), 1e-9 * expected[k].norm()) << "f=" << points[k].frequency;
        }
    }
}

// Between the file's points S is interpolated: within 1e-3 of the network's
// own S midway, equal to the end values beyond the file's range; it stays
// reciprocal and passive everywhere.
TEST_F(CoupledAndTouchstoneElementsTest, InterpolatedBlocksStayCloseReciprocalAndPassive) {
    const std::vector<double> points = zar::standin::Frequencies();
    std::vector<double> frequencies;
    // Midpoints between neighbouring file frequencies, the points furthest from any data. 12 GHz
    // lies beyond the file's range.
    for (std::size_t k = 1; k < points.size(); ++k) frequencies.push_back((points[k - 1] + points[k]) / 2);
    frequencies.push_back(12e9);
    for (const auto& n : zar::standin::Networks()) {
        SCOPED_TRACE(n.file);
        // The reader's S is exactly reciprocal; the admittance is so to rounding.
        const TouchstoneData data = TouchstoneData::Read(DataPath(n), n.ports);
        for (double f : frequencies) {
            const auto s = data.At(f);
            for (int i = 0; i < n.ports; ++i)
                for (int j = 0; j < i; ++j)
                    EXPECT_EQ(s[static_cast<std::size_t>(i * n.ports + j)], s[static_cast<std::size_t>(j * n.ports + i)]);
        }
        const auto points = Analyse("NPORT_F", NportSettings(n), frequencies);
        for (const LinearPoint& p : points) {
            const ComplexMatrix y = PortBlock(p.y, n.ports);
            const ComplexMatrix s = zar::host::AdmittanceToScattering(y, 50.0);
            // Above the range the element must hold the end values, so the exact reference is
            // taken at 10 GHz, the last file point. The tolerance there is 1e-12 instead of 1e-3.
            const double f = p.frequency > 10e9 ? 10e9 : p.frequency;
            const auto exact = zar::standin::PortAdmittance(n, f);
            ComplexMatrix yExact(n.ports, n.ports);
            for (int i = 0; i < n.ports; ++i)
                for (int j = 0; j < n.ports; ++j) yExact(i, j) = exact[static_cast<std::size_t>(i * n.ports + j)];
            // Both sides are turned into S with 50 ohm, so the comparison is in the same units as
            // the file.
            const ComplexMatrix sExact = zar::host::AdmittanceToScattering(yExact, 50.0);
            EXPECT_LT((s - sExact).cwiseAbs().maxCoeff(), p.frequency > 10e9 ? 1e-12 : 1e-3) << "f=" << p.frequency;
            EXPECT_LT((s - s.transpose()).norm(), 1e-10) << "f=" << p.frequency;
            // A largest singular value no greater than 1 means no input vector gains power: the
            // block is passive.
            const Eigen::JacobiSVD<ComplexMatrix> svd(s);
            EXPECT_LE(svd.singularValues()(0), 1.0 + 1e-12) << "f=" << p.frequency;
            // Every row and column of the full matrix sums to zero.
            EXPECT_LT(p.y.rowwise().sum().norm() + p.y.colwise().sum().norm(), 1e-9 * p.y.norm());
        }
    }
}

TEST_F(CoupledAndTouchstoneElementsTest, TwoPortLinesListS11S21S12S22) {
    // Not reciprocal on purpose: S21 and S12 tell apart.
    const TempFile file("order.s2p", "! pins the order\n# HZ S RI R 25\n1e9 0.1 0.01 0.2 0.02 0.3 0.03 0.4 0.04\n");
    const TouchstoneData data = TouchstoneData::Read(file.Path(), 2);
    EXPECT_EQ(data.ReferenceOhm(), 25.0);
    // Matrix() is row-major, so the file's S11 S21 S12 S22 lands as S11, S12, S21, S22. That is
    // why 0.3, the third pair, appears second.
    const std::vector<Complex> expected = {{0.1, 0.01}, {0.3, 0.03}, {0.2, 0.02}, {0.4, 0.04}};
    EXPECT_EQ(data.Matrix(0), expected);
    const auto points = Analyse("NPORT_F", {"N=2", "FILE=" + file.Path()}, {1e9});
    ComplexMatrix s(2, 2);
    s << Complex(0.1, 0.01), Complex(0.3, 0.03), Complex(0.2, 0.02), Complex(0.4, 0.04);
    const ComplexMatrix identity = ComplexMatrix::Identity(2, 2);
    // Y = (I - S)(I + S)^-1 / Z0 with Z0 = 25, the file's own reference. The element must use that
    // and not 50.
    const ComplexMatrix y = (identity - s) * (identity + s).inverse() / 25.0;
    EXPECT_LT((PortBlock(points[0].y, 2) - y).norm(), 1e-14);
}

TEST_F(CoupledAndTouchstoneElementsTest, FormatsUnitsAndTheTwoPortNoiseBlock) {
    const std::string text =
        "# MHZ S MA R 50 ! comment\n"
        "100 0.5 90 1 0 1 0 0.5 -90\n"
        "200 0.5 0 1 180 1 180 0.5 0\n"
        "! noise parameters\n"
        "100 1.5 0.2 30 0.4\n"
        "150 1.6 0.3 40 0.5\n";
    const TouchstoneData data = TouchstoneData::Parse(text, "noise.s2p", 2);
    ASSERT_EQ(data.Frequencies(), (std::vector<double>{100e6, 200e6}));
    EXPECT_NEAR(data.Matrix(0)[0].imag(), 0.5, 1e-15);
    EXPECT_NEAR(data.Matrix(1)[1].real(), -1.0, 1e-15);
    // Halfway: linear in the real and imaginary parts.
    const auto mid = data.At(150e6);
    // S11 runs from 0.5j at 100 MHz to 0.5 at 200 MHz. Halfway in real and imaginary parts this
    // gives 0.25 + 0.25j, with magnitude 0.354. Interpolating magnitude and angle would keep it at
    // 0.5.
    EXPECT_NEAR(mid[0].real(), 0.25, 1e-15);
    EXPECT_NEAR(mid[0].imag(), 0.25, 1e-15);
    // Outside the file's range, At() returns the first or last matrix unchanged.
    EXPECT_EQ(data.At(50e6), data.Matrix(0));
    EXPECT_EQ(data.At(1e9), data.Matrix(1));
    // DB magnitudes are 10^(dB/20): -20 dB gives 0.1, and -6.0205999... dB gives 0.5, here in S22,
    // the last pair.
    const TouchstoneData db = TouchstoneData::Parse("# GHZ S DB\n1 -20 0 0 0 0 0 -6.0205999132796242 0\n", "db.s2p", 2);
    EXPECT_NEAR(db.Matrix(0)[0].real(), 0.1, 1e-15);
    EXPECT_NEAR(db.Matrix(0)[3].real(), 0.5, 1e-15);
    // Rows of more than four ports wrap after four pairs.
    std::string five = "# HZ S RI\n";
    // Each row is written as four pairs on one line and the fifth pair on the next. Only row 0 is
    // preceded by the frequency. Row r then holds 1, 2, 3, 4 and 5 + r j.
    for (int row = 0; row < 5; ++row)
        five += (row == 0 ? "1" : "") + std::string(" 1 0 2 0 3 0 4 0\n 5 ") + std::to_string(row) + "\n";
    const TouchstoneData wrapped = TouchstoneData::Parse(five, "five.s5p", 5);
    // Row 3, column 4 (index 3 * 5 + 4) is 5 + 3j, which shows the wrapped fifth pair belongs to
    // its own row.
    EXPECT_EQ(wrapped.Matrix(0)[3 * 5 + 4], Complex(5, 3));
}

// One network written in every frequency unit and pair format: each file
// reads as the same frequencies (in Hz, exactly) and the same S, and the
// NPORT_F placed on it has the same admittance, at a point of the file and
// between two.
TEST_F(CoupledAndTouchstoneElementsTest, EveryUnitAndPairFormatDescribesTheSameNetwork) {
    // Each of these divides exactly by 1e3, 1e6 and 1e9 and multiplies back, so the read
    // frequencies can be compared with ==.
    const std::vector<double> hertz = {125e6, 1.5e9, 2.25e9};
    // Row-major S per frequency; not reciprocal, entries in every quadrant.
    const std::vector<std::vector<Complex>> s = {
        {{0.3, -0.4}, {-0.05, 0.9}, {0.6, 0.1}, {-0.2, -0.25}},
        {{-0.7, 0.2}, {0.45, -0.5}, {0.02, 0.03}, {0.1, 0.8}},
        {{0.5, 0.5}, {-0.6, -0.3}, {0.25, -0.15}, {-0.9, 0.05}},
    };
    const auto admittance = [](const std::vector<Complex>& cells) {
        ComplexMatrix m(2, 2);
        m << cells[0], cells[1], cells[2], cells[3];
        const ComplexMatrix identity = ComplexMatrix::Identity(2, 2);
        return ComplexMatrix((identity - m) * (identity + m).inverse() / 50.0);
    };
    std::vector<Complex> between(4);  // at 2 GHz, two thirds of the way from 1.5 to 2.25 GHz
    for (std::size_t i = 0; i < 4; ++i) between[i] = s[1][i] + (s[2][i] - s[1][i]) * (2.0 / 3.0);
    const auto number = [](double value) {
        char text[32];
        // %.17g prints enough digits for a double to read back to the same value. The leading
        // space separates numbers on a line; substr(1) drops it for the frequency that starts a
        // line.
        std::snprintf(text, sizeof text, " %.17g", value);
        return std::string(text);
    };
    const struct {
        const char* name;
        double hertz;
    } kUnits[] = {{"HZ", 1.0}, {"KHZ", 1e3}, {"MHZ", 1e6}, {"GHZ", 1e9}};
    const double degrees = 180.0 / std::numbers::pi;
    for (const auto& unit : kUnits) {
        for (const std::string pairs : {"RI", "MA", "DB"}) {
            SCOPED_TRACE(std::string(unit.name) + " " + pairs);
            std::string text = "# " + std::string(unit.name) + " S " + pairs + " R 50\n";
            for (std::size_t k = 0; k < hertz.size(); ++k) {
                text += number(hertz[k] / unit.hertz).substr(1);
                for (const std::size_t cell : {0, 2, 1, 3}) {  // S11 S21 S12 S22
                    const Complex v = s[k][cell];
                    if (pairs == "RI")
                        text += number(v.real()) + number(v.imag());
                    else
                        text += number(pairs == "MA" ? std::abs(v) : 20.0 * std::log10(std::abs(v))) +
                                number(std::arg(v) * degrees);
                }
                text += "\n";
            }
            const TempFile file("network.s2p", text);
            const TouchstoneData data = TouchstoneData::Read(file.Path(), 2);
            EXPECT_EQ(data.Frequencies(), hertz);
            for (std::size_t k = 0; k < hertz.size(); ++k)
                for (std::size_t i = 0; i < 4; ++i) EXPECT_LT(std::abs(data.Matrix(k)[i] - s[k][i]), 1e-15);
            const auto points = Analyse("NPORT_F", {"N=2", "FILE=" + file.Path()}, {1.5e9, 2e9});
            // At a file point the admittance is that of the file's S. At 2 GHz it is that of S
            // interpolated in real and imaginary parts, whatever pair format the file used.
            EXPECT_LT((PortBlock(points[0].y, 2) - admittance(s[1])).norm(), 1e-14);
            EXPECT_LT((PortBlock(points[1].y, 2) - admittance(between)).norm(), 1e-14);
        }
    }
}

TEST_F(CoupledAndTouchstoneElementsTest, BrokenFilesFailNamingFileAndLine) {
    struct Case {
        const char* name;
        const char* file;
        int ports;
        std::string text;
        const char* message;
    };
    // Messages are matched as substrings, so a case names only the part it pins. "a.dat" carries
    // no port count in its name, so the counts are judged from the data: a 3-port line holds 1 + 3
    // pairs = 7 numbers. In "incomplete", rows 1 and 2 of a 3-port point are given and the file
    // ends before row 3. In the noise case, "1 1 2 3 4" falls below 2 and so opens the noise
    // block, and the three-number line after it is refused.
    const std::vector<Case> cases = {
        {"not a number", "a.s2p", 2, "# HZ S RI\n1 0 0 1 0 1 x 0 0\n", "'a.s2p', line 2: 'x' is not a number"},
        {"not decimal", "a.s2p", 2, "# HZ S RI\n1 0 0 1 0 1 nan 0 0\n", "line 2: 'nan' is not a number"},
        {"not finite", "a.s2p", 2, "# HZ S RI\n1 0 0 1 0 1 1e309 0 0\n", "line 2: '1e309' is not a finite number"},
        {"magnitude out of range", "a.s1p", 1, "# HZ S DB\n1 1e308 0\n", "line 2: the pair 1e+308 0 (DB) is out of range"},
        {"too few numbers", "a.s2p", 2, "# HZ S RI\n1 0 0 1 0 1 0 0\n", "line 2: 8 numbers where a 2-port file has 9"},
        {"unsorted", "a.s2p", 2, "1 0 0 1 0 1 0 0 0\n1 0 0 1 0 1 0 0 0\n", "line 2: the frequencies do not rise"},
        {"negative frequency", "a.s1p", 1, "-1 0 0\n", "line 1: a negative frequency"},
        {"incomplete", "a.s3p", 3, "1 0 0 0 0 0 0\n0 0 0 0 0 0\n", "line 2: the last frequency point is incomplete"},
        {"port count of the name", "a.s3p", 2, "1 0 0 1 0 1 0 0 0\n", "'a.s3p' holds 3 ports, not 2"},
        {"port count of the data", "a.dat", 3, "1 0 0 1 0 1 0 0 0\n", "line 1: 9 numbers where a 3-port file has 7"},
        {"no data", "a.s2p", 2, "! nothing\n# GHZ S RI\n", "'a.s2p' holds no data"},
        {"Y parameters", "a.s2p", 2, "# GHZ Y RI\n", "line 1: only S parameters are read, not Y"},
        {"unknown option", "a.s2p", 2, "# GHZ S XX\n", "line 1: unknown option 'XX'"},
        {"bad reference", "a.s2p", 2, "# GHZ S RI R -5\n", "line 1: the reference resistance must be positive"},
        {"option after data", "a.s1p", 1, "1 0 0\n# HZ S RI\n", "line 2: the option line follows data"},
        {"broken noise block", "a.s2p", 2, "2 0 0 1 0 1 0 0 0\n1 1 2 3 4\n2 1 2\n", "line 3: a line of the noise block"},
        {"port count out of range", "a.txt", 0, "1 0 0\n", "the port count must lie in 1..1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            TouchstoneData::Parse(c.text, c.file, c.ports);
            ADD_FAILURE() << "accepted";
        } catch (const TouchstoneError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    // A path that cannot be opened also surfaces as TouchstoneError, not as another exception.
    EXPECT_THROW(TouchstoneData::Read("/no/such/folder/a.s2p", 2), TouchstoneError);
}

// Damaged files under tests/fixtures/touchstone: each is refused with the
// fault named (bytes outside printable text escaped), or read as written.
TEST_F(CoupledAndTouchstoneElementsTest, DamagedFilesAreRefusedAndOddButSoundOnesRead) {
    const struct {
        const char* file;
        // The escapes in these strings spell out the byte in the expected message, such as \x00
        // for a NUL, rather than holding the byte itself.
        const char* message;  // empty: read
    } cases[] = {
        {"nul_in_number.s2p", "line 2: '0.9\\x0029' is not a number"},
        {"hex_number.s2p", "line 2: '0x10' is not a number"},
        {"frequency_overflow.s2p", "line 2: the frequency 1e300 is out of range"},
        {"stray_control_byte.s2p", "line 2: '\\x0B' is not a number"},
        {"byte_order_mark.s2p", "line 1: '\\xEF\\xBB\\xBF#' is not a number"},
        {"subnormal.s2p", ""},
        {"cr_line_ends.s2p", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = std::string(ZAR_TEST_FIXTURE_DIR) + "/touchstone/" + c.file;
        try {
            const TouchstoneData data = TouchstoneData::Read(path, 2);
            // Reaching this point with a non-empty message means a file that should be refused was
            // read.
            EXPECT_STREQ(c.message, "") << "read";
            if (std::string(c.file) == "subnormal.s2p") {
                // Subnormal values survive unchanged, down to 4.9e-324, the smallest positive
                // double.
                EXPECT_EQ(data.Matrix(0)[0], Complex(1e-320, 0));
                EXPECT_EQ(data.Matrix(0)[3], Complex(0.1, 4.9e-324));
            } else {
                // The CR-ended file must read as the same two points as with LF ends, S21 of the
                // second point being 0.8.
                ASSERT_EQ(data.Frequencies(), (std::vector<double>{1e9, 2e9}));
                EXPECT_EQ(data.Matrix(1)[2], Complex(0.8, 0));
            }
        } catch (const TouchstoneError& error) {
            // A refusal is only allowed when the case names a message.
            ASSERT_STRNE(c.message, "") << error.what();
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

// What is not a regular file is refused without reading it (a pipe would
// block), and a read that fails says why.
TEST_F(CoupledAndTouchstoneElementsTest, FilesThatCannotBeReadSayWhy) {
    const zar::test::TempFolder folder("zar_touchstone");
    const std::string pipe = folder.Path("pipe.s2p");
    // A named pipe would block an ordinary open or read, so the reader must reject it before
    // reading.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // /dev/zero is a character device that never ends. /proc/self/mem passes as a regular file,
    // but reading from its start fails with EIO.
    const struct {
        std::string path;
        const char* message;
    } cases[] = {
        {folder.Path(), "is a folder, not a file"},
        {pipe, "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {"/proc/self/mem", "cannot be read: Input/output error"},
        {folder.Path("missing.s2p"), "cannot be opened: No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            TouchstoneData::Read(c.path, 2);
            ADD_FAILURE() << "read";
        } catch (const TouchstoneError& error) {
            // Each message must follow the quoted path, so the error names the file as well as the
            // cause.
            EXPECT_NE(std::string(error.what()).find("'" + c.path + "' " + c.message), std::string::npos)
                << error.what();
        }
    }
}

// The element reports its file's fault as its own error, and the analysis fails.
TEST_F(CoupledAndTouchstoneElementsTest, ElementReportsItsFilesFault) {
    // Three ways the element can fail: a missing file, no FILE setting at all, and N=0. Each must
    // reach the caller as an AnalysisError that mentions Touchstone or NPORT_F.
    for (const std::vector<std::string>& settings :
         {std::vector<std::string>{"N=2", "FILE=/no/such/file.s2p"}, std::vector<std::string>{"N=2"},
          std::vector<std::string>{"N=0", "FILE=/no/such/file.s2p"}}) {
        try {
            Analyse("NPORT_F", settings, {1e9});
            ADD_FAILURE() << "analysed";
        } catch (const zar::host::AnalysisError& error) {
            const std::string what = error.what();
            EXPECT_TRUE(what.find("Touchstone") != std::string::npos || what.find("NPORT_F") != std::string::npos)
                << what;
        }
    }
}

TEST_F(CoupledAndTouchstoneElementsTest, SeededMutationsOfAFileNeverCrashTheReader) {
    const auto networks = zar::standin::Networks();
    const std::string original = zar::standin::TouchstoneText(networks[1]);
    // A fixed seed makes the 3000 trials repeat identically on every run.
    std::mt19937 random(20261214);
    // Characters of numbers, comments, options and line breaks, so that mutants stay close to
    // Touchstone text.
    const std::string alphabet = "0123456789.-+eE #!\n\tRISGHZMAxn";
    int accepted = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        std::string text = original;
        // One to four edits per trial: erase 1..8 characters, insert one character, replace one
        // character, or copy a substring of up to 63 characters to another place.
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = random() % text.size();
            switch (random() % 4) {
            case 0: text.erase(at, 1 + random() % 8); break;
            case 1: text.insert(at, 1, alphabet[random() % alphabet.size()]); break;
            case 2: text[at] = alphabet[random() % alphabet.size()]; break;
            default: text.insert(at, text.substr(random() % text.size(), random() % 64)); break;
            }
            // The next random() % text.size() needs a non-empty text, so an emptied text becomes a
            // lone comment mark.
            if (text.empty()) text = "!";
        }
        try {
            const TouchstoneData data = TouchstoneData::Parse(text, "mutant.s3p", 3);
            ++accepted;
            // Any accepted mutant must give finite S at 0 Hz, inside its range and beyond it.
            // Exceptions other than TouchstoneError are not caught and fail the test.
            for (double f : {0.0, 1e9, 3.3e9, 20e9})
                for (const Complex& v : data.At(f)) ASSERT_TRUE(std::isfinite(v.real()) && std::isfinite(v.imag()));
        } catch (const TouchstoneError&) {
        }
    }
    // At least one mutant must be accepted, or the finiteness check would never run.
    EXPECT_GT(accepted, 0);
}

// One coupled-inductor element, its settings and port count, and the same network as an ngspice
// netlist.
struct CoupledCase {
    const char* name;
    const char* element;
    std::vector<std::string> settings;
    int ports;
    std::string netlist;
};

// A factor is M / sqrt(L1 L2). For M = 0.4 nH with 2 nH and 1 nH this is 0.4 / sqrt(2) = 0.2828,
// and K = 0.1 added gives 0.3828. MUC2 runs L1 from port 1 to port 3 and L2 from port 2 to port 4.
// The INDRK cases run them from 1 to 2 and from 3 to 4. In the quad case each inductor goes to
// ground, with a K for each of the six pairs.
const std::vector<CoupledCase> kCoupledCases = {
    {"INDRK with K", "TEST_AGG_COUPLED", {"KC=0.2", "M=0"}, 4,
     "R1 1 a 0.5\nL1 a 2 2n\nR2 3 b 0.3\nL2 b 4 1n\nK1 L1 L2 0.2"},
    // M = -0.4 nH is a factor -0.4 / sqrt(2): dots at a, signed.
    {"INDRK with INDM", "TEST_AGG_COUPLED", {"KC=0", "M=-0.4n"}, 4,
     "R1 1 a 0.5\nL1 a 2 2n\nR2 3 b 0.3\nL2 b 4 1n\nK1 L1 L2 -0.28284271247461901"},
    {"K and INDM on one pair add", "TEST_AGG_COUPLED", {"KC=0.1", "M=0.4n"}, 4,
     "R1 1 a 0.5\nL1 a 2 2n\nR2 3 b 0.3\nL2 b 4 1n\nK1 L1 L2 0.38284271247461901"},
    {"four inductors, six K", "TEST_AGG_QUAD", {}, 4,
     "R1 1 a 0.1\nL1 a 0 1n\nR2 2 b 0.2\nL2 b 0 2n\nR3 3 c 0.15\nL3 c 0 1.5n\nR4 4 d 0.25\nL4 d 0 0.8n\n"
     "K12 L1 L2 0.3\nK13 L1 L3 -0.1\nK14 L1 L4 0.05\nK23 L2 L3 0.2\nK24 L2 L4 0.12\nK34 L3 L4 -0.25"},
    {"MUC2", "MUC2", {"L1=1n", "R1=0.5", "L2=2n", "R2=0.2", "K=0.3"}, 4,
     "R1 1 a 0.5\nL1 a 3 1n\nR2 2 b 0.2\nL2 b 4 2n\nK1 L1 L2 0.3"},
};

TEST_F(CoupledAndTouchstoneElementsTest, CoupledInductorsMatchNgspice) {
    if (!zar::test::NgspiceAvailable()) GTEST_SKIP() << "ngspice is not installed";
    for (const CoupledCase& c : kCoupledCases) {
        SCOPED_TRACE(c.name);
        const auto expected = NgspiceAdmittance(c.netlist, c.ports, 1e8, 3e9, 5);
        const auto points = Analyse(c.element, c.settings, Linear(1e8, 3e9, 5));
        for (std::size_t k = 0; k < points.size(); ++k) {
            // The whole matrix is compared here, with no port block taken, so these elements'
            // admittance must be exactly ports x ports.
            EXPECT_LT((points[k].y - expected[k]).norm(), 1e-9 * expected[k].norm()) << "f=" << points[k].frequency;
            // Coupled inductors are reciprocal: Y must be symmetric to 1e-12 of its norm.
            EXPECT_LT((points[k].y - points[k].y.transpose()).norm(), 1e-12 * points[k].y.norm());
        }
    }
}

// Only the series resistances are noisy: in equilibrium at the host's
// temperature (300.15 K) the noise is (T / 290) (Y + Y^H) / 2.
TEST_F(CoupledAndTouchstoneElementsTest, CoupledInductorNoiseIsThatOfTheirResistances) {
    for (const CoupledCase& c : kCoupledCases) {
        SCOPED_TRACE(c.name);
        for (const LinearPoint& p : Analyse(c.element, c.settings, {1e8, 1e9, 5e9})) {
            // 300.15 / 290 is about 1.035, so the noise is 1.035 times the Hermitian part of Y at
            // each frequency.
            const ComplexMatrix expected = 300.15 / 290.0 * (p.y + p.y.adjoint()) / 2.0;
            EXPECT_LT((p.noise - expected).norm(), 1e-9 * expected.norm()) << "f=" << p.frequency;
        }
    }
    // K and INDM placed alone, with no settings, must contribute no noise at all.
    for (const char* coupling : {"K", "INDM"})
        for (const LinearPoint& p : Analyse(coupling, {}, {1e9})) EXPECT_EQ(p.noise.norm(), 0.0) << coupling;
}

TEST_F(CoupledAndTouchstoneElementsTest, TouchstoneNoiseIsThermalAtItsTemperature) {
    const auto n = zar::standin::Networks()[0];
    auto settings = NportSettings(n);
    // 580 K is twice 290 K, so the expected noise is 2 (Y + Y^H) / 2 = Y + Y^H.
    settings.push_back("TNOISE=580");
    for (const LinearPoint& p : Analyse("NPORT_F", settings, {1e9, 4.1e9})) {
        const ComplexMatrix expected = 2.0 * (p.y + p.y.adjoint()) / 2.0;
        EXPECT_LT((p.noise - expected).norm(), 1e-12 * expected.norm());
    }
}

}  // namespace
