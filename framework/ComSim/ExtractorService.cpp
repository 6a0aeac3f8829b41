/*
 * Binds lazily to two host objects and keeps each once obtained: the files-and-folders object
 * gives the installation folder, and the extractor service is then bound from the math library in
 * that folder's "simulators" subfolder. Each forwarding function first goes through
 * LoadExtractorService, so the first call of any of them binds the service, and each answers
 * E_FAIL while no service can be had.
 */
#include "ComSim/ExtractorService.h"

#include <string>

#include "sdk/IKExtractorService.h"
#include "sdk/IZarFilesAndFolders.h"
#include "simframe/HostBinding.h"
#include "utility/ReportAssertion.h"

namespace {
IZarFilesAndFolders* g_filesAndFolders = nullptr;
IKExtractorService* g_extractorService = nullptr;
}  // namespace

IZarFilesAndFolders* GetIZarFilesAndFolders() {
    return GetCachedHostObject(g_filesAndFolders, "ZAR_Common.dll", "GetIZarFilesAndFolders", false);
}

IKExtractorService* LoadExtractorService() {
    // Once bound, the service is answered at once. While binding fails, g_extractorService stays
    // null, so every later call repeats the folder lookup and the load and reports the assertion
    // again.
    if (g_extractorService) return g_extractorService;
    if (IZarFilesAndFolders* folders = GetIZarFilesAndFolders()) {
        // Size 0: the simulator's folder buffers hold MAX_PATH characters.
        char folder[MAX_PATH] = "";
        if (SUCCEEDED(folders->GetFolder(IZarFilesAndFolders::kInstallationFolder, folder, 0))) {
            // The library path is the host's folder text followed directly by
            // "/simulators/ZarMath.dll", so it relies on the folder text having no trailing
            // separator of its own.
            const std::string library = std::string(folder) + "/simulators/ZarMath.dll";
            GetCachedHostObject(g_extractorService, library.c_str(), "GetExtractorService", false);
        }
    }
    if (!g_extractorService)
        ReportAssertion("simulators\\varerod.dll missing, or its exported functions have changed!",
                        "ExtractorUtilities", __LINE__, "CF");
    return g_extractorService;
}

HRESULT CreateExtractor(int kind, IKNetExtractor** extractor) {
    IKExtractorService* service = LoadExtractorService();
    return service ? service->CreateExtractor(kind, extractor) : E_FAIL;
}

HRESULT ExtractorServiceCall1(int a, int b, int c, double d, int e) {
    IKExtractorService* service = LoadExtractorService();
    return service ? service->ReservedSlot1(a, b, c, d, e) : E_FAIL;
}

HRESULT ExtractorServiceCall2(int a, int b, int c, int d, int e, int f) {
    IKExtractorService* service = LoadExtractorService();
    return service ? service->ReservedSlot2(a, b, c, d, e, f) : E_FAIL;
}

HRESULT ExtractorServiceCall3(int a, int b, double c, int d) {
    IKExtractorService* service = LoadExtractorService();
    return service ? service->ReservedSlot3(a, b, c, d) : E_FAIL;
}

HRESULT ExtractorServiceCall4(int a, double b, int c) {
    IKExtractorService* service = LoadExtractorService();
    return service ? service->ReservedSlot4(a, b, c) : E_FAIL;
}

HRESULT ExtractorServiceCall5(int a, int b, int c, int d) {
    IKExtractorService* service = LoadExtractorService();
    return service ? service->ReservedSlot5(a, b, c, d) : E_FAIL;
}

bool GetHostFolder(int kind, char* buffer, int size) {
    IZarFilesAndFolders* folders = GetIZarFilesAndFolders();
    // The same test as SUCCEEDED: any non-negative HRESULT from GetFolder counts as success, and a
    // missing folders object answers false without touching buffer.
    return folders && folders->GetFolder(kind, buffer, size) >= 0;
}
