#pragma once
// A stream of some other kind than the platform's memory streams, whose
// every operation fails: for code that must cope with foreign or broken streams.
#include "platform/storage.h"

namespace zar::test {

class UnseekableStream final : public IStream {
public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return StaticAddRef(); }
    ULONG Release() override { return StaticRelease(); }
    HRESULT Read(void*, ULONG, ULONG*) override { return E_FAIL; }
    HRESULT Write(const void*, ULONG, ULONG*) override { return E_FAIL; }
    // Writes a position before failing, as a careless stream might.
    HRESULT Seek(std::int64_t, DWORD, std::uint64_t* position) override {
        if (position) *position = 77;
        return E_FAIL;
    }
    HRESULT SetSize(std::uint64_t) override { return E_FAIL; }
    HRESULT CopyTo(IStream*, std::uint64_t, std::uint64_t*, std::uint64_t*) override { return E_FAIL; }
    HRESULT Commit(DWORD) override { return E_FAIL; }
    HRESULT Revert() override { return E_FAIL; }
    HRESULT LockRegion(std::uint64_t, std::uint64_t, DWORD) override { return E_FAIL; }
    HRESULT UnlockRegion(std::uint64_t, std::uint64_t, DWORD) override { return E_FAIL; }
    HRESULT Stat(STATSTG*, DWORD) override { return E_FAIL; }
    HRESULT Clone(IStream**) override { return E_FAIL; }
};

}  // namespace zar::test
