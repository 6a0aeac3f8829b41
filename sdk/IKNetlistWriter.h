#pragma once
// The simulator's netlist writer: what a model, an aggregate or an extractor
// writes an equivalent circuit through. Node numbers are those of the
// writer's current scope: 0 is ground; the terminals declared by
// SetExternalNodes map to the nodes that the preceding SetElementNodes named
// in the enclosing scope, and any other number of the scope is an internal
// node of its own.
#include "platform/unknown.h"

struct IKAliasService;
struct IKElementRecord;
struct IKParameterData;

#define ZAR_RESERVED_SLOT(n) \
    virtual HRESULT ReservedSlot##n() { return E_NOTIMPL; }

struct IKNetlistWriter : IUnknown {
    // Slot 3. Opens a scope with these terminals (see above); at the top the
    // terminals are the numbers themselves.
    virtual HRESULT SetExternalNodes(int count, const int* nodes) = 0;
    // Slots 4 to 10: an element written as itself, with its parameters.
    virtual HRESULT BeginElement(const char* name, int count, const int* nodes) = 0;
    virtual HRESULT AddRealArrayParameter(const char* name, const double* values, int count) = 0;
    ZAR_RESERVED_SLOT(06)
    virtual HRESULT AddIntParameter(const char* name, int value) = 0;
    ZAR_RESERVED_SLOT(08)
    virtual HRESULT AddRealParameter(const char* name, double value) = 0;
    virtual HRESULT EndElement() = 0;
    // Slot 11. The nodes, in this scope, that the next scope's terminals stand for.
    virtual HRESULT SetElementNodes(int count, const int* nodes) = 0;
    // Slots 12 to 16: primitives between two nodes.
    virtual HRESULT WriteShort(int node1, int node2) = 0;
    virtual HRESULT WriteCapacitor(int node1, int node2, double farads) = 0;
    virtual HRESULT WriteInductor(int node1, int node2, double henries) = 0;
    virtual HRESULT WriteResistor(int node1, int node2, double ohms) = 0;
    // electricalLength in radians at frequency.
    virtual HRESULT WriteIdealLine(int node1, int node2, double impedance, double electricalLength,
                                   double frequency) = 0;
    ZAR_RESERVED_SLOT(17)
    ZAR_RESERVED_SLOT(18)
    // Slots 19 to 21: a line tabulated over frequency, per unit length.
    virtual HRESULT BeginTabulatedLine(int conductors, const int* nodes, double length, int reserved) = 0;
    virtual HRESULT AddTabulatedLinePoint(double frequency, double r, double l, double c, double g) = 0;
    virtual HRESULT EndTabulatedLine() = 0;
    ZAR_RESERVED_SLOT(22)
    ZAR_RESERVED_SLOT(23)
    // Slot 24. Closes the scope that the last SetExternalNodes opened.
    virtual HRESULT EndSubcircuit() = 0;
    virtual HRESULT ReportError(const char* text) = 0;
    ZAR_RESERVED_SLOT(26)
    ZAR_RESERVED_SLOT(27)
    ZAR_RESERVED_SLOT(28)
    ZAR_RESERVED_SLOT(29)
    ZAR_RESERVED_SLOT(30)
    ZAR_RESERVED_SLOT(31)
    // Slots 32 to 36: the element being written under another name, its
    // record and parameter objects, and the writer's alias service (null
    // when it has none; owned by the writer).
    virtual HRESULT SetAliasName(const char* name) = 0;
    virtual HRESULT SetAliasFlag(int flag) = 0;
    virtual HRESULT SetElementRecord(IKElementRecord* record) = 0;
    virtual HRESULT GetAliasService(IKAliasService** service) = 0;
    virtual HRESULT AddParameter(IKParameterData* parameter) = 0;

protected:
    ~IKNetlistWriter() = default;
};

#undef ZAR_RESERVED_SLOT

inline constexpr IID IID_IKNetlistWriter = MakeGuid("EDF2B1CD-7274-4B18-9214-DBAB3B68D482");
