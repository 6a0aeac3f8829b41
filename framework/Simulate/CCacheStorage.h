#pragma once
// Cache data being built or read: a storage and a stream in it, with texts
// written as a 32-bit length and the bytes (no terminator), and copies of
// the whole storage.
#include <string>

#include "platform/com_ptr.h"
#include "platform/storage.h"

class KCacheKey;

class CCacheStorage {
public:
    CCacheStorage() = default;
    CCacheStorage(ComPtr<IStorage> storage, ComPtr<IStream> stream)
        : m_storage(std::move(storage)), m_stream(std::move(stream)) {}

    // Nothing is written without a stream, or for a text longer than 2^31 - 1 bytes.
    CCacheStorage& CacheStreamWriteString(const char* text);
    CCacheStorage& CacheStreamWriteString(const std::string& text);
    // A length that is negative or runs past the stream's end is refused:
    // the text is kept and the stream stays where it was.
    CCacheStorage& CacheStreamReadString(std::string& text);

    HRESULT CopyStorageTo(IStorage* other);
    HRESULT CopyStorageFrom(IStorage* other);

    IStorage* Storage() const { return m_storage.Get(); }
    IStream* Stream() const { return m_stream.Get(); }

private:
    ComPtr<IStorage> m_storage;
    ComPtr<IStream> m_stream;
};

// Appends value to key; false without a key.
bool AppendKeyReal(KCacheKey* key, double value);
