/*
 * Copies 1-based complex tables into Eigen matrices, factors them with partial-pivot LU and writes
 * results back only when every entry is finite. Inversion replaces the whole table; port reduction
 * takes the first n-m rows and columns as internal nodes and the last m as external, and
 * eliminates the internal ones through a Schur complement; noise reduction sends the correlation
 * matrix through the same elimination. The single instance keeps no state between calls.
 */
#include "ele_fact/CmplxMath.h"

#include <Eigen/Dense>
#include <limits>
#include <optional>

namespace zar::host {
namespace {

using Matrix = Eigen::MatrixXcd;
using Factor = Eigen::PartialPivLU<Matrix>;

// Tables are 1-based: rows[i][j] for i and j in 1..n, so row 0 and column 0 are never read; for n
// = 2 it reads rows[1][1] through rows[2][2].
Matrix Load(const KComplex* const* rows, int n) {
    Matrix a(n, n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) a(i - 1, j - 1) = {rows[i][j].re, rows[i][j].im};
    return a;
}

// Writes back with the same 1-based offset and takes the size from the matrix, so an m-by-m result
// fills only reduced[1..m][1..m].
void Store(const Matrix& a, KComplex** rows) {
    for (Eigen::Index i = 0; i < a.rows(); ++i)
        for (Eigen::Index j = 0; j < a.cols(); ++j) rows[i + 1][j + 1] = {a(i, j).real(), a(i, j).imag()};
}

// m == n passes and means no internal nodes; m == 0 or m > n is rejected before any table is read.
HRESULT CheckArguments(int n, int m) { return n >= 1 && m >= 1 && m <= n ? S_OK : E_INVALIDARG; }

// The LU factors of the internal block Y_II (the leading n-m rows and
// columns), or nothing when that block is singular to working precision.
std::optional<Factor> FactorInternalBlock(const Matrix& y, Eigen::Index internal) {
    Factor lu(y.topLeftCorner(internal, internal));
    // rcond is NaN when a pivot vanished; the negated test catches it too.
    if (!(lu.rcond() > std::numeric_limits<double>::epsilon())) return std::nullopt;
    return lu;
}

HRESULT StoreIfFinite(const Matrix& result, KComplex** rows) {
    if (!result.allFinite()) return E_FAIL;
    Store(result, rows);
    return S_OK;
}

}  // namespace

CmplxMath& CmplxMath::Instance() {
    static CmplxMath instance;
    return instance;
}

HRESULT CmplxMath::QueryInterface(REFIID iid, void** ppvObject) {
    if (!ppvObject) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IKCmplxMath) {
        *ppvObject = static_cast<IKCmplxMath*>(this);
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

HRESULT CmplxMath::InvertInPlace(KComplex** rows, int n) {
    if (!rows) return E_POINTER;
    if (n < 1) return E_INVALIDARG;
    const Factor lu(Load(rows, n));
    // The same conditioning test as the reductions, applied here to the whole matrix.
    if (!(lu.rcond() > std::numeric_limits<double>::epsilon())) return E_FAIL;
    return StoreIfFinite(lu.inverse(), rows);
}

HRESULT CmplxMath::ReducePorts(const KComplex* const* y, int n, KComplex** reduced, int m) {
    if (!y || !reduced) return E_POINTER;
    if (const HRESULT hr = CheckArguments(n, m); FAILED(hr)) return hr;
    const Matrix full = Load(y, n);
    const Eigen::Index internal = n - m;
    // With no internal nodes there is nothing to eliminate, so Y is copied to the output
    // unchanged.
    if (internal == 0) return StoreIfFinite(full, reduced);
    const std::optional<Factor> lu = FactorInternalBlock(full, internal);
    if (!lu) return E_FAIL;
    // Y_EE - Y_EI * (Y_II \ Y_IE)
    const Matrix result = full.bottomRightCorner(m, m) -
                          full.bottomLeftCorner(m, internal) * lu->solve(full.topRightCorner(internal, m));
    return StoreIfFinite(result, reduced);
}

HRESULT CmplxMath::ReduceNoise(const KComplex* const* y, const KComplex* const* noise, int n,
                               KComplex** reducedNoise, int m) {
    if (!y || !noise || !reducedNoise) return E_POINTER;
    if (const HRESULT hr = CheckArguments(n, m); FAILED(hr)) return hr;
    const Matrix correlation = Load(noise, n);
    const Eigen::Index internal = n - m;
    // As in ReducePorts, m == n copies the correlation matrix unchanged and y is never loaded.
    if (internal == 0) return StoreIfFinite(correlation, reducedNoise);
    const Matrix full = Load(y, n);
    const std::optional<Factor> lu = FactorInternalBlock(full, internal);
    if (!lu) return E_FAIL;
    // T = [-G, I] with G = Y_EI * inverse(Y_II), found as G^T = Y_II^T \ Y_EI^T.
    const Matrix gainTransposed = lu->transpose().solve(full.bottomLeftCorner(m, internal).transpose());
    Matrix transfer(m, n);
    transfer.leftCols(internal) = -gainTransposed.transpose();
    transfer.rightCols(m).setIdentity();
    // C' = T C T^H; for n = 3 and m = 1, T is 1-by-3 (the two entries of -G, then 1) and the
    // result is 1-by-1.
    const Matrix result = transfer * correlation * transfer.adjoint();
    return StoreIfFinite(result, reducedNoise);
}

}  // namespace zar::host
