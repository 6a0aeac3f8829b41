/*
 * Moves length-prefixed texts through the cache stream and copies the whole storage in either
 * direction. Nothing marks where one text ends except its length, so a writer and a reader of the
 * same stream must make the matching string calls in the same order. AppendKeyReal passes a value
 * on to KCacheKey::AppendReal and answers false for a null key.
 */
#include "Simulate/CCacheStorage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "Simulate/KCacheKey.h"
#include "utility/StreamHelpers.h"

CCacheStorage& CCacheStorage::CacheStreamWriteString(const char* text) {
    // A null pointer is written as the empty text: a zero length and no bytes.
    return CacheStreamWriteString(std::string(text ? text : ""));
}

CCacheStorage& CCacheStorage::CacheStreamWriteString(const std::string& text) {
    if (!m_stream || text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return *this;
    const std::int32_t length = static_cast<std::int32_t>(text.size());
    unsigned char bytes[4];
    // The length goes out as the four bytes of an int32 in the machine's own byte order, and the
    // text follows only when that header was written.
    std::memcpy(bytes, &length, sizeof bytes);
    if (SUCCEEDED(m_stream->Write(bytes, sizeof bytes, nullptr)) && length > 0)
        m_stream->Write(text.data(), static_cast<ULONG>(length), nullptr);
    return *this;
}

CCacheStorage& CCacheStorage::CacheStreamReadString(std::string& text) {
    if (!m_stream) return *this;
    const std::uint64_t start = GetStreamPosition(m_stream.Get());
    const std::uint64_t size = GetStreamSize(m_stream.Get());
    std::int32_t length = 0;
    ULONG read = 0;
    if (FAILED(m_stream->Read(&length, sizeof length, &read)) || read != sizeof length || length < 0 ||
        static_cast<std::uint64_t>(length) > size - std::min(size, start + sizeof length)) {
        SetStreamPosition(m_stream.Get(), start);
        return *this;
    }
    std::vector<char> bytes(static_cast<std::size_t>(length));
    read = 0;
    if (length > 0 &&
        (FAILED(m_stream->Read(bytes.data(), static_cast<ULONG>(length), &read)) || read != static_cast<ULONG>(length))) {
        SetStreamPosition(m_stream.Get(), start);
        return *this;
    }
    text.assign(bytes.begin(), bytes.end());
    return *this;
}

HRESULT CCacheStorage::CopyStorageTo(IStorage* other) {
    if (!m_storage || !other) return E_POINTER;
    return m_storage->CopyTo(0, nullptr, nullptr, other);
}

HRESULT CCacheStorage::CopyStorageFrom(IStorage* other) {
    if (!m_storage || !other) return E_POINTER;
    return other->CopyTo(0, nullptr, nullptr, m_storage.Get());
}

bool AppendKeyReal(KCacheKey* key, double value) {
    if (!key) return false;
    key->AppendReal(value);
    return true;
}
