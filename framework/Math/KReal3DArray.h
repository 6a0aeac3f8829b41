#pragma once
// One-based 3-D array of doubles, cells [1..I][1..J][1..K] in one block with
// k varying fastest; branch data of the nonlinear models.
#include "Math/KOneBasedArray.h"

class KReal3DArray : public KOneBasedArray<double, 3> {
public:
    using KOneBasedArray::KOneBasedArray;
    KReal3DArray() = default;
    KReal3DArray(const KReal3DArray&) = default;
    KReal3DArray(KReal3DArray&&) noexcept = default;
    KReal3DArray& operator=(KReal3DArray&&) noexcept = default;
    // Copies every cell into this object's storage; sizes that differ are
    // reported and only the cells both hold are copied.
    KReal3DArray& operator=(const KReal3DArray& other) {
        if (this == &other) return *this;
        ReportShapeDifference(other, {"iCount==other.iCount", "jCount==other.jCount", "kCount==other.kCount"});
        CopyOverlap(other);
        return *this;
    }
};
