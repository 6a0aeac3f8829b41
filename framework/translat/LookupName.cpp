/*
 * Forms lookup names: a cut copy of the element name, a case-insensitive test for the HSpice
 * target, and a level suffix.
 */
#include "translat/LookupName.h"

#include <strings.h>

std::string LookupNameOf(const char* text) {
    std::string name = text ? text : "";
    // A name of 300 characters keeps its first 264.
    if (name.size() > kMaxLookupNameLength) name.resize(kMaxLookupNameLength);
    return name;
}

bool IsHSpiceTarget(const char* simulator) { return simulator && strcasecmp(simulator, "HSpice") == 0; }

void AppendLevelSuffix(std::string& name, double level) {
    // Below 2^31 the truncated level is a 32-bit integer.
    if (!(level > 0.0) || !(level < 2147483648.0)) return;
    name += "_L";
    name += std::to_string(static_cast<int>(level));
}
