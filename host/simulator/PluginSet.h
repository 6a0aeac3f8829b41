#pragma once
// The plug-in modules of a folder, loaded as the simulator loads them and
// unloaded in reverse order when the set is destroyed (which runs their
// static destructors and so removes their element records).
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/types.h"
#include "simulator/PluginProbe.h"

namespace zar::host {

class PluginSet {
public:
    struct LoadError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // Loads every plug-in module of folder in name order, by absolute paths
    // (a module may change the working folder); the simulator's own
    // libraries there are skipped. Throws LoadError when the folder cannot be
    // read. The modules are tried first in one child process (probe), so
    // that a sound folder costs one child. When the trial fails, the module
    // it names is tried again alone, and then, if it passes alone, each
    // other module loaded by then (a thread one of them started may have
    // faulted), each staying at least as long as it had been loaded when
    // the trial failed: the first that fails alone is left out. When all
    // pass alone, the fault is sought among the others in the same way if
    // they fail without the module named; if they pass, the module named is
    // left out only if the trial of them all fails again the same way, and
    // otherwise none is, with a note that names the modules loaded at the
    // failure (after three such failures, the rest load untried). The rest
    // are tried again together. A module that failed its trial, a file that
    // cannot be loaded (not a sound module, a broken link, refused by the
    // system's loader) and a library that registers no element (not a
    // plug-in, or a second copy of one whose elements are registered
    // already, a link to it included) are left out, each said in Notes(),
    // while the others load; what the trial found left out is never loaded
    // here. When no child can be started, the modules load untried, and a
    // note says why.
    void LoadFolder(const std::string& folder, const PluginProbe& probe = PluginProbe());
    // Loads one module by path. Throws LoadError when it cannot be loaded.
    void Load(const std::string& path);
    void UnloadAll();
    const std::vector<std::string>& Paths() const { return m_paths; }
    // What LoadFolder left out or found amiss, one message per module.
    const std::vector<std::string>& Notes() const { return m_notes; }

    // listener hears each note as it is made, before any module loads after
    // it (a module that ends the process then does not take the note along).
    explicit PluginSet(std::function<void(const std::string&)> listener = {}) : m_listener(std::move(listener)) {}
    PluginSet(const PluginSet&) = delete;
    PluginSet& operator=(const PluginSet&) = delete;
    ~PluginSet() { UnloadAll(); }

    // True for the file names of the simulator's own libraries.
    static bool IsHostLibrary(const std::string& fileName);

    // What loading a module of a folder found: the module (null when it
    // could not be loaded), whether it registers an element, and a note:
    // why it is to be left out, or, for a module that registers, the names
    // it could not register (else empty).
    struct Admission {
        HMODULE module = nullptr;
        bool registers = false;
        std::string note;
    };
    // Loads path and judges it beside the modules held, loaded from
    // heldPaths; the caller unloads what it does not keep.
    static Admission Admit(const std::string& path, const std::vector<HMODULE>& held,
                           const std::vector<std::string>& heldPaths);

private:
    // The modules of paths whose trial went through and found them to
    // register elements, the others noted.
    std::vector<std::string> Tried(std::vector<std::string> paths, const PluginProbe& probe);
    // Loads path and keeps it when it registers an element; otherwise notes why not.
    void LoadFromFolder(const std::string& path);
    void Note(const std::string& note);

    std::vector<HMODULE> m_modules;
    std::vector<std::string> m_paths;
    std::vector<std::string> m_notes;
    std::function<void(const std::string&)> m_listener;
};

}  // namespace zar::host
