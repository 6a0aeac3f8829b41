#pragma once
// The element object of a placed instance as the model tests use it: its
// messages recorded without being printed, and read back as texts.
#include <string>
#include <vector>

#include "simulator/HostElement.h"

namespace zar::test {

inline host::HostElementOptions QuietElementOptions() {
    host::HostElementOptions options;
    options.echo = false;
    return options;
}

inline std::vector<std::string> MessageTexts(const host::HostElement& element) {
    std::vector<std::string> texts;
    for (const auto& message : element.Messages()) texts.push_back(message.text);
    return texts;
}

}  // namespace zar::test
