#pragma once
// An enumeration of element records that it owns, handed out as copies.
#include <cstddef>
#include <vector>

#include "platform/storage.h"

class CStatStgEnum final : public IEnumSTATSTG {
public:
    // A new empty enumeration with one reference for the caller; null when
    // it cannot be allocated.
    static CStatStgEnum* Create();

    // Takes over the record and its name; E_OUTOFMEMORY (the name freed)
    // when it cannot be kept.
    HRESULT Append(STATSTG record);

    HRESULT QueryInterface(REFIID iid, void** ppv) override;
    ULONG AddRef() override { return ++m_refCount; }
    ULONG Release() override;
    HRESULT Next(ULONG count, STATSTG* records, ULONG* fetched) override;
    HRESULT Skip(ULONG count) override;
    HRESULT Reset() override;
    HRESULT Clone(IEnumSTATSTG** enumerator) override;

private:
    CStatStgEnum() = default;
    ~CStatStgEnum();

    ULONG m_refCount = 0;
    std::vector<STATSTG> m_records;
    std::size_t m_next = 0;
};
