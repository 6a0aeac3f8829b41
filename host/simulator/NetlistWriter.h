#pragma once
// The simulator's netlist writer: collects what a model, an aggregate or an
// extractor writes into readable netlist text, one line per item:
//   SUBCKT t1 t2 ...          a scope and its terminals; ENDS closes it
//   NAME n1 n2 ... P=V ...    an element written as itself (under its
//                             alias, with "; element NAME" after it)
//   R|L|C n1 n2 value         resistor (ohm), inductor (H), capacitor (F)
//   SHORT n1 n2
//   TLINE n1 n2 Z=.. E=.. F=..   ideal line, electrical length E (rad) at F (Hz)
//   TABLINE n1 n2 ... LEN=..  a tabulated line, POINT f R L C G lines, ENDTABLINE
//   * error: text             a reported error (also kept in Errors())
// A text value is one word of its line (NetlistWord: in double quotes where
// it holds a blank, a quote, '=' or ';'); one that holds a line break or
// another control character is reported as an error and left out.
// Lines are indented by scope. The node list of an element ends at its
// count or at the first -1, whichever comes first. Node names: ground is 0; the top scope's
// nodes are its own numbers; a nested scope's terminals take the names of
// the nodes its SetElementNodes gave, and its other nodes are named
// xS.N (scope S, node N), so that every internal node is distinct.
// With a translator, an element written as itself that the translator
// translates is handed to it instead, and its text stands in the element's
// place.
#include <optional>
#include <string>
#include <vector>

#include "sdk/IKNetlistWriter.h"
#include "simulator/HostNetlistItem.h"

namespace zar::host {

class AliasService;

// An element written as itself, as a translator receives it.
struct WrittenElement {
    std::string name;      // the element's name
    std::string instance;  // a name of the instance, distinct within the netlist
    std::vector<std::string> nodes;
    std::vector<HostNetlistParam> params;
};

class ElementTranslator {
public:
    // True for the elements that the translator writes; the writer writes
    // the others itself.
    virtual bool Translates(const std::string& elementName) = 0;
    // The lines (each ending in a line end) that stand for the element;
    // throws std::runtime_error when it cannot be translated.
    virtual std::string Translate(const WrittenElement& element) = 0;

protected:
    ~ElementTranslator() = default;
};

class NetlistWriter final : public IKNetlistWriter {
public:
    // The writer hands out aliases as its alias service (none when null).
    explicit NetlistWriter(AliasService* aliases = nullptr) : m_aliases(aliases) {}

    HRESULT QueryInterface(REFIID iid, void** ppvObject) override;
    // Owned by whoever writes the netlist; reference counts do not apply.
    ULONG AddRef() override { return StaticAddRef(); }
    ULONG Release() override { return StaticRelease(); }

    HRESULT SetExternalNodes(int count, const int* nodes) override;
    HRESULT BeginElement(const char* name, int count, const int* nodes) override;
    HRESULT AddRealArrayParameter(const char* name, const double* values, int count) override;
    HRESULT AddIntParameter(const char* name, int value) override;
    HRESULT AddRealParameter(const char* name, double value) override;
    HRESULT EndElement() override;
    HRESULT SetElementNodes(int count, const int* nodes) override;
    HRESULT WriteShort(int node1, int node2) override;
    HRESULT WriteCapacitor(int node1, int node2, double farads) override;
    HRESULT WriteInductor(int node1, int node2, double henries) override;
    HRESULT WriteResistor(int node1, int node2, double ohms) override;
    HRESULT WriteIdealLine(int node1, int node2, double impedance, double electricalLength, double frequency) override;
    HRESULT BeginTabulatedLine(int conductors, const int* nodes, double length, int reserved) override;
    HRESULT AddTabulatedLinePoint(double frequency, double r, double l, double c, double g) override;
    HRESULT EndTabulatedLine() override;
    HRESULT EndSubcircuit() override;
    HRESULT ReportError(const char* text) override;
    HRESULT SetAliasName(const char* name) override;
    HRESULT SetAliasFlag(int flag) override;
    HRESULT SetElementRecord(IKElementRecord* record) override;
    HRESULT GetAliasService(IKAliasService** service) override;
    // Written as NAME=VALUE in the syntax of zarsim's settings.
    HRESULT AddParameter(IKParameterData* parameter) override;

    // Elements written as themselves go to translator from now on (none: as text).
    void SetTranslator(ElementTranslator* translator) { m_translator = translator; }

    const std::string& Text() const { return m_text; }
    const std::vector<std::string>& Errors() const { return m_errors; }
    // Numbers written that are not finite (inf, nan).
    std::size_t NotFiniteValues() const { return m_notFinite; }

private:
    struct Scope {
        int id = 0;  // 0: the top scope
        std::vector<int> terminals;
        std::vector<std::string> terminalNames;
        int elements = 0;  // written as themselves
    };
    struct Element {
        std::string name;
        std::vector<std::string> nodes;
        std::string parameters;
        std::vector<HostNetlistParam> values;  // for the translator
        std::string alias;
        bool aliased = false;
    };

    // The name of a node of the current scope; false (reported) for a negative number.
    bool NodeName(int node, std::string& name);
    // The names of count nodes; false (reported) for a bad list.
    bool NodeNames(int count, const int* nodes, std::vector<std::string>& names);
    HRESULT WriteTwoNode(const char* kind, int node1, int node2, const std::string& value);
    HRESULT AddParameterText(const char* name, const std::string& value);
    // The parameter's text, and its value for a translator.
    HRESULT AddParameterValue(const char* name, const std::string& text, HostNetlistParam value);
    std::string NextInstanceName();
    // True while the current element goes to the translator.
    bool Translating();
    void Line(const std::string& text);
    HRESULT Fail(const std::string& text, HRESULT code);
    void FlushElement();
    std::string Number(double value);

    AliasService* m_aliases;
    ElementTranslator* m_translator = nullptr;
    int m_topElements = 0;
    std::vector<Scope> m_scopes;
    std::optional<std::vector<std::string>> m_elementNodes;  // from SetElementNodes, for the next scope
    std::optional<Element> m_element;
    bool m_inTabulatedLine = false;
    int m_lastScopeId = 0;
    std::string m_text;
    std::vector<std::string> m_errors;
    std::size_t m_notFinite = 0;
};

}  // namespace zar::host
