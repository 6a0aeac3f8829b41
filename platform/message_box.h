#pragma once
// Message boxes never block here: every box is recorded in a process-wide
// sink that tests read, printed to standard error, and answered with a
// configurable button (IDOK unless SetMessageBoxAnswer or the environment
// variable ZAR_MESSAGEBOX_ANSWER says otherwise).
#include <string>
#include <string_view>
#include <vector>

#include "platform/api.h"
#include "platform/types.h"

constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

ZAR_API int MessageBoxA(HWND owner, const char* text, const char* caption, UINT style);
// The window the user works in; boxes owned by it are recorded as such.
ZAR_API HWND GetActiveWindow();

namespace zar::platform {

struct MessageBoxRecord {
    std::string text;
    std::string caption;
    UINT style = 0;
    bool owned = false;  // shown with an owner window
};

// Records, prints and answers one box; the common path of every box of the process.
ZAR_API int ShowMessageBox(bool owned, std::string_view text, std::string_view caption, UINT style);
ZAR_API std::vector<MessageBoxRecord> RecordedMessageBoxes();
ZAR_API void ClearRecordedMessageBoxes();
// 0 returns to the default (ZAR_MESSAGEBOX_ANSWER, else IDOK).
ZAR_API void SetMessageBoxAnswer(int answer);
// Standard error echo, on by default.
ZAR_API void SetMessageBoxEcho(bool echo);

}  // namespace zar::platform
