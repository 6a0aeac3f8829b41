#pragma once
// The plug-in modules of a folder, loaded as the simulator loads them and
// unloaded in reverse order when the set is destroyed (which runs their
// static destructors and so removes their element records).
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/types.h"

namespace zar::host {

class PluginSet {
public:
    struct LoadError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // Loads every plug-in module of folder in name order; the simulator's own
    // libraries there are skipped. Throws LoadError when the folder cannot be
    // read. A file that cannot be loaded (not a sound module, a broken link,
    // refused by the system's loader) and a library that registers no
    // element (not a plug-in, or a second copy of one whose elements are
    // registered already) are left out, each said in Notes(), while the
    // others load.
    void LoadFolder(const std::string& folder);
    // Loads one module by path. Throws LoadError when it cannot be loaded.
    void Load(const std::string& path);
    void UnloadAll();
    const std::vector<std::string>& Paths() const { return m_paths; }
    // What LoadFolder left out or found amiss, one message per module.
    const std::vector<std::string>& Notes() const { return m_notes; }

    PluginSet() = default;
    PluginSet(const PluginSet&) = delete;
    PluginSet& operator=(const PluginSet&) = delete;
    ~PluginSet() { UnloadAll(); }

    // True for the file names of the simulator's own libraries.
    static bool IsHostLibrary(const std::string& fileName);

private:
    // Loads path and keeps it when it registers an element; otherwise notes why not.
    void LoadFromFolder(const std::string& path);

    std::vector<HMODULE> m_modules;
    std::vector<std::string> m_paths;
    std::vector<std::string> m_notes;
};

}  // namespace zar::host
