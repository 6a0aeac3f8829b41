#pragma once
// The netlist writer's alias service: extraction information for an element,
// telling whether it is to be written under another name. It has no IUnknown
// part and belongs to the writer that hands it out. The simulator publishes
// neither a name nor an identifier for it; slots 0 and 1 are not used.
#include "platform/types.h"

struct IKElementAlias;
struct IKExtractorInfo;

struct IKAliasService {
    virtual HRESULT ReservedSlot0() { return E_NOTIMPL; }
    virtual HRESULT ReservedSlot1() { return E_NOTIMPL; }
    // *info: the element's information (owned by the service), or null with
    // S_FALSE when the element has none.
    virtual HRESULT GetAliasInfo(IKElementAlias* element, IKExtractorInfo** info) = 0;

protected:
    ~IKAliasService() = default;
};
