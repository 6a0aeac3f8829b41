// The additions of the device plug-ins' framework build to the value
// blocks, one-based containers, parameter objects, the model substrate and
// the nonlinear aggregate, with their shape checks and ownership rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <complex>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Math/KCmplx3DArray.h"
#include "Math/KCmplxMatrix.h"
#include "Math/KReal3DArray.h"
#include "Math/KRealVector.h"
#include "Math/KVarDimData.h"
#include "Simulate/KDataModelReference.h"
#include "Simulate/KModelSubstrate.h"
#include "Simulate/KNLAgregateModel.h"
#include "Simulate/KNLModelComponent.h"
#include "Simulate/KNoCacheElectModel.h"
#include "Simulate/KParamArray.h"
#include "Simulate/KParamDef.h"
#include "Simulate/KParameterData.h"
#include "Simulate/KParameterOwner.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "support/HostCapture.h"
#include "usercode/KConcreteEleRecord.h"

namespace {

using zar::test::HostCaptureTest;

// A unit conductance between two nodes.
class KUnitBranch : public KNoCacheBranchModel {
public:
    // Each test that builds components first makes a record of this class whose path ends in the
    // component's name. The FA_NONE component below has no such record and therefore has no
    // branches.
    static KParamDef s_ParamDefs[];
    std::complex<double> ComputeBranchY(const KIndex&) override { return 1.0; }
};
// The table holds only the element ID row before the terminator.
constinit KParamDef KUnitBranch::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, 16, 0, u"X", u"Element ID"),
    KParamDef::Terminator(),
};

class FrameworkAdditionsTest : public HostCaptureTest {
protected:
    // Builds a definition named P with the given type and flags; the error texts below name P.
    // Flag 0x4000 is what lets ChangeType act, as ChangingTheTypeOfAParameter shows.
    static KParamDef Row(int type, unsigned flags = 0) { return KParamDef(u"P", type, 15, flags, u"0", u"Description"); }
};

// Assignment takes the source's shape, so a 1x1 block becomes 3x2 without any report. CopyValues
// keeps the target's shape, reports each differing dimension and then the size, and copies only
// the elements both blocks hold. A 4x1 column therefore takes 5 in rows 0 and 1 and keeps 0 in row
// 3.
TEST_F(FrameworkAdditionsTest, BlocksCopyTheirShapeAndReportShapesThatDiffer) {
    KRealParameter big(3, 2);
    // At takes (row, column) counting from zero, so At(2,1) holds 21.
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 3; ++r) *big.At(r, c) = 10 * r + c;
    KRealParameter small(1, 1);
    small = big;
    EXPECT_EQ(small.GetRows(), 3);
    EXPECT_EQ(*small.At(2, 1), 21.0);
    EXPECT_TRUE(AssertionExpressions().empty());
    const KRealParameter copy(big);
    EXPECT_EQ(*copy.At(1, 0), 10.0);

    // Shapes that differ: the texts, then only the elements both hold.
    KRealParameter twoByTwo(2, 2);
    KRealParameter twoByThree(2, 3);
    // Assign sets a 2x3 shape with 5 in the elements.
    twoByThree.Assign(2, 3, 5.0);
    twoByTwo.CopyValues(twoByThree);
    EXPECT_EQ(AssertionExpressions(),
              (std::vector<std::string>{"dimSizes[i]==other.dimSizes[i]", "m_Size == other.m_Size"}));
    EXPECT_EQ(*twoByTwo.At(1, 1), 5.0);
    KRealParameter column(4, 1);
    column.CopyValues(twoByThree);
    EXPECT_EQ(*column.At(1, 0), 5.0);
    EXPECT_EQ(*column.At(3, 0), 0.0);

    KCmplxParameter complex;
    // SetScalar leaves a 1x1 block holding the value.
    complex.SetScalar({1, 2});
    EXPECT_EQ(*complex.At(0, 0), (KComplex{1, 2}));
    KVarDimRealHolder holder;
    // A 4 by 2 shape holds 8 elements.
    holder.Resize(KIndex{4, 2});
    EXPECT_EQ(holder.Get()->GetCount(), 8u);
}

// The first index varies fastest over 0..1, then the second over 0..2. Once Done, Current holds
// {0, 3}, one step past the last point.
TEST_F(FrameworkAdditionsTest, SweepPointIterator) {
    KIndexIterator it(2, 3);
    std::vector<KIndex> visited;
    for (; !it.Done(); it.Next()) visited.push_back(it.Current());
    EXPECT_EQ(visited, (std::vector<KIndex>{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}}));
    EXPECT_EQ(it.Current(), (KIndex{0, 3}));
}

// KCmplxMatrix indexes from one, and each product entry is checked against the sum over k computed
// with std::complex. Multiplying a 2x3 matrix by itself into a 3x3 reports both the inner-size
// check and the result-row check.
TEST_F(FrameworkAdditionsTest, ComplexProductAndContainerCopies) {
    KCmplxMatrix a(2, 3), b(3, 1), result(2, 1);
    const std::complex<double> av[2][3] = {{{1, 1}, {2, 0}, {0, -1}}, {{3, 2}, {-1, 1}, {2, 2}}};
    const std::complex<double> bv[3] = {{1, -1}, {0, 2}, {4, 0}};
    for (int i = 1; i <= 2; ++i)
        for (int k = 1; k <= 3; ++k) a(i, k) = {av[i - 1][k - 1].real(), av[i - 1][k - 1].imag()};
    for (int k = 1; k <= 3; ++k) b(k, 1) = {bv[k - 1].real(), bv[k - 1].imag()};
    KCmplxMatrix::Multiply(a, b, result);
    for (int i = 1; i <= 2; ++i) {
        std::complex<double> expected;
        for (int k = 0; k < 3; ++k) expected += av[i - 1][k] * bv[k];
        EXPECT_EQ(std::complex<double>(result(i, 1).re, result(i, 1).im), expected);
    }
    KCmplxMatrix wrong(3, 3);
    KCmplxMatrix::Multiply(a, a, wrong);
    EXPECT_EQ(AssertionExpressions(),
              (std::vector<std::string>{"A.GetNumbCols() == B.GetNumbRows()", "result.GetNumbRows() == A.GetNumbRows()"}));

    // Copying an empty matrix leaves no table, so GetData gives null.
    const KCmplxMatrix empty;
    const KCmplxMatrix emptyCopy(empty);
    KComplex** table = nullptr;
    emptyCopy.GetData(&table, nullptr, nullptr);
    EXPECT_EQ(table, nullptr);

    // Cleared so that only the vector's size report is compared next.
    zar::host::ClearRecordedAssertions();
    KRealVector three(3), two(2);
    three.Fill(4.0);
    // A 3-vector assigned to a 2-vector reports the count mismatch and still copies: two(2) reads
    // 4.
    two = three;
    EXPECT_EQ(two(2), 4.0);
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"rCount==other.rCount"}));
    zar::host::ClearRecordedAssertions();
    KReal3DArray x(2, 2, 2), y(2, 3, 2);
    y.Fill(1.5);
    // Only the second dimension differs (2 against 3), so only the jCount check fires, and the
    // 2x2x2 target still reads 1.5.
    x = y;
    EXPECT_EQ(x(2, 2, 2), 1.5);
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"jCount==other.jCount"}));
    KCmplx3DArray p(1, 1, 1), q(1, 1, 1);
    q.Fill({1, 1});
    p = q;
    EXPECT_EQ(p(1, 1, 1), (KComplex{1, 1}));
}

// The determinant is 2*1 - i*i = 3, so the inverse divides by 3. A zero matrix gives false with no
// report, while a 2x3 matrix gives false with the rCount==cCount report.
TEST_F(FrameworkAdditionsTest, SquareOperationInvertsThroughTheHost) {
    KCmplxMatrix m(2, 2);
    m(1, 1) = {2, 0};
    m(1, 2) = {0, 1};
    m(2, 1) = {0, 1};
    m(2, 2) = {1, 0};
    // inverse of [[2, i], [i, 1]] is [[1, -i], [-i, 2]] / 3
    ASSERT_TRUE(m.HostSquareOperation());
    EXPECT_NEAR(m(1, 1).re, 1.0 / 3, 1e-15);
    EXPECT_NEAR(m(1, 2).im, -1.0 / 3, 1e-15);
    EXPECT_NEAR(m(2, 2).re, 2.0 / 3, 1e-15);
    KCmplxMatrix singular(2, 2);
    EXPECT_FALSE(singular.HostSquareOperation());
    KCmplxMatrix oblong(2, 3);
    EXPECT_FALSE(oblong.HostSquareOperation());
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"rCount==cCount"}));
}

// A real parameter built from three doubles has three rows. Built from zero values with null data,
// it reports sz && data and holds DBL_MAX. A text built from a string_view is owned. A default
// definition is named default with default text 1, and a copy keeps the name and type. A complex
// parameter throws when asked for its real block or its data-model list.
TEST_F(FrameworkAdditionsTest, ParameterConstructorsAndDefinitions) {
    KParamDef real = Row(IKParamDef::Real);
    const double values[] = {1, 2, 3};
    const KParameterData vector(&real, nullptr, 3, values);
    int rows = 0;
    // GetNumRows needs a non-const object.
    const_cast<KParameterData&>(vector).GetNumRows(&rows);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(*vector.GetRealBlock()->At(1, 0), 2.0);
    const KParameterData none(&real, nullptr, 0, nullptr);
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"sz && data"}));
    EXPECT_EQ(*none.GetRealBlock()->At(0, 0), DBL_MAX);

    KParamDef info = Row(IKParamDef::InfoString);
    KParameterData text(&info, nullptr, std::string_view("note"), false);
    const char16_t* read = nullptr;
    text.GetString(&read);
    EXPECT_EQ(Utf16ToUtf8(WideView(read)), "note");
    EXPECT_TRUE(text.OwnsData());

    const KParamDef byDefault;
    EXPECT_EQ(Utf16ToUtf8(WideView(byDefault.Name())), "default");
    const char16_t* defaultText = nullptr;
    const_cast<KParamDef&>(byDefault).GetDefault(&defaultText);
    EXPECT_EQ(Utf16ToUtf8(WideView(defaultText)), "1");
    KParamDef copied(real);
    EXPECT_EQ(copied.Name(), real.Name());
    EXPECT_EQ(copied.Type(), IKParamDef::Real);

    KParamDef complexRow = Row(IKParamDef::Complex);
    KParameterData complex(&complexRow);
    EXPECT_THROW(complex.GetRealBlock(), std::runtime_error);
    EXPECT_NE(complex.GetCmplxBlock(), nullptr);
    EXPECT_THROW(complex.GetDataModelArray(), std::runtime_error);
}

// A parameter sharing a caller's block reports m_OwnsData when given new values, and the caller's
// block keeps 7. Null then resets the values to DBL_MAX. MakeOwnCopy detaches a sharing parameter,
// so its writes no longer reach the caller. A complex parameter takes reals as 9 + 0i, and null
// resets both parts to DBL_MAX.
TEST_F(FrameworkAdditionsTest, DataSettersAndOwnCopies) {
    KParamDef real = Row(IKParamDef::Real);
    KRealParameter shared(2, 1);
    shared.Assign(2, 1, 7.0);
    // Sharing a caller's block: a new block of values becomes its own.
    KParameterData p(&real, &shared, false);
    KRealParameter replacement(3, 1);
    replacement.Assign(3, 1, 9.0);
    p.SetRealData(&replacement);
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"m_OwnsData"}));
    EXPECT_EQ(*shared.At(1, 0), 7.0);
    EXPECT_TRUE(p.OwnsData());
    EXPECT_EQ(p.GetRealBlock()->GetRows(), 3);
    p.SetRealData(nullptr);
    EXPECT_EQ(*p.GetRealBlock()->At(0, 0), DBL_MAX);

    KParameterData q(&real, &shared, false);
    q.MakeOwnCopy();
    EXPECT_TRUE(q.OwnsData() && q.IsOwnCopy());
    *q.GetRealBlock()->At(0, 0) = 1.0;
    EXPECT_EQ(*shared.At(0, 0), 7.0);

    KParamDef complexRow = Row(IKParamDef::Complex);
    KParameterData c(&complexRow);
    c.Resize(3, 1);
    c.SetComplexFromReal(replacement);
    EXPECT_EQ(*c.GetCmplxBlock()->At(2, 0), (KComplex{9.0, 0.0}));
    KCmplxParameter block(1, 1);
    block.Assign(1, 1, {1, 2});
    c.SetComplexData(&block);
    EXPECT_EQ(*c.GetCmplxBlock()->At(0, 0), (KComplex{1, 2}));
    c.SetComplexData(nullptr);
    EXPECT_EQ(*c.GetCmplxBlock()->At(0, 0), (KComplex{DBL_MAX, DBL_MAX}));
}

// Without flag 0x4000 the type stays Real and the real block remains. With the flag, Real becomes
// String, holding no text yet and owning its data, and a later change to Integer is refused with
// the reported text.
TEST_F(FrameworkAdditionsTest, ChangingTheTypeOfAParameter) {
    KParamDef fixed = Row(IKParamDef::Real);
    KParameterData p(&fixed);
    p.ChangeType(IKParamDef::Complex);
    int type = 0;
    p.GetType(&type);
    EXPECT_EQ(type, IKParamDef::Real);
    EXPECT_NE(p.GetRealBlock(), nullptr);

    KParamDef changeable = Row(IKParamDef::Real, 0x4000);
    KParameterData q(&changeable);
    q.ChangeType(IKParamDef::String);
    q.GetType(&type);
    EXPECT_EQ(type, IKParamDef::String);
    EXPECT_TRUE(q.OwnsData());
    const char16_t* text = u"x";
    q.GetString(&text);
    EXPECT_EQ(text, nullptr);
    q.ChangeType(IKParamDef::Integer);
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"Can only be changed to real, complex, or string"}));
}

// A data-model parameter that shares a caller's list and is given other
// data lets the list go without freeing it: the list is the caller's to use
// and delete afterwards (AddressSanitizer catches a use after free here).
TEST_F(FrameworkAdditionsTest, NewDataNeverFreesASharedDataModel) {
    KParamDef real = Row(IKParamDef::Real);
    KRealParameter block(2, 1);
    block.Assign(2, 1, 4.0);
    KCmplxParameter complexBlock(1, 1);
    const std::function<void(KParameterData&)> replacements[] = {
        [](KParameterData& p) { p.ChangeType(IKParamDef::Real); },
        [](KParameterData& p) { p.ChangeType(IKParamDef::String); },
        [&](KParameterData& p) { p.SetRealData(&block); },
        [&](KParameterData& p) { p.SetComplexData(&complexBlock); },
    };
    // Each replacement runs on a fresh list and parameter, so one case cannot hide another.
    for (std::size_t i = 0; i < std::size(replacements); ++i) {
        SCOPED_TRACE(i);
        KParamDef changeable = Row(IKParamDef::DataModel, 0x4000);
        auto* list = new KParamArray();
        list->Append(new KParameterData(&real));
        {
            // The false after the list makes the parameter share it; the owning test below passes
            // true instead.
            KParameterData shared(&changeable, nullptr, list, false, false);
            replacements[i](shared);
            EXPECT_TRUE(shared.OwnsData());
        }
        // The list keeps its element, so the parameter let it go without clearing it.
        EXPECT_EQ(list->Count(), 1);
        list->Clear();
        delete list;
    }
}

// An owning data-model parameter frees its list when its type changes.
TEST_F(FrameworkAdditionsTest, ChangingTheTypeFreesAnOwnedDataModel) {
    KParamDef changeable = Row(IKParamDef::DataModel, 0x4000);
    KParamDef real = Row(IKParamDef::Real);
    auto* list = new KParamArray();
    list->Append(new KParameterData(&real));
    KParameterData owning(&changeable, nullptr, list, true, false);
    owning.ChangeType(IKParamDef::Complex);
    // The new complex block starts with one element.
    EXPECT_EQ(owning.GetCmplxBlock()->GetCount(), 1u);
    EXPECT_TRUE(AssertionExpressions().empty());
}

// The owner an on-demand parameter asks for its data: it counts the
// requests and the failed reads it hears of, and shares its own data.
class KCountingOwner final : public KParameterOwner {
public:
    // The supply depends on the parameter's type. A data model gets the owner's list, a string
    // gets the owner's text, and any other type shares the 3x1 block, so the parameter never owns
    // what it receives. Returning false is the failure that the parameter reports back through
    // ReportError.
    bool SupplyData(KParameterData& parameter) override {
        ++asked;
        if (!hasData) return false;
        // If GetType writes nothing, the Terminator value sends the parameter to ShareData.
        int type = IKParamDef::Terminator;
        parameter.GetType(&type);
        if (type == IKParamDef::DataModel) return parameter.SetDataModel(static_cast<IKEnumParamData*>(&list)) == S_OK;
        if (type == IKParamDef::String) return parameter.SetString(text) == S_OK;
        parameter.ShareData(&values);
        return true;
    }
    void ReportError(const KParameterData&, const char* why) override { errors.push_back(why); }

    int asked = 0;
    bool hasData = true;
    std::vector<std::string> errors;
    KRealParameter values{3, 1};
    KParamArray list;
    const char16_t* text = u"from the owner";
};

// A real definition that does not tell its type until it answers.
class KSilentDefinition final : public IKParamDef {
public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT GetName(const char16_t** name) override { return m_row.GetName(name); }
    HRESULT GetDefault(const char16_t** text) override { return m_row.GetDefault(text); }
    HRESULT GetDescription(const char16_t** text) override { return m_row.GetDescription(text); }
    HRESULT GetUnit(int* unit) override { return m_row.GetUnit(unit); }
    // Fails until answers is set. Every other call forwards to a real row named Q.
    HRESULT GetType(int* type) override { return answers ? m_row.GetType(type) : E_FAIL; }
    HRESULT GetFlags(unsigned* flags) override { return m_row.GetFlags(flags); }
    HRESULT SetFlags(unsigned flags) override { return m_row.SetFlags(flags); }
    HRESULT Reserved(void* argument) override { return m_row.Reserved(argument); }
    HRESULT GetNumbEnums(int* count) override { return m_row.GetNumbEnums(count); }
    HRESULT GetEnumValue(int index, std::int32_t* value) override { return m_row.GetEnumValue(index, value); }

    bool answers = false;

private:
    KParamDef m_row{u"Q", IKParamDef::Real, 15, 0, u"0", u"Description"};
};

// The first read fetches: GetReal asks the owner once and GetNumRows reuses the data. The text and
// the data-model copy each fetch once more, making 3 in all; the const original is never read.
// Later, p already has data, so its wrong-type read is reported without asking. That means only
// the two failed reads of missing raise asked to 5. Until the silent definition answers, the owner
// is not asked; afterwards one fetch makes 6.
TEST_F(FrameworkAdditionsTest, OnDemandParameterAsksItsOwnerOnceForDataItLacks) {
    KCountingOwner owner;
    for (int i = 0; i < 3; ++i) *owner.values.At(i, 0) = 10.0 + i;
    KParamDef real = Row(IKParamDef::Real);
    KParameterData p(&real, &owner);
    EXPECT_TRUE(p.IsOnDemand());
    EXPECT_FALSE(p.OwnsData());
    EXPECT_EQ(p.GetOwner(), &owner);
    EXPECT_EQ(owner.asked, 0);  // nothing is fetched before a read
    double value = 0;
    const KIndex third{2, 0};
    EXPECT_EQ(p.GetReal(&third, &value), S_OK);
    EXPECT_EQ(value, 12.0);
    int rows = 0;
    EXPECT_EQ(p.GetNumRows(&rows), S_OK);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(owner.asked, 1);
    EXPECT_FALSE(p.OwnsData());  // the data stays the owner's

    // Texts and data models come the same way; a copy keeps owner and flag.
    KParamDef textRow = Row(IKParamDef::String);
    KParameterData text(&textRow, &owner);
    const char16_t* read = nullptr;
    EXPECT_EQ(text.GetString(&read), S_OK);
    EXPECT_EQ(read, owner.text);
    KParamDef modelRow = Row(IKParamDef::DataModel);
    const KParameterData model(&modelRow, &owner);
    KParameterData copy(model);
    EXPECT_TRUE(copy.IsOnDemand());
    IKEnumParamData* list = nullptr;
    EXPECT_EQ(copy.GetDataModel(&list), S_OK);
    EXPECT_EQ(list, &owner.list);
    EXPECT_EQ(owner.asked, 3);

    // An owner without data is asked at every read and hears of each failure,
    // as of a read of the wrong type.
    owner.hasData = false;
    KParameterData missing(&real, &owner);
    EXPECT_EQ(missing.GetReal(&third, &value), E_FAIL);
    EXPECT_EQ(missing.GetReal(&third, &value), E_FAIL);
    int n = 0;
    EXPECT_EQ(p.GetInteger(&third, &n), E_FAIL);
    EXPECT_EQ(owner.asked, 5);
    EXPECT_EQ(owner.errors, (std::vector<std::string>{"No data found for parameter P", "No data found for parameter P",
                                                      "Parameter P must be an integer"}));

    // Type 7 until the definition answers; only then is the owner asked.
    owner.hasData = true;
    KSilentDefinition silent;
    KParameterData later(&silent, &owner);
    EXPECT_EQ(later.GetReal(&third, &value), E_FAIL);
    EXPECT_EQ(owner.asked, 5);
    EXPECT_EQ(owner.errors.back(), "No data found for parameter Q");
    silent.answers = true;
    EXPECT_EQ(later.GetReal(&third, &value), S_OK);
    EXPECT_EQ(value, 12.0);
    EXPECT_EQ(owner.asked, 6);
}

// The block, list, vector and text forms hold their data: their owner hears
// of every failed read, and is never asked for data. A copy keeps the owner.
TEST_F(FrameworkAdditionsTest, ParametersHoldingTheirDataReportFailedReadsToTheirOwner) {
    KCountingOwner owner;
    KParamDef real = Row(IKParamDef::Real);
    KParamDef textRow = Row(IKParamDef::String);
    KParamDef modelRow = Row(IKParamDef::DataModel);
    KRealParameter shared(2, 1);
    shared.Assign(2, 1, 7.0);
    const double values[] = {1, 2, 3};
    KParameterData block(&real, &owner, &shared, false);
    KParamArray items;
    KParameterData list(&modelRow, &owner, &items, false, false);
    KParameterData vector(&real, &owner, 3, values);
    KParameterData text(&textRow, &owner, std::string_view("note"), false);
    const KIndex second{1, 0};
    double value = 0;
    int integer = 0;
    KComplex complex{};
    const char16_t* read = nullptr;
    IKEnumParamData* model = nullptr;
    // Each row pairs a read of the stored form with a read of another type. The bad read runs
    // twice to show that every failure is reported, not just the first.
    const struct {
        const char* form;
        KParameterData& parameter;
        std::function<HRESULT()> goodRead;
        std::function<HRESULT()> badRead;
        const char* error;
    } cases[] = {
        {"block", block, [&] { return block.GetReal(&second, &value); },
         [&] { return block.GetInteger(&second, &integer); }, "Parameter P must be an integer"},
        {"list", list, [&] { return list.GetDataModel(&model); }, [&] { return list.GetReal(&second, &value); },
         "Parameter P must be real"},
        {"vector", vector, [&] { return vector.GetReal(&second, &value); },
         [&] { return vector.GetString(&read); }, "Parameter P must be a text string"},
        {"text", text, [&] { return text.GetString(&read); }, [&] { return text.GetComplex(&second, &complex); },
         "Parameter P must be complex"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        EXPECT_EQ(c.parameter.GetOwner(), &owner);
        EXPECT_FALSE(c.parameter.IsOnDemand());
        owner.errors.clear();
        EXPECT_EQ(c.goodRead(), S_OK);
        EXPECT_EQ(c.badRead(), E_FAIL);
        EXPECT_EQ(c.badRead(), E_FAIL);
        EXPECT_EQ(owner.errors, (std::vector<std::string>{c.error, c.error}));
        // The copy is checked only for its owner and is not read.
        const KParameterData copy(c.parameter);
        EXPECT_EQ(copy.GetOwner(), &owner);
    }
    EXPECT_EQ(value, 2.0);
    EXPECT_EQ(model, &items);
    EXPECT_EQ(Utf16ToUtf8(WideView(read)), "note");
    EXPECT_EQ(owner.asked, 0);
    EXPECT_TRUE(AssertionExpressions().empty());

    // Without an owner a failed read goes nowhere but to the last-error text.
    KParameterData alone(&real, nullptr, 3, values);
    EXPECT_EQ(alone.GetOwner(), nullptr);
    EXPECT_EQ(alone.GetInteger(&second, &integer), E_FAIL);
    // GetLastError is static, so it shows the text of the latest failure from any parameter.
    EXPECT_STREQ(KParameterData::GetLastError(), "Parameter P must be an integer");
}

// Copying an owning parameter copies the list and each element, giving 2 items at new addresses.
// Copying or assigning a sharing parameter keeps the same list pointer. Given another list, an
// owning parameter shares it and no longer owns data.
TEST_F(FrameworkAdditionsTest, DataModelsAreCopiedOrSharedAndOwnedListsDeleted) {
    KParamDef model = Row(IKParamDef::DataModel);
    KParamDef real = Row(IKParamDef::Real);
    auto* list = new KParamArray();
    list->Append(new KParameterData(&real));
    list->Append(new KParameterData(&real));
    {
        KParameterData owning(&model, nullptr, list, true, false);
        const KParameterData copy(owning);
        auto* copied = dynamic_cast<KParamArray*>(copy.GetDataModelArray());
        ASSERT_NE(copied, nullptr);
        EXPECT_NE(copied, list);
        EXPECT_EQ(copied->Count(), 2);
        EXPECT_NE(copied->GetAt(0), list->GetAt(0));
        // An owning parameter deletes the list it held when given another
        // (AddressSanitizer would see a leak otherwise).
        KParamArray other;
        owning.SetDataModel(static_cast<IKEnumParamData*>(&other));
        EXPECT_EQ(owning.GetDataModelArray(), &other);
        EXPECT_FALSE(owning.OwnsData());
    }
    KParamArray outside;
    KParameterData sharing(&model, nullptr, &outside, false, false);
    const KParameterData shared(sharing);
    EXPECT_EQ(shared.GetDataModelArray(), &outside);
    KParameterData assigned(&model);
    assigned = sharing;
    EXPECT_EQ(assigned.GetDataModelArray(), &outside);
}

// A substrate's "ParamSet" is its own parameter array, which neither a new
// data model nor an assignment may delete: the component destroys it.
TEST_F(FrameworkAdditionsTest, SubstrateOffersItsParameterArray) {
    // The record's path ends in SUBSTRATE_RES, the name the substrate is built with.
    KConcreteEleRecord<KUnitBranch> record{2, 0, 3, u"test\\SUBSTRATE_RES", u"s", u"d", u"ZAR", 2, 0x804, 0, 0};
    KModelComponent* head = nullptr;
    // The constructor links the substrate in at head.
    KModelSubstrate substrate(u"SUBSTRATE_RES", &head);
    EXPECT_EQ(head, &substrate);
    KParamDef& def = substrate.GetParamSetDef();
    EXPECT_EQ(Utf16ToUtf8(WideView(def.Name())), "ParamSet");
    EXPECT_EQ(def.Type(), IKParamDef::DataModel);
    EXPECT_EQ(def.Unit(), 16);
    EXPECT_EQ(def.Flags(), 0x22u);
    KParamArray* params = nullptr;
    substrate.GetParamArray(&params);
    // ParamSet's data model is the same array that GetParamArray returns.
    EXPECT_EQ(substrate.GetParamSet().GetDataModelArray(), params);
    EXPECT_EQ(substrate.InstanceName(), std::optional<std::string>("^"));
    KParamArray other;
    // This step and the assignment below both replace ParamSet's list; neither may free params.
    substrate.GetParamSet().SetDataModel(static_cast<IKEnumParamData*>(&other));
    KParamDef model = Row(IKParamDef::DataModel);
    KParameterData source(&model, nullptr, &other, false, false);
    substrate.GetParamSet() = source;
    EXPECT_EQ(params->Count(), 0);  // still alive: the component clears it at its end
}

// Two FA_RES components are joined through m_firstComponent, one on nodes 1 and 3 and the other on
// 3 and 2.
class KTwoBranches : public KNLAgregateModel {
public:
    KTwoBranches()
        : KNLAgregateModel(2, 3, 0), m_a(u"FA_RES", &m_firstComponent, 1, 3), m_b(u"FA_RES", &m_firstComponent, 3, 2) {}
    void SetComponentParams(const KIndex&) override {}

private:
    KModelComponent m_a;
    KModelComponent m_b;
};

// ReplaceNode(7, 9) matches no node, while ReplaceNode(3, 5) renames node 3 in both components.
// PrintNodes lists m_b (5, 2) before m_a (1, 5), prints the same lists for top-level and flattened
// nodes, and returns S_FALSE.
TEST_F(FrameworkAdditionsTest, NodesOfANonlinearAggregateAreReplacedAndListed) {
    KConcreteEleRecord<KUnitBranch> record{2, 0, 3, u"test\\FA_RES", u"s", u"d", u"ZAR", 2, 0x804, 0, 0};
    KTwoBranches aggregate;
    aggregate.ReplaceNode(7, 9);
    aggregate.ReplaceNode(3, 5);
    std::ostringstream out;
    EXPECT_EQ(aggregate.PrintNodes(out), S_FALSE);
    EXPECT_EQ(out.str(), "Top Level Nodes\nFA_RES\t5\t2\t\nFA_RES\t1\t5\t\nFlattened Nodes\nFA_RES\t5\t2\t\nFA_RES\t1\t5\t\n");
}

// The component has one DC guess. SetFirstDCGuess sets it with no report, and GetDCGuess writes it
// out.
TEST_F(FrameworkAdditionsTest, FirstDCGuessOfAComponentWithoutGuesses) {
    KConcreteEleRecord<KUnitBranch> record{2, 0, 3, u"test\\FA_CORE", u"s", u"d", u"ZAR", 2, 0x804, 0, 0};
    KModelComponent* head = nullptr;
    KNLModelComponent component(u"FA_CORE", &head, 1, 2, 1);
    component.SetFirstDCGuess(0.7);
    EXPECT_TRUE(AssertionExpressions().empty());
    double guesses[1] = {};
    component.GetDCGuess(guesses);
    EXPECT_EQ(guesses[0], 0.7);
    // Without an element the component has no branches and no guesses: the
    // check is reported and nothing is written past the empty list.
    const int nodes[] = {1, 2};
    const int branches[] = {1};
    KNLModelComponent empty(u"FA_NONE", &head, nodes, branches);
    zar::host::ClearRecordedAssertions();
    empty.SetFirstDCGuess(0.5);
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"init_dc_guess.size() >=1"}));
}

// Opening a parameter that has a list succeeds, and one without a list throws the enumeration
// message. A complex or text parameter also throws, yet the reference stays bound to it.
// GetParamComplex then reads the later {1, 2}, and SetParamStringReal writes 2.5 into the text.
TEST_F(FrameworkAdditionsTest, DataModelReferencesAndArrayErrors) {
    KParamDef model = Row(IKParamDef::DataModel);
    KParamArray list;
    KParameterData withList(&model, nullptr, &list, false, false);
    KParameterData withoutList(&model);
    // The reference holds the parameters it opened: they outlive it.
    KDataModelReference reference;
    reference.OpenBinnedParameters(&withList);
    reference.SetBinnedCount(2);
    reference.SetBinnedValue(1, 0.5);
    try {
        reference.OpenBinnedParameters(&withoutList);
        ADD_FAILURE() << "opened";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Parameter enumeration interface not found.");
    }
    KParamDef complexRow = Row(IKParamDef::Complex);
    KParameterData complex(&complexRow);
    KDataModelReference values;
    EXPECT_THROW(values.OpenBinnedParameters(&complex), std::runtime_error);
    EXPECT_EQ(values.GetParamComplex(KIndex{}), (KComplex{}));
    complex.SetComplex(KIndex{}, {1, 2});
    EXPECT_EQ(values.GetParamComplex(KIndex{}), (KComplex{1, 2}));
    KParamDef textRow = Row(IKParamDef::String);
    KParameterData text(&textRow);
    KDataModelReference texts;
    EXPECT_THROW(texts.OpenBinnedParameters(&text), std::runtime_error);
    texts.SetParamStringReal(2.5);
    const char16_t* read = nullptr;
    text.GetString(&read);
    EXPECT_EQ(Utf16ToUtf8(WideView(read)), "2.5");

    // ShowError returns IDOK, and the platform layer records one box with the caption Error in
    // KParamArray and the error icon.
    EXPECT_EQ(KParamArray::ShowError("bad array"), IDOK);
    const auto boxes = zar::platform::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error in KParamArray");
    EXPECT_EQ(boxes[0].style, MB_ICONERROR);
}

}  // namespace
