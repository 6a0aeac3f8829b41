#pragma once
// The control object of an extraction: the simulator passes it to a model's
// ExtractModel, and the netlist code's item transformers derive from it. Its
// first slot answers extraction information by element name. It has no
// IUnknown part, so a holder can neither add nor release references.
#include "platform/types.h"

struct IKExtractorInfo;

struct IKExtractionControl {
    // *info: the information for the element name (never owned by the caller).
    virtual HRESULT GetExtractorInfo(const char* name, IKExtractorInfo** info) = 0;

protected:
    ~IKExtractionControl() = default;
};
