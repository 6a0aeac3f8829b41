#pragma once
// The netlist code's own netlist item: the data of one netlist line, handed
// to the simulator through IKNetlistItem. Created with one reference, which
// its creator (a builder) holds.
#include <string>
#include <vector>

#include "sdk/IKNetlistItem.h"
#include "translat/CFakeComImpl.h"
#include "translat/KNetlistNode.h"
#include "translat/KVarParam.h"

class KNetlistItemData : public CFakeComImpl<KNetlistItemData, IKNetlistItem> {
public:
    // Bit 9 of attribute word 2: GetKindFlags answers (see GetFlags).
    static constexpr int kHasKindFlags = 0x200;

    explicit KNetlistItemData(int kindFlags) : m_kindFlags(kindFlags) {}

    HRESULT GetName(const char** name) override;
    HRESULT GetType(const char** type) override;
    HRESULT GetFlags(int* flags) override;
    HRESULT GetNodeCount(int* count) override;
    HRESULT GetNodeNumber(int node, int* number) override;
    HRESULT GetNodeName(int node, const char** name) override;
    HRESULT GetNodeExtra(int node, int selector, int* extra) override;
    HRESULT GetNodeKind(int node, int* kind) override;
    HRESULT GetParamCount(int* count) override;
    HRESULT GetParam(int index, IKNetlistParam** param) override;
    HRESULT GetSubItemCount(int* count) override;
    HRESULT GetSubItem(int index, IKNetlistItem** item) override;
    HRESULT Reserved15() override { return E_NOTIMPL; }
    HRESULT GetVersion(int* version) override;
    HRESULT GetKindFlags(int* flags) override;
    HRESULT GetIntAttribute1(int* value) override;
    HRESULT GetIntAttribute2(int* value) override;
    HRESULT GetSpan(int* first, int* second, int* third) override;
    // This item has no attachment: out null, E_NOTIMPL.
    HRESULT GetAttachment(IUnknown** attachment) override;

    // A null text empties the field.
    void SetName(const char* name) { m_name = name ? name : ""; }
    void SetType(const char* type) { m_type = type ? type : ""; }
    const std::string& Name() const { return m_name; }
    void SetKindFlags(int flags) { m_kindFlags = flags; }
    int NodeCount() const { return static_cast<int>(m_nodes.size()); }
    // Added nodes are numbered node 0. A count of 10000 or more is reported
    // and still set; a negative one throws std::length_error, one too large
    // for the address range KAllocationTooLarge.
    void SetNodeCount(int count);
    // Outside the nodes: reported, E_INVALIDARG, nothing read or stored.
    HRESULT GetNodeRecord(int position, KNetlistNode& node) const;
    HRESULT SetNode(int position, const KNetlistNode& node);
    // Appends a copy; answers the new parameter count.
    int AddParam(const KVarParam& param);
    int AddParam(const char* name, const KVarData& value);
    std::vector<KVarParam>& Params() { return m_params; }
    // Appends item (null too) and takes a reference on it.
    void AddSubItem(IKNetlistItem* item);

protected:
    ~KNetlistItemData() override;
    friend class CFakeComImpl<KNetlistItemData, IKNetlistItem>;

private:
    // Reports an out-of-range node position; true when it is in range.
    bool CheckNode(int node, const char* expression, int line) const;

    std::vector<KNetlistNode> m_nodes;
    std::vector<KVarParam> m_params;
    std::vector<IKNetlistItem*> m_subItems;
    std::string m_type;
    std::string m_name;
    int m_kindFlags;
    int m_attribute1 = 0;
    int m_attribute2 = kHasKindFlags;
};

// An item copied from one of the simulator's: it also hands out the
// interface object attached to that item, which it holds without a reference
// (valid while the simulator's item lives).
class KNetlistItemEx final : public KNetlistItemData {
public:
    KNetlistItemEx() : KNetlistItemData(0) {}

    // The attachment with a new reference; E_FAIL for a null out pointer or
    // when there is none.
    HRESULT GetAttachment(IUnknown** attachment) override;
    void SetAttachment(IUnknown* attachment) { m_attachment = attachment; }

private:
    ~KNetlistItemEx() override = default;

    IUnknown* m_attachment = nullptr;
};

// The assertion report of the netlist items: expression, the items' source
// file, line and kind "CF"; true when ok.
bool CheckNetlistItem(bool ok, const char* expression, int line);
