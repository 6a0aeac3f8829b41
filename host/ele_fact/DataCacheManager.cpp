/*
 * Keeps byte blobs in memory, keyed by a name and exact key bytes, in one process-wide instance
 * whose maps are guarded by a mutex. Open gives a read handle over a stored blob and Create a
 * write handle over a fresh buffer; each stream sits in a handle map under a new integer. Callers
 * reach the stream through GetDataStream and finish with Close, which stores a created blob only
 * when none of its writes failed, replacing any blob under the same key. Stored blobs are shared
 * by pointer, so open readers keep their bytes through replacement or removal.
 */
#include "ele_fact/DataCacheManager.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace zar::host {

// The stream of one handle: reading a stored entry, or writing a new one.
class DataCacheManager::EntryStream final : public IKDataCacheStream {
public:
    using Data = std::vector<std::uint8_t>;

    // Reads a stored entry.
    explicit EntryStream(std::shared_ptr<const Data> stored) : m_stored(std::move(stored)) {}
    // Writes a new entry for key.
    explicit EntryStream(Key key) : m_created(std::make_shared<Data>()), m_key(std::move(key)) {}

    HRESULT QueryInterface(REFIID iid, void** ppvObject) override {
        if (!ppvObject) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IKDataCacheStream) {
            *ppvObject = static_cast<IKDataCacheStream*>(this);
            return S_OK;
        }
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    // The manager owns the stream until its handle is closed.
    ULONG AddRef() override { return StaticAddRef(); }
    ULONG Release() override { return StaticRelease(); }

    HRESULT Read(void* buffer, ULONG bytes, ULONG* bytesRead) override {
        if (bytesRead) *bytesRead = 0;
        if (!m_stored) return E_FAIL;  // an entry being created is not readable
        if (!buffer && bytes > 0) return E_POINTER;
        // m_position never passes the size, since it grows by at most left; with 10 bytes stored,
        // position 8 and a 5-byte request, 2 bytes are copied and S_FALSE is returned, and a
        // further read copies 0 and again answers S_FALSE.
        const std::size_t left = m_stored->size() - m_position;
        const std::size_t n = std::min<std::size_t>(bytes, left);
        if (n > 0) std::memcpy(buffer, m_stored->data() + m_position, n);
        m_position += n;
        if (bytesRead) *bytesRead = static_cast<ULONG>(n);
        return n == bytes ? S_OK : S_FALSE;
    }

    HRESULT Write(const void* buffer, ULONG bytes, ULONG* bytesWritten) override {
        if (bytesWritten) *bytesWritten = 0;
        // This refusal does not mark the stream failed; only created entries can be failed.
        if (!m_created) return E_FAIL;  // stored entries never change
        // A null buffer with zero bytes is a successful empty write.
        if (!buffer && bytes > 0) return Fail(E_POINTER);
        // One write that would pass the limit fails and drops the whole entry at Close, though the
        // bytes already written stay in the buffer.
        if (m_created->size() + bytes > kMaxEntryBytes) return Fail(E_OUTOFMEMORY);
        const auto* first = static_cast<const std::uint8_t*>(buffer);
        try {
            m_created->insert(m_created->end(), first, first + bytes);
        } catch (const std::bad_alloc&) {
            return Fail(E_OUTOFMEMORY);
        }
        if (bytesWritten) *bytesWritten = bytes;
        return S_OK;
    }

    // Bytes of the entry: stored, or written so far.
    std::size_t Size() const { return m_stored ? m_stored->size() : m_created->size(); }

    // For a created entry whose writes all succeeded: its key and data.
    bool HasEntryToStore() const { return m_created && !m_failed; }
    // Mutable so that Close can move the key out just before the stream is destroyed.
    Key& EntryKey() { return m_key; }
    std::shared_ptr<const Data> EntryData() const { return m_created; }

private:
    // The flag is sticky: later successful writes do not clear it, so Close still drops the entry.
    HRESULT Fail(HRESULT code) {
        m_failed = true;
        return code;
    }

    std::shared_ptr<const Data> m_stored;
    std::size_t m_position = 0;
    std::shared_ptr<Data> m_created;
    Key m_key;
    bool m_failed = false;
};

DataCacheManager& DataCacheManager::Instance() {
    static DataCacheManager manager;
    return manager;
}

// A zero count lets key be null and gives an empty byte vector; the map orders keys by name, then
// by bytes lexicographically.
bool DataCacheManager::MakeKey(const char16_t* name, const void* key, int keyBytes, Key& out) {
    if (!name || keyBytes < 0 || (!key && keyBytes > 0)) return false;
    const auto* first = static_cast<const std::uint8_t*>(key);
    out.first = name;
    out.second.assign(first, first + keyBytes);
    return true;
}

// Returns 0 once the counter reaches INT_MAX, so from then on Open and Create answer "none" for
// the rest of the process.
int DataCacheManager::NewHandle(std::unique_ptr<EntryStream> stream) {
    // Handles are never reused within the process; 0 stays "none".
    if (m_lastHandle == std::numeric_limits<int>::max()) return 0;
    const int handle = ++m_lastHandle;
    m_handles.emplace(handle, std::move(stream));
    return handle;
}

// The key is built before locking because it touches only locals; a bad argument and a missing
// entry both answer 0.
int DataCacheManager::Open(const char16_t* name, const void* key, int keyBytes) {
    Key wanted;
    if (!MakeKey(name, key, keyBytes, wanted)) return 0;
    std::lock_guard lock(m_mutex);
    const auto found = m_entries.find(wanted);
    if (found == m_entries.end()) return 0;
    return NewHandle(std::make_unique<EntryStream>(found->second));
}

int DataCacheManager::Create(const char16_t* name, const void* key, int keyBytes) {
    Key wanted;
    if (!MakeKey(name, key, keyBytes, wanted)) return 0;
    std::lock_guard lock(m_mutex);
    // An existing entry under the same key is not touched here; it is replaced only when this
    // handle closes without a failed write.
    return NewHandle(std::make_unique<EntryStream>(std::move(wanted)));
}

// Answers -1 only for an unknown handle; a created entry dropped for a failed write still answers
// 0.
int DataCacheManager::Close(int handle) {
    std::lock_guard lock(m_mutex);
    const auto found = m_handles.find(handle);
    if (found == m_handles.end()) return -1;
    EntryStream& stream = *found->second;
    // operator[] inserts or overwrites, so the last successful close for a key wins.
    if (stream.HasEntryToStore()) m_entries[std::move(stream.EntryKey())] = stream.EntryData();
    // Destroys the stream, so any pointer taken from GetDataStream for this handle is dangling
    // from here on.
    m_handles.erase(found);
    return 0;
}

IKDataCacheStream* DataCacheManager::GetDataStream(int handle) {
    std::lock_guard lock(m_mutex);
    const auto found = m_handles.find(handle);
    // The stream stays owned by m_handles and is usable only until its handle is closed.
    return found == m_handles.end() ? nullptr : found->second.get();
}

int DataCacheManager::GetEntrySize(int handle) {
    std::lock_guard lock(m_mutex);
    const auto found = m_handles.find(handle);
    if (found == m_handles.end()) return -1;
    // Entries stay below 4 GiB; past INT_MAX the count does not fit the answer.
    const std::size_t size = found->second->Size();
    // A 3 GiB entry passes kMaxEntryBytes but exceeds INT_MAX, so its size answers -1, the same as
    // an unknown handle.
    return size > static_cast<std::size_t>(std::numeric_limits<int>::max()) ? -1 : static_cast<int>(size);
}

int DataCacheManager::Remove(const char16_t* name, const void* key, int keyBytes) {
    Key wanted;
    if (!MakeKey(name, key, keyBytes, wanted)) return -1;
    std::lock_guard lock(m_mutex);
    // Open handles on the removed entry keep their shared data and read on.
    return m_entries.erase(wanted) > 0 ? 0 : -1;
}

}  // namespace zar::host
