/*
 * Implements IStream over a byte vector that is also the HGLOBAL block, so GetHGlobalFromStream
 * hands out the block inside the stream and GlobalLock returns the vector's data. The stream's
 * size is the vector's size, and its position may lie past the end. Writes grow the vector through
 * Resize, which enforces kMaxMemoryStreamSize and, while a lock is held, refuses growth beyond the
 * reserved capacity. The object lives until its reference count, which CreateMemoryStream raises
 * from 0, drops to zero in Release.
 */
#include "platform/memory_stream.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

// Lives inside its MemoryStream, so a handle is valid only while the stream has references; locks
// counts outstanding GlobalLock calls.
struct GlobalMemoryBlock {
    std::vector<BYTE> bytes;
    int locks = 0;
};

namespace {

// Initial room, so that even an empty block locks to a valid pointer.
constexpr std::size_t kInitialCapacity = 64;

class MemoryStream final : public IStream {
public:
    MemoryStream() { m_block.bytes.reserve(kInitialCapacity); }

    HGLOBAL Handle() { return &m_block; }

    HRESULT QueryInterface(REFIID iid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_ISequentialStream || iid == IID_IStream) {
            *ppv = static_cast<IStream*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_refCount; }
    ULONG Release() override {
        // The count is copied before deleting so the object is not read after the last release.
        const ULONG count = --m_refCount;
        if (count == 0) delete this;
        return count;
    }

    HRESULT Read(void* buffer, ULONG bytes, ULONG* bytesRead) override {
        if (!buffer && bytes > 0) return STG_E_INVALIDPOINTER;
        const std::uint64_t size = m_block.bytes.size();
        // Copies min(bytes, bytes left after the position): 10 requested at position 6 of 8 reads
        // 2; at or past the end it reads 0 and still answers S_OK.
        const auto n = static_cast<ULONG>(std::min<std::uint64_t>(bytes, m_position < size ? size - m_position : 0));
        if (n > 0) std::memcpy(buffer, m_block.bytes.data() + m_position, n);
        m_position += n;
        if (bytesRead) *bytesRead = n;
        return S_OK;
    }

    HRESULT Write(const void* buffer, ULONG bytes, ULONG* bytesWritten) override {
        if (bytesWritten) *bytesWritten = 0;
        if (bytes == 0) return S_OK;
        if (!buffer) return STG_E_INVALIDPOINTER;
        // The position and bytes are both 32-bit bounded, so end cannot overflow; writing past the
        // end zero-fills the gap, e.g. position 100 in a 10-byte stream writing 4 bytes gives size
        // 104.
        const std::uint64_t end = m_position + bytes;
        if (end > m_block.bytes.size()) {
            if (const HRESULT hr = Resize(end); FAILED(hr)) return hr;
        }
        std::memcpy(m_block.bytes.data() + m_position, buffer, bytes);
        m_position = end;
        if (bytesWritten) *bytesWritten = bytes;
        return S_OK;
    }

    HRESULT Seek(std::int64_t move, DWORD origin, std::uint64_t* newPosition) override {
        std::uint64_t base;
        switch (origin) {
        case STREAM_SEEK_SET: base = 0; break;
        case STREAM_SEEK_CUR: base = m_position; break;
        case STREAM_SEEK_END: base = m_block.bytes.size(); break;
        default: return STG_E_INVALIDFUNCTION;
        }
        // base is at most kMaxMemoryStreamSize, so the sum below cannot overflow.
        constexpr auto kLimit = static_cast<std::int64_t>(kMaxMemoryStreamSize);
        // Both bounds are checked before adding so the signed sum stays in range; a target beyond
        // the end is allowed and does not change the size.
        if (move > kLimit || move < -kLimit) return STG_E_INVALIDFUNCTION;
        const std::int64_t target = static_cast<std::int64_t>(base) + move;
        if (target < 0 || target > kLimit) return STG_E_INVALIDFUNCTION;
        m_position = static_cast<std::uint64_t>(target);
        if (newPosition) *newPosition = m_position;
        return S_OK;
    }

    HRESULT SetSize(std::uint64_t newSize) override { return Resize(newSize); }

    HRESULT CopyTo(IStream* destination, std::uint64_t bytes, std::uint64_t* bytesRead,
                   std::uint64_t* bytesWritten) override {
        if (!destination) return STG_E_INVALIDPOINTER;
        const std::uint64_t size = m_block.bytes.size();
        const std::uint64_t n = std::min<std::uint64_t>(bytes, m_position < size ? size - m_position : 0);
        // A copy of the range: the destination may be this stream, and its
        // writes may move this block.
        std::vector<BYTE> chunk;
        try {
            chunk.assign(m_block.bytes.begin() + static_cast<std::ptrdiff_t>(m_position),
                         m_block.bytes.begin() + static_cast<std::ptrdiff_t>(m_position + n));
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        // The position advances before the write, so when the destination is this stream the chunk
        // lands right after the bytes it was read from.
        m_position += n;
        ULONG written = 0;
        const HRESULT hr = destination->Write(chunk.data(), static_cast<ULONG>(n), &written);
        // bytesRead reports n even when the destination writes fewer bytes or fails.
        if (bytesRead) *bytesRead = n;
        if (bytesWritten) *bytesWritten = written;
        return hr;
    }

    // Memory has nothing to commit or revert, and no regions to lock.
    HRESULT Commit(DWORD) override { return S_OK; }
    HRESULT Revert() override { return S_OK; }
    HRESULT LockRegion(std::uint64_t, std::uint64_t, DWORD) override { return STG_E_INVALIDFUNCTION; }
    HRESULT UnlockRegion(std::uint64_t, std::uint64_t, DWORD) override { return STG_E_INVALIDFUNCTION; }

    // The stream has no name of its own; the storage that holds it knows it.
    HRESULT Stat(STATSTG* record, DWORD) override {
        if (!record) return STG_E_INVALIDPOINTER;
        *record = STATSTG{};
        record->type = STGTY_STREAM;
        record->cbSize = m_block.bytes.size();
        record->grfMode = STGM_READWRITE;
        return S_OK;
    }

    HRESULT Clone(IStream** stream) override {
        if (stream) *stream = nullptr;
        return E_NOTIMPL;
    }

private:
    ~MemoryStream() = default;

    HRESULT Resize(std::uint64_t newSize) {
        if (newSize > kMaxMemoryStreamSize) return STG_E_MEDIUMFULL;
        // Growth within the reserved capacity keeps data() in place, so it is allowed while
        // locked, as is shrinking; the 64-byte initial reservation lets small streams grow even
        // then.
        if (m_block.locks > 0 && newSize > m_block.bytes.capacity()) return STG_E_MEDIUMFULL;
        try {
            m_block.bytes.resize(newSize);
        } catch (const std::exception&) {
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }

    // Starts at 0; the AddRef in CreateMemoryStream gives the caller the first reference.
    ULONG m_refCount = 0;
    GlobalMemoryBlock m_block;
    std::uint64_t m_position = 0;
};

}  // namespace

HRESULT CreateMemoryStream(IStream** stream) {
    if (!stream) return E_POINTER;
    *stream = nullptr;
    try {
        auto* created = new MemoryStream;
        created->AddRef();
        *stream = created;
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT GetHGlobalFromStream(IStream* stream, HGLOBAL* handle) {
    if (!handle) return E_INVALIDARG;
    *handle = nullptr;
    // The cast to the private class recognizes streams made here; any other IStream, or null, is
    // refused.
    auto* memoryStream = dynamic_cast<MemoryStream*>(stream);
    if (!memoryStream) return E_INVALIDARG;
    *handle = memoryStream->Handle();
    return S_OK;
}

void* GlobalLock(HGLOBAL handle) {
    if (!handle) return nullptr;
    // Each lock is counted and must be matched by a GlobalUnlock.
    ++handle->locks;
    return handle->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL handle) {
    // A null or unlocked block answers 0, as does the last unlock: two locks then two unlocks give
    // 1 then 0.
    if (!handle || handle->locks == 0) return 0;
    return --handle->locks > 0 ? 1 : 0;
}
