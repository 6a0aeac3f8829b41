#include "simulator/PluginSet.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include "platform/loader.h"

namespace zar::host {

bool PluginSet::IsHostLibrary(const std::string& fileName) {
    static const std::array<const char*, 5> kHost = {"ele_fact.so", "ZAR_Common.so", "ZarPlatform.so", "ZarSdk.so",
                                                     "ZarMath.so"};
    return std::find(kHost.begin(), kHost.end(), fileName) != kHost.end();
}

void PluginSet::LoadFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(folder, error)) throw LoadError("no such plug-in folder: " + folder);
    std::vector<std::string> paths;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && entry.path().extension() == ".so" && !IsHostLibrary(name))
            paths.push_back(entry.path().string());
    }
    if (error) throw LoadError("cannot read plug-in folder " + folder + ": " + error.message());
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) Load(path);
}

void PluginSet::Load(const std::string& path) {
    HMODULE module = LoadLibraryA(path.c_str());
    if (!module) {
        const char* reason = ::dlerror();
        throw LoadError("cannot load plug-in " + path + (reason ? std::string(": ") + reason : std::string()));
    }
    m_modules.push_back(module);
    m_paths.push_back(path);
}

void PluginSet::UnloadAll() {
    while (!m_modules.empty()) {
        FreeLibrary(m_modules.back());
        m_modules.pop_back();
        m_paths.pop_back();
    }
}

}  // namespace zar::host
