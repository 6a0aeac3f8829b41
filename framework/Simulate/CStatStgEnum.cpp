/*
 * Holds STATSTG records that own their names and hands out copies from the cursor m_next. Next and
 * Skip advance the cursor, Reset returns it to the start, and Clone duplicates both the records
 * and the cursor. Records come in through Append, which takes over each name, and the destructor
 * frees every stored name.
 */
#include "Simulate/CStatStgEnum.h"

#include <algorithm>
#include <new>

#include "Simulate/StatStg.h"
#include "platform/com_ptr.h"

CStatStgEnum* CStatStgEnum::Create() {
    // nothrow new lets Create report failure as null, and the first reference is added here for
    // the caller.
    auto* created = new (std::nothrow) CStatStgEnum;
    if (created) created->AddRef();
    return created;
}

HRESULT CStatStgEnum::Append(STATSTG record) {
    try {
        m_records.push_back(record);
        return S_OK;
    } catch (const std::bad_alloc&) {
        ClearStatStg(&record);
        return E_OUTOFMEMORY;
    }
}

CStatStgEnum::~CStatStgEnum() {
    for (STATSTG& record : m_records) ClearStatStg(&record);
}

HRESULT CStatStgEnum::QueryInterface(REFIID iid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IEnumSTATSTG) {
        *ppv = static_cast<IEnumSTATSTG*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG CStatStgEnum::Release() {
    const ULONG count = --m_refCount;
    if (count == 0) delete this;
    return count;
}

HRESULT CStatStgEnum::Next(ULONG count, STATSTG* records, ULONG* fetched) {
    if (!records || (!fetched && count != 1)) return E_POINTER;
    // Example: 5 records with m_next at 3 and count 4 give n = 2, so fetched is 2 and the result
    // is S_FALSE.
    const auto n = static_cast<ULONG>(std::min<std::size_t>(count, m_records.size() - m_next));
    for (ULONG i = 0; i < n; ++i) {
        if (FAILED(CopyStatStg(&records[i], &m_records[m_next + i]))) {
            // On a failed copy, the records already handed out are cleared together with the
            // failed one, and the cursor does not move.
            for (ULONG k = 0; k <= i; ++k) ClearStatStg(&records[k]);
            return E_OUTOFMEMORY;
        }
    }
    m_next += n;
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
}

HRESULT CStatStgEnum::Skip(ULONG count) {
    const std::size_t n = std::min<std::size_t>(count, m_records.size() - m_next);
    m_next += n;
    return n == count ? S_OK : S_FALSE;
}

HRESULT CStatStgEnum::Reset() {
    m_next = 0;
    return S_OK;
}

HRESULT CStatStgEnum::Clone(IEnumSTATSTG** enumerator) {
    if (!enumerator) return E_POINTER;
    *enumerator = nullptr;
    auto copy = ComPtr<CStatStgEnum>::Adopt(Create());
    if (!copy) return E_OUTOFMEMORY;
    for (const STATSTG& record : m_records) {
        STATSTG duplicate{};
        if (FAILED(CopyStatStg(&duplicate, &record)) || FAILED(copy->Append(duplicate))) return E_OUTOFMEMORY;
    }
    // The clone starts where this enumeration stands and then moves on independently of it.
    copy->m_next = m_next;
    *enumerator = copy.Detach();
    return S_OK;
}
