// Linear aggregates driven as the simulator drives them: components placed
// by element name (the simulator's built-in elements and elements registered
// here), parameters written per sweep point, component models initialised
// with the aggregate's adapter, admittances stamped and reduced, the
// component walks, and the aggregate's own noise.
#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "Simulate/KAgregateNoiseMod.h"
#include "Simulate/KElectModAdapter.h"
#include "Simulate/KNoCacheElectModel.h"
#include "platform/text.h"
#include "sdk/KFatalErrorExcept.h"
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
using Complex = std::complex<double>;

// Index of that value: every SetComponentParams here passes it to SetRealParam, so ohms for RES,
// farads for CAP and henries for IND all land in this slot, as the expected admittances below
// show.
constexpr int kValue = 1;  // the first value of every built-in two-terminal element

// Shared log of parameter writes and component initialisations, appended by KLogged and
// KTestAggregate; SetUp empties it so each test compares only its own order of events.
std::vector<std::string> g_events;

// A conductance of 1 S that logs its initialisation as "init" + Tag.
template <char Tag>
class KLogged : public KNoCacheBranchModel {
public:
    // Logs before delegating, so the log places this component's initialisation relative to the
    // aggregate's parameter writes; the base's result is returned unchanged.
    HRESULT Initialize(IKSweep* sweep, IKEnumParamData* params, IKElectModInterface* element) override {
        g_events.push_back(std::string("init ") + Tag);
        return KNoCacheBranchModel::Initialize(sweep, params, element);
    }
    // The same 1 S at every sweep point, so tests using it depend only on the order of calls.
    Complex ComputeBranchY(const KIndex&) override { return 1.0; }
};

// A conductance that warns, or fails as the simulator's fatal error does.
class KTalkative : public KNoCacheBranchModel {
public:
    // Shared by every instance; a test that sets it relies on SetUp to clear it for the next test.
    static inline bool fatal = false;
    Complex ComputeBranchY(const KIndex&) override {
        // The aggregate turns this into a fatal report and E_FAIL; the failing case below expects
        // the text with " while computing the model matrix" appended.
        if (fatal) throw KFatalErrorExcept("disk full");
        // Warns on every call, that is at every sweep point, which lets the tests count how many
        // of those warnings actually reach the host.
        ReportWarning(u"component warning");
        return 1.0;
    }
};

// Reports its own error through the host element and refuses; the aggregate then stops before
// initialising the components after it in the list and adds KEEP_ERROR.
class KRefusing : public KElectModel {
public:
    HRESULT Initialize(IKSweep*, IKEnumParamData*, IKElectModInterface* element) override {
        element->Error(u"bad component", false);
        return E_FAIL;
    }
};


// An aggregate whose components the test adds; SetComponentParams writes
// each component's first value from a table.
class KTestAggregate : public KAgregateModel {
public:
    // Terminal and node counts go straight to the base; nodes beyond the terminal count are
    // internal ones that the reduction removes.
    KTestAggregate(int nTerminals, int nNodes) : KAgregateModel(nTerminals, nNodes, true) {}
    // Destroys the components here, while the base whose m_firstComponent each was given still
    // exists.
    ~KTestAggregate() override { components.clear(); }

    // Each new component is constructed on the base's list through m_firstComponent and becomes
    // its head, so the list runs in reverse of the Add calls (LOG_A then LOG_B initialise as B,
    // A); values keeps Add order, index for index with components.
    KModelComponent& Add(const char16_t* element, std::vector<int> nodes, double value = 0.0) {
        // Pads the node list to four with -1, so {1, 2} becomes {1, 2, -1, -1} while a four-node
        // list such as the CCCS one is kept whole.
        nodes.resize(4, -1);
        components.push_back(
            std::make_unique<KModelComponent>(element, &m_firstComponent, nodes[0], nodes[1], nodes[2], nodes[3]));
        values.push_back(value);
        return *components.back();
    }
    // The aggregate calls this once per sweep point before any component initialises; with three
    // points the log reads params 0, 1, 2 first. Each component's kValue at that point gets
    // values[k].
    void SetComponentParams(const KIndex& point) override {
        g_events.push_back("params " + std::to_string(point.row));
        for (std::size_t k = 0; k < components.size(); ++k) components[k]->SetRealParam(kValue, point, values[k]);
    }
    // Keeps a UTF-8 copy of each fatal text for the tests, then lets the base handle the report as
    // it would anyway.
    bool ReportFatal(const char16_t* text) override {
        fatalTexts.push_back(Utf16ToUtf8(WideView(text)));
        return KAgregateModel::ReportFatal(text);
    }
    // Sets the base's flag; the test below shows that with it no component warning reaches a host
    // that lacks the message interface.
    void SuppressWarnings() { m_suppressWarnings = true; }

    std::vector<std::unique_ptr<KModelComponent>> components;
    std::vector<double> values;
    std::vector<std::string> fatalTexts;
};

// Two components, X and Y, in list order (built Y first).
class KInnerXY : public KAgregateModel {
public:
    // y is declared before x, so it is constructed first and x ends up at the head: the list reads
    // x (RES), y (CAP), the order the deep walk reports.
    KInnerXY() : KAgregateModel(2, 2, true), y(u"CAP", &m_firstComponent, 1, 2), x(u"RES", &m_firstComponent, 1, 2) {}
    void SetComponentParams(const KIndex&) override {}
    KModelComponent y, x;
};

// An aggregate with no components, for showing that walks pass over it.
class KInnerEmpty : public KAgregateModel {
public:
    KInnerEmpty() : KAgregateModel(2, 2, true) {}
    void SetComponentParams(const KIndex&) override {}
};

class AgregateModelTest : public zar::test::HostCaptureTest {
protected:
    void SetUp() override {
        HostCaptureTest::SetUp();
        // Both globals are reset per test: the event log and the fatal switch that one test turns
        // on.
        g_events.clear();
        KTalkative::fatal = false;
    }
    // Initialises the aggregate over the sweep; the model's answer.
    HRESULT Init(KAgregateModel& model, Sweep& s) { return model.Initialize(&s, &params, &element); }
    // Reads the matrix at sweep row row and flattens the one-based cells [1..size][1..size] row by
    // row; for two terminals the result is {y11, y12, y21, y22}. A GetYMatrix answer other than
    // S_OK fails the test.
    static std::vector<Complex> Y(IKElectModel& model, int row = 0) {
        const KIndex point{row, 0};
        KComplex** rows = nullptr;
        int size = 0;
        EXPECT_EQ(model.GetYMatrix(&point, &rows, &size), S_OK);
        std::vector<Complex> cells;
        for (int i = 1; i <= size; ++i)
            for (int j = 1; j <= size; ++j) cells.emplace_back(rows[i][j].re, rows[i][j].im);
        return cells;
    }
    // Only messages of kind 0; the warning test shows warnings arrive as kind 1, so these are the
    // element's errors in arrival order.
    std::vector<std::string> Errors() const {
        std::vector<std::string> texts;
        for (const auto& m : element.Messages())
            if (m.kind == 0) texts.push_back(m.text);
        return texts;
    }

    zar::test::FakeParameterList params;
    HostElement element{"X1", zar::test::QuietElementOptions()};
    // Three points at 1, 2 and 3 GHz; the row of a KIndex picks one of them.
    Sweep sweep{{1e9, 2e9, 3e9}};
    // Each record makes its model available under the last part of its path, the name Add uses
    // (LOG_A, TALKATIVE, INNER_XY and so on), for as long as the fixture lives.
    KConcreteEleRecord<KLogged<'A'>> logA{2, 0, 3, u"test\\LOG_A", u"s", u"d", u"ZAR", 2, 0x804, 0, 0};
    KConcreteEleRecord<KLogged<'B'>> logB{2, 0, 3, u"test\\LOG_B", u"s", u"d", u"ZAR", 2, 0x804, 0, 0};
    KConcreteEleRecord<KTalkative> talkative{2, 0, 3, u"test\\TALKATIVE", u"s", u"d", u"ZAR", 2, 0x804, 0, 0};
    KConcreteEleRecord<KRefusing> refusing{2, 0, 3, u"test\\REFUSING", u"s", u"d", u"ZAR", 2, 0x804, 0, 0};
    KConcreteEleRecord<KInnerXY> innerXY{2, 0, 3, u"test\\INNER_XY", u"s", u"d", u"ZAR", 2, 0x804, 0, 0};
    KConcreteEleRecord<KInnerEmpty> innerEmpty{2, 0, 3, u"test\\INNER_EMPTY", u"s", u"d", u"ZAR", 2, 0x804, 0, 0};
};

// Three points and two components: all three parameter writes come before either initialisation,
// and B, at the head of the list, initialises before A.
TEST_F(AgregateModelTest, WritesEveryPointBeforeInitialisingComponentsInListOrder) {
    KTestAggregate model(2, 2);
    model.Add(u"LOG_A", {1, 2});
    model.Add(u"LOG_B", {1, 2});
    ASSERT_EQ(Init(model, sweep), S_OK);
    EXPECT_EQ(g_events, (std::vector<std::string>{"params 0", "params 1", "params 2", "init B", "init A"}));
}

TEST_F(AgregateModelTest, ResistorAndCapacitorAroundAnInternalNodeAreInSeries) {
    // Terminals are nodes 2 and 3; node 1 is eliminated.
    KTestAggregate model(2, 3);
    // RES joins internal node 1 to terminal 3 and CAP joins terminal 2 to node 1, so once node 1
    // is eliminated only their series impedance remains between the terminals.
    model.Add(u"RES", {1, 3}, 40.0);
    model.Add(u"CAP", {2, 1}, 2e-12);
    ASSERT_EQ(Init(model, sweep), S_OK);
    for (int row = 0; row < 3; ++row) {
        const double w = 2 * std::numbers::pi * sweep.Frequencies()[static_cast<std::size_t>(row)];
        // At 1 GHz, ω = 2π·1e9 ≈ 6.283e9 rad/s, the capacitor is about -j79.6 Ω, and the series
        // admittance is 1/(40 - j79.6), of magnitude about 0.0112 S.
        const Complex series = 1.0 / (40.0 + 1.0 / Complex(0.0, w * 2e-12));
        const std::vector<Complex> y = Y(model, row);
        // A two-terminal series element stamps +y on the diagonal and -y off it.
        const std::vector<Complex> expected = {series, -series, -series, series};
        // Absolute tolerance of 1e-15 S against values near 0.011 S.
        for (std::size_t k = 0; k < 4; ++k) EXPECT_LT(std::abs(y[k] - expected[k]), 1e-15) << row;
    }
}

TEST_F(AgregateModelTest, WithoutInternalNodesTheStampIsTheResult) {
    KTestAggregate model(2, 2);
    model.Add(u"RES", {1, 2}, 4.0);
    // Node 0 is ground: 2 Ω from node 2 adds only to y22, 0.25 + 0.5 = 0.75; with no internal node
    // the values compare exactly.
    model.Add(u"RES", {2, 0}, 2.0);
    ASSERT_EQ(Init(model, sweep), S_OK);
    EXPECT_EQ(Y(model), (std::vector<Complex>{0.25, -0.25, -0.25, 0.75}));

    // With no components the result is the zero matrix, although node 3 is internal and has no
    // admittance path.
    KTestAggregate empty(2, 3);
    ASSERT_EQ(Init(empty, sweep), S_OK);
    EXPECT_EQ(Y(empty), std::vector<Complex>(4, 0.0));
    // An empty list: the one-level walk answers S_OK with a null component, while the deep walk
    // answers S_FALSE at once.
    IKModelComponent* first = nullptr;
    EXPECT_EQ(empty.GetNextComponent(&first), S_OK);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(empty.GetNextComponentDeep(&first), S_FALSE);
}

// Collects element names from a deep walk that starts at nullptr and stops at the first answer
// other than S_OK; the walk must end with the cursor back at nullptr.
std::vector<std::string> DeepWalk(IKAgregateModel& model) {
    std::vector<std::string> names;
    IKModelComponent* c = nullptr;
    while (model.GetNextComponentDeep(&c) == S_OK) {
        const char16_t* name = nullptr;
        c->GetElementName(&name);
        names.push_back(Utf16ToUtf8(WideView(name)));
        // More than ten names means the walk is not ending; stopping keeps the test from looping.
        if (names.size() > 10) break;
    }
    EXPECT_EQ(c, nullptr);
    return names;
}

TEST_F(AgregateModelTest, TheDeepWalkEntersNestedAggregates) {
    // The list is A, B, C (built in reverse); B is an aggregate of X (RES) and Y (CAP).
    KTestAggregate model(2, 2);
    // Added SRL, INNER_XY, IND, so the list is IND, INNER_XY, SRL; the deep walk names the nested
    // aggregate's components in its place and never the aggregate itself.
    model.Add(u"SRL", {1, 2});
    model.Add(u"INNER_XY", {1, 2});
    model.Add(u"IND", {1, 2});
    EXPECT_EQ(DeepWalk(model), (std::vector<std::string>{"IND", "RES", "CAP", "SRL"}));

    // A walk abandoned inside the nested aggregate leaves nothing behind for the next one.
    IKModelComponent* c = nullptr;
    // Two steps leave the cursor on RES, inside the nested aggregate; the next walk starts again
    // from nullptr and must still see all four.
    model.GetNextComponentDeep(&c);
    model.GetNextComponentDeep(&c);
    EXPECT_EQ(DeepWalk(model), (std::vector<std::string>{"IND", "RES", "CAP", "SRL"}));

    // One level only.
    std::vector<IKModelComponent*> level;
    // Starts from nullptr and stops at an S_OK with a null component, the end of this level; the
    // nested aggregate counts as one of three.
    for (c = nullptr; model.GetNextComponent(&c) == S_OK && c;) level.push_back(c);
    EXPECT_EQ(level.size(), 3u);
}

// An empty nested aggregate in the middle is skipped and the walk resumes with SRL.
TEST_F(AgregateModelTest, ANestedAggregateWithoutComponentsIsPassedOver) {
    KTestAggregate model(2, 2);
    model.Add(u"SRL", {1, 2});
    model.Add(u"INNER_EMPTY", {1, 2});
    model.Add(u"IND", {1, 2});
    EXPECT_EQ(DeepWalk(model), (std::vector<std::string>{"IND", "SRL"}));

    // INNER_EMPTY was added first, so it is last in the list; the walk ends cleanly after IND.
    KTestAggregate last(2, 2);
    last.Add(u"INNER_EMPTY", {1, 2});
    last.Add(u"IND", {1, 2});
    EXPECT_EQ(DeepWalk(last), (std::vector<std::string>{"IND"}));
}

TEST_F(AgregateModelTest, EachComponentModelSendsItsOwnFirstWarning) {
    // Two components warn at each of the three points: through the host
    // element's message interface each model sends its own first warning.
    KTestAggregate model(2, 2);
    model.Add(u"TALKATIVE", {1, 2});
    model.Add(u"TALKATIVE", {1, 2});
    // Three points times two models make six warnings, but only two messages arrive, one per
    // model, each marked as sent through the host's message interface.
    ASSERT_EQ(Init(model, sweep), S_OK);
    ASSERT_EQ(element.Messages().size(), 2u);
    for (const auto& message : element.Messages()) {
        EXPECT_EQ(message.kind, 1);
        EXPECT_EQ(message.text, "component warning");
        EXPECT_TRUE(message.throughMessageInterface);
    }
}

TEST_F(AgregateModelTest, WithoutAMessageInterfaceComponentMessagesBecomeTheAggregates) {
    HostElementOptions options = zar::test::QuietElementOptions();
    // This host has no message interface, so component messages go out under the aggregate.
    options.messages = false;
    HostElement plain("X2", options);
    KTestAggregate model(2, 2);
    model.Add(u"TALKATIVE", {1, 2});
    ASSERT_EQ(model.Initialize(&sweep, &params, &plain), S_OK);
    // The warning arrives as kind 1 with the component's own text.
    ASSERT_FALSE(plain.Messages().empty());
    EXPECT_EQ(plain.Messages()[0].kind, 1);
    EXPECT_EQ(plain.Messages()[0].text, "component warning");

    plain.ClearMessages();
    KTestAggregate quiet(2, 2);
    // Set before any component is added: with the flag the same warning never reaches the host.
    quiet.SuppressWarnings();
    quiet.Add(u"TALKATIVE", {1, 2});
    ASSERT_EQ(quiet.Initialize(&sweep, &params, &plain), S_OK);
    EXPECT_TRUE(plain.Messages().empty());

    // Every TALKATIVE now throws; SetUp turns this off for the next test.
    KTalkative::fatal = true;
    KTestAggregate failing(2, 2);
    failing.Add(u"TALKATIVE", {1, 2});
    EXPECT_EQ(failing.Initialize(&sweep, &params, &plain), E_FAIL);
    ASSERT_FALSE(failing.fatalTexts.empty());
    // The aggregate adds the stage to the thrown text before reporting it as fatal.
    EXPECT_EQ(failing.fatalTexts[0], "disk full while computing the model matrix");
}

// A host element that records the simulator's own operations passed to it.
class KRecordingElement final : public IKElectModInterface {
public:
    // Hands out only IUnknown, as itself, so the adapter's QueryInterface answer can be compared
    // with this object.
    HRESULT QueryInterface(REFIID iid, void** out) override {
        *out = iid == IID_IUnknown ? this : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    // Fixed counts: the object lives on the test's stack and Release never frees it.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT GetName(const char16_t** name) override {
        *name = u"R1";
        return S_OK;
    }
    HRESULT Warning(const char16_t*) override { return S_OK; }
    HRESULT Error(const char16_t*, bool) override { return S_OK; }
    HRESULT IsDirty() override { return S_OK; }
    HRESULT ForwardA(void* argument) override {
        calls.push_back({"A", argument});
        return S_OK;
    }
    // S_FALSE rather than S_OK, so the test can tell that the adapter returns the host's own
    // answer.
    HRESULT ForwardB(void* argument) override {
        calls.push_back({"B", argument});
        return S_FALSE;
    }
    HRESULT ShouldCache() override { return S_FALSE; }
    // Records any notification that reaches the host; the test expects none.
    HRESULT Notify(int, void*, void*) override {
        calls.push_back({"notify", nullptr});
        return S_OK;
    }
    std::vector<std::pair<std::string, void*>> calls;
};

TEST_F(AgregateModelTest, TheAdapterPassesTheHostsOwnOperationsOnAndChecksNotifications) {
    KTestAggregate owner(2, 2);
    // An adapter with an owner but no host element yet.
    KElectModAdapter adapter(&owner);
    int argument = 0;
    // Without a host element.
    EXPECT_EQ(adapter.ForwardA(&argument), E_FAIL);
    // Before SetHostElement every forwarded operation, QueryInterface included, fails with E_FAIL.
    EXPECT_EQ(adapter.ForwardB(&argument), E_FAIL);
    void* out = nullptr;
    EXPECT_EQ(adapter.QueryInterface(IID_IUnknown, &out), E_FAIL);

    KRecordingElement host;
    // From here on the adapter's calls reach host and their results come back unchanged.
    adapter.SetHostElement(&host);
    EXPECT_EQ(adapter.ForwardA(&argument), S_OK);
    EXPECT_EQ(adapter.ForwardB(&argument), S_FALSE);
    EXPECT_EQ(adapter.QueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_EQ(out, static_cast<void*>(&host));
    // Each call reached the host once, in order, with the caller's own argument pointer.
    EXPECT_EQ(host.calls,
              (std::vector<std::pair<std::string, void*>>{{"A", &argument}, {"B", &argument}}));

    // Notifications stay with the adapter; a type outside 0..2 is reported.
    for (int type : {-1, 0, 1, 2, 3}) EXPECT_EQ(adapter.Notify(type, nullptr, nullptr), S_OK);
    // All five Notify calls answered S_OK and none reached the host; -1 and 3 each leave one CF
    // report from ag_model, 0 to 2 leave none.
    EXPECT_EQ(host.calls.size(), 2u);
    const auto reports = zar::host::RecordedAssertions();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].expression, "type>=0");
    EXPECT_EQ(reports[1].expression, "type<3");
    for (const auto& report : reports) {
        EXPECT_EQ(report.kind, "CF");
        EXPECT_EQ(report.sourceFile, "ag_model");
    }

    // Without an owner, Notify, Warning and Error all fail with E_FAIL.
    KElectModAdapter orphan(nullptr);
    EXPECT_EQ(orphan.Notify(0, nullptr, nullptr), E_FAIL);
    EXPECT_EQ(orphan.Warning(u"w"), E_FAIL);
    EXPECT_EQ(orphan.Error(u"e", true), E_FAIL);
}

TEST_F(AgregateModelTest, AnUnknownComponentStopsTheInitialisation) {
    KTestAggregate model(2, 2);
    model.Add(u"RES", {1, 2}, 50.0);
    model.Add(u"NO_SUCH", {1, 2});
    // The lookup happens when the component is added: the message box already holds the text
    // before Init runs.
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Unable to locate the component named 'NO_SUCH'"}));
    // Init then fails and repeats the same text as an error on the host element.
    EXPECT_EQ(Init(model, sweep), E_FAIL);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Unable to locate the component named 'NO_SUCH'"}));
}

TEST_F(AgregateModelTest, AFailingComponentModelEndsTheInitialisation) {
    KTestAggregate model(2, 2);
    model.Add(u"LOG_A", {1, 2});
    model.Add(u"REFUSING", {1, 2});  // first in the list
    // REFUSING initialises first and fails, so A's Initialize is never called and the log has no
    // init A.
    EXPECT_EQ(Init(model, sweep), E_FAIL);
    // The component's own error comes first, then KEEP_ERROR.
    EXPECT_EQ(Errors(), (std::vector<std::string>{"bad component", "KEEP_ERROR"}));
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "init A"), 0);
}

TEST_F(AgregateModelTest, ElementsWithoutAdmittanceAndFloatingNodesAreErrors) {
    // A current-controlled source with its zero-ohm sensing path.
    KTestAggregate sensed(2, 2);
    // Nodes {1, 2, 0, 2} with value 1.0; Init fails and the first error begins with the element's
    // name.
    sensed.Add(u"CCCS", {1, 2, 0, 2}, 1.0);
    EXPECT_EQ(Init(sensed, sweep), E_FAIL);
    ASSERT_FALSE(Errors().empty());
    // rfind(..., 0) == 0 checks only that the text starts with the prefix; the rest of the text is
    // left open.
    EXPECT_EQ(Errors()[0].rfind("CCCS has no admittance matrix", 0), 0u) << Errors()[0];
}

// At 0 Hz a sub-circuit may have no admittance (an ideal short, a node
// between capacitors): the set-up succeeds, the other points stand, and the
// failure, messages and all, comes with every request for that point.
TEST_F(AgregateModelTest, APointAt0HzWithoutAdmittanceFailsOnlyItsRequests) {
    // Text of the floating case, where only the reduction step fails.
    const std::string noReduction =
        "The admittance matrix of the aggregate model could not be reduced to its terminals "
        "(an internal node has no admittance path)";
    Sweep withDc({0.0, 1e9});
    // Two 1 pF capacitors meet at internal node 1; at 0 Hz that node is connected to nothing, at 1
    // GHz they act as 0.5 pF in series.
    KTestAggregate floating(2, 3);
    floating.Add(u"CAP", {2, 1}, 1e-12);
    floating.Add(u"CAP", {1, 3}, 1e-12);
    // A 1 nH inductor straight across the terminals: an ideal short at 0 Hz, about j6.28 Ω at 1
    // GHz.
    KTestAggregate shorted(2, 2);
    shorted.Add(u"IND", {1, 2}, 1e-9);
    // Per case: the model, its expected y11 at 1 GHz and the errors expected from each 0 Hz
    // request.
    const struct {
        KTestAggregate& model;
        Complex at1GHz;
        std::vector<std::string> errors;
    } cases[] = {
        {floating, 1.0 / (2.0 / Complex(0.0, 2 * std::numbers::pi * 1e9 * 1e-12)), {noReduction}},
        {shorted, 1.0 / Complex(0.0, 2 * std::numbers::pi * 1e9 * 1e-9), {"", "KEEP_ERROR"}},
    };
    for (const auto& c : cases) {
        element.ClearMessages();
        // Init succeeds and sends nothing, although point 0 has no admittance.
        ASSERT_EQ(Init(c.model, withDc), S_OK);
        EXPECT_TRUE(element.Messages().empty());
        // Relative tolerance of 1e-12 on y11 at row 1, the 1 GHz point.
        EXPECT_LT(std::abs(Y(c.model, 1)[0] - c.at1GHz), 1e-12 * std::abs(c.at1GHz));
        const KIndex dc{0, 0};
        KComplex** rows = nullptr;
        int size = 0;
        // Asked twice, the 0 Hz point fails both times and sends its errors again each time.
        for (int request = 0; request < 2; ++request) {
            element.ClearMessages();
            EXPECT_EQ(c.model.GetYMatrix(&dc, &rows, &size), E_FAIL);
            std::vector<std::string> errors = Errors();
            ASSERT_EQ(errors.size(), c.errors.size());
            // The element's own words come first, then the aggregate's.
            if (c.errors.front().empty()) {
                // The element's text is checked by its start, then emptied so the whole list can
                // be compared.
                EXPECT_EQ(errors[0].rfind("IND has no admittance matrix", 0), 0u) << errors[0];
                errors[0].clear();
            }
            EXPECT_EQ(errors, c.errors);
        }
        // Its thermal noise comes from that admittance: it fails alike.
        element.ClearMessages();
        // The 0 Hz noise request fails too and sends at least one error.
        EXPECT_EQ(c.model.GetNCorMatrix(&dc, &rows, &size), E_FAIL);
        EXPECT_FALSE(Errors().empty());
    }

    // A point at 0 Hz that succeeds passes its messages on at once.
    element.ClearMessages();
    KTestAggregate talking(2, 2);
    talking.Add(u"TALKATIVE", {1, 2});
    Sweep dcOnly({0.0});
    // A single 0 Hz point where the model succeeds: its warning arrives during Init, once.
    ASSERT_EQ(Init(talking, dcOnly), S_OK);
    ASSERT_EQ(element.Messages().size(), 1u);
    EXPECT_EQ(element.Messages()[0].text, "component warning");
}

TEST_F(AgregateModelTest, AnswersTheAggregateInterface) {
    // On the heap: AddRef takes the count to 1, each successful QueryInterface adds one, and the
    // final Release returns 0.
    auto* model = new KTestAggregate(2, 2);
    model->AddRef();
    void* out = nullptr;
    ASSERT_EQ(model->QueryInterface(IID_IKAgregateModel, &out), S_OK);
    EXPECT_EQ(out, static_cast<IKAgregateModel*>(model));
    // Releasing through the interface pointer returns 1, the reference the test took with AddRef.
    EXPECT_EQ(static_cast<IKAgregateModel*>(out)->Release(), 1u);
    ASSERT_EQ(model->QueryInterface(IID_IKElectModel, &out), S_OK);
    EXPECT_EQ(out, static_cast<IKElectModel*>(model));
    model->Release();
    EXPECT_EQ(model->QueryInterface(IID_IKSweep, &out), E_NOINTERFACE);
    // A null out pointer is refused with E_POINTER rather than E_NOINTERFACE.
    EXPECT_EQ(model->QueryInterface(IID_IKAgregateModel, nullptr), E_POINTER);
    // The failed queries took no reference, so this Release brings the count to 0.
    EXPECT_EQ(model->Release(), 0u);
}

// The noise aggregate: component noise stamped and reduced with the admittance.
class KTestNoiseAggregate : public KAgregateNoiseMod {
public:
    // One terminal, one node: two 1 kΩ resistors from node 1 to ground, in parallel.
    KTestNoiseAggregate()
        : KAgregateNoiseMod(1, 1), first(u"RES", &m_firstComponent, 1, 0), second(u"RES", &m_firstComponent, 1, 0) {}
    void SetComponentParams(const KIndex& point) override {
        first.SetRealParam(kValue, point, 1000.0);
        second.SetRealParam(kValue, point, 1000.0);
    }
    KModelComponent first, second;
};

TEST_F(AgregateModelTest, NoiseAggregatesAddTheirComponentsNoise) {
    KTestNoiseAggregate model;
    ASSERT_EQ(Init(model, sweep), S_OK);
    EXPECT_EQ(model.HasNoiseModel(), 1);
    EXPECT_EQ(model.IsActive(), 1);
    const KIndex point{2, 0};
    KComplex** rows = nullptr;
    int size = 0;
    ASSERT_EQ(model.GetNCorMatrix(&point, &rows, &size), S_OK);
    ASSERT_EQ(size, 1);
    // The entry equals the parallel conductance, 1 mS + 1 mS = 2 mS, here at the last point, row
    // 2.
    EXPECT_DOUBLE_EQ(rows[1][1].re, 0.002);
}

// An ideal short at 0 Hz leaves that point without admittance and noise.
class KShortedNoiseAggregate : public KAgregateNoiseMod {
public:
    // A 1 nH inductor and a 1 kΩ resistor, both from node 1 to ground.
    KShortedNoiseAggregate()
        : KAgregateNoiseMod(1, 1), coil(u"IND", &m_firstComponent, 1, 0), load(u"RES", &m_firstComponent, 1, 0) {}
    void SetComponentParams(const KIndex& point) override {
        coil.SetRealParam(kValue, point, 1e-9);
        load.SetRealParam(kValue, point, 1000.0);
    }
    KModelComponent coil, load;
};

TEST_F(AgregateModelTest, ANoiseAggregateWithoutAdmittanceAt0HzFailsThatPointsNoise) {
    KShortedNoiseAggregate model;
    Sweep withDc({0.0, 1e9});
    ASSERT_EQ(Init(model, withDc), S_OK);
    EXPECT_TRUE(Errors().empty());
    KComplex** rows = nullptr;
    int size = 0;
    const KIndex dc{0, 0}, rf{1, 0};
    // At 0 Hz the inductor shorts node 1: the noise request fails with the inductor's error and
    // then KEEP_ERROR, while Init sent nothing.
    EXPECT_EQ(model.GetNCorMatrix(&dc, &rows, &size), E_FAIL);
    ASSERT_EQ(Errors().size(), 2u);
    EXPECT_EQ(Errors()[0].rfind("IND has no admittance matrix", 0), 0u) << Errors()[0];
    EXPECT_EQ(Errors()[1], "KEEP_ERROR");
    ASSERT_EQ(model.GetNCorMatrix(&rf, &rows, &size), S_OK);
    // At 1 GHz the inductor adds no noise and only the resistor's 1 mS remains.
    EXPECT_NEAR(rows[1][1].re, 0.001, 1e-15);
}

TEST_F(AgregateModelTest, NoiseMatricesAreKeptPerPoint) {
    KTestNoiseAggregate model;
    ASSERT_EQ(Init(model, sweep), S_OK);
    KComplex** rows = nullptr;
    int size = 0;
    // Row 3 past the three points, column 1, and row -1 are each refused with the same program
    // error.
    for (const KIndex outside : {KIndex{3, 0}, KIndex{0, 1}, KIndex{-1, 0}}) {
        EXPECT_EQ(model.GetNCorMatrix(&outside, &rows, &size), E_FAIL);
    }
    EXPECT_EQ(Errors(), std::vector<std::string>(
                            3, "PROGRAM ERROR - Sweep point out of range in the models GetNCorMatrix function"));

    const KIndex last{2, 0};
    ASSERT_EQ(model.GetNCorMatrix(&last, &rows, &size), S_OK);
    // Re-initialising over a sweep of the same length keeps the same matrices, so the pointer
    // stays put.
    KComplex** before = rows;
    ASSERT_EQ(Init(model, sweep), S_OK);  // the same number of points: the same matrices
    ASSERT_EQ(model.GetNCorMatrix(&last, &rows, &size), S_OK);
    EXPECT_EQ(rows, before);
    Sweep two({1e9, 2e9});
    ASSERT_EQ(Init(model, two), S_OK);
    // Two points leave row 2 out of range.
    EXPECT_EQ(model.GetNCorMatrix(&last, &rows, &size), E_FAIL);
}

}  // namespace
