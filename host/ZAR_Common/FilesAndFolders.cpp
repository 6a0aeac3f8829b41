// The files-and-folders object of "ZAR_Common.dll". The simulator is
// installed where its executable lies: that folder holds its libraries, and
// its "simulators" folder the math library.
#include <cstring>
#include <string>

#include "ZAR_Common/StaticObject.h"
#include "platform/loader.h"
#include "sdk/IZarFilesAndFolders.h"

namespace zar::host {
namespace {

class FilesAndFolders final : public StaticObject<IZarFilesAndFolders, IID_IZarFilesAndFolders> {
public:
    HRESULT GetFolder(int kind, char* buffer, int size) override {
        if (!buffer) return E_POINTER;
        if (size < 0) return E_INVALIDARG;
        const std::size_t capacity = size == 0 ? MAX_PATH : static_cast<std::size_t>(size);
        buffer[0] = '\0';
        if (kind != kInstallationFolder) return E_INVALIDARG;
        const std::string folder = platform::ExecutableFolder();
        if (folder.empty() || folder.size() + 1 > capacity) return E_FAIL;
        std::memcpy(buffer, folder.c_str(), folder.size() + 1);
        return S_OK;
    }
};

FilesAndFolders g_filesAndFolders;

}  // namespace
}  // namespace zar::host

extern "C" ZAR_API IZarFilesAndFolders* GetIZarFilesAndFolders() { return &zar::host::g_filesAndFolders; }
