#pragma once
// The simulator's own parameter value of a placed element: the definition
// row (one reference held) and the value, one per frequency point where the
// user sweeps it. Numbers are read in any numeric type (an integer read
// rounds to the nearest integer, a complex read of a real gives a zero
// imaginary part); texts only as texts.
#include <string>
#include <variant>
#include <vector>

#include "sdk/IKParamDef.h"
#include "sdk/IKParameterData.h"

namespace zar::host {

// Numbers of a numeric row (real, real vector, integer, enumeration), complex
// values, or a text; the numeric forms hold one value or one per row.
using ParameterValue = std::variant<std::vector<double>, std::vector<KComplex>, std::u16string>;

class HostParameter final : public IKParameterDataEx {
public:
    // definition: not null; a reference is held for the object's life.
    HostParameter(IKParamDef* definition, ParameterValue value);
    HostParameter(const HostParameter&) = delete;
    HostParameter& operator=(const HostParameter&) = delete;
    ~HostParameter();

    HRESULT QueryInterface(REFIID iid, void** ppvObject) override;
    // Owned by its parameter list.
    ULONG AddRef() override { return StaticAddRef(); }
    ULONG Release() override { return StaticRelease(); }
    HRESULT GetUnit(int* unit) override;
    HRESULT GetType(int* type) override;
    HRESULT GetName(const char16_t** name) override;
    HRESULT GetNumRows(int* rows) override;
    HRESULT GetNumCols(int* columns) override;
    HRESULT GetReal(const KIndex* point, double* value) override;
    HRESULT GetComplex(const KIndex* point, KComplex* value) override;
    HRESULT GetInteger(const KIndex* point, int* value) override;
    HRESULT GetString(const char16_t** text) override;
    HRESULT GetDataModel(IKEnumParamData** list) override;
    int IsUnchanged() override { return 0; }
    HRESULT SetString(const char16_t* text) override;
    HRESULT GetOwnerCode(int*) override { return E_NOTIMPL; }
    int IsOwnerClear() override { return 0; }
    HRESULT Reserved(void*, void*) override { return E_NOTIMPL; }
    HRESULT GetFlags(unsigned* flags) override;
    HRESULT GetState(int* state) override;

    const ParameterValue& Value() const { return m_value; }
    // A value the simulator writes itself (a synthesized switch).
    void SetValue(ParameterValue value) { m_value = std::move(value); }

private:
    // The number at a sweep point: a single value answers every point.
    template <class T>
    const T* At(const KIndex* point) const;

    IKParamDef* m_definition;
    ParameterValue m_value;
};

}  // namespace zar::host
