#pragma once
// One-based 3-D array of doubles, cells [1..I][1..J][1..K] in one block with
// k varying fastest; branch data of the nonlinear models.
#include "Math/KOneBasedArray.h"

class KReal3DArray : public KOneBasedArray<double, 3> {
public:
    using KOneBasedArray::KOneBasedArray;
};
