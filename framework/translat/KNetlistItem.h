#pragma once
// The builder through which the netlist code copies, edits and merges
// netlist items. It holds one reference on the item it builds, and keeps a
// name index of the item's parameters: a sorted multimap from name
// (byte-wise, case-sensitive) to position, with m_iterVec holding the index
// entry of each position.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "translat/KNetlistItemData.h"

class KNetlistItem {
public:
    // What CopyFrom copies, and how CopyParams changes names and values.
    enum CopyFlags : int {
        CopyNameAndType = 0x2,
        CopyNodes = 0x4,
        CopyParameters = 0x8,
        CopySubItems = 0x20,
        CopyAll = CopyNameAndType | CopyNodes | CopyParameters | CopySubItems,  // 46
        UpperCaseTextValues = 0x40,
        UpperCaseNames = 0x80,
        LowerCaseNames = 0x100,
    };
    // Parameter flags of an addition that is asked to be marked.
    static constexpr int kMarkedParam = 0x800;

    // A new KNetlistItemEx (kind flags 0) holding source's attachment, with
    // what flags select of source copied.
    KNetlistItem(IKNetlistItem* source, int flags);
    // A new KNetlistItemData (kind flags 0) with what flags select of the
    // source builder's item copied.
    KNetlistItem(const KNetlistItem& source, int flags);
    ~KNetlistItem() { Reset(); }
    KNetlistItem(const KNetlistItem&) = delete;
    KNetlistItem& operator=(const KNetlistItem&) = delete;

    // Copies into the item; see CopyFlags. Errors of the copy (exhausted
    // memory, a bad node count) propagate.
    void CopyFrom(IKNetlistItem* source, int flags);
    // Appends source's parameters (none skipped for equal names); answers
    // how many were added.
    int CopyParams(IKNetlistItem* source, int flags);

    // A value with the invalid bit is not added (0); otherwise the new
    // parameter count. mark sets the parameter's flags to kMarkedParam.
    int AddParam(const KVarParam& param);
    int AddParam(const char* name, const KVarData& value, bool mark = false);
    // The position of the parameter of that name, or -1: the one found or
    // added last while it stays remembered, else the earliest of the name.
    int FindParamIndex(const char* name);
    // That parameter's value, or the shared invalid value.
    const KVarData& FindParamValue(const char* name);
    // Removes that parameter (the last parameter takes its position) and
    // answers its value, or a copy of the invalid value.
    KVarData RemoveParam(const char* name);
    // Exchanges two parameters (out-of-range positions are reported, and
    // then nothing is exchanged).
    void SwapParams(int zb_index1, int zb_index2);

    const char* GetName() const { return m_netlistData->Name().c_str(); }
    void SetName(const char* name) { m_netlistData->SetName(name); }
    void SetType(const char* type) { m_netlistData->SetType(type); }
    void SetKindFlags(int flags) { m_netlistData->SetKindFlags(flags); }
    int GetNodeCount() const { return m_netlistData->NodeCount(); }
    int GetParamCount() const { return static_cast<int>(m_netlistData->Params().size()); }
    HRESULT GetNode(int position, KNetlistNode& node) const { return m_netlistData->GetNodeRecord(position, node); }
    HRESULT SetNode(int position, const KNetlistNode& node) { return m_netlistData->SetNode(position, node); }
    // The child's item becomes a sub-item; the builder keeps the child.
    void AddChild(std::unique_ptr<KNetlistItem> child);

    // The item being built; the builder's reference stays with the builder.
    KNetlistItemData* Item() const { return m_netlistData; }

private:
    using NameIndex = std::multimap<std::string, int>;

    explicit KNetlistItem(KNetlistItemData* item) : m_netlistData(item) {}
    void Reset();

    KNetlistItemData* m_netlistData;
    NameIndex m_nameIndex;
    std::optional<NameIndex::iterator> m_remembered;
    std::vector<NameIndex::iterator> m_iterVec;
    std::vector<std::unique_ptr<KNetlistItem>> m_children;
};

// The kind flags of an item: its GetKindFlags when bit 9 of its GetFlags says
// that it has them, else the low byte of GetFlags.
int GetItemKindFlags(IKNetlistItem* item);

// A new item (one reference, the caller's) with source's type, nodes,
// parameters and sub-items, then parent's parameters, and parent's name.
// E_OUTOFMEMORY when no builder can be had; E_POINTER for a null argument.
HRESULT MergeItems(IKNetlistItem* source, IKNetlistItem* parent, IKNetlistItem** merged);
