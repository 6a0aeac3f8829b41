#pragma once
// Environment variables and the current directory.
#include "platform/api.h"
#include "platform/types.h"

// Windows semantics: the length copied (terminator excluded) when the value
// fits, the size needed (terminator included) when it does not, 0 when unset.
ZAR_API DWORD GetEnvironmentVariableA(const char* name, char* buffer, DWORD size);
// A null value removes the variable.
ZAR_API BOOL SetEnvironmentVariableA(const char* name, const char* value);
ZAR_API DWORD GetCurrentDirectoryA(DWORD size, char* buffer);
ZAR_API BOOL SetCurrentDirectoryA(const char* path);
