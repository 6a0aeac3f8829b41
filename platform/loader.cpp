/*
 * Implements the Windows module calls on top of dlopen, dlsym, dladdr and dl_iterate_phdr.
 * LoadLibraryA maps the requested name with ModuleFileName and asks the optional load filter. It
 * then opens a name with a folder as given; for a bare name it tries an already loaded module of
 * that file name, then the file beside the executable, then the bare name for the system search.
 * Each open through Open of a path containing '/' first passes ModuleFileProblem, which reads the
 * ELF headers. The filter and symbol resolver are process-wide hooks under one mutex, while the
 * last load error is kept per thread.
 */
#include "platform/loader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/text.h"

namespace zar::platform {
namespace {

// Guards both hooks: LoadAllowed calls the filter while holding it, and GetProcAddress copies the
// resolver under it and calls the copy after releasing it.
std::mutex g_hooksMutex;
LoadFilter g_loadFilter;
SymbolResolver g_symbolResolver;

// The text after the last '/', or the whole path when there is none: "/opt/x/ele_fact.so" gives
// "ele_fact.so".
std::string_view BaseName(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// An unset filter allows every load; a set filter sees only the file name, never the folder.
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
            // Entries with a null name are skipped; returning 1 on the first match stops the walk,
            // so the first loaded module with that base name wins.
            if (info->dlpi_name && BaseName(info->dlpi_name) == s->wanted) {
                s->found = info->dlpi_name;
                return 1;
            }
            return 0;
        },
        &search);
    // Empty when no loaded module has that file name.
    return search.found;
}

bool FileExists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// Per thread, so LastLoadError reports the calling thread's own last failure; written by Open and
// by LoadLibraryA when the filter refuses.
thread_local std::string t_lastLoadError;

// offset + count * size bytes lie within a file of fileSize bytes, without overflow.
bool WithinFile(std::uint64_t offset, std::uint64_t count, std::uint64_t size, std::uint64_t fileSize) {
    if (offset > fileSize) return false;
    // Divides instead of multiplying so a huge count or size cannot wrap: offset 64, count 3, size
    // 56 in a 200-byte file gives 136 / 56 = 2, and 3 is refused; size 0 only needs the offset
    // inside the file.
    return size == 0 || count <= (fileSize - offset) / size;
}

// Reads exactly size bytes at offset, looping over short reads and retrying on EINTR; a zero-byte
// read at end of file or any other error returns false.
bool ReadAt(int file, void* buffer, std::size_t size, std::uint64_t offset) {
    auto* bytes = static_cast<char*>(buffer);
    while (size > 0) {
        const ssize_t n = ::pread(file, bytes, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

// The ELF header of this library, as mapped: the machine and byte order
// that every module loaded beside it must share.
const ElfW(Ehdr)& OwnHeader() {
    Dl_info info{};
    ::dladdr(reinterpret_cast<const void*>(&OwnHeader), &info);
    // The load base that dladdr reports for a function of this library is where its ELF header is
    // mapped, so the header is read straight from memory.
    return *static_cast<const ElfW(Ehdr)*>(info.dli_fbase);
}

// The common names of ELF machine numbers; others by number.
std::string MachineName(unsigned machine) {
    static const struct {
        unsigned machine;
        const char* name;
    } kNames[] = {{EM_386, "x86 (32-bit)"}, {EM_X86_64, "x86-64"},   {EM_ARM, "ARM (32-bit)"}, {EM_AARCH64, "AArch64"},
                  {EM_PPC, "PowerPC"},      {EM_PPC64, "PowerPC64"}, {EM_S390, "S/390"},       {EM_MIPS, "MIPS"},
                  {EM_SPARCV9, "SPARC V9"}, {EM_IA_64, "IA-64"},     {EM_RISCV, "RISC-V"},     {EM_LOONGARCH, "LoongArch"}};
    // Linear search over the twelve known machines; an unknown one, say 999, reads "machine 999".
    for (const auto& entry : kNames)
        if (entry.machine == machine) return entry.name;
    return "machine " + std::to_string(machine);
}

// The loaded module, or null with the reason kept for LastLoadError.
HMODULE Open(const std::string& path, int mode) {
    // Only a name with a folder is checked; a bare name is resolved by dlopen's own search, so
    // there is no file to inspect beforehand.
    if (path.find('/') != std::string::npos) {
        if (std::string problem = ModuleFileProblem(path); !problem.empty()) {
            t_lastLoadError = problem;
            return nullptr;
        }
    }
    HMODULE module = ::dlopen(path.c_str(), mode);
    if (!module) {
        const char* reason = ::dlerror();
        // dlerror's message is preferred; the fallback covers a null message.
        t_lastLoadError = reason ? reason : path + ": cannot be loaded";
    }
    return module;
}

}  // namespace

// Checks in order: the file opens, is regular, starts with the ELF magic, matches this process's
// word size, byte order and machine, then its tables and loadable segments fit; the first failing
// check's reason is returned.
std::string ModuleFileProblem(const std::string& path) {
    // Not blocking: a named pipe is refused below, not waited on.
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0) return std::strerror(errno);
    // Closes the descriptor on every return path below.
    struct Closer {
        int file;
        ~Closer() { ::close(file); }
    } closer{file};
    struct stat status {};
    if (::fstat(file, &status) != 0) return std::strerror(errno);
    if (!S_ISREG(status.st_mode)) return "not a regular file";
    const auto size = static_cast<std::uint64_t>(status.st_size);
    ElfW(Ehdr) header{};
    // A file shorter than the header fails ReadAt and is reported as not ELF.
    if (!ReadAt(file, &header, sizeof header, 0) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return "not an ELF module";
    if (header.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32))
        return "an ELF module of another word size";
    const ElfW(Ehdr)& own = OwnHeader();
    if (header.e_ident[EI_DATA] != own.e_ident[EI_DATA]) return "an ELF module of the other byte order";
    if (header.e_machine != own.e_machine)
        return "an ELF module built for " + MachineName(header.e_machine) + ", not for " + MachineName(own.e_machine);
    // An entry size other than this platform's Phdr would make the vector read below misparse the
    // table, so it is refused along with a table that overruns the file.
    if (header.e_phentsize != sizeof(ElfW(Phdr)) || !WithinFile(header.e_phoff, header.e_phnum, header.e_phentsize, size))
        return "its program headers lie beyond its end (a truncated or damaged copy)";
    // An e_shoff of 0 means no section table, which is accepted.
    if (header.e_shoff != 0 && !WithinFile(header.e_shoff, header.e_shnum, header.e_shentsize, size))
        return "its section table lies beyond its end (a truncated or damaged copy)";
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    if (!segments.empty() && !ReadAt(file, segments.data(), segments.size() * sizeof(ElfW(Phdr)), header.e_phoff))
        return std::strerror(errno ? errno : EIO);
    for (const ElfW(Phdr)& segment : segments)
        if (segment.p_type == PT_LOAD && !WithinFile(segment.p_offset, 1, segment.p_filesz, size))
            return "a segment lies beyond its end (a truncated or damaged copy)";
    return {};
}

std::string LastLoadError() { return t_lastLoadError; }

std::string ModuleFileName(std::string_view requested) {
    std::string name(requested);
    // The last four characters compare case-insensitively, so "Ele_Fact.DLL" becomes
    // "Ele_Fact.so"; shorter names and other extensions pass through unchanged.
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
    // readlink does not add a terminator; on failure n is -1 and the result is empty.
    path.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return path;
}

std::string ExecutableFolder() {
    const std::string exe = ExecutablePath();
    const auto slash = exe.find_last_of('/');
    // A path without '/', including the empty path on failure, gives an empty folder.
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
    // A refusal is reported as not found and nothing is opened.
    if (!LoadAllowed(file)) {
        t_lastLoadError = file + ": not found";
        return nullptr;
    }
    // RTLD_NOW resolves every symbol at load, so a missing one fails here rather than at first
    // call; RTLD_LOCAL keeps the module's symbols out of later lookups.
    constexpr int kMode = RTLD_NOW | RTLD_LOCAL;
    if (file.find('/') != std::string::npos) return Open(file, kMode);

    std::string loaded = FindLoadedModule(file);
    // Reopening a loaded module by its full path adds a reference to it rather than loading a
    // second copy from elsewhere.
    if (!loaded.empty()) return Open(loaded, kMode);
    const std::string besideExe = ExecutableFolder() + "/" + file;
    if (FileExists(besideExe)) return Open(besideExe, kMode);
    // The bare name falls to dlopen's library search.
    return Open(file, kMode);
}

// TRUE only when dlclose succeeds; a null module gives FALSE.
BOOL FreeLibrary(HMODULE module) { return module && ::dlclose(module) == 0; }

FARPROC GetProcAddress(HMODULE module, const char* name) {
    if (!module || !name) return nullptr;
    SymbolResolver resolver;
    {
        std::lock_guard lock(g_hooksMutex);
        resolver = g_symbolResolver;
    }
    // Called after the mutex is released, so a resolver may itself call SetSymbolResolver without
    // deadlock.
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
    // The executable's own file is answered with the dlopen(nullptr) handle so it equals
    // GetModuleHandleA(nullptr).
    if (ExecutablePath() == info.dli_fname) return GetModuleHandleA(nullptr);
    HMODULE handle = ::dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (handle) ::dlclose(handle);
    return handle;
}

namespace {
std::string ModulePath(HMODULE module) {
    // Null and the executable's handle give ExecutablePath; a link map entry with an empty name is
    // the main program as well, and a failing dlinfo gives an empty path.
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
    // Truncates to size - 1 characters: a 30-character path into a 10-element buffer copies 9 and
    // returns 9.
    const std::size_t n = std::min<std::size_t>(path.size(), size - 1);
    std::memcpy(buffer, path.data(), n);
    buffer[n] = '\0';
    return static_cast<DWORD>(n);
}

DWORD GetModuleFileNameW(HMODULE module, char16_t* buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    const std::u16string path = Utf8ToUtf16(ModulePath(module));
    // Length and truncation count UTF-16 code units of the converted path, not UTF-8 bytes.
    const std::size_t n = std::min<std::size_t>(path.size(), size - 1);
    std::copy_n(path.data(), n, buffer);
    buffer[n] = u'\0';
    return static_cast<DWORD>(n);
}
