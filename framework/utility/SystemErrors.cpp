/*
 * Turns HRESULT and Windows error codes into the system's message text, which either becomes a
 * thrown std::runtime_error or an assertion report to the host. Both reactions act only on
 * negative codes, so S_FALSE and other success codes pass.
 */
#include "utility/SystemErrors.h"

#include <cstring>
#include <stdexcept>

#include "platform/system_messages.h"
#include "utility/KPrintfBuffer.h"
#include "utility/ReportAssertion.h"

const char* GetSystemErrorText(HRESULT code) {
    static KPrintfBuffer<char, 128> text;
    char* message = nullptr;
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr,
                                        static_cast<DWORD>(code), 0, reinterpret_cast<char*>(&message), 0, nullptr);
    if (length > 0 && message) {
        if (char* end = std::strchr(message, '\r')) *end = '\0';
        text.Format("%s", message);
        // FORMAT_MESSAGE_ALLOCATE_BUFFER had the system allocate message, so it is freed here
        // after the copy.
        LocalFree(message);
    } else {
        text.Format("%s", "Failed to retrieve error message from system");
    }
    return text.Text();
}

void ThrowIfFailed(HRESULT code) {
    if (code < 0) throw std::runtime_error(GetSystemErrorText(code));
}

void ReportIfFailed(HRESULT code) {
    if (code < 0) SendAssertionToHost(GetSystemErrorText(code), "Failed COM method", "zar_xcep", 99);
}
