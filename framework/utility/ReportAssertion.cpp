/*
 * Forwards assertion reports to the host's common object, tagged with the file name of the module
 * that contains this code. ReportAssertion only reorders its arguments for SendAssertionToHost.
 */
#include "utility/ReportAssertion.h"

#include "platform/loader.h"
#include "sdk/IZarCommonObject.h"
#include "simframe/HostBinding.h"

void ReportAssertion(const char* expression, const char* sourceFile, int line, const char* kind) {
    SendAssertionToHost(expression, kind, sourceFile, line);
}

HRESULT SendAssertionToHost(const char* expression, const char* kind, const char* sourceFile, int line) {
    // The module that reports is the plug-in that holds this code.
    char16_t module[MAX_PATH] = {};
    // An address inside this code locates the module.
    GetModuleFileNameW(GetModuleHandleFromAddress(reinterpret_cast<const void*>(&SendAssertionToHost)), module,
                       MAX_PATH);
    IZarCommonObject* common = ZAR_GetCommonObject();
    if (!common) return E_FAIL;
    return common->ReportAssertion(expression, sourceFile, line, kind, module);
}
