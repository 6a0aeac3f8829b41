#pragma once
// Data files (Touchstone blocks) lie beside the plug-in that names them. The
// plug-in never opens one: it writes the file's full path into the block
// that reads it.
#include <cstddef>
#include <string>
#include <string_view>

// The folder of one module, asked of the loader until it answers one and
// kept from then on.
class KDataFolder {
public:
    // The loader's answer: the module's folder with its trailing separator
    // followed by fileName, cut to size - 1 characters (GetModuleDirFile).
    using Lookup = void (*)(char* buffer, std::size_t size, const char* fileName, const char* moduleName);
    // The loader's buffer, terminator included.
    static constexpr std::size_t kPathBuffer = 260;

    explicit KDataFolder(const char* moduleName, Lookup lookup = nullptr);

    // The folder followed by the part of name after its last "\" or "/": the
    // whole name without a separator, the folder alone when the name ends in
    // one. No file's existence is tested.
    std::u16string PathOf(std::u16string_view name);
    const std::u16string& Folder() const { return m_folder; }

private:
    std::string m_moduleName;
    Lookup m_lookup;
    std::u16string m_folder;
};

// The full path of a data file beside the loaded module moduleName
// ("NAME.dll"; the executable's folder when no such module is loaded). One
// folder per module name and process.
std::u16string DataFilePath(const char* moduleName, std::u16string_view name);
