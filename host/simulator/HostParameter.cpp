/*
 * Answers a simulator parameter's reads from a stored variant value, and forwards the metadata
 * reads (unit, type, name, flags) to the definition row it holds a reference to. Every numeric
 * read goes through At. At treats a one-element vector as the value at every sweep point and
 * otherwise indexes by the point's row. GetInteger and GetComplex also accept the real vector
 * form. Text is reachable only through GetString and SetString, and only when the variant already
 * holds text.
 */
#include "simulator/HostParameter.h"

#include <cmath>

namespace zar::host {

HostParameter::HostParameter(IKParamDef* definition, ParameterValue value)
    : m_definition(definition), m_value(std::move(value)) {
    // The reference taken here is released in the destructor, so the definition outlives this
    // object and QueryInterface can hand it out.
    m_definition->AddRef();
}

HostParameter::~HostParameter() { m_definition->Release(); }

HRESULT HostParameter::QueryInterface(REFIID iid, void** ppvObject) {
    if (!ppvObject) return E_POINTER;
    if (iid == IID_IKParameterData || iid == IID_IKParameterDataEx || iid == IID_IUnknown) {
        *ppvObject = static_cast<IKParameterDataEx*>(this);
        return S_OK;
    }
    // Asking for the definition interface returns the held definition itself, with its own added
    // reference, rather than this object.
    if (iid == IID_IKParamDef) {
        m_definition->AddRef();
        *ppvObject = m_definition;
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

HRESULT HostParameter::GetUnit(int* unit) { return unit ? m_definition->GetUnit(unit) : E_POINTER; }
HRESULT HostParameter::GetType(int* type) { return type ? m_definition->GetType(type) : E_POINTER; }
HRESULT HostParameter::GetName(const char16_t** name) { return name ? m_definition->GetName(name) : E_POINTER; }
HRESULT HostParameter::GetFlags(unsigned* flags) { return flags ? m_definition->GetFlags(flags) : E_POINTER; }

HRESULT HostParameter::GetState(int* state) {
    if (!state) return E_POINTER;
    *state = 0;
    return S_OK;
}

HRESULT HostParameter::GetNumRows(int* rows) {
    if (!rows) return E_POINTER;
    *rows = std::visit(
        [](const auto& value) -> int {
            // A text counts as one row; the numeric forms report their stored count, so a single
            // value reports 1 even though it answers every point.
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::u16string>)
                return 1;
            else
                return static_cast<int>(value.size());
        },
        m_value);
    return S_OK;
}

HRESULT HostParameter::GetNumCols(int* columns) {
    if (!columns) return E_POINTER;
    *columns = 1;
    return S_OK;
}

template <class T>
const T* HostParameter::At(const KIndex* point) const {
    const auto* values = std::get_if<std::vector<T>>(&m_value);
    // An empty vector gives no value at any point, so every numeric read on it fails with E_FAIL.
    if (!values || values->empty()) return nullptr;
    if (values->size() == 1) return &values->front();
    // With several values the row selects one; a row of -1 or one past the end yields null, e.g.
    // three values read at row 3.
    return point->row >= 0 && static_cast<std::size_t>(point->row) < values->size()
               ? &(*values)[static_cast<std::size_t>(point->row)]
               : nullptr;
}

HRESULT HostParameter::GetReal(const KIndex* point, double* value) {
    if (!point || !value) return E_POINTER;
    const double* number = At<double>(point);
    if (!number) return E_FAIL;
    *value = *number;
    return S_OK;
}

HRESULT HostParameter::GetInteger(const KIndex* point, int* value) {
    if (!point || !value) return E_POINTER;
    // Integers are stored as reals, so this reads the real vector and rounds half away from zero:
    // 2.5 gives 3, -2.5 gives -3.
    const double* number = At<double>(point);
    if (!number) return E_FAIL;
    const double rounded = std::round(*number);
    // The negated test also rejects NaN, whose comparisons are all false, before a cast that would
    // be undefined outside the int range.
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return E_FAIL;
    *value = static_cast<int>(rounded);
    return S_OK;
}

HRESULT HostParameter::GetComplex(const KIndex* point, KComplex* value) {
    if (!point || !value) return E_POINTER;
    if (const KComplex* complex = At<KComplex>(point)) {
        *value = *complex;
        return S_OK;
    }
    // A real vector stands in for a complex read with a zero imaginary part; a text value still
    // fails.
    const double* number = At<double>(point);
    if (!number) return E_FAIL;
    *value = KComplex{*number, 0.0};
    return S_OK;
}

HRESULT HostParameter::GetString(const char16_t** text) {
    if (!text) return E_POINTER;
    const auto* stored = std::get_if<std::u16string>(&m_value);
    if (!stored) return E_FAIL;
    *text = stored->c_str();
    return S_OK;
}

HRESULT HostParameter::SetString(const char16_t* text) {
    auto* stored = std::get_if<std::u16string>(&m_value);
    // The text is replaced only when the value already is text; a numeric value cannot be turned
    // into text here.
    if (!stored || !text) return E_FAIL;
    *stored = text;
    return S_OK;
}

// The simulator holds no nested parameter lists for placed elements.
HRESULT HostParameter::GetDataModel(IKEnumParamData** list) {
    if (!list) return E_POINTER;
    *list = nullptr;
    return E_FAIL;
}

}  // namespace zar::host
