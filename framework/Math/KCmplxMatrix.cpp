/*
 * Implements the size-checked copy and product of one-based complex matrices, and hands port
 * reduction, noise reduction and the square operation to the complex-math object from
 * GetZarMathObj. Each entry reports its size checks through KCHECK, then tests CellsReachable
 * before touching RawTable. A reduction that would remove no node is done as a plain copy.
 */
#include "Math/KCmplxMatrix.h"

#include <algorithm>

#include "Math/ComplexMath.h"
#include "sdk/IKCmplxMath.h"
#include "simframe/ZarMathObj.h"
#include "utility/ReportAssertion.h"

KCmplxMatrix& KCmplxMatrix::operator=(const KCmplxMatrix& other) {
    if (&other == this) return *this;
    KCHECK_TEXT(rCount==other.rCount, "rCount==other.rCount", "PF", "cmat_com");
    KCHECK_TEXT(cCount==other.cCount, "cCount==other.cCount", "PF", "cmat_com");
    CopyOverlap(other);
    return *this;
}

// Every size check is reported, and none is passed over: sizes that do not
// fit would make the math object read or write outside the tables.
HRESULT KCmplxMatrix::ReducePorts(KCmplxMatrix& result) const {
    const int nResRows = result.GetNumbRows();
    // Each KCHECK stands to the left of && so that it runs and reports even after an earlier check
    // has failed.
    bool fits = KCHECK_TEXT(rCount==cCount, "rCount==cCount", "PF", "cmat_com");
    fits = KCHECK_TEXT(nResRows==result.GetNumbCols(), "nResRows==result.GetNumbCols()", "PF", "cmat_com") && fits;
    fits = KCHECK_TEXT(nResRows<=rCount, "nResRows<=rCount", "PF", "cmat_com") && fits;
    if (!fits) return E_INVALIDARG;
    if (!CellsReachable() || !result.CellsReachable()) return E_POINTER;
    // With m == n no node is internal, so the copy is the answer, and S_FALSE tells the caller
    // that nothing was reduced.
    if (nResRows == rCount) {
        result = *this;
        return S_FALSE;
    }
    IKCmplxMath* math = GetZarMathObj();
    if (!math) return E_FAIL;
    return math->ReducePorts(RawTable(), rCount, result.RawTable(), nResRows);
}

HRESULT KCmplxMatrix::ReduceNoise(const KCmplxMatrix& globalN, KCmplxMatrix& reducedN) const {
    const int nResRows = reducedN.GetNumbRows();
    bool fits = KCHECK_TEXT(rCount==cCount, "rCount==cCount", "PF", "cmat_com");
    fits = KCHECK_TEXT(rCount==globalN.GetNumbRows(), "rCount==globalN.GetNumbRows()", "PF", "cmat_com") && fits;
    fits = KCHECK(rCount==globalN.GetNumbCols(), "PF", "cmat_com") && fits;
    fits = KCHECK_TEXT(nResRows==reducedN.GetNumbCols(), "nResRows==reducedN.GetNumbCols()", "PF", "cmat_com") && fits;
    fits = KCHECK_TEXT(nResRows<=rCount, "nResRows<=rCount", "PF", "cmat_com") && fits;
    if (!fits) return E_INVALIDARG;
    if (!CellsReachable() || !globalN.CellsReachable() || !reducedN.CellsReachable()) return E_POINTER;
    if (nResRows == rCount) {
        // No node is eliminated, so the reduced noise is the global noise matrix itself.
        reducedN = globalN;
        return S_FALSE;
    }
    IKCmplxMath* math = GetZarMathObj();
    if (!math) return E_FAIL;
    return math->ReduceNoise(RawTable(), globalN.RawTable(), rCount, reducedN.RawTable(), nResRows);
}

void KCmplxMatrix::Multiply(const KCmplxMatrix& A, const KCmplxMatrix& B, KCmplxMatrix& result) {
    KCHECK(A.GetNumbCols() == B.GetNumbRows(), "PF", "cmat_com");
    KCHECK(result.GetNumbRows() == A.GetNumbRows(), "PF", "cmat_com");
    KCHECK(result.GetNumbCols() == B.GetNumbCols(), "PF", "cmat_com");
    // Each bound is the smaller of its pair, so mismatched sizes cannot index past a matrix.
    // Example: A 2x3, B 4x2 and result 2x2 give inner = 3, and row 4 of B is never read.
    const int rows = std::min(A.GetNumbRows(), result.GetNumbRows());
    const int cols = std::min(B.GetNumbCols(), result.GetNumbCols());
    const int inner = std::min(A.GetNumbCols(), B.GetNumbRows());
    if (!A.CellsReachable() || !B.CellsReachable() || !result.CellsReachable()) return;
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j) {
            // Starting at zero means an inner size of 0 gives zero cells.
            KComplex sum{};
            for (int k = 1; k <= inner; ++k) sum += A(i, k) * B(k, j);
            result(i, j) = sum;
        }
}

bool KCmplxMatrix::HostSquareOperation() {
    if (!KCHECK(rCount==cCount, "CF", "cmat_com") || !CellsReachable()) return false;
    IKCmplxMath* math = GetZarMathObj();
    if (!math) return false;
    IKCmplxMathEx* extended = nullptr;
    // The extended interface's SquareOperation is tried first and its reference is released right
    // away; without that interface, InvertInPlace does the work. Only S_OK counts as success, so
    // S_FALSE answers false.
    if (SUCCEEDED(math->QueryInterface(IID_IKCmplxMathEx, reinterpret_cast<void**>(&extended))) && extended) {
        const HRESULT hr = extended->SquareOperation(RawTable(), rCount);
        extended->Release();
        return hr == S_OK;
    }
    return math->InvertInPlace(RawTable(), rCount) == S_OK;
}
