#include "utility/ReportAssertion.h"

#include "platform/loader.h"
#include "sdk/IZarCommonObject.h"
#include "simframe/HostBinding.h"

void ReportAssertion(const char* expression, const char* sourceFile, int line, const char* kind) {
    // The module that reports is the plug-in that holds this code.
    char16_t module[MAX_PATH] = {};
    GetModuleFileNameW(GetModuleHandleFromAddress(reinterpret_cast<const void*>(&ReportAssertion)), module,
                       MAX_PATH);
    if (IZarCommonObject* common = ZAR_GetCommonObject())
        common->ReportAssertion(expression, sourceFile, line, kind, module);
}
