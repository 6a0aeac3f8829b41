// The math library's extractors, reached through the extractor service as
// the export reaches them: fits of networks of known element values, the
// equivalent circuit checked by its own admittance and by ngspice, and the
// refusal of data that cannot be fitted.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "ComSim/ExtractorService.h"
#include "sdk/IKExtractorService.h"
#include "sdk/IKNetExtractor.h"
#include "support/NgspiceAc.h"
#include "support/RecordingNetlistWriter.h"

namespace {

using Complex = std::complex<double>;
using zar::test::RecordingNetlistWriter;
using zar::test::WrittenPrimitive;

// A two-terminal branch of a test network between nodes i and j (0: ground):
// series z = R + jwL + 1/(jwC), or parallel y = 1/R + jwC + 1/(jwL); a zero
// value is an absent element.
struct Branch {
    // Nodes are one-based terminals, and j = 0 puts the branch to ground. i is never ground,
    // because NetworkY indexes with i-1 without a check.
    int i, j;
    char form;  // 'S' or 'P'
    double r, l, c;
};

// In series form r and l are always summed and c is added only when positive, so a zero capacitor
// acts as a short. In parallel form c is always added and r and l only when positive. Example,
// series 5 Ω, 2 nH, 3 pF at 1 GHz: ωL ≈ 12.57 and 1/(ωC) ≈ 53.05, so z ≈ 5 − j40.48.
Complex BranchAdmittance(const Branch& b, double omega) {
    const Complex jw(0, omega);
    if (b.form == 'S') {
        Complex z = b.r + jw * b.l;
        if (b.c > 0) z += 1.0 / (jw * b.c);
        return 1.0 / z;
    }
    Complex y = jw * b.c;
    if (b.r > 0) y += 1.0 / b.r;
    if (b.l > 0) y += 1.0 / (jw * b.l);
    return y;
}

using Matrix = Eigen::MatrixXcd;

// Nodal stamping. A grounded branch adds only to its own diagonal entry. A floating branch adds to
// both diagonals and subtracts from both off-diagonals. Example: a series 2 Ω between nodes 1 and
// 2 gives [[0.5, −0.5], [−0.5, 0.5]] at every frequency.
Matrix NetworkY(int n, const std::vector<Branch>& branches, double omega) {
    Matrix y = Matrix::Zero(n, n);
    for (const Branch& b : branches) {
        const Complex v = BranchAdmittance(b, omega);
        y(b.i - 1, b.i - 1) += v;
        if (b.j > 0) {
            y(b.j - 1, b.j - 1) += v;
            y(b.i - 1, b.j - 1) -= v;
            y(b.j - 1, b.i - 1) -= v;
        }
    }
    return y;
}

// The admittance at terminals 1..n of what the extractor wrote, its
// internal nodes eliminated.
Matrix WrittenY(int n, const std::vector<WrittenPrimitive>& primitives, double omega) {
    // The node count is the largest node number seen, so internal nodes are taken to be numbered
    // n+1 upward with no gaps.
    int nodes = n;
    for (const auto& p : primitives) nodes = std::max({nodes, p.node1, p.node2});
    Matrix y = Matrix::Zero(nodes, nodes);
    const Complex jw(0, omega);
    for (const auto& p : primitives) {
        // 'R' stamps 1/R and 'C' stamps jωC. Any other kind is stamped as an inductor, 1/(jωL).
        const Complex v = p.kind == 'R' ? Complex(1.0 / p.value) : p.kind == 'C' ? jw * p.value : 1.0 / (jw * p.value);
        // The four nodal entries of the primitive; an entry that touches ground (node 0) is
        // dropped.
        for (auto [a, b, sign] : {std::tuple{p.node1, p.node1, 1}, {p.node2, p.node2, 1}, {p.node1, p.node2, -1},
                                  {p.node2, p.node1, -1}})
            if (a > 0 && b > 0) y(a - 1, b - 1) += static_cast<double>(sign) * v;
    }
    // Internal nodes are eliminated with a Schur complement: Y_tt − Y_ti · Y_ii⁻¹ · Y_it, where t
    // are the terminals and i the internal nodes. The LU solve needs Y_ii to be nonsingular at
    // this frequency.
    const int inner = nodes - n;
    if (inner == 0) return y;
    return y.topLeftCorner(n, n) -
           y.topRightCorner(n, inner) * y.bottomRightCorner(inner, inner).lu().solve(y.bottomLeftCorner(inner, n));
}

// A one-based table of one-based rows, as models hand out their matrices.
class OneBasedTable {
public:
    // (n+1)² cells are allocated. Row pointer 0 is null, and row i starts at cell i·(n+1), so
    // At(i, j) for 1..n stays in range while column 0 of each row goes unused. For n = 2 there are
    // 9 cells: row 1 starts at cell 3, row 2 at cell 6, and (2, 2) is cell 8.
    explicit OneBasedTable(const Matrix& m) : m_cells(static_cast<std::size_t>((m.rows() + 1) * (m.rows() + 1))) {
        const auto n = static_cast<std::size_t>(m.rows());
        m_rows.push_back(nullptr);
        for (std::size_t i = 1; i <= n; ++i) {
            m_rows.push_back(&m_cells[i * (n + 1)]);
            for (std::size_t j = 1; j <= n; ++j) {
                const Complex v = m(static_cast<Eigen::Index>(i - 1), static_cast<Eigen::Index>(j - 1));
                m_rows[i][j] = KComplex{v.real(), v.imag()};
            }
        }
    }
    KComplex* const* Rows() { return m_rows.data(); }
    // The count of row pointers minus the null entry at index 0.
    int Size() const { return static_cast<int>(m_rows.size()) - 1; }
    KComplex& At(int i, int j) { return m_rows[static_cast<std::size_t>(i)][j]; }

private:
    std::vector<KComplex> m_cells;
    std::vector<KComplex*> m_rows;
};

// Even spacing that includes both ends, with points − 1 as the divisor, so at least two points are
// needed. Example: 1e8 to 1e10 in 12 points steps by 9e8.
std::vector<double> Frequencies(double start, double stop, int points) {
    std::vector<double> f(static_cast<std::size_t>(points));
    for (int k = 0; k < points; ++k) f[static_cast<std::size_t>(k)] = start + (stop - start) * k / (points - 1);
    return f;
}

double Omega(double f) { return 2 * std::numbers::pi * f; }

// An extractor of the service, released at the end.
class Extractor {
public:
    // If the service is missing or CreateExtractor fails, m_extractor stays null; operator bool
    // reports this, and the tests assert it before any use.
    explicit Extractor(int classNumber) {
        IKExtractorService* service = LoadExtractorService();
        if (service) service->CreateExtractor(classNumber, &m_extractor);
    }
    ~Extractor() {
        // Releases the reference that CreateExtractor handed out. Copying is deleted, so each
        // instance releases exactly once.
        if (m_extractor) m_extractor->Release();
    }
    Extractor(const Extractor&) = delete;
    Extractor& operator=(const Extractor&) = delete;
    IKNetExtractor* operator->() const { return m_extractor; }
    explicit operator bool() const { return m_extractor != nullptr; }

    // Gives the extractor the network's matrices at the frequencies.
    void Feed(const std::vector<double>& f, int n, const std::vector<Branch>& branches) {
        // A failed ASSERT returns only from Feed, and the test continues.
        ASSERT_EQ(m_extractor->SetFrequencies(static_cast<int>(f.size()), f.data()), S_OK);
        for (std::size_t k = 0; k < f.size(); ++k) {
            // The matrix for sample k is rebuilt from the branches at ω = 2πf[k] and passed in the
            // one-based layout.
            OneBasedTable table(NetworkY(n, branches, Omega(f[k])));
            ASSERT_EQ(m_extractor->SetYMatrix(static_cast<int>(k), table.Rows(), n), S_OK);
        }
    }

private:
    IKNetExtractor* m_extractor = nullptr;
};

// classNumber picks the extractor from the service, and n is the terminal count. elements lists
// every value the fit must write; it is matched as a sorted multiset of kind and value.
struct FitCase {
    const char* name;
    int classNumber;
    int n;
    std::vector<Branch> branches;
    std::vector<std::pair<char, double>> elements;  // what the fit must write
};

class ExtractorFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(ExtractorFitTest, RecoversTheElementValuesOfAKnownNetwork) {
    const FitCase& c = GetParam();
    Extractor extractor(c.classNumber);
    ASSERT_TRUE(extractor);
    const std::vector<double> f = Frequencies(1e8, 1e10, 12);
    extractor.Feed(f, c.n, c.branches);
    RecordingNetlistWriter writer;
    ASSERT_EQ(extractor->WriteNetlist(&writer, 1), S_OK);
    // The streamed front() runs only when the expectation fails, which is when errors is
    // non-empty.
    EXPECT_TRUE(writer.errors.empty()) << writer.errors.front();
    EXPECT_EQ(writer.unexpectedCalls, 0);
    EXPECT_EQ(writer.scopesOpened, 1);
    EXPECT_EQ(writer.scopesClosed, 1);
    // The terminals must be reported as exactly 1..n, in order.
    std::vector<int> terminals(static_cast<std::size_t>(c.n));
    for (int i = 0; i < c.n; ++i) terminals[static_cast<std::size_t>(i)] = i + 1;
    EXPECT_EQ(writer.terminals, terminals);

    std::vector<std::pair<char, double>> written;
    for (const auto& p : writer.primitives) written.emplace_back(p.kind, p.value);
    std::vector<std::pair<char, double>> expected = c.elements;
    // Sorting both lists by kind and then by value makes the match independent of write order;
    // equal kinds are paired smallest with smallest. The tolerance is relative, 1e-7 of each
    // expected value.
    std::sort(written.begin(), written.end());
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(written.size(), expected.size());
    for (std::size_t e = 0; e < expected.size(); ++e) {
        EXPECT_EQ(written[e].first, expected[e].first);
        EXPECT_NEAR(written[e].second, expected[e].second, 1e-7 * expected[e].second);
    }
    // The circuit as written, internal nodes included, has the element's admittance.
    for (double frequency : f) {
        const Matrix given = NetworkY(c.n, c.branches, Omega(frequency));
        const Matrix rebuilt = WrittenY(c.n, writer.primitives, Omega(frequency));
        EXPECT_LE((rebuilt - given).cwiseAbs().maxCoeff(), 1e-9 * given.cwiseAbs().maxCoeff()) << frequency;
    }
}

// A series branch with both L and C (as in ThreeNodeLcMesh) must come back as two elements. Every
// nonzero r, l or c in the branches appears once in the expected list.
INSTANTIATE_TEST_SUITE_P(
    KnownNetworks, ExtractorFitTest,
    ::testing::Values(
        FitCase{"SeriesRlcToGround", 1, 1, {{1, 0, 'S', 5, 2e-9, 3e-12}}, {{'R', 5}, {'L', 2e-9}, {'C', 3e-12}}},
        FitCase{"ParallelGclToGround", 1, 1, {{1, 0, 'P', 1e3, 1e-8, 1e-12}}, {{'R', 1e3}, {'L', 1e-8}, {'C', 1e-12}}},
        FitCase{"FloatingSeriesRl", 1, 2, {{1, 2, 'S', 2, 1e-9, 0}}, {{'R', 2}, {'L', 1e-9}}},
        FitCase{"PiOfShuntCapacitorsAndSeriesRl",
                1,
                2,
                {{1, 0, 'P', 0, 0, 1e-12}, {2, 0, 'P', 0, 0, 2e-12}, {1, 2, 'S', 10, 5e-9, 0}},
                {{'C', 1e-12}, {'C', 2e-12}, {'R', 10}, {'L', 5e-9}}},
        FitCase{"ThreeCapacitorPi",
                3,
                2,
                {{1, 0, 'P', 0, 0, 0.5e-12}, {2, 0, 'P', 0, 0, 0.7e-12}, {1, 2, 'P', 0, 0, 0.2e-12}},
                {{'C', 0.5e-12}, {'C', 0.7e-12}, {'C', 0.2e-12}}},
        FitCase{"ThreeNodeLcMesh",
                4,
                3,
                {{1, 0, 'P', 0, 0, 1e-12}, {3, 0, 'P', 0, 2e-8, 0}, {1, 2, 'S', 0, 1e-9, 4e-12}, {2, 3, 'S', 0, 2e-9, 0}},
                {{'C', 1e-12}, {'L', 2e-8}, {'L', 1e-9}, {'C', 4e-12}, {'L', 2e-9}}},
        FitCase{"ThreeNodeRcMesh",
                5,
                3,
                {{1, 0, 'P', 100, 0, 1e-12}, {1, 3, 'S', 50, 0, 2e-12}, {2, 3, 'P', 0, 0, 0.3e-12}},
                {{'R', 100}, {'C', 1e-12}, {'R', 50}, {'C', 2e-12}, {'C', 0.3e-12}}},
        FitCase{"ThreeNodeRlcMesh",
                6,
                3,
                {{1, 0, 'S', 1, 1e-9, 1e-12}, {2, 0, 'P', 200, 0, 0.5e-12}, {1, 2, 'S', 3, 2e-9, 0},
                 {2, 3, 'P', 1e4, 5e-8, 0.1e-12}},
                {{'R', 1}, {'L', 1e-9}, {'C', 1e-12}, {'R', 200}, {'C', 0.5e-12}, {'R', 3}, {'L', 2e-9}, {'R', 1e4},
                 {'L', 5e-8}, {'C', 0.1e-12}}}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// A 0 Hz sample is put in front of five valid ones. The fit still writes the four pi elements with
// no error, so that sample is passed over here; it is refused only when it is the sole sample (see
// OnlyZeroFrequency).
TEST(ExtractorFit, SamplesAtZeroFrequencyArePassedOver) {
    const std::vector<Branch> pi = {{1, 0, 'P', 0, 0, 1e-12}, {2, 0, 'P', 0, 0, 2e-12}, {1, 2, 'S', 10, 5e-9, 0}};
    Extractor extractor(1);
    std::vector<double> f = Frequencies(1e8, 1e10, 5);
    f.insert(f.begin(), 0.0);
    extractor.Feed(f, 2, pi);
    RecordingNetlistWriter writer;
    ASSERT_EQ(extractor->WriteNetlist(&writer, 0), S_OK);
    EXPECT_TRUE(writer.errors.empty());
    EXPECT_EQ(writer.primitives.size(), 4u);
}

// WriteNetlist still returns S_OK and closes its scope, but it reports exactly one error.
// rfind(prefix, 0) == 0 tests that the error text starts with the prefix.
TEST(ExtractorFit, AFitOutsideTheFamilyIsWrittenWithARemarkOnItsError) {
    // A resistor cannot be made of inductors and capacitors.
    Extractor extractor(4);
    extractor.Feed(Frequencies(1e8, 1e10, 8), 1, {{1, 0, 'P', 50, 0, 0}});
    RecordingNetlistWriter writer;
    EXPECT_EQ(extractor->WriteNetlist(&writer, 0), S_OK);
    ASSERT_EQ(writer.errors.size(), 1u);
    EXPECT_EQ(writer.errors[0].rfind("KExtract_3LCGamma_ThreePort: branch 1-0 is fitted with a relative error of", 0),
              0u);
    EXPECT_EQ(writer.scopesClosed, 1);
}

// Class 0 writes just two primitives, with the 3–0 branch first and the 1–2 branch second; only
// the first one's kind is checked to be 'S'.
TEST(ExtractorFit, OpenShortWritesTheLowImpedanceBranchesAsShorts) {
    // 0.1 milliohm between 1 and 2, 10 microohm from 3 to ground; 1 nH from
    // 2 to ground and 1 kohm between 1 and 3 stay open.
    const std::vector<Branch> network = {{1, 2, 'P', 1e-4, 0, 0}, {3, 0, 'P', 1e-5, 0, 0},
                                         {2, 0, 'S', 0, 1e-9, 0}, {1, 3, 'P', 1e3, 0, 0}};
    Extractor extractor(0);
    extractor.Feed(Frequencies(1e8, 1e10, 4), 3, network);
    RecordingNetlistWriter writer;
    ASSERT_EQ(extractor->WriteNetlist(&writer, 0), S_OK);
    ASSERT_EQ(writer.primitives.size(), 2u);
    EXPECT_EQ(writer.primitives[0].kind, 'S');
    EXPECT_EQ(std::pair(writer.primitives[0].node1, writer.primitives[0].node2), std::pair(3, 0));
    EXPECT_EQ(std::pair(writer.primitives[1].node1, writer.primitives[1].node2), std::pair(1, 2));
    EXPECT_EQ(writer.scopesClosed, 1);
}

TEST(ExtractorFit, TheExtractedPiAgreesWithNgspice) {
    // The test is skipped, not failed, where ngspice cannot be run.
    if (!zar::test::NgspiceAvailable()) GTEST_SKIP() << "ngspice is not installed";
    const std::vector<Branch> pi = {{1, 0, 'P', 500, 0, 1e-12}, {2, 0, 'S', 20, 0, 2e-12}, {1, 2, 'S', 10, 5e-9, 0}};
    const double start = 1e8, stop = 5e9;
    const int points = 6;
    Extractor extractor(1);
    extractor.Feed(Frequencies(start, stop, points), 2, pi);
    RecordingNetlistWriter writer;
    ASSERT_EQ(extractor->WriteNetlist(&writer, 0), S_OK);
    std::string spice;
    int index = 0;
    for (const auto& p : writer.primitives) {
        char line[128];
        // Each primitive becomes one SPICE card: its kind letter, a running index so every name is
        // unique, its two nodes, and its value printed with %.17g so it round-trips. A 10 Ω
        // resistor between 1 and 2, written first, gives "R1 1 2 10".
        std::snprintf(line, sizeof line, "%c%d %d %d %.17g\n", p.kind, ++index, p.node1, p.node2, p.value);
        spice += line;
    }
    const auto sweep = zar::test::NgspiceImpedance(spice, 2, start, stop, points);
    ASSERT_EQ(sweep.impedance.size(), static_cast<std::size_t>(points));
    for (std::size_t k = 0; k < sweep.frequencies.size(); ++k) {
        // The reference is the network's impedance matrix, the inverse of Y, at each frequency
        // ngspice reports. The check is relative, to 1e-6 of its largest entry.
        const Matrix z = NetworkY(2, pi, Omega(sweep.frequencies[k])).inverse();
        EXPECT_LE((sweep.impedance[k] - z).cwiseAbs().maxCoeff(), 1e-6 * z.cwiseAbs().maxCoeff());
    }
}

// Data sets that cannot be fitted: each is refused with its reason, and
// nothing is written.
struct BadDataCase {
    const char* name;
    int classNumber;
    int n;
    // spoil may change the frequencies, the tables and the given flags before they are fed.
    // given[k] false means no matrix is set for sample k.
    std::function<void(std::vector<double>& f, std::vector<OneBasedTable>& tables, std::vector<bool>& given)> spoil;
    const char* reason;
};

class ExtractorBadDataTest : public ::testing::TestWithParam<BadDataCase> {};

TEST_P(ExtractorBadDataTest, IsRefusedWithItsReason) {
    const BadDataCase& c = GetParam();
    // One three-node network serves every case. For n = 2, topLeftCorner keeps the first two rows
    // and columns, which truncates the matrix rather than reducing it.
    const std::vector<Branch> network = {{1, 0, 'P', 50, 0, 1e-12}, {1, 2, 'S', 5, 1e-9, 0}, {2, 0, 'P', 0, 0, 1e-12},
                                         {3, 0, 'P', 80, 0, 0}, {2, 3, 'P', 0, 0, 1e-13}};
    std::vector<double> f = Frequencies(1e9, 3e9, 3);
    std::vector<OneBasedTable> tables;
    for (double frequency : f) tables.emplace_back(NetworkY(3, network, Omega(frequency)).topLeftCorner(c.n, c.n));
    std::vector<bool> given(f.size(), true);
    c.spoil(f, tables, given);

    Extractor extractor(c.classNumber);
    ASSERT_EQ(extractor->SetFrequencies(static_cast<int>(f.size()), f.data()), S_OK);
    for (std::size_t k = 0; k < f.size(); ++k) {
        if (given[k]) {
            ASSERT_EQ(extractor->SetYMatrix(static_cast<int>(k), tables[k].Rows(), tables[k].Size()), S_OK);
        }
    }
    RecordingNetlistWriter writer;
    // Every refusal gives E_FAIL and exactly one error that contains the reason. No scope is
    // opened and nothing is written.
    EXPECT_EQ(extractor->WriteNetlist(&writer, 0), E_FAIL);
    ASSERT_EQ(writer.errors.size(), 1u);
    EXPECT_NE(writer.errors[0].find(c.reason), std::string::npos) << writer.errors[0];
    EXPECT_EQ(writer.scopesOpened, 0);
    EXPECT_TRUE(writer.primitives.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, ExtractorBadDataTest,
    ::testing::Values(
        BadDataCase{"NoFrequencies", 1, 2, [](auto& f, auto& t, auto& g) { f.clear(), t.clear(), g.clear(); },
                    "no frequencies were given"},
        BadDataCase{"MissingMatrix", 1, 2, [](auto&, auto&, auto& g) { g[1] = false; },
                    "no admittance matrix was given at frequency 1"},
        BadDataCase{"SizesDiffer", 6, 2,
                    [](auto&, auto& t, auto&) { t[2] = OneBasedTable(Matrix::Identity(3, 3)); },
                    "the admittance matrices differ in size"},
        BadDataCase{"NotFinite", 1, 2,
                    [](auto&, auto& t, auto&) { t[0].At(2, 2).re = std::numeric_limits<double>::quiet_NaN(); },
                    "the admittance matrix at frequency 0 is not finite"},
        BadDataCase{"NegativeFrequency", 1, 2, [](auto& f, auto&, auto&) { f[0] = -1e9; },
                    "frequency 0 is not a frequency"},
        BadDataCase{"OnlyZeroFrequency", 1, 2,
                    [](auto& f, auto& t, auto& g) {
                        // A single sample at 0 Hz with the first table, so no frequency is above
                        // zero.
                        f = {0.0};
                        t.erase(t.begin() + 1, t.end());
                        g = {true};
                    },
                    "no frequency is above zero"},
        BadDataCase{"NotReciprocal", 1, 2, [](auto&, auto& t, auto&) { t[1].At(1, 2).im += 1e-3; },
                    "the element is not reciprocal (Y[1][2] differs from Y[2][1])"},
        BadDataCase{"TooManyNodesForATwoPort", 1, 3, [](auto&, auto&, auto&) {},
                    "KExtract_RLC_Pi_TwoPort: the element has 3 nodes; this extractor takes at most 2"}),
    [](const ::testing::TestParamInfo<BadDataCase>& info) { return std::string(info.param.name); });

// Argument errors: a negative count or an out-of-range index (−1, or 2 when there are two
// frequencies) and a size of 0 give E_INVALIDARG, and a null array, table or writer gives
// E_POINTER.
TEST(ExtractorArguments, BadArgumentsAreRefusedWithoutTouchingTheData) {
    Extractor extractor(1);
    const double f[2] = {1e9, 2e9};
    OneBasedTable table(Matrix::Identity(2, 2));
    EXPECT_EQ(extractor->SetFrequencies(-1, f), E_INVALIDARG);
    EXPECT_EQ(extractor->SetFrequencies(2, nullptr), E_POINTER);
    ASSERT_EQ(extractor->SetFrequencies(2, f), S_OK);
    EXPECT_EQ(extractor->SetYMatrix(-1, table.Rows(), 2), E_INVALIDARG);
    EXPECT_EQ(extractor->SetYMatrix(2, table.Rows(), 2), E_INVALIDARG);
    EXPECT_EQ(extractor->SetYMatrix(0, table.Rows(), 0), E_INVALIDARG);
    EXPECT_EQ(extractor->SetYMatrix(0, nullptr, 2), E_POINTER);
    EXPECT_EQ(extractor->WriteNetlist(nullptr, 0), E_POINTER);
}

// LoadExtractorService returns the same service pointer each time. Classes 0, 1, 3, 4, 5 and 6 are
// created, and every number in the second list is refused.
TEST(ExtractorService, OffersItsClassesAndRefusesTheOthers) {
    IKExtractorService* service = LoadExtractorService();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(LoadExtractorService(), service);
    for (int number : {0, 1, 3, 4, 5, 6}) {
        IKNetExtractor* extractor = nullptr;
        ASSERT_EQ(service->CreateExtractor(number, &extractor), S_OK) << number;
        void* same = nullptr;
        // A successful QueryInterface hands back the same pointer and adds a reference. That is
        // why the two Releases return 1 and then 0.
        EXPECT_EQ(extractor->QueryInterface(IID_IKNetExtractor, &same), S_OK);
        EXPECT_EQ(same, extractor);
        // A refused interface gives E_NOINTERFACE and sets the output to null.
        EXPECT_EQ(extractor->QueryInterface(IID_IKNetlistWriter, &same), E_NOINTERFACE);
        EXPECT_EQ(same, nullptr);
        EXPECT_EQ(extractor->Release(), 1u);
        EXPECT_EQ(extractor->Release(), 0u);
    }
    for (int number : {-1, 2, 7, 8, 9, 10, 11, 13, 15, 19}) {
        // The output starts non-null so the test can see that a refused CreateExtractor sets it to
        // null.
        IKNetExtractor* extractor = reinterpret_cast<IKNetExtractor*>(&service);
        EXPECT_EQ(service->CreateExtractor(number, &extractor), E_INVALIDARG) << number;
        EXPECT_EQ(extractor, nullptr);
    }
    EXPECT_EQ(service->CreateExtractor(1, nullptr), E_POINTER);
}

}  // namespace
