#pragma once
// Access to one entry of the simulator's data cache. The manager is bound
// quietly on first need ("GetDataCacheManager" of "ele_fact.dll") and kept
// for the process; without it every open, create and remove answers -1.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

struct IStream;
struct IKDataCacheManager;
struct IKDataCacheStream;

class CCachedData {
public:
    CCachedData();
    virtual ~CCachedData();
    CCachedData(const CCachedData&) = delete;
    CCachedData& operator=(const CCachedData&) = delete;

    // The open entry's data stream (borrowed until Close), or null.
    IKDataCacheStream* GetData();
    void Close();
    // 0 with the entry open, else -1. name is narrow (UTF-8) text.
    int Open(const char* name, const void* key, int keyBytes);
    int Create(const char* name, const void* key, int keyBytes);
    // The manager's answer (0 removed, -1 none), -1 without a manager.
    int Remove(const char* name, const void* key, int keyBytes);
    // Opens the entry stored under name and key (0), else creates it (1);
    // -1 when neither works.
    int OpenOrCreate(const char* name, const void* key, int keyBytes);
    // Copies the whole of source (from its start) into the open entry; the
    // first failure's code, E_UNEXPECTED without an open entry.
    HRESULT StoreStream(IStream* source);
    // The open entry's byte count (the manager's operation 2), -1 without a
    // manager or an open entry.
    int EntryOperation2();
    // Removes the open entry's stored copy (the manager's operation 8, which
    // takes the entry's name and key); its answer, 0 without a manager or an
    // open entry.
    int EntryOperation8();

private:
    // The process's manager, binding it when it is not bound yet; null while
    // the simulator offers none.
    static IKDataCacheManager* Manager();

    using Operation = int (IKDataCacheManager::*)(const char16_t*, const void*, int);
    int OpenWith(Operation operation, const char* name, const void* key, int keyBytes);

    int m_handle = 0;
    IKDataCacheStream* m_stream = nullptr;
    // Name and key of the open entry.
    std::u16string m_name;
    std::vector<std::uint8_t> m_key;
};
