#pragma once
// One-based vector of doubles, elements 1..count.
#include "Math/KOneBasedArray.h"

class KRealVector : public KOneBasedArray<double, 1> {
public:
    using KOneBasedArray::KOneBasedArray;
    KRealVector() = default;
    KRealVector(const KRealVector&) = default;
    KRealVector(KRealVector&&) noexcept = default;
    KRealVector& operator=(KRealVector&&) noexcept = default;
    // Copies every cell into this object's storage; sizes that differ are
    // reported and only the cells both hold are copied.
    KRealVector& operator=(const KRealVector& other) {
        if (this == &other) return *this;
        ReportShapeDifference(other, {"rCount==other.rCount"});
        CopyOverlap(other);
        return *this;
    }
};
