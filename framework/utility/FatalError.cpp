/*
 * Builds the fatal-error text in a 256-character buffer that grows as needed, adding the heading
 * unless the message already starts with it, and terminates the process when the host answers
 * Cancel.
 */
#include "utility/FatalError.h"

#include <cctype>
#include <exception>

#include "platform/message_box.h"
#include "utility/HostMessage.h"
#include "utility/KPrintfBuffer.h"

namespace {

constexpr char kHeading[] = "Fatal Error";
constexpr char kPrompt[] = "Press Cancel to Abort";

bool HasHeading(const char* message) {
    // Only the heading's own characters are compared; a shorter message differs at its terminator,
    // so reading stops there.
    for (std::size_t i = 0; i + 1 < sizeof kHeading; ++i) {
        const unsigned char c = static_cast<unsigned char>(message[i]);  // stops at the terminator
        if (std::tolower(c) != std::tolower(static_cast<unsigned char>(kHeading[i]))) return false;
    }
    return true;
}

}  // namespace

void ReportFatalError(const char* message) {
    if (!message) message = "";
    KPrintfBuffer<char, 256> text;
    if (HasHeading(message))
        text.Format("%s\n\n%s", message, kPrompt);
    else
        text.Format("%s\n\n%s\n\n%s", kHeading, message, kPrompt);
    if (ShowHostMessage(text.Text(), MB_OKCANCEL | MB_ICONERROR) == IDCANCEL) std::terminate();
}
