/*
 * Declares the structured-storage interfaces as abstract structs deriving from IUnknown, with
 * their interface identifiers. It also defines the HRESULT codes, mode, type, seek and stat-flag
 * constants, and the STATSTG record that Stat and the enumerator fill. Each interface's destructor
 * is protected, so objects are released through their reference counts rather than deleted through
 * an interface pointer.
 */
#pragma once
// Structured storage: streams of bytes and storages that hold named streams
// and child storages, with the element records (STATSTG) that describe them.
// Positions and sizes are plain 64-bit integers.
#include <cstdint>

#include "platform/unknown.h"

// Codes of the storage family (facility 3).
constexpr HRESULT STG_E_INVALIDFUNCTION = MakeHresult(0x80030001u);
// Built by MakeHresult from their unsigned bit patterns; the 0x8003 prefix marks failures of the
// storage facility.
constexpr HRESULT STG_E_ACCESSDENIED = MakeHresult(0x80030005u);
constexpr HRESULT STG_E_INVALIDPOINTER = MakeHresult(0x80030009u);
constexpr HRESULT STG_E_MEDIUMFULL = MakeHresult(0x80030070u);

// Access and creation modes; the storages here accept them without interpreting them.
constexpr DWORD STGM_READWRITE = 0x2;
constexpr DWORD STGM_SHARE_EXCLUSIVE = 0x10;
constexpr DWORD STGM_CREATE = 0x1000;

// Element types of STATSTG::type.
constexpr DWORD STGTY_STORAGE = 1;
constexpr DWORD STGTY_STREAM = 2;

// Origins of IStream::Seek.
constexpr DWORD STREAM_SEEK_SET = 0;
constexpr DWORD STREAM_SEEK_CUR = 1;
constexpr DWORD STREAM_SEEK_END = 2;

// Flags of Stat: STATFLAG_NONAME leaves pwcsName null.
constexpr DWORD STATFLAG_DEFAULT = 0;
constexpr DWORD STATFLAG_NONAME = 1;

// A 64-bit time split into two 32-bit halves.
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

// pwcsName, when set, is task memory (CoTaskMemAlloc) that the receiver frees.
struct STATSTG {
    char16_t* pwcsName;
    DWORD type;
    // The element's size in bytes; for a stream, its length.
    std::uint64_t cbSize;
    FILETIME mtime;
    FILETIME ctime;
    FILETIME atime;
    DWORD grfMode;
    DWORD grfLocksSupported;
    CLSID clsid;
    DWORD grfStateBits;
    DWORD reserved;
};

struct ISequentialStream : IUnknown {
    // Each reports the count actually transferred through its optional out parameter.
    virtual HRESULT Read(void* buffer, ULONG bytes, ULONG* bytesRead) = 0;
    virtual HRESULT Write(const void* buffer, ULONG bytes, ULONG* bytesWritten) = 0;

protected:
    ~ISequentialStream() = default;
};
inline constexpr IID IID_ISequentialStream = MakeGuid("0C733A30-2A1C-11CE-ADE5-00AA0044773D");

struct IStream : ISequentialStream {
    // move is signed and added to the chosen origin; newPosition may be null.
    virtual HRESULT Seek(std::int64_t move, DWORD origin, std::uint64_t* newPosition) = 0;
    virtual HRESULT SetSize(std::uint64_t newSize) = 0;
    // Copies from this stream's current position into the destination at its position; the two
    // counts differ when the destination writes fewer bytes.
    virtual HRESULT CopyTo(IStream* destination, std::uint64_t bytes, std::uint64_t* bytesRead,
                           std::uint64_t* bytesWritten) = 0;
    // Commit and Revert matter only for transacted streams; the memory stream accepts both and
    // does nothing.
    virtual HRESULT Commit(DWORD flags) = 0;
    virtual HRESULT Revert() = 0;
    // Region locks are optional; STG_E_INVALIDFUNCTION is the answer of a stream without them, as
    // the memory stream gives.
    virtual HRESULT LockRegion(std::uint64_t offset, std::uint64_t bytes, DWORD lockType) = 0;
    virtual HRESULT UnlockRegion(std::uint64_t offset, std::uint64_t bytes, DWORD lockType) = 0;
    virtual HRESULT Stat(STATSTG* record, DWORD statFlag) = 0;
    virtual HRESULT Clone(IStream** stream) = 0;

protected:
    ~IStream() = default;
};
inline constexpr IID IID_IStream = MakeGuid("0000000C-0000-0000-C000-000000000046");

struct IEnumSTATSTG : IUnknown {
    // fetched may be null only when count is 1; S_FALSE when fewer than count were left.
    virtual HRESULT Next(ULONG count, STATSTG* records, ULONG* fetched) = 0;
    // Skip passes over count records without returning them; Reset starts the enumeration again.
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumSTATSTG** enumerator) = 0;

protected:
    ~IEnumSTATSTG() = default;
};
inline constexpr IID IID_IEnumSTATSTG = MakeGuid("0000000D-0000-0000-C000-000000000046");

struct IStorage : IUnknown {
    // Element names are char16_t strings; the create and open methods hand out the new element
    // through their last argument.
    virtual HRESULT CreateStream(const char16_t* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                                 IStream** stream) = 0;
    virtual HRESULT OpenStream(const char16_t* name, void* reserved1, DWORD mode, DWORD reserved2,
                               IStream** stream) = 0;
    virtual HRESULT CreateStorage(const char16_t* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                                  IStorage** storage) = 0;
    virtual HRESULT OpenStorage(const char16_t* name, IStorage* priority, DWORD mode, char16_t** exclude,
                                DWORD reserved, IStorage** storage) = 0;
    virtual HRESULT CopyTo(DWORD excludeCount, const IID* excludeIids, char16_t** excludeNames,
                           IStorage* destination) = 0;
    virtual HRESULT MoveElementTo(const char16_t* name, IStorage* destination, const char16_t* newName,
                                  DWORD flags) = 0;
    virtual HRESULT Commit(DWORD flags) = 0;
    virtual HRESULT Revert() = 0;
    virtual HRESULT EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3,
                                 IEnumSTATSTG** enumerator) = 0;
    // DestroyElement removes a named stream or storage; RenameElement changes an element's name
    // within this storage.
    virtual HRESULT DestroyElement(const char16_t* name) = 0;
    virtual HRESULT RenameElement(const char16_t* oldName, const char16_t* newName) = 0;
    virtual HRESULT SetElementTimes(const char16_t* name, const FILETIME* created, const FILETIME* accessed,
                                    const FILETIME* modified) = 0;
    virtual HRESULT SetClass(REFIID clsid) = 0;
    virtual HRESULT SetStateBits(DWORD bits, DWORD mask) = 0;
    virtual HRESULT Stat(STATSTG* record, DWORD statFlag) = 0;

protected:
    ~IStorage() = default;
};
inline constexpr IID IID_IStorage = MakeGuid("0000000B-0000-0000-C000-000000000046");
