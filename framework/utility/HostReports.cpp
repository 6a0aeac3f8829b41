/*
 * Forwards texts, assertion reports and a status check to the simulator; each boolean function
 * returns false when the common object cannot be had.
 */
#include "utility/HostReports.h"

#include <cstdio>

#include "platform/text.h"
#include "sdk/IZarCommonObject.h"
#include "simframe/HostBinding.h"
#include "utility/ReportAssertion.h"

void ReportAssertionW(const char16_t* expression, const char* sourceFile, int line, const char* kind) {
    const std::string narrow = Utf16ToUtf8(WideView(expression));
    SendAssertionToHost(narrow.c_str(), kind, sourceFile, line);
}

bool SendTextToHost(const char* text) {
    IZarCommonObject* common = ZAR_GetCommonObject();
    // A negative PrintText result counts as failure.
    return common && common->PrintText(text) >= 0;
}

bool SendFileLineText(const char* text, const char* sourceFile, int line) {
    // The buffer is never empty, so snprintf always terminates it; a null file or text prints as
    // empty.
    char buffer[1024] = {};
    // A longer text is cut: the host gets its first 1023 characters.
    std::snprintf(buffer, sizeof buffer, "File: %s    Line: %d\n%s", sourceFile ? sourceFile : "", line,
                  text ? text : "");
    return SendTextToHost(buffer);
}

bool CheckCommonObjectStatus() {
    IZarCommonObject* common = ZAR_GetCommonObject();
    // Only a status of exactly zero counts as in order.
    return common && common->GetStatus() == 0;
}
