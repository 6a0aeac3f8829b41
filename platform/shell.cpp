/*
 * Provides the Windows shell helpers over plain char strings and gethostname. The computer name
 * comes from a test-set source when one is installed, otherwise from the host, and
 * GetComputerNameA applies the length and buffer rules to it.
 */
#include "platform/shell.h"

#include <unistd.h>

#include <climits>
#include <cstring>
#include <mutex>

namespace {

bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

std::mutex g_sourceMutex;
zar::platform::ComputerNameSource g_computerNameSource;

std::optional<std::string> HostName() {
    {
        std::lock_guard<std::mutex> lock(g_sourceMutex);
        // The source is called while the mutex is held, so it must not call SetComputerNameSource.
        if (g_computerNameSource) return g_computerNameSource();
    }
    char name[HOST_NAME_MAX + 1] = {};
    // Passing one less than the buffer keeps its last byte 0, so the name stays terminated even if
    // gethostname truncates it.
    if (gethostname(name, sizeof name - 1) != 0) return std::nullopt;
    return std::string(name);
}

char* ChangeCase(char* text, char from, char to) {
    if (!text) return text;
    for (char* c = text; *c; ++c)
        if (*c >= from && *c <= static_cast<char>(from + 25)) *c = static_cast<char>(*c - from + to);
    return text;
}

}  // namespace

const char* PathFindFileNameA(const char* path) {
    if (!path) return nullptr;
    const char* part = path;
    for (const char* c = path; *c; ++c)
        if ((IsPathSeparator(*c) || *c == ':') && c[1] && !IsPathSeparator(c[1])) part = c + 1;
    return part;
}

char* CharUpperA(char* text) { return ChangeCase(text, 'a', 'A'); }
char* CharLowerA(char* text) { return ChangeCase(text, 'A', 'a'); }

BOOL GetComputerNameA(char* buffer, DWORD* size) {
    if (!size) return 0;
    const std::optional<std::string> name = HostName();
    if (!name || name->empty() || name->size() > MAX_COMPUTERNAME_LENGTH) return 0;
    // The buffer must hold the name plus terminator: a 6-letter name needs *size of at least 7; a
    // null buffer is a size query.
    if (!buffer || *size <= name->size()) {
        *size = static_cast<DWORD>(name->size() + 1);
        return 0;
    }
    std::memcpy(buffer, name->c_str(), name->size() + 1);
    *size = static_cast<DWORD>(name->size());
    return 1;
}

namespace zar::platform {

void SetComputerNameSource(ComputerNameSource source) {
    std::lock_guard<std::mutex> lock(g_sourceMutex);
    g_computerNameSource = std::move(source);
}

}  // namespace zar::platform
