#pragma once
// The extractor service of the simulator's math library ("GetExtractorService"
// of "<installation folder>/simulators/ZarMath.dll"). It has no IUnknown part
// and lives as long as the library.
#include "platform/types.h"

struct IKNetExtractor;

struct IKExtractorService {
    // A new extractor of the class number, with one reference for the caller;
    // *extractor stays null (and the answer is a failure) for a class the
    // library does not offer.
    virtual HRESULT CreateExtractor(int classNumber, IKNetExtractor** extractor) = 0;
    // Slots 1 to 5 are not used by the plug-ins; their arguments are the simulator's.
    virtual HRESULT ReservedSlot1(int, int, int, double, int) { return E_NOTIMPL; }
    virtual HRESULT ReservedSlot2(int, int, int, int, int, int) { return E_NOTIMPL; }
    virtual HRESULT ReservedSlot3(int, int, double, int) { return E_NOTIMPL; }
    virtual HRESULT ReservedSlot4(int, double, int) { return E_NOTIMPL; }
    virtual HRESULT ReservedSlot5(int, int, int, int) { return E_NOTIMPL; }

protected:
    ~IKExtractorService() = default;
};

using GetExtractorServiceFn = IKExtractorService* (*)();
