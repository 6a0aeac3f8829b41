#pragma once
// The element library's module, built beside the test programs, and a
// fixture that has it loaded for each test.
#include <string>

#include "simulator/PluginSet.h"
#include "support/HostCapture.h"

namespace zar::test {

inline std::string ElementLibraryPath() { return std::string(ZAR_TEST_PLUGIN_DIR) + "/../Orlek_Ampvault.so"; }

class ElementLibraryTest : public HostCaptureTest {
protected:
    void SetUp() override {
        HostCaptureTest::SetUp();
        plugins.Load(ElementLibraryPath());
    }
    host::PluginSet plugins;
};

}  // namespace zar::test
