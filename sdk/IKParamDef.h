#pragma once
// The definition of one parameter of an element type, as the simulator reads it.
#include <cstdint>

#include "platform/unknown.h"

struct IKParamDef : IUnknown {
    // Type codes.
    enum Type : int {
        Real = 0,
        Complex = 1,
        Integer = 2,
        String = 3,
        ElementName = 4,
        DataModel = 5,
        InfoString = 6,
        Terminator = 7,
        Enumeration = 8,
        RealVector = 9,
        FileName = 10,
    };
    // Flags that the plug-ins read; the other bits belong to the simulator.
    static constexpr unsigned GlobalTemperature = 0x1;
    static constexpr unsigned ConditionalDefault = 0x20;
    static constexpr unsigned SynthesizedSwitch = 0x420011;
    static constexpr unsigned Binning = 0x800000;
    static constexpr unsigned QuietInfoString = 0x1000000;

    virtual HRESULT GetName(const char16_t** name) = 0;
    virtual HRESULT GetDefault(const char16_t** text) = 0;
    virtual HRESULT GetDescription(const char16_t** text) = 0;
    virtual HRESULT GetUnit(int* unit) = 0;
    virtual HRESULT GetType(int* type) = 0;
    virtual HRESULT GetFlags(unsigned* flags) = 0;
    virtual HRESULT SetFlags(unsigned flags) = 0;
    virtual HRESULT Reserved(void* argument) = 0;
    virtual HRESULT GetNumbEnums(int* count) = 0;
    virtual HRESULT GetEnumValue(int index, std::int32_t* value) = 0;

protected:
    ~IKParamDef() = default;
};
inline constexpr IID IID_IKParamDef = MakeGuid("5B0B39C4-DA25-11D1-9C8A-00A0C982B3B6");
