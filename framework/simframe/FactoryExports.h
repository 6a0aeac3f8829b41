#pragma once
// Thunks of the element factory's factory functions: the exports
// "ZAR_GetFactory_", "ZAR_AttachRecord_" and "ZAR_RemoveRecord_" of
// "ele_fact.dll" followed by the name of interface I, so that
// ZAR_GetFactory<IKItemTransformer> calls "ZAR_GetFactory_IKItemTransformer".
// Each binds on first use (the plain name, then "_" name "@4") and binds
// again, with its box, on each later call while unbound; while unbound it does
// nothing and answers 0.
#include <typeinfo>

#include "platform/types.h"
#include "sdk/IKFactoryRecord.h"

constexpr int kInterfaceNameSize = 128;

// An interface's run-time type name without a leading "class " or "struct ",
// cut to fit the buffer and terminated.
void FormatInterfaceName(const char* typeName, char (&buffer)[kInterfaceNameSize]);

template <class I>
void GetFactoryInterfaceName(char (&buffer)[kInterfaceNameSize]) {
    FormatInterfaceName(typeid(I).name(), buffer);
}

// prefix + interfaceName from "ele_fact.dll" in the simulator's folder; null
// after a box.
FARPROC BindFactoryExport(const char* prefix, const char* interfaceName);

namespace factory_exports {

// The bound addresses of one interface's three functions.
template <class I>
struct Cache {
    static inline FARPROC getFactory = nullptr;
    static inline FARPROC attachRecord = nullptr;
    static inline FARPROC removeRecord = nullptr;
};

template <class I, class Fn, class Argument>
HRESULT Call(FARPROC& cache, const char* prefix, Argument argument) {
    if (!cache) {
        char name[kInterfaceNameSize];
        GetFactoryInterfaceName<I>(name);
        cache = BindFactoryExport(prefix, name);
        if (!cache) return 0;
    }
    return reinterpret_cast<Fn>(cache)(argument);
}

}  // namespace factory_exports

// The registry of interface I's records.
template <class I>
HRESULT ZAR_GetFactory(IKFactory<I>** factory) {
    return factory_exports::Call<I, ZarGetFactoryFn<I>>(factory_exports::Cache<I>::getFactory, "ZAR_GetFactory_",
                                                        factory);
}

template <class I>
HRESULT ZAR_AttachRecord(IKFactoryRecord<I>* record) {
    return factory_exports::Call<I, ZarAttachRecordFn<I>>(factory_exports::Cache<I>::attachRecord,
                                                          "ZAR_AttachRecord_", record);
}

template <class I>
HRESULT ZAR_RemoveRecord(IKFactoryRecord<I>* record) {
    return factory_exports::Call<I, ZarRemoveRecordFn<I>>(factory_exports::Cache<I>::removeRecord,
                                                          "ZAR_RemoveRecord_", record);
}
