#pragma once
// The complex-math object of "ele_fact.dll": reduction of admittance and
// noise-correlation matrices to a network's external nodes.
#include "sdk/IKCmplxMath.h"

namespace zar::host {

// One static object for the process. Arguments: n >= 1 nodes, 1 <= m <= n
// external nodes, non-null tables (E_INVALIDARG, E_POINTER otherwise). A
// singular internal block, or a result that is not finite, answers E_FAIL.
// The output table is written only on success.
class CmplxMath final : public IKCmplxMath {
public:
    static CmplxMath& Instance();

    HRESULT QueryInterface(REFIID iid, void** ppvObject) override;
    ULONG AddRef() override { return StaticAddRef(); }
    ULONG Release() override { return StaticRelease(); }

    HRESULT InvertInPlace(KComplex** rows, int n) override;
    HRESULT ReducePorts(const KComplex* const* y, int n, KComplex** reduced, int m) override;
    HRESULT ReduceNoise(const KComplex* const* y, const KComplex* const* noise, int n, KComplex** reducedNoise,
                        int m) override;

private:
    CmplxMath() = default;
};

}  // namespace zar::host
