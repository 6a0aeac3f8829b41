/*
 * Wraps one data cache entry, held through an integer handle from the process-wide manager, where
 * a handle of 0 means no entry. Open, Create and OpenOrCreate first close any previous entry. They
 * then record the handle, the entry's name and a copy of its key, and fetch the data stream that
 * StoreStream writes to. Every method except the constructor reads g_manager directly, so it is
 * bound only once some CCachedData has been constructed.
 */
#include "Simulate/CCachedData.h"

#include <string>

#include "platform/storage.h"
#include "platform/text.h"
#include "sdk/IKDataCacheManager.h"
#include "simframe/HostBinding.h"

namespace {
IKDataCacheManager* g_manager = nullptr;
}  // namespace

IKDataCacheManager* CCachedData::Manager() {
    return GetCachedHostObject(g_manager, "ele_fact.dll", "GetDataCacheManager", true);
}

// The manager is bound here so that the other methods can use g_manager without binding it.
CCachedData::CCachedData() { Manager(); }

CCachedData::~CCachedData() { Close(); }

IKDataCacheStream* CCachedData::GetData() {
    if (g_manager && m_handle != 0 && !m_stream) m_stream = g_manager->GetDataStream(m_handle);
    return m_stream;
}

void CCachedData::Close() {
    if (m_handle != 0 && g_manager) g_manager->Close(m_handle);
    m_handle = 0;
    m_stream = nullptr;
    m_name.clear();
    m_key.clear();
}

int CCachedData::OpenWith(Operation operation, const char* name, const void* key, int keyBytes) {
    Close();
    if (!g_manager) return -1;
    const std::u16string wideName = Utf8ToUtf16(name ? name : "");
    // Calls the manager's Open or Create through the member pointer. A handle of 0 means the call
    // failed, and this object is left closed.
    const int handle = (g_manager->*operation)(wideName.c_str(), key, keyBytes);
    if (handle == 0) return -1;
    m_handle = handle;
    m_name = wideName;
    const auto* bytes = static_cast<const std::uint8_t*>(key);
    // The key is copied because EntryOperation8 hands it back to the manager later, when the
    // caller's buffer may be gone.
    if (bytes && keyBytes > 0) m_key.assign(bytes, bytes + keyBytes);
    GetData();
    return 0;
}

int CCachedData::Open(const char* name, const void* key, int keyBytes) {
    return OpenWith(&IKDataCacheManager::Open, name, key, keyBytes);
}

int CCachedData::Create(const char* name, const void* key, int keyBytes) {
    return OpenWith(&IKDataCacheManager::Create, name, key, keyBytes);
}

int CCachedData::Remove(const char* name, const void* key, int keyBytes) {
    // Any entry this object holds is closed first, even when the entry being removed is a
    // different one.
    Close();
    if (!g_manager) return -1;
    const std::u16string wideName = Utf8ToUtf16(name ? name : "");
    return g_manager->Remove(wideName.c_str(), key, keyBytes);
}

int CCachedData::OpenOrCreate(const char* name, const void* key, int keyBytes) {
    if (Open(name, key, keyBytes) == 0) return 0;
    return Create(name, key, keyBytes) == 0 ? 1 : -1;
}

HRESULT CCachedData::StoreStream(IStream* source) {
    IKDataCacheStream* target = GetData();
    if (!target) return E_UNEXPECTED;
    if (!source) return E_POINTER;
    HRESULT hr = source->Seek(0, STREAM_SEEK_SET, nullptr);
    if (FAILED(hr)) return hr;
    std::uint8_t buffer[4096];
    for (;;) {
        ULONG read = 0;
        hr = source->Read(buffer, sizeof buffer, &read);
        if (FAILED(hr)) return hr;
        if (read == 0) return S_OK;
        ULONG written = 0;
        hr = target->Write(buffer, read, &written);
        if (FAILED(hr)) return hr;
        // A short write means the entry took fewer bytes than it was given, so the copy stops
        // here.
        if (written != read) return STG_E_MEDIUMFULL;
    }
}

int CCachedData::EntryOperation2() {
    if (!g_manager || m_handle == 0) return -1;
    return g_manager->GetEntrySize(m_handle);
}

int CCachedData::EntryOperation8() {
    if (!g_manager || m_handle == 0) return 0;
    return g_manager->Remove(m_name.c_str(), m_key.data(), static_cast<int>(m_key.size()));
}
