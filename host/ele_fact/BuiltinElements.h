#pragma once
// The simulator's built-in elements that aggregates place as components by
// name. Parameter 0 of each is its "ID"; the others are reals by index as
// listed. A value that a component leaves unset (DBL_MAX), or a missing
// parameter, takes the default shown in parentheses. Nodes are the
// element's terminals in order.
//
//   RES    (a, b)        1 R ohm (50). Resistor.
//   CAP    (a, b)        1 C farad (1e-12); negative values are taken as they are.
//   IND    (a, b)        1 L henry (1e-9); 0 is an ideal short.
//   SRL    (a, b)        1 R ohm (0), 2 L henry (1e-9): R and L in series.
//   SRC    (a, b)        1 R ohm (0), 2 C farad (1e-12): R and C in series.
//   INDRK  (a, b, k)     1 R ohm (0), 2 L henry (1e-9): R and L in series from a
//                        to b, whose current I (entering at a) is the voltage
//                        of its coupling node k: V(k) = I. The current that the
//                        couplings on k inject into it is added to the series
//                        voltage: V(a, b) = (R + jwL) I + sum of jwM I' over
//                        the couplings. Several couplings on one k add. Noise:
//                        the thermal noise of R (4kTR in series).
//   INDM   (k1, k2)      1 M henry (0), signed; 2 and 3 (1e-9) are not used.
//                        Mutual inductance between the two INDRK whose coupling
//                        nodes are k1 and k2: it injects jwM V(k2) into k1 and
//                        jwM V(k1) into k2, so that with M > 0 the currents
//                        entering both at a add their fluxes. Noiseless.
//   K      (k1, k2)      1 K (0), 2 L1 henry (1e-9), 3 L2 henry (1e-9): as INDM
//                        with M = K sqrt(L1 L2), L1 and L2 being the
//                        inductances of the INDRK on k1 and on k2.
//   MUC2   (n1, n2, n3, n4)  1 L1 henry (1e-9), 2 R1 ohm (0), 3 L2 henry (1e-9),
//                        4 R2 ohm (0), 5 K (0): R1 and L1 in series from n1 to
//                        n3, R2 and L2 from n2 to n4, coupled by M = K
//                        sqrt(L1 L2) with the dots at n1 and n2: V(n1, n3) =
//                        (R1 + jwL1) I1 + jwM I2, I1 and I2 entering at n1 and
//                        n2. Noise: the thermal noise of R1 and R2 only.
//   NPORT_F (p1, ..., pN, ref)  N + 1 nodes, set per instance (record flag
//                        0x20000): an N-port of S parameters read from a
//                        Touchstone file (TouchstoneData.h), ports against the
//                        last node. 1 N (2, integer), 2 FILE (path), 8 TNOISE
//                        kelvin (290): the temperature of its thermal noise,
//                        not negative; 3 to 7 and 9 (integers) are accepted
//                        and not used. N is one value for the whole sweep.
//                        Between the file's frequencies S is linear in its
//                        real and imaginary parts, beyond them the end values
//                        hold; Y = (1 - S)(1 + S)^-1 / R. A file that is
//                        missing, malformed, unsorted or of another port count
//                        is reported as the element's error.
//   GYR8R  (a, b, c, d)  1 R ohm (1): ideal gyrator of gyration resistance R
//                        between the ports (a, b) and (c, d): V(c, d) = R I1
//                        and V(a, b) = -R I2, I1 being the current that enters
//                        at a and leaves at b, I2 the one that enters at c and
//                        leaves at d. With R = 1 the current of either port is
//                        in amperes the voltage of the other port in volts.
//   CCCS   (a, b, c, d)  1 A (1), 2 TD second (0), 3 RIN ohm (0), 4 ROUT ohm
//                        (0 = none), 5 and 6 reserved, must be 0. The
//                        controlling current I enters at a and leaves at b
//                        through a sensing path of resistance RIN (0: a short,
//                        V(a) = V(b)); A exp(-j w TD) I enters at c and leaves
//                        at d, with ROUT across (c, d) when not 0. Placed as
//                        (a, b, 0, b) it passes I from a to b and draws A I
//                        more from ground into b: b receives (1 + A) I.
//   CCVS   (a, b, c, d)  1 R ohm (1), 2 TD second (0), 3 RIN ohm (0), 4 ROUT
//                        ohm (0), 5 and 6 reserved, must be 0. The controlling
//                        current I1 enters at a and leaves at b through RIN;
//                        V(c, d) = R exp(-j w TD) I1 + ROUT I2, I2 entering at
//                        c and leaving at d.
//   DCVS   (a, b)        1 V volt (0): ideal DC voltage source, V(a, b) = V. Its
//                        value acts only at the operating point; for small
//                        signals it is a short between a and b.
//   ISENSE (a, t, b)     no parameters: zero-volt current sensor between a and
//                        t, its current entering at a and leaving at t. The
//                        third node b is the sensor's reference terminal and
//                        is not connected inside the element. Its current is
//                        its operating point "I", reported under the name its
//                        component gives it (IKReportOpPoint): "NAME.I".
//   _VSAMP (a, b)        no parameters: voltage sampler, an open circuit whose
//                        node pair defines one control branch of a nonlinear
//                        aggregate.
//
// Linear analysis. Every element states its modified-nodal stamp
// (IKCircuitStamp): unknowns are its terminal voltages and the currents of
// its internal branches (RES, IND, SRL: one branch carrying the element
// current; GYR8R: both port currents; CCCS, ISENSE, DCVS: the sensed or
// source current; CCVS: the sensed and the output current). Its admittance
// matrix (GetYMatrix) is that stamp with the branch currents eliminated. An
// ideal short or source has no admittance matrix: RES with R = 0, IND with
// L = 0, SRL with R = L = 0, GYR8R with R = 0, CCCS and CCVS with RIN = 0
// (and CCVS with ROUT = 0), DCVS and ISENSE always. Asked for one, such an
// element reports an error naming itself and answers E_FAIL, so a linear
// aggregate that stamps admittances fails with that error rather than use
// an approximation; a circuit that the simulator assembles itself from
// stamps (the flattened components of a nonlinear aggregate) holds them
// exactly.
//
// Noise. RES, CAP, IND, SRL and SRC are passive: their noise is the thermal
// noise of their admittance at the simulator's temperature T,
// (T / 290) (Y + Y^H) / 2, and inside an aggregate the Hermitian part of
// their admittance. INDRK, MUC2 and NPORT_F give their own noise, as above
// (the Hermitian part of the coupling-node form would not be their noise).
// INDM, K, GYR8R, CCCS, CCVS, DCVS, ISENSE and _VSAMP are noiseless. In a
// circuit assembled from stamps each element states its noise over its
// stamp's unknowns (GetStampNoise): RES, IND and SRL the noise voltage
// (T / 290) Re(Z) in their branch equation, CAP and SRC the noise current of
// their admittance, INDRK and MUC2 the noise voltages of their branch
// resistances, NPORT_F its own matrix. An ideal short is thus noiseless and
// a near-zero resistance keeps its small noise voltage instead of a noise
// current of the order of 1 / R.
#include <memory>
#include <optional>
#include <string>

#include "ele_fact/BuiltinModel.h"
#include "ele_fact/TouchstoneData.h"
#include "sdk/IKReportOpPoint.h"

namespace zar::host {

class ResistorModel final : public BuiltinModel {
public:
    explicit ResistorModel(const BuiltinRecord& record) : BuiltinModel(record, 1, true) {}

private:
    void Stamp(const KIndex& point, StampBuilder& s) override;
};

class CapacitorModel final : public BuiltinModel {
public:
    explicit CapacitorModel(const BuiltinRecord& record) : BuiltinModel(record, 0, true) {}

private:
    void Stamp(const KIndex& point, StampBuilder& s) override;
};

class InductorModel final : public BuiltinModel {
public:
    explicit InductorModel(const BuiltinRecord& record) : BuiltinModel(record, 1, true) {}

private:
    void Stamp(const KIndex& point, StampBuilder& s) override;
};

class SeriesRLModel final : public BuiltinModel {
public:
    explicit SeriesRLModel(const BuiltinRecord& record) : BuiltinModel(record, 1, true) {}

private:
    void Stamp(const KIndex& point, StampBuilder& s) override;
};

class SeriesRCModel final : public BuiltinModel {
public:
    explicit SeriesRCModel(const BuiltinRecord& record) : BuiltinModel(record, 0, true) {}

private:
    void Stamp(const KIndex& point, StampBuilder& s) override;
};

class CoupledInductorModel final : public BuiltinModel {
public:
    explicit CoupledInductorModel(const BuiltinRecord& record) : BuiltinModel(record, 2, false) {}

private:
    void Stamp(const KIndex& point, StampBuilder& s) override;
    double BranchNoiseResistance(const KIndex& point, int k) override { return k == 1 ? Param(1, point) : 0.0; }
};

// INDM and K: the mutual inductance between two coupling nodes.
class MutualCouplingModel : public BuiltinModel {
public:
    explicit MutualCouplingModel(const BuiltinRecord& record) : BuiltinModel(record, 0, false) {}

private:
    void Stamp(const KIndex& point, StampBuilder& s) override;
    virtual double Mutual(const KIndex& point) const { return Param(1, point); }
};

class CouplingFactorModel final : public MutualCouplingModel {
public:
    using MutualCouplingModel::MutualCouplingModel;

private:
    double Mutual(const KIndex& point) const override;
};

class CoupledPairModel final : public BuiltinModel {
public:
    explicit CoupledPairModel(const BuiltinRecord& record) : BuiltinModel(record, 2, false) {}

private:
    void Stamp(const KIndex& point, StampBuilder& s) override;
    double BranchNoiseResistance(const KIndex& point, int k) override { return Param(2 * k, point); }
};

class TouchstoneModel final : public BuiltinModel {
public:
    explicit TouchstoneModel(const BuiltinRecord& record) : BuiltinModel(record, 0, false) {}

private:
    void Stamp(const KIndex& point, StampBuilder& s) override;
    int NumbTerminals(const KIndex&) const override;
    // The thermal noise at TNOISE, which must not be negative.
    void ComputeNoise(const KIndex& point) override;
    // The file's data, read again when the file or the port count changes.
    const TouchstoneData& Data();

    std::optional<TouchstoneData> m_data;
    std::u16string m_path;
};

class GyratorModel final : public BuiltinModel {
public:
    explicit GyratorModel(const BuiltinRecord& record) : BuiltinModel(record, 2, false) {}

private:
    void Stamp(const KIndex& point, StampBuilder& s) override;
};

// The two current-controlled sources share the parameter layout and checks.
class ControlledSourceModel : public BuiltinModel {
public:
    ControlledSourceModel(const BuiltinRecord& record, int numbBranches) : BuiltinModel(record, numbBranches, false) {}

protected:
    // The gain with its delay at the point, after the reserved parameters are checked.
    Complex DelayedGain(const KIndex& point) const;
};

class CccsModel final : public ControlledSourceModel {
public:
    explicit CccsModel(const BuiltinRecord& record) : ControlledSourceModel(record, 1) {}

private:
    void Stamp(const KIndex& point, StampBuilder& s) override;
};

class CcvsModel final : public ControlledSourceModel {
public:
    explicit CcvsModel(const BuiltinRecord& record) : ControlledSourceModel(record, 2) {}

private:
    void Stamp(const KIndex& point, StampBuilder& s) override;
};

// ISENSE: one branch that holds its first two nodes at the same potential.
class ShortBranchModel : public BuiltinModel {
public:
    explicit ShortBranchModel(const BuiltinRecord& record) : BuiltinModel(record, 1, false) {}

private:
    void Stamp(const KIndex& point, StampBuilder& s) override;
};

// ISENSE: the short branch, named in operating-point reports by the name
// its component hands over ("Short13" gives "Short13.I"; a name beginning
// with "^" gives "I"); without a name it runs no report.
class SensorModel final : public ShortBranchModel, public IKReportOpPoint {
public:
    using ShortBranchModel::ShortBranchModel;

    HRESULT QueryInterface(REFIID iid, void** ppvObject) override;
    ULONG AddRef() override { return ShortBranchModel::AddRef(); }
    ULONG Release() override { return ShortBranchModel::Release(); }
    HRESULT BeginOpPointReport(int) override { return m_reportName ? S_OK : S_FALSE; }
    HRESULT EndOpPointReport() override { return S_OK; }
    HRESULT SetOpPointName(const char* name) override;
    HRESULT SetOpPointTarget(IKElementRecord*, const int*, int) override { return S_OK; }
    HRESULT GetOpPointBranchName(int branch, const char16_t** name) override;

private:
    std::optional<std::string> m_reportName;
    std::u16string m_branchName;
};

// DCVS: the same branch with its voltage as the source of the branch equation.
class DCSourceModel final : public ShortBranchModel {
public:
    using ShortBranchModel::ShortBranchModel;

private:
    double DCSource(const KIndex& point, int) override { return Param(1, point); }
};

class VoltageSamplerModel final : public BuiltinModel {
public:
    explicit VoltageSamplerModel(const BuiltinRecord& record) : BuiltinModel(record, 0, false) {}

private:
    void Stamp(const KIndex&, StampBuilder&) override {}
};

}  // namespace zar::host
