/*
 * Tests the factory registries that map record names to objects of one interface each. A
 * KFactoryRecordBase registers itself under its name when constructed and leaves the registry when
 * destroyed; lookups reach it through ZAR_GetFactory, FindRecord, FindItemTransformer or
 * GetSimulatorDefaultValues. The stub transformer and the defaults record give the registries
 * objects whose answers the tests control. The host-capture fixture records assertion reports and
 * message boxes instead of showing them. A death test, run in its own process, checks that a
 * registry found missing at the first lookup stays missing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/loader.h"
#include "platform/message_box.h"
#include "simframe/FactoryExports.h"
#include "simframe/FactoryLookup.h"
#include "simframe/KFactoryRecordBase.h"
#include "support/HostCapture.h"

namespace {

using zar::test::HostCaptureTest;

// A transformer that does nothing.
struct StubTransformer : IKItemTransformer {
    HRESULT GetExtractorInfo(const char*, IKExtractorInfo**) override { return E_NOTIMPL; }
    HRESULT IsEnabled(void*, void*) override { return E_NOTIMPL; }
    HRESULT GetName(const char**) override { return E_NOTIMPL; }
    HRESULT ClearUsage() override { return E_NOTIMPL; }
    HRESULT TransformItem(IKNetlistItem*, IKNetlistItem**) override { return E_NOTIMPL; }
    HRESULT FindTransformObject(const char*, IKTransFormObject**) override { return E_NOTIMPL; }
    HRESULT GetReserved() override { return E_NOTIMPL; }
    HRESULT RegisterTransformObject(const char*, IKTransFormObject*) override { return E_NOTIMPL; }
    HRESULT RegisterExtractorInfo(const char*, IKExtractorInfo*) override { return E_NOTIMPL; }
    HRESULT SetDelegate(IKExtractionControl*) override { return E_NOTIMPL; }
    HRESULT GetNetlistContext(IKNetlistContext**) override { return E_NOTIMPL; }
    HRESULT SetNetlistContext(IKNetlistContext*) override { return E_NOTIMPL; }
    HRESULT ResetGlobalLines() override { return E_NOTIMPL; }
    HRESULT GetNextGlobalLine(const char**) override { return E_NOTIMPL; }
    HRESULT AddGlobalLine(const char*, const char*, const char*) override { return E_NOTIMPL; }
    HRESULT EnableKey(const char*) override { return E_NOTIMPL; }
    HRESULT MarkElementUsed(const char*) override { return E_NOTIMPL; }
    HRESULT TransformItemEx(IKNetlistItem*, IKNetlistItem**, IKNetlistItem*, int, ITransformClient*,
                            const char*) override {
        return E_NOTIMPL;
    }
    HRESULT AddGlobalLineForAll(const char*) override { return E_NOTIMPL; }
    HRESULT AddRequiredFile(const char*) override { return E_NOTIMPL; }
    HRESULT GetNextRequiredFile(char*, const char**, bool*, bool) override { return E_NOTIMPL; }
    HRESULT AddGlobalLineOnce(const char*, const char*, const char*) override { return E_NOTIMPL; }
};

// A transformer that is its own record, as the netlist code's transformers are.
class TestTransformer final : public KFactoryRecordBase<IKItemTransformer>, public StubTransformer {
public:
    using KFactoryRecordBase::KFactoryRecordBase;
    using KFactoryRecordBase::GetName;
    // Hands out this object itself as the interface, adding no reference.
    HRESULT GetInterface(IKItemTransformer** object) override {
        *object = this;
        return S_OK;
    }
};

// Default values that the test owns; the record hands them out or fails.
class TestDefaults final : public ISimulatorDefaultValues {
public:
    HRESULT QueryInterface(REFIID, void** ppvObject) override {
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    // Counting goes to StaticAddRef and StaticRelease, because the single instance is a global
    // rather than a heap object.
    ULONG AddRef() override { return StaticAddRef(); }
    ULONG Release() override { return StaticRelease(); }
    HRESULT GetDefaultParams(const char*, const KVarParam** params, int* count) override {
        *params = nullptr;
        *count = 0;
        return S_OK;
    }
};
// The one instance that every succeeding TestDefaultsRecord hands out; lookups are checked against
// its address.
TestDefaults g_testDefaults;

class TestDefaultsRecord final : public KFactoryRecordBase<ISimulatorDefaultValues> {
public:
    // The 0 passed to the base is the record value, which GetRecordValue later returns.
    TestDefaultsRecord(const char* name, HRESULT answer) : KFactoryRecordBase(name, 0), m_answer(answer) {}
    HRESULT GetInterface(ISimulatorDefaultValues** object) override {
        // On failure the output is left as it was, and the chosen HRESULT is returned.
        if (m_answer == S_OK) *object = &g_testDefaults;
        return m_answer;
    }

private:
    HRESULT m_answer;
};

// Fetches the registry for interface I; factory starts null, so the result is null if
// ZAR_GetFactory supplies none.
template <class I>
IKFactory<I>* Registry() {
    IKFactory<I>* factory = nullptr;
    ZAR_GetFactory<I>(&factory);
    return factory;
}

template <class I>
IKFactoryRecord<I>* Registered(const char16_t* name) {
    IKFactoryRecord<I>* record = nullptr;
    Registry<I>()->FindRecord(name, &record);
    return record;
}

std::u16string NameOf(IKFactoryRecord<IKItemTransformer>& record) {
    const char16_t* name = nullptr;
    record.GetName(&name);
    return name;
}

class FactoryRecordTest : public HostCaptureTest {};

TEST_F(FactoryRecordTest, InterfaceNamesAreTheTypeNames) {
    char name[kInterfaceNameSize];
    GetFactoryInterfaceName<IKItemTransformer>(name);
    EXPECT_STREQ(name, "IKItemTransformer");
    GetFactoryInterfaceName<ISimulatorDefaultValues>(name);
    EXPECT_STREQ(name, "ISimulatorDefaultValues");
    // A leading "class " is dropped; a 300-character name is cut to kInterfaceNameSize - 1
    // characters, leaving room for the terminator.
    FormatInterfaceName("class IKOther", name);
    EXPECT_STREQ(name, "IKOther");
    FormatInterfaceName(std::string(300, 'I').c_str(), name);
    EXPECT_EQ(std::string(name), std::string(kInterfaceNameSize - 1, 'I'));
}

TEST_F(FactoryRecordTest, RecordsAreRegisteredFoundAndRemovedByName) {
    ASSERT_NE(Registry<IKItemTransformer>(), nullptr);
    {
        // Construction registers the record, and it leaves the registry at the end of this block.
        TestTransformer transformer("TEST_XFORM", 7);
        EXPECT_EQ(Registered<IKItemTransformer>(u"TEST_XFORM"), &transformer);
        EXPECT_EQ(FindItemTransformer("TEST_XFORM"), static_cast<IKItemTransformer*>(&transformer));
        int value = 0;
        EXPECT_EQ(transformer.GetRecordValue(&value), S_OK);
        EXPECT_EQ(value, 7);

        // A second record of that name is refused; the first stays.
        EXPECT_EQ(ZAR_AttachRecord<IKItemTransformer>(&transformer), E_FAIL);
        {
            // The twin is refused when constructed, and its destruction must not remove the first
            // record of that name.
            TestTransformer twin("TEST_XFORM", 8);
            EXPECT_EQ(FindItemTransformer("TEST_XFORM"), static_cast<IKItemTransformer*>(&transformer));
        }
        EXPECT_EQ(FindItemTransformer("TEST_XFORM"), static_cast<IKItemTransformer*>(&transformer));
        // Each interface has a registry of its own.
        EXPECT_EQ(Registered<ISimulatorDefaultValues>(u"TEST_XFORM"), nullptr);
    }
    EXPECT_EQ(Registered<IKItemTransformer>(u"TEST_XFORM"), nullptr);
    EXPECT_EQ(FindItemTransformer("TEST_XFORM"), nullptr);
    EXPECT_EQ(FindItemTransformer(nullptr), nullptr);
    // None of these lookups, failing ones included, may raise a message box.
    EXPECT_TRUE(zar::platform::RecordedMessageBoxes().empty());
}

TEST_F(FactoryRecordTest, NamesAreWidenedByteByByteAndCutTo128) {
    // Each byte of the name becomes one UTF-16 unit unchanged, so a two-byte sequence gives two
    // units rather than one character.
    TestTransformer accented("A\xC3\xA9", 0);
    EXPECT_EQ(NameOf(accented), (std::u16string{u'A', 0xC3, 0xA9}));
    const std::string longName(200, 'n');
    // A 200-character name keeps only its first 128 characters, and the record is found under the
    // shortened name.
    TestTransformer cut(longName.c_str(), 0);
    EXPECT_EQ(NameOf(cut), std::u16string(128, u'n'));
    EXPECT_EQ(Registered<IKItemTransformer>(std::u16string(128, u'n').c_str()), &cut);
    EXPECT_TRUE(AssertionExpressions().empty());
}

TEST_F(FactoryRecordTest, QueryInterfaceAnswersTheRecordItself) {
    TestTransformer record("TEST_QI", 0);
    IKFactoryRecord<IKItemTransformer>* asRecord = &record;
    const struct {
        IID iid;
        HRESULT result;
        void* object;
    } cases[] = {
        {IID_IKFactoryRecord, S_OK, asRecord},
        {IID_IUnknown, S_OK, asRecord},
        {IID_IClassFactory, E_NOINTERFACE, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(GuidToString(c.iid));
        // object starts non-null so that a refused query has to clear it.
        void* object = &record;
        EXPECT_EQ(record.QueryInterface(c.iid, &object), c.result);
        EXPECT_EQ(object, c.object);
    }
    // A null output pointer returns E_POINTER and files one CF report on ppvObject from
    // factory_record.
    EXPECT_EQ(record.QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    const auto reports = zar::host::RecordedAssertions();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].expression, "ppvObject");
    EXPECT_EQ(reports[0].kind, "CF");
    EXPECT_EQ(reports[0].sourceFile, "factory_record");
    // The record starts with a count of 1, so AddRef gives 2 and Release brings it back to 1.
    EXPECT_EQ(record.AddRef(), 2u);
    EXPECT_EQ(record.Release(), 1u);
}

TEST_F(FactoryRecordTest, SimulatorDefaultValuesAreFoundByTheSimulatorName) {
    // The simulator's own record.
    ISimulatorDefaultValues* aplac = nullptr;
    // The built-in record's object leaves GetDefaultParams unimplemented yet sets count to 0, and
    // it carries one reference, released to 0.
    ASSERT_TRUE(GetSimulatorDefaultValues("APLAC", &aplac));
    ASSERT_NE(aplac, nullptr);
    const KVarParam* params = nullptr;
    int count = -1;
    EXPECT_EQ(aplac->GetDefaultParams("VA:VADaziz", &params, &count), E_NOTIMPL);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(aplac->Release(), 0u);

    TestDefaultsRecord offered("TEST_SIM", S_OK);
    // A record whose GetInterface fails makes the lookup return false.
    TestDefaultsRecord failing("TEST_FAILING", E_FAIL);
    ISimulatorDefaultValues* values = nullptr;
    EXPECT_TRUE(GetSimulatorDefaultValuesW(u"TEST_SIM", &values));
    EXPECT_EQ(values, &g_testDefaults);
    EXPECT_FALSE(GetSimulatorDefaultValues("TEST_FAILING", &values));

    // A sentinel one past the global; failed lookups must not overwrite it.
    ISimulatorDefaultValues* untouched = &g_testDefaults + 1;
    for (const char* unknown : {"NO_SUCH_SIMULATOR", "", static_cast<const char*>(nullptr)}) {
        EXPECT_FALSE(GetSimulatorDefaultValues(unknown, &untouched));
        EXPECT_EQ(untouched, &g_testDefaults + 1);
    }
    EXPECT_FALSE(GetSimulatorDefaultValuesW(nullptr, &untouched));
    EXPECT_FALSE(GetSimulatorDefaultValues("TEST_SIM", nullptr));
}

// In a process of its own: the lookups keep their registries process-wide.
TEST(FactoryRecordDeathTest, ARegistryMissingAtTheFirstTransformerLookupStaysMissing) {
    // The threadsafe style runs the child as a fresh run of the test binary, so it starts with
    // process-wide registries that no earlier lookup has touched.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // With ele_fact.so refused, the transformer lookup and the defaults lookup both fail and show
    // two boxes. After loads are allowed again and LATE registers, FindItemTransformer still
    // answers null while the defaults lookup succeeds. The child exits 0 only if every step holds.
    EXPECT_EXIT(
        {
            zar::platform::SetMessageBoxEcho(false);
            zar::platform::SetLoadFilter([](std::string_view file) { return file != "ele_fact.so"; });
            ISimulatorDefaultValues* values = nullptr;
            const bool missing = FindItemTransformer("LATE") == nullptr &&
                                 !GetSimulatorDefaultValues("APLAC", &values) &&
                                 zar::platform::RecordedMessageBoxes().size() == 2;
            zar::platform::SetLoadFilter({});
            TestTransformer late("LATE", 0);  // registers: the thunks bind again
            const bool registered = Registered<IKItemTransformer>(u"LATE") == &late;
            const bool stillMissing = FindItemTransformer("LATE") == nullptr;
            const bool defaultsFound = GetSimulatorDefaultValues("APLAC", &values) && values->Release() == 0;
            std::exit(missing && registered && stillMissing && defaultsFound ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
