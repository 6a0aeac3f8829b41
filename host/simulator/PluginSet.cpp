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
    // Absolute once, before any module runs: a module may change the working folder.
    const fs::path absolute = fs::absolute(folder, error);
    if (error) throw LoadError("cannot read plug-in folder " + folder + ": " + error.message());
    const fs::file_status status = fs::status(absolute, error);
    if (!fs::exists(status)) throw LoadError("no such plug-in folder: " + folder);
    if (!fs::is_directory(status)) throw LoadError("cannot read plug-in folder " + folder + ": not a folder");
    std::vector<std::string> paths;
    // The non-throwing queries: a broken link or a link loop is one module's fault.
    fs::directory_iterator entry(absolute, error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        const fs::path& path = entry->path();
        if (path.extension() != ".so" || IsHostLibrary(path.filename().string())) continue;
        std::error_code entryStatus;
        if (entry->is_regular_file(entryStatus))
            paths.push_back(path.string());
        else if (entryStatus)
            Note("cannot load plug-in " + path.string() + ": " + entryStatus.message());
        else if (!entry->is_directory(entryStatus))
            Note("cannot load plug-in " + path.string() + ": not a regular file");
    }
    if (error) throw LoadError("cannot read plug-in folder " + folder + ": " + error.message());
    std::sort(paths.begin(), paths.end());
    for (const auto& path : Tried(std::move(paths), probe)) LoadFromFolder(path);
}

namespace {

// What the search for the module at fault in a failed trial found: the
// module and why it is left out, or, where the failure did not come again,
// no module and the warning that says so.
struct Fault {
    bool found = false;
    std::size_t module = 0;
    std::string why;
};

// Retried, a module stays at least as long as it had been loaded when the
// trial failed, so that a thread it started and that faulted then faults
// again; and the usual stay more.
std::chrono::milliseconds RetryStay(std::chrono::milliseconds loadedFor) { return loadedFor + PluginProbe::kStay; }

// The longest any module but skip had been loaded when the trial failed
// (skip past the last module: the longest of all).
std::chrono::milliseconds Longest(const PluginProbe::Outcome& outcome, std::size_t skip) {
    std::chrono::milliseconds longest{0};
    for (std::size_t k = 0; k < outcome.loadedFor.size(); ++k)
        if (k != skip) longest = std::max(longest, outcome.loadedFor[k]);
    return longest;
}

// The module at fault when the trial of paths failed as outcome says: the
// module named, or, when that one passes alone, the first of the others
// loaded by then (latest first) that fails alone. A module tried alone is
// noted with what its own trial said. When every one passes alone, the
// failure needs them together: the fault lies among the others when they
// fail without the module named, and is sought there; when they pass, the
// module named is at fault only if the trial of them all fails again the
// same way (noted so). A failure that does not come again is no module's
// fault: a module that faults only sometimes, on its first run say, would
// otherwise have a healthy one left out in its place.
Fault FindFault(const std::vector<std::string>& paths, const PluginProbe::Outcome& outcome,
                const PluginProbe& probe) {
    if (paths.size() == 1) return {true, outcome.module, outcome.why};
    std::vector<std::size_t> suspects = {outcome.module};
    for (std::size_t k = outcome.loadedFor.size(); k-- > 0;)
        if (k != outcome.module) suspects.push_back(k);
    for (const std::size_t suspect : suspects) {
        const PluginProbe::Outcome alone = probe.Run({paths[suspect]}, RetryStay(outcome.loadedFor[suspect]));
        if (alone.kind == PluginProbe::Outcome::kModuleFailed) return {true, suspect, alone.why};
        // No child to tell: the module named is the one to leave out.
        if (alone.kind == PluginProbe::Outcome::kNotRun) return {true, outcome.module, outcome.why};
    }
    // The others together, each staying as long as it had been loaded.
    std::vector<std::string> others = paths;
    others.erase(others.begin() + std::ptrdiff_t(outcome.module));
    const PluginProbe::Outcome without = probe.Run(others, RetryStay(Longest(outcome, outcome.module)));
    if (without.kind == PluginProbe::Outcome::kModuleFailed) {
        Fault fault = FindFault(others, without, probe);
        if (fault.found && fault.module >= outcome.module) ++fault.module;
        return fault;
    }
    if (without.kind == PluginProbe::Outcome::kNotRun) return {true, outcome.module, outcome.why};
    const PluginProbe::Outcome again = probe.Run(paths, RetryStay(Longest(outcome, paths.size())));
    if (again.kind == PluginProbe::Outcome::kNotRun ||
        (again.kind == PluginProbe::Outcome::kModuleFailed && again.module == outcome.module &&
         again.ended == outcome.ended))
        return {true, outcome.module, outcome.why + " (it passes its trial alone: it fails beside the other modules)"};
    std::string loaded;
    for (std::size_t k = 0; k < outcome.loadedFor.size(); ++k) loaded += (k ? ", " : "") + paths[k];
    return {false, 0,
            "a fault of the plug-in trial was seen once and not again, so no module is left out for it (plug-in " +
                paths[outcome.module] + ": " + outcome.why + "); the modules loaded then: " + loaded};
}

// Trials whose failure did not come again, after which the modules load
// untried: a module that faults at random would otherwise keep the trial
// going.
constexpr int kMostFailuresNotAgain = 3;

}  // namespace

std::vector<std::string> PluginSet::Tried(std::vector<std::string> paths, const PluginProbe& probe) {
    // Each failed trial leaves one module out, or none where its failure
    // does not come again; the rest are tried again together, so that the
    // last trial is the load to come.
    int notAgain = 0;
    while (!paths.empty()) {
        const PluginProbe::Outcome outcome = probe.Run(paths);
        if (outcome.kind == PluginProbe::Outcome::kPassed) {
            std::vector<std::string> kept;
            for (std::size_t k = 0; k < paths.size(); ++k) {
                if (outcome.leftOut[k].empty())
                    kept.push_back(std::move(paths[k]));
                else
                    Note(outcome.leftOut[k]);
            }
            return kept;
        }
        if (outcome.kind == PluginProbe::Outcome::kNotRun) {
            Note("plug-in modules loaded untried: " + outcome.why);
            break;
        }
        const Fault fault = FindFault(paths, outcome, probe);
        if (fault.found) {
            Note("plug-in " + paths[fault.module] + " left out: " + fault.why);
            paths.erase(paths.begin() + std::ptrdiff_t(fault.module));
            continue;
        }
        Note(fault.why);
        if (++notAgain == kMostFailuresNotAgain) {
            Note("plug-in modules loaded untried: their trial failed " + std::to_string(notAgain) +
                 " times, each time in a way that did not come again");
            break;
        }
    }
    return paths;
}

PluginSet::Admission PluginSet::Admit(const std::string& path, const std::vector<HMODULE>& held,
                                     const std::vector<std::string>& heldPaths) {
    const RegistrationTally& tally = Registrations();
    const std::size_t before = tally.attached, refusedBefore = tally.refused.size();
    Admission admission;
    admission.module = LoadLibraryA(path.c_str());
    if (!admission.module) {
        admission.note = "cannot load plug-in " + path + ": " + zar::platform::LastLoadError();
        return admission;
    }
    const std::vector<std::u16string> refused(tally.refused.begin() + std::ptrdiff_t(refusedBefore),
                                              tally.refused.end());
    if (tally.attached > before) {
        admission.registers = true;
        if (!refused.empty())
            admission.note = "plug-in " + path + ": " + std::to_string(refused.size()) +
                             " element(s) not registered, their names are taken, the first " +
                             Utf16ToUtf8(refused.front());
        return admission;
    }
    std::string why = "registers no element: not a plug-in module";
    // The system's loader answers a link to a module it holds with that module.
    if (const auto same = std::find(held.begin(), held.end(), admission.module); same != held.end()) {
        why = "a second copy of the plug-in " + heldPaths[std::size_t(same - held.begin())] +
              " (the same file): its elements are registered already";
    } else if (!refused.empty()) {
        // The module whose record holds the name.
        char holder[4096] = "";
        if (IKElementRecord* first = ElementRegistry::Instance().Find(refused.front()))
            GetModuleFileNameA(GetModuleHandleFromAddress(first), holder, sizeof holder);
        why = "a second copy of the plug-in " + std::string(*holder ? holder : "loaded before it") +
              ": its elements are registered already";
    }
    admission.note = "plug-in " + path + " left out: " + why;
    return admission;
}

void PluginSet::LoadFromFolder(const std::string& path) {
    const Admission admission = Admit(path, m_modules, m_paths);
    if (!admission.note.empty()) Note(admission.note);
    if (admission.registers) {
        m_modules.push_back(admission.module);
        m_paths.push_back(path);
    } else if (admission.module) {
        FreeLibrary(admission.module);
    }
}

void PluginSet::Note(const std::string& note) {
    m_notes.push_back(note);
    if (m_listener) m_listener(note);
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
