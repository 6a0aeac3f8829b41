#pragma once
// One-based 3-D array of complex cells, laid out as KReal3DArray; the noise
// evaluation of the nonlinear models wraps the simulator's arrays in it.
#include "Math/KOneBasedArray.h"
#include "sdk/KComplex.h"

class KCmplx3DArray : public KOneBasedArray<KComplex, 3> {
public:
    using KOneBasedArray::KOneBasedArray;
    KCmplx3DArray() = default;
    KCmplx3DArray(const KCmplx3DArray&) = default;
    KCmplx3DArray(KCmplx3DArray&&) noexcept = default;
    KCmplx3DArray& operator=(KCmplx3DArray&&) noexcept = default;
    // Copies every cell into this object's storage; sizes that differ are
    // reported and only the cells both hold are copied.
    KCmplx3DArray& operator=(const KCmplx3DArray& other) {
        if (this == &other) return *this;
        ReportShapeDifference(other, {"iCount==other.iCount", "jCount==other.jCount", "kCount==other.kCount"});
        CopyOverlap(other);
        return *this;
    }
};
