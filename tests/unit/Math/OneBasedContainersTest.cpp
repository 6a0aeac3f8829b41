/*
 * Exercises the one-based complex and real matrix, vector and 3-D array containers. It checks that
 * each row table points into one contiguous zeroed block with cell 0 unused, and how Resize, Free,
 * Attach and wrapping a caller's table decide whether storage is kept, owned or left alone. It
 * also checks that copies, moves and assignments follow these rules. Out-of-range and
 * mismatched-size operations must be reported through the assertion capture of HostCaptureTest and
 * touch no real cell. Impossible sizes must throw std::bad_alloc and leave the object as it was.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "Math/KCmplx3DArray.h"
#include "Math/KCmplxMatrix.h"
#include "Math/KReal3DArray.h"
#include "Math/KRealMatrix.h"
#include "Math/KRealVector.h"
#include "support/HostCapture.h"

namespace {

using zar::test::HostCaptureTest;

// The HostCaptureTest base records host assertion reports, and AssertionExpressions() lists their
// expressions, so a test can require that nothing was reported.
class OneBasedContainersTest : public HostCaptureTest {
protected:
    // A caller-owned 2 x 3 complex matrix as the simulator hands one over.
    struct OutsideMatrix {
        // Seven cells hold the 2 x 3 = 6 matrix cells plus an unused cell 0 at block[0].
        std::array<KComplex, 7> block{};
        // Entries 0 and 1 both point at the block start and row 2 starts three cells on, so
        // rows[i][j] is block[(i-1)*3+j]. For example (2,1) is block[4] and (2,3) is block[6].
        std::array<KComplex*, 3> rows{block.data(), block.data(), block.data() + 3};
        KComplex** table() { return rows.data(); }
    };
};

TEST_F(OneBasedContainersTest, OwnedMatrixIsZeroedAndRowMajorInOneBlock) {
    KCmplxMatrix m(3, 3);
    KComplex** t = nullptr;
    int rows = 0, cols = 0;
    // GetData hands back the row table and both sizes through out-pointers.
    m.GetData(&t, &rows, &cols);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(cols, 3);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(t[i][j], KComplex{}) << i << "," << j;
    // The cell after (1,3) is (2,1), so rows follow each other in one row-major block with no gap.
    EXPECT_EQ(&t[2][1], &t[1][3] + 1);
    EXPECT_EQ(&t[1][1], t[0] + 1);  // entry 0 points at the block, cell 0 unused
    // In a 3 x 3 matrix the last cell (3,3) sits at offset (3-1)*3+3 = 9 from t[0], one past the 8
    // that a zero-based block would give.
    EXPECT_EQ(&t[3][3], t[0] + 9);

    KRealMatrix r(2, 4);
    double** rt = nullptr;
    // Null out-pointers for the sizes are accepted when only the table is wanted.
    r.GetData(&rt, nullptr, nullptr);
    // In a 2 x 4 matrix, (2,4) is at (2-1)*4+4 = 8.
    EXPECT_EQ(&rt[2][4], rt[0] + 8);
    EXPECT_EQ(rt[2][4], 0.0);
}

TEST_F(OneBasedContainersTest, ThreeDArrayAndVectorLayout) {
    KReal3DArray a(2, 3, 4);
    double*** t = nullptr;
    int i0 = 0, j0 = 0, k0 = 0;
    a.GetData(&t, &i0, &j0, &k0);
    // The extra parentheses keep the commas inside std::array from splitting the macro arguments.
    EXPECT_EQ((std::array{i0, j0, k0}), (std::array{2, 3, 4}));
    // t[0][0] plays the role of the matrix's t[0], the start of the whole block.
    const double* block = t[0][0];
    // Cell (i,j,k) is expected at ((i-1)*3 + j-1)*4 + k. For example (2,1,1) gives (3+0)*4+1 = 13.
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j)
            for (int k = 1; k <= 4; ++k) EXPECT_EQ(&t[i][j][k], block + ((i - 1) * 3 + j - 1) * 4 + k);
    // ((2-1)*3 + 3-1)*4 + 4 = 24 = 2*3*4, so the 24 cells fill offsets 1 to 24.
    EXPECT_EQ(&t[2][3][4], block + 24);  // the last element of the block

    KRealVector v(5);
    double* data = nullptr;
    int count = 0;
    // The vector's data pointer is one-based as well: data[5] is element 5 and data[0] is never
    // used.
    v.GetData(&data, &count);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(v.GetCount(), 5);
    v(5) = 2.5;
    EXPECT_EQ(data[5], 2.5);
}

TEST_F(OneBasedContainersTest, ResizeKeepsOwnedStorageOnlyForEqualSizes) {
    struct Case {
        int rows, cols;
        bool kept;
    };
    // Only the 2 x 2 target matches the starting size. 2 x 3 and 3 x 3 must both get fresh
    // storage, even though they only grow it.
    for (const Case c : {Case{2, 3, false}, Case{3, 3, false}, Case{2, 2, true}}) {
        KCmplxMatrix m(2, 2);
        // Marks cell (2,2) so that keeping or replacing the storage shows up. (2,2) lies inside
        // every target size, so reading it later is in range.
        m(2, 2) = {7, 8};
        KComplex** before = nullptr;
        m.GetData(&before, nullptr, nullptr);

        m.Resize(c.rows, c.cols);
        KComplex** after = nullptr;
        int rows = 0, cols = 0;
        m.GetData(&after, &rows, &cols);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(cols, c.cols);
        if (c.kept) {
            EXPECT_EQ(after, before);
            EXPECT_EQ(m(2, 2), (KComplex{7, 8}));
        } else {
            EXPECT_EQ(m(2, 2), KComplex{}) << c.rows << "x" << c.cols << ": fresh storage is zeroed";
        }
    }
    // Resizing a matrix that owns its storage reports nothing, whatever the new size.
    EXPECT_TRUE(AssertionExpressions().empty());
}

TEST_F(OneBasedContainersTest, ZeroSizedAndFreedContainersHaveNoTable) {
    KCmplxMatrix empty(0, 4);
    // t starts as a non-null pointer that is never dereferenced, so the test sees GetData
    // overwrite it with null rather than leave it.
    KComplex** t = reinterpret_cast<KComplex**>(&empty);
    int cols = 0;
    empty.GetData(&t, nullptr, &cols);
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(cols, 4);
    // With zero rows there is no table, yet CellsReachable is expected to hold. A freed 2 x 2 x 2
    // array is expected not to reach its cells.
    EXPECT_TRUE(empty.CellsReachable());

    KReal3DArray a(2, 2, 2);
    a.Free();
    double*** at = nullptr;
    int i = 0;
    a.GetData(&at, &i, nullptr, nullptr);
    EXPECT_EQ(at, nullptr);
    EXPECT_EQ(i, 2);  // sizes stay
    EXPECT_FALSE(a.CellsReachable());
    // Even at equal sizes, Resize after Free must build a new table, because there is no storage
    // left to keep.
    a.Resize(2, 2, 2);  // same sizes, but nothing left to keep
    a.GetData(&at, nullptr, nullptr, nullptr);
    EXPECT_NE(at, nullptr);
}

TEST_F(OneBasedContainersTest, WrappedStorageIsUsedInPlaceAndNeverFreed) {
    OutsideMatrix outside;
    {
        // The wrapper works on the caller's row table in place. (2,1) maps to block[(2-1)*3+1] =
        // block[4].
        KCmplxMatrix wrapped(outside.table(), 2, 3);
        wrapped(2, 1) = {1, 2};
        EXPECT_EQ(outside.block[4], (KComplex{1, 2}));
        wrapped.Free();  // not ours to free: still wrapped
        // (1,3) maps to block[3], which shows the caller's storage is still in use after Free.
        wrapped(1, 3) = {3, 4};
        EXPECT_EQ(outside.block[3], (KComplex{3, 4}));

        // On a wrapper, Resize switches to owned, zeroed storage even at equal sizes. Later writes
        // therefore leave outside.block alone, and (1,3) reads zero.
        wrapped.Resize(2, 3);  // the wrapper gets storage of its own
        wrapped(2, 1) = {9, 9};
        EXPECT_EQ(outside.block[4], (KComplex{1, 2}));
        EXPECT_EQ(wrapped(1, 3), KComplex{});
    }
    // Attach makes owner give up its 4 x 4 storage and take the caller's table with the sizes
    // passed in. (2,1) then reads the {1,2} written through the earlier wrapper.
    KCmplxMatrix owner(4, 4);
    owner.Attach(outside.table(), 2, 3);
    EXPECT_EQ(owner.GetNumbRows(), 2);
    EXPECT_EQ(owner(2, 1), (KComplex{1, 2}));
    EXPECT_TRUE(AssertionExpressions().empty());
}

TEST_F(OneBasedContainersTest, CopiesOwnTheirCellsAndMovesLeaveTheSourceEmpty) {
    OutsideMatrix outside;
    outside.block[6] = {5, 6};
    const KCmplxMatrix wrapped(outside.table(), 2, 3);
    // Copying a wrapper gives the copy storage of its own holding the same values. Writing the
    // copy's (2,3) leaves block[6] unchanged.
    KCmplxMatrix copy(wrapped);
    EXPECT_EQ(copy(2, 3), (KComplex{5, 6}));
    copy(2, 3) = {0, 1};
    EXPECT_EQ(outside.block[6], (KComplex{5, 6}));

    // The move leaves the source with no table and zero rows, which the next lines check by
    // reading the moved-from object.
    KCmplxMatrix moved(std::move(copy));
    EXPECT_EQ(moved(2, 3), (KComplex{0, 1}));
    KComplex** t = nullptr;
    int rows = -1;
    copy.GetData(&t, &rows, nullptr);
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(rows, 0);
}

TEST_F(OneBasedContainersTest, AssignmentCopiesCellsIntoExistingStorage) {
    OutsideMatrix outside;
    KCmplxMatrix wrapped(outside.table(), 2, 3);
    KCmplxMatrix source(2, 3);
    source.Fill({1, -1});
    // Equal sizes, so the cells are copied into the wrapped caller's block: cells 1 to 6 take the
    // value and cell 0 stays zero.
    wrapped = source;
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(outside.block[k], (KComplex{1, -1}));
    EXPECT_EQ(outside.block[0], KComplex{});

    KCmplxMatrix& self = wrapped;
    // Self-assignment through a reference must keep the values and report nothing.
    wrapped = self;
    EXPECT_EQ(wrapped(1, 1), (KComplex{1, -1}));
    EXPECT_TRUE(AssertionExpressions().empty());
}

TEST_F(OneBasedContainersTest, AssignmentOfAnotherSizeIsReportedAndStaysInBounds) {
    KCmplxMatrix small(2, 2);
    small.Fill({2, 0});
    KCmplxMatrix large(3, 4);
    large.Fill({5, 0});

    // Each mismatched dimension is reported once, as kind "PF" from "cmat_com", and only the
    // overlap is copied. Assigning 2 x 2 into 3 x 4 copies rows 1-2 and columns 1-2, so (3,4)
    // keeps its 5.
    large = small;
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"rCount==other.rCount", "cCount==other.cCount"}));
    EXPECT_EQ(zar::host::RecordedAssertions()[0].kind, "PF");
    EXPECT_EQ(zar::host::RecordedAssertions()[0].sourceFile, "cmat_com");
    EXPECT_EQ(large(2, 2), (KComplex{2, 0}));
    EXPECT_EQ(large(3, 4), (KComplex{5, 0}));

    small = large;  // the other way round must not write past the smaller one
    EXPECT_EQ(small(2, 2), (KComplex{2, 0}));
}

TEST_F(OneBasedContainersTest, OutOfRangeAccessIsReportedAndTouchesNoCell) {
    KRealVector vector(3);
    KRealMatrix matrix(2, 3);
    KReal3DArray array(2, 3, 4);
    KCmplx3DArray complexArray(1, 1, 1);
    KCmplxMatrix freed(2, 2);
    freed.Free();
    // Every access returns a double&, so one loop can check real cells and the parts of complex
    // cells alike.
    struct Case {
        const char* name;
        std::function<double&()> access;
    };
    const std::vector<Case> cases = {
        {"vector index 0", [&]() -> double& { return vector(0); }},
        {"vector past the end", [&]() -> double& { return vector(4); }},
        {"matrix row 0", [&]() -> double& { return matrix(0, 1); }},
        {"matrix column past the end", [&]() -> double& { return matrix(1, 4); }},
        {"matrix negative row", [&]() -> double& { return matrix(-1, 1); }},
        {"3-D past the end", [&]() -> double& { return array(2, 3, 5); }},
        {"3-D plane past the end", [&]() -> double& { return array(3, 1, 1); }},
        {"complex 3-D", [&]() -> double& { return complexArray(1, 2, 1).re; }},
        {"freed matrix", [&]() -> double& { return freed(1, 1).im; }},
    };
    vector.Fill(1.0);
    matrix.Fill(1.0);
    array.Fill(1.0);
    for (const Case& c : cases) {
        // Clearing before each case means only the report raised by this access is counted.
        zar::host::ClearRecordedAssertions();
        double& cell = c.access();
        // The scratch cell reads 0.0 on every access, even though the previous case wrote 42.0
        // through its reference.
        EXPECT_EQ(cell, 0.0) << c.name;
        cell = 42.0;  // lands in scratch, not in any container
        const auto reports = zar::host::RecordedAssertions();
        ASSERT_EQ(reports.size(), 1u) << c.name;
        EXPECT_EQ(reports[0].expression, "IsInRange(at)");
        EXPECT_EQ(reports[0].kind, "PF");
        EXPECT_EQ(reports[0].sourceFile, "cmat_com");
    }
    // All three containers were filled with 1.0 before the loop, so any stray 42.0 would show up
    // here.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(vector(i), 1.0);
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(matrix(2, j), 1.0);
    EXPECT_EQ(array(2, 3, 4), 1.0);
    EXPECT_EQ(complexArray(1, 1, 1), KComplex{});
    // A read of a const container goes the same way.
    const KRealVector& constant = vector;
    // An out-of-range read through a const reference is expected to answer 0.0 as well.
    EXPECT_EQ(constant(7), 0.0);
}

TEST_F(OneBasedContainersTest, ImpossibleSizesThrowAndLeaveTheObjectAsItWas) {
    // A negative count is expected to throw std::bad_alloc rather than allocate.
    EXPECT_THROW(KRealVector(-1), std::bad_alloc);
    // The product INT_MAX^3 cannot be represented, and the container must throw instead of
    // allocating a wrapped-around size.
    EXPECT_THROW(KReal3DArray(INT_MAX, INT_MAX, INT_MAX), std::bad_alloc);
    // Three factors whose product is exactly the largest size_t.
    EXPECT_THROW(KReal3DArray(6700417, 42009217, 65535), std::bad_alloc);
    KCmplxMatrix m(2, 2);
    m(1, 2) = {3, 0};
    // A failed Resize must throw before the old storage is touched, so the sizes and cell (1,2)
    // survive.
    EXPECT_THROW(m.Resize(INT_MAX, INT_MAX), std::bad_alloc);
    EXPECT_EQ(m.GetNumbRows(), 2);
    EXPECT_EQ(m(1, 2), (KComplex{3, 0}));
}

TEST_F(OneBasedContainersTest, FillWritesEveryCell) {
    KReal3DArray a(2, 2, 3);
    a.Fill(-1.5);
    double*** t = nullptr;
    a.GetData(&t, nullptr, nullptr, nullptr);
    // 2 x 2 x 3 = 12 cells occupy offsets 1 to 12 of the block, and Fill must not write offset 0.
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(t[0][0][k], -1.5);
    EXPECT_EQ(t[0][0][0], 0.0);  // cell 0 stays unused
}

}  // namespace
