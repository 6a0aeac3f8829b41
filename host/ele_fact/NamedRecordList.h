#pragma once
// Records kept by their current name, in order of registration: the element
// records and each interface's factory records. Every record taken or
// refused is counted in the registration tally.
#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/text.h"
#include "ele_fact/RegistrationTally.h"
#include "platform/types.h"

namespace zar::host {

// Record: any interface with GetName(const char16_t**).
template <class Record>
class NamedRecordList {
public:
    // E_POINTER for null; E_FAIL when a record of the same name is registered.
    HRESULT Attach(Record* record) {
        if (!record) return E_POINTER;
        if (Find(NameOf(record))) {
            Registrations().refused.emplace_back(NameOf(record));
            return E_FAIL;
        }
        m_records.push_back(record);
        ++Registrations().attached;
        return S_OK;
    }
    // S_FALSE when the record was not registered.
    HRESULT Remove(Record* record) {
        const auto it = std::find(m_records.begin(), m_records.end(), record);
        if (it == m_records.end()) return S_FALSE;
        m_records.erase(it);
        return S_OK;
    }
    // The record whose current name is name, or null.
    Record* Find(std::u16string_view name) const {
        const auto it = std::find_if(m_records.begin(), m_records.end(),
                                     [&](Record* record) { return NameOf(record) == name; });
        return it == m_records.end() ? nullptr : *it;
    }
    const std::vector<Record*>& Records() const { return m_records; }

private:
    static std::u16string_view NameOf(Record* record) {
        const char16_t* name = nullptr;
        record->GetName(&name);
        return WideView(name);
    }

    std::vector<Record*> m_records;
};

}  // namespace zar::host
