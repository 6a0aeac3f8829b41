#pragma once
// The value of one parameter of an element instance, as the simulator hands
// it to a model: the definition's name, type and unit, and the values, one
// per sweep point where the value is swept.
#include "platform/unknown.h"
#include "sdk/KComplex.h"
#include "sdk/KIndex.h"

struct IKEnumParamData;

struct IKParameterData : IUnknown {
    virtual HRESULT GetUnit(int* unit) = 0;
    virtual HRESULT GetType(int* type) = 0;
    virtual HRESULT GetName(const char16_t** name) = 0;
    // Rows follow the first (frequency) sweep, columns the second sweep.
    virtual HRESULT GetNumRows(int* rows) = 0;
    virtual HRESULT GetNumCols(int* columns) = 0;
    virtual HRESULT GetReal(const KIndex* point, double* value) = 0;
    virtual HRESULT GetComplex(const KIndex* point, KComplex* value) = 0;
    virtual HRESULT GetInteger(const KIndex* point, int* value) = 0;
    // Null when no text was set.
    virtual HRESULT GetString(const char16_t** text) = 0;
    // The nested parameter list of a data-model parameter; no reference taken.
    virtual HRESULT GetDataModel(IKEnumParamData** list) = 0;
    // Non-zero when the value did not change since the owner last asked.
    virtual int IsUnchanged() = 0;
    virtual HRESULT SetString(const char16_t* text) = 0;

protected:
    ~IKParameterData() = default;
};

struct IKParameterDataEx : IKParameterData {
    virtual HRESULT GetOwnerCode(int* code) = 0;
    virtual int IsOwnerClear() = 0;
    virtual HRESULT Reserved(void* first, void* second) = 0;
    // The definition's flags (IKParamDef).
    virtual HRESULT GetFlags(unsigned* flags) = 0;
    virtual HRESULT GetState(int* state) = 0;

protected:
    ~IKParameterDataEx() = default;
};

inline constexpr IID IID_IKParameterData = MakeGuid("5B0B39C8-DA25-11D1-9C8A-00A0C982B3B6");
inline constexpr IID IID_IKParameterDataEx = MakeGuid("6FCC5081-31E1-4ECA-AF75-0C7F67175914");
