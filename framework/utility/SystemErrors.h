#pragma once
// The system's texts for failed calls, and two reactions to a failed COM call.
#include "platform/types.h"

// The system's message for a Windows error or HRESULT code, cut at its first
// carriage return, or "Failed to retrieve error message from system". The
// text lives in one buffer and stays valid until the next call.
const char* GetSystemErrorText(HRESULT code);
// A failed (negative) code throws std::runtime_error with its system text.
void ThrowIfFailed(HRESULT code);
// A failed code goes to the host's assertion sink with its system text.
void ReportIfFailed(HRESULT code);
