#pragma once
// The element library's module, built beside the test programs.
#include <string>

namespace zar::test {

inline std::string ElementLibraryPath() { return std::string(ZAR_TEST_PLUGIN_DIR) + "/../Orlek_Ampvault.so"; }

}  // namespace zar::test
