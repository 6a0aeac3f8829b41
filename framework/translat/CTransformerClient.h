#pragma once
// The client a transform object reports to until it is given another: it
// drops every report.
#include "sdk/ITransformClient.h"

class CTransformerClient final : public ITransformClient {
public:
    HRESULT ReportError(const char*) override { return S_OK; }
    HRESULT Reserved1(void*) override { return S_OK; }
};
