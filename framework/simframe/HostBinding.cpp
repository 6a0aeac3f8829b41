/*
 * Binds the simulator's libraries at run time by name: the record functions and the complex-math
 * getter of "ele_fact.dll", factory-style exports of a library in the simulator's folder, and
 * object getters of "ZAR_Common.dll". The record thunks read a shared table that BindEleFact fills
 * in one pass, and each thunk rebinds the whole table while its own entry is null. A failure shows
 * a box and leaves the address null, so the callers answer 0 or null.
 */
#include "simframe/HostBinding.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/environment.h"
#include "platform/loader.h"
#include "platform/message_box.h"
#include "sdk/IZarCommonObject.h"
#include "sdk/IZarUserIO.h"
#include "utility/ModulePath.h"

namespace {

// The record functions of "ele_fact.dll", in binding order.
struct RecordFunction {
    // The undecorated export name, which is also the name shown in the box when binding fails.
    const char* name;
    const char* decorated;
    FARPROC address;
};
RecordFunction g_recordFunctions[] = {
    {"ZAR_AttachEleRecord", "_ZAR_AttachEleRecord@4", nullptr},
    {"ZAR_RemoveEleRecord", "_ZAR_RemoveEleRecord@4", nullptr},
    {"ZAR_GetEleRecord", "_ZAR_GetEleRecord@8", nullptr},
    {"ZAR_GetSysBlockRecord", "_ZAR_GetSysBlockRecord@8", nullptr},
    {"ZAR_AttachEleUtilRecord", "_ZAR_AttachEleUtilRecord@4", nullptr},
    {"ZAR_RemoveEleUtilRecord", "_ZAR_RemoveEleUtilRecord@4", nullptr},
    {"ZAR_RegisterModelNotify", "_ZAR_RegisterModelNotify@4", nullptr},
    {"ZAR_UnRegisterModelNotify", "_ZAR_UnRegisterModelNotify@4", nullptr},
};
// Positions of the three thunked functions in g_recordFunctions; they must match the table's
// order.
enum RecordFunctionIndex { kAttach = 0, kRemove = 1, kGet = 2 };

// Each flag lets its binder show the load-failure box at most once per process.
bool g_eleFactLoadFailed = false;
FARPROC g_cmplxMathObj = nullptr;
bool g_cmplxMathLoadFailed = false;
IZarCommonObject* g_commonObject = nullptr;
IZarUserIO* g_userIO = nullptr;

constexpr const char kEleFact[] = "ele_fact.dll";

void ShowUnableToLoadEleFact(bool& shown) {
    if (shown) return;
    shown = true;
    MessageBoxA(nullptr, "Unable to load ele_fact.dll", "Initialization Error", MB_ICONERROR);
}

// A null entry triggers a full BindEleFact, which rewrites all eight entries; the entry can still
// be null afterwards.
template <typename Fn>
Fn BoundRecordFunction(RecordFunctionIndex index) {
    if (!g_recordFunctions[index].address) BindEleFact();
    return reinterpret_cast<Fn>(g_recordFunctions[index].address);
}

// The decorated name is tried only when the plain name yields null.
FARPROC LookUp(HMODULE library, const char* plain, const char* decorated) {
    FARPROC address = GetProcAddress(library, plain);
    return address ? address : GetProcAddress(library, decorated);
}

}  // namespace

bool BindEleFact() {
    char path[256];
    GetModuleDirFile(path, sizeof path - 1, kEleFact, nullptr);
    HMODULE library = LoadLibraryA(path);
    if (!library) {
        ShowUnableToLoadEleFact(g_eleFactLoadFailed);
        return false;
    }
    // Every entry is overwritten, including ones already bound, and each missing export shows its
    // own box on every bind.
    for (RecordFunction& function : g_recordFunctions) {
        function.address = LookUp(library, function.name, function.decorated);
        ReportUnboundFunction(function.name, reinterpret_cast<const void*>(function.address));
    }
    return true;  // the library stays loaded for the life of the process
}

HRESULT ZAR_AttachEleRecord(IKElementRecord* record) {
    auto fn = BoundRecordFunction<ZarAttachEleRecordFn>(kAttach);
    return fn ? fn(record) : 0;
}

HRESULT ZAR_RemoveEleRecord(IKElementRecord* record) {
    auto fn = BoundRecordFunction<ZarRemoveEleRecordFn>(kRemove);
    return fn ? fn(record) : 0;
}

HRESULT ZAR_GetEleRecord(const char16_t* name, IKElementRecord** record) {
    auto fn = BoundRecordFunction<ZarGetEleRecordFn>(kGet);
    return fn ? fn(name, record) : 0;
}

int ReportUnboundFunction(const char* exportName, const void* address) {
    if (address) return 1;
    char text[1024];
    std::snprintf(text, sizeof text, "Initialization Error\nUnable to connect to %s", exportName);
    MessageBoxA(nullptr, text, "DEVareve-Binding to ele_fact.dll", MB_ICONERROR);
    return 0;
}

bool BindCmplxMathObj() {
    // Uses the plain library name, so the system's library search decides which file loads, unlike
    // BindEleFact.
    HMODULE library = LoadLibraryA(kEleFact);
    if (!library) {
        ShowUnableToLoadEleFact(g_cmplxMathLoadFailed);
        return false;
    }
    g_cmplxMathObj = LookUp(library, "ZAR_GetCmplxMathObj", "_ZAR_GetCmplxMathObj@4");
    // g_cmplxMathObj stays null here, so the next ZAR_GetCmplxMathObj binds again and shows this
    // box again.
    if (!g_cmplxMathObj) {
        MessageBoxA(nullptr, "Unable to connect to ZAR_GetCmplxMathObj", "Initialization Error", MB_ICONERROR);
        return false;
    }
    return true;
}

HRESULT ZAR_GetCmplxMathObj(IKCmplxMath** mathObject) {
    // On failure *mathObject is left as it was and 0 is answered.
    if (!g_cmplxMathObj && !BindCmplxMathObj()) return 0;
    return reinterpret_cast<ZarGetCmplxMathObjFn>(g_cmplxMathObj)(mathObject);
}

FARPROC BindHostExport(const char* library, const char* prefix, const char* suffix, int argumentBytes) {
    char path[256];
    GetModuleDirFile(path, sizeof path - 1, library, nullptr);
    char text[1024];
    if (HMODULE module = LoadLibraryA(path)) {
        char name[256];
        // Example: prefix "ZAR_GetFactory_", suffix "IKItemTransformer" and 4 give
        // "ZAR_GetFactory_IKItemTransformer", then "_ZAR_GetFactory_IKItemTransformer@4".
        std::snprintf(name, sizeof name, "%s%s", prefix, suffix);
        char decorated[256];
        std::snprintf(decorated, sizeof decorated, "_%s%s@%i", prefix, suffix, argumentBytes);
        if (FARPROC address = LookUp(module, name, decorated)) return address;
        std::snprintf(text, sizeof text, "Unable to bind to %s in %s", prefix, library);
    } else {
        std::snprintf(text, sizeof text, "Unable to load %s", path);
    }
    MessageBoxA(nullptr, text, "Initialization Error", MB_ICONERROR);
    return nullptr;
}

FARPROC LoadHostProc(const char* libraryPath, const char* exportName, bool quiet) {
    HMODULE library = LoadLibraryA(libraryPath);
    // A plain name (not an absolute path) gets a second chance from the folder
    // named by "daruva", with the current directory moved there meanwhile.
    if (!library && libraryPath && libraryPath[0] != '/') {
        // With a null buffer the call answers the size needed including the terminator; 0 means
        // the variable is unset.
        const DWORD needed = GetEnvironmentVariableA("daruva", nullptr, 0);
        if (needed > 0) {
            auto folder = std::make_unique<char[]>(needed);
            // A successful read answers the length without the terminator, one less than needed;
            // any other answer skips the retry.
            if (GetEnvironmentVariableA("daruva", folder.get(), needed) + 1 == needed) {
                KScopedCurrentDirectory scoped(folder.get());
                const std::string retry = std::string(folder.get()) + "/" + libraryPath;
                library = LoadLibraryA(retry.c_str());
            }
        }
    }
    char text[1024];
    if (!library) {
        // quiet suppresses only the box; the answer is null either way.
        if (quiet) return nullptr;
        std::snprintf(text, sizeof text, "Unable to load %s, this file is required to run properly.", libraryPath);
    } else if (FARPROC address = GetProcAddress(library, exportName)) {
        return address;
    } else {
        if (quiet) return nullptr;
        std::snprintf(text, sizeof text, "Unable to find %s in %s.\nMake sure the version of %s is current.",
                      exportName, libraryPath, libraryPath);
    }
    MessageBoxA(GetActiveWindow(), text, "ZAR Design Environment", MB_ICONERROR);
    return nullptr;
}

// quiet is false, so each call while the object is missing shows a box.
IZarCommonObject* ZAR_GetCommonObject() {
    return GetCachedHostObject(g_commonObject, "ZAR_Common.dll", "ZAR_GetCommonObject", false);
}

IZarUserIO* GetIZarUserIO() { return GetCachedHostObject(g_userIO, "ZAR_Common.dll", "GetIZarUserIO", false); }
