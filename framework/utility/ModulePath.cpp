/*
 * Finds module folders from the loader's module file names and switches the current directory for
 * a scope. Both folder functions cut the module path at its last '/': GetModuleDirFile into the
 * caller's buffer with a file name appended, GetModuleDirectory into one static buffer filled
 * once.
 */
#include "utility/ModulePath.h"

#include <cstring>

#include "platform/environment.h"
#include "platform/loader.h"

void GetModuleDirFile(char* buffer, std::size_t size, const char* fileName, const char* moduleName) {
    if (!buffer || size == 0) return;
    GetModuleFileNameA(GetModuleHandleA(moduleName), buffer, static_cast<DWORD>(size));
    char* slash = std::strrchr(buffer, '/');
    // A slash at the very start counts as none, so "/name" also yields the bare file name.
    if (slash && slash > buffer)
        slash[1] = '\0';
    else
        buffer[0] = '\0';
    const std::size_t used = std::strlen(buffer);
    // used + 1 < size leaves room for a character and the terminator; with size 10 and used 6,
    // strncat appends at most 3 characters.
    if (fileName && used + 1 < size) {
        std::strncat(buffer, fileName, size - 1 - used);
    }
}

const char* GetModuleDirectory(HMODULE module) {
    static char folder[2048];
    static bool computed = false;
    if (!computed) {
        folder[0] = '\0';
        folder[sizeof folder - 1] = '\0';
        GetModuleFileNameA(module, folder, sizeof folder - 1);
        if (char* slash = std::strrchr(folder, '/')) *slash = '\0';
        computed = true;
    }
    return folder;
}

KScopedCurrentDirectory::KScopedCurrentDirectory(const char* folder) {
    // Not limited to MAX_PATH: a cut directory could not be restored.
    const DWORD needed = GetCurrentDirectoryA(0, nullptr);
    if (needed > 0) {
        m_saved.resize(needed);
        // The second call answers the length without the terminator. Any other answer means the
        // directory changed between the calls, and the save is dropped so the destructor restores
        // nothing.
        if (GetCurrentDirectoryA(needed, m_saved.data()) + 1 == needed)
            m_saved.resize(needed - 1);
        else
            m_saved.clear();
    }
    SetCurrentDirectoryA(folder);
}

KScopedCurrentDirectory::~KScopedCurrentDirectory() {
    if (!m_saved.empty()) SetCurrentDirectoryA(m_saved.c_str());
}
