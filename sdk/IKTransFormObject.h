#pragma once
// A transform object: translates netlist items of the element names it is
// registered under with an item transformer. Transform objects are not
// reference-counted; whoever registers one keeps it alive.
#include "platform/types.h"

struct IKNetlistItem;
struct IKNetlistContext;
struct ITransformClient;

struct IKTransFormObject {
    // TransformEx without a parent, with the context's client.
    virtual HRESULT Transform(IKNetlistItem* source, IKNetlistItem** result, IKNetlistContext* context) = 0;
    // The message of the last failure; S_FALSE (out untouched) when there is none.
    virtual HRESULT GetErrorText(const char** text) = 0;
    // *result: a new item that the caller owns (one reference), or null.
    // extra is the simulator's and passed on unchanged; simulator names the
    // target simulator (null: the one of an earlier call).
    virtual HRESULT TransformEx(IKNetlistItem* source, IKNetlistItem** result, IKNetlistItem* parent, int extra,
                                IKNetlistContext* context, ITransformClient* client, const char* simulator) = 0;

protected:
    // The deleting destructor's slot.
    virtual ~IKTransFormObject() = default;
};
