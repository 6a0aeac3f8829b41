/*
 * Checks the element record template KConcreteEleRecord through small model classes that each
 * differ in one respect. One is a plain model with a parameter table and branch names, one opts
 * into synthesized parameters and a dynamic model, one reports itself null, and one has a
 * constructor that throws. Each test builds records on the stack and checks the result codes and
 * outputs of path splitting and comparison, field getters, user text and name, parameter and
 * branch lookup, interface routing and model creation. The HostCaptureTest fixture collects the
 * host's assertion reports, so tests also check which checks fired after bad input, and in what
 * order.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"
#include "support/HostCapture.h"
#include "usercode/KConcreteEleRecord.h"

namespace {

using zar::test::HostCaptureTest;

// The record reads this model's static tables: GetParamDef(1) returns the G row and
// GetBranchName(2) returns B2 in the tests below.
class KPlainModel : public KElectModel {
public:
    static KParamDef s_ParamDefs[];
    static const char16_t* const s_BranchNames[];
};
// There are two rows before the terminator, so a record asked for more parameters reports 2 and
// refuses index 2.
constinit KParamDef KPlainModel::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, 16, 0, u"X", u"Element ID"),
    KParamDef(u"G", IKParamDef::Real, 4, 0, u"1", u"Conductance"),
    KParamDef::Terminator(),
};
const char16_t* const KPlainModel::s_BranchNames[] = {u"B1", u"B2"};

// With kHasSynthParameters set, the record answers the synthesis and dynamic-model identifiers
// that the plain record refuses. The objects it hands out behave as these handlers do: a positive
// first value makes SynthParameters return S_OK and anything else S_FALSE, and setup asks the
// instance for 5 nodes.
class KSynthModel : public KElectModel {
public:
    static constexpr bool kHasSynthParameters = true;
    static bool OnSynthParameters(double* values, void*) { return values[0] > 0; }
    static bool OnSetupDynamicModel(void*, IKDynamicModelInstance* instance) {
        return instance->SetNumbNodes(5) == S_OK;
    }
    // A null data result comes back from GetDynamicModelData as E_FAIL.
    static void* OnGetDynamicModelData(void*, void*, void*) { return nullptr; }
};

// CreateInstance builds nothing for a record of this class and returns S_FALSE. The comparison
// test also uses one to show that fields other than the path play no part in path comparison.
class KNullModel : public KElectModel {
public:
    int IsNullModel() override { return 1; }
};

class KFailingModel : public KElectModel {
public:
    // CreateInstance turns this exception into E_FAIL.
    KFailingModel() { throw std::runtime_error("no memory for the model"); }
};

template <class T>
using Record = KConcreteEleRecord<T>;

// Returns an owned copy so that EXPECT_EQ compares text. The HRESULT is dropped, so the failure
// cases call GetPathLevel directly.
std::u16string Level(IKElementRecord& record, int level) {
    const char16_t* text = nullptr;
    record.GetPathLevel(level, &text);
    return std::u16string(WideView(text));
}

std::u16string Name(IKElementRecord& record) {
    const char16_t* text = nullptr;
    record.GetName(&text);
    return std::u16string(WideView(text));
}

// Every record made here has the same fields and differs only in its path.
Record<KPlainModel> MakeRecord(const char16_t* path) {
    return Record<KPlainModel>(2, 2, 3, path, u"sym", u"desc", u"ZAR", 2, 0x804, 2, 0);
}

class ElementRecordTest : public HostCaptureTest {};

// Backslashes split the path into at most six levels, and unused levels are empty. Depth is the
// index of the last level: two separators give 2, eight parts cut to six give 5, and one part
// gives 0. The name is the level at that depth, so a trailing backslash leaves an empty name at
// depth 2. A null path gives depth -1 with the name Name_Not_Found.
TEST_F(ElementRecordTest, SplitsTheBrowserPathIntoLevelsAndName) {
    struct Case {
        const char16_t* path;
        int pathDepth;
        std::u16string levels[6];
        std::u16string name;
    };
    const Case cases[] = {
        {u"user\\lumped\\VA:VADaziz", 2, {u"user", u"lumped", u"VA:VADaziz", u"", u"", u""}, u"VA:VADaziz"},
        {u"a\\b\\c\\d\\e\\f\\g\\h", 5, {u"a", u"b", u"c", u"d", u"e", u"f"}, u"f"},
        {u"user\\lumped\\", 2, {u"user", u"lumped", u"", u"", u"", u""}, u""},
        {u"ONLY", 0, {u"ONLY", u"", u"", u"", u"", u""}, u"ONLY"},
        {nullptr, -1, {u"", u"", u"", u"", u"", u""}, u"Name_Not_Found"},
    };
    for (const Case& c : cases) {
        auto record = MakeRecord(c.path);
        SCOPED_TRACE(Utf16ToUtf8(c.name));
        // Starts at 99 so that a call that writes nothing fails the check.
        int depth = 99;
        record.GetPathDepth(&depth);
        EXPECT_EQ(depth, c.pathDepth);
        for (int level = 0; level < 6; ++level) EXPECT_EQ(Level(record, level), c.levels[level]);
        EXPECT_EQ(Name(record), c.name);
    }
}

// Levels 6 and -1 each return E_INVALIDARG and fire the range check once. The text read after the
// failed call is empty.
TEST_F(ElementRecordTest, PathLevelOutsideTheSixLevelsIsReportedNotRead) {
    auto record = MakeRecord(u"user\\lumped\\X");
    const char16_t* text = nullptr;
    EXPECT_EQ(record.GetPathLevel(6, &text), E_INVALIDARG);
    EXPECT_EQ(WideView(text), u"");
    EXPECT_EQ(record.GetPathLevel(-1, &text), E_INVALIDARG);
    EXPECT_EQ(AssertionExpressions(),
              (std::vector<std::string>{"level>=0 && level<MAX_DEPTH", "level>=0 && level<MAX_DEPTH"}));
}

// Both comparisons answer S_OK for true and S_FALSE for false, and compare level by level as text.
// AAA sorts before AAB. The KNullModel record with the same path is neither less nor greater,
// although its other fields differ.
TEST_F(ElementRecordTest, ComparesPathsLevelByLevel) {
    auto a = MakeRecord(u"user\\lumped\\AAA");
    auto same = Record<KNullModel>(2, 0, 3, u"user\\lumped\\AAA", u"", u"", u"ZAR", 2, 0, 0, 0);
    auto b = MakeRecord(u"user\\lumped\\AAB");
    auto shorter = MakeRecord(u"user\\lumped");
    EXPECT_EQ(a.IsSamePath(&same), S_OK);
    EXPECT_EQ(a.IsPathLess(&same), S_FALSE);
    EXPECT_EQ(same.IsPathLess(&a), S_FALSE);
    EXPECT_EQ(a.IsSamePath(&b), S_FALSE);
    EXPECT_EQ(a.IsPathLess(&b), S_OK);
    EXPECT_EQ(b.IsPathLess(&a), S_FALSE);
    EXPECT_EQ(shorter.IsPathLess(&a), S_OK);  // an unused level is the empty text
}

TEST_F(ElementRecordTest, AnswersItsFieldsAndCounts) {
    // The short code ABCDE is read back as ABC, so only its first three characters are kept.
    Record<KPlainModel> record(2, 2, 3, u"user\\lumped\\PLAIN", u"plain@lib.syf", u"Plain element", u"ZAR", 2,
                               0x804, 2, 1, u"ABCDE");
    int value = 0;
    unsigned flags = 0;
    const char16_t* text = nullptr;
    record.GetNumbNodes(&value);
    EXPECT_EQ(value, 2);
    record.GetNumbParams(&value);
    EXPECT_EQ(value, 2);
    record.GetModelType(&value);
    EXPECT_EQ(value, 3);
    record.GetRecordCode(&value);
    EXPECT_EQ(value, 2);
    record.GetDeviceFlag(&value);
    EXPECT_EQ(value, 1);
    record.GetNumbBranchNames(&value);
    EXPECT_EQ(value, 2);
    record.GetFlags(&flags);
    EXPECT_EQ(flags, 0x804u);
    record.GetSymbolName(&text);
    EXPECT_EQ(WideView(text), u"plain@lib.syf");
    record.GetDescription(&text);
    EXPECT_EQ(WideView(text), u"Plain element");
    record.GetVendor(&text);
    EXPECT_EQ(WideView(text), u"ZAR");
    record.GetShortCode(&text);
    EXPECT_EQ(WideView(text), u"ABC");
    int first = -1, second = -1;
    record.GetModelStatics(&first, &second);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    // The stack record starts with one reference: AddRef returns 2 and Release brings it back to
    // 1, so it is never freed through its count.
    EXPECT_EQ(record.AddRef(), 2u);
    EXPECT_EQ(record.Release(), 1u);
    EXPECT_EQ(record.LockServer(1), S_OK);
}

// User text starts empty. A 25-character text is cut to its first 20 characters, and null clears
// it; each set returns S_OK.
TEST_F(ElementRecordTest, UserTextKeepsAtMostTwentyCharacters) {
    auto record = MakeRecord(u"user\\lumped\\U");
    char16_t* text = nullptr;
    record.GetUserText(&text);
    EXPECT_EQ(WideView(text), u"");
    EXPECT_EQ(record.SetUserText(u"ABCDEFGHIJKLMNOPQRSTUVWXY"), S_OK);
    record.GetUserText(&text);
    EXPECT_EQ(WideView(text), u"ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(record.SetUserText(nullptr), S_OK);
    record.GetUserText(&text);
    EXPECT_EQ(WideView(text), u"");
}

// A null name is refused with E_POINTER. A new name then replaces what GetName returns, while the
// path levels keep the old name.
TEST_F(ElementRecordTest, SetNameReplacesTheNameForEveryCaller) {
    auto record = MakeRecord(u"user\\lumped\\OLD");
    EXPECT_EQ(record.SetName(nullptr), E_POINTER);
    EXPECT_EQ(record.SetName(u"NEW"), S_OK);
    EXPECT_EQ(Name(record), u"NEW");
    EXPECT_EQ(Level(record, 2), u"OLD");  // the path stays
}

// Indices are zero-based into s_ParamDefs. -1, 2 (the terminator row) and 1000 each return
// E_INVALIDARG with one bValidIndex report apiece. Each leaves the output holding the sentinel
// 0x1, which is only compared, never dereferenced.
TEST_F(ElementRecordTest, ParamDefIndexOutsideTheTableIsRefused) {
    auto record = MakeRecord(u"user\\lumped\\P");
    IKParamDef* def = nullptr;
    ASSERT_EQ(record.GetParamDef(1, &def), S_OK);
    const char16_t* name = nullptr;
    def->GetName(&name);
    EXPECT_EQ(WideView(name), u"G");
    for (int index : {-1, 2, 1000}) {
        IKParamDef* untouched = reinterpret_cast<IKParamDef*>(0x1);
        EXPECT_EQ(record.GetParamDef(index, &untouched), E_INVALIDARG);
        EXPECT_EQ(untouched, reinterpret_cast<IKParamDef*>(0x1));
    }
    const auto reports = zar::host::RecordedAssertions();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].expression, "bValidIndex");
    EXPECT_EQ(reports[0].kind, "PF");
    EXPECT_EQ(reports[0].sourceFile, "ele_rimp");
}

// Seven parameters are requested against a two-row table. The count is cut to 2 with a
// countMatchesTable report, and index 2 is then refused like any other index past the table.
TEST_F(ElementRecordTest, ParamCountBeyondTheTableIsCutToTheTable) {
    Record<KPlainModel> record(2, 7, 3, u"user\\lumped\\BIG", u"", u"", u"ZAR", 2, 0, 0, 0);
    int count = 0;
    record.GetNumbParams(&count);
    EXPECT_EQ(count, 2);
    IKParamDef* def = nullptr;
    EXPECT_EQ(record.GetParamDef(2, &def), E_INVALIDARG);
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"countMatchesTable", "bValidIndex"}));
}

// The sign of the index is ignored and its magnitude picks a name counting from one, so 2 and -2
// both give B2. 0, 3, -3 and INT_MIN (whose negation overflows int) are each refused with one
// report.
TEST_F(ElementRecordTest, BranchNamesAreAddressedByMagnitudeFromOne) {
    auto record = MakeRecord(u"user\\lumped\\B");
    const char16_t* text = nullptr;
    ASSERT_EQ(record.GetBranchName(2, &text), S_OK);
    EXPECT_EQ(WideView(text), u"B2");
    ASSERT_EQ(record.GetBranchName(-2, &text), S_OK);
    EXPECT_EQ(WideView(text), u"B2");
    for (int index : {0, 3, -3, std::numeric_limits<int>::min()}) {
        EXPECT_EQ(record.GetBranchName(index, &text), E_INVALIDARG) << index;
    }
    EXPECT_EQ(AssertionExpressions().size(), 4u);
}

// All four record identifiers give the same IKElementRecord3 pointer. A plain record refuses the
// other four with E_NOINTERFACE and nulls the output. A null output pointer gives E_POINTER with a
// single ppvObject report.
TEST_F(ElementRecordTest, RoutesInterfacesByIdentifier) {
    auto plain = MakeRecord(u"user\\lumped\\Q");
    void* out = reinterpret_cast<void*>(0x1);
    for (const IID& iid : {IID_IUnknown, IID_IKElementRecord, IID_IKElementRecord2, IID_IKElementRecord3}) {
        EXPECT_EQ(plain.QueryInterface(iid, &out), S_OK);
        EXPECT_EQ(out, static_cast<IKElementRecord3*>(&plain));
    }
    for (const IID& iid : {IID_IClassFactory, IID_IKSynthParameters, IID_IKSetupDynamicModel, IID_IKParamDef}) {
        out = reinterpret_cast<void*>(0x1);
        EXPECT_EQ(plain.QueryInterface(iid, &out), E_NOINTERFACE);
        EXPECT_EQ(out, nullptr);
    }
    EXPECT_EQ(plain.QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"ppvObject"}));
}

// Records the node count that SetupDynamicModel passes on. Its fixed reference counts mean the
// stack object is never freed through them.
class FakeInstance final : public IKDynamicModelInstance {
public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT SetNumbNodes(int nodes) override {
        this->nodes = nodes;
        return S_OK;
    }
    int nodes = 0;
};

// The synthesis interface is an object separate from the record, and SynthParameters maps the
// handler's true and false to S_OK and S_FALSE. Setup forwards to OnSetupDynamicModel, so the
// instance gets 5 nodes.
TEST_F(ElementRecordTest, SynthesizedParametersAndDynamicModelGoThroughTheirOwnObjects) {
    Record<KSynthModel> record(3, 0, 6, u"user\\lumped\\SYN", u"", u"", u"ZAR", 1, 0x20804, 0, 1);
    IKSynthParameters* synth = nullptr;
    ASSERT_EQ(record.QueryInterface(IID_IKSynthParameters, reinterpret_cast<void**>(&synth)), S_OK);
    ASSERT_NE(synth, nullptr);
    EXPECT_NE(static_cast<void*>(synth), static_cast<void*>(&record));
    double positive[] = {1.0};
    double zero[] = {0.0};
    EXPECT_EQ(synth->SynthParameters(positive, nullptr), S_OK);
    EXPECT_EQ(synth->SynthParameters(zero, nullptr), S_FALSE);

    // Routed to the synthesis object, which answers none of the other identifiers.
    void* out = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(record.QueryInterface(IID_IKSynthParametersAlt1, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);

    IKSetupDynamicModel* dynamic = nullptr;
    ASSERT_EQ(record.QueryInterface(IID_IKSetupDynamicModel, reinterpret_cast<void**>(&dynamic)), S_OK);
    FakeInstance instance;
    EXPECT_EQ(dynamic->SetupDynamicModel(nullptr, &instance), S_OK);
    EXPECT_EQ(instance.nodes, 5);
    void* data = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(dynamic->GetDynamicModelData(nullptr, nullptr, nullptr, &data), E_FAIL);

    // A second record of the same model class shares the same two objects.
    Record<KSynthModel> twin(3, 0, 6, u"user\\lumped\\SYN2", u"", u"", u"ZAR", 1, 0x20804, 0, 1);
    IKSynthParameters* twinSynth = nullptr;
    twin.QueryInterface(IID_IKSynthParameters, reinterpret_cast<void**>(&twinSynth));
    EXPECT_EQ(twinSynth, synth);
}

TEST_F(ElementRecordTest, ExtensionInfoIsZeroWithoutExtensions) {
    auto record = MakeRecord(u"user\\lumped\\E");
    // Starts at 7 so that the written 0 is seen. A null pointer is also accepted with S_OK.
    int info = 7;
    EXPECT_EQ(record.GetExtensionInfo(&info), S_OK);
    EXPECT_EQ(info, 0);
    EXPECT_EQ(record.GetExtensionInfo(nullptr), S_OK);
}

// A non-null outer gives CLASS_E_NOAGGREGATION, and any identifier other than IID_IKElectModel
// gives E_NOINTERFACE; both null the output. Success returns a new KPlainModel holding one
// reference, which the two Releases bring to 0.
TEST_F(ElementRecordTest, CreatesModelsOnlyForTheModelInterfaceWithoutAggregation) {
    auto record = MakeRecord(u"user\\lumped\\C");
    void* out = reinterpret_cast<void*>(0x1);
    // The record's own address serves as a non-null outer.
    auto* outer = reinterpret_cast<IUnknown*>(&record);
    EXPECT_EQ(record.CreateInstance(outer, IID_IKElectModel, &out), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(out, nullptr);
    out = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(record.CreateInstance(nullptr, IID_IUnknown, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);

    ASSERT_EQ(record.CreateInstance(nullptr, IID_IKElectModel, &out), S_OK);
    auto* model = static_cast<IKElectModel*>(out);
    EXPECT_EQ(model->IsNullModel(), 0);
    EXPECT_EQ(model->AddRef(), 2u);  // the caller owns the first reference
    EXPECT_EQ(model->Release(), 1u);
    EXPECT_EQ(model->Release(), 0u);
}

// A model that reports itself null is not handed out: the call returns S_FALSE with a null output.
// A model whose constructor throws gives E_FAIL.
TEST_F(ElementRecordTest, NullAndFailingModelsCreateNothing) {
    Record<KNullModel> nullRecord(2, 0, 3, u"user\\lumped\\N", u"", u"", u"ZAR", 2, 0, 0, 0);
    void* out = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(nullRecord.CreateInstance(nullptr, IID_IKElectModel, &out), S_FALSE);
    EXPECT_EQ(out, nullptr);

    Record<KFailingModel> failing(2, 0, 3, u"user\\lumped\\F", u"", u"", u"ZAR", 2, 0, 0, 0);
    out = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(failing.CreateInstance(nullptr, IID_IKElectModel, &out), E_FAIL);
    EXPECT_EQ(out, reinterpret_cast<void*>(0x1));  // not written
}

}  // namespace
