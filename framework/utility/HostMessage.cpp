/*
 * Widens the narrow texts and passes them to the simulator's user-IO interface, returning the
 * answer it sets, or 0 by default.
 */
#include "utility/HostMessage.h"

#include <string>

#include "sdk/IZarUserIO.h"
#include "simframe/HostBinding.h"
#include "utility/WideText.h"

int ShowHostMessageBox(const char* text, const char* caption, UINT style) {
    int answer = 0;
    IZarUserIO* userIO = GetIZarUserIO();
    if (!userIO) return answer;
    const std::u16string wideText = AnsiToWideString(text);
    const std::u16string wideCaption = AnsiToWideString(caption);
    // A null caption goes on as null rather than as its widened text.
    userIO->MessageBox(wideText.c_str(), caption ? wideCaption.c_str() : nullptr, style, &answer);
    return answer;
}

int ShowHostMessage(const char* text, UINT style) { return ShowHostMessageBox(text, nullptr, style); }
