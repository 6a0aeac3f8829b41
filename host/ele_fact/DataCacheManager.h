#pragma once
// The data-cache manager of "ele_fact.dll": entries kept in memory for the
// life of the process, found by name and exact key bytes.
//
// An entry being created is private to its handle; closing that handle
// stores it, unless one of its writes failed, in which case it is dropped so
// that a later Open never finds a half-written entry. Stored entries are
// immutable: a handle opened on one keeps reading it even when it is
// replaced or removed meanwhile.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "sdk/IKDataCacheManager.h"

namespace zar::host {

class DataCacheManager final : public IKDataCacheManager {
public:
    static DataCacheManager& Instance();

    int Open(const char16_t* name, const void* key, int keyBytes) override;
    int Create(const char16_t* name, const void* key, int keyBytes) override;
    int GetEntrySize(int handle) override;
    int Close(int handle) override;
    IKDataCacheStream* GetDataStream(int handle) override;
    int Remove(const char16_t* name, const void* key, int keyBytes) override;

    // The largest entry a stream accepts, in bytes.
    static constexpr std::uint64_t kMaxEntryBytes = 0xFFFFFFFFu;

    class EntryStream;

private:
    DataCacheManager() = default;

    using Key = std::pair<std::u16string, std::vector<std::uint8_t>>;
    // False (and no key) for a null name, a negative count, or missing bytes.
    static bool MakeKey(const char16_t* name, const void* key, int keyBytes, Key& out);
    int NewHandle(std::unique_ptr<EntryStream> stream);

    std::mutex m_mutex;
    std::map<Key, std::shared_ptr<const std::vector<std::uint8_t>>> m_entries;
    std::map<int, std::unique_ptr<EntryStream>> m_handles;
    int m_lastHandle = 0;
};

}  // namespace zar::host
