// The simulator's built-in elements: their records, their admittance
// matrices against closed forms, the elements that have none, their stamps,
// noise and defaults.
#include <gtest/gtest.h>

#include <cfloat>
#include <complex>
#include <memory>
#include <limits>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ele_fact/ElementRegistry.h"
#include "ele_fact/IKCircuitStamp.h"
#include "platform/text.h"
#include "sdk/IKElectModel.h"
#include "sdk/IKElementRecord.h"
#include "simulator/HostElement.h"
#include "simulator/RecordInfo.h"
#include "simulator/Sweep.h"
#include "support/FakeParameters.h"
#include "support/QuietElement.h"

namespace {

using zar::host::ElementRegistry;
using Complex = std::complex<double>;
using Matrix = std::vector<std::vector<Complex>>;

// The one sweep frequency that every Placed model is initialised over. kOmega is its angular
// frequency, 2π·1e9 ≈ 6.283e9 rad/s, and the closed forms below are written with it.
constexpr double kFrequency = 1e9;
const double kOmega = 2 * std::numbers::pi * kFrequency;
// The imaginary unit, used to write admittances such as j·ω·C.
const Complex j(0.0, 1.0);

// A model of the element with the given values from index 1 on.
class Placed {
public:
    // Slot 0 holds the element name and each value takes its own Real slot from index 1. For
    // example, {20, 4e-9} becomes parameters 1 and 2. A missing record or a failed creation
    // throws, so a case fails instead of going on with a null model. Initialize gets the one-point
    // sweep, the fake list and the quiet host element that collects the error messages.
    Placed(const char16_t* name, const std::vector<double>& values) : m_element("X1", zar::test::QuietElementOptions()) {
        m_params.Add(u"ID", IKParamDef::ElementName, {0.0});
        for (double v : values) m_params.Add(u"P", IKParamDef::Real, {v});
        IKElementRecord* record = ElementRegistry::Instance().Find(name);
        void* created = nullptr;
        if (!record || record->CreateInstance(nullptr, IID_IKElectModel, &created) != S_OK)
            throw std::runtime_error("no model");
        m_model = static_cast<IKElectModel*>(created);
        m_model->Initialize(&m_sweep, &m_params, &m_element);
    }
    // Releases the model reference that CreateInstance handed over in the constructor.
    ~Placed() { m_model->Release(); }

    // The matrix the model answers through get, or nothing when it fails.
    std::optional<Matrix> Get(HRESULT (IKElectModel::*get)(const KIndex*, KComplex***, int*)) {
        // Takes a member pointer such as &IKElectModel::GetYMatrix or
        // &IKElectModel::GetNCorMatrix, so one reader serves both the admittance and the noise
        // matrices.
        return Read([&](const KIndex* p, KComplex*** rows, int* size) { return (m_model->*get)(p, rows, size); });
    }
    // The stamp is reached through QueryInterface on the model. An element without IKCircuitStamp
    // gives an empty optional, and so does a failing GetStamp. The queried interface is released
    // once the rows have been copied.
    std::optional<Matrix> Stamp() {
        IKCircuitStamp* stamp = nullptr;
        if (m_model->QueryInterface(IID_IKCircuitStamp, reinterpret_cast<void**>(&stamp)) != S_OK) return {};
        auto result =
            Read([&](const KIndex* p, KComplex*** rows, int* size) { return stamp->GetStamp(p, rows, size); });
        stamp->Release();
        return result;
    }
    IKElectModel& Model() { return *m_model; }
    std::vector<std::string> Errors() const { return zar::test::MessageTexts(m_element); }

private:
    // Calls f at sweep point {0, 0} and reads the answered rows 1-based: rows[r][c] for r and c in
    // 1..size lands in m[r-1][c-1], so a size of 2 gives a 2×2 Matrix. Any result other than S_OK
    // gives an empty optional and nothing is read.
    template <class F>
    std::optional<Matrix> Read(F&& f) {
        const KIndex point{0, 0};
        KComplex** rows = nullptr;
        int size = 0;
        if (f(&point, &rows, &size) != S_OK) return {};
        Matrix m(static_cast<std::size_t>(size), std::vector<Complex>(static_cast<std::size_t>(size)));
        for (int r = 1; r <= size; ++r)
            for (int c = 1; c <= size; ++c) m[r - 1][c - 1] = {rows[r][c].re, rows[r][c].im};
        return m;
    }

    zar::test::FakeParameterList m_params;
    zar::host::Sweep m_sweep{{kFrequency}};
    zar::host::HostElement m_element;
    // Declared last and released in the destructor body, which runs before the members above are
    // destroyed.
    IKElectModel* m_model = nullptr;
};

// The admittance of a two-terminal element between nodes 1 and 2 has y on the diagonal and -y off
// it. For example, 75 ohms gives {{1/75, -1/75}, {-1/75, 1/75}}.
Matrix TwoTerminal(Complex y) { return {{y, -y}, {-y, y}}; }

// A cell passes when its error is below 1e-12·(1 + |expected|), so zero cells are held to an
// absolute 1e-12. A size mismatch stops the check before any cell is indexed. Columns are also
// bounded by got.size(), so both matrices are taken as square.
void ExpectNear(const Matrix& got, const Matrix& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t r = 0; r < got.size(); ++r)
        for (std::size_t c = 0; c < got.size(); ++c)
            EXPECT_LT(std::abs(got[r][c] - expected[r][c]), 1e-12 * (1 + std::abs(expected[r][c])))
                << "cell " << r + 1 << "," << c + 1;
}

// For each built-in record, this test checks the node count, the model type and the parameter
// count from the record description. It also checks that parameter 0 is ID and that creation with
// a non-null outer unknown is refused.
TEST(BuiltinElementsTest, RecordsCoverTheNodesAndParametersAggregatesUse) {
    struct Case {
        const char* name;
        int nodes;
        int params;  // ID included
        int modelType;
    };
    const std::vector<Case> cases = {
        {"RES", 2, 2, 3},  {"CAP", 2, 2, 3},    {"IND", 2, 2, 3},  {"SRL", 2, 3, 3},
        {"SRC", 2, 3, 3},  {"GYR8R", 4, 2, 3},  {"CCCS", 4, 7, 3}, {"CCVS", 4, 7, 3},
        {"DCVS", 2, 2, 3}, {"ISENSE", 3, 1, 3}, {"_VSAMP", 2, 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IKElementRecord* record = ElementRegistry::Instance().Find(Utf8ToUtf16(c.name));
        ASSERT_NE(record, nullptr);
        const auto info = zar::host::DescribeRecord(record);
        EXPECT_EQ(info.numbNodes, c.nodes);
        EXPECT_EQ(info.modelType, c.modelType);
        ASSERT_EQ(static_cast<int>(info.params.size()), c.params);
        EXPECT_EQ(info.params[0].name, "ID");
        void* out = nullptr;
        // Passing the record itself as the outer IUnknown is a request to aggregate, and each
        // built-in must answer CLASS_E_NOAGGREGATION.
        EXPECT_EQ(record->CreateInstance(reinterpret_cast<IUnknown*>(record), IID_IKElectModel, &out),
                  CLASS_E_NOAGGREGATION);
    }
}

// rl is 1/(20 + jω·4e-9), the series R-L, and rc is 1/(30 + 1/(jω·1.5e-12)), the series R-C. Both
// are compared at 1 GHz.
TEST(BuiltinElementsTest, AdmittancesFollowTheirClosedForms) {
    const double w = kOmega;
    const Complex rl = 1.0 / Complex(20.0, w * 4e-9);
    const Complex rc = 1.0 / (30.0 + 1.0 / (j * w * 1.5e-12));
    // CCCS with a 2 ohm sensing path, gain 3 and 10 ohm across its output.
    const Complex s = 0.5, g = 3.0 * 0.5, o = 0.1;
    // CCVS with RIN 2, transresistance 3, ROUT 4: I2 = (V34 - 1.5 V12) / 4.
    const Complex a = 0.5, b = 1.5 / 4, c = 0.25;
    struct Case {
        const char16_t* name;
        std::vector<double> values;
        Matrix y;
    };
    // A negative capacitance is accepted and enters as jω·(-2e-12). An SRC with C = 0 is an open
    // circuit with admittance 0. A gyrator value of 2 puts ±1/2 in the off-diagonal blocks. For
    // the CCCS the sensing entry is 1/2, the transfer entry is 3·0.5 = 1.5 and the output entry is
    // 1/10.
    const std::vector<Case> cases = {
        {u"RES", {75.0}, TwoTerminal(1.0 / 75)},
        {u"CAP", {-2e-12}, TwoTerminal(j * w * -2e-12)},
        {u"IND", {3e-9}, TwoTerminal(1.0 / (j * w * 3e-9))},
        {u"SRL", {20.0, 4e-9}, TwoTerminal(rl)},
        {u"SRC", {30.0, 1.5e-12}, TwoTerminal(rc)},
        {u"SRC", {30.0, 0.0}, TwoTerminal(0.0)},
        {u"GYR8R", {2.0}, {{0, 0, 0.5, -0.5}, {0, 0, -0.5, 0.5}, {-0.5, 0.5, 0, 0}, {0.5, -0.5, 0, 0}}},
        {u"CCCS", {3.0, 0.0, 2.0, 10.0, 0.0, 0.0}, {{s, -s, 0, 0}, {-s, s, 0, 0}, {g, -g, o, -o}, {-g, g, -o, o}}},
        {u"CCVS", {3.0, 0.0, 2.0, 4.0, 0.0, 0.0}, {{a, -a, 0, 0}, {-a, a, 0, 0}, {-b, b, c, -c}, {b, -b, -c, c}}},
        {u"_VSAMP", {}, TwoTerminal(0.0)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(Utf16ToUtf8(k.name));
        Placed placed(k.name, k.values);
        const auto y = placed.Get(&IKElectModel::GetYMatrix);
        // On failure the first host message is printed, so an element that reports an error
        // instead of answering shows why.
        ASSERT_TRUE(y) << (placed.Errors().empty() ? "" : placed.Errors()[0]);
        ExpectNear(*y, k.y);
    }
}

// Each case makes the element ideal: zero R or L, zero gyration, controlled sources with only the
// gain given, a DC source, and the sensor. The model must then refuse the Y matrix with exactly
// one message that starts with the element's name, and it must still supply a stamp.
TEST(BuiltinElementsTest, IdealShortsAndSourcesHaveNoAdmittanceButAStamp) {
    struct Case {
        const char16_t* name;
        std::vector<double> values;
    };
    const std::vector<Case> cases = {
        {u"RES", {0.0}},         {u"IND", {0.0}},  {u"SRL", {0.0, 0.0}}, {u"GYR8R", {0.0}},
        {u"CCCS", {1.0}},        {u"CCVS", {1.0}}, {u"DCVS", {2.5}},     {u"ISENSE", {}},
        {u"CCVS", {1.0, 0, 1.0}},  // RIN given, ROUT still 0: an ideal voltage output
    };
    for (const Case& k : cases) {
        const std::string name = Utf16ToUtf8(k.name);
        SCOPED_TRACE(name);
        Placed placed(k.name, k.values);
        EXPECT_FALSE(placed.Get(&IKElectModel::GetYMatrix));
        ASSERT_EQ(placed.Errors().size(), 1u);
        // rfind(prefix, 0) == 0 tests whether the message starts with the prefix, so the message
        // may go on after it.
        EXPECT_EQ(placed.Errors()[0].rfind(name + " has no admittance matrix", 0), 0u) << placed.Errors()[0];
        EXPECT_TRUE(placed.Stamp());
    }
}

TEST(BuiltinElementsTest, TheSensorsStampHoldsItsNodesTogetherAndLeavesItsThirdOpen) {
    Placed sensor(u"ISENSE", {});
    const auto stamp = sensor.Stamp();
    ASSERT_TRUE(stamp);
    // Unknowns V(a), V(t), V(b), I: I leaves a, enters t; V(a) - V(t) = 0.
    ExpectNear(*stamp, {{0, 0, 0, 1}, {0, 0, 0, -1}, {0, 0, 0, 0}, {1, -1, 0, 0}});

    Placed inductor(u"IND", {2e-9});
    // Row 3 reads V1 - V2 - jωL·I = 0 with L = 2e-9, so the last diagonal cell is -j·2π·1e9·2e-9 ≈
    // -12.57j.
    ExpectNear(*inductor.Stamp(), {{0, 0, 1}, {0, 0, -1}, {1, -1, -j * kOmega * 2e-9}});
}

// DBL_MAX marks a value as unset. RES then takes 50 ohms, giving 1/50. An SRL with no values
// matches a bare 1e-9 H inductor, so its default resistance adds nothing. A gyrator at its default
// gives 1 in cell [0][2], where a value of 2 gave 0.5.
TEST(BuiltinElementsTest, UnsetValuesTakeTheTablesDefaults) {
    Placed res(u"RES", {DBL_MAX});
    ExpectNear(*res.Get(&IKElectModel::GetYMatrix), TwoTerminal(1.0 / 50));
    Placed missing(u"SRL", {});
    ExpectNear(*missing.Get(&IKElectModel::GetYMatrix), TwoTerminal(1.0 / (j * kOmega * 1e-9)));
    Placed gyrator(u"GYR8R", {DBL_MAX});
    EXPECT_EQ((*gyrator.Get(&IKElectModel::GetYMatrix))[0][2], Complex(1.0));
}

// A nonzero reserved parameter (2.0 in slot 5) makes GetYMatrix fail with one message that names
// both slots. An infinite R is refused and reported by its parameter name.
TEST(BuiltinElementsTest, BadValuesAreReportedNotUsed) {
    Placed reserved(u"CCCS", {1.0, 0.0, 1.0, 0.0, 2.0, 0.0});
    EXPECT_FALSE(reserved.Get(&IKElectModel::GetYMatrix));
    EXPECT_EQ(reserved.Errors(), (std::vector<std::string>{"Parameters 5 and 6 of CCCS are reserved and must be 0"}));
    Placed infinite(u"RES", {std::numeric_limits<double>::infinity()});
    EXPECT_FALSE(infinite.Get(&IKElectModel::GetYMatrix));
    EXPECT_EQ(infinite.Errors(), (std::vector<std::string>{"Parameter R of RES is not a finite number"}));
}

// A resistor's noise entry is T/290/R, which for 300.15 K and 100 ohms is ≈ 0.01035. The capacitor
// gives zero. The active CCCS claims a noise model yet answers an all-zero 4×4 matrix.
TEST(BuiltinElementsTest, PassiveElementsHaveThermalNoiseTheOthersNone) {
    // The host's temperature is 300.15 K.
    Placed res(u"RES", {100.0});
    EXPECT_EQ(res.Model().IsActive(), 0);
    ExpectNear(*res.Get(&IKElectModel::GetNCorMatrix), TwoTerminal(300.15 / 290 / 100));
    Placed cap(u"CAP", {1e-12});
    ExpectNear(*cap.Get(&IKElectModel::GetNCorMatrix), TwoTerminal(0.0));
    Placed cccs(u"CCCS", {2.0, 0.0, 1.0});
    EXPECT_EQ(cccs.Model().IsActive(), 1);
    EXPECT_EQ(cccs.Model().HasNoiseModel(), 1);
    ExpectNear(*cccs.Get(&IKElectModel::GetNCorMatrix), Matrix(4, std::vector<Complex>(4)));
}

// A delay of 0.125 ns at 1 GHz is ωτ = π/4, so a gain of 1 becomes exp(-jπ/4) in cell [2][0], the
// output row against the sensing column.
TEST(BuiltinElementsTest, ADelayTurnsTheGainsPhase) {
    const double delay = 0.125e-9;  // an eighth of a period at 1 GHz
    Placed delayed(u"CCCS", {1.0, delay, 1.0});
    const Complex gain = (*delayed.Get(&IKElectModel::GetYMatrix))[2][0];
    EXPECT_LT(std::abs(gain - std::exp(-j * std::numbers::pi / 4.0)), 1e-12);
}

}  // namespace
