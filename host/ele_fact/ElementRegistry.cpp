#include "ele_fact/ElementRegistry.h"

#include <algorithm>

#include "platform/text.h"
#include "sdk/IKElementRecord.h"

namespace zar::host {
namespace {
std::u16string_view NameOf(IKElementRecord* record) {
    const char16_t* name = nullptr;
    record->GetName(&name);
    return WideView(name);
}
}  // namespace

ElementRegistry& ElementRegistry::Instance() {
    static ElementRegistry registry;
    return registry;
}

HRESULT ElementRegistry::Attach(IKElementRecord* record) {
    if (!record) return E_POINTER;
    if (Find(NameOf(record))) return E_FAIL;
    m_records.push_back(record);
    return S_OK;
}

HRESULT ElementRegistry::Remove(IKElementRecord* record) {
    const auto it = std::find(m_records.begin(), m_records.end(), record);
    if (it == m_records.end()) return S_FALSE;
    m_records.erase(it);
    return S_OK;
}

IKElementRecord* ElementRegistry::Find(std::u16string_view name) const {
    const auto it = std::find_if(m_records.begin(), m_records.end(),
                                 [&](IKElementRecord* record) { return NameOf(record) == name; });
    return it == m_records.end() ? nullptr : *it;
}

std::vector<IKElementRecord*> ElementRegistry::Records() const { return m_records; }

}  // namespace zar::host
