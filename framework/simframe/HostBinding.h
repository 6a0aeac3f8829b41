#pragma once
// Run-time binding to the simulator's libraries. The plug-ins link against
// none of them: every function is looked up by name on first use, and looked
// up again on each later use while it is still missing. A failed binding
// never stops the plug-in; the call does nothing and the user sees a box.
#include "platform/types.h"
#include "sdk/ele_fact_exports.h"

struct IKCmplxMath;
struct IKElementRecord;
struct IZarCommonObject;
struct IZarUserIO;

// Binds the eight record functions of "ele_fact.dll" in the simulator's folder;
// true when the library loaded.
bool BindEleFact();

// Thunks of the record functions: bind when unbound, then call; 0 and no
// effect while the function stays unbound.
HRESULT ZAR_AttachEleRecord(IKElementRecord* record);
HRESULT ZAR_RemoveEleRecord(IKElementRecord* record);
HRESULT ZAR_GetEleRecord(const char16_t* name, IKElementRecord** record);

// 1 when address is set; otherwise a box naming the export, and 0.
int ReportUnboundFunction(const char* exportName, const void* address);

// "ZAR_GetCmplxMathObj" of "ele_fact.dll", bound by plain library name.
bool BindCmplxMathObj();
HRESULT ZAR_GetCmplxMathObj(IKCmplxMath** mathObject);

// The export prefix + suffix (or its decorated form "_%s%s@%i") of a library
// in the simulator's folder; null after a box.
FARPROC BindHostExport(const char* library, const char* prefix, const char* suffix, int argumentBytes);

// An export of a library loaded by path or plain name; null (with a box
// unless quiet) when either is missing. A plain name that does not load is
// tried once more from the folder named by the environment variable "daruva".
FARPROC LoadHostProc(const char* libraryPath, const char* exportName, bool quiet);

// The simulator's objects, obtained from their exported getters on first use
// and cached; null (and asked again next time) while they cannot be had.
IZarCommonObject* ZAR_GetCommonObject();
IZarUserIO* GetIZarUserIO();

// Obtains an object from an exported getter of no arguments into cache,
// unless cache is already set; returns the cache.
template <typename T>
T* GetCachedHostObject(T*& cache, const char* libraryPath, const char* exportName, bool quiet) {
    if (!cache) {
        using Getter = T* (*)();
        if (FARPROC getter = LoadHostProc(libraryPath, exportName, quiet))
            cache = reinterpret_cast<Getter>(getter)();
    }
    return cache;
}
