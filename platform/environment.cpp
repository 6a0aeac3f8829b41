/*
 * Implements the Windows-named environment and current-directory calls with POSIX getenv, setenv,
 * unsetenv, getcwd and chdir. Both getters share CopyOut, so they answer in the same way whether
 * the buffer fits or not.
 */
#include "platform/environment.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// A null buffer counts as too small, so a caller can ask for the size first: for "abc" with size 3
// it copies nothing and answers 4; with size 4 it copies and answers 3.
DWORD CopyOut(const std::string& value, char* buffer, DWORD size) {
    if (!buffer || value.size() + 1 > size) return static_cast<DWORD>(value.size() + 1);
    std::memcpy(buffer, value.c_str(), value.size() + 1);
    return static_cast<DWORD>(value.size());
}
}  // namespace

DWORD GetEnvironmentVariableA(const char* name, char* buffer, DWORD size) {
    const char* value = name ? std::getenv(name) : nullptr;
    if (!value) return 0;
    return CopyOut(value, buffer, size);
}

BOOL SetEnvironmentVariableA(const char* name, const char* value) {
    if (!name || !*name) return 0;
    return (value ? ::setenv(name, value, 1) : ::unsetenv(name)) == 0;
}

DWORD GetCurrentDirectoryA(DWORD size, char* buffer) {
    char* cwd = ::getcwd(nullptr, 0);
    if (!cwd) return 0;
    const std::string value(cwd);
    std::free(cwd);
    return CopyOut(value, buffer, size);
}

BOOL SetCurrentDirectoryA(const char* path) { return path && ::chdir(path) == 0; }
