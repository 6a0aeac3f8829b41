// The factory functions of "ele_fact.dll": for each interface that has
// named factory records, "ZAR_GetFactory_", "ZAR_AttachRecord_" and
// "ZAR_RemoveRecord_" followed by the interface name.
#include "ele_fact/FactoryExports.h"
#include "ele_fact/FactoryRegistry.h"
#include "platform/api.h"
#include "sdk/IKItemTransformer.h"
#include "sdk/ISimulatorDefaultValues.h"

using zar::host::FactoryRegistry;

// Expands, for interface I, three extern "C" functions whose names are pasted from the interface
// name, such as ZAR_GetFactory_IKItemTransformer. GetFactory hands out the process-wide
// FactoryRegistry<I> without an AddRef, since its reference counting is static. Attach and Remove
// forward to the registry's record list, so a duplicate name is refused and counted in the tally,
// and removing an unknown record answers S_FALSE.
#define ZAR_FACTORY_EXPORTS(I)                                                                          \
    ZAR_API HRESULT ZAR_GetFactory_##I(IKFactory<I>** factory) {                                        \
        if (!factory) return E_POINTER;                                                                 \
        *factory = &FactoryRegistry<I>::Instance();                                                     \
        return S_OK;                                                                                    \
    }                                                                                                   \
    ZAR_API HRESULT ZAR_AttachRecord_##I(IKFactoryRecord<I>* record) {                                  \
        return FactoryRegistry<I>::Instance().Attach(record);                                           \
    }                                                                                                   \
    ZAR_API HRESULT ZAR_RemoveRecord_##I(IKFactoryRecord<I>* record) {                                  \
        return FactoryRegistry<I>::Instance().Remove(record);                                           \
    }

extern "C" {
// Each line gives one interface a registry of its own, because FactoryRegistry<I> is a separate
// singleton per template argument. The exported names must match the declarations callers bind,
// such as those in FactoryExports.h.
ZAR_FACTORY_EXPORTS(IKItemTransformer)
ZAR_FACTORY_EXPORTS(ISimulatorDefaultValues)
}
