/*
 * Builds a text netlist from the calls that element models make through IKNetlistWriter. Each
 * element's calls are buffered in m_element and written when EndElement, the next BeginElement or
 * EndSubcircuit flushes them. A flush writes either the element's own line (name or alias, node
 * names, the gathered NAME=VALUE text) or, when the translator claims the element's name, the
 * lines the translator returns for its typed values. SetElementNodes followed by SetExternalNodes
 * opens a nested scope whose terminals take the outer element's node names and whose inner nodes
 * are renamed per scope. Every error is kept in m_errors and also written as a "* error:" comment
 * line.
 */
#include "simulator/NetlistWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/text.h"
#include "sdk/IKParamDef.h"
#include "sdk/IKParameterData.h"
#include "simulator/AliasService.h"
#include "simulator/ParameterValueParser.h"
#include "simulator/ParameterValueText.h"

namespace zar::host {
namespace {

// The nodes of an element's list before the -1 that ends it early (a
// component placed through a shorter form than its element's node count).
int ListLength(int count, const int* nodes) {
    // With count 4 and nodes {3, 5, -1, 7} the length is 2; a null list gives count back
    // unchanged.
    for (int i = 0; nodes && i < count; ++i)
        if (nodes[i] == -1) return i;
    return count;
}

// Each name gets a leading space, so "R" + Join({"1", "2"}) is "R 1 2"; an empty list adds
// nothing.
std::string Join(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += " " + name;
    return text;
}

}  // namespace

// %.12g keeps 12 significant digits: 0.1 gives "0.1" and 1e-12 gives "1e-12". A non-finite value
// is still written as text, but is counted in m_notFinite.
std::string NetlistWriter::Number(double value) {
    if (!std::isfinite(value)) ++m_notFinite;
    char text[32];
    std::snprintf(text, sizeof text, "%.12g", value);
    return text;
}

// Both accepted ids return the same pointer; no reference is added here.
HRESULT NetlistWriter::QueryInterface(REFIID iid, void** ppvObject) {
    if (!ppvObject) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IKNetlistWriter) {
        *ppvObject = static_cast<IKNetlistWriter*>(this);
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

// One level per open scope, two spaces each.
void NetlistWriter::Line(const std::string& text) {
    // Inside a scope the items stand one level deeper than its SUBCKT line.
    m_text.append(2 * m_scopes.size(), ' ');
    m_text += text;
    m_text += '\n';
}

// The error is both recorded and written into the text, so the netlist shows where it arose. The
// code passes through unchanged; ReportError passes S_OK.
HRESULT NetlistWriter::Fail(const std::string& text, HRESULT code) {
    m_errors.push_back(text);
    Line("* error: " + text);
    return code;
}

// Ground, nodes outside any scope and nodes in the top scope (id 0) keep their number. In a nested
// scope a terminal takes the outer name at its position, and any other node becomes
// "x<id>.<node>": in scope 2 with terminals {1, 2} named {"5", "x1.3"}, node 2 gives "x1.3" and
// node 4 gives "x2.4".
bool NetlistWriter::NodeName(int node, std::string& name) {
    if (node < 0) {
        Fail("node " + std::to_string(node) + " is not a node number", E_INVALIDARG);
        return false;
    }
    if (node == 0 || m_scopes.empty() || m_scopes.back().id == 0) {
        name = std::to_string(node);
        return true;
    }
    const Scope& scope = m_scopes.back();
    const auto found = std::find(scope.terminals.begin(), scope.terminals.end(), node);
    if (found != scope.terminals.end()) {
        name = scope.terminalNames[static_cast<std::size_t>(found - scope.terminals.begin())];
        return true;
    }
    name = 'x';
    name += std::to_string(scope.id);
    name += '.';
    name += std::to_string(node);
    return true;
}

// Stops at the first bad node, leaving names partly filled.
bool NetlistWriter::NodeNames(int count, const int* nodes, std::vector<std::string>& names) {
    names.clear();
    if (count < 0 || (count > 0 && !nodes)) {
        Fail("a node list of " + std::to_string(count) + " nodes is missing", E_INVALIDARG);
        return false;
    }
    for (int i = 0; i < count; ++i) {
        std::string name;
        if (!NodeName(nodes[i], name)) return false;
        names.push_back(std::move(name));
    }
    return true;
}

// Three cases: after SetElementNodes a nested scope opens with the next id, and its terminal count
// must equal the stored names; with no stored names and no open scope the top scope (id 0) names
// terminals by number; anything else fails.
HRESULT NetlistWriter::SetExternalNodes(int count, const int* nodes) {
    if (count < 0 || (count > 0 && !nodes)) return Fail("a terminal list is missing", E_INVALIDARG);
    Scope scope;
    scope.terminals.assign(nodes, nodes + count);
    if (std::any_of(scope.terminals.begin(), scope.terminals.end(), [](int node) { return node < 0; }))
        return Fail("a terminal is not a node number", E_INVALIDARG);
    if (m_elementNodes) {
        // The stored names are consumed here, even when the counts then disagree.
        std::vector<std::string> names = std::move(*m_elementNodes);
        m_elementNodes.reset();
        if (names.size() != scope.terminals.size())
            return Fail("a scope of " + std::to_string(count) + " terminals stands for " +
                            std::to_string(names.size()) + " element nodes",
                        E_INVALIDARG);
        // Ids start at 1 and are never reused, so inner node names of different subcircuits cannot
        // collide.
        scope.id = ++m_lastScopeId;
        scope.terminalNames = std::move(names);
    } else if (!m_scopes.empty()) {
        return Fail("terminals declared inside a scope without element nodes", E_UNEXPECTED);
    } else {
        for (int node : scope.terminals) scope.terminalNames.push_back(std::to_string(node));
    }
    // Written before the push, so the SUBCKT line stands at the outer indentation.
    Line("SUBCKT" + Join(scope.terminalNames));
    m_scopes.push_back(std::move(scope));
    return S_OK;
}

HRESULT NetlistWriter::SetElementNodes(int count, const int* nodes) {
    std::vector<std::string> names;
    // The names are resolved in the current scope, before the nested scope that will use them is
    // pushed.
    if (!NodeNames(ListLength(count, nodes), nodes, names)) return E_INVALIDARG;
    m_elementNodes = std::move(names);
    return S_OK;
}

HRESULT NetlistWriter::EndSubcircuit() {
    // The pending element is written first, so it lands inside the scope being closed.
    if (m_element) FlushElement();
    if (m_scopes.empty()) return Fail("EndSubcircuit without an open scope", E_UNEXPECTED);
    m_scopes.pop_back();
    m_elementNodes.reset();
    // Written after the pop, so ENDS lines up with its SUBCKT line.
    Line("ENDS");
    return S_OK;
}

HRESULT NetlistWriter::BeginElement(const char* name, int count, const int* nodes) {
    if (m_element) {
        // The unended element is still written, and the error line follows it.
        FlushElement();
        Fail("an element began before the previous one ended", E_UNEXPECTED);
    }
    Element element;
    element.name = name ? name : "";
    if (!NodeNames(ListLength(count, nodes), nodes, element.nodes)) return E_INVALIDARG;
    m_element = std::move(element);
    return S_OK;
}

// Decided afresh for each call from the pending element's name; false when no element is pending
// or no translator is set.
bool NetlistWriter::Translating() {
    return m_element && m_translator && m_translator->Translates(m_element->name);
}

std::string NetlistWriter::NextInstanceName() {
    // Appended rather than prefixed: g++ 12 warns falsely (-Wrestrict) on "e" + string.
    std::string name;
    // Top-level elements count "e1", "e2", ...; inside scope 3 they count per scope as "x3.e1",
    // "x3.e2", ...
    if (m_scopes.empty() || m_scopes.back().id == 0) return name.append("e").append(std::to_string(++m_topElements));
    Scope& scope = m_scopes.back();
    return name.append("x").append(std::to_string(scope.id)).append(".e").append(std::to_string(++scope.elements));
}

void NetlistWriter::FlushElement() {
    Element& e = *m_element;
    if (Translating()) {
        WrittenElement written{e.name, NextInstanceName(), std::move(e.nodes), std::move(e.values)};
        // Cleared before Translate runs, so a throw leaves no element pending.
        m_element.reset();
        try {
            const std::string text = m_translator->Translate(written);
            // Each newline-ended line of the translation is written at the current indentation.
            std::size_t start = 0;
            for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
                Line(text.substr(start, end - start));
        } catch (const std::runtime_error& error) {
            Fail(error.what(), E_FAIL);
        }
        return;
    }
    // The alias is used only when the flag is set and the name is not empty: element "RES" with
    // alias "R" gives "R 1 2 R=50  ; element RES".
    const bool aliased = e.aliased && !e.alias.empty();
    Line((aliased ? e.alias : e.name) + Join(e.nodes) + e.parameters + (aliased ? "  ; element " + e.name : ""));
    m_element.reset();
}

HRESULT NetlistWriter::EndElement() {
    if (!m_element) return Fail("EndElement without an element", E_UNEXPECTED);
    FlushElement();
    return S_OK;
}

// Name "R" with value "50" appends " R=50"; a null name appends " =50".
HRESULT NetlistWriter::AddParameterText(const char* name, const std::string& value) {
    if (!m_element) return Fail("a parameter outside an element", E_UNEXPECTED);
    std::string& parameters = m_element->parameters;
    parameters += ' ';
    parameters += name ? name : "";
    parameters += '=';
    parameters += value;
    return S_OK;
}

HRESULT NetlistWriter::AddParameterValue(const char* name, const std::string& text, HostNetlistParam value) {
    const HRESULT added = AddParameterText(name, text);
    // The text is always kept; a typed value is kept only for an element the translator claims,
    // since only Translate reads values.
    if (SUCCEEDED(added) && Translating()) m_element->values.push_back(std::move(value));
    return added;
}

// Values {1, 2.5} give the text "[1 2.5]".
HRESULT NetlistWriter::AddRealArrayParameter(const char* name, const double* values, int count) {
    if (count < 0 || (count > 0 && !values)) return Fail("a parameter array is missing", E_INVALIDARG);
    std::string text = "[";
    for (int i = 0; i < count; ++i) {
        if (i) text += ' ';
        text += Number(values[i]);
    }
    text += ']';
    return AddParameterValue(name, text, HostNetlistParam::Real(name ? name : "", {values, values + count}));
}

HRESULT NetlistWriter::AddIntParameter(const char* name, int value) {
    return AddParameterValue(name, std::to_string(value), HostNetlistParam::Integer(name ? name : "", {value}));
}

HRESULT NetlistWriter::AddRealParameter(const char* name, double value) {
    return AddParameterValue(name, Number(value), HostNetlistParam::Real(name ? name : "", {value}));
}

namespace {
// Whether a value is the mark of a value nobody wrote (false for a value
// that is no number or cannot be read: it is written as it reads).
bool IsUnsetValue(IKParameterData* parameter) {
    try {
        return HostNetlistParam::FromParameterData(parameter).IsUnset();
    } catch (const std::runtime_error&) {
        return false;
    }
}
}  // namespace

// An element written as a plain line gets the parameter's text, with text types passed through
// NetlistWord. A translated element also gets a typed value. Parse failures become an error with
// E_INVALIDARG.
HRESULT NetlistWriter::AddParameter(IKParameterData* parameter) {
    if (!parameter) return Fail("a parameter object is missing", E_POINTER);
    const char16_t* name = nullptr;
    parameter->GetName(&name);
    const std::string narrowName = Utf16ToUtf8(WideView(name));
    try {
        if (!Translating()) {
            // A netlist for the other engine leaves an unset value out of every
            // item, so that the engine's default holds rather than the marker's number.
            if (m_translator && IsUnsetValue(parameter)) return S_OK;
            // Stays Terminator when GetType sets nothing.
            int type = IKParamDef::Terminator;
            parameter->GetType(&type);
            const std::string text = ParameterValueText(parameter);
            return AddParameterText(narrowName.c_str(),
                                    IsTextType(type) ? NetlistWord(text, "parameter " + narrowName) : text);
        }
        HostNetlistParam value = HostNetlistParam::FromParameterData(parameter);
        // An unset value stays out of a translated item, so that the other
        // engine's default holds rather than the marker's number.
        if (value.IsUnset()) return S_OK;
        return AddParameterValue(narrowName.c_str(), ParameterValueText(parameter), std::move(value));
    } catch (const std::runtime_error& error) {
        return Fail(error.what(), E_INVALIDARG);
    }
}

// The alias name and flag are set separately; FlushElement needs both before it writes the alias.
HRESULT NetlistWriter::SetAliasName(const char* name) {
    if (!m_element) return Fail("an alias name outside an element", E_UNEXPECTED);
    m_element->alias = name ? name : "";
    return S_OK;
}

HRESULT NetlistWriter::SetAliasFlag(int flag) {
    if (!m_element) return Fail("an alias flag outside an element", E_UNEXPECTED);
    m_element->aliased = flag != 0;
    return S_OK;
}

HRESULT NetlistWriter::SetElementRecord(IKElementRecord* /*record*/) {
    // The element's name already says what it is.
    return m_element ? S_OK : Fail("an element record outside an element", E_UNEXPECTED);
}

// The out-parameter is always written; it is null with S_FALSE when no alias service is set.
HRESULT NetlistWriter::GetAliasService(IKAliasService** service) {
    if (!service) return E_POINTER;
    *service = m_aliases;
    return m_aliases ? S_OK : S_FALSE;
}

// Written at once, outside the element buffering.
HRESULT NetlistWriter::WriteTwoNode(const char* kind, int node1, int node2, const std::string& value) {
    std::vector<std::string> names;
    const int nodes[2] = {node1, node2};
    if (!NodeNames(2, nodes, names)) return E_INVALIDARG;
    Line(kind + Join(names) + (value.empty() ? "" : " " + value));
    return S_OK;
}

HRESULT NetlistWriter::WriteShort(int node1, int node2) { return WriteTwoNode("SHORT", node1, node2, ""); }

HRESULT NetlistWriter::WriteCapacitor(int node1, int node2, double farads) {
    return WriteTwoNode("C", node1, node2, Number(farads));
}

HRESULT NetlistWriter::WriteInductor(int node1, int node2, double henries) {
    return WriteTwoNode("L", node1, node2, Number(henries));
}

HRESULT NetlistWriter::WriteResistor(int node1, int node2, double ohms) {
    return WriteTwoNode("R", node1, node2, Number(ohms));
}

// For example "TLINE 1 2 Z=50 E=90 F=1e+09".
HRESULT NetlistWriter::WriteIdealLine(int node1, int node2, double impedance, double electricalLength,
                                      double frequency) {
    return WriteTwoNode("TLINE", node1, node2,
                        "Z=" + Number(impedance) + " E=" + Number(electricalLength) + " F=" + Number(frequency));
}

// A line of n conductors takes 2n nodes: 2 conductors need 4 node names.
HRESULT NetlistWriter::BeginTabulatedLine(int conductors, const int* nodes, double length, int /*reserved*/) {
    if (conductors < 1) return Fail("a tabulated line needs a conductor", E_INVALIDARG);
    std::vector<std::string> names;
    if (!NodeNames(2 * conductors, nodes, names)) return E_INVALIDARG;
    Line("TABLINE" + Join(names) + " LEN=" + Number(length));
    // This flag guards the point and end calls.
    m_inTabulatedLine = true;
    return S_OK;
}

HRESULT NetlistWriter::AddTabulatedLinePoint(double frequency, double r, double l, double c, double g) {
    if (!m_inTabulatedLine) return Fail("a line point outside a tabulated line", E_UNEXPECTED);
    // Indented two spaces beyond the current scope level.
    Line("  POINT " + Number(frequency) + " " + Number(r) + " " + Number(l) + " " + Number(c) + " " + Number(g));
    return S_OK;
}

HRESULT NetlistWriter::EndTabulatedLine() {
    if (!m_inTabulatedLine) return Fail("ENDTABLINE without a tabulated line", E_UNEXPECTED);
    m_inTabulatedLine = false;
    Line("ENDTABLINE");
    return S_OK;
}

// A model's report is recorded and written like an error, but the model gets S_OK and goes on.
HRESULT NetlistWriter::ReportError(const char* text) {
    Fail(text ? text : "", S_OK);
    return S_OK;
}

}  // namespace zar::host
