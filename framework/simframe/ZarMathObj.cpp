#include "simframe/ZarMathObj.h"

#include "sdk/IKCmplxMath.h"
#include "simframe/HostBinding.h"
#include "utility/ReportAssertion.h"

namespace {
IKCmplxMath* g_zarMathObj = nullptr;
}  // namespace

IKCmplxMath* GetZarMathObj() {
    IKCmplxMath*& zar_math_obj = g_zarMathObj;
    if (!zar_math_obj) {
        IKCmplxMath* obtained = nullptr;
        if (SUCCEEDED(ZAR_GetCmplxMathObj(&obtained))) zar_math_obj = obtained;
    }
    KCHECK(zar_math_obj, "CF", "cmat_com");
    return zar_math_obj;
}
