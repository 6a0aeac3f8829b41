#pragma once
// The extraction interfaces of a model: whether it can write itself as an
// equivalent netlist, and the writing. IKExtract_ModelEx extends
// IKExtract_Model; a model answers both with one interface part. The
// reserved operations keep the slots of the simulator's table; their
// arguments are the simulator's.
#include "platform/unknown.h"

struct IKNetlistWriter;
struct IKExtractionControl;

struct IKExtract_Model : IUnknown {
    // S_OK when ExtractModel writes the model.
    virtual HRESULT CanExtract() = 0;
    virtual HRESULT ExtractModel(IKNetlistWriter* writer, int level, IKExtractionControl* control) = 0;
    virtual HRESULT GetNumbLevels(int* count) = 0;
    virtual HRESULT GetLevelName(int level, const char** name) = 0;
    virtual HRESULT Reserved1() = 0;
    virtual HRESULT Reserved2(void*, void*, void*, void*) = 0;
    virtual HRESULT Reserved3(void*, void*, void*) = 0;
    virtual HRESULT Reserved4(void*, void*) = 0;
    virtual HRESULT Reserved5(void*, void*, void*) = 0;

protected:
    ~IKExtract_Model() = default;
};
inline constexpr IID IID_IKExtract_Model = MakeGuid("887DDBB2-5426-43C7-B771-827DE455B4A2");

struct IKExtract_ModelEx : IKExtract_Model {
    // writer: the writer's IKNetlistWriter interface; S_OK when ExtractModel writes the model.
    virtual HRESULT CanExtractAgain(IKNetlistWriter* writer) = 0;
    virtual int Reserved6(void*, void*) = 0;

protected:
    ~IKExtract_ModelEx() = default;
};
inline constexpr IID IID_IKExtract_ModelEx = MakeGuid("372589AD-6F3A-4B19-8DED-F09F8F5ADF72");
