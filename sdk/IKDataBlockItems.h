#pragma once
// The entries of a data block that the simulator read (a table file: one
// entry per row), each answering its values by name (a column's keyword).
#include "platform/unknown.h"

struct IKDataBlockItem : IUnknown {
    virtual HRESULT ReservedSlot3() { return E_NOTIMPL; }
    virtual HRESULT ReservedSlot4() { return E_NOTIMPL; }
    virtual HRESULT ReservedSlot5() { return E_NOTIMPL; }
    // Slot 6: the value stored under name; E_FAIL (value left as it is) when
    // the entry has none or name is null.
    virtual HRESULT GetNamedReal(const char* name, double* value) = 0;
    // Slot 7: the same as text, owned by the entry.
    virtual HRESULT GetNamedText(const char* name, const char** text) = 0;

protected:
    ~IKDataBlockItem() = default;
};
// The simulator publishes no identifier for its entries; this one is ours.
inline constexpr IID IID_IKDataBlockItem = MakeGuid("6D3E2A71-5B0C-4F8E-A9D4-3C71E02B95F6");

struct IKDataBlockItemList : IUnknown {
    // Slot 3.
    virtual HRESULT GetCount(int* count) = 0;
    // Slot 4: entry index (from 0), with a reference for the caller.
    virtual HRESULT GetItem(int index, IKDataBlockItem** item) = 0;

protected:
    ~IKDataBlockItemList() = default;
};
inline constexpr IID IID_IKDataBlockItemList = MakeGuid("0E1F491B-F02A-11D3-950D-0080C82E7885");
