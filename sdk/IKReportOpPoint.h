#pragma once
// Operating-point reports of a nonlinear model: while a report runs, the
// model knows it, and it names its branches by an element record's branch
// names, prefixed by the name of the component it stands for.
#include "platform/unknown.h"

struct IKElementRecord;

struct IKReportOpPoint : IUnknown {
    // S_FALSE when the model has no report name (the report is then off).
    virtual HRESULT BeginOpPointReport(int state) = 0;
    virtual HRESULT EndOpPointReport() = 0;
    // A name beginning with "^" marks the top level: branch names go unprefixed.
    virtual HRESULT SetOpPointName(const char* name) = 0;
    // map[b - 1] is the record's branch number of model branch b (the sign is
    // the branch's orientation); a null target or map keeps the old one.
    virtual HRESULT SetOpPointTarget(IKElementRecord* target, const int* map, int mapSize) = 0;
    // branch counts from 1. S_FALSE without a report name. The text stays
    // valid until the model's next call.
    virtual HRESULT GetOpPointBranchName(int branch, const char16_t** name) = 0;

protected:
    ~IKReportOpPoint() = default;
};
inline constexpr IID IID_IKReportOpPoint = MakeGuid("C66C82FD-3F17-4B68-8EE2-CE393EC6B2D6");
