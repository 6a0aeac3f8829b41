#pragma once
// The main interface of every model object.
#include "platform/unknown.h"
#include "sdk/KComplex.h"
#include "sdk/KIndex.h"

struct IKSweep;
struct IKEnumParamData;
struct IKElectModInterface;

struct IKElectModel : IUnknown {
    virtual int IsActive() = 0;
    virtual int HasNoiseModel() = 0;
    virtual int IsNullModel() = 0;
    virtual HRESULT Initialize(IKSweep* sweep, IKEnumParamData* params, IKElectModInterface* element) = 0;
    // rows: a one-based table of one-based rows, [1..size][1..size], owned by the model.
    virtual HRESULT GetYMatrix(const KIndex* point, KComplex*** rows, int* size) = 0;
    virtual HRESULT GetNCorMatrix(const KIndex* point, KComplex*** rows, int* size) = 0;

protected:
    ~IKElectModel() = default;
};
inline constexpr IID IID_IKElectModel = MakeGuid("5B0B39C5-DA25-11D1-9C8A-00A0C982B3B6");
