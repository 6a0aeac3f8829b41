#pragma once
// One netlist item as the simulator and the netlist code exchange it: the
// data of one netlist line (name, type, nodes, named parameters, sub-items).
// Texts are narrow. Node and parameter positions count from 0; pointers that
// the getters hand out stay valid while the item lives unchanged.
#include "platform/unknown.h"

struct IKNetlistParam;

struct IKNetlistItem : IUnknown {
    virtual HRESULT GetName(const char** name) = 0;
    virtual HRESULT GetType(const char** type) = 0;
    // Bits 0-7 the low byte of the kind flags, 8-15 and 16-31 the item's two
    // attribute words; bit 9 set says that GetKindFlags answers.
    virtual HRESULT GetFlags(int* flags) = 0;
    virtual HRESULT GetNodeCount(int* count) = 0;
    // A numbered node's number (S_OK), else -1 and S_FALSE.
    virtual HRESULT GetNodeNumber(int node, int* number) = 0;
    // A named node's name (S_OK), else null and S_FALSE.
    virtual HRESULT GetNodeName(int node, const char** name) = 0;
    // selector 1: the node's extra integer; any other selector: S_FALSE.
    virtual HRESULT GetNodeExtra(int node, int selector, int* extra) = 0;
    // 1 numbered, 2 named.
    virtual HRESULT GetNodeKind(int node, int* kind) = 0;
    virtual HRESULT GetParamCount(int* count) = 0;
    // The parameter without a reference (the item owns it).
    virtual HRESULT GetParam(int index, IKNetlistParam** param) = 0;
    virtual HRESULT GetSubItemCount(int* count) = 0;
    // The sub-item with a new reference.
    virtual HRESULT GetSubItem(int index, IKNetlistItem** item) = 0;
    virtual HRESULT Reserved15() = 0;
    virtual HRESULT GetVersion(int* version) = 0;
    virtual HRESULT GetKindFlags(int* flags) = 0;
    virtual HRESULT GetIntAttribute1(int* value) = 0;
    virtual HRESULT GetIntAttribute2(int* value) = 0;
    virtual HRESULT GetSpan(int* first, int* second, int* third) = 0;
    // An interface object attached to the item, with a new reference.
    virtual HRESULT GetAttachment(IUnknown** attachment) = 0;

protected:
    // The deleting destructor's slot; items are released, never deleted by
    // their users.
    virtual ~IKNetlistItem() = default;
};
