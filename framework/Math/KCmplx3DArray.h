#pragma once
// One-based 3-D array of complex cells, laid out as KReal3DArray; the noise
// evaluation of the nonlinear models wraps the simulator's arrays in it.
#include "Math/KOneBasedArray.h"
#include "sdk/KComplex.h"

class KCmplx3DArray : public KOneBasedArray<KComplex, 3> {
public:
    using KOneBasedArray::KOneBasedArray;
};
