/*
 * Tests KParamArray, a list of IKParameterData pointers. It hands out items by index, answers its
 * list and binned interfaces with a shared reference count, and deletes its items on Clear but not
 * when it is destroyed. The binned part picks a parameter set from rows flagged Binning. These
 * rows come in lower and upper bound pairs, one pair per value, and each row is a vector with one
 * bound per set, or a single bound shared by every set. The order of calls is SetNumValues, then
 * SetValue for each index, then SelectParameterSet. That call selects the first set whose bounds
 * hold every value, and a failure leaves a message for GetLastError.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Simulate/KParamArray.h"
#include "Simulate/KParamDef.h"
#include "support/HostCapture.h"

namespace {

using zar::test::HostCaptureTest;

class ParamArrayTest : public HostCaptureTest {};

TEST_F(ParamArrayTest, HandsOutItsItemsByIndex) {
    KParamDef row(u"A", IKParamDef::Real, 15, 0, u"0", u"Description");
    KParameterData first(&row), second(&row);
    KParamArray array(2);
    // Items are appended by pointer and come back as the same pointers from both GetParameter and
    // GetItem.
    array.Append(&first);
    array.Append(&second);

    int count = 0;
    EXPECT_EQ(array.GetCount(&count), S_OK);
    EXPECT_EQ(count, 2);
    IKParameterData* item = nullptr;
    EXPECT_EQ(array.GetParameter(1, &item), S_OK);
    EXPECT_EQ(item, &second);
    EXPECT_EQ(array.GetItem(0, &item), S_OK);
    EXPECT_EQ(item, &first);
    // Both the count and -1 are outside; the out pointer is cleared on failure instead of being
    // left at first.
    for (int outside : {2, -1}) {
        item = &first;
        EXPECT_EQ(array.GetParameter(outside, &item), E_FAIL);
        EXPECT_EQ(item, nullptr);
        EXPECT_EQ(array.GetAt(outside), nullptr);
    }
    // A null out pointer gives E_POINTER.
    EXPECT_EQ(array.GetParameter(0, nullptr), E_POINTER);
}

TEST_F(ParamArrayTest, AnswersTheListAndItsBinnedPart) {
    KParamArray array;
    void* out = nullptr;
    // IKEnumParamData and IUnknown both give the same pointer, the array seen as IKEnumParamData.
    EXPECT_EQ(array.QueryInterface(IID_IKEnumParamData, &out), S_OK);
    EXPECT_EQ(out, static_cast<IKEnumParamData*>(&array));
    EXPECT_EQ(array.QueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_EQ(out, static_cast<IKEnumParamData*>(&array));
    EXPECT_EQ(array.QueryInterface(IID_IKBinnedParameters, &out), S_OK);
    auto* binned = static_cast<IKBinnedParameters*>(out);
    EXPECT_EQ(binned, static_cast<IKBinnedParameters*>(&array));
    // The binned part's IUnknown is the array's.
    EXPECT_EQ(binned->QueryInterface(IID_IKEnumParamData, &out), S_OK);
    EXPECT_EQ(out, static_cast<IKEnumParamData*>(&array));
    // AddRef and Release through the binned part change the array's own count, which starts at 1.
    EXPECT_EQ(binned->AddRef(), 2u);
    EXPECT_EQ(binned->Release(), 1u);
    // An unknown interface clears the out pointer; only the call with a null out pointer records
    // an assertion.
    EXPECT_EQ(array.QueryInterface(IID_IKParameterData, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(array.QueryInterface(IID_IKEnumParamData, nullptr), E_POINTER);
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"ppvObject"}));
}

TEST_F(ParamArrayTest, ClearDeletesTheItemsTheDestructorDoesNot) {
    // Static, so the destructor of the local type can reach it without capturing anything.
    static int destroyed = 0;
    struct Counted : KParameterData {
        using KParameterData::KParameterData;
        ~Counted() override { ++destroyed; }
    };
    KParamDef row(u"A", IKParamDef::Real, 15, 0, u"0", u"Description");
    // This item is on the stack, so the array's destructor must not delete it, and the count of 0
    // shows that it does not.
    Counted kept(&row);
    {
        KParamArray array;
        array.Append(&kept);
    }
    EXPECT_EQ(destroyed, 0);
    KParamArray array;
    array.Append(new Counted(&row));
    // A null item is accepted and Clear skips it, so two deletions are counted.
    array.Append(nullptr);
    array.Append(new Counted(&row));
    array.Clear();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(array.Count(), 0);
}

// An array with binned parameter sets; rows are added with their values per set.
class BinnedSetsTest : public HostCaptureTest {
protected:
    // Definitions are kept in m_rows because each item holds a pointer to its row; the items are
    // on the heap and are deleted by the Clear in TearDown, since the array's destructor leaves
    // them.
    void Add(const char16_t* name, int type, unsigned flags, const std::vector<double>& values) {
        m_rows.push_back(std::make_unique<KParamDef>(name, type, 15, flags, u"0", u"Description"));
        auto* item = new KParameterData(m_rows.back().get());
        // One row per parameter set and one column, so values[j] is the bound for set j.
        item->Resize(static_cast<int>(values.size()), 1);
        for (std::size_t j = 0; j < values.size(); ++j) item->SetReal(KIndex{static_cast<int>(j), 0}, values[j]);
        m_array.Append(item);
    }
    void AddBound(const char16_t* name, const std::vector<double>& values) {
        // A single bound is stored as a Real and several as a RealVector; both get the Binning
        // flag.
        Add(name, values.size() == 1 ? IKParamDef::Real : IKParamDef::RealVector, IKParamDef::Binning, values);
    }
    // Sets the value count, then each value in order, then asks for a selection, and returns only
    // the result of the selection.
    HRESULT Select(std::initializer_list<double> values) {
        IKBinnedParameters& binned = m_array;
        binned.SetNumValues(static_cast<int>(values.size()));
        int i = 0;
        for (double value : values) binned.SetValue(i++, value);
        return binned.SelectParameterSet();
    }
    int Selected() {
        // Stays -1 if the call writes nothing.
        int set = -1;
        static_cast<IKBinnedParameters&>(m_array).GetSelectedSet(&set);
        return set;
    }
    std::string LastError() {
        const char* text = nullptr;
        static_cast<IKBinnedParameters&>(m_array).GetLastError(&text);
        return text;
    }
    void TearDown() override {
        // Clear must run here, while the definitions in m_rows still exist, because the array's
        // destructor would not delete the items.
        m_array.Clear();
        HostCaptureTest::TearDown();
    }

    std::vector<std::unique_ptr<KParamDef>> m_rows;
    KParamArray m_array;
};

TEST_F(BinnedSetsTest, SelectsTheFirstSetWhoseBoundsHoldEveryValue) {
    // A row without the Binning flag takes no part in the selection.
    Add(u"OTHER", IKParamDef::Real, 0, {42.0});
    // MIN1/MAX1 bound the first value and MIN2/MAX2 the second; set j runs from MINk[j] inclusive
    // to MAXk[j] exclusive, so set 1 holds x1 in [10, 20) and x2 in [0, 5).
    AddBound(u"MIN1", {0, 10, 10});
    AddBound(u"MAX1", {10, 20, 30});
    AddBound(u"MIN2", {0, 0, 5});
    AddBound(u"MAX2", {5, 5, 10});
    // Worked case: (10, 5) fails set 0 because 10 is not below MAX1[0] = 10, fails set 1 because 5
    // is not below MAX2[1] = 5, and lands in set 2.
    const struct {
        double x1, x2;
        int set;  // -1: none matches
    } kCases[] = {
        {5, 1, 0},  {0, 0, 0},    // lower bounds match
        {10, 1, 1}, {15, 4.9, 1}, {10, 5, 2}, {29.9, 9.9, 2},
        {10, 10, -1},             // an upper bound does not
        {-1, 1, -1}, {30, 7, -1},
    };
    for (const auto& c : kCases) {
        ASSERT_EQ(Select({0.5, 0.5}), S_OK);  // set 0 before each case
        const HRESULT result = Select({c.x1, c.x2});
        if (c.set >= 0) {
            EXPECT_EQ(result, S_OK) << c.x1 << "," << c.x2;
            EXPECT_EQ(Selected(), c.set) << c.x1 << "," << c.x2;
        } else {
            EXPECT_EQ(result, E_FAIL) << c.x1 << "," << c.x2;
            // A failed selection keeps the previous set, which is 0 here.
            EXPECT_EQ(Selected(), 0);
        }
    }
    Select({10, 10});
    // The message lists the values that matched no set.
    EXPECT_EQ(LastError(), "No parameter sets match the constraints ( 10 10 )");
}

// A bound of length 1 applies to every set, so x2 must lie in [1, 2) for any set; x1 = 25 then
// falls in set 2, [20, 30).
TEST_F(BinnedSetsTest, SingleValueBoundsHoldForEverySet) {
    AddBound(u"MIN1", {0, 10, 20});
    AddBound(u"MAX1", {10, 20, 30});
    AddBound(u"MIN2", {1});
    AddBound(u"MAX2", {2});
    EXPECT_EQ(Select({25, 1.5}), S_OK);
    EXPECT_EQ(Selected(), 2);
    // 2 is not below the shared upper bound of 2.
    EXPECT_EQ(Select({25, 2}), E_FAIL);
}

TEST_F(BinnedSetsTest, MessagesOfAFailedSelection) {
    AddBound(u"MIN1", {0, 1, 2});
    AddBound(u"MAX1", {1, 2, 3});
    AddBound(u"MIN2", {0, 1, 2});
    // Three binning rows with two values are refused with this count.
    EXPECT_EQ(Select({0.5, 0.5}), E_FAIL);
    EXPECT_EQ(LastError(), "Found 3 binning parameters, expected 2");

    // Every real vector counts, binning or not; one of length 1 does not.
    Add(u"SHORT", IKParamDef::RealVector, 0, {9});
    Add(u"LONG", IKParamDef::RealVector, 0, {1, 2, 3, 4});
    // Each vector must have one entry per set, three here, so the four entries of LONG are
    // refused.
    EXPECT_EQ(Select({0.5}), E_FAIL);
    EXPECT_EQ(LastError(), "Parameter 'LONG' length is 4, must be 3");

    // After SetNumValues(1) only index 0 exists, so 1 and -1 are both refused with this message.
    EXPECT_EQ(static_cast<IKBinnedParameters&>(m_array).SetValue(1, 0.0), E_FAIL);
    EXPECT_EQ(LastError(), "Binning parameter index out of range");
    EXPECT_EQ(static_cast<IKBinnedParameters&>(m_array).SetValue(-1, 0.0), E_FAIL);
    // A negative count is refused.
    EXPECT_EQ(static_cast<IKBinnedParameters&>(m_array).SetNumValues(-3), E_FAIL);
    EXPECT_EQ(LastError(), "Binning value count out of range");
}

TEST_F(BinnedSetsTest, WithoutValuesTheSelectionStays) {
    AddBound(u"MIN", {0, 1});
    AddBound(u"MAX", {1, 2});
    // 1.5 lies in set 1, [1, 2).
    ASSERT_EQ(Select({1.5}), S_OK);
    ASSERT_EQ(Selected(), 1);
    // With no values there is nothing to check, so the call succeeds and set 1 stays selected.
    EXPECT_EQ(Select({}), S_OK);
    EXPECT_EQ(Selected(), 1);
}

TEST_F(BinnedSetsTest, NewValuesStartAtZero) {
    AddBound(u"MIN", {-2, -1, 1});
    AddBound(u"MAX", {-1, 1, 2});
    IKBinnedParameters& binned = m_array;
    // A new count sets every value to 0, which falls in set 1, [-1, 1).
    ASSERT_EQ(binned.SetNumValues(1), S_OK);
    EXPECT_EQ(binned.SelectParameterSet(), S_OK);
    EXPECT_EQ(Selected(), 1);
    // The same count keeps the values.
    binned.SetValue(0, 1.5);
    // Setting the same count again keeps 1.5, so set 2, [1, 2), is chosen.
    ASSERT_EQ(binned.SetNumValues(1), S_OK);
    EXPECT_EQ(binned.SelectParameterSet(), S_OK);
    EXPECT_EQ(Selected(), 2);
}

}  // namespace
