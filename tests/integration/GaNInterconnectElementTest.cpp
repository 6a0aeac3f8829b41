// The visible GaN interconnect element placed through the host as the
// simulator places it: its record, table and components, its constraint
// checks and what it writes per sweep point, its warning for values outside
// the equations' domain, and its small-signal network: between each outer
// and inner terminal a resistance in series with the coupled inductances,
// against the equations' own R and L and against ngspice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <complex>
#include <cstdio>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "GaN_interconnect/GaNInterconnectEquations.h"
#include "GaN_interconnect/K_GaN_interconnect_VA.h"
#include "Simulate/KModelComponent.h"
#include "ele_fact/ElementRegistry.h"
#include "platform/text.h"
#include "sdk/IKElementRecord.h"
#include "sdk/IKNLAgregateModel.h"
#include "simulator/AggregateWalk.h"
#include "simulator/FlatCircuit.h"
#include "simulator/HostElement.h"
#include "simulator/InstanceParameters.h"
#include "simulator/LinearAnalysis.h"
#include "simulator/OperatingPoint.h"
#include "simulator/PlacedInstance.h"
#include "simulator/RecordInfo.h"
#include "simulator/Sweep.h"
#include "support/ElementLibraryTest.h"
#include "support/NgspiceAc.h"
#include "support/FakeParameters.h"
#include "support/QuietElement.h"

namespace {

using zar::host::ComplexMatrix;
using zar::host::ElementRegistry;
using zar::host::PlacedInstance;

// Default texts that read "_TEMP" are replaced by this value, because std::stod cannot parse them;
// both ParametersOf and the not-a-number test rely on it.
constexpr double kAmbient = 300.15;  // "_TEMP"
const char16_t* const kElement = u"VA:GaN_interconnect";
using Settings = std::vector<std::string>;

// Looks a record up by name in the shared registry; callers use the pointer directly without a
// null check.
IKElementRecord* Find(const char16_t* name) { return ElementRegistry::Instance().Find(name); }

// The equations' parameters: the core table's defaults, then NAME=VALUE settings.
GaNInterconnectParameters ParametersOf(const Settings& settings) {
    // Keyed by the UTF-8 row name so that NAME=VALUE settings given as narrow strings can override
    // the defaults.
    std::map<std::string, double> values;
    // Rows are read only up to the Terminator row that ends the core table.
    for (KParamDef& row : K_GaN_interconnect_VA::s_ParamDefs) {
        if (row.Type() == IKParamDef::Terminator) break;
        const char16_t* text = nullptr;
        row.GetDefault(&text);
        const std::string name = Utf16ToUtf8(row.Name()), narrow = Utf16ToUtf8(text);
        values[name] = narrow == "_TEMP" ? kAmbient : std::stod(narrow);
    }
    // Each setting is split at its first '='; for example "NDF=2.5" sets values["NDF"] to 2.5.
    // values.at throws for a name that is not a core row, so a misspelled setting fails the test
    // instead of being ignored.
    for (const std::string& s : settings) values.at(s.substr(0, s.find('='))) = std::stod(s.substr(s.find('=') + 1));
    GaNInterconnectParameters p{};
    std::size_t k = 0;
    // Pairs the k-th field pointer with the k-th table row by position, so kFields must list the
    // fields in the same order as s_ParamDefs.
    for (double GaNInterconnectParameters::*field : KGaNInterconnectEquations::kFields)
        p.*field = values.at(Utf16ToUtf8(K_GaN_interconnect_VA::s_ParamDefs[k++].Name()));
    return p;
}

// diag(RGT, RDT, RST) and the inductance matrix, both divided by MULT, at zero bias.
struct SeriesNetwork {
    double R[3];
    double L[3][3];
};

SeriesNetwork NetworkOf(const Settings& settings) {
    const GaNInterconnectParameters p = ParametersOf(settings);
    // The last argument, 0.0, gives the zero-bias resistances that the small-signal and DC tests
    // compare against.
    const auto R = GaNInterconnectSeriesResistances(p, GaNInterconnectFactors(p), 0.0);
    const GaNInterconnectInductances L = GaNInterconnectInductanceMatrix(p);
    // Every R and L is divided by MULT, so MULT=2 halves each one, like two devices in parallel.
    const double M = p.MULT;
    // The inductance struct holds only six distinct entries, so each off-diagonal pair is mirrored
    // to build the full matrix.
    return {{R.RGT / M, R.RDT / M, R.RST / M},
            {{L.GG / M, L.GD / M, L.GS / M}, {L.GD / M, L.DD / M, L.DS / M}, {L.GS / M, L.DS / M, L.SS / M}}};
}

// Z(i,j) = R_i on the diagonal plus j*w*L_ij. At 1 GHz w is about 6.283e9, so L = 4.62097e-11 H
// gives an imaginary part of about 0.2903 ohm.
ComplexMatrix Impedance(const SeriesNetwork& n, double frequency) {
    ComplexMatrix z(3, 3);
    const double w = 2 * std::numbers::pi * frequency;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) z(i, j) = std::complex<double>(i == j ? n.R[i] : 0.0, w * n.L[i][j]);
    return z;
}

// Each test places the element through the host library under its registered name.
class GaNInterconnectElementTest : public zar::test::ElementLibraryTest {
protected:
    // By default there is a single sweep point at 1 GHz; tests that need several frequencies pass
    // their own list.
    static PlacedInstance Place(const Settings& settings, std::vector<double> frequencies = {1e9}) {
        return ElementLibraryTest::Place("VA:GaN_interconnect", settings, std::move(frequencies));
    }
    // Returns the text of the error raised when the instance initialises, or an empty string when
    // it initialises cleanly.
    static std::string InitError(const Settings& settings) {
        return ElementLibraryTest::InitError("VA:GaN_interconnect", settings);
    }
    // The value of a component's parameter at a sweep point.
    static double ComponentParam(IKModelComponent* component, int index, const KIndex& point) {
        // Uses EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a
        // function that returns a value. A failed call is recorded and the value read so far is
        // returned.
        KParamArray* array = nullptr;
        // Casts down to KModelComponent to reach GetParamArray.
        EXPECT_EQ(static_cast<KModelComponent*>(component)->GetParamArray(&array), S_OK);
        IKParameterData* data = nullptr;
        EXPECT_EQ(array->GetParameter(index, &data), S_OK);
        double value = 0.0;
        EXPECT_EQ(data->GetReal(&point, &value), S_OK);
        return value;
    }
};

// Keeps only the three records of interest, in the order the registry lists them, and compares
// that order as a whole.
TEST_F(GaNInterconnectElementTest, RecordsAreRegisteredBeforeTheGaNCore) {
    std::vector<std::string> order;
    for (IKElementRecord* record : ElementRegistry::Instance().Records()) {
        const std::string name = zar::host::DescribeRecord(record).name;
        if (name == "_GaN_interconnect_VA" || name == "VA:GaN_interconnect" || name == "_VADaziz_VA")
            order.push_back(name);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"_GaN_interconnect_VA", "VA:GaN_interconnect", "_VADaziz_VA"}));

    const auto info = zar::host::DescribeRecord(Find(kElement));
    EXPECT_EQ(info.path, "user\\lumped\\VA:GaN_interconnect");
    // Seven terminals, matching the seven branch names below.
    EXPECT_EQ(info.numbNodes, 7);
    EXPECT_EQ(info.numbParams, 31);
    EXPECT_EQ(info.modelType, 6);
    EXPECT_EQ(info.flags, 0x804u);
    EXPECT_EQ(info.deviceFlag, 1);
    EXPECT_EQ(info.description, "Verilog-A translation");
    EXPECT_EQ(info.symbol, "daru@vuvedoz.idu");
    EXPECT_EQ(info.vendor, "ZAR");
    EXPECT_EQ(info.recordCode, 1);
    EXPECT_EQ(info.branchNames, (std::vector<std::string>{"DtGround", "GoutGint_ps", "DoutDint_ps", "SoutSint_ps",
                                                          "GintGin_ps", "DintDin_ps", "SintSin_ps"}));
    EXPECT_TRUE(info.opPoints.empty());

    // The core's rows are the element's rows 1..30 with "Description".
    const auto core = zar::host::DescribeRecord(Find(u"_GaN_interconnect_VA"));
    // ASSERT here so the index loops below cannot read past either list.
    ASSERT_EQ(core.params.size(), 30u);
    ASSERT_EQ(info.params.size(), 31u);
    EXPECT_EQ(info.params[0].name, "ID");
    EXPECT_EQ(info.params[0].defaultText, "X");
    // Element row 0 is ID, so core row i lines up with element row i + 1.
    for (std::size_t i = 0; i < 30; ++i) {
        EXPECT_EQ(info.params[i + 1].name, core.params[i].name);
        EXPECT_EQ(info.params[i + 1].defaultText, core.params[i].defaultText);
        EXPECT_EQ(core.params[i].description, "Description");
        EXPECT_EQ(core.params[i].unit, 15);
        EXPECT_EQ(core.params[i].flags, 0u);
    }
    // The last element row is the global temperature; it is the only row checked here with flags 1
    // and unit 6.
    const auto& temperature = info.params[30];
    EXPECT_EQ(temperature.name, "SIMULATION_TEMPERATURE");
    EXPECT_EQ(temperature.defaultText, "_TEMP");
    EXPECT_EQ(temperature.unit, 6);
    EXPECT_EQ(temperature.flags, 1u);
    EXPECT_EQ(temperature.description, "Global Temperature");
    // A row that carries a constraint has its bound text after a newline in its description; the
    // not-a-number test uses that newline to tell which rows are constrained.
    EXPECT_EQ(info.params[6].description, "Description\n0.000000e+000<=SWET<=1.000000e+000");
    EXPECT_EQ(info.params[5].description, "Description");
}

// Six gyrators, then the core (the list hands the last built out first).
TEST_F(GaNInterconnectElementTest, GyratorsAndCoreSitOnTheirNodes) {
    // Nodes numbered above 7 are not among the element's seven terminals; they exist only inside
    // the flattened aggregate.
    PlacedInstance instance = Place({});
    const auto flat = zar::host::FlattenAggregate(instance.Model(), instance.NodeCount());
    ASSERT_TRUE(flat && flat->nonlinear);
    std::vector<std::pair<std::string, std::vector<int>>> leaves;
    for (const auto& leaf : flat->leaves) leaves.emplace_back(leaf.element, leaf.nodes);
    const std::vector<std::pair<std::string, std::vector<int>>> expected = {
        {"_GaN_interconnect_VA", {7, 0, 16, 0, 15, 0, 14, 0, 13, 0, 12, 0, 11, 0}},
        {"GYR8R", {8, 3, 11, 0}},
        {"GYR8R", {9, 2, 12, 0}},
        {"GYR8R", {10, 1, 13, 0}},
        {"GYR8R", {6, 8, 14, 0}},
        {"GYR8R", {5, 9, 15, 0}},
        {"GYR8R", {4, 10, 16, 0}},
    };
    EXPECT_EQ(leaves, expected);
    // The core is controlled by all seven of its branches, in order.
    EXPECT_EQ(flat->leaves[0].controlBranches, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

// Every constraint in the table's order, at its bound and past it; the first
// failing test decides; DTA, the temperature exponents and the temperature
// take any value.
TEST_F(GaNInterconnectElementTest, ConstraintsAreCheckedInTableOrder) {
    // failedBound is the bound text expected after the fixed message prefix.
    struct Case {
        Settings settings;
        const char* failedBound;  // "" when the instance initialises
    };
    const Case cases[] = {
        {{"SWET=1.0005"}, ""},
        {{"SWET=1.002"}, "SWET<=1.000000e+000"},
        {{"SWET=-1e-12"}, "SWET>=0.000000e+000"},
        {{"SWET=1"}, ""},
        {{"TR=-273.15"}, ""},
        {{"TR=-273.16"}, "TR>=-(2.731500e+002)"},
        {{"MULT=0"}, ""},
        {{"MULT=-1e-300"}, "MULT>=0.000000e+000"},
        {{"NBARCONT=0"}, ""},
        {{"NBARCONT=-1e-9"}, "NBARCONT>=0.000000e+000"},
        {{"NDF=0"}, "NDF>0.000000e+000"},
        {{"NDF=0", "TR=-300"}, "TR>=-(2.731500e+002)"},
        {{"TTRANS=0"}, "TTRANS>0.000000e+000"},
        {{"LFING=0"}, "LFING>0.000000e+000"},
        {{"WG=0"}, "WG>0.000000e+000"},
        {{"TG=0"}, "TG>0.000000e+000"},
        {{"PG=0"}, "PG>0.000000e+000"},
        {{"TD=0"}, "TD>0.000000e+000"},
        {{"PD=0"}, "PD>0.000000e+000"},
        {{"TS=0"}, "TS>0.000000e+000"},
        {{"LGD=0"}, "LGD>0.000000e+000"},
        {{"LGS=0"}, "LGS>0.000000e+000"},
        {{"RGSHEET=0"}, "RGSHEET>0.000000e+000"},
        {{"RDSHEET=0"}, "RDSHEET>0.000000e+000"},
        {{"RSSHEET=0"}, "RSSHEET>0.000000e+000"},
        {{"LGEXT=0", "LDEXT=0", "LSEXT=0"}, ""},
        {{"LGEXT=-1e-12"}, "LGEXT>=0.000000e+000"},
        {{"LDEXT=-1e-12"}, "LDEXT>=0.000000e+000"},
        {{"LSEXT=-1e-12"}, "LSEXT>=0.000000e+000"},
        {{"WBAR=0"}, "WBAR>0.000000e+000"},
        {{"TBAR=0"}, "TBAR>0.000000e+000"},
        {{"RBARSHEET=0"}, "RBARSHEET>0.000000e+000"},
        {{"DTA=-1e6", "STRGSHT=-40", "STRDSHT=40", "STRSSHT=1e9", "STRBARSHT=-1e9", "SIMULATION_TEMPERATURE=-5"}, ""},
        {{"PD=0", "LSEXT=-1", "RBARSHEET=-1"}, "PD>0.000000e+000"},
        {{"RBARSHEET=-1", "TBAR=-1"}, "TBAR>0.000000e+000"},
    };
    for (const Case& c : cases) {
        // An empty failedBound means no error is expected at all, not a message with an empty
        // bound.
        const std::string expected =
            *c.failedBound ? std::string("Parameter violates model constraint ") + c.failedBound : std::string();
        std::string settings;
        // The joined settings label each failure, so it shows which case failed.
        for (const auto& s : c.settings) settings += s + " ";
        EXPECT_EQ(InitError(c.settings), expected) << settings;
    }
}

// A value that is not a number fails its row's test; the rows without a
// constraint take it.
TEST_F(GaNInterconnectElementTest, NotANumberFailsEveryConstraint) {
    IKElementRecord* record = Find(kElement);
    const auto rows = zar::host::DescribeRecord(record).params;
    // Starts at row 1: row 0 is ID, which is given 0.0 below because its default "X" is not a
    // number.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        zar::test::FakeParameterList params;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const std::string& text = rows[k].defaultText;
            const double value = k == 0 ? 0.0 : text == "_TEMP" ? kAmbient : std::stod(text);
            // Only row i receives NaN; every other row keeps its parsed default, so any failure
            // can be pinned on that one row.
            params.Add(Utf8ToUtf16(rows[k].name), rows[k].type, {k == i ? std::nan("") : value});
        }
        zar::host::HostElement element("X1", zar::test::QuietElementOptions());
        HRESULT hr = S_OK;
        // A model object comes back even when initialisation fails, so it is released on both
        // paths.
        IKElectModel* model = Initialize(record, &params, {1e9}, element, hr);
        ASSERT_NE(model, nullptr);
        model->Release();
        const std::string& description = rows[i].description;
        // A row with no bound text after a newline has no check, so NaN must pass through it with
        // S_OK.
        if (description.find('\n') == std::string::npos) {
            EXPECT_EQ(hr, S_OK) << rows[i].name;
            continue;
        }
        EXPECT_EQ(hr, E_FAIL) << rows[i].name;
        const auto texts = zar::test::MessageTexts(element);
        ASSERT_FALSE(texts.empty()) << rows[i].name;
        // rfind(..., 0) == 0 is a prefix test: the first message must name this row followed by
        // '>', the start of its bound.
        EXPECT_EQ(texts[0].rfind("Parameter violates model constraint " + rows[i].name + ">", 0), 0u) << texts[0];
    }
}

// Per sweep point: every gyrator's resistance 1.0, element parameter j + 1
// to core parameter j; a point that fails its check writes nothing, the
// points before it keep what they were given.
TEST_F(GaNInterconnectElementTest, EachSweepPointIsCheckedAndWrittenOnItsOwn) {
    IKElementRecord* record = Find(kElement);
    // NDF gets two sweep values: 2.5 passes its check at the first point, and 0 fails it at the
    // second.
    auto params = zar::host::BuildInstanceParameters(record, {{"NDF", "2.5;0"}, {"TTRANS", "7e-5"}, {"SWET", "0.5"}});
    zar::host::HostElement element("X1", zar::test::QuietElementOptions());
    HRESULT hr = S_OK;
    IKElectModel* model = Initialize(record, params.get(), {1e9, 2e9}, element, hr);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(hr, E_FAIL);
    // Exactly one message is expected: only the second point fails, and only on NDF.
    EXPECT_EQ(zar::test::MessageTexts(element),
              std::vector<std::string>{"Parameter violates model constraint NDF>0.000000e+000"});

    IKNLAgregateModel* aggregate = nullptr;
    ASSERT_EQ(model->QueryInterface(IID_IKNLAgregateModel, reinterpret_cast<void**>(&aggregate)), S_OK);
    // Indices {0, 0} and {1, 0} address the first and the second sweep point.
    const KIndex first{0, 0}, second{1, 0};
    const GaNInterconnectParameters p = ParametersOf({"NDF=2.5", "TTRANS=7e-5", "SWET=0.5"});
    int components = 0;
    // Walks the aggregate's components until the call fails or hands back null.
    for (IKModelComponent* component = nullptr; aggregate->GetNextComponent(&component) == S_OK && component;) {
        const char16_t* name = nullptr;
        ASSERT_EQ(component->GetElementName(&name), S_OK);
        if (std::u16string(name) == u"GYR8R") {
            EXPECT_EQ(ComponentParam(component, 1, first), 1.0);
            // DBL_MAX means the value was never written: the failing second point leaves every
            // parameter unset.
            EXPECT_EQ(ComponentParam(component, 1, second), DBL_MAX);
        } else {
            int k = 0;
            for (double GaNInterconnectParameters::*field : KGaNInterconnectEquations::kFields) {
                // At the first point each core parameter must equal the value the equations would
                // receive, taken in kFields order.
                EXPECT_EQ(ComponentParam(component, k, first), p.*field) << k;
                EXPECT_EQ(ComponentParam(component, k, second), DBL_MAX) << k;
                ++k;
            }
        }
        ++components;
    }
    // Six gyrators and one core.
    EXPECT_EQ(components, 7);
    aggregate->Release();
    model->Release();
}

// The equations are left unguarded; the element says once why its outputs
// will not be finite (or not physical), and only then.
TEST_F(GaNInterconnectElementTest, ValuesOutsideTheEquationsDomainAreNamedOnce) {
    struct Case {
        Settings settings;
        const char* cause;  // "" for no warning
    };
    const Case cases[] = {
        {{}, ""},
        {{"NDF=1", "NBARCONT=0", "SWET=1"}, ""},
        {{"MULT=0"}, "MULT is 0"},
        {{"MULT=0", "PG=5e-6"}, "MULT is 0"},
        {{"PG=5e-6"}, "WD is not positive"},                // PG < 2 LGD + WG
        {{"PD=5e-5"}, "WS is not positive"},                // WS = PD - WD - 2 (LGD + LGS + WG)
        {{"NDF=0.2"}, "NDF*PD-dSG is not positive"},  // dSG = 25 um
        {{"NDF=0.3"}, ""},
    };
    for (const Case& c : cases) {
        std::string settings;
        for (const auto& s : c.settings) settings += s + " ";
        // Three sweep points are placed, yet at most one warning is expected: the warning is
        // issued once per instance, not once per point.
        PlacedInstance instance = Place(c.settings, {1e9, 2e9, 3e9});
        std::vector<std::string> warnings;
        // Only messages of kind 1 are counted as warnings; errors and other messages are ignored.
        for (const auto& message : instance.Element().Messages())
            if (message.kind == 1) warnings.push_back(message.text);
        const std::vector<std::string> expected =
            *c.cause ? std::vector<std::string>{std::string("Warning: ") + c.cause +
                                                ": the interconnect's outputs are not finite or not physical"}
                     : std::vector<std::string>{};
        EXPECT_EQ(warnings, expected) << settings;
        // The host's warning and the equations' own domain test must agree case by case: one is
        // non-null exactly when a cause is expected.
        EXPECT_EQ(GaNInterconnectDomainFault(ParametersOf(c.settings)) != nullptr, *c.cause != 0) << settings;
    }
}

// Zero bias: between the outer terminals (4, 5, 6) and the inner ones (1, 2,
// 3) the element is Z = diag(RGT, RDT, RST) + jw L (divided by MULT), so its
// admittance is [[Z^-1, -Z^-1], [-Z^-1, Z^-1]], and the thermal node is
// isolated. The resistances follow the temperature, the inductances do not.
TEST_F(GaNInterconnectElementTest, SmallSignalNetworkIsResistanceInSeriesWithCoupledInductances) {
    const std::vector<Settings> cases = {
        {},
        {"NBARCONT=0"},
        {"NDF=1"},
        {"NDF=2.5", "MULT=2", "SWET=1"},
        {"SIMULATION_TEMPERATURE=380", "DTA=5", "TR=30", "STRGSHT=1.3", "STRDSHT=-0.6", "STRSSHT=2", "STRBARSHT=0.9"},
    };
    std::vector<double> frequencies;
    // Ten points, from 1 to 10 GHz.
    for (int k = 1; k <= 10; ++k) frequencies.push_back(k * 1e9);
    for (const Settings& settings : cases) {
        std::string label;
        for (const auto& s : settings) label += s + " ";
        const SeriesNetwork network = NetworkOf(settings);
        PlacedInstance instance = Place(settings, frequencies);
        for (const auto& point : zar::host::RunLinearAnalysis(instance, 50.0)) {
            const ComplexMatrix z = Impedance(network, point.frequency);
            // Terminals 4 to 6 are indices 3 to 5, so this is the outer-to-outer block, whose
            // inverse must be Z.
            const ComplexMatrix outer = point.y.block(3, 3, 3, 3);
            EXPECT_LT((outer.inverse() - z).norm(), 1e-12 * z.norm()) << label << point.frequency;
            // The inner block must equal the outer block, and the two cross blocks must be its
            // negation, as for a two-port series element.
            EXPECT_LT((point.y.block(0, 0, 3, 3) - outer).norm(), 1e-12 * outer.norm()) << label;
            EXPECT_LT((point.y.block(0, 3, 3, 3) + outer).norm(), 1e-12 * outer.norm()) << label;
            EXPECT_LT((point.y.block(3, 0, 3, 3) + outer).norm(), 1e-12 * outer.norm()) << label;
            // Index 6 is the thermal terminal; an exact zero tolerance means no coupling at all
            // into it, not merely a small one.
            EXPECT_TRUE(point.y.row(6).isZero(0.0) && point.y.col(6).isZero(0.0)) << label;
        }
    }
    // The model's reference values at its defaults, 5e-6 relative.
    const SeriesNetwork defaults = NetworkOf({});
    PlacedInstance instance = Place({}, {1e9});
    // The impedance is read back from the admittance: its real diagonal gives R and its imaginary
    // part divided by w gives L.
    const ComplexMatrix z = zar::host::RunLinearAnalysis(instance, 50.0)[0].y.block(3, 3, 3, 3).inverse();
    const double w = 2 * std::numbers::pi * 1e9;
    // Fixed reference values at the defaults. The same R values are checked both from the placed
    // element and from NetworkOf.
    const double R[3] = {2.2356, 0.0248335, 0.0207983};
    const double L[3][3] = {{4.62097e-11, -9.96362e-12, 1.83557e-11},
                            {-9.96362e-12, 2.67695e-11, -8.05678e-12},
                            {1.83557e-11, -8.05678e-12, 2.27874e-11}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(z(i, i).real(), R[i], 5e-6 * R[i]);
        EXPECT_NEAR(defaults.R[i], R[i], 5e-6 * R[i]);
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(z(i, j).imag() / w, L[i][j], 5e-6 * std::abs(L[i][j]));
    }
}

// The same resistances and coupled inductors in ngspice, the inner
// terminals grounded: its impedance at the outer terminals is the inverse of
// the element's outer admittance block.
TEST_F(GaNInterconnectElementTest, OuterAdmittanceMatchesNgspice) {
    // The test is skipped, not failed, on machines without ngspice.
    if (!zar::test::NgspiceAvailable()) GTEST_SKIP() << "ngspice is not installed";
    for (const Settings& settings : {Settings{}, Settings{"NDF=1", "MULT=3"},
                                     Settings{"SIMULATION_TEMPERATURE=350", "STRGSHT=1.5", "STRSSHT=-1"}}) {
        std::string label;
        for (const auto& s : settings) label += s + " ";
        const SeriesNetwork n = NetworkOf(settings);
        char line[256];
        std::string netlist;
        const char* names[3] = {"G", "D", "S"};
        for (int i = 0; i < 3; ++i) {
            // Outer terminal i + 1 runs through R into node 11 + i, and then through that
            // terminal's inductor to ground, so the inner terminals are grounded through the
            // inductances.
            std::snprintf(line, sizeof line, "R%s %d %d %.17g\nL%s %d 0 %.17g\n", names[i], i + 1, 11 + i, n.R[i],
                          names[i], 11 + i, n.L[i][i]);
            netlist += line;
        }
        for (int i = 0; i < 3; ++i)
            for (int j = i + 1; j < 3; ++j) {
                // ngspice takes a coupling factor k = M / sqrt(L1 L2), and MULT cancels in that
                // ratio. At the defaults, G-D gives -9.96362e-12 / sqrt(4.62097e-11 *
                // 2.67695e-11), which is about -0.283.
                std::snprintf(line, sizeof line, "K%s%s L%s L%s %.17g\n", names[i], names[j], names[i], names[j],
                              n.L[i][j] / std::sqrt(n.L[i][i] * n.L[j][j]));
                netlist += line;
            }
        const auto reference = zar::test::NgspiceImpedance(netlist, 3, 1e9, 10e9, 10);
        // The element is placed at exactly the frequencies ngspice reports, so the two result
        // lists pair up by index.
        PlacedInstance instance = Place(settings, reference.frequencies);
        const auto points = zar::host::RunLinearAnalysis(instance, 50.0);
        ASSERT_EQ(points.size(), reference.frequencies.size());
        for (std::size_t k = 0; k < points.size(); ++k) {
            const ComplexMatrix z = points[k].y.block(3, 3, 3, 3).inverse();
            EXPECT_LT((z - reference.impedance[k]).norm(), 1e-9 * z.norm()) << label << points[k].frequency;
        }
    }
}

// At DC the inductances are shorts: each outer terminal drives V / R into
// its inner one, and the heat that flows into the thermal node (held at 0 K
// rise) is SWET times the electrical power, the sum of I^2 R.
TEST_F(GaNInterconnectElementTest, HeatIntoTheThermalNodeIsSwetTimesTheDissipatedPower) {
    using zar::host::DriveKind;
    const Settings settings = {"SWET=0.7", "MULT=2", "STRGSHT=1.3", "STRDSHT=-0.6", "SIMULATION_TEMPERATURE=350"};
    const SeriesNetwork n = NetworkOf(settings);
    // Gate, drain and source voltages. For the gate, (0.8 - 0.1) / R_G flows from the outer
    // terminal into the inner one.
    const double outer[3] = {0.8, -0.05, 0.02}, inner[3] = {0.1, 0.0, -0.01};
    std::vector<zar::host::TerminalDrive> drives;
    // Drive order follows the terminals: inner 1 to 3, then outer 4 to 6, then the thermal
    // terminal held at 0.
    for (double v : inner) drives.push_back({DriveKind::Voltage, v});
    for (double v : outer) drives.push_back({DriveKind::Voltage, v});
    drives.push_back({DriveKind::Voltage, 0.0});
    // A single sweep point at frequency 0 gives the DC solution, where the inductors carry no
    // voltage.
    PlacedInstance instance = Place(settings, {0.0});
    zar::host::FlatCircuit circuit(instance, false);
    zar::host::DcAnalysis dc(circuit, drives);
    const zar::host::DcSolution solution = dc.Solve();
    double dissipated = 0.0, electrical = 0.0;
    for (int k = 0; k < 3; ++k) {
        const double current = (outer[k] - inner[k]) / n.R[k];
        EXPECT_NEAR(solution.terminalCurrents[3 + k], current, 1e-9 * std::fabs(current)) << k;
        // The same current leaves through the inner terminal, so its sign is reversed there.
        EXPECT_NEAR(solution.terminalCurrents[k], -current, 1e-9 * std::fabs(current)) << k;
        dissipated += current * current * n.R[k];
    }
    for (int t = 0; t < 6; ++t) electrical += solution.terminalVoltages[t] * solution.terminalCurrents[t];
    EXPECT_NEAR(electrical, dissipated, 1e-9 * dissipated);
    // The current into Dt is the core's I1 = -SWET P: the heat leaves the element there.
    EXPECT_NEAR(solution.terminalCurrents[6], -0.7 * dissipated, 1e-9 * dissipated);
}

}  // namespace
