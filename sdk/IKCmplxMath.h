#pragma once
// The simulator's complex-math object ("ZAR_GetCmplxMathObj" of "ele_fact.dll"):
// reduction of a network's admittance and noise-correlation matrices to its
// external nodes. Every table is a one-based complex row table, [1..n][1..n].
// The external nodes are the last m of the n nodes, kept in their order as
// rows and columns 1..m of the result; nodes 1..n-m are eliminated.
#include "platform/unknown.h"
#include "sdk/KComplex.h"

struct IKCmplxMath : IUnknown {
    // Inverts the one-based n x n table in place; a singular matrix answers
    // E_FAIL and is left as it was.
    virtual HRESULT InvertInPlace(KComplex** rows, int n) = 0;
    // reduced = Y_EE - Y_EI * inverse(Y_II) * Y_IE. On failure (a singular
    // internal block, bad sizes) reduced is left as it was.
    virtual HRESULT ReducePorts(const KComplex* const* y, int n, KComplex** reduced, int m) = 0;
    // reducedNoise = T * noise * T^H with T = [-Y_EI * inverse(Y_II), I], the
    // noise sources of the internal nodes carried to the external ones. On
    // failure reducedNoise is left as it was.
    virtual HRESULT ReduceNoise(const KComplex* const* y, const KComplex* const* noise, int n,
                                KComplex** reducedNoise, int m) = 0;

protected:
    ~IKCmplxMath() = default;
};
// The simulator does not publish an identifier for this interface; this one
// was generated for our host and is answered by its QueryInterface.
inline constexpr IID IID_IKCmplxMath = MakeGuid("7D36FB83-366A-4CEC-B5ED-844AA75051F9");

// An extension of the complex-math object that a simulator may offer; slot 6
// is its square-matrix operation. Our host does not offer it.
struct IKCmplxMathEx : IUnknown {
    virtual HRESULT Reserved3() = 0;
    virtual HRESULT Reserved4() = 0;
    virtual HRESULT Reserved5() = 0;
    virtual HRESULT SquareOperation(KComplex** rows, int n) = 0;

protected:
    ~IKCmplxMathEx() = default;
};
inline constexpr IID IID_IKCmplxMathEx = MakeGuid("8EFDA0AD-111E-4F47-A491-142EF05519F5");
