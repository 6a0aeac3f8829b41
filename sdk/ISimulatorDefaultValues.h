#pragma once
// The default parameter values of a target simulator, found by the
// simulator's name among the factory records of this interface. The object
// handed out by a record is the caller's: its Release frees it.
#include "platform/unknown.h"

class KVarParam;

struct ISimulatorDefaultValues : IUnknown {
    // The default parameters of an element for the target simulator: count
    // values at *params, owned by this object.
    virtual HRESULT GetDefaultParams(const char* elementName, const KVarParam** params, int* count) = 0;

protected:
    ~ISimulatorDefaultValues() = default;
};
// The simulator publishes no identifier for this interface; this one was
// generated for this project.
inline constexpr IID IID_ISimulatorDefaultValues = MakeGuid("6C1F3E52-8B0D-4A7E-9F21-3D5A7B9C0E14");
