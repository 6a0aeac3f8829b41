/*
 * Exercises KParameterData, which holds the values of one parameter behind the KParamDef that
 * gives its type. The type decides the storage: a real block for Real, RealVector and Integer
 * rows, a complex block for Complex rows, a text buffer for text rows and an owned list for
 * DataModel rows. Values are addressed by a (row, column) KIndex, and fresh storage is one unset
 * value, DBL_MAX or INT_MAX. Typed reads and writes check the type and leave their message in a
 * static shared by every parameter, read through GetLastError. A parameter built over a caller's
 * block with ownership false borrows that block. Exceptions thrown by the definition become
 * E_FAIL.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <new>
#include <stdexcept>
#include <string>

#include "Simulate/KParamArray.h"
#include "Simulate/KParameterData.h"
#include "Simulate/KParamDef.h"
#include "platform/text.h"
#include "sdk/IKEnumParamData.h"
#include "sdk/KFatalErrorExcept.h"
#include "support/HostCapture.h"

namespace {

using zar::test::HostCaptureTest;

class ParameterDataTest : public HostCaptureTest {
protected:
    // A row of the given type named P.
    static KParamDef Row(int type, unsigned flags = 0) {
        return KParamDef(u"P", type, 15, flags, u"0", u"Description");
    }
    // Looks for one expression anywhere among the recorded assertions, for checks where other
    // assertions may be reported too.
    static bool Asserted(const std::string& expression) {
        const auto all = AssertionExpressions();
        return std::find(all.begin(), all.end(), expression) != all.end();
    }
};

TEST_F(ParameterDataTest, FreshStorageHoldsTheUnsetValues) {
    // {7, 3} lies outside the 1 x 1 fresh storage but still reads the single value.
    const KIndex points[] = {{0, 0}, {7, 3}};
    for (int type : {IKParamDef::Real, IKParamDef::RealVector}) {
        KParamDef row = Row(type);
        KParameterData p(&row);
        for (const KIndex& point : points) {
            double value = 0;
            EXPECT_EQ(p.GetReal(&point, &value), S_OK);
            // DBL_MAX marks an unset real.
            EXPECT_EQ(value, DBL_MAX);
        }
    }
    for (int type : {IKParamDef::Integer, IKParamDef::Enumeration}) {
        KParamDef row = Row(type);
        KParameterData p(&row);
        for (const KIndex& point : points) {
            int value = 0;
            EXPECT_EQ(p.GetInteger(&point, &value), S_OK);
            // INT_MAX marks an unset integer or enumeration.
            EXPECT_EQ(value, 2147483647);
        }
    }
    KParamDef complexRow = Row(IKParamDef::Complex);
    KParameterData complex(&complexRow);
    KComplex c;
    EXPECT_EQ(complex.GetComplex(&points[1], &c), S_OK);
    // Both parts of an unset complex are DBL_MAX.
    EXPECT_EQ(c, (KComplex{DBL_MAX, DBL_MAX}));
    KParamDef textRow = Row(IKParamDef::String);
    KParameterData text(&textRow);
    const char16_t* t = u"x";
    EXPECT_EQ(text.GetString(&t), S_OK);
    // An unset text reads as a null pointer and overwrites the caller's value.
    EXPECT_EQ(t, nullptr);
    int rows = 0, columns = 0;
    EXPECT_EQ(text.GetNumRows(&rows), S_OK);
    EXPECT_EQ(text.GetNumCols(&columns), S_OK);
    // Fresh storage is one row and one column.
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(columns, 1);
    // None of these reads records an assertion.
    EXPECT_TRUE(AssertionExpressions().empty());
}

// Which typed reads each type accepts, and the message of a refusal.
TEST_F(ParameterDataTest, TypedReadsWidenOrLeaveTheMessage) {
    // Selects which typed getter a case calls.
    enum Read { Real, Integer, Complex, Text, Model };
    const struct {
        int type;
        Read read;
        const char* message;  // null: accepted
    } kCases[] = {
        {IKParamDef::Real, Real, nullptr},
        {IKParamDef::RealVector, Real, nullptr},
        {IKParamDef::Integer, Real, "Parameter P must be real"},
        {IKParamDef::Complex, Real, "Parameter P must be real"},
        {IKParamDef::Integer, Integer, nullptr},
        {IKParamDef::Enumeration, Integer, nullptr},
        {IKParamDef::Real, Integer, "Parameter P must be an integer"},
        {IKParamDef::Complex, Complex, nullptr},
        {IKParamDef::Real, Complex, "Parameter P must be complex"},
        {IKParamDef::String, Text, nullptr},
        {IKParamDef::ElementName, Text, nullptr},
        {IKParamDef::InfoString, Text, nullptr},
        {IKParamDef::FileName, Text, nullptr},
        {IKParamDef::Real, Text, "Parameter P must be a text string"},
        {IKParamDef::Real, Model, "Parameter P must be a data model"},
        {IKParamDef::DataModel, Model, "No data found for parameter P"},
    };
    // Each read accepts only its own types: an Integer row is not read as a real, and a Real row
    // is not read as an integer.
    for (const auto& c : kCases) {
        KParamDef row = Row(c.type);
        KParameterData p(&row);
        // The default index is row 0, column 0.
        const KIndex point{};
        double real = 0;
        int integer = 0;
        KComplex complex;
        const char16_t* text = nullptr;
        IKEnumParamData* list = nullptr;
        // E_UNEXPECTED would remain only if no getter ran.
        HRESULT result = E_UNEXPECTED;
        switch (c.read) {
        case Real: result = p.GetReal(&point, &real); break;
        case Integer: result = p.GetInteger(&point, &integer); break;
        case Complex: result = p.GetComplex(&point, &complex); break;
        case Text: result = p.GetString(&text); break;
        // A DataModel row with no list set fails with a message of its own.
        case Model: result = p.GetDataModel(&list); break;
        }
        // The message belongs to the latest failure and is read from the static shared by all
        // parameters.
        if (c.message) {
            EXPECT_EQ(result, E_FAIL) << c.type << "/" << c.read;
            EXPECT_STREQ(KParameterData::GetLastError(), c.message);
        } else {
            EXPECT_EQ(result, S_OK) << c.type << "/" << c.read;
        }
    }
}

TEST_F(ParameterDataTest, ALongNameIsCutToTheMessageBuffer) {
    // A 400-character name makes the message longer than its buffer.
    const std::u16string name(400, u'N');
    KParamDef row(name.c_str(), IKParamDef::Integer, 15, 0, u"0", u"Description");
    KParameterData p(&row);
    double value = 0;
    const KIndex point{};
    EXPECT_EQ(p.GetReal(&point, &value), E_FAIL);
    const std::string message = KParameterData::GetLastError();
    // The message is cut to 255 characters and keeps its start.
    EXPECT_EQ(message.size(), 255u);
    EXPECT_EQ(message.rfind("Parameter NNN", 0), 0u);
}

TEST_F(ParameterDataTest, IntegersWrittenIntoARealReadAsReals) {
    KParamDef row = Row(IKParamDef::Real);
    KParameterData p(&row);
    // SetInteger is accepted on a Real row and stores the number as a real.
    EXPECT_EQ(p.SetInteger(KIndex{}, 3), S_OK);
    double value = 0;
    const KIndex point{};
    EXPECT_EQ(p.GetReal(&point, &value), S_OK);
    EXPECT_EQ(value, 3.0);
}

TEST_F(ParameterDataTest, StoredNumbersReadAsTheNearestInteger) {
    // Numbers round half away from zero, so 2.5 gives 3 and -2.5 gives -3; 2147483647.4 still
    // rounds to INT_MAX, but 2147483647.5 would give 2147483648 and fails with the rounding
    // message, as DBL_MAX does.
    const struct {
        double stored;
        HRESULT result;
        int expected;
    } kCases[] = {
        {2.5, S_OK, 3},
        {-2.5, S_OK, -3},
        {2.4999, S_OK, 2},
        {2147483647.4, S_OK, INT_MAX},
        {-2147483648.4, S_OK, INT_MIN},
        {std::nan(""), S_OK, INT_MIN},
        {2147483647.5, E_FAIL, 0},
        {DBL_MAX, E_FAIL, 0},
    };
    KParamDef row = Row(IKParamDef::Integer);
    for (const auto& c : kCases) {
        // The caller's block holds the number as it stands.
        KRealParameter block;
        *block.At(0, 0) = c.stored;
        // With ownership false, the parameter reads the block on the stack without taking it over.
        KParameterData p(&row, &block, false);
        int value = 0;
        const KIndex point{};
        EXPECT_EQ(p.GetInteger(&point, &value), c.result) << c.stored;
        // The failure message is checked only for the refused numbers.
        if (c.result == S_OK)
            EXPECT_EQ(value, c.expected) << c.stored;
        else
            EXPECT_STREQ(KParameterData::GetLastError(), "Large double float can't be rounded to integer");
    }
}

TEST_F(ParameterDataTest, ResizeShapesTheValuesPerSweepPoint) {
    KParamDef row = Row(IKParamDef::Real);
    KParameterData p(&row);
    // Resize returns the number of values, rows times columns, so 4 x 1 gives 4.
    EXPECT_EQ(p.Resize(4, 1), 4u);
    int rows = 0, columns = 0;
    p.GetNumRows(&rows);
    p.GetNumCols(&columns);
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(columns, 1);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(p.SetReal(KIndex{r, 0}, 10.0 + r), S_OK);
    double value = 0;
    // With one column, the column of an index is ignored: {2, 5} reads row 2, which holds 12.0.
    const KIndex columnIgnored{2, 5};
    EXPECT_EQ(p.GetReal(&columnIgnored, &value), S_OK);
    EXPECT_EQ(value, 12.0);

    // Shrinking to 1 x 1 makes every index read the single value.
    EXPECT_EQ(p.Resize(1, 1), 1u);
    EXPECT_EQ(p.SetReal(KIndex{}, 6.0), S_OK);
    for (const KIndex& point : {KIndex{0, 0}, KIndex{3, 0}, KIndex{9, 9}}) {
        EXPECT_EQ(p.GetReal(&point, &value), S_OK);
        EXPECT_EQ(value, 6.0);
    }

    KParamDef complexRow = Row(IKParamDef::Complex);
    KParameterData complex(&complexRow);
    // 2 x 3 gives 6 values, each of them unset, including the last one at {1, 2}.
    EXPECT_EQ(complex.Resize(2, 3), 6u);
    KComplex c;
    const KIndex last{1, 2};
    EXPECT_EQ(complex.GetComplex(&last, &c), S_OK);
    EXPECT_EQ(c, (KComplex{DBL_MAX, DBL_MAX}));
}

TEST_F(ParameterDataTest, PointsOutsideTheValuesAreRefusedWithoutTouchingThem) {
    KParamDef row = Row(IKParamDef::Real);
    KParameterData p(&row);
    // With three columns the column is checked too, unlike the single-column case above.
    p.Resize(2, 3);
    const KIndex outside[] = {{2, 0}, {0, 3}, {-1, 0}, {0, -1}};
    for (const KIndex& point : outside) {
        // Cleared for each point, so each pass sees only its own two reports.
        zar::host::ClearRecordedAssertions();
        double value = 1.0;
        // Set and Get each report bValidIndex, and the failed Get leaves the output at 1.0.
        EXPECT_EQ(p.SetReal(point, 5.0), E_FAIL);
        EXPECT_EQ(p.GetReal(&point, &value), E_FAIL);
        EXPECT_EQ(value, 1.0);
        EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"bValidIndex", "bValidIndex"}));
    }
    // None of the refused writes reached any of the six values.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 2; ++r) {
            double value = 0;
            const KIndex point{r, c};
            p.GetReal(&point, &value);
            EXPECT_EQ(value, DBL_MAX);
        }
}

TEST_F(ParameterDataTest, OversizedResizeFailsAndLeavesOneUnsetValue) {
    KParamDef row = Row(IKParamDef::Integer);
    KParameterData p(&row);
    p.Resize(3, 1);
    // 100000 x 100000 is 10^10 values; the bad_alloc reaches the caller.
    EXPECT_THROW(p.Resize(100000, 100000), std::bad_alloc);
    int rows = 0, value = 0;
    const KIndex point{2, 0};
    p.GetNumRows(&rows);
    // After the failure the storage is one row, not the earlier three, and holds an unset value.
    EXPECT_EQ(rows, 1);
    // With one row, {2, 0} reads that row.
    EXPECT_EQ(p.GetInteger(&point, &value), S_OK);
    EXPECT_EQ(value, 2147483647);
}

// A write that its type check refuses changes nothing, whatever the storage.
TEST_F(ParameterDataTest, RefusedWritesLeaveEveryValueUnchanged) {
    const KIndex point{};
    {
        KParamDef row = Row(IKParamDef::Real);
        KParameterData p(&row);
        // A Real row refuses complex writes and reports both the type check and the missing
        // complex block.
        EXPECT_EQ(p.SetComplex(point, KComplex{1, 2}), E_FAIL);
        EXPECT_TRUE(Asserted("zar_CheckType(m_ParamDef, IKParamDef::Complex)"));
        EXPECT_TRUE(Asserted("dynamic_cast<const KCmplxParameter*>(m_uRealData)"));
        // Text writes are refused as well.
        EXPECT_EQ(p.SetString(u"text"), E_FAIL);
        double value = 0;
        p.GetReal(&point, &value);
        EXPECT_EQ(value, DBL_MAX);
    }
    {
        KParamDef row = Row(IKParamDef::Complex);
        KParameterData p(&row);
        // A Complex row refuses both real and integer writes.
        EXPECT_EQ(p.SetReal(point, 1.0), E_FAIL);
        EXPECT_EQ(p.SetInteger(point, 1), E_FAIL);
        KComplex value;
        p.GetComplex(&point, &value);
        EXPECT_EQ(value, (KComplex{DBL_MAX, DBL_MAX}));
    }
    {
        KParamDef row = Row(IKParamDef::Integer);
        KParameterData p(&row);
        // SetReal accepts only Real and RealVector rows, so an Integer row refuses it even though
        // its values are kept in a real block.
        EXPECT_EQ(p.SetReal(point, 2.5), E_FAIL);
        EXPECT_TRUE(Asserted(
            "zar_CheckType(m_ParamDef, IKParamDef::Real) || zar_CheckType(m_ParamDef, IKParamDef::RealVector)"));
        int value = 0;
        p.GetInteger(&point, &value);
        EXPECT_EQ(value, 2147483647);
    }
    {
        // No block at all behind a text.
        KParamDef row = Row(IKParamDef::String);
        KParameterData p(&row);
        // Cleared so that only this write's reports are compared.
        zar::host::ClearRecordedAssertions();
        EXPECT_EQ(p.SetInteger(point, 4), E_FAIL);
        // SetInteger accepts Integer, Enumeration and Real rows; here both that check and the cast
        // to a real block fail.
        EXPECT_EQ(AssertionExpressions(),
                  (std::vector<std::string>{
                      "zar_CheckType(m_ParamDef, IKParamDef::Integer)||zar_CheckType(m_ParamDef, "
                      "IKParamDef::Enumeration) ||zar_CheckType(m_ParamDef, IKParamDef::Real)",
                      "dynamic_cast<const KRealParameter*>(m_uRealData)"}));
        // The refused write leaves the text still writable.
        EXPECT_EQ(p.SetStringA("still a text"), S_OK);
    }
}

TEST_F(ParameterDataTest, ComplexOverACallersRealBlockReadsButIsNeverWrittenAsComplex) {
    KParamDef row = Row(IKParamDef::Complex);
    // A 2 x 1 real block belonging to the caller, borrowed because ownership is false.
    KRealParameter block(2, 1);
    *block.At(0, 0) = 1.5;
    *block.At(1, 0) = 2.5;
    KParameterData p(&row, &block, false);
    KComplex value;
    const KIndex second{1, 0};
    EXPECT_EQ(p.GetComplex(&second, &value), S_OK);
    // The stored real becomes the real part, and the imaginary part is 0.
    EXPECT_EQ(value, (KComplex{2.5, 0.0}));
    // Writing a complex needs a complex block, so the write fails and both reals stay as they
    // were.
    EXPECT_EQ(p.SetComplex(second, KComplex{7, 8}), E_FAIL);
    EXPECT_EQ(*block.At(1, 0), 2.5);
    EXPECT_EQ(*block.At(0, 0), 1.5);
}

TEST_F(ParameterDataTest, OwnedTextBufferGrowsByFifteenAndIsReused) {
    KParamDef row = Row(IKParamDef::String);
    KParameterData p(&row);
    const char16_t* text = nullptr;
    // Five characters give a capacity of 20, which is 5 + 15.
    EXPECT_EQ(p.SetString(u"abcde"), S_OK);
    EXPECT_EQ(p.GetTextCapacity(), 20u);
    p.GetString(&text);
    const char16_t* buffer = text;
    EXPECT_EQ(WideView(text), u"abcde");

    const std::u16string twenty(20, u't');
    // Twenty characters still fit the capacity of 20, so the same buffer is reused.
    EXPECT_EQ(p.SetString(twenty.c_str()), S_OK);
    p.GetString(&text);
    EXPECT_EQ(text, buffer);
    EXPECT_EQ(WideView(text), twenty);

    const std::u16string longer(21, u'l');
    // Twenty-one characters do not fit, and the new capacity is 21 + 15 = 36.
    EXPECT_EQ(p.SetString(longer.c_str()), S_OK);
    EXPECT_EQ(p.GetTextCapacity(), 36u);
    p.GetString(&text);
    EXPECT_EQ(WideView(text), longer);

    // SetStringA takes UTF-8 and stores it as UTF-16, as the expected text shows.
    EXPECT_EQ(p.SetStringA("Z\xC3\xA9"), S_OK);
    p.GetString(&text);
    EXPECT_EQ(WideView(text), u"Z\u00E9");
    // A text holds no sized values, so Resize returns 0 and leaves an empty text.
    EXPECT_EQ(p.Resize(3, 3), 0u);
    p.GetString(&text);
    EXPECT_EQ(WideView(text), u"");
}

TEST_F(ParameterDataTest, ATextOfACallerIsBorrowedUntilANarrowTextIsSet) {
    KParamDef row = Row(IKParamDef::FileName);
    // No block, and ownership false.
    KParameterData p(&row, nullptr, false);
    const char16_t* callers = u"/data/a.s2p";
    const char16_t* text = nullptr;
    // The caller's text is kept by pointer, not copied.
    EXPECT_EQ(p.SetString(callers), S_OK);
    p.GetString(&text);
    EXPECT_EQ(text, callers);
    // A narrow text is converted into a buffer owned by the parameter.
    EXPECT_EQ(p.SetStringA("own.s2p"), S_OK);
    p.GetString(&text);
    EXPECT_NE(text, callers);
    EXPECT_EQ(WideView(text), u"own.s2p");
}

TEST_F(ParameterDataTest, TextFromACallersBlockIsCopied) {
    KParamDef row = Row(IKParamDef::String);
    KTextParameter block;
    *block.At(0, 0) = std::string(300, 'q');
    // The caller's block holds a 300-character text.
    KParameterData p(&row, &block, false);
    const char16_t* text = nullptr;
    // GetString copies the text into the parameter's buffer, cut to 255 characters, and the
    // capacity matches.
    EXPECT_EQ(p.GetString(&text), S_OK);
    EXPECT_EQ(WideView(text), std::u16string(255, u'q'));
    EXPECT_EQ(p.GetTextCapacity(), 255u);
}

TEST_F(ParameterDataTest, AnswersItsDefinitionAndItself) {
    // Unit 3 and the Binning flag, so the forwarded getters below can be told apart from default
    // values.
    KParamDef row(u"GATE", IKParamDef::Real, 3, IKParamDef::Binning, u"1", u"Description");
    KParameterData p(&row);
    void* out = nullptr;
    // All three give the parameter seen as IKParameterDataEx.
    for (const IID& iid : {IID_IKParameterData, IID_IKParameterDataEx, IID_IUnknown}) {
        EXPECT_EQ(p.QueryInterface(iid, &out), S_OK);
        EXPECT_EQ(out, static_cast<IKParameterDataEx*>(&p));
    }
    // IKParamDef is answered with the definition itself, not with the parameter.
    EXPECT_EQ(p.QueryInterface(IID_IKParamDef, &out), S_OK);
    EXPECT_EQ(out, static_cast<IKParamDef*>(&row));
    EXPECT_EQ(p.QueryInterface(IID_IKEnumParamData, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(p.QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    // Only the null out pointer is reported.
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"ppvObject"}));

    int unit = 0, type = 0, state = -1, code = 0;
    unsigned flags = 0;
    const char16_t* name = nullptr;
    // The definition getters answer with the row's values.
    EXPECT_EQ(p.GetUnit(&unit), S_OK);
    EXPECT_EQ(p.GetType(&type), S_OK);
    EXPECT_EQ(p.GetName(&name), S_OK);
    EXPECT_EQ(p.GetFlags(&flags), S_OK);
    EXPECT_EQ(p.GetState(&state), S_OK);
    EXPECT_EQ(unit, 3);
    EXPECT_EQ(type, IKParamDef::Real);
    EXPECT_EQ(WideView(name), u"GATE");
    EXPECT_EQ(flags, IKParamDef::Binning);
    // A fresh parameter reports state 0.
    EXPECT_EQ(state, 0);
    // There is no owner code to give.
    EXPECT_EQ(p.GetOwnerCode(&code), E_FAIL);
    EXPECT_EQ(p.Reserved(nullptr, nullptr), E_NOTIMPL);
    // Both report 0 for a fresh parameter.
    EXPECT_EQ(p.IsUnchanged(), 0);
    EXPECT_EQ(p.IsOwnerClear(), 0);
    // The count starts at 1.
    EXPECT_EQ(p.AddRef(), 2u);
    EXPECT_EQ(p.Release(), 1u);
}

// A parameter object that counts the live ones.
class KCounted final : public KParameterData {
public:
    // Counts constructions minus destructions across all instances.
    static inline int live = 0;
    explicit KCounted(IKParamDef* definition) : KParameterData(definition) { ++live; }
    ~KCounted() override { --live; }
};

TEST_F(ParameterDataTest, AnOwnedDataModelIsDeletedWithItsItems) {
    KParamDef modelRow = Row(IKParamDef::DataModel);
    KParamDef itemRow = Row(IKParamDef::Real);
    {
        KParameterData model(&modelRow);
        auto* first = new KParamArray;
        first->Append(new KCounted(&itemRow));
        first->Append(new KCounted(&itemRow));
        // The parameter takes the list, and the items with it.
        ASSERT_EQ(model.SetDataModel(first), S_OK);
        IKEnumParamData* list = nullptr;
        ASSERT_EQ(model.GetDataModel(&list), S_OK);
        EXPECT_EQ(list, static_cast<IKEnumParamData*>(first));
        EXPECT_EQ(KCounted::live, 2);
        ASSERT_EQ(model.SetDataModel(first), S_OK);  // the same list again: kept
        EXPECT_EQ(KCounted::live, 2);

        // Another list replaces the first, which goes with its items.
        auto* second = new KParamArray;
        second->Append(new KCounted(&itemRow));
        // Replacing the list deletes the first list and its two items, so live goes from 3 to 1.
        ASSERT_EQ(model.SetDataModel(second), S_OK);
        EXPECT_EQ(KCounted::live, 1);
    }
    // Leaving the scope deletes the second list and its item.
    EXPECT_EQ(KCounted::live, 0);
    EXPECT_TRUE(AssertionExpressions().empty());

    // Refused, and left with the caller: a parameter of another type, and
    // one that does not own its data.
    KParamArray kept;
    KParameterData real(&itemRow);
    // A Real row refuses a list.
    EXPECT_EQ(real.SetDataModel(&kept), E_FAIL);
    KVarDimDataT<double> block;
    // A parameter over a caller's block does not own its data, so it may not take a list.
    KParameterData borrowing(&modelRow, &block, false);
    zar::host::ClearRecordedAssertions();
    EXPECT_EQ(borrowing.SetDataModel(&kept), E_FAIL);
    // The refusal reports m_OwnsData, and nothing can be read back afterwards.
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"m_OwnsData"}));
    IKEnumParamData* list = nullptr;
    EXPECT_EQ(borrowing.GetDataModel(&list), E_FAIL);
}

TEST_F(ParameterDataTest, WithoutADefinitionTheGettersFail) {
    // Built without a definition.
    KParameterData p(nullptr);
    int type = 0;
    EXPECT_EQ(p.GetType(&type), E_FAIL);
    // A getter that needs the definition fails and reports m_ParamDef.
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"m_ParamDef"}));
    void* out = &type;
    // With no definition to hand out, IKParamDef is not answered and the out pointer is cleared.
    EXPECT_EQ(p.QueryInterface(IID_IKParamDef, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
}

// A definition of the simulator that fails by throwing.
class ThrowingDef final : public IKParamDef {
public:
    enum Kind { Fatal, Standard };
    explicit ThrowingDef(Kind kind) : m_kind(kind) {}
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    // Fixed counts, because the object lives on the stack.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT GetName(const char16_t**) override { return Throw(); }
    HRESULT GetDefault(const char16_t**) override { return Throw(); }
    HRESULT GetDescription(const char16_t**) override { return Throw(); }
    HRESULT GetUnit(int*) override { return Throw(); }
    HRESULT GetType(int* type) override {
        if (m_typeReads++ == 0) {  // the constructor's read succeeds
            *type = IKParamDef::Real;
            return S_OK;
        }
        return Throw();
    }
    HRESULT GetFlags(unsigned*) override { return Throw(); }
    HRESULT SetFlags(unsigned) override { return Throw(); }
    HRESULT Reserved(void*) override { return Throw(); }
    HRESULT GetNumbEnums(int*) override { return Throw(); }
    HRESULT GetEnumValue(int, std::int32_t*) override { return Throw(); }

private:
    // Every call except the first GetType ends here, with the exception kind chosen at
    // construction.
    HRESULT Throw() {
        if (m_kind == Fatal) throw KFatalErrorExcept("simulator gone");
        throw std::runtime_error("definition unreadable");
    }
    Kind m_kind;
    int m_typeReads = 0;
};

TEST_F(ParameterDataTest, ExceptionsFromTheDefinitionBecomeFailures) {
    ThrowingDef fatal(ThrowingDef::Fatal);
    KParameterData p(&fatal);
    int unit = 0;
    // A fatal exception becomes E_FAIL and shows one message box with its text.
    EXPECT_EQ(p.GetUnit(&unit), E_FAIL);
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"Fatal Error\n\nsimulator gone in COM interface\n\nPress Cancel to Abort"}));

    ThrowingDef standard(ThrowingDef::Standard);
    KParameterData q(&standard);
    double value = 0;
    const KIndex point{};
    int rows = 0;
    const char16_t* name = nullptr;
    // Other exceptions become E_FAIL, with their text as the last error.
    EXPECT_EQ(q.GetReal(&point, &value), E_FAIL);
    EXPECT_STREQ(KParameterData::GetLastError(), "definition unreadable");
    // These calls fail in the same way.
    EXPECT_EQ(q.GetNumRows(&rows), E_FAIL);
    EXPECT_EQ(q.GetName(&name), E_FAIL);
    EXPECT_EQ(q.SetString(u"x"), E_FAIL);
    // Only the fatal exception shows a box; the standard ones add none.
    EXPECT_EQ(BoxTexts().size(), 1u);
}

}  // namespace
