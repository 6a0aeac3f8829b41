#pragma once
// Objects through which the simulator lets an element write its synthesized
// (hidden switch) parameters and announce its per-instance node count.
#include "platform/unknown.h"

struct IKSynthParameters : IUnknown {
    // values: one double per row of the element's parameter table.
    virtual HRESULT SynthParameters(double* values, void* context) = 0;

protected:
    ~IKSynthParameters() = default;
};
inline constexpr IID IID_IKSynthParameters = MakeGuid("EE4D05A5-7BED-11D2-9CDA-00A0C982B3B6");
// Identifiers a record routes to its synthesis object, which answers none of them.
inline constexpr IID IID_IKSynthParametersAlt1 = MakeGuid("FD91D0BF-23B3-4BAB-B91D-11FB0FE1D7CD");
inline constexpr IID IID_IKSynthParametersAlt2 = MakeGuid("7587AC21-5F3A-4F5D-802D-BABD3B195223");
inline constexpr IID IID_IKSynthParametersAlt3 = MakeGuid("83B92349-EA3C-4514-A0BD-6EE08B1F7C6C");
inline constexpr IID IID_IKSynthParametersAlt4 = MakeGuid("B6D54A63-F253-4029-BB26-6464926EB667");

// The simulator's object for one placed instance, handed to SetupDynamicModel.
struct IKDynamicModelInstance : IUnknown {
    virtual HRESULT SetNumbNodes(int nodes) = 0;

protected:
    ~IKDynamicModelInstance() = default;
};

struct IKSetupDynamicModel : IUnknown {
    virtual HRESULT SetupDynamicModel(void* context, IKDynamicModelInstance* instance) = 0;
    virtual HRESULT GetDynamicModelData(void* first, void* second, void* third, void** data) = 0;

protected:
    ~IKSetupDynamicModel() = default;
};
inline constexpr IID IID_IKSetupDynamicModel = MakeGuid("1AD9E58C-0FA7-416E-9778-74C196954A02");
