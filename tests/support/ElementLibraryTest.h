#pragma once
// Tests of the element library's elements placed through the host as the
// simulator places them: the library loaded for each test, instances placed
// with their messages recorded, not printed.
#include <string>
#include <vector>

#include "sdk/IKElectModel.h"
#include "sdk/IKElementRecord.h"
#include "simulator/HostElement.h"
#include "simulator/PlacedInstance.h"
#include "simulator/PluginSet.h"
#include "simulator/Sweep.h"
#include "support/HostCapture.h"
#include "support/QuietElement.h"

namespace zar::test {

class ElementLibraryTest : public HostCaptureTest {
protected:
    void SetUp() override {
        HostCaptureTest::SetUp();
        plugins.Load(std::string(ZAR_TEST_PLUGIN_DIR) + "/../Orlek_Ampvault.so");
    }
    void TearDown() override {
        plugins.UnloadAll();
        HostCaptureTest::TearDown();
    }
    static host::PlacedInstance Place(const std::string& name, const std::vector<std::string>& settings,
                                      std::vector<double> frequencies = {0.0}) {
        return host::PlacedInstance(name, host::PlacedInstance::ParseSettings(settings), std::move(frequencies),
                                    QuietElementOptions());
    }
    // The model's error when the instance does not initialise, "" when it does.
    static std::string InitError(const std::string& name, const std::vector<std::string>& settings) {
        try {
            Place(name, settings);
        } catch (const host::InstanceError& error) {
            const std::string prefix = "the model of 'X1' did not initialise: ";
            const std::string text = error.what();
            return text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : text;
        }
        return "";
    }

    // A model of the record, initialised with params over the frequencies by
    // element, without the checks of a placement; hr gets Initialize's
    // answer. The caller releases the model.
    static IKElectModel* Initialize(IKElementRecord* record, IKEnumParamData* params,
                                    const std::vector<double>& frequencies, host::HostElement& element, HRESULT& hr) {
        void* created = nullptr;
        EXPECT_EQ(record->CreateInstance(nullptr, IID_IKElectModel, &created), S_OK);
        auto* model = static_cast<IKElectModel*>(created);
        host::Sweep sweep(frequencies);
        hr = model ? model->Initialize(&sweep, params, &element) : E_FAIL;
        return model;
    }

    host::PluginSet plugins;
};

}  // namespace zar::test
