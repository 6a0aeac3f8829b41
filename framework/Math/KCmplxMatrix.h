#pragma once
// One-based complex matrix: the admittance and noise-correlation matrices
// that models hand to the simulator as row tables, and their reduction to a
// network's external nodes through the simulator's complex-math object.
#include "Math/KOneBasedArray.h"
#include "platform/types.h"
#include "sdk/KComplex.h"

class KCmplxMatrix : public KOneBasedArray<KComplex, 2> {
public:
    using KOneBasedArray::KOneBasedArray;
    KCmplxMatrix() = default;
    KCmplxMatrix(const KCmplxMatrix&) = default;
    KCmplxMatrix(KCmplxMatrix&&) noexcept = default;
    KCmplxMatrix& operator=(KCmplxMatrix&&) noexcept = default;

    // Copies every cell into this matrix's storage, which may be wrapped.
    // Sizes that differ are reported and only the common cells are copied.
    KCmplxMatrix& operator=(const KCmplxMatrix& other);

    // This is the n x n admittance matrix of a network whose last m nodes
    // are its external nodes, m being the size of result. result receives
    // the m x m admittance matrix seen at nodes n-m+1..n, in that order, with
    // nodes 1..n-m eliminated. Answers S_OK when reduced, S_FALSE when
    // m == n (a plain copy), and a failure code, with result unchanged, when
    // the sizes do not fit (reported), when there is no complex-math object,
    // or when the reduction fails (a singular internal block).
    HRESULT ReducePorts(KCmplxMatrix& result) const;

    // result = A B, over the rows of A, the columns of B and the columns of
    // A. Sizes that do not fit are reported and the product covers only the
    // cells all three hold.
    static void Multiply(const KCmplxMatrix& A, const KCmplxMatrix& B, KCmplxMatrix& result);
    // Hands this square matrix to the simulator's complex-math object, which
    // inverts it in place; true when that succeeds.
    bool HostSquareOperation();

    // The same reduction for the n x n noise-correlation matrix globalN of
    // the network whose admittance matrix this is: reducedN (m x m) receives
    // the noise seen at the external nodes, the internal nodes eliminated
    // from both matrices together. Answers as ReducePorts.
    HRESULT ReduceNoise(const KCmplxMatrix& globalN, KCmplxMatrix& reducedN) const;
};
