#pragma once
// The simulator's files-and-folders object ("GetIZarFilesAndFolders" of
// "ZAR_Common.dll"): where the simulator's own files lie.
#include "platform/unknown.h"

struct IZarFilesAndFolders : IUnknown {
    virtual HRESULT ReservedSlot3() { return E_NOTIMPL; }
    // Writes folder `kind` (kInstallationFolder: the simulator's installation
    // folder, without a trailing separator) into buffer, terminated. size is
    // the buffer's size in characters; 0 stands for MAX_PATH, the size of the
    // simulator's folder buffers. A folder that does not fit is not cut: the
    // buffer gets an empty text and the answer is E_FAIL. E_INVALIDARG for an
    // unknown kind, E_POINTER for a null buffer.
    virtual HRESULT GetFolder(int kind, char* buffer, int size) = 0;

    static constexpr int kInstallationFolder = 1;

protected:
    ~IZarFilesAndFolders() = default;
};
// The simulator publishes no identifier for this interface; this one is ours.
inline constexpr IID IID_IZarFilesAndFolders = MakeGuid("C19B1AA9-8150-4E3A-A6E8-97AA656AF4CD");

using GetIZarFilesAndFoldersFn = IZarFilesAndFolders* (*)();
