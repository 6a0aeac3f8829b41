/*
 * Records what an extractor writes through the netlist-writer interface so that a test can inspect
 * it afterwards. SetExternalNodes stores the terminal list and counts an opened scope, and
 * EndSubcircuit counts a closed one. The four primitive writers append to primitives in call
 * order, and ReportError collects texts. Every other writer method only counts an unexpected call
 * and answers E_NOTIMPL, so a test can require unexpectedCalls to stay 0. Reference counting is
 * handed to StaticAddRef and StaticRelease.
 */
#pragma once
// A netlist writer that records what an extractor writes: its scopes, its
// primitives and its error reports.
#include <string>
#include <vector>

#include "sdk/IKNetlistWriter.h"

namespace zar::test {

// One primitive write, with its two nodes kept in the order the extractor passed them.
struct WrittenPrimitive {
    char kind;  // 'R', 'L', 'C' or 'S' (short)
    int node1;
    int node2;
    double value;  // ohm, henry, farad; 0 for a short
};

class RecordingNetlistWriter final : public IKNetlistWriter {
public:
    HRESULT QueryInterface(REFIID iid, void** ppvObject) override {
        // A null out pointer is refused before anything is written.
        if (!ppvObject) return E_POINTER;
        *ppvObject = iid == IID_IUnknown || iid == IID_IKNetlistWriter ? this : nullptr;
        // Only IUnknown and IKNetlistWriter are answered; any other iid leaves the out pointer
        // null and gets E_NOINTERFACE, and no reference is added in either case.
        return *ppvObject ? S_OK : E_NOINTERFACE;
    }
    ULONG AddRef() override { return StaticAddRef(); }
    ULONG Release() override { return StaticRelease(); }

    HRESULT SetExternalNodes(int count, const int* nodes) override {
        // assign replaces the list rather than appending, so after several scopes terminals hold
        // only the last scope's nodes while scopesOpened keeps the total; a count of 0 leaves the
        // list empty.
        terminals.assign(nodes, nodes + count);
        ++scopesOpened;
        return S_OK;
    }
    HRESULT EndSubcircuit() override {
        ++scopesClosed;
        return S_OK;
    }
    HRESULT WriteShort(int node1, int node2) override { return Record('S', node1, node2, 0); }
    HRESULT WriteCapacitor(int node1, int node2, double farads) override { return Record('C', node1, node2, farads); }
    HRESULT WriteInductor(int node1, int node2, double henries) override { return Record('L', node1, node2, henries); }
    HRESULT WriteResistor(int node1, int node2, double ohms) override { return Record('R', node1, node2, ohms); }
    HRESULT ReportError(const char* text) override {
        // A null text is kept as an empty string, so errors.size() still equals the number of
        // reports.
        errors.emplace_back(text ? text : "");
        return S_OK;
    }

    // Not written by extractors; recorded as unexpected.
    HRESULT BeginElement(const char*, int, const int*) override { return Unexpected(); }
    HRESULT AddRealArrayParameter(const char*, const double*, int) override { return Unexpected(); }
    HRESULT AddIntParameter(const char*, int) override { return Unexpected(); }
    HRESULT AddRealParameter(const char*, double) override { return Unexpected(); }
    HRESULT EndElement() override { return Unexpected(); }
    HRESULT SetElementNodes(int, const int*) override { return Unexpected(); }
    HRESULT WriteIdealLine(int, int, double, double, double) override { return Unexpected(); }
    HRESULT BeginTabulatedLine(int, const int*, double, int) override { return Unexpected(); }
    HRESULT AddTabulatedLinePoint(double, double, double, double, double) override { return Unexpected(); }
    HRESULT EndTabulatedLine() override { return Unexpected(); }
    HRESULT SetAliasName(const char*) override { return Unexpected(); }
    HRESULT SetAliasFlag(int) override { return Unexpected(); }
    HRESULT SetElementRecord(IKElementRecord*) override { return Unexpected(); }
    HRESULT GetAliasService(IKAliasService**) override { return Unexpected(); }
    HRESULT AddParameter(IKParameterData*) override { return Unexpected(); }

    std::vector<int> terminals;
    std::vector<WrittenPrimitive> primitives;
    std::vector<std::string> errors;
    int scopesOpened = 0;
    int scopesClosed = 0;
    // Counts calls to any writer method outside scopes, primitives and error reports.
    int unexpectedCalls = 0;

private:
    HRESULT Record(char kind, int node1, int node2, double value) {
        primitives.push_back({kind, node1, node2, value});
        return S_OK;
    }
    // Counts the call and answers E_NOTIMPL, so an extractor that checks results sees the call
    // fail as well.
    HRESULT Unexpected() {
        ++unexpectedCalls;
        return E_NOTIMPL;
    }
};

}  // namespace zar::test
