// The Verilog-A elements of the element library (the temperature resistor,
// the space-charge-limited resistor, the self-heating network and the
// parasitic capacitance) placed through the host as the simulator places
// them: their records and tables, their constraint checks, their cores'
// evaluations, the small-signal analysis at zero bias, and the switches,
// node count and topology of the self-heating network.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "Simulate/KModelComponent.h"
#include "ele_fact/ElementRegistry.h"
#include "platform/text.h"
#include "sdk/IKElementRecord.h"
#include "sdk/IKNLAgregateModel.h"
#include "sdk/IKNLElectModel_N.h"
#include "sdk/IKSynthParameters.h"
#include "simulator/AggregateWalk.h"
#include "simulator/LinearAnalysis.h"
#include "simulator/NonlinearEvaluator.h"
#include "simulator/OneBasedTable.h"
#include "simulator/PlacedInstance.h"
#include "simulator/RecordInfo.h"
#include "support/ElementLibraryTest.h"
#include "support/QuietElement.h"

namespace {

using zar::host::ElementRegistry;
using zar::host::PlacedInstance;

constexpr double kAmbient = 300.15;  // "_TEMP"

IKElementRecord* Find(const char16_t* name) { return ElementRegistry::Instance().Find(name); }

// Fixture for every test here; Place, InitError, Initialize, AssertionExpressions and the library
// setup come from ElementLibraryTest, and Core adds the lookup of a wrapper's single nonlinear
// leaf.
class VerilogAElementsTest : public zar::test::ElementLibraryTest {
protected:
    // The core of a wrapper: its one nonlinear leaf.
    static zar::host::FlatLeaf Core(PlacedInstance& instance) {
        // The aggregate is flattened over the placed node count. A wrapper must flatten to a
        // nonlinear result with exactly one leaf, or the expectation below fails.
        const auto flat = zar::host::FlattenAggregate(instance.Model(), instance.NodeCount());
        EXPECT_TRUE(flat && flat->nonlinear && flat->leaves.size() == 1u);
        // at(0) throws std::out_of_range on an empty leaf list, so a wrapper without leaves ends
        // the test instead of reading past the vector.
        return flat->leaves.at(0);
    }
};

// Each record is checked field by field, and the relative order of these seven names in the
// registry must match the table.
TEST_F(VerilogAElementsTest, RecordsAreRegisteredInOrderWithTheirValues) {
    struct Expected {
        const char* name;
        int nodes, params, modelType;
        unsigned flags;
        int deviceFlag;
        const char* description;
        std::vector<std::string> branches;
    };
    // Each core row precedes its wrapper. A wrapper has one parameter more than its core (restemp
    // 7 to 8, sclimr 10 to 11), except the network, whose 18 rows add seven switch rows after the
    // mirrored ones. Only wrappers carry deviceFlag 1 and branch names.
    const Expected expected[] = {
        {"VA:parcap", 2, 3, 3, 0x804, 0, "Verilog-A translation", {}},
        {"_restemp_VA", 4, 7, 6, 0x4000, 0, "Describe the element", {}},
        {"VA:restemp", 3, 8, 6, 0x804, 1, "Verilog-A translation", {"DtGround", "N2N1"}},
        {"_sclimr_VA", 4, 10, 6, 0x4000, 0, "Describe the element", {}},
        {"VA:sclimr", 3, 11, 6, 0x804, 1, "Verilog-A translation", {"DtGround", "NP"}},
        {"_self_heating_ext_VA", 6, 10, 6, 0x4000, 0, "Describe the element", {}},
        {"VA:self_heating_ext", 2, 18, 6, 0x20804, 1, "Verilog-A translation", {"TintGround", "TintText", "TextGND"}},
    };
    // The expected names, in table order, are the reference for the registry order checked at the
    // end.
    std::vector<std::string> names;
    for (const Expected& e : expected) names.push_back(e.name);
    std::vector<std::string> order;
    // Records with other names are skipped, so the registry may hold any number of further
    // elements without affecting this check.
    for (IKElementRecord* record : ElementRegistry::Instance().Records()) {
        const std::string name = zar::host::DescribeRecord(record).name;
        if (std::find(names.begin(), names.end(), name) != names.end()) order.push_back(name);
    }
    for (const Expected& e : expected) {
        IKElementRecord* record = Find(Utf8ToUtf16(e.name).c_str());
        ASSERT_NE(record, nullptr) << e.name;
        const auto info = zar::host::DescribeRecord(record);
        // Every path is the same fixed folder prefix followed by the element's own name.
        EXPECT_EQ(info.path, std::string("user\\lumped\\") + e.name);
        EXPECT_EQ(info.numbNodes, e.nodes) << e.name;
        EXPECT_EQ(info.numbParams, e.params) << e.name;
        EXPECT_EQ(info.modelType, e.modelType) << e.name;
        EXPECT_EQ(info.flags, e.flags) << e.name;
        EXPECT_EQ(info.deviceFlag, e.deviceFlag) << e.name;
        EXPECT_EQ(info.description, e.description) << e.name;
        EXPECT_EQ(info.symbol, "daru@vuvedoz.idu") << e.name;
        EXPECT_EQ(info.vendor, "ZAR") << e.name;
        EXPECT_EQ(info.recordCode, 1) << e.name;
        EXPECT_EQ(info.branchNames, e.branches) << e.name;
        EXPECT_TRUE(info.opPoints.empty()) << e.name;
    }
    // Because only listed names were collected, this compares relative order. A name registered
    // twice would appear twice in order and fail the comparison.
    EXPECT_EQ(order, names);
}

// A core's table is its wrapper's rows 1.. with "Description", unit none and
// flags 0; the wrapper's temperature row is the global temperature.
TEST_F(VerilogAElementsTest, CoreTablesFollowTheirWrappers) {
    // Each pair maps a core record to the wrapper that places it.
    for (const auto& [core, wrapper] : {std::pair{u"_restemp_VA", u"VA:restemp"}, std::pair{u"_sclimr_VA", u"VA:sclimr"},
                                        std::pair{u"_self_heating_ext_VA", u"VA:self_heating_ext"}}) {
        const auto c = zar::host::DescribeRecord(Find(core));
        const auto w = zar::host::DescribeRecord(Find(wrapper));
        // Wrapper row 0 is "ID", and core row i sits at wrapper row i + 1, so the wrapper needs at
        // least one more row than the core.
        ASSERT_GE(w.params.size(), c.params.size() + 1);
        EXPECT_EQ(w.params[0].name, "ID");
        for (std::size_t i = 0; i < c.params.size(); ++i) {
            const auto& row = c.params[i];
            EXPECT_EQ(row.name, w.params[i + 1].name) << c.name;
            EXPECT_EQ(row.defaultText, w.params[i + 1].defaultText) << row.name;
            EXPECT_EQ(row.type, IKParamDef::Real) << row.name;
            EXPECT_EQ(row.unit, 15) << row.name;
            EXPECT_EQ(row.flags, 0u) << row.name;
            EXPECT_EQ(row.description, "Description") << row.name;
        }
        // Index c.params.size() is the wrapper's copy of the last core row. For restemp, 7 core
        // rows map to wrapper rows 1 to 7, and row 7 is the temperature. Only its name and default
        // were compared with the core above; unit, flags and description differ on the wrapper.
        const auto& temperature = w.params[c.params.size()];
        EXPECT_EQ(temperature.name, "SIMULATION_TEMPERATURE");
        EXPECT_EQ(temperature.defaultText, "_TEMP");
        EXPECT_EQ(temperature.unit, 6);
        EXPECT_EQ(temperature.flags, 1u);
        EXPECT_EQ(temperature.description, "Global Temperature");
    }
    const auto network = zar::host::DescribeRecord(Find(u"VA:self_heating_ext"));
    // Rows 11 to 17 of the network follow the mirrored rows 1 to 10. Row 10 is the temperature, as
    // the synthesis test leaves it untouched.
    for (std::size_t i = 11; i < 18; ++i) {
        EXPECT_EQ(network.params[i].type, IKParamDef::Integer);
        EXPECT_EQ(network.params[i].flags, 0x420011u);
        EXPECT_EQ(network.params[i].defaultText, "1");
    }
}

// Each case sets the listed parameters and compares the first initialisation error. When several
// bounds fail, the one met first in table order is reported: RO before MULT for restemp, C before
// MULT for parcap, and SWRTHEXT before MULT for the network.
TEST_F(VerilogAElementsTest, ConstraintsAreCheckedInTableOrder) {
    struct Case {
        const char* element;
        std::vector<std::string> settings;
        const char* failedBound;  // "" when the instance initialises
    };
    // Some bounds accept values just past their limit (TR=1000.5, MULT=0.9995, SWET=1.0005,
    // IHC=0.000999), while the -273 bounds reject -273.001. Strict bounds such as RO>0 reject the
    // limit itself.
    const Case cases[] = {
        {"VA:restemp", {"RO=0"}, "RO>0.000000e+000"},
        {"VA:restemp", {"TR=1000.5"}, ""},
        {"VA:restemp", {"TR=1001.5"}, "TR<=1000"},
        {"VA:restemp", {"TR=-273"}, ""},
        {"VA:restemp", {"TR=-273.001"}, "TR>=-(2.730000e+002)"},
        {"VA:restemp", {"MULT=0.9995"}, ""},
        {"VA:restemp", {"MULT=0.998"}, "MULT>=1.000000e+000"},
        {"VA:restemp", {"SWET=1.0005"}, ""},
        {"VA:restemp", {"SWET=1.002"}, "SWET<=1.000000e+000"},
        {"VA:restemp", {"RO=0", "MULT=0"}, "RO>0.000000e+000"},
        {"VA:restemp", {"DTA=-274"}, "DTA>=-(2.730000e+002)"},
        {"VA:sclimr", {"IHC=0.001"}, ""},
        {"VA:sclimr", {"IHC=0.000999"}, ""},
        {"VA:sclimr", {"IHC=0.000998"}, "IHC>=1.000000e-003"},
        {"VA:sclimr", {"RO=-1"}, "RO>=0.000000e+000"},
        {"VA:sclimr", {"TRJ=-273"}, ""},
        {"VA:sclimr", {"TRJ=-273.5"}, "TRJ>=-(2.730000e+002)"},
        {"VA:sclimr", {"MULT=-0.5"}, "MULT>=0.000000e+000"},
        {"VA:sclimr", {"RO=0", "MULT=0", "MEXP=0"}, ""},
        {"VA:self_heating_ext", {"MULT=0"}, "MULT>0.000000e+000"},
        {"VA:self_heating_ext", {"STRTH=-1"}, "STRTH>=0.000000e+000"},
        {"VA:self_heating_ext", {"SWRTHVAR=1.0008"}, ""},
        {"VA:self_heating_ext", {"SWRTHEXT=-0.1", "MULT=0"}, "SWRTHEXT>=0.000000e+000"},
        {"VA:self_heating_ext", {"RTH=0", "DTA=-1000"}, ""},
        {"VA:parcap", {"C=-1e-15"}, "C>=0.000000e+000"},
        {"VA:parcap", {"MULT=0"}, "MULT>0.000000e+000"},
        {"VA:parcap", {"C=-1e-15", "MULT=0"}, "C>=0.000000e+000"},
        {"VA:parcap", {"C=0", "MULT=0.5"}, ""},
    };
    for (const Case& c : cases) {
        // An empty failedBound expects no message, so the check succeeds only if initialisation
        // reports nothing.
        const std::string expected =
            *c.failedBound ? std::string("Parameter violates model constraint ") + c.failedBound : std::string();
        std::string settings;
        // The joined settings only label a failing expectation.
        for (const auto& s : c.settings) settings += s + " ";
        EXPECT_EQ(InitError(c.element, c.settings), expected) << c.element << " " << settings;
    }
}

// The values of a sweep point whose check fails are not written: the core
// keeps the point unset, the points before keep what they were given.
TEST_F(VerilogAElementsTest, NothingIsWrittenForAFailingSweepPoint) {
    // RO is swept over two points. Point 0 (50) passes, and point 1 (0) breaks RO>0.
    IKElementRecord* record = Find(u"VA:restemp");
    auto params = zar::host::BuildInstanceParameters(record, {{"RO", "50;0"}});
    zar::host::HostElement element("X1", zar::test::QuietElementOptions());
    HRESULT hr = S_OK;
    // Initialize still returns a model after a failed point; the failure shows in hr and in
    // exactly one element message.
    IKElectModel* model = Initialize(record, params.get(), {1e9, 2e9}, element, hr);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_EQ(zar::test::MessageTexts(element),
              std::vector<std::string>{"Parameter violates model constraint RO>0.000000e+000"});

    IKNLAgregateModel* aggregate = nullptr;
    ASSERT_EQ(model->QueryInterface(IID_IKNLAgregateModel, reinterpret_cast<void**>(&aggregate)), S_OK);
    IKModelComponent* component = nullptr;
    // The first component of the aggregate is the one whose parameter array holds the swept
    // values.
    ASSERT_EQ(aggregate->GetNextComponent(&component), S_OK);
    // The component is the library's own KModelComponent; its parameter
    // array is read through the interfaces it answers.
    KParamArray* array = nullptr;
    ASSERT_EQ(static_cast<KModelComponent*>(component)->GetParamArray(&array), S_OK);
    IKParameterData* ro = nullptr;
    ASSERT_EQ(array->GetParameter(0, &ro), S_OK);
    double value = 0.0;
    // KIndex{row, 0} selects a sweep point by its row.
    const KIndex first{0, 0}, second{1, 0};
    ASSERT_EQ(ro->GetReal(&first, &value), S_OK);
    EXPECT_EQ(value, 50.0);
    ASSERT_EQ(ro->GetReal(&second, &value), S_OK);
    // DBL_MAX is the marker for a point that was never written, so point 1 stayed unset while
    // point 0 kept 50.
    EXPECT_EQ(value, DBL_MAX);
    aggregate->Release();
    model->Release();
}

// The parcap's admittance is j·2πf·C·MULT across its two nodes.
TEST_F(VerilogAElementsTest, ParcapWritesItsCapacitanceToCap) {
    struct Case {
        std::vector<std::string> settings;
        double capacitance;
    };
    // With no settings, the product C·MULT is 1e-18. The other cases give 2e-15·3 = 6e-15 and
    // 4e-15·0.5 = 2e-15.
    for (const Case& c : {Case{{}, 1e-18}, Case{{"C=2e-15", "MULT=3"}, 6e-15}, Case{{"C=4e-15", "MULT=0.5"}, 2e-15}}) {
        PlacedInstance instance = Place("VA:parcap", c.settings, {1e9, 3e9});
        const auto points = zar::host::RunLinearAnalysis(instance, 50.0);
        for (const auto& p : points) {
            const std::complex<double> y(0.0, 2 * std::numbers::pi * p.frequency * c.capacitance);
            // At 1e9 and 6e-15, |y| = 2π·1e9·6e-15 ≈ 3.77e-5 S. Y11 must equal y and Y12 must
            // equal -y within a relative 1e-12.
            EXPECT_NEAR(std::abs(p.y(0, 0) - y), 0.0, 1e-12 * std::abs(y));
            EXPECT_NEAR(std::abs(p.y(0, 1) + y), 0.0, 1e-12 * std::abs(y));
        }
    }
}

// Values of every derivative order: the plain path and the KNLVar and
// KNLVar_N paths give the same values bit for bit; higher orders are 0;
// outputs the module does not compute are undefined.
TEST_F(VerilogAElementsTest, CoresEvaluateAtEveryOrder) {
    // Each sample row holds one voltage per branch for one time point. currents and charges mark,
    // per branch, whether the module computes that output.
    struct Case {
        const char* element;
        std::vector<std::string> settings;
        std::vector<std::vector<double>> samples;
        std::vector<bool> currents, charges;  // computed outputs by branch
    };
    const Case cases[] = {
        {"VA:restemp", {"RO=50", "STRO=1.5", "MULT=2"}, {{10, 1}, {-3, -0.5}, {0, 4}}, {true, true}, {false, false}},
        {"VA:sclimr", {"SWET=0.7", "MEXP=1.6", "STIHC=-1"}, {{2, 0.3}, {0, -2}, {9, 0}}, {true, true}, {false, false}},
        {"VA:self_heating_ext", {"RTH=40", "CTH=2e-3", "SWRTHVAR=1", "STRTH=1.2"}, {{5, 2, 1}, {0, -1, 0.5}},
         {false, true, true}, {false, true, false}},
    };
    for (const Case& c : cases) {
        PlacedInstance instance = Place(c.element, c.settings);
        const auto core = Core(instance);
        zar::host::NonlinearEvaluator evaluator(core.model, core.record);
        // Order 0 gives the plain values that every higher order is compared against.
        const auto plain = evaluator.Evaluate(0, c.samples, 0);
        const std::size_t nb = c.currents.size();
        ASSERT_EQ(plain.size(), nb);
        for (int order = 1; order <= 3; ++order) {
            const auto results = evaluator.Evaluate(0, c.samples, order);
            for (std::size_t b = 0; b < nb; ++b) {
                const auto& current = results[b].current;
                // From order 2 the values must match the plain ones bit for bit. Order 1 is
                // compared through CalcIQDerivsN in the next test.
                if (order >= 2) {
                    EXPECT_EQ(current.values, plain[b].current.values) << c.element << b;
                }
                for (std::size_t t = 0; t < c.samples.size(); ++t) {
                    if (!c.currents[b]) {
                        // An output the module does not compute comes back as DBL_MAX.
                        EXPECT_EQ(plain[b].current.values[t], DBL_MAX);
                        // At order 1, an uncomputed current has its absent flag set for every
                        // control branch.
                        for (std::size_t j = 0; order == 1 && j < nb; ++j) EXPECT_TRUE(current.absent[j]);
                    }
                    if (!c.charges[b]) {
                        EXPECT_EQ(plain[b].charge->values[t], DBL_MAX);
                    }
                    for (int k = 2; k <= order; ++k)
                        for (std::size_t j = 0; j < nb; ++j)
                            if (c.currents[b]) {
                                // The derivatives of order k sit at index k - 1, and for k >= 2
                                // they are exactly 0 for computed currents.
                                EXPECT_EQ(current.derivatives[k - 1][j][t], 0.0);
                            }
                }
            }
        }
    }
}

TEST_F(VerilogAElementsTest, FirstOrderValuesEqualThePlainOnes) {
    PlacedInstance instance = Place("VA:sclimr", {"SWET=0.7", "MEXP=1.6", "STRO=0.8"});
    const auto core = Core(instance);
    IKNLElectModel_N* model = nullptr;
    ASSERT_EQ(core.model->QueryInterface(IID_IKNLElectModel_N, reinterpret_cast<void**>(&model)), S_OK);
    zar::host::NonlinearEvaluator evaluator(core.model, core.record);
    // Two time points of two branch voltages for the sclimr core.
    const std::vector<std::vector<double>> samples = {{3, 0.4}, {-1, -7}};
    const auto plain = evaluator.Evaluate(0, samples, 0);
    // CalcIQDerivsN of order 1 evaluates on KNLVar and hands the values out.
    zar::host::OneBased3DArray<double> icol(2, 3, 2), qcol(2, 3, 2);
    zar::host::OneBasedMatrix<double> v(2, 2);
    for (int b = 1; b <= 2; ++b)
        for (int t = 1; t <= 2; ++t) v(b, t) = samples[t - 1][b - 1];
    // Order 1 is requested with the same first argument 0 as the plain evaluation.
    ASSERT_EQ(model->CalcIQDerivsN(0, 1, v.Table(), icol.Table(), qcol.Table()), S_OK);
    for (int b = 1; b <= 2; ++b)
        for (int t = 1; t <= 2; ++t) EXPECT_EQ(icol(b, 1, t), plain[b - 1].current.values[t - 1]);
    model->Release();
}

// Zero bias: a resistor is MULT / R(T) between its ends and nothing at its
// thermal node; the network MULT SWET (1 / Rth + j w CTH) between its
// terminals and MULT SWET / Rext from Text to ground.
TEST_F(VerilogAElementsTest, SmallSignalAdmittanceAtZeroBias) {
    // A relative 1e-12 plus 1e-300 means any entry expected to be 0 must come out zero.
    const auto expectY = [](const zar::host::ComplexMatrix& y, const std::vector<std::vector<std::complex<double>>>& e,
                            const char* what) {
        ASSERT_EQ(y.rows(), static_cast<long>(e.size())) << what;
        for (std::size_t i = 0; i < e.size(); ++i)
            for (std::size_t j = 0; j < e.size(); ++j)
                EXPECT_NEAR(std::abs(y(long(i), long(j)) - e[i][j]), 0.0, 1e-12 * std::abs(e[i][j]) + 1e-300)
                    << what << " Y(" << i + 1 << "," << j + 1 << ")";
    };
    {
        PlacedInstance instance = Place("VA:restemp", {"RO=50", "STRO=1.5", "MULT=2", "DTA=4"}, {1e6});
        // R = RO·(294.15 / (300.15 + 4))^1.5 ≈ 50·0.951 ≈ 47.55, so g = MULT / R ≈ 2 / 47.55 ≈
        // 0.0421 S. The third row and column belong to the thermal node and stay 0.
        const double g = 2.0 / (50.0 * std::pow(294.15 / (kAmbient + 4.0), 1.5));
        expectY(zar::host::RunLinearAnalysis(instance, 50.0)[0].y, {{g, -g, 0}, {-g, g, 0}, {0, 0, 0}}, "restemp");
    }
    {
        PlacedInstance instance = Place("VA:sclimr", {"RO=2", "STRO=1", "MULT=3", "IHC=0.01"}, {1e6});
        // With STRO=1, R = 2·294.15/300.15 ≈ 1.96, so g = 3 / 1.96 ≈ 1.53 S. IHC does not enter
        // the zero-bias conductance.
        const double g = 3.0 / (2.0 * (294.15 / kAmbient));
        expectY(zar::host::RunLinearAnalysis(instance, 50.0)[0].y, {{g, -g, 0}, {-g, g, 0}, {0, 0, 0}}, "sclimr");
    }
    // Both values of SWRTHEXT are checked against the same expected network.
    for (const char* external : {"0", "1"}) {
        PlacedInstance instance =
            Place("VA:self_heating_ext",
                  {"RTH=50", "CTH=1e-3", "MULT=2", "SWET=0.25", "SWRTHVAR=1", "STRTH=1.2", "DTA=7",
                   std::string("SWRTHEXT=") + external},
                  {1.0, 5.0});
        // rth = 50·(307.15/294.15)^1.2 ≈ 50·1.053 ≈ 52.7.
        const double rth = 50.0 * std::pow((kAmbient + 7.0) / (21.0 + 273.15), 1.2);
        // The test expects Text to see 1e-15 to ground when SWRTHEXT is 0, and 1e12 when it is 1.
        const double rext = *external == '0' ? 1e-15 : 1e12;
        for (const auto& p : zar::host::RunLinearAnalysis(instance, 50.0)) {
            // The factor 0.5 is MULT·SWET = 2·0.25, applied to 1/rth and to jω·CTH.
            const std::complex<double> y = 0.5 * std::complex<double>(1.0 / rth, 2 * std::numbers::pi * p.frequency * 1e-3);
            // Only Y22 gains the ground term 0.5/rext. For SWRTHEXT=0 this is 5e14 S.
            expectY(p.y, {{y, -y}, {-y, y + 0.5 / rext}}, external);
        }
    }
    // RTH = 0 switches the network off.
    PlacedInstance off = Place("VA:self_heating_ext", {"RTH=0"}, {1.0});
    // With zero tolerance, every entry must be exactly 0.
    EXPECT_TRUE(zar::host::RunLinearAnalysis(off, 50.0)[0].y.isZero(0.0));
}

TEST_F(VerilogAElementsTest, ParameterSynthesisWritesTheSwitchesFromRth) {
    IKSynthParameters* synthesis = nullptr;
    IKElementRecord* record = Find(u"VA:self_heating_ext");
    ASSERT_EQ(record->QueryInterface(IID_IKSynthParameters, reinterpret_cast<void**>(&synthesis)), S_OK);
    struct Case {
        double rth, written;
    };
    // The switches are written as 1 when RTH equals zero. -0.0 compares equal to 0 and NaN
    // compares unequal, so 0 and -0.0 give 1, while 50 and NaN give 0.
    for (const Case& c : {Case{0.0, 1.0}, Case{50.0, 0.0}, Case{-0.0, 1.0},
                          Case{std::numeric_limits<double>::quiet_NaN(), 0.0}}) {
        // Every row starts at 7.0, so any row the synthesis leaves alone keeps that value.
        std::vector<double> values(18, 7.0);
        // Row 1 is the one the synthesis reads as RTH.
        values[1] = c.rth;
        EXPECT_EQ(synthesis->SynthParameters(values.data(), nullptr), S_OK);
        for (int i : {11, 12, 13, 14, 16}) EXPECT_EQ(values[i], c.written) << c.rth << " row " << i;
        for (int i : {15, 17}) EXPECT_EQ(values[i], 7.0) << "PROBE row " << i << " kept";
        // Row 10, the temperature row, is not written either.
        EXPECT_EQ(values[10], 7.0);
    }
    // A null value array is refused with E_FAIL.
    EXPECT_EQ(synthesis->SynthParameters(nullptr, nullptr), E_FAIL);
    synthesis->Release();
}

TEST_F(VerilogAElementsTest, DynamicModelGivesTwoNodesAndNoData) {
    // Stub instance with a fixed reference count that only records the node count passed to
    // SetNumbNodes.
    struct Taker final : IKDynamicModelInstance {
        HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
        ULONG AddRef() override { return 2; }
        ULONG Release() override { return 1; }
        HRESULT SetNumbNodes(int n) override {
            nodes = n;
            return S_OK;
        }
        int nodes = 0;
    } taker;
    IKSetupDynamicModel* dynamic = nullptr;
    ASSERT_EQ(Find(u"VA:self_heating_ext")
                  ->QueryInterface(IID_IKSetupDynamicModel, reinterpret_cast<void**>(&dynamic)),
              S_OK);
    // With a null first argument, the network still reports 2 nodes to the instance.
    EXPECT_EQ(dynamic->SetupDynamicModel(nullptr, &taker), S_OK);
    EXPECT_EQ(taker.nodes, 2);
    // Without an instance to receive the count, the setup fails.
    EXPECT_EQ(dynamic->SetupDynamicModel(nullptr, nullptr), E_FAIL);
    void* data = &taker;
    EXPECT_EQ(dynamic->GetDynamicModelData(nullptr, nullptr, nullptr, &data), E_FAIL);
    dynamic->Release();
    // The other elements synthesize nothing.
    for (const char16_t* name : {u"VA:restemp", u"VA:sclimr", u"VA:parcap", u"_self_heating_ext_VA"}) {
        void* none = nullptr;
        EXPECT_EQ(Find(name)->QueryInterface(IID_IKSynthParameters, &none), E_NOINTERFACE);
        EXPECT_EQ(Find(name)->QueryInterface(IID_IKSetupDynamicModel, &none), E_NOINTERFACE);
    }
}

// The placed network: switches synthesized per sweep point, its node count
// from its dynamic model, its topology recorded from the first point.
TEST_F(VerilogAElementsTest, SweptSwitchesMeetTheTopologyCheck) {
    // RTH is 0 at both points, so both points get the same switch values. CTH changes between
    // points but does not enter the switches.
    PlacedInstance steady = Place("VA:self_heating_ext", {"RTH=0;0", "CTH=1;2"}, {1.0, 2.0});
    EXPECT_EQ(steady.NodeCount(), 2);
    for (int row = 0; row < 2; ++row) {
        const KIndex point{row, 0};
        int open = -1, probe = -1;
        // Rows 14 and 15 are read per point. The -1 starting values would show if a read left them
        // unset.
        steady.Parameters().At(14)->GetInteger(&point, &open);
        steady.Parameters().At(15)->GetInteger(&point, &probe);
        EXPECT_EQ(open, 1);
        EXPECT_EQ(probe, 1);
    }
    const auto core = Core(steady);
    // The node pairs are listed per branch: (1,0) TintGround, (1,2) TintText, (2,0) TextGND.
    EXPECT_EQ(core.nodes, (std::vector<int>{1, 0, 1, 2, 2, 0}));
    EXPECT_EQ(core.controlBranches, (std::vector<int>{1, 2, 3}));

    try {
        // With RTH 50 then 0, row 14 goes from 0 to 1, so the second point changes the topology
        // and Place must throw.
        Place("VA:self_heating_ext", {"RTH=50;0"}, {1.0, 2.0});
        ADD_FAILURE() << "a change of topology was accepted";
    } catch (const zar::host::InstanceError& error) {
        // The element's initialisation message is wrapped in the placement error for instance X1.
        EXPECT_EQ(std::string(error.what()),
                  "the model of 'X1' did not initialise: Sweep of model parameter caused a change in topology. "
                  "The condition that changed is (OPEN_Ysrc_TintText).");
    }
}

// The topology check on switch values the synthesis would not write: each
// condition by itself, TintText first, and none before the topology is set.
TEST_F(VerilogAElementsTest, TopologyCheckNamesTheFirstChangedCondition) {
    // tintText and textGnd give rows 14 and 16 per sweep point. setUp decides whether the topology
    // is recorded before initialisation.
    struct Case {
        std::vector<double> tintText, textGnd;
        bool setUp;
        const char* message;
    };
    const std::string head = "Sweep of model parameter caused a change in topology. The condition that changed is ";
    // When both conditions change, TintText is named. Values that differ between rows but stay
    // constant across points, such as {1,1} and {0,0}, pass. Without SetupTopology, nothing is
    // compared.
    const Case cases[] = {
        {{1, 0}, {1, 1}, true, "(OPEN_Ysrc_TintText)."},
        {{0, 0}, {0, 1}, true, "(OPEN_Ysrc_TextGND)."},
        {{1, 0}, {0, 1}, true, "(OPEN_Ysrc_TintText)."},
        {{1, 1}, {0, 0}, true, ""},
        {{1, 0}, {0, 1}, false, ""},
    };
    IKElementRecord* record = Find(u"VA:self_heating_ext");
    for (const Case& c : cases) {
        auto params = zar::host::BuildInstanceParameters(record, {});
        // The switch rows are set directly on the parameter table, so the values need not follow
        // RTH.
        params->At(14)->SetValue(c.tintText);
        params->At(16)->SetValue(c.textGnd);
        zar::host::Sweep sweep({1.0, 2.0});
        zar::host::HostElement element("X1", zar::test::QuietElementOptions());
        void* created = nullptr;
        // The instance is created straight from the record, so only the calls below run before
        // Initialize.
        ASSERT_EQ(record->CreateInstance(nullptr, IID_IKElectModel, &created), S_OK);
        auto* model = static_cast<IKElectModel*>(created);
        IKNLAgregateModelEx3* topology = nullptr;
        ASSERT_EQ(model->QueryInterface(IID_IKNLAgregateModelEx3, reinterpret_cast<void**>(&topology)), S_OK);
        if (c.setUp) {
            // The topology is recorded for 2 nodes from the same parameters.
            EXPECT_EQ(topology->SetupTopology(2, params.get()), S_OK);
        }
        const HRESULT hr = model->Initialize(&sweep, params.get(), &element);
        if (*c.message) {
            EXPECT_EQ(hr, E_FAIL);
            EXPECT_EQ(zar::test::MessageTexts(element), std::vector<std::string>{head + c.message});
        } else {
            EXPECT_EQ(hr, S_OK);
        }
        int branches = 0;
        topology->GetNumbBranches(&branches);
        // The branch count stays 3 in every case, whether or not initialisation failed.
        EXPECT_EQ(branches, 3);
        topology->Release();
        model->Release();
    }
}

// eval of a wrapper: its core's branches carry the wrapper's names.
TEST_F(VerilogAElementsTest, LeafBranchesAreNamedByTheWrapper) {
    struct Case {
        const char* element;
        std::vector<std::string> names;
    };
    for (const Case& c : {Case{"VA:restemp", {"DtGround", "N2N1"}}, Case{"VA:sclimr", {"DtGround", "NP"}},
                          Case{"VA:self_heating_ext", {"TintGround", "TintText", "TextGND"}}}) {
        PlacedInstance instance = Place(c.element, {});
        // The wrapper's record is set as the report target so the core can take the wrapper's
        // branch names.
        zar::host::SetReportTarget(instance.Model(), instance.Record());
        const auto core = Core(instance);
        zar::host::NonlinearEvaluator evaluator(core.model, core.record);
        EXPECT_EQ(evaluator.BranchNames(), c.names) << c.element;
    }
    // Without the wrapper's target the core has no names of its own.
    PlacedInstance instance = Place("VA:restemp", {});
    const auto core = Core(instance);
    // Without a target, the core's branches are numbered B1 and B2.
    EXPECT_EQ(zar::host::NonlinearEvaluator(core.model, core.record).BranchNames(),
              (std::vector<std::string>{"B1", "B2"}));
}

// Unguarded equations: values that are not numbers are handed out, not a crash.
TEST_F(VerilogAElementsTest, NonFiniteResultsArePassedOn) {
    // RO=0 passes sclimr's RO>=0 bound, yet the equations divide through by it.
    PlacedInstance instance = Place("VA:sclimr", {"RO=0"});
    const auto core = Core(instance);
    zar::host::NonlinearEvaluator evaluator(core.model, core.record);
    for (int order = 0; order <= 2; ++order) {
        const auto results = evaluator.Evaluate(0, {{0, 1}}, order);
        // At sample {0, 1}, branch 1 gives NaN at every order, and the value is passed on as it
        // is.
        EXPECT_TRUE(std::isnan(results[1].current.values[0])) << order;
    }
    // T = 0: R = RO x^STRO is 0 for a negative exponent; the partials are
    // reported by the framework's assertion and handed out all the same.
    PlacedInstance cold = Place("VA:restemp", {"SIMULATION_TEMPERATURE=0", "STRO=-1"});
    // A null record is passed, so no names or report target are involved.
    const auto results = zar::host::NonlinearEvaluator(Core(cold).model, nullptr).Evaluate(0, {{0, 1}}, 1);
    // 1 V over R = 0 gives an infinite current, and the partial derivative is NaN.
    EXPECT_TRUE(std::isinf(results[1].current.values[0]));
    EXPECT_TRUE(std::isnan(results[1].current.derivatives[0][0][0]));
    // The framework's assertion on the partials leaves at least one recorded expression.
    EXPECT_FALSE(AssertionExpressions().empty());
}

}  // namespace
