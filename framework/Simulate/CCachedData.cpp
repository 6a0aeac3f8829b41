#include "Simulate/CCachedData.h"

#include <string>

#include "platform/text.h"
#include "sdk/IKDataCacheManager.h"
#include "simframe/HostBinding.h"

namespace {
IKDataCacheManager* g_manager = nullptr;
}  // namespace

IKDataCacheManager* CCachedData::Manager() {
    return GetCachedHostObject(g_manager, "ele_fact.dll", "GetDataCacheManager", true);
}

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
}

int CCachedData::OpenWith(Operation operation, const char* name, const void* key, int keyBytes) {
    Close();
    if (!g_manager) return -1;
    const std::u16string wideName = Utf8ToUtf16(name ? name : "");
    const int handle = (g_manager->*operation)(wideName.c_str(), key, keyBytes);
    if (handle == 0) return -1;
    m_handle = handle;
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
    Close();
    if (!g_manager) return -1;
    const std::u16string wideName = Utf8ToUtf16(name ? name : "");
    return g_manager->Remove(wideName.c_str(), key, keyBytes);
}
