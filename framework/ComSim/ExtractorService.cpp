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
    if (g_extractorService) return g_extractorService;
    if (IZarFilesAndFolders* folders = GetIZarFilesAndFolders()) {
        // Size 0: the simulator's folder buffers hold MAX_PATH characters.
        char folder[MAX_PATH] = "";
        if (SUCCEEDED(folders->GetFolder(IZarFilesAndFolders::kInstallationFolder, folder, 0))) {
            const std::string library = std::string(folder) + "/simulators/ZarMath.dll";
            GetCachedHostObject(g_extractorService, library.c_str(), "GetExtractorService", false);
        }
    }
    if (!g_extractorService)
        ReportAssertion("simulators\\varerod.dll missing, or its exported functions have changed!",
                        "ExtractorUtilities", __LINE__, "CF");
    return g_extractorService;
}
