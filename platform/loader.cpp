#include "platform/loader.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/text.h"

namespace zar::platform {
namespace {

std::mutex g_hooksMutex;
LoadFilter g_loadFilter;
SymbolResolver g_symbolResolver;

std::string_view BaseName(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool LoadAllowed(std::string_view path) {
    std::lock_guard lock(g_hooksMutex);
    return !g_loadFilter || g_loadFilter(BaseName(path));
}

// The full path of an already loaded module whose file name is fileName.
std::string FindLoadedModule(std::string_view fileName) {
    struct Search {
        std::string_view wanted;
        std::string found;
    } search{fileName, {}};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (info->dlpi_name && BaseName(info->dlpi_name) == s->wanted) {
                s->found = info->dlpi_name;
                return 1;
            }
            return 0;
        },
        &search);
    return search.found;
}

bool FileExists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

}  // namespace

std::string ModuleFileName(std::string_view requested) {
    std::string name(requested);
    if (name.size() >= 4) {
        std::string ext = name.substr(name.size() - 4);
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == ".dll") name.replace(name.size() - 4, 4, ".so");
    }
    return name;
}

std::string ExecutablePath() {
    std::string path(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    path.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return path;
}

std::string ExecutableFolder() {
    const std::string exe = ExecutablePath();
    const auto slash = exe.find_last_of('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

void SetLoadFilter(LoadFilter filter) {
    std::lock_guard lock(g_hooksMutex);
    g_loadFilter = std::move(filter);
}

void SetSymbolResolver(SymbolResolver resolver) {
    std::lock_guard lock(g_hooksMutex);
    g_symbolResolver = std::move(resolver);
}

void* DefaultSymbolResolver(void* handle, const char* name) { return ::dlsym(handle, name); }

}  // namespace zar::platform

using namespace zar::platform;

HMODULE LoadLibraryA(const char* name) {
    if (!name || !*name) return nullptr;
    const std::string file = ModuleFileName(name);
    if (!LoadAllowed(file)) return nullptr;
    constexpr int kMode = RTLD_NOW | RTLD_LOCAL;
    if (file.find('/') != std::string::npos) return ::dlopen(file.c_str(), kMode);

    std::string loaded = FindLoadedModule(file);
    if (!loaded.empty()) return ::dlopen(loaded.c_str(), kMode);
    const std::string besideExe = ExecutableFolder() + "/" + file;
    if (FileExists(besideExe)) return ::dlopen(besideExe.c_str(), kMode);
    return ::dlopen(file.c_str(), kMode);
}

BOOL FreeLibrary(HMODULE module) { return module && ::dlclose(module) == 0; }

FARPROC GetProcAddress(HMODULE module, const char* name) {
    if (!module || !name) return nullptr;
    SymbolResolver resolver;
    {
        std::lock_guard lock(g_hooksMutex);
        resolver = g_symbolResolver;
    }
    void* address = resolver ? resolver(module, name) : DefaultSymbolResolver(module, name);
    return reinterpret_cast<FARPROC>(address);
}

HMODULE GetModuleHandleA(const char* name) {
    if (!name) return ::dlopen(nullptr, RTLD_NOW);  // the executable; never unloaded
    const std::string path = FindLoadedModule(ModuleFileName(name));
    if (path.empty()) return nullptr;
    // A handle without a reference of its own, as on Windows: take one and give it back.
    HMODULE handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) ::dlclose(handle);
    return handle;
}

HMODULE GetModuleHandleFromAddress(const void* address) {
    Dl_info info{};
    if (!::dladdr(address, &info) || !info.dli_fname) return nullptr;
    if (ExecutablePath() == info.dli_fname) return GetModuleHandleA(nullptr);
    HMODULE handle = ::dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (handle) ::dlclose(handle);
    return handle;
}

namespace {
std::string ModulePath(HMODULE module) {
    if (!module || module == GetModuleHandleA(nullptr)) return ExecutablePath();
    link_map* map = nullptr;
    if (::dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || !map) return {};
    if (!map->l_name || !*map->l_name) return ExecutablePath();
    return map->l_name;
}
}  // namespace

DWORD GetModuleFileNameA(HMODULE module, char* buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    const std::string path = ModulePath(module);
    const std::size_t n = std::min<std::size_t>(path.size(), size - 1);
    std::memcpy(buffer, path.data(), n);
    buffer[n] = '\0';
    return static_cast<DWORD>(n);
}

DWORD GetModuleFileNameW(HMODULE module, char16_t* buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    const std::u16string path = Utf8ToUtf16(ModulePath(module));
    const std::size_t n = std::min<std::size_t>(path.size(), size - 1);
    std::copy_n(path.data(), n, buffer);
    buffer[n] = u'\0';
    return static_cast<DWORD>(n);
}
