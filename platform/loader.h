#pragma once
// The module loader of the platform, on dlopen/dlsym/dladdr.
//
// Modules are asked for by their Windows names ("ele_fact.dll"); on this
// platform every module is built as NAME.so, and ModuleFileName() maps the one
// to the other in this one place. A name without a folder is looked up as
// Windows does for an application: an already loaded module of that file name,
// then the folder of the executable, then the system's library path (never the
// current directory).
#include <functional>
#include <string>
#include <string_view>

#include "platform/api.h"
#include "platform/types.h"

ZAR_API HMODULE LoadLibraryA(const char* name);
ZAR_API BOOL FreeLibrary(HMODULE module);
ZAR_API FARPROC GetProcAddress(HMODULE module, const char* name);
// Null asks for the executable.
ZAR_API HMODULE GetModuleHandleA(const char* name);
// The module that contains an address (code or data), or null.
ZAR_API HMODULE GetModuleHandleFromAddress(const void* address);
// Copies at most size - 1 characters and a terminator; returns the characters
// copied (0 on failure). Null asks for the executable.
ZAR_API DWORD GetModuleFileNameA(HMODULE module, char* buffer, DWORD size);
ZAR_API DWORD GetModuleFileNameW(HMODULE module, char16_t* buffer, DWORD size);

namespace zar::platform {

// "ele_fact.dll" -> "ele_fact.so"; any other name is returned unchanged.
ZAR_API std::string ModuleFileName(std::string_view requested);
// Full path of the running executable.
ZAR_API std::string ExecutablePath();
// Folder of the running executable, without a trailing '/'.
ZAR_API std::string ExecutableFolder();

// Why the file at path cannot be a module: empty when it is a regular file
// whose ELF header, program headers, loaded segments and section table all
// lie within its size. dlopen maps a module's segments without looking at
// the file's size, so a truncated copy would fault on first use; every load
// of a file by path is checked first.
ZAR_API std::string ModuleFileProblem(const std::string& path);
// Why the last LoadLibraryA of this thread that failed did: the module
// file's problem or the system loader's message.
ZAR_API std::string LastLoadError();

// Test seams. A load filter sees the file name (after mapping, without folder)
// of every load request and may refuse it, as if the file were missing. A
// symbol resolver replaces dlsym for GetProcAddress. Both stay until reset
// with an empty function.
using LoadFilter = std::function<bool(std::string_view fileName)>;
using SymbolResolver = std::function<void*(void* handle, const char* name)>;
ZAR_API void SetLoadFilter(LoadFilter filter);
ZAR_API void SetSymbolResolver(SymbolResolver resolver);
// The resolver that GetProcAddress uses when none is set.
ZAR_API void* DefaultSymbolResolver(void* handle, const char* name);

}  // namespace zar::platform
