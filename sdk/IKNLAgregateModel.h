#pragma once
// A nonlinear aggregate model: it has no evaluation entry of its own; the
// simulator reaches its components (nested aggregates included) and
// evaluates their models. Each version extends the one before by one
// operation; one object answers every identifier with the same table.
#include "platform/unknown.h"

struct IKModelComponent;
struct IKEnumParamData;

struct IKNLAgregateModel : IUnknown {
    // The aggregate's own branches and those of every component.
    virtual HRESULT GetNumbBranches(int* count) = 0;
    // The leaves of the tree of nested nonlinear aggregates in depth-first
    // order; a null input starts the walk; S_FALSE (and null) after the last.
    virtual HRESULT GetNextComponentDeep(IKModelComponent** component) = 0;
    // The aggregate's own components, as IKAgregateModel's.
    virtual HRESULT GetNextComponent(IKModelComponent** component) = 0;

protected:
    ~IKNLAgregateModel() = default;
};

struct IKNLAgregateModelEx : IKNLAgregateModel {
    // Called before the topology is set up; the argument is the simulator's.
    virtual HRESULT PreSetup(int stage) = 0;

protected:
    ~IKNLAgregateModelEx() = default;
};

struct IKNLAgregateModelEx2 : IKNLAgregateModelEx {
    virtual HRESULT GetFactorInt(int* factor) = 0;

protected:
    ~IKNLAgregateModelEx2() = default;
};

struct IKNLAgregateModelEx3 : IKNLAgregateModelEx2 {
    // Gives an element with a per-instance node count its nodes.
    virtual HRESULT SetupTopology(int numbNodes, IKEnumParamData* params) = 0;

protected:
    ~IKNLAgregateModelEx3() = default;
};

struct IKNLAgregateModelEx4 : IKNLAgregateModelEx3 {
    // Sets the aggregate up from the instance's parameter values, nested
    // aggregates and their numbering included, before it is initialised.
    virtual HRESULT SetupFromHost(IKEnumParamData* params) = 0;

protected:
    ~IKNLAgregateModelEx4() = default;
};

struct IKNLAgregateModelEx5 : IKNLAgregateModelEx4 {
    virtual HRESULT GetFactor(double* factor) = 0;

protected:
    ~IKNLAgregateModelEx5() = default;
};

inline constexpr IID IID_IKNLAgregateModel = MakeGuid("74EF2379-EF88-11D1-9CA1-00A0C982B3B6");
inline constexpr IID IID_IKNLAgregateModelEx = MakeGuid("FA6F683D-2C55-4431-855C-74423B4AA8EB");
inline constexpr IID IID_IKNLAgregateModelEx2 = MakeGuid("06FB5362-E1D2-4589-A742-2392576D1FE1");
inline constexpr IID IID_IKNLAgregateModelEx3 = MakeGuid("2CB8B699-A317-4C0A-BEBE-1CDBA12FD77E");
inline constexpr IID IID_IKNLAgregateModelEx4 = MakeGuid("60F5EC9F-C594-465A-8633-98DAC74D33E8");
inline constexpr IID IID_IKNLAgregateModelEx5 = MakeGuid("D62085DB-3940-47A5-AF3C-1EF543B177DE");
