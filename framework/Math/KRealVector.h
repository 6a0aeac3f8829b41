#pragma once
// One-based vector of doubles, elements 1..count.
#include "Math/KOneBasedArray.h"

class KRealVector : public KOneBasedArray<double, 1> {
public:
    using KOneBasedArray::KOneBasedArray;
};
