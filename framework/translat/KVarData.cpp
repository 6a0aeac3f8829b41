/*
 * Stores a flagged value as a scalar integer, a real, or a KVarArray for texts, complex numbers
 * and arrays. The getters check the type bits, then read from the scalar or the array. SetString
 * and SetFromNetlistParam start from Clear, so no earlier flags or elements remain.
 */
#include "translat/KVarData.h"

#include <cstring>

#include "sdk/IKNetlistParam.h"

KVarData& KVarData::operator=(const KVarData& other) {
    if (this != &other) {
        // Copying into a local first leaves this value unchanged if the copy throws.
        auto value = other.m_value;
        m_value = std::move(value);
        m_flags = other.m_flags;
    }
    return *this;
}

int KVarData::Count() const {
    const std::uint32_t type = GetTypeCode();
    // Texts are excluded, so a text counts 1 although its array bit is set: "ab" stores 3 bytes
    // and answers 1.
    if (IsArray() && (type == Integer || type == Real || type == Complex)) {
        const KVarArray* elements = Elements();
        return elements ? elements->Count() : 0;
    }
    return 1;
}

HRESULT KVarData::GetCount(int* count) const {
    if (!count) return E_POINTER;
    *count = Count();
    return S_OK;
}

HRESULT KVarData::GetInteger(int index, int* value) const {
    if (!value) return E_POINTER;
    // Types 1 and 3 store integers; any other type fails before reading.
    if (!HoldsIntegers()) return E_FAIL;
    const std::int32_t* element = nullptr;
    if (IsArray()) {
        const KVarArray* elements = Elements();
        element = elements ? elements->IntAt(index) : nullptr;
    } else {
        // A scalar read ignores index, so GetInteger(5) on a scalar 7 answers 7.
        element = std::get_if<std::int32_t>(&m_value);
    }
    if (!element) return E_FAIL;
    *value = *element;
    return S_OK;
}

HRESULT KVarData::GetReal(int index, double* value) const {
    if (!value) return E_POINTER;
    if (GetTypeCode() != Real) return E_FAIL;
    const double* element = nullptr;
    if (IsArray()) {
        const KVarArray* elements = Elements();
        element = elements ? elements->RealAt(index) : nullptr;
    } else {
        element = std::get_if<double>(&m_value);
    }
    if (!element) return E_FAIL;
    *value = *element;
    return S_OK;
}

HRESULT KVarData::GetString(int, const char** text) const {
    if (!text) return E_POINTER;
    const KVarArray* elements = Elements();
    // The array bit is not checked, so a text stored through SetFromNetlistParam without that bit
    // still reads.
    const char* chars = GetTypeCode() == Text && elements ? elements->Chars() : nullptr;
    if (!chars) return E_FAIL;
    *text = chars;
    return S_OK;
}

HRESULT KVarData::GetComplex(int index, KComplex* value) const {
    if (!value) return E_POINTER;
    const KVarArray* elements = Elements();
    const KComplex* element =
        GetTypeCode() == Complex && elements ? elements->ComplexAt(IsArray() ? index : 0) : nullptr;
    if (!element) return E_FAIL;
    *value = *element;
    return S_OK;
}

void KVarData::Clear() {
    m_value = std::int32_t{0};
    m_flags = Integer;
}

void KVarData::SetString(const char* text) {
    Clear();
    if (!text) text = "";
    KVarArray bytes;
    // The length includes the terminator: "ab" stores 3 bytes.
    bytes.AssignChars(text, static_cast<int>(std::strlen(text)) + 1);
    m_value = std::move(bytes);
    m_flags = Text | kArray;
}

void KVarData::SetFromNetlistParam(IKNetlistParam* source) {
    Clear();
    if (!source) return;
    int type = 0;
    source->GetType(&type);
    int count = 0;
    source->GetCount(&count);
    // The mask drops the source's array and invalid bits; the array bit is set again below only
    // for two or more elements.
    m_flags = static_cast<std::uint32_t>(type) & kTypeMask;

    // A count of 0, or a GetCount that fails and leaves 0, is read as one scalar.
    if (count < 2) {
        switch (GetTypeCode()) {
        case Integer:
        // Type 3 is read as an integer, matching HoldsIntegers.
        case Integer | Real: {
            int value = 0;
            source->GetInteger(0, &value);
            m_value = std::int32_t{value};
            break;
        }
        case Real: {
            double value = 0.0;
            source->GetReal(0, &value);
            m_value = value;
            break;
        }
        case Text: {
            // A source without a text gives the empty text.
            const char* text = nullptr;
            source->GetString(0, &text);
            SetString(text);
            // Clears the array bit that SetString set, marking a single text as a scalar.
            SetArray(false);
            break;
        }
        case Complex: {
            KVarArray one;
            one.AllocateComplex(1);
            // If the source fails to write, the element keeps its value-initialised state.
            source->GetComplex(0, one.ComplexAt(0));
            m_value = std::move(one);
            break;
        }
        // Any other type keeps Clear's integer 0 under the copied type bits.
        default: break;
        }
        return;
    }

    m_flags |= kArray;
    KVarArray elements;
    // Example: a real source with count 3 gets three doubles; a complex, text or type-3 source
    // gets an empty array with the array bit set, so Count answers 0 for complex.
    if (GetTypeCode() == Real) {
        elements.AllocateReals(count);
        for (int i = 0; i < count; ++i) source->GetReal(i, elements.RealAt(i));
    } else if (GetTypeCode() == Integer) {
        elements.AllocateInts(count);
        for (int i = 0; i < count; ++i) source->GetInteger(i, elements.IntAt(i));
    }
    m_value = std::move(elements);
}
