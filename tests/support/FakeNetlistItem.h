/*
 * Stands in for a netlist item, answering every query from public fields that a test sets directly
 * or through the chaining Real and Text helpers. Each getter copies a field out and returns S_OK,
 * except where a missing index, sub-item or attachment fails. GetParam hands out pointers into the
 * params vector, so they stay valid only while that vector does not grow. AddRef and Release only
 * move a counter and never delete, so the test owns the item's lifetime. ParamNames reads
 * parameter names back through the interface.
 */
#pragma once
// A netlist item as the simulator hands one to the netlist code, with every
// field set by the test: flags, node extra values, parameters, sub-items and
// an attachment. It counts its references.
#include <string>
#include <vector>

#include "platform/com_ptr.h"
#include "sdk/IKNetlistItem.h"
#include "support/SourceNetlistParam.h"
#include "translat/KVarParam.h"

namespace zar::test {

class FakeNetlistItem : public IKNetlistItem {
public:
    // A kind of 1 marks a numbered node; GetNodeNumber answers -1 for any other kind.
    struct Node {
        int kind = 1;
        int number = 0;
        std::string name;
        int extra = 0;
    };

    std::string name;
    std::string type;
    int flags = 0x200;  // with kind flags
    int kindFlags = 0;
    std::vector<Node> nodes;
    std::vector<KVarParam> params;
    std::vector<IKNetlistItem*> subItems;  // not owned
    IUnknown* attachment = nullptr;        // handed out with a reference
    // Starts at 1 for the creating test and only counts, so a test can check that calls balanced
    // their references.
    int references = 1;

    FakeNetlistItem() = default;
    FakeNetlistItem(std::string itemName, std::string itemType) : name(std::move(itemName)), type(std::move(itemType)) {}
    virtual ~FakeNetlistItem() = default;

    // Appends a parameter; answers the item for chaining.
    FakeNetlistItem& Real(const char* paramName, double value) {
        // The value is given as a one-value real SourceParam and converted by
        // KVarData::SetFromNetlistParam, not built as a KVarData directly.
        SourceParam source;
        source.type = KVarData::Real;
        source.reals = {value};
        KVarData data;
        data.SetFromNetlistParam(&source);
        params.emplace_back(paramName, data);
        return *this;
    }
    FakeNetlistItem& Text(const char* paramName, const char* value) {
        params.emplace_back(paramName, KVarData(value));
        return *this;
    }

    // Answers no interface for any identifier, so code that queries the item for another interface
    // finds none.
    HRESULT QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return static_cast<ULONG>(++references); }
    ULONG Release() override { return static_cast<ULONG>(--references); }
    HRESULT GetName(const char** text) override {
        *text = name.c_str();
        return S_OK;
    }
    HRESULT GetType(const char** text) override {
        *text = type.c_str();
        return S_OK;
    }
    HRESULT GetFlags(int* value) override {
        *value = flags;
        return S_OK;
    }
    HRESULT GetNodeCount(int* count) override {
        *count = static_cast<int>(nodes.size());
        return S_OK;
    }
    // The node index is not checked here; callers must keep it below nodes.size().
    HRESULT GetNodeNumber(int node, int* number) override {
        *number = nodes[static_cast<std::size_t>(node)].kind == 1 ? nodes[static_cast<std::size_t>(node)].number : -1;
        return S_OK;
    }
    HRESULT GetNodeName(int node, const char** text) override {
        *text = nodes[static_cast<std::size_t>(node)].name.c_str();
        return S_OK;
    }
    // The second argument is ignored: every slot of a node answers the same extra value.
    HRESULT GetNodeExtra(int node, int, int* extra) override {
        *extra = nodes[static_cast<std::size_t>(node)].extra;
        return S_OK;
    }
    HRESULT GetNodeKind(int node, int* kind) override {
        *kind = nodes[static_cast<std::size_t>(node)].kind;
        return S_OK;
    }
    HRESULT GetParamCount(int* count) override {
        *count = static_cast<int>(params.size());
        return S_OK;
    }
    HRESULT GetParam(int index, IKNetlistParam** param) override {
        // Only this getter checks its index; out of range answers E_FAIL and leaves *param unset.
        if (index < 0 || index >= static_cast<int>(params.size())) return E_FAIL;
        *param = &params[static_cast<std::size_t>(index)];
        return S_OK;
    }
    HRESULT GetSubItemCount(int* count) override {
        *count = static_cast<int>(subItems.size());
        return S_OK;
    }
    // A null entry answers E_FAIL with *item null; a present one is AddRef'd, so the caller
    // releases it, while subItems itself holds no reference.
    HRESULT GetSubItem(int index, IKNetlistItem** item) override {
        *item = subItems[static_cast<std::size_t>(index)];
        if (*item) (*item)->AddRef();
        return *item ? S_OK : E_FAIL;
    }
    HRESULT Reserved15() override { return E_NOTIMPL; }
    HRESULT GetVersion(int* version) override {
        *version = 1;
        return S_OK;
    }
    HRESULT GetKindFlags(int* value) override {
        *value = kindFlags;
        return S_OK;
    }
    HRESULT GetIntAttribute1(int* value) override {
        *value = 0;
        return S_OK;
    }
    HRESULT GetIntAttribute2(int* value) override {
        *value = 0;
        return S_OK;
    }
    HRESULT GetSpan(int*, int*, int*) override { return E_NOTIMPL; }
    // Without an attachment *object is set to null and E_NOTIMPL is answered; otherwise the caller
    // gets a new reference to release.
    HRESULT GetAttachment(IUnknown** object) override {
        *object = attachment;
        if (!attachment) return E_NOTIMPL;
        attachment->AddRef();
        return S_OK;
    }

};

// The names of an item's parameters in order.
inline std::vector<std::string> ParamNames(IKNetlistItem* item) {
    // Parameters whose GetParam or GetName fails are left out, so the list can be shorter than the
    // count; a null name appears as "(null)".
    std::vector<std::string> names;
    int count = 0;
    item->GetParamCount(&count);
    for (int i = 0; i < count; ++i) {
        IKNetlistParam* param = nullptr;
        const char* name = nullptr;
        if (SUCCEEDED(item->GetParam(i, &param)) && param && SUCCEEDED(param->GetName(&name)))
            names.push_back(name ? name : "(null)");
    }
    return names;
}

}  // namespace zar::test
