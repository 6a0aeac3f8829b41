/*
 * Finds item transformers and simulator default values by name in the element factory's
 * registries. The transformer registry is fetched once into a function-local static. The
 * default-values registry sits in a file global that is fetched again on each call while it is
 * null. Narrow names are widened before the registry's FindRecord is asked.
 */
#include "simframe/FactoryLookup.h"

#include <string>

#include "simframe/FactoryExports.h"
#include "utility/WideText.h"

namespace {
IKFactory<ISimulatorDefaultValues>* g_defaultValuesFactory = nullptr;
}  // namespace

IKFactory<IKItemTransformer>* GetItemTransformerFactory() {
    IKFactory<IKItemTransformer>* factory = nullptr;
    ZAR_GetFactory<IKItemTransformer>(&factory);
    return factory;
}

IKItemTransformer* FindItemTransformer(const char* name) {
    // Initialised once, even to null, so a missing registry is never asked for again.
    static IKFactory<IKItemTransformer>* const factory = GetItemTransformerFactory();
    if (!factory) return nullptr;
    const std::u16string wideName = AnsiToWideString(name);
    IKFactoryRecord<IKItemTransformer>* record = nullptr;
    factory->FindRecord(wideName.c_str(), &record);
    if (!record) return nullptr;
    IKItemTransformer* transformer = nullptr;
    record->GetInterface(&transformer);
    return transformer;
}

bool GetSimulatorDefaultValuesW(const char16_t* name, ISimulatorDefaultValues** values) {
    if (!values) return false;
    if (!g_defaultValuesFactory) ZAR_GetFactory<ISimulatorDefaultValues>(&g_defaultValuesFactory);
    if (!g_defaultValuesFactory) return false;
    IKFactoryRecord<ISimulatorDefaultValues>* record = nullptr;
    g_defaultValuesFactory->FindRecord(name, &record);
    // A record whose GetInterface does not answer S_OK counts as no default values.
    return record && record->GetInterface(values) == S_OK;
}

bool GetSimulatorDefaultValues(const char* name, ISimulatorDefaultValues** values) {
    const std::u16string wideName = AnsiToWideString(name);
    return GetSimulatorDefaultValuesW(wideName.c_str(), values);
}
