#pragma once
// Folders of modules: the simulator's executable and the plug-ins.
#include <cstddef>
#include <string>

#include "platform/types.h"

// The folder of a module (null module name: the simulator's executable) with
// its trailing separator, followed by fileName, into buffer. The result is
// cut to size - 1 characters and always terminated. A module path without a
// separator yields the bare file name.
void GetModuleDirFile(char* buffer, std::size_t size, const char* fileName, const char* moduleName);

// The folder of a module without a trailing separator, computed on the first
// call and returned by every later call whatever its argument.
const char* GetModuleDirectory(HMODULE module);

// Changes the current directory for its lifetime and restores the saved one.
class KScopedCurrentDirectory {
public:
    explicit KScopedCurrentDirectory(const char* folder);
    ~KScopedCurrentDirectory();
    KScopedCurrentDirectory(const KScopedCurrentDirectory&) = delete;
    KScopedCurrentDirectory& operator=(const KScopedCurrentDirectory&) = delete;

private:
    std::string m_saved;
};
