/*
 * Answers the parameter-definition interface from fields set at construction. Each getter copies a
 * field out, and only the flags and, through SetType, the type can change afterwards. The
 * constructor from another definition reads it through the interface and keeps its text pointers,
 * so those texts must outlive the copy.
 */
#include "Simulate/KParamDef.h"

#include "utility/ReportAssertion.h"

HRESULT KParamDef::QueryInterface(REFIID iid, void** ppvObject) {
    if (!KCHECK_TEXT(ppvObject, "ppvObject", "CF", "paramdef")) return E_POINTER;
    if (iid == IID_IKParamDef || iid == IID_IUnknown) {
        *ppvObject = static_cast<IKParamDef*>(this);
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

// The getters do not check their out pointers, so callers must pass valid ones.
HRESULT KParamDef::GetName(const char16_t** name) {
    *name = m_name;
    return S_OK;
}

HRESULT KParamDef::GetDefault(const char16_t** text) {
    *text = m_default;
    return S_OK;
}

HRESULT KParamDef::GetDescription(const char16_t** text) {
    *text = m_description;
    return S_OK;
}

HRESULT KParamDef::GetUnit(int* unit) {
    *unit = m_unit;
    return S_OK;
}

HRESULT KParamDef::GetType(int* type) {
    *type = m_type;
    return S_OK;
}

HRESULT KParamDef::GetFlags(unsigned* flags) {
    *flags = m_flags;
    return S_OK;
}

HRESULT KParamDef::SetFlags(unsigned flags) {
    m_flags = flags;
    return S_OK;
}

// Always fails, whatever the argument.
HRESULT KParamDef::Reserved(void*) { return E_FAIL; }

HRESULT KParamDef::GetNumbEnums(int* count) {
    *count = m_numbEnums;
    return S_OK;
}

HRESULT KParamDef::GetEnumValue(int index, std::int32_t* value) {
    // Valid indices are 0 to count - 1; a definition without an enumeration table fails for every
    // index.
    if (index < 0 || index >= m_numbEnums || !m_enums) return E_FAIL;
    *value = m_enums[index];
    return S_OK;
}

// Starts from the default row, so the enumeration count is 0 and the table null.
KParamDef::KParamDef(IKParamDef& other) : KParamDef() {
    other.GetName(&m_name);
    other.GetDefault(&m_default);
    other.GetDescription(&m_description);
    other.GetUnit(&m_unit);
    other.GetType(&m_type);
    other.GetFlags(&m_flags);
}
