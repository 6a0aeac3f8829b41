/*
 * Implements the item the builder fills and hands to the simulator. Node accessors check the
 * position, report a failure through CheckNetlistItem and answer E_INVALIDARG; getters answer
 * E_POINTER for a null out argument. The parameters live in a vector handed out by reference, so
 * the builder can reorder them while keeping its name index in step. Sub-items are held with a
 * reference each. KNetlistItemEx adds an attachment taken from a simulator item.
 */
#include "translat/KNetlistItemData.h"

#include <stdexcept>

#include "utility/AllocationLimit.h"
#include "utility/ReportAssertion.h"

namespace {
// The lines are those the simulator's users know these reports by.
constexpr int kLineNodeNumber = 254;
constexpr int kLineNodeName = 266;
constexpr int kLineNodeExtra = 278;
constexpr int kLineNodeKind = 289;
constexpr int kLineNodeCount = 302;
constexpr int kLineGetNodeRecord = 308;
constexpr int kLineSetNode = 314;
constexpr const char* kNodeIndexCheck = "zb_node >=0 && zb_node < GetNodeCount()";
constexpr const char* kNodeRecordCheck = "zb_index >=0 && zb_index < GetNodeCount()";
}  // namespace

bool CheckNetlistItem(bool ok, const char* expression, int line) {
    // The report is made only on failure; ok is returned so callers can test the check directly in
    // a condition.
    if (!ok) ReportAssertion(expression, "..\\translat\\NetlistItem.cpp", line, "CF");
    return ok;
}

KNetlistItemData::~KNetlistItemData() {
    // Releases the reference AddSubItem took on each non-null sub-item.
    for (IKNetlistItem* item : m_subItems)
        if (item) item->Release();
}

bool KNetlistItemData::CheckNode(int node, const char* expression, int line) const {
    return CheckNetlistItem(node >= 0 && node < NodeCount(), expression, line);
}

HRESULT KNetlistItemData::GetName(const char** name) {
    if (!name) return E_POINTER;
    *name = m_name.c_str();
    return S_OK;
}

HRESULT KNetlistItemData::GetType(const char** type) {
    if (!type) return E_POINTER;
    *type = m_type.c_str();
    return S_OK;
}

HRESULT KNetlistItemData::GetFlags(int* flags) {
    if (!flags) return E_POINTER;
    // Packs three fields into one word: the low byte from the kind flags, bits 8 to 15 from
    // attribute 2, and the high half from attribute 1. With the defaults and kind flags 0x13 the
    // word is 0x213, whose bit 9 makes GetItemKindFlags call GetKindFlags.
    const unsigned word = (static_cast<unsigned>(m_kindFlags) & 0xFFu) |
                          (static_cast<unsigned>(m_attribute2) & 0xFF00u) |
                          (static_cast<unsigned>(m_attribute1) & 0xFFFF0000u);
    *flags = static_cast<int>(word);
    return S_OK;
}

HRESULT KNetlistItemData::GetNodeCount(int* count) {
    if (!count) return E_POINTER;
    *count = NodeCount();
    return S_OK;
}

HRESULT KNetlistItemData::GetNodeNumber(int node, int* number) {
    // The range check comes before the null check, so a bad position is reported even with a null
    // out pointer.
    if (!CheckNode(node, kNodeIndexCheck, kLineNodeNumber)) return E_INVALIDARG;
    if (!number) return E_POINTER;
    const KNetlistNode& record = m_nodes[static_cast<std::size_t>(node)];
    // A node that is not numbered answers -1 with S_FALSE rather than a failure.
    if (record.GetKind() != KNetlistNode::Numbered) {
        *number = -1;
        return S_FALSE;
    }
    *number = record.GetNumber();
    return S_OK;
}

HRESULT KNetlistItemData::GetNodeName(int node, const char** name) {
    if (!CheckNode(node, kNodeIndexCheck, kLineNodeName)) return E_INVALIDARG;
    if (!name) return E_POINTER;
    const KNetlistNode& record = m_nodes[static_cast<std::size_t>(node)];
    *name = record.GetKind() == KNetlistNode::Named ? record.GetName() : nullptr;
    // A numbered node answers a null name with S_FALSE.
    return *name ? S_OK : S_FALSE;
}

HRESULT KNetlistItemData::GetNodeExtra(int node, int selector, int* extra) {
    if (!CheckNode(node, kNodeIndexCheck, kLineNodeExtra)) return E_INVALIDARG;
    // Only selector 1 reads the extra value; any other selector answers S_FALSE and leaves extra
    // unwritten.
    if (selector != 1) return S_FALSE;
    if (!extra) return E_POINTER;
    *extra = m_nodes[static_cast<std::size_t>(node)].GetExtra();
    return S_OK;
}

HRESULT KNetlistItemData::GetNodeKind(int node, int* kind) {
    if (!CheckNode(node, kNodeIndexCheck, kLineNodeKind)) return E_INVALIDARG;
    if (!kind) return E_POINTER;
    *kind = m_nodes[static_cast<std::size_t>(node)].GetKind();
    return S_OK;
}

HRESULT KNetlistItemData::GetParamCount(int* count) {
    if (!count) return E_POINTER;
    *count = static_cast<int>(m_params.size());
    return S_OK;
}

HRESULT KNetlistItemData::GetParam(int index, IKNetlistParam** param) {
    if (index < 0 || index >= static_cast<int>(m_params.size())) return E_FAIL;
    if (!param) return E_POINTER;
    *param = &m_params[static_cast<std::size_t>(index)];
    return S_OK;
}

HRESULT KNetlistItemData::GetSubItemCount(int* count) {
    if (!count) return E_POINTER;
    *count = static_cast<int>(m_subItems.size());
    return S_OK;
}

HRESULT KNetlistItemData::GetSubItem(int index, IKNetlistItem** item) {
    if (index < 0 || index >= static_cast<int>(m_subItems.size())) return E_FAIL;
    if (!item) return E_POINTER;
    *item = m_subItems[static_cast<std::size_t>(index)];
    // A null entry stored by AddSubItem answers E_FAIL after *item has already been set to null.
    if (!*item) return E_FAIL;
    (*item)->AddRef();
    return S_OK;
}

HRESULT KNetlistItemData::GetVersion(int* version) {
    if (!version) return E_POINTER;
    *version = 1;
    return S_OK;
}

HRESULT KNetlistItemData::GetKindFlags(int* flags) {
    if (!flags) return E_POINTER;
    *flags = m_kindFlags;
    return S_OK;
}

HRESULT KNetlistItemData::GetIntAttribute1(int* value) {
    if (!value) return E_POINTER;
    *value = m_attribute1;
    return S_OK;
}

HRESULT KNetlistItemData::GetIntAttribute2(int* value) {
    if (!value) return E_POINTER;
    *value = m_attribute2;
    return S_OK;
}

HRESULT KNetlistItemData::GetSpan(int* first, int* second, int* third) {
    // Each non-null out argument is zeroed before E_NOTIMPL is returned.
    for (int* out : {first, second, third})
        if (out) *out = 0;
    return E_NOTIMPL;
}

HRESULT KNetlistItemData::GetAttachment(IUnknown** attachment) {
    if (attachment) *attachment = nullptr;
    return E_NOTIMPL;
}

void KNetlistItemData::SetNodeCount(int count) {
    // A count of 10000 or more is only reported, and the resize still goes ahead.
    CheckNetlistItem(count >= 0 && count < 10000, "size>=0 && size<10000", kLineNodeCount);
    if (count < 0) throw std::length_error("negative node count");
    m_nodes.resize(CheckedArrayCount(count, sizeof(KNetlistNode)));
}

HRESULT KNetlistItemData::GetNodeRecord(int position, KNetlistNode& node) const {
    if (!CheckNode(position, kNodeRecordCheck, kLineGetNodeRecord)) return E_INVALIDARG;
    // On failure node is left as the caller passed it.
    node = m_nodes[static_cast<std::size_t>(position)];
    return S_OK;
}

HRESULT KNetlistItemData::SetNode(int position, const KNetlistNode& node) {
    if (!CheckNode(position, kNodeRecordCheck, kLineSetNode)) return E_INVALIDARG;
    m_nodes[static_cast<std::size_t>(position)] = node;
    return S_OK;
}

int KNetlistItemData::AddParam(const KVarParam& param) {
    m_params.push_back(param);
    return static_cast<int>(m_params.size());
}

int KNetlistItemData::AddParam(const char* name, const KVarData& value) { return AddParam(KVarParam(name, value)); }

void KNetlistItemData::AddSubItem(IKNetlistItem* item) {
    m_subItems.push_back(item);
    // The reference is taken only after push_back succeeds, so a throwing push_back holds no
    // reference.
    if (item) item->AddRef();
}

HRESULT KNetlistItemEx::GetAttachment(IUnknown** attachment) {
    // Unlike the base class, a null out pointer answers E_FAIL; when there is no attachment,
    // *attachment is set to null and E_FAIL is returned.
    if (!attachment) return E_FAIL;
    *attachment = m_attachment;
    if (!m_attachment) return E_FAIL;
    // The caller gets its own reference, because the item holds none.
    m_attachment->AddRef();
    return S_OK;
}
