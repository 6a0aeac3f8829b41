/*
 * Copies of a parameter each own their attachment: copy construction and assignment clone the
 * other's through SetAttachment, and the destructor destroys it. The getters report fields
 * directly or forward to the value.
 */
#include "translat/KVarParam.h"

// The value is the empty text, not integer 0.
KVarParam::KVarParam() : m_value("") {}

KVarParam::KVarParam(const char* name, const KVarData& value) : m_name(name ? name : ""), m_value(value) {}

KVarParam::KVarParam(const KVarParam& other)
    : m_name(other.m_name), m_value(other.m_value), m_flags(other.m_flags), m_attributes(other.m_attributes) {
    // m_attachment starts null, so nothing is destroyed before the clone.
    SetAttachment(other.m_attachment);
}

KVarParam& KVarParam::operator=(const KVarParam& other) {
    // Without this check, SetAttachment would destroy the own attachment and then clone the
    // destroyed object.
    if (this != &other) {
        m_flags = other.m_flags;
        m_attributes = other.m_attributes;
        m_name = other.m_name;
        m_value = other.m_value;
        SetAttachment(other.m_attachment);
    }
    return *this;
}

KVarParam::~KVarParam() { SetAttachment(nullptr); }

void KVarParam::SetAttachment(KVarParamAttachment* source) {
    // The old attachment goes first, so passing null just removes it.
    if (m_attachment) m_attachment->Destroy();
    m_attachment = nullptr;
    if (source) source->Clone(&m_attachment);
}

HRESULT KVarParam::GetName(const char** name) {
    if (!name) return E_POINTER;
    *name = m_name.c_str();
    return S_OK;
}

HRESULT KVarParam::GetType(int* type) {
    if (!type) return E_POINTER;
    *type = static_cast<int>(m_value.GetTypeCode());
    return S_OK;
}

HRESULT KVarParam::GetAttributes(int* attributes) {
    if (!attributes) return E_POINTER;
    *attributes = m_attributes;
    return S_OK;
}

HRESULT KVarParam::GetFlags(int* flags) {
    if (!flags) return E_POINTER;
    *flags = m_flags;
    return S_OK;
}

HRESULT KVarParam::GetAttachment(KVarParamAttachment** attachment) {
    if (!attachment) return E_POINTER;
    *attachment = m_attachment;
    return S_OK;
}
