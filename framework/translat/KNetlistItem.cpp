/*
 * Implements the builder. Each constructor creates a fresh item and calls CopyFrom, which copies
 * the kind flags and then the parts the flags select, and builds one child builder for each
 * sub-item. Every parameter is added to the item's vector and to the name index together.
 * m_iterVec[i] holds the index entry for position i, so SwapParams and RemoveParam can update both
 * sides at once. m_remembered caches the entry found or added last so repeated lookups are quick,
 * and every operation that could make it stale resets it.
 */
#include "translat/KNetlistItem.h"

#include <cstring>
#include <new>
#include <string_view>

#include "platform/shell.h"
#include "sdk/IKNetlistParam.h"
#include "translat/KInvalidVarData.h"

namespace {

// Values passed to CheckNetlistItem so that each failed check can be told apart in its report.
constexpr int kLineCopyFrom = 970;
constexpr int kLineSwapParams1 = 1106;
constexpr int kLineSwapParams2 = 1107;
constexpr int kLineSwapIters1 = 1113;
constexpr int kLineSwapIters2 = 1114;
constexpr int kLineRemoveIndex = 1129;
constexpr int kLineRemoveLast = 1134;

// A copy of text (null: empty) with its letters changed by convert.
std::string ChangedCase(const char* text, char* (*convert)(char*)) {
    // convert changes the copy's own writable buffer in place, so the caller's text is never
    // touched.
    std::string copy = text ? text : "";
    convert(copy.data());
    return copy;
}

// Releases the reference that an out argument handed over.
struct ReleaseOnExit {
    IUnknown* object;
    ~ReleaseOnExit() {
        if (object) object->Release();
    }
};

}  // namespace

KNetlistItem::KNetlistItem(IKNetlistItem* source, int flags) : KNetlistItem(new KNetlistItemEx) {
    IUnknown* attachment = nullptr;
    // Only a successful call with a non-null result is kept; otherwise attachment is cleared so
    // ReleaseOnExit releases nothing.
    if (source && SUCCEEDED(source->GetAttachment(&attachment)) && attachment) {
        static_cast<KNetlistItemEx*>(m_netlistData)->SetAttachment(attachment);
    } else {
        attachment = nullptr;
    }
    // The item keeps the pointer without a reference of its own.
    ReleaseOnExit release{attachment};
    CopyFrom(source, flags);
}

// The source builder's item is read through its IKNetlistItem interface, like any simulator item.
KNetlistItem::KNetlistItem(const KNetlistItem& source, int flags) : KNetlistItem(new KNetlistItemData(0)) {
    CopyFrom(source.m_netlistData, flags);
}

void KNetlistItem::Reset() {
    // The index structures go before the item's reference is released; the children's own
    // references are released when m_children is cleared.
    m_nameIndex.clear();
    m_iterVec.clear();
    m_remembered.reset();
    if (m_netlistData) m_netlistData->Release();
    m_netlistData = nullptr;
    m_children.clear();
}

void KNetlistItem::CopyFrom(IKNetlistItem* source, int flags) {
    // A missing item is reported; a null source is silently ignored. The kind flags are copied
    // whatever flags asks for.
    if (!CheckNetlistItem(m_netlistData != nullptr, "m_netlistData", kLineCopyFrom) || !source) return;
    m_netlistData->SetKindFlags(GetItemKindFlags(source));
    if (flags & CopyNameAndType) {
        const char* name = nullptr;
        const char* type = nullptr;
        source->GetName(&name);
        source->GetType(&type);
        m_netlistData->SetName(name);
        m_netlistData->SetType(type);
    }
    if (flags & CopyNodes) {
        int count = 0;
        source->GetNodeCount(&count);
        m_netlistData->SetNodeCount(count);
        for (int i = 0; i < count; ++i) {
            int kind = 0;
            source->GetNodeKind(i, &kind);
            // Nodes of any other kind keep the value that SetNodeCount gave them.
            if (kind == KNetlistNode::Numbered) {
                int number = 0;
                source->GetNodeNumber(i, &number);
                KNetlistNode node(number);
                node.SetExtra(i);  // the position, whatever the source's extra value
                m_netlistData->SetNode(i, node);
            } else if (kind == KNetlistNode::Named) {
                const char* name = nullptr;
                source->GetNodeName(i, &name);
                m_netlistData->SetNode(i, KNetlistNode(name));
            }
        }
    }
    if (flags & CopyParameters) CopyParams(source, flags);
    if (flags & CopySubItems) {
        int count = 0;
        source->GetSubItemCount(&count);
        for (int i = 0; i < count; ++i) {
            IKNetlistItem* subItem = nullptr;
            // A failed or null sub-item is skipped, so the copy can have fewer sub-items than the
            // source.
            if (FAILED(source->GetSubItem(i, &subItem)) || !subItem) continue;
            ReleaseOnExit release{subItem};
            // Sub-items are always copied in full with CopyAll, whatever flags says, and each
            // child item also takes the sub-item's attachment.
            AddChild(std::make_unique<KNetlistItem>(subItem, CopyAll));
        }
    }
    // CopyParams leaves the last added entry remembered; it is dropped here.
    m_remembered.reset();
}

int KNetlistItem::CopyParams(IKNetlistItem* source, int flags) {
    if (!source) return 0;
    int count = 0;
    source->GetParamCount(&count);
    int added = 0;
    for (int i = 0; i < count; ++i) {
        IKNetlistParam* param = nullptr;
        if (FAILED(source->GetParam(i, &param)) || !param) continue;
        const char* sourceName = nullptr;
        param->GetName(&sourceName);
        std::string name;
        // When both case bits are set they cancel and the name is kept as it is. For example, with
        // flags 0x180 "Rload" stays "Rload", and with 0x80 it becomes "RLOAD".
        if ((flags & (UpperCaseNames | LowerCaseNames)) == (UpperCaseNames | LowerCaseNames))
            name = sourceName ? sourceName : "";
        else if (flags & UpperCaseNames)
            name = ChangedCase(sourceName, CharUpperA);
        else if (flags & LowerCaseNames)
            name = ChangedCase(sourceName, CharLowerA);
        else
            name = sourceName ? sourceName : "";

        int type = 0;
        param->GetType(&type);
        KVarData value;
        // Only text values are upper-cased, and only when UpperCaseTextValues is set; every other
        // value is copied through SetFromNetlistParam.
        if ((flags & UpperCaseTextValues) && type == KVarData::Text) {
            const char* text = nullptr;
            param->GetString(i, &text);
            value.SetString(ChangedCase(text, CharUpperA).c_str());
        } else {
            value.SetFromNetlistParam(param);
        }

        KVarParam copy(name.c_str(), value);
        // This starting value stays if GetAttributes does not write one.
        int attributes = 0x10000;
        int paramFlags = 0;
        param->GetAttributes(&attributes);
        param->GetFlags(&paramFlags);
        copy.SetAttributes(attributes);
        copy.SetFlags(paramFlags);
        KVarParamAttachment* attachment = nullptr;
        // The attachment is copied only when GetAttachment succeeds.
        if (SUCCEEDED(param->GetAttachment(&attachment))) copy.SetAttachment(attachment);
        // A value with the invalid bit makes AddParam answer 0, so it is not counted.
        if (AddParam(copy) > 0) ++added;
    }
    return added;
}

int KNetlistItem::AddParam(const KVarParam& param) {
    if (param.Value().GetFlags() & KVarData::kInvalid) return 0;
    // The new parameter's position is the count before it is added.
    const int position = GetParamCount();
    // Reserving first means the push_back after the item's append cannot throw. If the item's
    // AddParam throws, the index entry is erased, so the index, m_iterVec and the item's
    // parameters stay in step.
    m_iterVec.reserve(m_iterVec.size() + 1);
    // A multimap places a new entry after existing equal names, so lower_bound in FindParamIndex
    // still finds the earliest one.
    const NameIndex::iterator entry = m_nameIndex.emplace(param.Name(), position);
    try {
        m_netlistData->AddParam(param);
    } catch (...) {
        m_nameIndex.erase(entry);
        throw;
    }
    m_iterVec.push_back(entry);
    // Remembering the new entry makes an immediate lookup of the same name answer this newest
    // position, not the earliest.
    m_remembered = entry;
    return GetParamCount();
}

int KNetlistItem::AddParam(const char* name, const KVarData& value, bool mark) {
    KVarParam param(name, value);
    // mark replaces the flags outright with kMarkedParam.
    if (mark) param.SetFlags(kMarkedParam);
    return AddParam(param);
}

int KNetlistItem::FindParamIndex(const char* name) {
    // A null name is searched for as the empty name.
    const std::string_view wanted = name ? name : "";
    if (m_remembered && (*m_remembered)->first == wanted) return (*m_remembered)->second;
    const NameIndex::iterator found = m_nameIndex.lower_bound(std::string(wanted));
    if (found == m_nameIndex.end() || found->first != wanted) {
        // A miss also clears the cache, so the next lookup starts from the index.
        m_remembered.reset();
        return -1;
    }
    m_remembered = found;
    return found->second;
}

const KVarData& KNetlistItem::FindParamValue(const char* name) {
    const int index = FindParamIndex(name);
    if (index < 0) return KInvalidVarData::Shared();
    return m_netlistData->Params()[static_cast<std::size_t>(index)].Value();
}

KVarData KNetlistItem::RemoveParam(const char* name) {
    const int index = FindParamIndex(name);
    std::vector<KVarParam>& params = m_netlistData->Params();
    if (index < 0 ||
        !CheckNetlistItem(index < static_cast<int>(params.size()), "index < static_cast<int>(params.size())",
                          kLineRemoveIndex))
        return KInvalidVarData::Shared();
    // The value is copied before the swap moves it.
    KVarData removed = params[static_cast<std::size_t>(index)].Value();
    const int last_index = static_cast<int>(params.size()) - 1;
    // Example: with parameters [a, b, c], removing "a" at 0 gives last_index 2, and the swap makes
    // [c, b, a] with c's entry now at 0. pop_back then drops a, and its index entry, now held in
    // m_iterVec[2], is erased. Removing the last parameter makes the swap a no-op.
    SwapParams(last_index, index);
    if (!CheckNetlistItem(last_index >= 0 && last_index < static_cast<int>(m_iterVec.size()),
                          "last_index>=0 && last_index<static_cast<int>(m_iterVec.size())", kLineRemoveLast))
        return KInvalidVarData::Shared();
    params.pop_back();
    m_nameIndex.erase(m_iterVec[static_cast<std::size_t>(last_index)]);
    m_iterVec.pop_back();
    // The remembered entry may have been the erased one.
    m_remembered.reset();
    return removed;
}

void KNetlistItem::SwapParams(int zb_index1, int zb_index2) {
    std::vector<KVarParam>& params = m_netlistData->Params();
    const int cParams = static_cast<int>(params.size());
    const int cParamIters = static_cast<int>(m_iterVec.size());
    // Every check is reported before anything is exchanged.
    bool ok = CheckNetlistItem(zb_index1 >= 0 && zb_index1 < cParams, "zb_index1>=0 && zb_index1<cParams",
                               kLineSwapParams1);
    ok &= CheckNetlistItem(zb_index2 >= 0 && zb_index2 < cParams, "zb_index2>=0 && zb_index2<cParams",
                           kLineSwapParams2);
    ok &= CheckNetlistItem(zb_index1 < cParamIters, "zb_index1<cParamIters", kLineSwapIters1);
    ok &= CheckNetlistItem(zb_index2 < cParamIters, "zb_index2<cParamIters", kLineSwapIters2);
    // Positions outside m_iterVec are refused as well, because its entries are swapped together
    // with the parameters.
    if (!ok || zb_index1 == zb_index2) return;
    const auto a = static_cast<std::size_t>(zb_index1);
    const auto b = static_cast<std::size_t>(zb_index2);
    KVarParam held(params[a]);
    params[a] = params[b];
    params[b] = held;
    // The index entries move with their parameters, and each entry's position is rewritten so that
    // names map to the new positions.
    std::swap(m_iterVec[a], m_iterVec[b]);
    m_iterVec[a]->second = zb_index1;
    m_iterVec[b]->second = zb_index2;
}

void KNetlistItem::AddChild(std::unique_ptr<KNetlistItem> child) {
    if (!child) return;
    // Reserving first means push_back cannot throw after the item has taken its reference on the
    // child's item.
    m_children.reserve(m_children.size() + 1);
    m_netlistData->AddSubItem(child->Item());
    m_children.push_back(std::move(child));
}

int GetItemKindFlags(IKNetlistItem* item) {
    int flags = 0;
    item->GetFlags(&flags);
    // Example: flags 0x213 has bit 9 set, so GetKindFlags answers; flags 0x13 lacks it and answers
    // 0x13.
    if (!(flags & KNetlistItemData::kHasKindFlags)) return flags & 0xFF;
    int kindFlags = 0;
    item->GetKindFlags(&kindFlags);
    return kindFlags;
}

HRESULT MergeItems(IKNetlistItem* source, IKNetlistItem* parent, IKNetlistItem** merged) {
    if (!source || !parent || !merged) return E_POINTER;
    std::unique_ptr<KNetlistItem> builder(new (std::nothrow) KNetlistItem(source, KNetlistItem::CopyAll));
    if (!builder) return E_OUTOFMEMORY;
    // Flags 0 appends parent's parameters after source's with names and values unchanged; a name
    // both items have appears twice, source's first.
    builder->CopyParams(parent, 0);
    const char* name = nullptr;
    parent->GetName(&name);
    // Parent's name replaces the one copied from source.
    builder->SetName(name);
    *merged = builder->Item();
    (*merged)->AddRef();
    // The AddRef above gives the caller its own reference, so the item survives the builder's
    // destructor releasing the builder's reference.
    return S_OK;
}
