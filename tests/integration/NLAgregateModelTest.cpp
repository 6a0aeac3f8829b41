// Nonlinear aggregates and their components driven as the simulator drives
// them: branch counts, the deep walk through nested aggregates, node and
// branch numbering of nested aggregates, DC guesses, operating-point names,
// the shell query and the sweep set-up.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "Simulate/KNLAgModelComponent.h"
#include "Simulate/KNLAgregateModelEx.h"
#include "Simulate/KNLElectModel.h"
#include "Simulate/KNLModelComponent.h"
#include "Simulate/KShellModel.h"
#include "platform/text.h"
#include "sdk/IKAgregateModel.h"
#include "simulator/HostElement.h"
#include "simulator/Sweep.h"
#include "support/FakeParameters.h"
#include "support/HostCapture.h"
#include "support/QuietElement.h"
#include "usercode/KConcreteEleRecord.h"

namespace {

using zar::host::HostElement;
using zar::host::HostElementOptions;
using zar::host::Sweep;

// A nonlinear leaf: a nonlinear model with one branch per node pair. It
// keeps the last name its operating-point report was given.
template <int Nodes>
class KLeaf : public KNLElectModel {
public:
    static KParamDef s_ParamDefs[];
    KLeaf() : KNLElectModel(1, Nodes / 2, false) {}
    HRESULT SetOpPointName(const char* name) override {
        reportName = name ? name : "(none)";
        return KNLElectModel::SetOpPointName(name);
    }
    std::string reportName = "^";
};
template <int Nodes>
constinit KParamDef KLeaf<Nodes>::s_ParamDefs[] = {
    KParamDef(u"P", IKParamDef::Real, 15, 0, u"0", u"Value"),
    KParamDef::Terminator(),
};

class KShell3 : public KShellModel {
public:
    KShell3() : KShellModel(3) {}
};

std::vector<std::string> g_written;  // what SetComponentParams saw

// Two terminals, internal nodes 3 and 4: LEAF2 on (1, 3) with branch 1,
// LEAF2 on (3, 4) with branch 2, RES on (4, 2). Its own branches: none.
class KInner : public KNLAgregateModelEx1 {
public:
    KInner()
        : KNLAgregateModelEx1(2, 4, 0),
          res(u"RES", &m_firstComponent, 4, 2),
          second(u"LEAF2", &m_firstComponent, 3, 4, 2),
          first(u"LEAF2", &m_firstComponent, 1, 3, 1) {}
    void SetComponentParams(const KIndex& point) override { res.SetRealParam(1, point, 50.0); }
    KModelComponent res;
    KNLModelComponent second, first;
};

// Three terminals, internal nodes 4 and 5, one branch of its own (LEAF2 on
// (1, 5)); X1^INNER on (2, 5), X2^INNER on (5, 3), a shell or a resistor.
template <bool WithShell>
class KOuter : public KNLAgregateModelEx1 {
public:
    KOuter()
        : KNLAgregateModelEx1(3, 5, 1),
          last(WithShell ? u"SHELL3" : u"RES", &m_firstComponent, 4, 0, WithShell ? 3 : -1),
          x2(u"X2^INNER", &m_firstComponent, 5, 3),
          x1(u"X1^INNER", &m_firstComponent, 2, 5),
          own(u"LEAF2", &m_firstComponent, 1, 5, 1) {}
    void SetComponentParams(const KIndex& point) override {
        // What an earlier set-up wrote at the last point is unset again.
        if (point.row == 0 && last.GetNumbParams() > 1) {
            double value = 0.0;
            const KIndex lastPoint{GetNumbFreqs() - 1, 0};
            last.GetParamData(1)->GetReal(&lastPoint, &value);
            g_written.push_back(value == DBL_MAX ? "unset" : "set");
        }
        g_written.push_back("point " + std::to_string(point.row));
        last.SetRealParam(1, point, 10.0);
    }
    KModelComponent last;
    KNLAgModelComponent x2, x1;
    KNLModelComponent own;
};

class KMissing : public KNLAgregateModelEx1 {
public:
    KMissing() : KNLAgregateModelEx1(2, 2, 0), missing(u"NO_SUCH", &m_firstComponent, 1, 2, 1) {}
    void SetComponentParams(const KIndex&) override {}
    KNLModelComponent missing;
};

HostElementOptions Quiet(int aliasFlags = 0) {
    HostElementOptions options = zar::test::QuietElementOptions();
    options.aliasFlags = aliasFlags;
    return options;
}

std::vector<int> NodesOf(IKModelComponent* c) {
    int n = 0;
    c->GetNumbNodes(&n);
    std::vector<int> nodes(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) c->GetNode(i, &nodes[static_cast<std::size_t>(i)]);
    return nodes;
}

std::vector<int> BranchesOf(IKModelComponent* c) {
    int n = 0;
    c->GetNumbBranches(&n);
    std::vector<int> branches(static_cast<std::size_t>(std::max(n, 0)));
    for (int b = 1; b <= n; ++b) c->GetControlBranch(b, &branches[static_cast<std::size_t>(b - 1)]);
    return branches;
}

struct Leaf {
    std::string element;
    std::vector<int> nodes;
    std::vector<int> branches;
    friend bool operator==(const Leaf&, const Leaf&) = default;
};

std::ostream& operator<<(std::ostream& out, const Leaf& leaf) {
    out << leaf.element << " nodes";
    for (int n : leaf.nodes) out << ' ' << n;
    out << " branches";
    for (int b : leaf.branches) out << ' ' << b;
    return out;
}

std::vector<Leaf> DeepWalk(IKNLAgregateModel& model) {
    std::vector<Leaf> leaves;
    IKModelComponent* c = nullptr;
    while (model.GetNextComponentDeep(&c) == S_OK && leaves.size() < 20) {
        const char16_t* name = nullptr;
        c->GetElementName(&name);
        leaves.push_back({Utf16ToUtf8(WideView(name)), NodesOf(c), BranchesOf(c)});
    }
    return leaves;
}

class NLAgregateModelTest : public zar::test::HostCaptureTest {
protected:
    void SetUp() override {
        HostCaptureTest::SetUp();
        g_written.clear();
    }
    HRESULT SetUpAndInit(KNLAgregateModel& model, HostElement& host) {
        EXPECT_EQ(model.SetupFromHost(&params), S_OK);
        return model.Initialize(&sweep, &params, &host);
    }

    zar::test::FakeParameterList params;
    Sweep sweep{{1e9, 2e9}};
    HostElement element{"X1", Quiet()};
    KConcreteEleRecord<KLeaf<2>> leaf2{2, 1, 6, u"test\\LEAF2", u"s", u"d", u"ZAR", 1, 0x4000, 0, 0};
    KConcreteEleRecord<KLeaf<6>> leaf6{6, 1, 6, u"test\\LEAF6", u"s", u"d", u"ZAR", 1, 0x4000, 0, 0};
    KConcreteEleRecord<KShell3> shell{3, 0, 3, u"test\\SHELL3", u"s", u"d", u"ZAR", 1, 0x804, 0, 0};
    KConcreteEleRecord<KInner> inner{2, 0, 6, u"test\\INNER", u"s", u"d", u"ZAR", 1, 0x804, 0, 0};
};

// Nested internal nodes are numbered after the aggregate's
// nodes in order of appearance, nested branches after its own branches.
TEST_F(NLAgregateModelTest, NestedAggregatesAreNumberedAfterTheirParent) {
    KOuter<false> outer;
    ASSERT_EQ(SetUpAndInit(outer, element), S_OK);
    int branches = 0;
    outer.GetNumbBranches(&branches);
    EXPECT_EQ(branches, 6);  // its own 1, then every component's: 1 + 2 + 2 + 0
    // Leaves in list order: own LEAF2, X1's three, X2's three, RES.
    const std::vector<Leaf> expected = {
        {"LEAF2", {1, 5}, {1}},
        {"LEAF2", {2, 6}, {2}}, {"LEAF2", {6, 7}, {3}}, {"RES", {7, 5}, {}},
        {"LEAF2", {5, 8}, {4}}, {"LEAF2", {8, 9}, {5}}, {"RES", {9, 3}, {}},
        {"RES", {4, 0}, {}},
    };
    EXPECT_EQ(DeepWalk(outer), expected);

    // Setting up again renumbers from the same start: nothing is added twice.
    ASSERT_EQ(SetUpAndInit(outer, element), S_OK);
    EXPECT_EQ(DeepWalk(outer), expected);
    EXPECT_TRUE(AssertionExpressions().empty());
}

TEST_F(NLAgregateModelTest, AFreshWalkForgetsAnAbandonedOne) {
    KOuter<false> outer;
    ASSERT_EQ(SetUpAndInit(outer, element), S_OK);
    IKModelComponent* c = nullptr;
    for (int k = 0; k < 3; ++k) outer.GetNextComponentDeep(&c);  // stopped inside X1
    EXPECT_EQ(DeepWalk(outer).size(), 8u);
    // The base aggregate walks one level.
    IKModelComponent* first = nullptr;
    ASSERT_EQ(outer.KNLAgregateModel::GetNextComponentDeep(&first), S_OK);
    EXPECT_EQ(first, static_cast<IKModelComponent*>(&outer.own));
}

TEST_F(NLAgregateModelTest, ComponentsMapIntoTheParentsSpaceOnce) {
    // A nested aggregate placed on parent nodes (4, 9), numbering from node 20 and branch 6.
    KModelComponent* head = nullptr;
    KNLAgModelComponent x(u"X^INNER", &head, 4, 9);
    int nextNode = 20, nextBranch = 6;
    for (int pass = 0; pass < 2; ++pass) {
        nextNode = 20;
        nextBranch = 6;
        const int nodes[] = {4, 9};
        ASSERT_EQ(x.MapNodes(nodes, &nextNode, &nextBranch), S_OK);
        EXPECT_EQ(nextNode, 22);
        EXPECT_EQ(nextBranch, 8);
        IKNLAgregateModel* nested = nullptr;
        ASSERT_EQ(x.GetNLAgregateModel(&nested), S_OK);
        EXPECT_EQ(DeepWalk(*nested), (std::vector<Leaf>{
                                         {"LEAF2", {4, 20}, {6}}, {"LEAF2", {20, 21}, {7}}, {"RES", {21, 9}, {}}}));
    }
    bool mapped = false;
    x.IsNodeMapped(&mapped);
    EXPECT_TRUE(mapped);

    // Back to the nested aggregate's own numbering; the component moves to (5, 9).
    const int moved[] = {5, 9};
    ASSERT_EQ(x.SetNodeNumbers(moved, false), S_OK);
    EXPECT_EQ(x.Nodes(), (std::vector<int>{5, 9}));
    IKNLAgregateModel* nested = nullptr;
    x.GetNLAgregateModel(&nested);
    EXPECT_EQ(DeepWalk(*nested),
              (std::vector<Leaf>{{"LEAF2", {1, 3}, {1}}, {"LEAF2", {3, 4}, {2}}, {"RES", {4, 2}, {}}}));
}

TEST_F(NLAgregateModelTest, BranchComponentsCountAndMapTheirControlBranches) {
    KModelComponent* head = nullptr;
    struct Case {
        std::vector<int> given;  // b1..b5
        std::vector<int> branches;
    };
    const std::vector<Case> cases = {
        {{2, 0, 0, 0, 0}, {2}},
        {{2, -3, 4, 0, 7}, {2, -3, 4}},
    };
    for (const Case& c : cases) {
        const auto& b = c.given;
        KNLModelComponent component(u"LEAF2", &head, 3, 0, b[0], b[1], b[2], b[3], b[4]);
        EXPECT_EQ(BranchesOf(&component), c.branches);
    }
    KNLModelComponent one(u"LEAF2", &head, 3, 0, 2);
    double guess = -1.0;
    one.GetDCGuess(&guess);
    EXPECT_EQ(guess, 0.0);

    KNLModelComponent pair(u"LEAF2", &head, 3, 0, 2, -3);
    for (int pass = 0; pass < 2; ++pass) {  // mapping twice moves them once
        int nextNode = 10, firstBranch = 5;
        const int nodes[] = {3, 0};
        pair.MapNodes(nodes, &nextNode, &firstBranch);
        EXPECT_EQ(BranchesOf(&pair), (std::vector<int>{6, -7}));
    }

    const int six[] = {1, 2, 3, 4, 5, 6};
    const int controls[] = {1, 2, 3};
    KNLModelComponent array(u"LEAF6", &head, six, controls);
    EXPECT_EQ(BranchesOf(&array), (std::vector<int>{1, 2, 3}));
    double guesses[3] = {};
    array.GetDCGuess(guesses);
    EXPECT_EQ(std::vector<double>(guesses, guesses + 3), std::vector<double>(3, DBL_MAX));
    EXPECT_EQ(array.SetDCGuess(1, 0.7), S_OK);  // reaches the model
    IKNLElectModel* model = nullptr;
    ASSERT_EQ(array.ApplyDCGuess(&model), S_OK);
    double fromModel[3] = {};
    model->GetDCGuess(fromModel);
    EXPECT_EQ(fromModel[1], 0.7);
    EXPECT_EQ(fromModel[0], DBL_MAX);

    int branch = 0;
    EXPECT_EQ(array.GetControlBranch(21, &branch), E_INVALIDARG);
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"index>0 && index<=MAX_CONTROL_BRANCHES"}));
}

TEST_F(NLAgregateModelTest, EachNamingAddsItsPrefixInFront) {
    KModelComponent* head = nullptr;
    KNLModelComponent component(u"LEAF2", &head, 1, 0, 1);
    using Name = std::optional<std::string>;
    EXPECT_EQ(component.AddNamePrefix(Name("X1")), Name("X1"));
    EXPECT_EQ(component.AddNamePrefix(Name("TOP")), Name("TOP.X1"));
    EXPECT_EQ(component.AddNamePrefix(Name("^")), Name("TOP.X1"));
    EXPECT_EQ(component.AddNamePrefix(std::nullopt), std::nullopt);
    EXPECT_EQ(component.InstanceName(), Name("TOP.X1"));

    // A named nested component passes the prefix on unchanged.
    KNLAgModelComponent named(u"A^INNER", &head, 1, 2);
    EXPECT_EQ(named.InstanceName(), Name("A"));
    EXPECT_EQ(named.AddNamePrefix(Name("TOP")), Name("TOP"));
}

// The report names of every LEAF2 leaf, in the order of the deep walk.
std::vector<std::string> LeafReportNames(IKNLAgregateModel& model) {
    std::vector<std::string> names;
    IKModelComponent* c = nullptr;
    while (model.GetNextComponentDeep(&c) == S_OK && names.size() < 20) {
        IKElectModel* leafModel = nullptr;
        c->GetModel(&leafModel);
        if (auto* leaf = dynamic_cast<KLeaf<2>*>(leafModel)) names.push_back(leaf->reportName);
    }
    return names;
}

// The top of three levels: its own leaf, and M^OUTER, an outer aggregate
// that holds X1^INNER and X2^INNER.
class KTop : public KNLAgregateModelEx1 {
public:
    KTop()
        : KNLAgregateModelEx1(3, 4, 1),
          middle(u"M^OUTER", &m_firstComponent, 2, 3, 4),
          own(u"LEAF2", &m_firstComponent, 1, 4, 1) {}
    void SetComponentParams(const KIndex&) override {}
    KNLAgModelComponent middle;
    KNLModelComponent own;
};

TEST_F(NLAgregateModelTest, LeavesOfNestedAggregatesReportUnderTheirWholePath) {
    // Named at construction, the leaves of the nested aggregates carry their
    // instance names; the simulator names the top once.
    KOuter<false> outer;
    ASSERT_EQ(SetUpAndInit(outer, element), S_OK);
    EXPECT_EQ(LeafReportNames(outer), (std::vector<std::string>{"^", "X1", "X1", "X2", "X2"}));
    ASSERT_EQ(outer.SetOpPointName("TOP"), S_OK);
    EXPECT_EQ(LeafReportNames(outer), (std::vector<std::string>{"TOP", "TOP.X1", "TOP.X1", "TOP.X2", "TOP.X2"}));
    // The top-level mark leaves the names as they are.
    ASSERT_EQ(outer.SetOpPointName("^"), S_OK);
    EXPECT_EQ(LeafReportNames(outer), (std::vector<std::string>{"TOP", "TOP.X1", "TOP.X1", "TOP.X2", "TOP.X2"}));
    EXPECT_EQ(outer.SetOpPointTarget(nullptr, nullptr, 0), S_OK);
    EXPECT_EQ(outer.SetOpPointTarget(&leaf2, nullptr, 0), S_OK);

    // One level more: the middle aggregate's name stands between.
    KConcreteEleRecord<KOuter<false>> outerRecord{3, 0, 6, u"test\\OUTER", u"s", u"d", u"ZAR", 1, 0x804, 0, 0};
    KTop top;
    ASSERT_EQ(SetUpAndInit(top, element), S_OK);
    ASSERT_EQ(top.SetOpPointName("D1"), S_OK);
    EXPECT_EQ(LeafReportNames(top),
              (std::vector<std::string>{"D1", "D1.M", "D1.M.X1", "D1.M.X1", "D1.M.X2", "D1.M.X2"}));
    // A second naming adds its prefix in front.
    ASSERT_EQ(top.SetOpPointName("SYS"), S_OK);
    EXPECT_EQ(LeafReportNames(top).back(), "SYS.D1.M.X2");
    EXPECT_TRUE(AssertionExpressions().empty());
}

TEST_F(NLAgregateModelTest, AnAggregateHoldingAShellIsAShell) {
    KOuter<true> withShell;
    EXPECT_EQ(withShell.IsShell(), S_OK);
    KOuter<false> without;
    EXPECT_EQ(without.IsShell(), S_FALSE);

    // A shell nested one level deeper makes every aggregate above it a shell.
    KConcreteEleRecord<KOuter<true>> shellOuter{3, 0, 6, u"test\\SHELL_OUTER", u"s", u"d", u"ZAR", 1, 0x804, 0, 0};
    KModelComponent* head = nullptr;
    KNLAgModelComponent holder(u"Y^SHELL_OUTER", &head, 1, 2, 3);
    IKNLAgregateModel* nested = nullptr;
    ASSERT_EQ(holder.GetNLAgregateModel(&nested), S_OK);
    IKQuerryShell* query = nullptr;
    ASSERT_EQ(holder.Model()->QueryInterface(IID_IKQuerryShell, reinterpret_cast<void**>(&query)), S_OK);
    EXPECT_EQ(query->IsShell(), S_OK);
    query->Release();
}

TEST_F(NLAgregateModelTest, EveryPointIsClearedThenWrittenBeforeTheModelsStart) {
    KOuter<false> outer;
    ASSERT_EQ(SetUpAndInit(outer, element), S_OK);
    g_written.clear();
    ASSERT_EQ(outer.Initialize(&sweep, &params, &element), S_OK);
    EXPECT_EQ(g_written, (std::vector<std::string>{"unset", "point 0", "point 1"}));
}

TEST_F(NLAgregateModelTest, AliasFlagsAskForTheNestedNumbering) {
    KOuter<false> outer;
    HostElement aliased("X1", Quiet(0x81));
    ASSERT_EQ(SetUpAndInit(outer, aliased), S_OK);
    EXPECT_EQ(aliased.Options().aliasFlags, 0x01);
    // The nested aggregates are back in their own numbering.
    IKNLAgregateModel* nested = nullptr;
    outer.x1.GetNLAgregateModel(&nested);
    EXPECT_EQ(DeepWalk(*nested),
              (std::vector<Leaf>{{"LEAF2", {1, 3}, {1}}, {"LEAF2", {3, 4}, {2}}, {"RES", {4, 2}, {}}}));

    KOuter<false> plain;
    HostElement unaliased("X1", Quiet(0x01));
    ASSERT_EQ(SetUpAndInit(plain, unaliased), S_OK);
    EXPECT_EQ(unaliased.Options().aliasFlags, 0x01);
    plain.x1.GetNLAgregateModel(&nested);
    EXPECT_EQ(DeepWalk(*nested)[0], (Leaf{"LEAF2", {2, 6}, {2}}));
}

TEST_F(NLAgregateModelTest, FactorsAndOwnBranches) {
    KOuter<false> outer;
    double factor = 0.0;
    int intFactor = 0;
    outer.GetFactor(&factor);
    outer.GetFactorInt(&intFactor);
    EXPECT_EQ(factor, 1.0);
    EXPECT_EQ(intFactor, 1);
    // The base counts its own branches only.
    int branches = 0;
    outer.KNLAgregateModel::GetNumbBranches(&branches);
    EXPECT_EQ(branches, 1);
}

TEST_F(NLAgregateModelTest, AnUnknownComponentStopsTheInitialisation) {
    KMissing missing;
    EXPECT_EQ(missing.Initialize(&sweep, &params, &element), E_FAIL);
    ASSERT_FALSE(element.Messages().empty());
    EXPECT_EQ(element.Messages()[0].text, "Unable to locate the component named 'NO_SUCH'");
}

TEST_F(NLAgregateModelTest, AnswersTheAggregateInterfaces) {
    auto* outer = new KOuter<false>;
    outer->AddRef();
    for (const IID& iid : {IID_IKNLAgregateModel, IID_IKNLAgregateModelEx, IID_IKNLAgregateModelEx2,
                           IID_IKNLAgregateModelEx3, IID_IKNLAgregateModelEx4, IID_IKNLAgregateModelEx5}) {
        void* out = nullptr;
        ASSERT_EQ(outer->QueryInterface(iid, &out), S_OK);
        EXPECT_EQ(out, static_cast<IKNLAgregateModelEx5*>(outer));
        outer->Release();
    }
    for (const IID& iid : {IID_IKReportOpPoint, IID_IKQuerryShell, IID_IKExtract_ModelEx, IID_IKElectModel}) {
        void* out = nullptr;
        ASSERT_EQ(outer->QueryInterface(iid, &out), S_OK);
        outer->Release();
    }
    void* out = nullptr;
    EXPECT_EQ(outer->QueryInterface(IID_IKAgregateModel, &out), E_NOINTERFACE);
    EXPECT_EQ(outer->QueryInterface(IID_IKElectModel, nullptr), E_POINTER);
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"ppvObject"}));
    EXPECT_EQ(outer->Release(), 0u);
}

}  // namespace
