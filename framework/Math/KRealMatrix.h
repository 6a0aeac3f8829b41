#pragma once
// One-based matrix of doubles, cells [1..rows][1..cols] in one row-major block.
#include "Math/KOneBasedArray.h"

class KRealMatrix : public KOneBasedArray<double, 2> {
public:
    using KOneBasedArray::KOneBasedArray;
};
