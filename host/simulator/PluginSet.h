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
    // read or a module fails to load (the modules loaded before it stay).
    void LoadFolder(const std::string& folder);
    // Loads one module by path.
    void Load(const std::string& path);
    void UnloadAll();
    const std::vector<std::string>& Paths() const { return m_paths; }

    PluginSet() = default;
    PluginSet(const PluginSet&) = delete;
    PluginSet& operator=(const PluginSet&) = delete;
    ~PluginSet() { UnloadAll(); }

    // True for the file names of the simulator's own libraries.
    static bool IsHostLibrary(const std::string& fileName);

private:
    std::vector<HMODULE> m_modules;
    std::vector<std::string> m_paths;
};

}  // namespace zar::host
