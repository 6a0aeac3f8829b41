// The equivalent-circuit writers through the simulator's netlist writer, the
// line data they derive from mode data, the keyword-file reader, and the
// test line written by them: ngspice on the written circuit against the pi
// and line closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include "ComSim/ExtractorUtilities.h"
#include "ComSim/KeywordFileReader.h"
#include "platform/com_ptr.h"
#include "sdk/IKExtract_Model.h"
#include "simulator/NetlistWriter.h"
#include "simulator/PlacedInstance.h"
#include "simulator/PluginSet.h"
#include "support/HostCapture.h"
#include "support/NgspiceAc.h"

namespace {

using zar::host::NetlistWriter;
constexpr double kTwoPi = 6.283185307179586;

class ExtractorUtilitiesTest : public zar::test::HostCaptureTest {};

TEST_F(ExtractorUtilitiesTest, LossyPiShortsSmallSeriesParts) {
    struct Case {
        double l, c, r, g;
        bool shunt;
        const char* text;
    };
    const Case cases[] = {
        {0, 2e-12, 0.0004, 0, false,
         "SUBCKT 1 2\n  SHORT 1 3\n  SHORT 3 2\n  C 1 0 1e-12\n  C 2 0 1e-12\nENDS\n"},
        {1e-9, 2e-12, 0.5, 0, false,
         "SUBCKT 1 2\n  L 1 3 1e-09\n  R 3 2 0.5\n  C 1 0 1e-12\n  C 2 0 1e-12\nENDS\n"},
        {1e-9, 2e-12, 0.5, 1e-3, true,
         "SUBCKT 1 2\n  L 1 3 1e-09\n  R 3 2 0.5\n  C 1 0 1e-12\n  C 2 0 1e-12\n  R 1 0 2000\n  R 2 0 2000\nENDS\n"},
        {1e-9, 2e-12, 0.5, 1e-6, true,
         "SUBCKT 1 2\n  L 1 3 1e-09\n  R 3 2 0.5\n  C 1 0 1e-12\n  C 2 0 1e-12\nENDS\n"},
    };
    for (const Case& c : cases) {
        NetlistWriter writer;
        if (c.shunt)
            WriteLossyPiWithShunt(&writer, c.l, c.c, c.r, c.g);
        else
            WriteLossyPi(&writer, c.l, c.c, c.r);
        EXPECT_EQ(writer.Text(), c.text);
    }
}

TEST_F(ExtractorUtilitiesTest, ElementsAreWrittenWithTheirParametersInOrder) {
    NetlistWriter writer;
    const int four[4] = {1, 2, 3, 4};
    const int six[6] = {1, 2, 3, 4, 5, 6};
    const int eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const double coefficients[4] = {1, -1, 0.5, 2};
    WriteRest(&writer, 1, 2, 50);
    WriteVCCS(&writer, four, 0.02);
    WriteCCCS(&writer, four, 3);
    WriteVCVS(&writer, four, 4);
    WriteCCVS(&writer, four, 5);
    WriteCurrentSummer2(&writer, eight, coefficients);
    WriteVoltageSummer(&writer, six);
    WriteVoltageSummer2(&writer, six, coefficients);
    WriteTransformer(&writer, four, 2);
    WriteIdealDelay(&writer, four, 1e-9, 0.5);
    const int nodes[6] = {1, 2, 3, 4, 5, 6};
    const double r[3] = {1, 2, 3}, l[3] = {4, 5, 6};
    const double row1[3] = {0, 0.12, 0.13}, row2[3] = {0.12, 0, 0.23}, row3[3] = {0.13, 0.23, 0};
    const double* k[3] = {row1, row2, row3};
    WriteCoupledLines(&writer, 3, nodes, r, l, k);
    EXPECT_EQ(writer.Text(),
              "REST 1 2 R=50 T=0\n"
              "VCCS_CONST 1 2 3 4 TRANSCONDUCTANCE=0.02\n"
              "CCCS_CONST 1 2 3 4 GAIN=3\n"
              "VCVS_CONST 1 2 3 4 K=4\n"
              "CCVS_CONST 1 2 3 4 K=5\n"
              "CURRENT_SUMMER2 1 2 3 4 5 6 7 8 COEF=[1 -1 0.5 2]\n"
              "VOLTAGE_SUMMER 1 2 3 4 5 6\n"
              "VOLTAGE_SUMMER2 1 2 3 4 5 6 COEF=[1 -1]\n"
              "XFMR 1 2 3 4 N=2\n"
              "IDEAL_DELAY 1 2 3 4 DELAY=1e-09 SCALE=0.5\n"
              "MUC_N 1 2 3 4 5 6 N=3 R1=1 L1=4 R2=2 L2=5 R3=3 L3=6 K1_2=0.12 K1_3=0.13 K2_3=0.23\n");
    EXPECT_TRUE(writer.Errors().empty());
}

TEST_F(ExtractorUtilitiesTest, TransmissionLineFormsByDelayAndLoss) {
    const double f[2] = {1e9, 2e9};
    const double l[2] = {250e-9, 250e-9}, c[2] = {100e-12, 100e-12};
    const double none[2] = {0, 0}, r[2] = {5, 6}, g[2] = {0, 1e-4};
    struct Case {
        double len;
        const double* r;
        const double* g;
        double maxDelay;
        const char* text;
    };
    const Case cases[] = {
        {1e-3, r, g, 1e-11, "SUBCKT 4 7\n  SUBCKT 4 7\n    L 4 x1.3 2.5e-10\n    R x1.3 7 0.005\n"
                            "    C 4 0 5e-14\n    C 7 0 5e-14\n  ENDS\nENDS\n"},
        {0.1, none, none, 1e-11, "SUBCKT 4 7\n  TLINE 4 7 Z=50 E=3.14159265359 F=1000000000\nENDS\n"},
        {0.1, r, g, 1e-11, "SUBCKT 4 7\n  TABLINE 4 7 LEN=0.1\n    POINT 1000000000 5 2.5e-07 1e-10 0\n"
                           "    POINT 2000000000 6 2.5e-07 1e-10 0.0001\n  ENDTABLINE\nENDS\n"},
    };
    for (const Case& k : cases) {
        NetlistWriter writer;
        const int terminals[2] = {4, 7};
        writer.SetExternalNodes(2, terminals);
        WriteTransmissionLine(&writer, 4, 7, k.len, k.r, l, c, k.g, f, 2, k.maxDelay);
        writer.EndSubcircuit();
        EXPECT_EQ(writer.Text(), k.text);
        EXPECT_TRUE(writer.Errors().empty());
    }
    NetlistWriter writer;
    WriteTransmissionLine(&writer, 1, 2, -1e-3, none, l, c, none, f, 2, 1e-11);
    EXPECT_EQ(writer.Errors(),
              (std::vector<std::string>{"Negative transmission line length not allowed in transient simulations."}));
}

// A 50 ohm line of 0.1 rad at 1 GHz gives L = Z E / w = 50 * 0.1 / (2 pi 1e9) = 7.96e-10, and half
// of E / (Z w) = 3.18e-13 at each end.
TEST_F(ExtractorUtilitiesTest, LineOrPiByTheDelayLimit) {
    NetlistWriter pi, line;
    // 50 ohm, 0.1 rad at 1 GHz: 15.9 ps, below 1 / (20 * 1 GHz) = 50 ps.
    WriteLineOrPi(&pi, 1, 2, 50, 0.1, 1e9, 1e9);
    EXPECT_EQ(pi.Text(), "L 1 2 7.95774715459e-10\nC 1 0 1.59154943092e-13\nC 2 0 1.59154943092e-13\n");
    // At 10 GHz the limit falls to 1 / (20 * 10 GHz) = 5 ps, under the line's 15.9 ps, so the same
    // line is written as TLINE.
    WriteLineOrPi(&line, 1, 2, 50, 0.1, 1e9, 10e9);
    EXPECT_EQ(line.Text(), "TLINE 1 2 Z=50 E=0.1 F=1000000000\n");
}

// Only real parts become sources, so the imaginary 1 and 3 leave nothing, and 5e-13 is dropped as
// negligible. Entry (i, j) is written with column j as the first node pair and row i as the
// second, so y(2,1) = -0.01 becomes VCCS_CONST 1 0 2 0. Each terminal still gets its 1 GOhm to
// ground before its row's sources, row 2 included, whose own diagonal is skipped.
TEST_F(ExtractorUtilitiesTest, AdmittanceSourcesSkipNegligibleEntriesButNotTheResistors) {
    KCmplxMatrix y(2, 2);
    y(1, 1) = {0.02, 1};
    y(1, 2) = {5e-13, 0};
    y(2, 1) = {-0.01, 0};
    y(2, 2) = {0, 3};
    NetlistWriter writer;
    WriteAdmittanceSources(&writer, y, 2);
    EXPECT_EQ(writer.Text(),
              "SUBCKT 1 2\n  R 1 0 1000000000\n  VCCS_CONST 1 0 1 0 TRANSCONDUCTANCE=0.02\n"
              "  R 2 0 1000000000\n  VCCS_CONST 1 0 2 0 TRANSCONDUCTANCE=-0.01\nENDS\n");
    NetlistWriter shorts;
    // Three terminals are tied by a chain of two shorts, 1 to 2 and 2 to 3.
    WriteShortedTerminals(&shorts, 3);
    EXPECT_EQ(shorts.Text(), "SUBCKT 1 2 3\n  SHORT 1 2\n  SHORT 2 3\nENDS\n");
}

// The matrices are per unit length and 0.01 is the length. Each node capacitor here is (1e-10 +
// 2e-11) * 0.01 / 2 = 6e-13, written for nodes 1 and 3, then 2 and 4. MUC_N gets R1 = 1 * 0.01, L1
// = 4e-7 * 0.01 and K1_2 = 0.25, the ratio of 1e-7 to 4e-7. The off-diagonal capacitance appears
// as -2e-11 * 0.01 / 2 = -1e-13, between nodes 2 and 1 and between 4 and 3.
TEST_F(ExtractorUtilitiesTest, MultiLineWritesNodeCapacitancesAndCoupling) {
    double r1[2] = {1, 0}, r2[2] = {0, 2}, l1[2] = {4e-7, 1e-7}, l2[2] = {1e-7, 4e-7};
    double c1[2] = {1e-10, 2e-11}, c2[2] = {2e-11, 1e-10};
    const double* r[2] = {r1, r2};
    const double* l[2] = {l1, l2};
    const double* cm[2] = {c1, c2};
    NetlistWriter writer;
    WriteMultiLine(&writer, r, l, cm, 0.01, 2);
    EXPECT_EQ(writer.Text(),
              "SUBCKT 1 2 3 4\n  C 1 0 6e-13\n  C 3 0 6e-13\n  C 2 0 6e-13\n  C 4 0 6e-13\n"
              "  MUC_N 1 2 3 4 N=2 R1=0.01 L1=4e-09 R2=0.02 L2=4e-09 K1_2=0.25\n"
              "  C 2 1 -1e-13\n  C 4 3 -1e-13\nENDS\n");
}

// Each line is given as its characteristic impedance sqrt(series / shunt) and propagation constant
// sqrt(series * shunt). Their product is R + jwL and their quotient G + jwC, which ModeToRLGC has
// to recover. The tolerances add a floor of 1 and 1e-3, so lines with R or G of zero still
// compare.
TEST_F(ExtractorUtilitiesTest, ModeToRLGCRecoversTheLineConstants) {
    struct Line {
        double r, l, g, c, f, len;
    };
    const Line lines[] = {{2.0, 3e-7, 1e-4, 1.2e-10, 1.5e9, 0.02}, {0.0, 2.5e-7, 0.0, 1e-10, 1e8, 1.0},
                          {40.0, 4e-7, 2e-3, 8e-11, 5e9, 0.003}};
    for (const Line& line : lines) {
        const double w = kTwoPi * line.f;
        const Complex series(line.r, w * line.l), shunt(line.g, w * line.c);
        LineRLGC out;
        ASSERT_TRUE(ModeToRLGC(line.f, line.len, std::sqrt(series / shunt), std::sqrt(series * shunt), out));
        EXPECT_NEAR(out.r, line.r, 1e-9 * (line.r + 1));
        EXPECT_NEAR(out.l, line.l, 1e-9 * line.l);
        EXPECT_NEAR(out.g, line.g, 1e-9 * (line.g + 1e-3));
        EXPECT_NEAR(out.c, line.c, 1e-9 * line.c);
    }
    // R l and G l below 1e-9 read as lossless.
    const Complex series(1e-8, kTwoPi * 1e9 * 2.5e-7), shunt(0, kTwoPi * 1e9 * 1e-10);
    // Here R l is 1e-8 * 0.05 = 5e-10, so r comes back exactly 0, and a valid frequency must
    // record no assertion.
    LineRLGC out;
    ModeToRLGC(1e9, 0.05, std::sqrt(series / shunt), std::sqrt(series * shunt), out);
    EXPECT_EQ(out.r, 0.0);
    EXPECT_TRUE(AssertionExpressions().empty());
}

// Without a positive frequency (zero, negative, or NaN, which fails f > 0) the call returns false
// and L and C stay 0. R and G still follow from the real parts: 50 * (0.1 + 20j) has real part 5.
// Clearing the records for each value keeps the expected pair of f>0 entries from piling up across
// values.
TEST_F(ExtractorUtilitiesTest, NoFrequencyGivesNoLinePointButAReport) {
    for (const double f : {0.0, -1e9, std::nan("")}) {
        zar::host::ClearRecordedAssertions();
        LineRLGC out;
        EXPECT_FALSE(ModeToRLGC(f, 0.1, {50, 0}, {0.1, 20}, out));
        EXPECT_EQ(out.l, 0.0);
        EXPECT_EQ(out.c, 0.0);
        EXPECT_EQ(out.r, 5.0);
        EXPECT_TRUE(std::isfinite(out.g));
        NetlistWriter writer;
        const int nodes[2] = {1, 2};
        writer.BeginTabulatedLine(1, nodes, 0.1, 0);
        WriteLineFromModes(&writer, f, 0.1, {50, 0}, {0.1, 20});
        writer.EndTabulatedLine();
        // Any point would begin with POINT, so its absence shows the failed frequency left the
        // tabulated line empty.
        EXPECT_EQ(writer.Text().find("POINT"), std::string::npos) << writer.Text();
        EXPECT_EQ(writer.Errors(), (std::vector<std::string>{"A line point needs a frequency above 0; the point is left out."}));
        EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"f>0", "f>0"}));
    }
    NetlistWriter writer;
    const int nodes[2] = {1, 2};
    writer.BeginTabulatedLine(1, nodes, 0.1, 0);
    // A 50 ohm lossless mode with phase constant w / 2e8 gives L = 50 / 2e8 = 2.5e-7 and C = 1 /
    // (50 * 2e8) = 1e-10 per metre, with R and G both 0.
    WriteLineFromModes(&writer, 1e9, 0.1, {50, 0}, {0, kTwoPi * 1e9 / 2e8});
    EXPECT_NE(writer.Text().find("POINT 1000000000 0 2.5e-07 1e-10 0"), std::string::npos) << writer.Text();
}

// The expected values take, for each mode, R = Re(gamma) Z, G = Re(gamma) / Z, L = Im(gamma) Z / w
// and C = Im(gamma) / (Z w). Self terms are the mean of the two modes and mutual terms half their
// difference. So r[0][0] = (6 + 2) / 2 = 4 and r[0][1] = (6 - 2) / 2 = 2. Mutual L is taken as a
// magnitude and mutual C as a negative magnitude.
TEST_F(ExtractorUtilitiesTest, EvenAndOddModesGiveSymmetricCoupledMatrices) {
    const double f = 1e9, w = kTwoPi * f;
    const Complex g1(0.1, 30), g2(0.05, 25);
    CoupledRLGC out;
    ASSERT_TRUE(EvenOddToCoupled(f, 60, 40, g1, g2, out));
    const double l1 = 30 * 60 / w, l2 = 25 * 40 / w, c1 = 30 / (60 * w), c2 = 25 / (40 * w);
    EXPECT_DOUBLE_EQ(out.r[0][0], (0.1 * 60 + 0.05 * 40) / 2);
    EXPECT_DOUBLE_EQ(out.r[0][1], (0.1 * 60 - 0.05 * 40) / 2);
    EXPECT_DOUBLE_EQ(out.l[1][1], (l1 + l2) / 2);
    EXPECT_DOUBLE_EQ(out.l[1][0], std::fabs(l1 - l2) / 2);
    EXPECT_DOUBLE_EQ(out.c[0][1], -std::fabs(c1 - c2) / 2);
    EXPECT_DOUBLE_EQ(out.g[0][0], (0.1 / 60 + 0.05 / 40) / 2);
    CoupledRLGC complexForm;
    // With real impedances the complex variant must give the same mutual inductance as the real
    // one.
    ASSERT_TRUE(EvenOddToCoupledComplex(f, {60, 0}, {40, 0}, g1, g2, complexForm));
    EXPECT_NEAR(complexForm.l[0][1], out.l[0][1], 1e-20);
    // Lossless modes: the diagonal R becomes 1 mOhm.
    ASSERT_TRUE(EvenOddToCoupled(f, 60, 40, {0, 30}, {0, 25}, out));
    EXPECT_EQ(out.r[0][0], 0.001);
    EXPECT_EQ(out.r[1][1], 0.001);
    EXPECT_EQ(out.r[0][1], 0.0);
    // Both failing calls, at f = 0 and f = -1, return false and leave the output as it was, and
    // together they record a single w>=0.
    CoupledRLGC untouched;
    untouched.r[0][0] = 7;
    EXPECT_FALSE(EvenOddToCoupled(0, 60, 40, g1, g2, untouched));
    EXPECT_FALSE(EvenOddToCoupledComplex(-1, {60, 0}, {40, 0}, g1, g2, untouched));
    EXPECT_EQ(untouched.r[0][0], 7);
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"w>=0"}));
}

// IsLossless checks the first n entries of r and g: values up to 1e-9 pass, and the 2e-9 in the
// third g does not. The fill helpers fill row by row, scale each value, and return 16 for four
// floats and 32 for four doubles. FillSquareLinear gives 2 + 2 * 10 = 22 at [0][1].
TEST_F(ExtractorUtilitiesTest, NumericHelpers) {
    const double r[3] = {0, 1e-9, 0}, g[3] = {0, 0, 2e-9};
    EXPECT_TRUE(IsLossless(r, g, 2));
    EXPECT_FALSE(IsLossless(r, g, 3));
    double** m = NewSquare(2);
    const float floats[4] = {1, 2, 3, 4};
    EXPECT_EQ(FillSquareFromFloats(m, 2, floats, 2.0), 16);
    EXPECT_EQ(m[1][0], 6.0);
    const double doubles[4] = {1, 2, 3, 4};
    EXPECT_EQ(FillSquareFromDoubles(m, 2, doubles, 0.5), 32);
    EXPECT_EQ(m[1][1], 2.0);
    FillSquareLinear(m, 2, floats, floats, 10.0);
    EXPECT_EQ(m[0][1], 22.0);
    ScaleSquare(m, 2, 0.5);
    EXPECT_EQ(m[0][1], 11.0);
    DeleteSquare(m, 2);
    EXPECT_EQ(DivideComplex({4, -2}, 2), Complex(2, -1));
    EXPECT_TRUE(IsLongLine(1e8, 4.0, 1.0, 1.0));  // 1 > 2 * 1e8 / c0
    EXPECT_FALSE(IsLongLine(1e9, 4.0, 1.0, 1.0));
    std::vector<Complex> poles;
    // An imaginary part of 1e-7 is read as a real pole. -2 - 3j is dropped while -2 + 3j is kept,
    // and -2.000001 + 3.000001j stays as a pole of its own.
    CollectDistinctPoles({{-1, 1e-7}, {-2, 3}, {-2, -3}, {-2.000001, 3.000001}, {-5, 1}}, poles);
    EXPECT_EQ(poles, (std::vector<Complex>{{-1, 0}, {-2, 3}, {-2.000001, 3.000001}, {-5, 1}}));
}

TEST_F(ExtractorUtilitiesTest, KeywordReaderTokensAndEntries) {
    KeywordFileReader reader;
    // Commas and blanks separate tokens, a quoted token keeps its comma, the doubled quotes inside
    // do not reach the token, and ! ends the line.
    reader.SetLine("  alpha, \"b, c\" \"say \"\"hi\"\"\" ! comment");
    std::string token;
    ASSERT_TRUE(reader.NextToken(KeywordFileReader::Upper, token));
    EXPECT_EQ(token, "ALPHA");
    EXPECT_TRUE(reader.CommaFollows());
    ASSERT_TRUE(reader.NextToken(KeywordFileReader::AsIs, token));
    EXPECT_EQ(token, "b, c");
    EXPECT_TRUE(reader.CommaPrecedes());
    ASSERT_TRUE(reader.NextToken(KeywordFileReader::AsIs, token));
    EXPECT_EQ(token, "say hi");
    EXPECT_FALSE(reader.NextToken(KeywordFileReader::AsIs, token));
    reader.SetLine("! only a comment");
    EXPECT_FALSE(reader.NextToken(KeywordFileReader::AsIs, token));

    KeywordFileReader file;
    // A header such as RES ,1#2 starts an entry whose first command is numbered 1 and 2, and CAP
    // ,3 gives a second number of 0. $command and $contain are read in any case, command text is
    // kept in lower case, and $other is skipped.
    file.ReadText("RES ,1#2\n$Command Write A Resistor\n$contain Resistor\n$COMMAND\n"
                  "CAP ,3\n$command write a capacitor\n$contain capacitor\n$other ignored\n");
    std::vector<std::string> descriptions;
    // GetDescriptions returns false for RES yet still fills both descriptions, giving the empty
    // $COMMAND the text No Description.
    EXPECT_FALSE(file.GetDescriptions("RES", descriptions));
    EXPECT_EQ(descriptions, (std::vector<std::string>{"write a resistor", "No Description"}));
    ASSERT_EQ(file.Entries().size(), 2u);
    const auto& resistor = file.Entries()[0].commands[0];
    EXPECT_TRUE(resistor.numbered);
    EXPECT_EQ(resistor.first, 1);
    EXPECT_EQ(resistor.second, 2);
    EXPECT_EQ(file.Entries()[1].commands[0].second, 0);
    // The search finds the capacitor command through its contain word despite the different case,
    // and does not find the resistor.
    const auto found = file.FindCommandsContaining("Capacitor");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->text, "write a capacitor");
}

// The writer's text as an ngspice deck: node names keep their letters,
// shorts become zero-volt sources, an ideal line a T element and a
// tabulated line (constant over frequency here) an LTRA line.
std::string SpiceDeck(const std::string& text) {
    std::istringstream in(text);
    std::ostringstream deck;
    std::string kind;
    int count = 0;
    // Dots in node names become underscores, so x1.3 is passed to ngspice as x1_3.
    const auto node = [](std::string name) {
        for (char& c : name)
            if (c == '.') c = '_';
        return name;
    };
    std::string line;
    std::string tabNodes[2];
    double tabLength = 0;
    // Each line's first word picks the element. SUBCKT, ENDS and any other word are dropped, which
    // flattens nested subcircuits while their prefixed node names stay apart.
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        fields >> kind;
        std::string a, b;
        if (kind == "R" || kind == "L" || kind == "C") {
            double value = 0;
            fields >> a >> b >> value;
            // The running count gives every element a distinct name after its type letter.
            deck << kind << ++count << ' ' << node(a) << ' ' << node(b) << ' ' << value << '\n';
        } else if (kind == "SHORT") {
            fields >> a >> b;
            deck << "V" << ++count << ' ' << node(a) << ' ' << node(b) << " 0\n";
        } else if (kind == "TLINE") {
            std::string z, e, f;
            fields >> a >> b >> z >> e >> f;
            // The Z=, E= and F= prefixes are cut off; NL is the length in wavelengths at F, the
            // radians divided by 2 pi.
            const double electrical = std::stod(e.substr(2));
            deck << "T" << ++count << ' ' << node(a) << " 0 " << node(b) << " 0 Z0=" << z.substr(2)
                 << " F=" << f.substr(2) << " NL=" << electrical / kTwoPi << '\n';
        } else if (kind == "TABLINE") {
            std::string len;
            fields >> tabNodes[0] >> tabNodes[1] >> len;
            // The tabulated line's nodes and length wait here until its first POINT arrives.
            tabLength = std::stod(len.substr(4));
        } else if (kind == "POINT") {
            double f, r, l, c, g;
            fields >> f >> r >> l >> c >> g;
            if (tabLength == 0) continue;  // one point is enough: the data is the same at every frequency
            deck << "O" << ++count << ' ' << node(tabNodes[0]) << " 0 " << node(tabNodes[1]) << " 0 lmod\n"
                 << ".model lmod ltra R=" << r << " L=" << l << " G=" << g << " C=" << c << " LEN=" << tabLength
                 << '\n';
            // Resetting the length makes every later point of the same line skip.
            tabLength = 0;
        }
    }
    return deck.str();
}

// Admittance of the two-port from ngspice's impedance.
std::vector<zar::test::ComplexMatrix> NgspiceY(const std::string& deck) {
    // 1 TOhm from each port to ground gives the operating point a DC path
    // where a line alone has none.
    const auto sweep = zar::test::NgspiceImpedance(deck + "RLEAK1 1 0 1e12\nRLEAK2 2 0 1e12\n", 2, 1e9, 3e9, 3);
    // Each impedance matrix of the 1 to 3 GHz sweep is inverted, so y[k] is the two-port
    // admittance at (k + 1) GHz.
    std::vector<zar::test::ComplexMatrix> y;
    for (const auto& z : sweep.impedance) y.push_back(z.inverse());
    return y;
}

// One placed test line: its settings as KEY=value strings and a piece of text its netlist must
// contain.
struct LineCase {
    const char* name;
    std::vector<std::string> settings;
    const char* form;  // what the written circuit holds
    bool pi;           // compared with the pi's closed form, else the line's
};

class TestLineNetlistTest : public ExtractorUtilitiesTest, public testing::WithParamInterface<LineCase> {};

// The TEST_LINE element is loaded from the test plugin, placed at 1, 2 and 3 GHz, and asked for
// its circuit through IKExtract_ModelEx. The text and error checks come before the ngspice check,
// so they still run when the simulation part is skipped.
TEST_P(TestLineNetlistTest, NgspiceOnTheWrittenCircuitMatchesItsClosedForm) {
    const LineCase& c = GetParam();
    zar::host::PluginSet plugins;
    plugins.Load(std::string(ZAR_TEST_PLUGIN_DIR) + "/test_elements.so");
    zar::host::PlacedInstance instance("TEST_LINE", zar::host::PlacedInstance::ParseSettings(c.settings),
                                       zar::host::Sweep::ParseFrequencies("1G:3G:3"));
    ComPtr<IKExtract_ModelEx> extract;
    ASSERT_EQ(instance.Model()->QueryInterface(IID_IKExtract_ModelEx, reinterpret_cast<void**>(extract.Put())), S_OK);
    NetlistWriter writer;
    ASSERT_EQ(extract->ExtractModel(&writer, 0, nullptr), S_OK);
    const std::string text = writer.Text();
    EXPECT_NE(text.find(c.form), std::string::npos) << text;
    EXPECT_TRUE(writer.Errors().empty());
    if (!zar::test::NgspiceAvailable()) GTEST_SKIP() << "ngspice is not installed";

    double len = 0, r = 0, l = 0, cap = 0, g = 0;
    for (const std::string& s : c.settings) {
        const double value = std::stod(s.substr(s.find('=') + 1));
        const std::string key = s.substr(0, s.find('='));
        (key == "LEN" ? len : key == "R" ? r : key == "L" ? l : key == "C" ? cap : g) = value;
    }
    const auto y = NgspiceY(SpiceDeck(text));
    ASSERT_EQ(y.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        const double w = kTwoPi * (1e9 + k * 1e9);
        Complex y11, y12;
        if (c.pi) {
            // The pi: series L l and R l (a short up to 0.5 mOhm), C l / 2 and
            // G l / 2 (above 1 uS) at each end.
            const double rs = r * len > 0.0005 ? r * len : 0.0;
            const Complex series = 1.0 / Complex(rs, w * l * len);
            const Complex end(g * len > 1e-6 ? g * len / 2 : 0.0, w * cap * len / 2);
            y11 = series + end;
            y12 = -series;
        } else {
            // The line: Z0 = sqrt((R + jwL) / (G + jwC)), gamma = sqrt((R + jwL)(G + jwC)).
            const Complex zs(r, w * l), ys(g, w * cap);
            // With these, 1 / (Z0 tanh(gamma l)) and -1 / (Z0 sinh(gamma l)) are the line's
            // two-port admittance entries.
            const Complex z0 = std::sqrt(zs / ys), gl = std::sqrt(zs * ys) * len;
            y11 = 1.0 / (z0 * std::tanh(gl));
            y12 = -1.0 / (z0 * std::sinh(gl));
        }
        // Each entry must match the closed form to within 1e-4 of its magnitude at every
        // frequency.
        EXPECT_NEAR(std::abs(y[k](0, 0) - y11), 0.0, 1e-4 * std::abs(y11)) << "f index " << k;
        EXPECT_NEAR(std::abs(y[k](0, 1) - y12), 0.0, 1e-4 * std::abs(y12)) << "f index " << k;
    }
}

// The 1 mm case must be written as the nested pi with internal node x1.3. The 0.07 m cases must be
// written as an ideal line when lossless and a tabulated line when lossy.
INSTANTIATE_TEST_SUITE_P(
    Forms, TestLineNetlistTest,
    testing::Values(LineCase{"ShortLossyPi", {"LEN=1e-3", "R=20", "L=2.5e-7", "C=1e-10", "G=0.01"},
                             "SUBCKT 1 2\n  SUBCKT 1 2\n    L 1 x1.3", true},
                    LineCase{"LongLosslessIdealLine", {"LEN=0.07", "R=0", "L=2.5e-7", "C=1e-10", "G=0"},
                             "TLINE 1 2 Z=50", false},
                    // ngspice's LTRA line takes series loss only.
                    LineCase{"LongLossyTabulated", {"LEN=0.07", "R=20", "L=2.5e-7", "C=1e-10", "G=0"},
                             "TABLINE 1 2 LEN=0.07", false}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

}  // namespace
