#pragma once
// The simulator's element factory: the element records that plug-ins attach
// while they load and remove while they unload, in order of registration.
#include <string>
#include <vector>

#include "ele_fact/NamedRecordList.h"
#include "platform/api.h"
#include "platform/types.h"

struct IKElementRecord;

namespace zar::host {

class ZAR_API ElementRegistry {
public:
    static ElementRegistry& Instance();

    // E_POINTER for null; E_FAIL when a record of the same name is registered.
    HRESULT Attach(IKElementRecord* record);
    // S_FALSE when the record was not registered.
    HRESULT Remove(IKElementRecord* record);
    // The record whose current name is name, or null.
    IKElementRecord* Find(std::u16string_view name) const;
    std::vector<IKElementRecord*> Records() const;

private:
    ElementRegistry() = default;
    NamedRecordList<IKElementRecord> m_records;
};

}  // namespace zar::host
