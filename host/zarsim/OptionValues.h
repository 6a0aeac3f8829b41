#pragma once
// The values of a command's options, taken by one rule for every command:
// an option that takes a value takes the next argument, which may not be
// empty; an option that holds one value (--freq, --z0, --touchstone, --csv,
// --plot, ...) may stand once, while a list option (--bias, --open, --v, ...)
// gathers what each use gives. What a command line says is read before any
// plug-in module is tried or loaded.
#include <set>
#include <string>
#include <vector>

namespace zar::zarsim {

class OptionValues {
public:
    enum Kind { kSingle, kList };

    // The value of the option at args[i], i advanced to it; nullptr, with
    // problem set, when the value is missing or empty or a single-valued
    // option stands a second time.
    const std::string* Take(const std::vector<std::string>& args, std::size_t& i, std::string& problem,
                            Kind kind = kSingle);

private:
    std::set<std::string> m_seen;
};

// The path of an output file that option names, made absolute against the
// working folder zarsim was started in: a module may change the working
// folder once it loads. Throws std::invalid_argument when that folder
// cannot be read, as a relative path then names no place.
std::string OutputPath(const std::string& option, const std::string& path);

// Checks the NAME=VALUE form of each parameter setting, which needs no
// element, so that a setting without it is refused before any module is
// tried; false once the problem is said (the command answers kExitUsage).
// Names and values are checked against the element's table once it is found.
bool SettingsHaveTheirForm(const std::vector<std::string>& settings);

}  // namespace zar::zarsim
