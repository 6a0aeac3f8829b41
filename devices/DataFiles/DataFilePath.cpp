/*
 * Turns a data file's name into a full path beside a module: DataFilePath keeps one KDataFolder
 * per module name, whose PathOf asks the loader for the folder until the answer is non-empty, then
 * joins it to the name's last component.
 */
#include "DataFiles/DataFilePath.h"

#include <map>

#include "platform/text.h"
#include "utility/ModulePath.h"

KDataFolder::KDataFolder(const char* moduleName, Lookup lookup)
    : m_moduleName(moduleName ? moduleName : ""), m_lookup(lookup ? lookup : GetModuleDirFile) {}

std::u16string KDataFolder::PathOf(std::u16string_view name) {
    if (m_folder.empty()) {
        // An empty answer leaves m_folder empty, so the next call asks again; the forced
        // terminator guards a full buffer.
        char buffer[kPathBuffer] = {};
        m_lookup(buffer, sizeof buffer, "", m_moduleName.c_str());
        buffer[kPathBuffer - 1] = '\0';
        m_folder = Utf8ToUtf16(buffer);
    }
    // "blocks/a.s2p" gives folder + "a.s2p"; "a.s2p" is used whole.
    const std::size_t separator = name.find_last_of(u"\\/");
    if (separator == std::u16string_view::npos) return m_folder + std::u16string(name);
    return m_folder + std::u16string(name.substr(separator + 1));
}

std::u16string DataFilePath(const char* moduleName, std::u16string_view name) {
    // Lives until the module unloads; every call arrives on a simulator thread.
    static std::map<std::string, KDataFolder> folders;
    const std::string key = moduleName ? moduleName : "";
    // try_emplace builds a KDataFolder only on a key's first use.
    auto it = folders.try_emplace(key, key.c_str()).first;
    return it->second.PathOf(name);
}
