/*
 * Builds netlist items and their parameters for models, and writes netlist lines from any
 * IKNetlistItem. HostNetlistParam holds one typed value, integers, reals, text or complexes under
 * the type codes 1, 2, 4 and 8 its factories set, built directly or copied row by row from an
 * IKParameterData. HostNetlistItem owns its name, type, nodes (numbered or named) and parameters,
 * and hands out pointers into its parameter vector, which live as long as the item.
 * NetlistItemText reads an item back only through the interface, makes words safe with
 * NetlistWord, and recurses into sub-items with a deeper indent.
 */
#include "simulator/HostNetlistItem.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/text.h"
#include "sdk/IKParamDef.h"
#include "sdk/IKParameterData.h"
#include "simulator/ParameterValueParser.h"
#include "simulator/ParameterValueText.h"

namespace zar::host {

// Each factory sets the type code that GetType reports and that picks which vector GetCount and
// IsUnset read.
HostNetlistParam HostNetlistParam::Integer(std::string name, std::vector<int> values) {
    HostNetlistParam param(std::move(name), 1);
    param.m_integers = std::move(values);
    return param;
}

HostNetlistParam HostNetlistParam::Real(std::string name, std::vector<double> values) {
    HostNetlistParam param(std::move(name), 2);
    param.m_reals = std::move(values);
    return param;
}

HostNetlistParam HostNetlistParam::Text(std::string name, std::string text) {
    HostNetlistParam param(std::move(name), 4);
    param.m_text = std::move(text);
    return param;
}

HostNetlistParam HostNetlistParam::Complex(std::string name, std::vector<KComplex> values) {
    HostNetlistParam param(std::move(name), 8);
    param.m_complexes = std::move(values);
    return param;
}

HostNetlistParam HostNetlistParam::FromParameterData(IKParameterData* parameter) {
    const char16_t* wideName = nullptr;
    int type = IKParamDef::Terminator;
    // A failure on the name or type throws before anything is built.
    if (!parameter || FAILED(parameter->GetName(&wideName)) || FAILED(parameter->GetType(&type)))
        throw std::runtime_error("a parameter cannot be read");
    std::string name = Utf16ToUtf8(WideView(wideName));
    // Text types take one string; every other type is read from column 0 of each row.
    if (IsTextType(type)) {
        const char16_t* text = nullptr;
        if (FAILED(parameter->GetString(&text))) throw std::runtime_error("parameter " + name + " cannot be read");
        return Text(std::move(name), Utf16ToUtf8(WideView(text)));
    }
    if (type != IKParamDef::Complex && !IsNumericType(type))
        throw std::runtime_error("parameter " + name + " has no netlist value");
    int rows = 0;
    // Zero rows throws as well, so a parameter built here always has at least one element.
    if (FAILED(parameter->GetNumRows(&rows)) || rows < 1)
        throw std::runtime_error("parameter " + name + " has no value");
    std::vector<int> integers;
    std::vector<double> reals;
    std::vector<KComplex> complexes;
    for (int row = 0; row < rows; ++row) {
        const KIndex point{row, 0};
        HRESULT read = E_FAIL;
        if (IsIntegerType(type)) {
            // emplace_back adds the element the read fills; on a failed read the throw discards
            // all three vectors.
            read = parameter->GetInteger(&point, &integers.emplace_back());
        } else if (type == IKParamDef::Complex) {
            read = parameter->GetComplex(&point, &complexes.emplace_back());
        } else {
            read = parameter->GetReal(&point, &reals.emplace_back());
        }
        if (FAILED(read)) throw std::runtime_error("parameter " + name + " cannot be read");
    }
    // Integer types are tested first, then Complex; every other numeric type becomes reals.
    if (IsIntegerType(type)) return Integer(std::move(name), std::move(integers));
    if (type == IKParamDef::Complex) return Complex(std::move(name), std::move(complexes));
    return Real(std::move(name), std::move(reals));
}

// A value counts as unset only when it has at least one element and each element equals the
// largest int, or the largest double in both parts for complex; reals {max, 1.0} are set, and text
// is never unset.
bool HostNetlistParam::IsUnset() const {
    constexpr double kUnsetReal = std::numeric_limits<double>::max();
    constexpr int kUnsetInteger = std::numeric_limits<int>::max();
    switch (m_type) {
        case 1:
            return !m_integers.empty() &&
                   std::all_of(m_integers.begin(), m_integers.end(), [](int v) { return v == kUnsetInteger; });
        case 2:
            return !m_reals.empty() &&
                   std::all_of(m_reals.begin(), m_reals.end(), [](double v) { return v == kUnsetReal; });
        case 8:
            return !m_complexes.empty() && std::all_of(m_complexes.begin(), m_complexes.end(), [](const KComplex& v) {
                return v.re == kUnsetReal && v.im == kUnsetReal;
            });
        default:
            return false;
    }
}

template <class T>
HRESULT HostNetlistParam::Element(const std::vector<T>& values, int index, T* value) const {
    if (!value) return E_POINTER;
    if (values.empty()) return E_FAIL;
    // Example: a one-element vector answers index 7 with its element, while a two-element one
    // refuses index 2 with E_FAIL.
    if (values.size() == 1) index = 0;  // a scalar answers every index
    if (index < 0 || static_cast<std::size_t>(index) >= values.size()) return E_FAIL;
    *value = values[static_cast<std::size_t>(index)];
    return S_OK;
}

HRESULT HostNetlistParam::GetName(const char** name) {
    if (!name) return E_POINTER;
    *name = m_name.c_str();
    return S_OK;
}

HRESULT HostNetlistParam::GetCount(int* count) {
    if (!count) return E_POINTER;
    // Text and any other code report a count of 1, the single string.
    const std::size_t n = m_type == 1 ? m_integers.size() : m_type == 2 ? m_reals.size()
                                                      : m_type == 8 ? m_complexes.size()
                                                                    : 1;
    *count = static_cast<int>(n);
    return S_OK;
}

HRESULT HostNetlistParam::GetInteger(int index, int* value) { return Element(m_integers, index, value); }
HRESULT HostNetlistParam::GetReal(int index, double* value) { return Element(m_reals, index, value); }
HRESULT HostNetlistParam::GetComplex(int index, KComplex* value) { return Element(m_complexes, index, value); }

HRESULT HostNetlistParam::GetString(int, const char** text) {
    if (!text) return E_POINTER;
    if (m_type != 4) return E_FAIL;
    *text = m_text.c_str();
    return S_OK;
}

HRESULT HostNetlistParam::GetType(int* type) {
    if (!type) return E_POINTER;
    *type = m_type;
    return S_OK;
}

HRESULT HostNetlistParam::GetAttributes(int* attributes) {
    if (!attributes) return E_POINTER;
    *attributes = 0x10000;
    return S_OK;
}

HRESULT HostNetlistParam::GetFlags(int* flags) {
    if (!flags) return E_POINTER;
    *flags = 0;
    return S_OK;
}

HRESULT HostNetlistParam::GetAttachment(KVarParamAttachment** attachment) {
    if (!attachment) return E_POINTER;
    *attachment = nullptr;
    return S_OK;
}

// A node of digits only and under ten characters becomes numbered (kind 1); nine digits stay below
// the int limit, so stoi cannot overflow. "12" and "012" both give number 12; "n1", an empty name
// or a ten-digit string become named nodes (kind 2) with number -1.
HostNetlistItem::HostNetlistItem(std::string name, std::string type, const std::vector<std::string>& nodes,
                                 std::vector<HostNetlistParam> params)
    : m_name(std::move(name)), m_type(std::move(type)), m_params(std::move(params)) {
    for (const std::string& node : nodes) {
        const bool numbered = !node.empty() && node.size() < 10 && node.find_first_not_of("0123456789") == std::string::npos;
        m_nodes.push_back(numbered ? Node{1, std::stoi(node), ""} : Node{2, -1, node});
    }
}

HRESULT HostNetlistItem::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = iid == IID_IUnknown ? static_cast<IUnknown*>(this) : nullptr;
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG HostNetlistItem::AddRef() { return ++m_references; }

// At zero the item deletes itself, taking m_params and every pointer GetParam handed out with it.
ULONG HostNetlistItem::Release() {
    const ULONG left = --m_references;
    if (left == 0) delete this;
    return left;
}

HRESULT HostNetlistItem::GetName(const char** name) {
    if (!name) return E_POINTER;
    *name = m_name.c_str();
    return S_OK;
}

HRESULT HostNetlistItem::GetType(const char** type) {
    if (!type) return E_POINTER;
    *type = m_type.c_str();
    return S_OK;
}

HRESULT HostNetlistItem::GetFlags(int* flags) {
    if (!flags) return E_POINTER;
    *flags = 0;  // no kind flags of its own
    return S_OK;
}

HRESULT HostNetlistItem::GetNodeCount(int* count) {
    if (!count) return E_POINTER;
    *count = static_cast<int>(m_nodes.size());
    return S_OK;
}

const HostNetlistItem::Node* HostNetlistItem::NodeAt(int node) const {
    return node >= 0 && static_cast<std::size_t>(node) < m_nodes.size() ? &m_nodes[static_cast<std::size_t>(node)]
                                                                          : nullptr;
}

HRESULT HostNetlistItem::GetNodeNumber(int node, int* number) {
    const Node* record = NodeAt(node);
    // The index is checked before the pointer, so a bad index gives E_INVALIDARG even with a null
    // output; a named node gives S_FALSE and -1.
    if (!record) return E_INVALIDARG;
    if (!number) return E_POINTER;
    *number = record->kind == 1 ? record->number : -1;
    return record->kind == 1 ? S_OK : S_FALSE;
}

HRESULT HostNetlistItem::GetNodeName(int node, const char** name) {
    const Node* record = NodeAt(node);
    if (!record) return E_INVALIDARG;
    if (!name) return E_POINTER;
    *name = record->kind == 2 ? record->name.c_str() : nullptr;
    return record->kind == 2 ? S_OK : S_FALSE;
}

HRESULT HostNetlistItem::GetNodeExtra(int node, int selector, int* extra) {
    if (!NodeAt(node)) return E_INVALIDARG;
    // Only selector 1 is answered, with 0; others give S_FALSE without touching the output.
    if (selector != 1) return S_FALSE;
    if (!extra) return E_POINTER;
    *extra = 0;
    return S_OK;
}

HRESULT HostNetlistItem::GetNodeKind(int node, int* kind) {
    const Node* record = NodeAt(node);
    if (!record) return E_INVALIDARG;
    if (!kind) return E_POINTER;
    *kind = record->kind;
    return S_OK;
}

HRESULT HostNetlistItem::GetParamCount(int* count) {
    if (!count) return E_POINTER;
    *count = static_cast<int>(m_params.size());
    return S_OK;
}

HRESULT HostNetlistItem::GetParam(int index, IKNetlistParam** param) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_params.size()) return E_FAIL;
    if (!param) return E_POINTER;
    *param = &m_params[static_cast<std::size_t>(index)];
    return S_OK;
}

HRESULT HostNetlistItem::GetSubItemCount(int* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT HostNetlistItem::GetSubItem(int, IKNetlistItem**) { return E_FAIL; }

HRESULT HostNetlistItem::GetVersion(int* version) {
    if (!version) return E_POINTER;
    *version = 1;
    return S_OK;
}

HRESULT HostNetlistItem::GetKindFlags(int* flags) {
    if (!flags) return E_POINTER;
    *flags = 0;
    return S_OK;
}

HRESULT HostNetlistItem::GetIntAttribute1(int* value) {
    if (!value) return E_POINTER;
    *value = 0;
    return S_OK;
}

HRESULT HostNetlistItem::GetIntAttribute2(int* value) { return GetIntAttribute1(value); }

HRESULT HostNetlistItem::GetSpan(int* first, int* second, int* third) {
    // Every given output is zeroed although the call reports E_NOTIMPL, so a caller that ignores
    // the result reads zeros.
    for (int* out : {first, second, third})
        if (out) *out = 0;
    return E_NOTIMPL;
}

HRESULT HostNetlistItem::GetAttachment(IUnknown** attachment) {
    if (attachment) *attachment = nullptr;
    return E_NOTIMPL;
}

namespace {

// A control character of UTF-8 text at text[i]: C0, DEL, C1 (U+0085, the
// next line, among them) and the line and paragraph separators.
bool ControlAt(std::string_view text, std::size_t i) {
    // Positions past the end read as 0, so a multi-byte lead at the end of the text reads nothing
    // beyond it.
    const auto byte = [&](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    const unsigned lead = byte(i);
    if (lead < 0x20 || lead == 0x7F) return true;
    // 0xC2 followed by 0x80 to 0x9F encodes U+0080 to U+009F, the C1 controls.
    if (lead == 0xC2) return byte(i + 1) >= 0x80 && byte(i + 1) <= 0x9F;
    // E2 80 A8 and E2 80 A9 encode U+2028 and U+2029.
    return lead == 0xE2 && byte(i + 1) == 0x80 && (byte(i + 2) == 0xA8 || byte(i + 2) == 0xA9);
}

// The text in double quotes, '"' and '\' inside written \" and \\.
std::string Quoted(std::string_view text) {
    std::string word = "\"";
    for (const char c : text) {
        // Example: a"b\c becomes "a\"b\\c".
        if (c == '"' || c == '\\') word += '\\';
        word += c;
    }
    return word + '"';
}

}  // namespace

void RequireNetlistText(std::string_view text, const std::string& what) {
    // Every byte position is tested, so a control character anywhere throws NetlistTextError
    // naming what.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (ControlAt(text, i))
            throw NetlistTextError(what + " holds a line break or another control character, which no netlist line "
                                          "can carry");
}

std::string NetlistWord(std::string_view text, const std::string& what) {
    RequireNetlistText(text, what);
    // A non-empty word without space, double quote, apostrophe, equals sign or semicolon stays
    // bare; any other, empty text included, is quoted, so node 1 becomes "node 1".
    if (!text.empty() && text.find_first_of(" \"'=;") == std::string_view::npos) return std::string(text);
    return Quoted(text);
}

std::string NetlistGlobalLine(std::string_view line) {
    constexpr std::string_view kLoad = "#load \"";
    const std::size_t close = line.rfind('"');
    // A line that is only #load " finds its closing quote at the prefix's own quote, below
    // kLoad.size(), and goes out unchanged after the check.
    if (line.substr(0, kLoad.size()) != kLoad || close < kLoad.size()) {
        RequireNetlistText(line, "a global line of the netlist");
        return std::string(line);
    }
    // The path is named: it holds the folder of the module that wrote the line.
    const std::string_view path = line.substr(kLoad.size(), close - kLoad.size());
    RequireNetlistText(path, "the path " + std::string(path) + " of a \"#load\" line");
    RequireNetlistText(line, "a global line of the netlist");
    // The path is quoted again with escapes and the rest after the closing quote kept: #load
    // "lib\m" x becomes #load "lib\\m" x.
    return "#load " + Quoted(path) + std::string(line.substr(close + 1));
}

namespace {

// The elements of a parameter's value joined by ";".
std::string ValueText(IKNetlistParam* param, const std::string& name) {
    // Results of GetType and GetCount are not checked; the zero starting values make a failed read
    // give type 0 and count 0, so empty text.
    int type = 0, count = 0;
    param->GetType(&type);
    param->GetCount(&count);
    if (type == 4) {
        const char* text = nullptr;
        // Text goes through NetlistWord and may throw NetlistTextError; an unreadable string gives
        // "?".
        return SUCCEEDED(param->GetString(0, &text)) && text ? NetlistWord(text, "parameter " + name) : "?";
    }
    std::string out;
    // Elements are joined by ";", each unreadable or unknown-type element written "?", a complex
    // one as its real and imaginary parts split by ",".
    for (int i = 0; i < count; ++i) {
        if (i) out += ';';
        if (type == 1) {
            int value = 0;
            out += SUCCEEDED(param->GetInteger(i, &value)) ? std::to_string(value) : "?";
        } else if (type == 2) {
            double value = 0.0;
            out += SUCCEEDED(param->GetReal(i, &value)) ? NumberText(value) : "?";
        } else if (type == 8) {
            KComplex value;
            out += SUCCEEDED(param->GetComplex(i, &value)) ? NumberText(value.re) + "," + NumberText(value.im) : "?";
        } else {
            out += "?";
        }
    }
    return out;
}

}  // namespace

std::string NetlistItemText(IKNetlistItem* item, const std::string& indent) {
    const char* name = nullptr;
    const char* type = nullptr;
    item->GetName(&name);
    item->GetType(&type);
    std::string line = indent + (name ? name : "") + " " + NetlistWord(type ? type : "", "the instance name");
    int count = 0;
    item->GetNodeCount(&count);
    for (int i = 0; i < count; ++i) {
        int kind = 0;
        item->GetNodeKind(i, &kind);
        if (kind == 2) {
            const char* node = nullptr;
            item->GetNodeName(i, &node);
            // Named nodes go through NetlistWord; numbered ones are written as their number, -1
            // when unread.
            line.append(" ").append(node ? NetlistWord(node, "node name") : "?");
        } else {
            int number = -1;
            item->GetNodeNumber(i, &number);
            line.append(" ").append(std::to_string(number));
        }
    }
    // count is reused for the parameters and then for the sub-items.
    item->GetParamCount(&count);
    for (int i = 0; i < count; ++i) {
        IKNetlistParam* param = nullptr;
        const char* paramName = nullptr;
        if (FAILED(item->GetParam(i, &param)) || !param) continue;
        param->GetName(&paramName);
        const std::string named = paramName ? paramName : "";
        line += ' ';
        // A parameter without a name is written by its value alone.
        if (!named.empty()) line += named + "=";
        line += ValueText(param, named);
    }
    line += '\n';
    item->GetSubItemCount(&count);
    // Each sub-item follows on its own lines, indented two spaces more, and is released once
    // written.
    for (int i = 0; i < count; ++i) {
        IKNetlistItem* sub = nullptr;
        if (FAILED(item->GetSubItem(i, &sub)) || !sub) continue;
        line += NetlistItemText(sub, indent + "  ");
        sub->Release();
    }
    return line;
}

}  // namespace zar::host
