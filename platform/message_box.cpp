/*
 * Keeps one mutex-guarded record list, answer and echo flag for the process. ShowMessageBox
 * appends each box, optionally echoes it to stderr, and answers with the set answer or else the
 * environment's, while MessageBoxA maps null text to empty and a null caption to "Error".
 */
#include "platform/message_box.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace zar::platform {
namespace {

std::mutex g_mutex;
std::vector<MessageBoxRecord> g_boxes;
// 0 means unset, so DefaultAnswer is consulted on each box.
int g_answer = 0;
bool g_echo = true;

// A window handle that stands for the simulator's main window.
int g_activeWindow;

int DefaultAnswer() {
    // Read on every box; values atoi turns into 0 or less, including non-numbers, fall back to
    // IDOK.
    if (const char* env = std::getenv("ZAR_MESSAGEBOX_ANSWER")) {
        const int answer = std::atoi(env);
        if (answer > 0) return answer;
    }
    return IDOK;
}

}  // namespace

int ShowMessageBox(bool owned, std::string_view text, std::string_view caption, UINT style) {
    std::lock_guard lock(g_mutex);
    g_boxes.push_back({std::string(text), std::string(caption), style, owned});
    if (g_echo)
        std::fprintf(stderr, "[message box] %.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(),
                     static_cast<int>(text.size()), text.data());
    return g_answer ? g_answer : DefaultAnswer();
}

std::vector<MessageBoxRecord> RecordedMessageBoxes() {
    std::lock_guard lock(g_mutex);
    return g_boxes;
}

void ClearRecordedMessageBoxes() {
    std::lock_guard lock(g_mutex);
    g_boxes.clear();
}

void SetMessageBoxAnswer(int answer) {
    std::lock_guard lock(g_mutex);
    g_answer = answer;
}

void SetMessageBoxEcho(bool echo) {
    std::lock_guard lock(g_mutex);
    g_echo = echo;
}

}  // namespace zar::platform

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT style) {
    return zar::platform::ShowMessageBox(owner != nullptr, text ? text : "", caption ? caption : "Error", style);
}

// Only the address of g_activeWindow serves as the handle; its value is never read.
HWND GetActiveWindow() { return &zar::platform::g_activeWindow; }
