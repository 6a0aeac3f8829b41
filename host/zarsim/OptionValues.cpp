/*
 * Takes option values for the command parsers and checks output paths and the form of settings
 * before any plug-in loads. One OptionValues is used per command line, and its set of seen options
 * refuses a single-valued option the second time it appears.
 */
#include "zarsim/OptionValues.h"

#include <filesystem>
#include <stdexcept>

#include "simulator/InstanceParameters.h"
#include "zarsim/Commands.h"

namespace zar::zarsim {

const std::string* OptionValues::Take(const std::vector<std::string>& args, std::size_t& i, std::string& problem,
                                      Kind kind) {
    const std::string& option = args[i];
    // A list option is never recorded, so it may repeat.
    if (kind == kSingle && !m_seen.insert(option).second) {
        problem = option + " is given twice: it takes one value";
        return nullptr;
    }
    if (i + 1 >= args.size() || args[i + 1].empty()) {
        problem = option + " needs a value";
        return nullptr;
    }
    // i is left on the value, so the caller's loop steps past it.
    return &args[++i];
}

std::string OutputPath(const std::string& option, const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        throw std::invalid_argument(option + ": the working folder cannot be read (" + error.message() +
                                    "), so the relative path '" + path + "' names no place");
    return absolute.string();
}

bool SettingsHaveTheirForm(const std::vector<std::string>& settings) {
    try {
        for (const std::string& setting : settings) host::SplitSetting(setting);
    } catch (const host::SettingError& error) {
        SettingProblem(error.what());
        return false;
    }
    return true;
}

}  // namespace zar::zarsim
