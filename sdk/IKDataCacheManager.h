#pragma once
// The simulator's data cache ("GetDataCacheManager" of "ele_fact.dll"):
// entries found by a name and a block of key bytes, each holding a stream of
// data. The manager has no IUnknown part and lives as long as the process.
#include "platform/unknown.h"

// The data of an open entry, read or written from its start: the sequential
// part of a COM stream. Borrowed from the manager: valid until its handle is
// closed.
struct IKDataCacheStream : IUnknown {
    // S_OK when all bytes were read; S_FALSE when the entry ended first
    // (*bytesRead, when given, tells how many came). Reading an entry that
    // is being created fails.
    virtual HRESULT Read(void* buffer, ULONG bytes, ULONG* bytesRead) = 0;
    // Only an entry being created can be written.
    virtual HRESULT Write(const void* buffer, ULONG bytes, ULONG* bytesWritten) = 0;

protected:
    ~IKDataCacheStream() = default;
};
// The simulator publishes no identifier for its cache streams; this one is ours.
inline constexpr IID IID_IKDataCacheStream = MakeGuid("95A9CBA9-623F-42E0-9236-0830BF14FE71");

struct IKDataCacheManager {
    // A handle (non-zero) to the entry stored under name and key, or 0 when
    // there is none. An entry is stored once the handle that created it is
    // closed after writes that all succeeded.
    virtual int Open(const char16_t* name, const void* key, int keyBytes) = 0;
    // A handle (non-zero) to a new, empty entry for name and key, or 0. When
    // the handle is closed the entry replaces any stored under the same name
    // and key.
    virtual int Create(const char16_t* name, const void* key, int keyBytes) = 0;
    // The byte count of an open handle's entry (written so far, for an entry
    // being created), or -1 for a handle that is not open.
    virtual int GetEntrySize(int handle) = 0;
    // 0, or -1 for a handle that is not open.
    virtual int Close(int handle) = 0;
    // The stream of an open handle, or null.
    virtual IKDataCacheStream* GetDataStream(int handle) = 0;
    virtual int ReservedSlot5() { return -1; }
    virtual int ReservedSlot6() { return -1; }
    virtual int ReservedSlot7() { return -1; }
    // 0 when a stored entry was removed, -1 when there was none. Handles open
    // on it keep their data until they are closed.
    virtual int Remove(const char16_t* name, const void* key, int keyBytes) = 0;

protected:
    ~IKDataCacheManager() = default;
};

using GetDataCacheManagerFn = IKDataCacheManager* (*)();
