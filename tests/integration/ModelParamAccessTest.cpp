// The model's first-point, vector, list and unset-value reads, its display
// name, and what it passes on from the host's element and sweep.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "Simulate/KNoCacheElectModel.h"
#include "sdk/IKEnumParamData.h"
#include "simulator/HostElement.h"
#include "simulator/Sweep.h"
#include "support/HostCapture.h"

namespace {

using zar::host::HostElement;
using zar::host::HostElementOptions;
using zar::host::Sweep;

// A parameter with a table of values (row by frequency or vector element,
// column by the second index), a text, and a change state.
class TableParameter final : public IKParameterData {
public:
    // The type is what GetType reports; each inner vector is one row, read by a KIndex's row and
    // col, and an empty table reports zero columns.
    TableParameter(int type, std::vector<std::vector<double>> table) : m_type(type), m_table(std::move(table)) {}

    // Refuses every interface and clears the out pointer, so callers only see the methods below.
    HRESULT QueryInterface(REFIID, void** ppv) override {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // AddRef and Release return fixed counts and never delete: the owning ParameterList's
    // unique_ptr decides the lifetime, not the model's reference counting.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT GetUnit(int* unit) override {
        *unit = 15;
        return S_OK;
    }
    HRESULT GetType(int* type) override {
        *type = m_type;
        return S_OK;
    }
    HRESULT GetName(const char16_t** name) override {
        *name = u"P";
        return S_OK;
    }
    HRESULT GetNumRows(int* rows) override {
        *rows = static_cast<int>(m_table.size());
        return S_OK;
    }
    HRESULT GetNumCols(int* cols) override {
        *cols = m_table.empty() ? 0 : static_cast<int>(m_table[0].size());
        return S_OK;
    }
    HRESULT GetReal(const KIndex* point, double* value) override { return At(*point, *value); }
    // The imaginary part is the negated real part, so a complex read can be told apart from a real
    // one: a cell holding 5 comes back as {5, -5}. On a bad index At leaves re at 0, so the value
    // is {0, -0} and hr is E_INVALIDARG.
    HRESULT GetComplex(const KIndex* point, KComplex* value) override {
        double re = 0.0;
        const HRESULT hr = At(*point, re);
        *value = {re, -re};
        return hr;
    }
    // Values at or above INT_MAX are clamped before the cast, so INT_MAX stored as a double comes
    // back as exactly INT_MAX, the integer unset marker the tests check.
    HRESULT GetInteger(const KIndex* point, int* value) override {
        double v = 0.0;
        const HRESULT hr = At(*point, v);
        *value = v >= INT_MAX ? INT_MAX : static_cast<int>(v);
        return hr;
    }
    // The text pointer is handed back even when E_FAIL is returned, so a caller must check the
    // result, not the pointer.
    HRESULT GetString(const char16_t** text) override {
        *text = m_text;
        return m_textFails ? E_FAIL : S_OK;
    }
    // Answers S_OK even with no model, so a null m_model reaches the caller as a successful null.
    HRESULT GetDataModel(IKEnumParamData** list) override {
        *list = m_model;
        return S_OK;
    }
    // Returned as is: the tests set 0 to mark the parameter as changed.
    int IsUnchanged() override { return m_unchanged; }
    HRESULT SetString(const char16_t*) override { return E_NOTIMPL; }

    // Public so a test can change the text, failure, change state and data model after Add.
    const char16_t* m_text = nullptr;
    bool m_textFails = false;
    int m_unchanged = 1;
    IKEnumParamData* m_model = nullptr;

private:
    // The column is checked against the length of the chosen row, so ragged tables work; any
    // failing index leaves value untouched and returns E_INVALIDARG, and an empty table fails
    // every read.
    HRESULT At(const KIndex& point, double& value) const {
        if (point.row < 0 || point.row >= static_cast<int>(m_table.size()) || point.col < 0 ||
            point.col >= static_cast<int>(m_table[point.row].size()))
            return E_INVALIDARG;
        value = m_table[point.row][point.col];
        return S_OK;
    }

    int m_type;
    std::vector<std::vector<double>> m_table;
};

class ParameterList final : public IKEnumParamData {
public:
    // The returned reference stays valid after later Adds because the vector holds pointers, not
    // the parameters themselves.
    TableParameter& Add(int type, std::vector<std::vector<double>> table) {
        m_items.push_back(std::make_unique<TableParameter>(type, std::move(table)));
        return *m_items.back();
    }
    HRESULT QueryInterface(REFIID, void** ppv) override {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    // An index outside the list yields a null parameter and E_FAIL.
    HRESULT GetParameter(int index, IKParameterData** parameter) override {
        *parameter = index >= 0 && index < static_cast<int>(m_items.size()) ? m_items[index].get() : nullptr;
        return *parameter ? S_OK : E_FAIL;
    }
    HRESULT GetCount(int* count) override {
        *count = static_cast<int>(m_items.size());
        return S_OK;
    }
    // Same lookup as GetParameter, including its failure on a bad index.
    HRESULT GetItem(int index, IKParameterData** parameter) override { return GetParameter(index, parameter); }

private:
    std::vector<std::unique_ptr<TableParameter>> m_items;
};

// Its model block lists the parameters in reverse order of the host's list.
class Model final : public KNoCacheElectModel {
public:
    // The 2 given to the base is what GetNumbTerminals reports in the host test below.
    Model() : KNoCacheElectModel(2) {}
    void ComputeYMatrix(const KIndex&, KCmplxMatrix&) override {}
    // Reverses the index: with three parameters, 0 maps to 2 and 2 maps to 0, while 3 maps to -1,
    // outside the table.
    int MapModelParameter(int index, bool* inModelBlock, int* blockParameter) override {
        *inModelBlock = true;
        *blockParameter = index;
        return GetNumbParams() - 1 - index;
    }
};

class ModelParamAccessTest : public zar::test::HostCaptureTest {
protected:
    // A model released at the end of the test, initialised on list.
    Model& Initialized(const std::string& name, HostElementOptions options = {}) {
        // Every element built here has echo off, whatever the caller passed.
        options.echo = false;
        // Earlier elements stay alive: the model may still hold their interfaces.
        elements.push_back(std::make_unique<HostElement>(name, options));
        // Only a non-fatal check, so a failed initialisation still hands back the model.
        EXPECT_EQ(model->Initialize(&sweep, &list, elements.back().get()), S_OK);
        return *model;
    }
    // The AddRef here and the Release in TearDown keep the model's count balanced for the whole
    // test.
    void SetUp() override {
        HostCaptureTest::SetUp();
        model->AddRef();
    }
    // TearDown runs before the members are destroyed, so list and elements are still alive when
    // the model drops its reference.
    void TearDown() override {
        model->Release();
        HostCaptureTest::TearDown();
    }

    ParameterList list;
    Sweep sweep{{1e9, 2e9, 3e9}};
    std::vector<std::unique_ptr<HostElement>> elements;
    // Allocated with new and released in TearDown instead of deleted directly.
    Model* model = new Model;
};

// Only an upper-case PORT prefix takes the first parameter's integer value (3 here); otherwise the
// instance name is joined to the first parameter's text, and a failing or null text leaves the
// bare instance name.
TEST_F(ModelParamAccessTest, DisplayNameTakesPortNumberOrFirstParameterText) {
    struct Case {
        const char* instance;
        const char16_t* text;
        bool textFails;
        const char* expected;
    };
    const Case cases[] = {
        {"PORT7", u"ID7", false, "PORT_3"}, {"port7", u"ID7", false, "port7.ID7"}, {"R1", u"ID7", false, "R1.ID7"},
        {"R1", u"ID7", true, "R1"},         {"R1", nullptr, false, "R1"},
    };
    TableParameter& first = list.Add(IKParamDef::Integer, {{3}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instance);
        first.m_text = c.text;
        first.m_textFails = c.textFails;
        // The same model is initialised again for each case on a fresh element.
        Model& m = Initialized(c.instance);
        EXPECT_STREQ(m.GetDisplayName(), c.expected);
    }
}

TEST_F(ModelParamAccessTest, VectorParameterIsReadAlongTheFrequencyColumn) {
    // Five vector elements of three values each; the index picks the column and the model walks
    // every row, so column 2 gives 100 through 500.
    list.Add(IKParamDef::RealVector, {{1, 10, 100}, {2, 20, 200}, {3, 30, 300}, {4, 40, 400}, {5, 50, 500}});
    Model& m = Initialized("V1");
    std::vector<double> reals;
    m.GetRealParamVector(0, KIndex{2, 0}, reals);
    EXPECT_EQ(reals, (std::vector<double>{100, 200, 300, 400, 500}));
    std::vector<int> ints;
    m.GetIntParamVector(0, KIndex{1, 0}, ints);
    EXPECT_EQ(ints, (std::vector<int>{10, 20, 30, 40, 50}));
    std::vector<KComplex> complexes;
    // Column 0 read as complex; the last element is {5, -5} because GetComplex negates the real
    // part.
    m.GetCmplxParamVector(0, KIndex{0, 0}, complexes);
    ASSERT_EQ(complexes.size(), 5u);
    EXPECT_EQ(complexes[4], (KComplex{5, -5}));
    EXPECT_TRUE(AssertionExpressions().empty());
}

TEST_F(ModelParamAccessTest, ModelBlockRefusesIndexReadsAndLeavesTheVector) {
    list.Add(IKParamDef::RealVector, {{1}, {2}});
    Model& m = Initialized("V1");
    // In model-block mode each of these reads is refused, records its own assertion text, and
    // answers a neutral result: the vector keeps 7, 8, 9, the complex is zero and the default test
    // says false.
    m.SetModelBlock(true);
    std::vector<double> kept{7, 8, 9};
    m.GetRealParamVector(0, KIndex{0, 0}, kept);
    EXPECT_EQ(kept, (std::vector<double>{7, 8, 9}));
    EXPECT_EQ(m.GetCmplxParam(0), (KComplex{}));
    EXPECT_FALSE(m.IsDefaultParam(0, KIndex{0, 0}));
    EXPECT_EQ(AssertionExpressions(),
              (std::vector<std::string>{"GetRealParam for vector parameters not yet implemented for model blocks",
                                        "GetCmplxParam not yet implemented for model block",
                                        "IsDefaultParam not yet implemented for model block."}));
    // Once the mode is off, the read replaces the vector wholly: three old entries become the two
    // rows 1 and 2.
    m.SetModelBlock(false);
    m.GetRealParamVector(0, KIndex{0, 0}, kept);
    EXPECT_EQ(kept, (std::vector<double>{1, 2}));
}

TEST_F(ModelParamAccessTest, ParameterOfAModelBlockIsMappedOnlyWhenAsked) {
    list.Add(IKParamDef::Real, {{1.0}});
    list.Add(IKParamDef::Real, {{2.0}});
    list.Add(IKParamDef::Real, {{3.0}});
    Model& m = Initialized("B1");
    // Answers -1 for a null parameter or a failed read, so a missing parameter can't pass as a
    // value.
    const auto value = [](IKParameterData* p) {
        double v = 0.0;
        const KIndex first{0, 0};
        return p && SUCCEEDED(p->GetReal(&first, &v)) ? v : -1.0;
    };
    // The mapping is applied only in model-block mode and only when the second argument is true.
    EXPECT_EQ(value(m.GetParam(0, true)), 1.0);  // not a model block: no mapping
    m.SetModelBlock(true);
    // Index 0 maps to 3 - 1 - 0 = 2, whose value is 3.0.
    EXPECT_EQ(value(m.GetParam(0, true)), 3.0);
    EXPECT_EQ(value(m.GetParam(2, true)), 1.0);
    EXPECT_EQ(value(m.GetParam(0, false)), 1.0);
    EXPECT_TRUE(AssertionExpressions().empty());
    // An index the mapping takes outside the table is reported and answers nothing.
    EXPECT_EQ(m.GetParam(3, true), nullptr);
    EXPECT_EQ(m.GetParam(-1, false), nullptr);
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"par_index>=0 && par_index<m_nParams",
                                                                "par_index>=0 && par_index<m_nParams"}));
    m.SetModelBlock(false);
}

TEST_F(ModelParamAccessTest, UnsetValuesAndChangesAreToldByType) {
    // DBL_MAX marks an unset real and INT_MAX an unset integer, but the same INT_MAX on an
    // enumeration isn't taken as unset; an empty vector counts as unset.
    list.Add(IKParamDef::Real, {{DBL_MAX}});
    list.Add(IKParamDef::Real, {{1.5}});
    list.Add(IKParamDef::Integer, {{static_cast<double>(INT_MAX)}});
    list.Add(IKParamDef::Enumeration, {{static_cast<double>(INT_MAX)}});
    list.Add(IKParamDef::RealVector, {});
    // m_unchanged = 0 makes IsParamChanged true for this parameter.
    list.Add(IKParamDef::Complex, {{2.0}}).m_unchanged = 0;
    Model& m = Initialized("D1");
    const KIndex first{0, 0};
    EXPECT_TRUE(m.IsDefaultParam(0, first));
    EXPECT_FALSE(m.IsDefaultParam(1, first));
    EXPECT_TRUE(m.IsDefaultParam(2, first));
    EXPECT_FALSE(m.IsDefaultParam(3, first));
    EXPECT_TRUE(m.IsDefaultParam(4, first));
    EXPECT_FALSE(m.IsParamChanged(1));
    EXPECT_TRUE(m.IsParamChanged(5));
    EXPECT_EQ(m.GetCmplxParam(5), (KComplex{2.0, -2.0}));
    EXPECT_EQ(m.GetRealParam(1), 1.5);
    EXPECT_TRUE(AssertionExpressions().empty());
}

TEST_F(ModelParamAccessTest, IndexOutOfRangeIsReportedThenRefused) {
    list.Add(IKParamDef::Real, {{1.0}});
    Model& m = Initialized("D1");
    // Each bad index is first recorded as an assertion and then thrown as std::runtime_error; the
    // two reads check different bounds, as their texts show.
    EXPECT_THROW(m.GetCmplxParam(4), std::runtime_error);
    EXPECT_THROW(m.IsDefaultParam(-1, KIndex{}), std::runtime_error);
    EXPECT_EQ(AssertionExpressions(),
              (std::vector<std::string>{"param < m_nParams", "param>=0 && param < m_nParams"}));
}

TEST_F(ModelParamAccessTest, ListGettersReadTheFirstPointOrThrowTheirText) {
    // A string parameter whose text is read by GetListStringParam; its numeric cell is never
    // checked.
    TableParameter& text = list.Add(IKParamDef::String, {{0.0}});
    text.m_text = u"abc";
    list.Add(IKParamDef::Real, {{2.5}});
    Model& m = Initialized("L1");
    EXPECT_EQ(m.GetListRealParam(1, &list), 2.5);
    EXPECT_EQ(m.GetListCmplxParam(1, &list), (KComplex{2.5, -2.5}));
    EXPECT_EQ(std::u16string(m.GetListStringParam(0, &list)), u"abc");
    // The data model is null because m_model was never set, though the read succeeds.
    EXPECT_EQ(m.GetListDataModel(0, &list), nullptr);
    // Returns the what() text of a thrown std::runtime_error, or an empty string when nothing is
    // thrown.
    const auto message = [&](auto read) {
        try {
            read();
        } catch (const std::runtime_error& error) {
            return std::string(error.what());
        }
        return std::string();
    };
    // Index 5 is past the two listed parameters, so each getter throws with a text naming its own
    // type.
    EXPECT_EQ(message([&] { m.GetListRealParam(5, &list); }), "Failed accessing double parameter");
    EXPECT_EQ(message([&] { m.GetListCmplxParam(5, &list); }), "Failed accessing complex parameter");
    EXPECT_EQ(message([&] { m.GetListStringParam(5, &list); }), "Failed accessing string parameter");
    EXPECT_EQ(message([&] { m.GetListDataModel(5, &list); }), "Failed accessing ModelData parameter");
}

TEST_F(ModelParamAccessTest, HostValueSweepFlagAndExtensionsComeFromTheHost) {
    HostElementOptions options;
    options.temperature = 345.5;
    options.texts["Layer"] = "M4";
    Model& m = Initialized("X1", options);
    // The element's temperature option is what GetHostValue reports.
    EXPECT_EQ(m.GetHostValue(), 345.5);
    // The sweep flag stays set until the sweep is marked as set up.
    EXPECT_TRUE(m.TestSweepFlag());
    sweep.MarkSetUp();
    EXPECT_FALSE(m.TestSweepFlag());
    IKElementExtension* extension = m.GetHostExtension();
    ASSERT_NE(extension, nullptr);
    // A second call hands back the same extension pointer.
    EXPECT_EQ(m.GetHostExtension(), extension);
    const char* text = nullptr;
    EXPECT_EQ(extension->GetText("Layer", &text), S_OK);
    EXPECT_STREQ(text, "M4");
    IKElementExtension2* path = m.QueryHostExtension();
    ASSERT_NE(path, nullptr);
    // QueryHostExtension hands back a counted reference, which the test releases.
    path->Release();
    EXPECT_EQ(m.GetNumbTerminals(), 2);
}

// Without Initialize there is no element or sweep: each host read answers zero, false or null, and
// the four reads record two assertion texts.
TEST_F(ModelParamAccessTest, MissingHostObjectsAreReported) {
    Model lone;
    lone.AddRef();
    EXPECT_EQ(lone.GetHostValue(), 0.0);
    EXPECT_FALSE(lone.TestSweepFlag());
    EXPECT_EQ(lone.GetHostExtension(), nullptr);
    EXPECT_EQ(lone.QueryHostExtension(), nullptr);
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"m_iElement", "par"}));
}

}  // namespace
