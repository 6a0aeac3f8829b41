/*
 * Answers the netlist writer's alias queries from a map keyed by element name. SetAlias stores or
 * replaces an entry. GetAliasInfo reads the element's record name, converts it from UTF-16 to
 * UTF-8 and looks it up. An element with no entry that the writtenAsItself callback accepts gets a
 * kind 1 entry under its own name; it is added to the map once and found directly on later
 * lookups. HostExtractorInfo holds only the kind and the name, and its other queries answer empty
 * or zero values.
 */
#include "simulator/AliasService.h"

#include "platform/text.h"
#include "sdk/IKElementAlias.h"
#include "sdk/IKElementRecord.h"

namespace zar::host {

HRESULT HostExtractorInfo::GetKind(int* kind) {
    if (!kind) return E_POINTER;
    *kind = m_kind;
    return S_OK;
}

HRESULT HostExtractorInfo::GetIndex(int* index) {
    if (!index) return E_POINTER;
    *index = -1;
    return S_OK;
}

HRESULT HostExtractorInfo::GetName(const char** name) {
    if (!name) return E_POINTER;
    *name = m_name.c_str();
    return S_OK;
}

// Zeroes the output only when one is given, and answers S_FALSE even for a null pointer.
HRESULT HostExtractorInfo::Reserved3(int* value) {
    if (value) *value = 0;
    return S_FALSE;
}

HRESULT HostExtractorInfo::GetOption(int* option) {
    if (!option) return E_POINTER;
    *option = 0;
    return S_OK;
}

HRESULT HostExtractorInfo::GetRange(int* count, double* first, double* last, int* flags) {
    if (!count || !first || !last || !flags) return E_POINTER;
    *count = 0;
    *first = *last = 0.0;
    *flags = 0;
    return S_OK;
}

HRESULT HostExtractorInfo::GetValues(int* count, const double** values) {
    if (!count || !values) return E_POINTER;
    *count = 0;
    *values = nullptr;
    return S_OK;
}

void AliasService::SetAlias(const std::string& elementName, int kind, const std::string& name) {
    // A second call for the same element replaces its earlier information.
    m_infos.insert_or_assign(elementName, HostExtractorInfo(kind, name));
}

HRESULT AliasService::GetAliasInfo(IKElementAlias* element, IKExtractorInfo** info) {
    if (!info) return E_POINTER;
    *info = nullptr;
    // *info is cleared before the element check, so every early return leaves it null.
    if (!element) return E_POINTER;
    IKElementRecord* record = nullptr;
    const char16_t* name = nullptr;
    if (element->GetElementRecord(&record) != S_OK || !record || FAILED(record->GetName(&name)) || !name)
        return S_FALSE;
    const std::string elementName = Utf16ToUtf8(name);
    auto found = m_infos.find(elementName);
    if (found == m_infos.end() && m_writtenAsItself && m_writtenAsItself(elementName))
        found = m_infos.emplace(elementName, HostExtractorInfo(1, elementName)).first;
    if (found == m_infos.end()) return S_FALSE;
    *info = &found->second;
    return S_OK;
}

}  // namespace zar::host
