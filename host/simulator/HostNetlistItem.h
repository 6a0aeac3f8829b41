#pragma once
// The simulator's netlist items, as it hands them to the item transformers:
// name (the element name, under which the transform is looked up), type
// (the instance name), nodes and parameters ("ID" first). A scalar
// parameter answers every element index, since readers ask by position.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/IKNetlistItem.h"
#include "sdk/IKNetlistParam.h"
#include "sdk/KComplex.h"

struct IKParameterData;

namespace zar::host {

class HostNetlistParam final : public IKNetlistParam {
public:
    static HostNetlistParam Integer(std::string name, std::vector<int> values);
    static HostNetlistParam Real(std::string name, std::vector<double> values);
    static HostNetlistParam Text(std::string name, std::string text);
    static HostNetlistParam Complex(std::string name, std::vector<KComplex> values);
    // The value a model reads, one element per sweep point of the first
    // sweep. Throws std::runtime_error for a value that has no netlist form
    // (a data model) or cannot be read.
    static HostNetlistParam FromParameterData(IKParameterData* parameter);

    HRESULT GetName(const char** name) override;
    HRESULT Reserved(void*) override { return E_FAIL; }
    HRESULT GetCount(int* count) override;
    HRESULT GetInteger(int index, int* value) override;
    HRESULT GetReal(int index, double* value) override;
    HRESULT GetString(int index, const char** text) override;
    HRESULT GetComplex(int index, KComplex* value) override;
    HRESULT GetType(int* type) override;
    HRESULT GetAttributes(int* attributes) override;
    HRESULT GetFlags(int* flags) override;
    HRESULT GetAttachment(KVarParamAttachment** attachment) override;

    const std::string& Name() const { return m_name; }
    // A number that holds the unset value at every sweep point (the largest
    // finite double, that pair for a complex value, the largest 32-bit
    // integer): a value nobody gave.
    bool IsUnset() const;
    // The text of a text value; null for other types.
    const char* TextValue() const { return m_type == 4 ? m_text.c_str() : nullptr; }

private:
    HostNetlistParam(std::string name, int type) : m_name(std::move(name)), m_type(type) {}
    // The element of an array at index, or the one element of a scalar.
    template <class T>
    HRESULT Element(const std::vector<T>& values, int index, T* value) const;

    std::string m_name;
    int m_type;  // 1 integer, 2 real, 4 text, 8 complex
    std::vector<int> m_integers;
    std::vector<double> m_reals;
    std::string m_text;
    std::vector<KComplex> m_complexes;
};

// One item; created with one reference, freed by its last Release.
class HostNetlistItem final : public IKNetlistItem {
public:
    // A node given by its text: a plain non-negative number is a numbered
    // node, anything else a named one.
    HostNetlistItem(std::string name, std::string type, const std::vector<std::string>& nodes,
                    std::vector<HostNetlistParam> params);

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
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
    HRESULT GetAttachment(IUnknown** attachment) override;

private:
    ~HostNetlistItem() override = default;
    struct Node {
        int kind;  // 1 numbered, 2 named
        int number;
        std::string name;
    };
    const Node* NodeAt(int node) const;

    ULONG m_references = 1;
    std::string m_name;
    std::string m_type;
    std::vector<Node> m_nodes;
    std::vector<HostNetlistParam> m_params;
};

// A text that no netlist line can carry: it holds a line break or another
// control character.
struct NetlistTextError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A text (an instance name, a node name, a text value) as one word of a
// netlist line, in the one quoting both netlist forms share, that of the
// "#load" line's path: as it stands when it is not empty and holds no
// blank, no quote, no '=' and no ';' (which opens a comment); otherwise in
// double quotes, with '"' and '\' inside written \" and \\. Throws
// NetlistTextError for a line break (also U+0085, U+2028, U+2029) or
// another control character, naming the text as what says ("parameter ID").
std::string NetlistWord(std::string_view text, const std::string& what);
// The test of NetlistWord alone, for a text that stands in a line as it is
// (a global line): throws NetlistTextError for a control character.
void RequireNetlistText(std::string_view text, const std::string& what);
// A global line of an item transformer as the netlist carries it: as it
// stands, except that the path of a "#load" line, which the transformer
// puts between quotes as it is, is written in NetlistWord's quotes (the
// path runs to the line's last quote: the options after it hold none).
// Throws NetlistTextError for a control character, naming the path when it
// holds one.
std::string NetlistGlobalLine(std::string_view line);

// An item as one netlist line: NAME TYPE nodes, then NAME=VALUE per
// parameter (a parameter without a name as its bare value); values as
// zarsim's settings write them: numbers, "re,im", "v1;v2;..." for arrays;
// the type, named nodes and texts as NetlistWord writes them. Sub-items
// follow on their own lines, indented by two spaces. Throws
// NetlistTextError for a text that no line can carry.
std::string NetlistItemText(IKNetlistItem* item, const std::string& indent = "");

}  // namespace zar::host
