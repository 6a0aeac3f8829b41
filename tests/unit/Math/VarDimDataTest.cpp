/*
 * Tests the variable-dimension parameter blocks and the parameter readers built on them. A block's
 * mode follows its dimensions: Single for 1 x 1 or for any block with zero elements, Column for n
 * x 1, and Matrix otherwise, including 1 x n. At maps a sweep point to an element column by
 * column, with Single answering every point and out-of-block points of the other modes answering
 * null. Further tests cover Resize, Assign, zero-filled complex blocks, oversized dimensions that
 * throw std::bad_alloc, and reader functions that answer zero or throw std::runtime_error on a
 * failed read.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "Math/KVarDimData.h"
#include "Math/ParamValueReaders.h"
#include "Simulate/KParamArray.h"
#include "Simulate/KParamDef.h"
#include "support/HostCapture.h"

namespace {

using zar::test::HostCaptureTest;

// A block of rows x columns whose array element k holds k (the inline value -1).
KRealParameter Numbered(int rows, int columns) {
    KRealParameter block(rows, columns);
    // A Single block holds one value, and -1 marks it so that every point is expected to read -1.
    if (block.GetMode() == KVarDimBase::Single) {
        *block.At(0, 0) = -1.0;
        return block;
    }
    // Each element (r,c) receives its column-major index r + c*rows. For example, in a 5 x 2 block
    // (3,1) holds 3 + 1*5 = 8.
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            *block.At(r, c) = block.GetMode() == KVarDimBase::Column ? r : r + c * rows;
    return block;
}

TEST(VarDimDataTest, ModeAndCountFollowTheDimensions) {
    // The count is rows*columns, so any zero dimension gives 0. Such empty blocks and 1 x 1 are
    // both Single, while 1 x 4 is Matrix rather than Column.
    const struct {
        int rows, columns, mode;
        std::uint32_t count;
    } kCases[] = {
        {1, 1, KVarDimBase::Single, 1}, {0, 3, KVarDimBase::Single, 0}, {3, 0, KVarDimBase::Single, 0},
        {5, 1, KVarDimBase::Column, 5}, {5, 0, KVarDimBase::Single, 0}, {1, 4, KVarDimBase::Matrix, 4},
        {5, 2, KVarDimBase::Matrix, 10},
    };
    for (const auto& c : kCases) {
        const KRealParameter block(c.rows, c.columns);
        EXPECT_EQ(block.GetMode(), c.mode) << c.rows << " x " << c.columns;
        EXPECT_EQ(block.GetCount(), c.count) << c.rows << " x " << c.columns;
        // The dimensions are kept as given even when the mode is Single with no elements.
        EXPECT_EQ(block.GetRows(), c.rows);
        EXPECT_EQ(block.GetColumns(), c.columns);
    }
}

TEST(VarDimDataTest, SweepPointsAddressTheirElement) {
    const struct {
        int rows, columns;
        KIndex point;
        double expected;  // -1: the single value
    } kCases[] = {
        {1, 1, {0, 0}, -1}, {1, 1, {7, 3}, -1}, {1, 1, {-4, 9}, -1},  // one value for every point
        {5, 1, {3, 7}, 3},  {5, 1, {0, 0}, 0},                        // a column ignores the column index
        {5, 2, {3, 1}, 8},  {5, 2, {4, 0}, 4},                        // column by column
        {1, 4, {0, 2}, 2},                                            // one row, four columns: a matrix
        {0, 3, {2, 2}, -1},                                           // no elements: the single value
    };
    // In Column mode the column index is ignored, so (3,7) in a 5 x 1 block reads 3. The empty 0 x
    // 3 block falls back to its single value, which Numbered set to -1.
    for (const auto& c : kCases) {
        KRealParameter block = Numbered(c.rows, c.columns);
        const double* element = block.At(c.point);
        // ASSERT rather than EXPECT, so a null element is never dereferenced on the next line.
        ASSERT_NE(element, nullptr) << c.rows << " x " << c.columns;
        EXPECT_EQ(*element, c.expected) << c.rows << " x " << c.columns << " at " << c.point.row << "," << c.point.col;
    }
}

TEST(VarDimDataTest, PointsOutsideTheBlockHaveNoElement) {
    const struct {
        int rows, columns;
        KIndex point;
    } kCases[] = {
        {5, 1, {5, 0}}, {5, 1, {-1, 0}}, {5, 2, {0, 2}}, {5, 2, {5, 1}}, {5, 2, {0, -1}}, {1, 4, {1, 0}},
    };
    // Rows at or past the row count, negative indexes and columns past the end all miss: At
    // answers null and Contains agrees.
    for (const auto& c : kCases) {
        KRealParameter block(c.rows, c.columns);
        EXPECT_EQ(block.At(c.point), nullptr) << c.point.row << "," << c.point.col;
        EXPECT_FALSE(block.Contains(c.point.row, c.point.col));
    }
}

TEST(VarDimDataTest, WritingThroughAnyPointOfASingleValueChangesIt) {
    KRealParameter block;
    *block.At(KIndex{6, 2}) = 4.5;
    EXPECT_EQ(*block.At(0, 0), 4.5);
}

TEST(VarDimDataTest, ResizeKeepsContentsOnlyForTheSameDimensions) {
    KRealParameter block = Numbered(3, 2);
    // Numbered(3,2) stores 2 + 1*3 = 5 at (2,1), and resizing to the same 3 x 2 must keep it.
    block.Resize(3, 2);
    EXPECT_EQ(*block.At(2, 1), 5.0);
    // New dimensions, even with the same count of 6, bring zeroed contents.
    block.Resize(2, 3);
    EXPECT_EQ(*block.At(1, 1), 0.0);
}

TEST(VarDimDataTest, AssignFillsEveryElementAndAnswersTheCount) {
    KRealParameter block;
    // Assign answers rows*columns, here 3*2 = 6, after writing every element.
    EXPECT_EQ(block.Assign(3, 2, 7.0), 6u);
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 3; ++r) EXPECT_EQ(*block.At(r, c), 7.0);
    // 1 x 1 turns the block Single, so the far point (9,9) reads the assigned value.
    EXPECT_EQ(block.Assign(1, 1, 2.0), 1u);
    EXPECT_EQ(*block.At(9, 9), 2.0);
    // No elements: nothing is written, the single value stays as it was.
    EXPECT_EQ(block.Assign(0, 3, 8.0), 0u);
    EXPECT_EQ(*block.At(0, 0), 2.0);
}

TEST(VarDimDataTest, NewComplexBlockHoldsZeros) {
    KCmplxParameter block(2, 2);
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 2; ++r) EXPECT_EQ(*block.At(r, c), (KComplex{0.0, 0.0}));
}

// Both huge products and negative dimensions must fail as std::bad_alloc.
TEST(VarDimDataTest, SizesBeyondTheAddressRangeFailLikeExhaustedMemory) {
    const struct {
        int rows, columns;
    } kCases[] = {{65536, 65537}, {-1, 3}, {3, -1}, {-2, -2}, {0x7FFFFFFF, 0x7FFFFFFF}};
    for (const auto& c : kCases) {
        // Each case starts from a 4 x 1 Column block, so the fall back to Single after the failure
        // is visible.
        KRealParameter block = Numbered(4, 1);
        EXPECT_THROW(block.Resize(c.rows, c.columns), std::bad_alloc) << c.rows << " x " << c.columns;
        // What is left is a single value that answers every point.
        EXPECT_EQ(block.GetMode(), KVarDimBase::Single);
        // After the failure, the Single value answers (3,0) like any other point.
        EXPECT_NE(block.At(KIndex{3, 0}), nullptr);
    }
    // The limit is on bytes: 2^28 complex values fit, one more does not.
    KCmplxParameter complex;
    EXPECT_THROW(complex.Resize((1 << 28) + 1, 1), std::bad_alloc);
}

// The ParamValueReadersTest fixture adds host assertion capture to the reader tests.
class ParamValueReadersTest : public HostCaptureTest {};

TEST_F(ParamValueReadersTest, ReadSingleValuesAndZeroWhenTheReadFails) {
    KParamDef realRow(u"R", IKParamDef::Real, 15, 0, u"0", u"Description");
    KParamDef intRow(u"N", IKParamDef::Integer, 15, 0, u"0", u"Description");
    KParameterData real(&realRow);
    KParameterData integer(&intRow);
    // real becomes a 3 x 1 column holding 0.0, 1.5 and 3.0, while integer stays a single value.
    real.Resize(3, 1);
    for (int r = 0; r < 3; ++r) real.SetReal(KIndex{r, 0}, 1.5 * r);
    integer.SetInteger(KIndex{}, 4);

    // The column ignores column index 5, so row 2 reads 3.0.
    EXPECT_EQ(GetParamReal(&real, KIndex{2, 5}), 3.0);
    EXPECT_EQ(GetParamRealAt(&real, 1), 1.5);
    EXPECT_EQ(GetParamNumRows(&real), 3);
    EXPECT_EQ(GetParamInteger(&integer, KIndex{}), 4);
    // Reads the type check refuses, and points outside the block.
    EXPECT_EQ(GetParamReal(&integer, KIndex{}), 0.0);
    EXPECT_EQ(GetParamInteger(&real, KIndex{}), 0);
    // Index 3 lies past the three rows, so the read fails and answers 0.0.
    EXPECT_EQ(GetParamRealAt(&real, 3), 0.0);
    EXPECT_EQ(GetParamReal(nullptr, KIndex{}), 0.0);
    EXPECT_EQ(GetParamNumRows(nullptr), 0);
}

TEST_F(ParamValueReadersTest, DataBlockParameterIsFoundOrNamedInTheError) {
    KParamDef modelRow(u"MODEL", IKParamDef::DataModel, 15, 0, u"", u"Description");
    KParamDef itemRow(u"A", IKParamDef::Real, 15, 0, u"0", u"Description");
    KParameterData model(&modelRow);
    auto* list = new KParamArray;
    auto* item = new KParameterData(&itemRow);
    list->Append(item);

    // Returns the std::runtime_error message of a failed lookup, or "no error" when the lookup
    // returns normally.
    const auto message = [](IKParameterData* parameter, int index) {
        try {
            GetDataBlockParameter(parameter, index);
        } catch (const std::runtime_error& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    // Expected messages, in order: a null parameter, a model with no parameter list yet, and index
    // 1 in a one-item list. Index 0 then returns the very item that was appended.
    EXPECT_EQ(message(nullptr, 0), "Data block not found");
    EXPECT_EQ(message(&model, 0), "Failed to retrieve parameter enumeration interface from data block");
    ASSERT_EQ(model.SetDataModel(list), S_OK);  // the model owns the list now
    EXPECT_EQ(message(&model, 1), "Failed to retrieve parameter from data block");
    EXPECT_EQ(GetDataBlockParameter(&model, 0), item);
}

}  // namespace
