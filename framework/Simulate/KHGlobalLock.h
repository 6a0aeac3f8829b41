#pragma once
// Locks the memory behind a stream on memory for its lifetime: Data() gives
// the stream's bytes from position 0. Both handle and data stay null for a
// null stream or one without such memory.
#include "platform/memory_stream.h"

class KHGlobalLock {
public:
    explicit KHGlobalLock(IStream* stream) {
        if (stream && SUCCEEDED(GetHGlobalFromStream(stream, &m_handle))) m_data = GlobalLock(m_handle);
    }
    ~KHGlobalLock() {
        if (m_handle && m_data) GlobalUnlock(m_handle);
    }
    KHGlobalLock(const KHGlobalLock&) = delete;
    KHGlobalLock& operator=(const KHGlobalLock&) = delete;

    HGLOBAL Handle() const { return m_handle; }
    const void* Data() const { return m_data; }

private:
    HGLOBAL m_handle = nullptr;
    void* m_data = nullptr;
};
