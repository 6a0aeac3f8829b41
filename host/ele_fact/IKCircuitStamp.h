#pragma once
// The modified-nodal stamp of a built-in element, which the simulator uses
// where it assembles a circuit itself (the flattened components of a
// nonlinear aggregate). Unknowns, in order: the voltages of the element's
// terminals 1..n, then the currents of its m internal branches (n+1..n+m).
// Rows 1..n are the currents the element draws out of its terminals, rows
// n+1..n+m its branch equations; every entry is the coefficient of an
// unknown at the sweep point (small signal: independent sources are zero).
// Elements that are pure admittances have no branches and their stamp is
// their admittance matrix.
//
// The element's noise is stated over the same unknowns, as sources on the
// right-hand side of its rows, so that a near-zero resistance or an ideal
// short never becomes a huge admittance: rows 1..n the noise currents
// injected at its terminals, rows n+1..n+m the noise voltages of its branch
// equations (a resistance R in a branch: (T / T0) R, where the admittance
// form would give (T / T0) / R). Normalised as the noise correlation
// matrices (units of 4kT0, T0 = 290 K).
#include "platform/unknown.h"
#include "sdk/KComplex.h"
#include "sdk/KIndex.h"

struct IKCircuitStamp : IUnknown {
    virtual HRESULT GetNumbBranchCurrents(int* count) = 0;
    // A one-based (n+m) x (n+m) table owned by the element, valid until its next call.
    virtual HRESULT GetStamp(const KIndex* point, KComplex*** rows, int* size) = 0;
    // The independent DC sources of the m branch equations (volts), values[0..m-1].
    virtual HRESULT GetDCSources(const KIndex* point, double* values) = 0;
    // The (n+m) x (n+m) correlation of the sources of its rows at the point,
    // one-based, owned by the element, valid until its next call.
    virtual HRESULT GetStampNoise(const KIndex* point, KComplex*** rows, int* size) = 0;
    // The element's terminal count n at the point: its record's, or what the
    // instance's own parameters set (NPORT_F: N + 1), without building the
    // stamp. E_FAIL, silently, where the values set none.
    virtual HRESULT GetNumbTerminals(const KIndex* point, int* count) = 0;

protected:
    ~IKCircuitStamp() = default;
};
// Private to this simulator; generated for it.
inline constexpr IID IID_IKCircuitStamp = MakeGuid("2D9E51C4-7A06-4F3B-B8E2-51C0A9F4D613");
