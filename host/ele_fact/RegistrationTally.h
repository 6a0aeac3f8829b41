#pragma once
// What the factory's registries took and refused since the process began:
// the host compares it before and after loading a module to tell what the
// module registered (nothing: not a plug-in; only refusals: a second copy
// of a plug-in whose records hold the names already).
#include <cstddef>
#include <string>
#include <vector>

#include "platform/api.h"

namespace zar::host {

struct RegistrationTally {
    std::size_t attached = 0;             // records taken, element and factory records alike
    std::vector<std::u16string> refused;  // names of records refused: a record of the name was registered
};

ZAR_API RegistrationTally& Registrations();

}  // namespace zar::host
