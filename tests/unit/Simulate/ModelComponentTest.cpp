// Components of aggregates: element lookup through the simulator's factory,
// reference parsing, node lists, parameter objects, matrices and stamping.
#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Simulate/KAgParameterData.h"
#include "Simulate/KModelComponent.h"
#include "Simulate/KModelComponentEleAlias.h"
#include "Simulate/KNoCacheElectModel.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "support/HostCapture.h"
#include "usercode/KConcreteEleRecord.h"

namespace {

using zar::test::HostCaptureTest;

// The branch admittance that every KBranch model answers.
std::complex<double> g_branchY = 1.0;

// A two-node branch whose admittance is always g_branchY. Its five parameter rows give the
// component its parameter count of 5.
class KBranch : public KNoCacheBranchModel {
public:
    static KParamDef s_ParamDefs[];
    std::complex<double> ComputeBranchY(const KIndex&) override { return g_branchY; }
};
// The row order fixes the parameter indices the tests use: 0 ID, 1 R (real), 2 N (integer), 3 Z
// (complex), 4 F (file name). The Terminator row ends the table.
constinit KParamDef KBranch::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, 16, 0, u"X", u"Element ID"),
    KParamDef(u"R", IKParamDef::Real, 3, 0, u"1", u"Resistance"),
    KParamDef(u"N", IKParamDef::Integer, 15, 0, u"1", u"Count"),
    KParamDef(u"Z", IKParamDef::Complex, 15, 0, u"0", u"Impedance"),
    KParamDef(u"F", IKParamDef::FileName, 16, 0, u"", u"File"),
    KParamDef::Terminator(),
};

// A two-node element whose model answers a 1 x 1 matrix.
class KSmallMatrix : public KNoCacheElectModel {
public:
    // Matrix indices start at 1: the single entry of this model's matrix is y(1, 1).
    KSmallMatrix() : KNoCacheElectModel(1) {}
    void ComputeYMatrix(const KIndex&, KCmplxMatrix& y) override { y(1, 1) = {7.0, 0.0}; }
};

// An active element with noise of its own: N = diag(3, 4).
class KNoisy : public KNoCacheNoiseModel {
public:
    KNoisy() : KNoCacheNoiseModel(2) {}
    // Every entry of the 2 x 2 admittance is 1 + 1i.
    void ComputeYMatrix(const KIndex&, KCmplxMatrix& y) override { y.Fill({1.0, 1.0}); }
    // Clears first so that only the diagonal 3 and 4 are left; the noise tests read these back.
    void ComputeNCorMatrix(const KIndex&, KCmplxMatrix& c) override {
        c.Fill({});
        c(1, 1) = {3.0, 0.0};
        c(2, 2) = {4.0, 0.0};
    }
};

// An active element without a noise model.
class KQuiet : public KNoCacheBranchModel {
public:
    // With passive noise off and HasNoiseModel answering 0, GetNoiseMatrix gives zeros for this
    // element.
    KQuiet() { SetPassiveNoise(false); }
    int HasNoiseModel() override { return 0; }
    std::complex<double> ComputeBranchY(const KIndex&) override { return {2.0, 5.0}; }
};

// Every admittance request throws; StampY turns this into the error "KEEP_ERROR".
class KFailing : public KNoCacheBranchModel {
public:
    std::complex<double> ComputeBranchY(const KIndex&) override { throw std::runtime_error("no admittance"); }
};

// Throws from its constructor, so its record makes no model and RequireElement throws for it.
class KThrowing : public KElectModel {
public:
    KThrowing() { throw std::runtime_error("no model"); }
};

// Answers that it is a null model: the component then holds no model, and RequireElement still
// passes.
class KNull : public KElectModel {
public:
    int IsNullModel() override { return 1; }
};

class ModelComponentTest : public HostCaptureTest {
protected:
    void SetUp() override {
        HostCaptureTest::SetUp();
        // Tests change the global admittance, so each test starts again from 1.
        g_branchY = 1.0;
    }

    // The first argument matches the node count the components see (2 for BRANCH, 5 for FIVE).
    // Components named BRANCH, FIVE and so on resolve to these fixture members: the record query
    // in AnswersTheComponentInterfacesAndItsRecord returns &branch.
    KConcreteEleRecord<KBranch> branch{2, 5, 3, u"test\\BRANCH", u"s", u"d", u"ZAR", 2, 0x804, 0, 0};
    KConcreteEleRecord<KBranch> five{5, 5, 3, u"test\\FIVE", u"s", u"d", u"ZAR", 2, 0x804, 0, 0};
    // Differs from the others in the flags word 0x20804, and its components take their node count
    // from their own arguments rather than from the record.
    KConcreteEleRecord<KBranch> dynamic{3, 5, 3, u"test\\DYNAMIC", u"s", u"d", u"ZAR", 2, 0x20804, 0, 0};
    KConcreteEleRecord<KSmallMatrix> small{2, 0, 3, u"test\\SMALL", u"s", u"d", u"ZAR", 2, 0x804, 0, 0};
    KConcreteEleRecord<KNoisy> noisy{2, 0, 3, u"test\\NOISY", u"s", u"d", u"ZAR", 2, 0x804, 0, 0};
    KConcreteEleRecord<KQuiet> quiet{2, 0, 3, u"test\\QUIET", u"s", u"d", u"ZAR", 2, 0x804, 0, 0};
    KConcreteEleRecord<KFailing> failing{2, 0, 3, u"test\\FAILING", u"s", u"d", u"ZAR", 2, 0x804, 0, 0};
    KConcreteEleRecord<KThrowing> throwing{2, 0, 3, u"test\\THROWING", u"s", u"d", u"ZAR", 2, 0x804, 0, 0};
    KConcreteEleRecord<KNull> null{2, 0, 3, u"test\\NULL", u"s", u"d", u"ZAR", 2, 0x804, 0, 0};
    // Each component links itself in at the front of this list when it is constructed.
    KModelComponent* head = nullptr;
};

// GetElementName returns a pointer to the UTF-16 name; it is converted so gtest can compare it.
std::string ElementName(KModelComponent& c) {
    const char16_t* name = nullptr;
    c.GetElementName(&name);
    return Utf16ToUtf8(WideView(name));
}

// Copies one KComplex entry into a std::complex so EXPECT_EQ can compare it and print it.
std::complex<double> At(const KCmplxMatrix& m, int i, int j) { return {m(i, j).re, m(i, j).im}; }

TEST_F(ModelComponentTest, ReferencesNameTheElementAndTheInstance) {
    struct Case {
        const char16_t* reference;
        bool parse;
        std::optional<std::string> instance;
        std::string element;
    };
    // With parsing on, text before '^' is the instance name, a leading '^' leaves "^" as the
    // instance, and a name without '^' has no instance. With parsing off, the instance is "^" and
    // the whole text is the element name.
    const std::vector<Case> cases = {
        {u"A^BRANCH", true, "A", "BRANCH"},
        {u"^BRANCH", true, "^", "BRANCH"},
        {u"BRANCH", true, std::nullopt, "BRANCH"},
        {u"BRANCH", false, "^", "BRANCH"},
        {u"A^BRANCH", false, "^", "A^BRANCH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.reference));
        // Clears the recorded boxes so that only this loop's boxes are counted afterwards.
        zar::platform::ClearRecordedMessageBoxes();
        // Arguments: reference, list head, two nodes, six unused node slots as -1, and the parse
        // flag.
        KModelComponent component(c.reference, &head, 1, 2, -1, -1, -1, -1, -1, -1, c.parse);
        EXPECT_EQ(component.InstanceName(), c.instance);
        EXPECT_EQ(ElementName(component), c.element);
        EXPECT_EQ(component.Model() != nullptr, c.element == "BRANCH");
    }
    // Only the unparsed "A^BRANCH" named no element.
    const auto boxes = zar::platform::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Unable to locate the component named 'A^BRANCH'");
    EXPECT_EQ(boxes[0].caption, "Error Creating Component in Aggregate Model");
    EXPECT_EQ(boxes[0].style, 0x10u);
}

TEST_F(ModelComponentTest, AnUnknownElementIsAnErrorWhenTheAggregateStarts) {
    // An unknown name leaves no model, no nodes and no parameters. The error is only raised later,
    // by RequireElement.
    KModelComponent missing(u"NO_SUCH", &head, 1, 2);
    EXPECT_EQ(missing.Model(), nullptr);
    EXPECT_EQ(missing.NumbNodes(), 0);
    EXPECT_EQ(missing.GetNumbParams(), 0);
    try {
        missing.RequireElement();
        FAIL() << "an unknown element must not pass";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Unable to locate the component named 'NO_SUCH'");
    }

    // A record that cannot make its model is an error too; a null model is not.
    KModelComponent failed(u"THROWING", &head, 1, 2);
    EXPECT_THROW(failed.RequireElement(), std::runtime_error);
    KModelComponent none(u"NULL", &head, 1, 2);
    EXPECT_NO_THROW(none.RequireElement());
    EXPECT_EQ(none.Model(), nullptr);
    // With no model, InitModel succeeds even when both of its arguments are null.
    EXPECT_TRUE(none.InitModel(nullptr, nullptr));
}

TEST_F(ModelComponentTest, NodeListsFollowTheElementsTerminals) {
    struct Case {
        const char16_t* element;
        std::vector<int> arguments;  // of the eight-node form
        std::vector<int> nodes;
    };
    // BRANCH and FIVE take their count from the record and keep a -1 inside that count. DYNAMIC
    // takes the leading nodes, up to the first -1.
    const std::vector<Case> cases = {
        {u"BRANCH", {3, 4, -1, -1, -1, -1, -1, -1}, {3, 4}},
        {u"FIVE", {1, -1, 2, 3, 0, -1, -1, -1}, {1, -1, 2, 3, 0}},  // unused arguments stay -1
        {u"DYNAMIC", {2, 1, 0, -1, -1, -1, -1, -1}, {2, 1, 0}},  // per instance: the leading nodes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.element));
        const auto& a = c.arguments;
        KModelComponent component(c.element, &head, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
        EXPECT_EQ(component.Nodes(), c.nodes);
    }
    // A -1 inside a node list raises no host assertion.
    EXPECT_TRUE(AssertionExpressions().empty());

    const int array[] = {6, 7, 8, 9, 10};
    // The array form reads as many entries as the record gives, five for FIVE.
    KModelComponent fromArray(u"FIVE", &head, array, false);
    EXPECT_EQ(fromArray.Nodes(), (std::vector<int>{6, 7, 8, 9, 10}));
}

TEST_F(ModelComponentTest, ADynamicElementNeedsTheEightNodeForm) {
    const int array[] = {1, 2, 3};
    // A dynamic element has no count in the array form, so the constructor shows a box and never
    // reads the array.
    KModelComponent component(u"DYNAMIC", &head, array, false);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Invalid constructor for dynamic model 'DYNAMIC'"}));
    // The element gives no count here: the component has no nodes (and reads none of the array).
    EXPECT_EQ(component.NumbNodes(), 0);
    int node = 0;
    // With zero nodes, node 0 is out of range: GetNode returns E_INVALIDARG and records the failed
    // assertion text.
    EXPECT_EQ(component.GetNode(0, &node), E_INVALIDARG);
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"node>=0 && node<nNodes"}));
}

TEST_F(ModelComponentTest, ComponentsListThemselvesLastConstructedFirst) {
    KModelComponent a(u"BRANCH", &head, 1, 2);
    KModelComponent b(u"BRANCH", &head, 2, 3);
    KModelComponent c(u"BRANCH", &head, 3, 4);
    std::vector<IKModelComponent*> order;
    // GetNext moves the cursor; it answers S_OK while a next component exists and S_FALSE with
    // null at the end.
    for (IKModelComponent* it = head; it;) {
        order.push_back(it);
        const HRESULT hr = it->GetNext(&it);
        EXPECT_EQ(hr, it ? S_OK : S_FALSE);
    }
    EXPECT_EQ(order, (std::vector<IKModelComponent*>{&c, &b, &a}));
}

TEST_F(ModelComponentTest, ParametersAreWrittenByIndexAndTruncated) {
    KModelComponent component(u"BRANCH", &head, 1, 2);
    ASSERT_EQ(component.GetNumbParams(), 5);
    // Writes go through the component by parameter index, here into a table resized to two points.
    component.ResizeParams(2, 1);
    const KIndex p0{0, 0}, p1{1, 0};
    // Integer parameters truncate toward zero: 2.9 becomes 2 and -2.9 becomes -2.
    component.SetIntParam(2, p0, 2.9);
    component.SetIntParam(2, p1, -2.9);
    component.SetRealParam(1, p1, 4.5);
    // Indices below 0 or at or past the count of 5 are ignored without any host assertion.
    component.SetRealParam(-1, p0, 9.0);  // outside the table: nothing happens
    component.SetRealParam(5, p0, 9.0);
    int n = 0;
    double r = 0.0;
    component.GetParamData(2)->GetInteger(&p0, &n);
    EXPECT_EQ(n, 2);
    component.GetParamData(2)->GetInteger(&p1, &n);
    EXPECT_EQ(n, -2);
    component.GetParamData(1)->GetReal(&p1, &r);
    EXPECT_EQ(r, 4.5);
    component.GetParamData(1)->GetReal(&p0, &r);
    // DBL_MAX is the unset real; resizing gives unset values.
    EXPECT_EQ(r, DBL_MAX);  // resized values are unset
    EXPECT_TRUE(AssertionExpressions().empty());
    // Unlike the setters, GetParamData with a bad index records the assertion "data" and returns
    // null.
    EXPECT_EQ(component.GetParamData(5), nullptr);
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"data"}));
}

// An integer parameter takes the unset real as the unset integer, and
// refuses (with a box naming it) a value that has no int.
TEST_F(ModelComponentTest, IntegerParametersTakeTheUnsetValueAndRefuseValuesWithoutAnInt) {
    KModelComponent component(u"BRANCH", &head, 1, 2);
    component.ResizeParams(1, 1);
    const KIndex p{0, 0};
    const auto read = [&] {
        int n = 0;
        component.GetParamData(2)->GetInteger(&p, &n);
        return n;
    };
    struct Case {
        double value;
        int stored;  // 5: refused, the value before stays
        const char* box;
    };
    // DBL_MAX maps to INT_MAX, the unset integer. Values just inside the int range truncate, so
    // 2147483647.9 stores INT_MAX. Values outside the range, and NaN, are refused with a box
    // printed in %g style.
    const Case cases[] = {
        {DBL_MAX, INT_MAX, nullptr},
        {2147483647.9, INT_MAX, nullptr},
        {-2147483648.9, INT_MIN, nullptr},
        {3e9, 5, "Integer parameter N of component BRANCH cannot take the value 3e+09"},
        {-3e9, 5, "Integer parameter N of component BRANCH cannot take the value -3e+09"},
        {-DBL_MAX, 5, "Integer parameter N of component BRANCH cannot take the value -1.79769e+308"},
        {std::nan(""), 5, "Integer parameter N of component BRANCH cannot take the value nan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        zar::platform::ClearRecordedMessageBoxes();
        // Stores 5 first, so a refused value shows as the 5 left behind.
        component.SetIntParam(2, p, 5.0);
        component.SetIntParam(2, p, c.value);
        EXPECT_EQ(read(), c.stored);
        EXPECT_EQ(BoxTexts(), c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{});
    }
    // The vector form refuses such an element alone.
    zar::platform::ClearRecordedMessageBoxes();
    // The refused NaN row reads INT_MAX, and the DBL_MAX row stores INT_MAX as unset. Only one box
    // is shown, for the NaN.
    const double counts[] = {1.9, std::nan(""), DBL_MAX};
    component.SetIntVectorParam(2, p, counts, 3);
    int n = 0;
    for (int row : {0, 1, 2}) {
        const KIndex at{row, 0};
        component.GetParamData(2)->GetInteger(&at, &n);
        EXPECT_EQ(n, (std::array{1, INT_MAX, INT_MAX})[row]) << row;
    }
    EXPECT_EQ(BoxTexts().size(), 1u);
    EXPECT_TRUE(AssertionExpressions().empty());
}

// Every sweep point keeps its own vector: later points write their own
// column of the parameter and leave the earlier ones as they were.
TEST_F(ModelComponentTest, VectorsAtLaterSweepPointsKeepTheirOwnColumns) {
    KModelComponent component(u"BRANCH", &head, 1, 2);
    // The vector setters take the point from the KIndex's first member and write that column;
    // reads use {row, column}. So the point {2, 0} fills column 2, and the table grows to 3 x 3.
    component.ResizeParams(3, 1);
    const KIndex first{0, 0}, third{2, 0};
    const double reals0[] = {1, 2, 3}, reals2[] = {4, 5, 6};
    component.SetRealVectorParam(1, first, reals0, 3);
    component.SetRealVectorParam(1, third, reals2, 3);
    const double ints0[] = {7.5, 8.5}, ints2[] = {-9.5, 10.5};
    component.SetIntVectorParam(2, first, ints0, 2);
    component.SetIntVectorParam(2, third, ints2, 2);
    const KComplex z0[] = {{1, 1}, {2, 2}}, z2[] = {{3, -3}, {4, -4}};
    component.SetComplexVectorParam(3, first, z0, 2);
    component.SetComplexVectorParam(3, third, z2, 2);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        double r = 0;
        const KIndex at0{i, 0}, at1{i, 1}, at2{i, 2};
        component.GetParamData(1)->GetReal(&at0, &r);
        EXPECT_EQ(r, reals0[i]);
        component.GetParamData(1)->GetReal(&at2, &r);
        EXPECT_EQ(r, reals2[i]);
        // Column 1 was never written, so it holds the unset real.
        component.GetParamData(1)->GetReal(&at1, &r);  // a point not written
        EXPECT_EQ(r, DBL_MAX);
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        int n = 0;
        KComplex z;
        const KIndex at0{i, 0}, at2{i, 2};
        component.GetParamData(2)->GetInteger(&at0, &n);
        EXPECT_EQ(n, static_cast<int>(ints0[i]));
        component.GetParamData(2)->GetInteger(&at2, &n);
        EXPECT_EQ(n, static_cast<int>(ints2[i]));
        component.GetParamData(3)->GetComplex(&at0, &z);
        EXPECT_EQ(z, z0[i]);
        component.GetParamData(3)->GetComplex(&at2, &z);
        EXPECT_EQ(z, z2[i]);
    }
    int rows = 0, columns = 0;
    component.GetParamData(1)->GetNumRows(&rows);
    component.GetParamData(1)->GetNumCols(&columns);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(columns, 3);
    EXPECT_TRUE(AssertionExpressions().empty());
}

TEST_F(ModelComponentTest, ClearingAPointResetsEveryValueToItsUnsetValue) {
    KModelComponent component(u"BRANCH", &head, 1, 2);
    component.ResizeParams(1, 1);
    const KIndex p{0, 0};
    component.SetRealParam(1, p, 1.0);
    component.SetIntParam(2, p, 3.0);
    component.GetParamData(3)->SetComplex(p, {1.0, 2.0});
    component.GetParamData(4)->SetString(u"a.s2p");
    // Resets the real, integer and complex values to their unset values (DBL_MAX, INT_MAX, DBL_MAX
    // in both parts) and the string to empty.
    component.ClearParamsAt(p);
    double r = 0.0;
    int n = 0;
    KComplex z;
    const char16_t* text = nullptr;
    component.GetParamData(1)->GetReal(&p, &r);
    component.GetParamData(2)->GetInteger(&p, &n);
    component.GetParamData(3)->GetComplex(&p, &z);
    component.GetParamData(4)->GetString(&text);
    EXPECT_EQ(r, DBL_MAX);
    EXPECT_EQ(n, INT_MAX);
    EXPECT_EQ(z, (KComplex{DBL_MAX, DBL_MAX}));
    EXPECT_EQ(Utf16ToUtf8(WideView(text)), "");
}

TEST_F(ModelComponentTest, ParameterObjectsRememberAChangeUntilReset) {
    KParamDef def(u"R", IKParamDef::Real, 3, 0, u"1", u"R");
    KAgParameterData data(&def);
    const KIndex p{0, 0};
    // A new parameter object reports that it has changed.
    EXPECT_EQ(data.IsUnchanged(), 0);  // new
    data.SetReal(p, 5.0);
    data.ResetChanged();
    // After a reset, writing the value already held keeps it unchanged.
    data.SetReal(p, 5.0);
    EXPECT_EQ(data.IsUnchanged(), 1);
    data.SetReal(p, 6.0);
    EXPECT_EQ(data.IsUnchanged(), 0);
    data.SetReal(p, 6.0);
    // Once a different value is written, the change stays reported until ResetChanged, even if the
    // same value is written again.
    EXPECT_EQ(data.IsUnchanged(), 0);  // until reset
    data.ResetChanged();
    EXPECT_EQ(data.IsUnchanged(), 1);

    KParamDef text(u"F", IKParamDef::String, 16, 0, u"", u"F");
    KAgParameterData other(&text);
    other.ResetChanged();
    // A string parameter reports a change even right after a reset.
    EXPECT_EQ(other.IsUnchanged(), 0);  // only reals and integers say unchanged
}

TEST_F(ModelComponentTest, StampingAddsClampedAdmittanceAndSkipsGround) {
    // StampY clamps each part of the admittance to +/-1e20: 3e20 becomes 1e20 and -5e25 becomes
    // -1e20. The cross term gets the negated value.
    g_branchY = {3e20, -5e25};
    KModelComponent component(u"BRANCH", &head, 1, 2);
    KCmplxMatrix acc(2, 2);
    component.StampY(acc, KIndex{});
    EXPECT_EQ(acc(1, 1), (KComplex{1e20, -1e20}));
    EXPECT_EQ(acc(1, 2), (KComplex{-1e20, 1e20}));

    g_branchY = {2.0, 3.0};
    // Node 0 is ground, so nothing is stamped on its row or column.
    KModelComponent grounded(u"BRANCH", &head, 0, 2);
    KCmplxMatrix only(2, 2);
    grounded.StampY(only, KIndex{});
    grounded.StampY(only, KIndex{});  // contributions add up
    // Two stamps of 2 + 3i add to 4 + 6i.
    EXPECT_EQ(only(2, 2), (KComplex{4.0, 6.0}));
    EXPECT_EQ(only(1, 1), (KComplex{}));
    EXPECT_EQ(only(1, 2), (KComplex{}));
    EXPECT_EQ(only(2, 1), (KComplex{}));

    // A node twice in one component receives both contributions: Y sums to 0 there.
    KModelComponent shorted(u"BRANCH", &head, 2, 2);
    KCmplxMatrix twice(2, 2);
    shorted.StampY(twice, KIndex{});
    EXPECT_EQ(twice(2, 2), (KComplex{}));
}

TEST_F(ModelComponentTest, StampingStopsAtTheSmallerOfNodeCountAndMatrixSize) {
    // The model answers a 1 x 1 matrix while the component has the two nodes 2 and 1. Only the
    // first node is stamped: the model's (1, 1) value of 7 lands in acc(2, 2).
    KModelComponent component(u"SMALL", &head, 2, 1);
    KCmplxMatrix acc(2, 2);
    component.StampY(acc, KIndex{});
    EXPECT_EQ(acc(2, 2), (KComplex{7.0, 0.0}));
    EXPECT_EQ(acc(1, 1), (KComplex{}));
    EXPECT_TRUE(AssertionExpressions().empty());
}

TEST_F(ModelComponentTest, NoiseMatrixByWhatTheModelAnswers) {
    g_branchY = {2.0, 3.0};
    KModelComponent passive(u"BRANCH", &head, 1, 2);
    // A passive branch with Y = 2 + 3i gets a noise matrix built from Re(Y): +2 on the diagonal
    // and -2 across.
    const KCmplxMatrix& hermitian = passive.GetNoiseMatrix(KIndex{});
    EXPECT_EQ(At(hermitian, 1, 1), std::complex<double>(2.0, 0.0));
    EXPECT_EQ(At(hermitian, 1, 2), std::complex<double>(-2.0, 0.0));

    KModelComponent noisy(u"NOISY", &head, 1, 2);
    const KCmplxMatrix& own = noisy.GetNoiseMatrix(KIndex{});
    EXPECT_EQ(At(own, 2, 2), std::complex<double>(4.0, 0.0));

    // No noise model and passive noise off give a zero matrix that is still sized to the two
    // nodes.
    KModelComponent quiet(u"QUIET", &head, 1, 2);
    const KCmplxMatrix& zeros = quiet.GetNoiseMatrix(KIndex{});
    ASSERT_EQ(zeros.GetNumbRows(), 2);
    EXPECT_EQ(At(zeros, 1, 1), std::complex<double>());

    KCmplxMatrix acc(2, 2);
    // StampNoise adds the model's N(1, 1) = 3 at node 1.
    noisy.StampNoise(acc, KIndex{});
    EXPECT_EQ(acc(1, 1), (KComplex{3.0, 0.0}));
}

TEST_F(ModelComponentTest, AFailingModelStopsTheStampWithKeepError) {
    KModelComponent component(u"FAILING", &head, 1, 2);
    KCmplxMatrix acc(2, 2);
    try {
        // The model's own exception does not pass out of StampY; StampY throws
        // runtime_error("KEEP_ERROR") instead.
        component.StampY(acc, KIndex{});
        FAIL() << "the stamp must not go on";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "KEEP_ERROR");
    }
    KModelComponent none(u"NULL", &head, 1, 2);
    EXPECT_NO_THROW(none.StampY(acc, KIndex{}));  // no model: nothing stamped
    EXPECT_EQ(acc(1, 1), (KComplex{}));
}

TEST_F(ModelComponentTest, AnswersTheComponentInterfacesAndItsRecord) {
    KModelComponent component(u"BRANCH", &head, 1, 2);
    void* out = nullptr;
    for (const IID& iid : {IID_IKModelComponent, IID_IKModelComponentEx, IID_IUnknown}) {
        // All three interface IDs give the same IKModelComponentEx pointer.
        ASSERT_EQ(component.QueryInterface(iid, &out), S_OK);
        EXPECT_EQ(out, static_cast<IKModelComponentEx*>(&component));
    }
    ASSERT_EQ(component.QueryInterface(IID_IKElementRecord, &out), S_OK);
    EXPECT_EQ(out, static_cast<IKElementRecord*>(&branch));
    EXPECT_EQ(component.QueryInterface(IID_IKElectModel, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    // A null out pointer gives E_POINTER and records the assertion "ppvObject".
    EXPECT_EQ(component.QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"ppvObject"}));
    // The reference count starts at 1, so AddRef answers 2 and Release answers 1.
    EXPECT_EQ(component.AddRef(), 2u);
    EXPECT_EQ(component.Release(), 1u);
    int type = 0;
    EXPECT_EQ(component.GetModelType(&type), S_OK);
    EXPECT_EQ(type, 3);

    KModelComponent missing(u"NO_SUCH", &head, 1, 2);
    EXPECT_EQ(missing.QueryInterface(IID_IKElementRecord, &out), E_NOINTERFACE);
    // On failure GetModelType writes 0, replacing the 3 left in type from the call above.
    EXPECT_EQ(missing.GetModelType(&type), E_FAIL);
    EXPECT_EQ(type, 0);
}

TEST_F(ModelComponentTest, AnAliasPresentsTheComponentsRecordAndModel) {
    KModelComponent component(u"BRANCH", &head, 1, 2);
    KModelComponentEleAlias alias(&component);
    IKElementRecord* record = nullptr;
    IKElectModel* model = nullptr;
    // The alias passes on the component's record and model. With a null component, or a component
    // without a record, it answers S_FALSE.
    EXPECT_EQ(alias.GetElementRecord(&record), S_OK);
    EXPECT_EQ(record, static_cast<IKElementRecord*>(&branch));
    EXPECT_EQ(alias.GetModel(&model), S_OK);
    EXPECT_EQ(model, component.Model());
    EXPECT_EQ(alias.Reserved2(), E_FAIL);
    void* out = nullptr;
    EXPECT_EQ(alias.QueryInterface(IID_IKElementAlias, &out), S_OK);
    EXPECT_EQ(alias.QueryInterface(IID_IKModelComponent, &out), E_NOINTERFACE);

    KModelComponentEleAlias empty(nullptr);
    EXPECT_EQ(empty.GetElementRecord(&record), S_FALSE);
    EXPECT_EQ(empty.GetModel(&model), S_FALSE);
    KModelComponent missing(u"NO_SUCH", &head, 1, 2);
    EXPECT_EQ(KModelComponentEleAlias(&missing).GetElementRecord(&record), S_FALSE);
}

TEST_F(ModelComponentTest, PrintWritesTheElementAndItsNodes) {
    KModelComponent component(u"BRANCH", &head, 1, 3);
    std::ostringstream out;
    // Print writes the element name, then each node followed by a tab, then a newline.
    component.Print(out);
    EXPECT_EQ(out.str(), "BRANCH\t1\t3\t\n");
}


// The later framework build's additions to the component.

TEST_F(ModelComponentTest, MultiplierScalesACopyOfTheModelsMatrices) {
    g_branchY = {2.0, 3.0};
    KModelComponent component(u"BRANCH", &head, 1, 2);
    double m = 0;
    // The multiplier starts at 1.
    EXPECT_EQ(component.GetMultiplier(&m), S_OK);
    EXPECT_EQ(m, 1.0);
    KComplex** modelRows = nullptr;
    int size = 0;
    const KIndex point{};
    // Takes the model's own rows before the multiplier is set, so they can be checked afterwards.
    component.Model()->GetYMatrix(&point, &modelRows, &size);
    // Y(1, 2) is -Y: -(2 + 3i).
    EXPECT_EQ(At(component.GetYMatrix(point), 1, 2), std::complex<double>(-2.0, -3.0));
    component.SetMultiplier(6);
    // A multiplier of 6 scales the component's copy: -12 - 18i.
    EXPECT_EQ(At(component.GetYMatrix(point), 1, 2), std::complex<double>(-12.0, -18.0));
    // The model keeps its own matrix: a caching model hands it out again.
    EXPECT_EQ(modelRows[1][2], (KComplex{-2.0, -3.0}));
    // The passive noise matrix is scaled too: Re(Y) = 2 times 6 gives 12. The noisy model's own
    // N(2, 2) = 4 becomes 24.
    EXPECT_EQ(At(component.GetNoiseMatrix(point), 1, 1), std::complex<double>(12.0, 0.0));
    KModelComponent noisy(u"NOISY", &head, 1, 2);
    noisy.SetMultiplier(6);
    EXPECT_EQ(At(noisy.GetNoiseMatrix(point), 2, 2), std::complex<double>(24.0, 0.0));
    // Within the tolerance of ApproxEqual the multiplier is 1.
    component.SetMultiplier(1.0 + 1e-12);
    EXPECT_EQ(At(component.GetYMatrix(point), 1, 2), std::complex<double>(-2.0, -3.0));
}

TEST_F(ModelComponentTest, NodeArrayWithACountAndTheRecordForms) {
    std::vector<int> nodes(19);
    for (int k = 0; k < 19; ++k) nodes[static_cast<std::size_t>(k)] = k + 1;
    // A dynamic element takes the count passed with the array, 19 here. A fixed element reads only
    // its own five entries.
    KModelComponent perInstance(u"DYNAMIC", &head, nodes.data(), 19, false);
    EXPECT_EQ(perInstance.NumbNodes(), 19);
    KModelComponent fixed(u"FIVE", &head, nodes.data(), 19, false);
    EXPECT_EQ(fixed.Nodes(), (std::vector<int>{1, 2, 3, 4, 5}));

    // The record form reads nodes up to the first -1, so the 9 after the gap is dropped and the
    // result is {4, 7}.
    KModelComponent eight(&dynamic, &head, 4, 7, -1, 9, -1, -1, -1, -1, nullptr);
    EXPECT_EQ(eight.Nodes(), (std::vector<int>{4, 7}));
    EXPECT_EQ(ElementName(eight), "DYNAMIC");
    EXPECT_EQ(eight.GetNumbParams(), 5);

    // A caller's parameter array receives the parameter objects and stays the caller's.
    KParamArray params;
    {
        const int two[] = {3, 4};
        // The component fills the caller's KParamArray with its five parameter objects. The array
        // still holds them after the component is destroyed.
        KModelComponent onArray(&branch, &head, two, &params);
        EXPECT_EQ(onArray.Nodes(), (std::vector<int>{3, 4}));
        KParamArray* used = nullptr;
        onArray.GetParamArray(&used);
        EXPECT_EQ(used, &params);
    }
    EXPECT_EQ(params.Count(), 5);
    params.Clear();

    EXPECT_TRUE(BoxTexts().empty());
    const int three[] = {1, 2, 3};
    // These three constructions each show one box, in this order. A null record leaves no model
    // and no nodes.
    KModelComponent refused(&dynamic, &head, three, nullptr);
    KModelComponent nullEight(nullptr, &head, 1, 2, -1, -1, -1, -1, -1, -1, nullptr);
    KModelComponent nullArray(nullptr, &head, three, nullptr);
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{
                  "Invalid constructor for dynamic model 'DYNAMIC'",
                  "Unable to create a component in the aggregate model, null element record passed to component",
                  "Unable to create a component in the aggregate model, null element record"}));
    EXPECT_EQ(nullEight.Model(), nullptr);
    EXPECT_EQ(nullArray.NumbNodes(), 0);
}

TEST_F(ModelComponentTest, SettersAtTheFirstPointVectorsTextsAndDataModels) {
    KModelComponent component(u"BRANCH", &head, 1, 2);
    const KIndex first{0, 0};
    // These setters without a KIndex write the first point.
    component.SetRealParam(1, 2.5);
    component.SetIntParam(2, -3.9);
    component.SetComplexParam(3, KComplex{1, -1});
    double r = 0;
    int n = 0;
    KComplex z{};
    component.GetParamData(1)->GetReal(&first, &r);
    component.GetParamData(2)->GetInteger(&first, &n);
    component.GetParamData(3)->GetComplex(&first, &z);
    EXPECT_EQ(r, 2.5);
    EXPECT_EQ(n, -3);
    EXPECT_EQ(z, (KComplex{1, -1}));

    const double values[] = {1, 2, 3};
    component.SetRealVectorParam(1, first, values, 3);
    int rows = 0;
    component.GetParamData(1)->GetNumRows(&rows);
    EXPECT_EQ(rows, 3);
    const KIndex second{1, 0};
    component.GetParamData(1)->GetReal(&second, &r);
    EXPECT_EQ(r, 2.0);
    // A count of 0 still leaves one row, and that row reads 0.0, not the unset DBL_MAX.
    component.SetRealVectorParam(1, first, values, 0);
    component.GetParamData(1)->GetNumRows(&rows);
    component.GetParamData(1)->GetReal(&first, &r);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(r, 0.0);
    const double counts[] = {1.7, -2.2};
    // The integer vector truncates too: -2.2 becomes -2.
    component.SetIntVectorParam(2, first, counts, 2);
    component.GetParamData(2)->GetInteger(&second, &n);
    EXPECT_EQ(n, -2);
    const KComplex impedances[] = {{1, 2}, {3, 4}};
    component.SetComplexVectorParam(3, first, impedances, 2);
    component.GetParamData(3)->GetComplex(&second, &z);
    EXPECT_EQ(z, (KComplex{3, 4}));

    component.SetStringParam(4, std::u16string(u"b.s2p"));
    const char16_t* text = nullptr;
    component.GetParamData(4)->GetString(&text);
    EXPECT_EQ(Utf16ToUtf8(WideView(text)), "b.s2p");

    // Indices past the table, or negative, change nothing and report nothing.
    zar::host::ClearRecordedAssertions();
    // Every setter ignores indices outside 0..4 without any host assertion, SetDataModelParam
    // included.
    for (int index : {-1, 5, 99}) {
        component.SetRealParam(index, 1.0);
        component.SetComplexParam(index, KComplex{});
        component.SetRealVectorParam(index, first, values, 3);
        component.SetStringParam(index, u"x");
        component.SetDataModelParam(index, component.GetParamData(1));
    }
    EXPECT_TRUE(AssertionExpressions().empty());
    // A host parameter without a data model refuses.
    EXPECT_THROW(component.SetDataModelParam(1, component.GetParamData(1)), std::runtime_error);
}

TEST_F(ModelComponentTest, ChangingTheElement) {
    KModelComponent component(u"BRANCH", &head, 1, 2);
    {
        // The component keeps its own copy of the name.
        std::u16string name = u"SMALL";
        // The component copies the name: overwriting the source string afterwards leaves the
        // stored name as SMALL.
        EXPECT_TRUE(component.ChangeElement(name.c_str()));
        name.assign(40, u'x');
    }
    EXPECT_EQ(ElementName(component), "SMALL");
    // The new element's parameters replace the old ones (SMALL has none). The nodes are kept, and
    // the new model's matrix is used.
    EXPECT_EQ(component.GetNumbParams(), 0);
    EXPECT_EQ(component.Nodes(), (std::vector<int>{1, 2}));
    EXPECT_EQ(At(component.GetYMatrix(KIndex{}), 1, 1), std::complex<double>(7.0, 0.0));
    EXPECT_TRUE(component.ChangeElement(u"BRANCH"));
    EXPECT_EQ(component.GetNumbParams(), 5);

    // FIVE's node count does not match, so ChangeElement returns false, yet the new model is still
    // held.
    EXPECT_FALSE(component.ChangeElement(u"FIVE"));
    EXPECT_NE(component.Model(), nullptr);  // the new model stays held
    // An unknown name drops the model and the parameters, and shows the same box as in
    // construction.
    EXPECT_FALSE(component.ChangeElement(u"NO_SUCH"));
    EXPECT_EQ(component.Model(), nullptr);
    EXPECT_EQ(component.GetNumbParams(), 0);
    const auto boxes = zar::platform::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "The number of nodes in the new model does not match the existing model");
    EXPECT_EQ(boxes[0].caption, "Error Changing Component in Aggregate Model");
    EXPECT_EQ(boxes[1].text, "Unable to locate the component named 'NO_SUCH'");
    EXPECT_EQ(boxes[1].caption, "Error Creating Component in Aggregate Model");
}

TEST_F(ModelComponentTest, AssignNodesTakesTheArrayAndTheRecordsName) {
    KModelComponent component(u"FIVE", &head, 1, 2, 3, 4, 5);
    const int nodes[] = {9, 8, 7, 6, 0};
    // AssignNodes replaces the nodes from the array, reading as many as the element has (five
    // here), and leaves the element name as it was.
    component.AssignNodes(nodes);
    EXPECT_EQ(component.Nodes(), (std::vector<int>{9, 8, 7, 6, 0}));
    EXPECT_EQ(ElementName(component), "FIVE");
}

}  // namespace
