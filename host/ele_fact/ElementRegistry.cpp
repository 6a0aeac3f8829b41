/*
 * Provides one registry for the process whose Attach, Remove, Find by name and Records calls each
 * forward unchanged to m_records.
 */
#include "ele_fact/ElementRegistry.h"

#include "sdk/IKElementRecord.h"

namespace zar::host {

ElementRegistry& ElementRegistry::Instance() {
    static ElementRegistry registry;
    return registry;
}

HRESULT ElementRegistry::Attach(IKElementRecord* record) { return m_records.Attach(record); }

HRESULT ElementRegistry::Remove(IKElementRecord* record) { return m_records.Remove(record); }

IKElementRecord* ElementRegistry::Find(std::u16string_view name) const { return m_records.Find(name); }

std::vector<IKElementRecord*> ElementRegistry::Records() const { return m_records.Records(); }

}  // namespace zar::host
