#pragma once
// The simulator's element object of a placed instance, handed to a model's
// Initialize, and the optional interfaces a model asks it for.
#include "platform/unknown.h"

struct IKElectModInterface : IUnknown {
    virtual HRESULT GetName(const char16_t** name) = 0;
    virtual HRESULT Warning(const char16_t* text) = 0;
    virtual HRESULT Error(const char16_t* text, bool fatal) = 0;
    // S_OK when the instance's data changed since the last sweep set-up.
    virtual HRESULT IsDirty() = 0;
    // Two operations of the simulator's own, each with one argument; a host
    // element that stands in for another passes them on. Elements that serve
    // neither keep these answers. The first writes a double through its
    // argument (this host: the simulation temperature in kelvin), which a
    // model reads as its host value; models do not call the second.
    virtual HRESULT ForwardA(void* /*argument*/) { return E_NOTIMPL; }
    virtual HRESULT ForwardB(void* /*argument*/) { return E_NOTIMPL; }
    // S_OK when the model may keep per-point results across sweep set-ups.
    virtual HRESULT ShouldCache() = 0;
    // A notification of one of the types 0 to 2, with two arguments whose
    // meaning is the simulator's.
    virtual HRESULT Notify(int /*type*/, void* /*first*/, void* /*second*/) { return E_NOTIMPL; }

protected:
    ~IKElectModInterface() = default;
};
// No identifier is published for the element object; this one is ours.
inline constexpr IID IID_IKElectModInterface = MakeGuid("6A0D3F91-2C47-4B8E-8E15-D3A7B90C41F2");

// Messages of a model: kind 0 error, 1 warning, 2 the translated models' warning texts.
struct IKElementMessages : IUnknown {
    virtual HRESULT Send(int kind, unsigned code, const char16_t* text) = 0;

protected:
    ~IKElementMessages() = default;
};
inline constexpr IID IID_IKElementMessages = MakeGuid("4ED61460-74B5-46BA-88BA-C7E91D7A6645");

// Named integers of the instance ("ModVersion", "AliasFlags").
struct IKElementAttributes : IUnknown {
    virtual HRESULT GetInteger(const char* name, int* value) = 0;
    virtual HRESULT SetInteger(const char* name, int value) = 0;

protected:
    ~IKElementAttributes() = default;
};
inline constexpr IID IID_IKElementAttributes = MakeGuid("76D9A35C-F618-40C9-A644-34DB76104C56");

// Simulator settings a model reads.
struct IKSimulatorSettings : IUnknown {
    // The small-value floor of the simulator.
    virtual HRESULT GetMinValue(double* value) = 0;
    // The simulation temperature in kelvin.
    virtual HRESULT GetTemperature(double* kelvin) = 0;

protected:
    ~IKSimulatorSettings() = default;
};
inline constexpr IID IID_IKSimulatorSettings = MakeGuid("0771821B-F207-4588-9541-51FEE9F68D2D");

// Two extensions of the element object, offered by the host; the framework
// only hands them to the model. The first gives the instance's extra
// attributes as texts, the second the instance's position in the design.
struct IKElementExtension : IUnknown {
    // The text stored under name, or null.
    virtual HRESULT GetText(const char* name, const char** text) = 0;

protected:
    ~IKElementExtension() = default;
};
inline constexpr IID IID_IKElementExtension = MakeGuid("EE4D04FF-7BED-11D2-9CDA-00A0C982B3B6");

struct IKElementExtension2 : IUnknown {
    // The hierarchical path of the instance, "top.sub.name".
    virtual HRESULT GetPath(const char** path) = 0;

protected:
    ~IKElementExtension2() = default;
};
inline constexpr IID IID_IKElementExtension2 = MakeGuid("F87C5F3E-093C-485A-B12F-A7A4C3CBA3BD");
