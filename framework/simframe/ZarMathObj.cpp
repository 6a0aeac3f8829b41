/*
 * Caches the complex-math object once it has been obtained; a failed ZAR_GetCmplxMathObj leaves
 * the cache null, so the next call tries again.
 */
#include "simframe/ZarMathObj.h"

#include "sdk/IKCmplxMath.h"
#include "simframe/HostBinding.h"
#include "utility/ReportAssertion.h"

namespace {
IKCmplxMath* g_zarMathObj = nullptr;
}  // namespace

IKCmplxMath* GetZarMathObj() {
    if (!g_zarMathObj) {
        IKCmplxMath* obtained = nullptr;
        if (SUCCEEDED(ZAR_GetCmplxMathObj(&obtained))) g_zarMathObj = obtained;
    }
    KCHECK_TEXT(g_zarMathObj, "zar_math_obj", "CF", "cmat_com");
    return g_zarMathObj;
}
