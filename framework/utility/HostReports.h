#pragma once
// Texts and checks a plug-in sends to the simulator's common object besides
// its assertion reports.
#include "platform/types.h"

// ReportAssertion with a UTF-16 expression (converted to narrow text).
void ReportAssertionW(const char16_t* expression, const char* sourceFile, int line, const char* kind);
// Prints text in the simulator's output; true when the common object took it.
bool SendTextToHost(const char* text);
// "File: <file>    Line: <line>\n<text>", at most 1023 characters, through SendTextToHost.
bool SendFileLineText(const char* text, const char* sourceFile, int line);
// True while the common object reports its services in order.
bool CheckCommonObjectStatus();
