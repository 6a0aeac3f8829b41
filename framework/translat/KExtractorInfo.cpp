/*
 * Answers the extractor-information queries from the object's fields. Every query but Reserved3
 * rejects a null out-pointer with E_POINTER and otherwise copies fields out.
 */
#include "translat/KExtractorInfo.h"

HRESULT KExtractorInfo::GetKind(int* kind) {
    if (!kind) return E_POINTER;
    *kind = m_kind;
    return S_OK;
}

HRESULT KExtractorInfo::GetIndex(int* index) {
    if (!index) return E_POINTER;
    *index = m_index;
    return S_OK;
}

// The pointer stays valid only while the object lives and m_name is unchanged.
HRESULT KExtractorInfo::GetName(const char** name) {
    if (!name) return E_POINTER;
    *name = m_name.c_str();
    return S_OK;
}

HRESULT KExtractorInfo::Reserved3(int* value) {
    // Unlike the other queries it accepts null, and it answers S_FALSE either way.
    if (value) *value = 0;
    return S_FALSE;
}

HRESULT KExtractorInfo::GetOption(int* option) {
    if (!option) return E_POINTER;
    *option = m_option;
    return S_OK;
}

// With the defaults this gives count 2, first and last 0.0 and flags 0x4000000.
HRESULT KExtractorInfo::GetRange(int* count, double* first, double* last, int* flags) {
    if (!count || !first || !last || !flags) return E_POINTER;
    *count = m_count;
    *first = m_values.front();
    *last = m_values.back();
    *flags = m_flags;
    return S_OK;
}

// The pointer refers into m_values and stays valid while the vector is not resized.
HRESULT KExtractorInfo::GetValues(int* count, const double** values) {
    if (!count || !values) return E_POINTER;
    *count = static_cast<int>(m_values.size());
    *values = m_values.data();
    return S_OK;
}
