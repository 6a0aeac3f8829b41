#pragma once
// An extractor of the simulator's math library: given an element's
// admittance matrices at a list of frequencies, it writes an equivalent
// circuit through a netlist writer.
#include "platform/unknown.h"
#include "sdk/KComplex.h"

struct IKNetlistWriter;

struct IKNetExtractor : IUnknown {
    virtual HRESULT ReservedSlot3() { return E_NOTIMPL; }
    // Starts a new data set of count frequencies (Hz); matrices set before are dropped.
    virtual HRESULT SetFrequencies(int count, const double* frequencies) = 0;
    // The admittance matrix at frequency index (from 0): a one-based table of
    // one-based rows, [1..size][1..size], copied.
    virtual HRESULT SetYMatrix(int index, const KComplex* const* rows, int size) = 0;
    virtual HRESULT ReservedSlot6() { return E_NOTIMPL; }
    // Writes the equivalent circuit as a scope of its own, with the element's
    // nodes as terminals 1..size (the caller names them by SetElementNodes).
    virtual HRESULT WriteNetlist(IKNetlistWriter* writer, int level) = 0;

protected:
    ~IKNetExtractor() = default;
};
// The simulator publishes no identifier for its extractor objects; this one is ours.
inline constexpr IID IID_IKNetExtractor = MakeGuid("77CB0251-6E78-4291-ADFC-4E1FDA2838DE");
