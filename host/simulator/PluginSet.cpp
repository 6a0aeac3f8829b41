#include "simulator/PluginSet.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "ele_fact/ElementRegistry.h"
#include "ele_fact/RegistrationTally.h"
#include "platform/loader.h"
#include "platform/text.h"

namespace zar::host {

bool PluginSet::IsHostLibrary(const std::string& fileName) {
    static const std::array<const char*, 5> kHost = {"ele_fact.so", "ZAR_Common.so", "ZarPlatform.so", "ZarSdk.so",
                                                     "ZarMath.so"};
    return std::find(kHost.begin(), kHost.end(), fileName) != kHost.end();
}

void PluginSet::LoadFolder(const std::string& folder, const PluginProbe& probe) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(folder, error)) throw LoadError("no such plug-in folder: " + folder);
    std::vector<std::string> paths;
    // The non-throwing queries: a broken link or a link loop is one module's fault.
    fs::directory_iterator entry(folder, error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        const fs::path& path = entry->path();
        if (path.extension() != ".so" || IsHostLibrary(path.filename().string())) continue;
        std::error_code status;
        if (entry->is_regular_file(status))
            paths.push_back(path.string());
        else if (status)
            m_notes.push_back("cannot load plug-in " + path.string() + ": " + status.message());
        else if (!entry->is_directory(status))
            m_notes.push_back("cannot load plug-in " + path.string() + ": not a regular file");
    }
    if (error) throw LoadError("cannot read plug-in folder " + folder + ": " + error.message());
    std::sort(paths.begin(), paths.end());
    for (const auto& path : Tried(std::move(paths), probe)) LoadFromFolder(path);
}

std::vector<std::string> PluginSet::Tried(std::vector<std::string> paths, const PluginProbe& probe) {
    // Each failed trial names the module it failed in; the survivors are
    // tried again together, so that the last trial is the load to come.
    while (!paths.empty()) {
        const PluginProbe::Outcome outcome = probe.Run(paths);
        if (outcome.kind == PluginProbe::Outcome::kPassed) break;
        if (outcome.kind == PluginProbe::Outcome::kNotRun) {
            m_notes.push_back("plug-in modules loaded untried: " + outcome.why);
            break;
        }
        m_notes.push_back("plug-in " + paths[outcome.module] + " left out: " + outcome.why);
        paths.erase(paths.begin() + std::ptrdiff_t(outcome.module));
    }
    return paths;
}

void PluginSet::LoadFromFolder(const std::string& path) {
    const RegistrationTally& tally = Registrations();
    const std::size_t before = tally.attached, refusedBefore = tally.refused.size();
    HMODULE module = LoadLibraryA(path.c_str());
    if (!module) {
        m_notes.push_back("cannot load plug-in " + path + ": " + zar::platform::LastLoadError());
        return;
    }
    const std::vector<std::u16string> refused(tally.refused.begin() + std::ptrdiff_t(refusedBefore),
                                              tally.refused.end());
    if (tally.attached > before) {
        m_modules.push_back(module);
        m_paths.push_back(path);
        if (!refused.empty())
            m_notes.push_back("plug-in " + path + ": " + std::to_string(refused.size()) +
                              " element(s) not registered, their names are taken, the first " +
                              Utf16ToUtf8(refused.front()));
        return;
    }
    std::string why = "registers no element: not a plug-in module";
    // The system's loader answers a link to a module it holds with that module.
    if (const auto held = std::find(m_modules.begin(), m_modules.end(), module); held != m_modules.end()) {
        why = "a second copy of the plug-in " + m_paths[std::size_t(held - m_modules.begin())] +
              " (the same file): its elements are registered already";
    } else if (!refused.empty()) {
        // The module whose record holds the name.
        char holder[4096] = "";
        if (IKElementRecord* first = ElementRegistry::Instance().Find(refused.front()))
            GetModuleFileNameA(GetModuleHandleFromAddress(first), holder, sizeof holder);
        why = "a second copy of the plug-in " + std::string(*holder ? holder : "loaded before it") +
              ": its elements are registered already";
    }
    FreeLibrary(module);
    m_notes.push_back("plug-in " + path + " left out: " + why);
}

void PluginSet::Load(const std::string& path) {
    HMODULE module = LoadLibraryA(path.c_str());
    if (!module) throw LoadError("cannot load plug-in " + path + ": " + zar::platform::LastLoadError());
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
