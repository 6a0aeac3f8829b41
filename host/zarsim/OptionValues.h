#pragma once
// The values of a command's options, taken by one rule for every command:
// an option that takes a value takes the next argument, which may not be
// empty; an option that holds one value (--freq, --z0, --touchstone, --csv,
// --plot, ...) may stand once, while a list option (--bias, --open, --v, ...)
// gathers what each use gives.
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

}  // namespace zar::zarsim
