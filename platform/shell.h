#pragma once
// The shell's path and text helpers and the computer's name, as Windows gives
// them to the netlist code.
#include <functional>
#include <optional>
#include <string>

#include "platform/api.h"
#include "platform/types.h"

// The file-name part of a path: the text after the last "\", "/" or ":" that
// is followed by a character other than "\" and "/" (a separator that ends
// the path or precedes another one does not count); the whole path when
// there is none. Null for null.
ZAR_API const char* PathFindFileNameA(const char* path);

// ASCII letters changed in place, other bytes kept; answers text.
ZAR_API char* CharUpperA(char* text);
ZAR_API char* CharLowerA(char* text);

constexpr DWORD MAX_COMPUTERNAME_LENGTH = 15;

// The computer's name. *size: the buffer's characters on entry; on success
// the name's length (terminator excluded). FALSE when the name cannot be read
// or is longer than MAX_COMPUTERNAME_LENGTH, or when it does not fit (then
// *size is the size needed, terminator included).
ZAR_API BOOL GetComputerNameA(char* buffer, DWORD* size);

namespace zar::platform {

// Test seam: replaces the host name that GetComputerNameA reads (nullopt:
// unreadable) until reset with an empty function.
using ComputerNameSource = std::function<std::optional<std::string>()>;
ZAR_API void SetComputerNameSource(ComputerNameSource source);

}  // namespace zar::platform
