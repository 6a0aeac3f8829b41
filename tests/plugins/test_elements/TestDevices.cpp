/*
 * Implements a junction diode as a nonlinear device core and wraps it, with series resistors and
 * further diodes, in aggregates. DeviceSetup caches the core's parameters for an operating point
 * and replaces values left at DBL_MAX with defaults. DeviceEval then turns the branch voltage into
 * current and charge, built as straight lines in the KNLVar voltage so that their partials follow
 * it. The wrapping aggregates only forward values through SetComponentParams using the diode's
 * indexes (kIS, kCJO, kTT, kRS), which must stay aligned with KTestDiode's table. A self-heating
 * resistor core and its three-terminal wrapper complete the set.
 */
#include "test_elements/TestDevices.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {
// The constants of the reference simulator (ngspice), so that its diode is an exact oracle.
constexpr double kBoltzmann = 1.38064852e-23;
constexpr double kCharge = 1.6021766208e-19;
constexpr int kString = 16, kResistance = 3, kCapacitance = 5, kCurrent = 2, kTemperature = 6, kNone = 15;
}  // namespace

constinit KParamDef KTestDiodeCore::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, kString, 0, u"X", u"Element ID"),
    KParamDef(u"IS", IKParamDef::Real, kCurrent, 0, u"1e-14", u"Saturation current"),
    KParamDef(u"N", IKParamDef::Real, kNone, 0, u"1", u"Emission coefficient"),
    KParamDef(u"CJO", IKParamDef::Real, kCapacitance, 0, u"0", u"Zero-bias junction capacitance"),
    KParamDef(u"VJ", IKParamDef::Real, kNone, 0, u"1", u"Junction potential"),
    KParamDef(u"M", IKParamDef::Real, kNone, 0, u"0.5", u"Grading coefficient"),
    KParamDef(u"FC", IKParamDef::Real, kNone, 0, u"0.5", u"Forward-bias depletion capacitance coefficient"),
    KParamDef(u"TT", IKParamDef::Real, kNone, 0, u"0", u"Transit time"),
    KParamDef(u"GJ", IKParamDef::Real, kNone, 0, u"1e-12", u"Conductance across the junction"),
    KParamDef(u"T", IKParamDef::Real, kTemperature, 0, u"300.15", u"Temperature"),
    KParamDef(u"FAIL", IKParamDef::Real, kNone, 0, u"0", u"1: the current is NaN; 2: evaluation fails"),
    KParamDef::Terminator(),
};
// The core's single branch; v[1], i[1] and q[1] in DeviceEval refer to it.
const char16_t* const KTestDiodeCore::s_BranchNames[] = {u"VD"};

// A parameter that the aggregate above leaves unset (DBL_MAX) takes its default.
void KTestDiodeCore::DeviceSetup(int opIndex) {
    const KIndex point = SweepPointOf(opIndex);
    const auto real = [&](int index, double fallback) {
        const double value = GetRealParam(index, point);
        // The test is exact equality with DBL_MAX, so any other value, zero included, is kept as
        // given.
        return value == std::numeric_limits<double>::max() ? fallback : value;
    };
    m_is = real(1, 1e-14);
    // N·k·T/q. With N 1 and T 300.15 K this is about 0.02586 V.
    m_nvt = real(2, 1.0) * kBoltzmann * real(9, 300.15) / kCharge;
    m_cjo = real(3, 0.0);
    m_vj = real(4, 1.0);
    m_m = real(5, 0.5);
    m_fc = real(6, 0.5);
    m_tt = real(7, 0.0);
    m_gj = real(8, 1e-12);
    m_fail = real(10, 0.0);
}

// Values and slopes in plain numbers, carried onto the voltage's partials.
void KTestDiodeCore::DeviceEval(KNLVar* v, KNLVar* i, KNLVar* q) {
    // FAIL 2 throws before any output is written. FAIL 1 keeps the slope and makes only the
    // current's value NaN.
    if (m_fail == 2) throw std::runtime_error("the test diode was told to fail");
    const double vd = v[1].GetValue();
    const double e = std::exp(vd / m_nvt);
    // The exponential current plus GJ·vd keeps the slope at least GJ when the exponential vanishes
    // in reverse bias. At vd 0.6 with the defaults, e ≈ exp(23.2) ≈ 1.2e10, so id ≈ 1.2e-4 A and
    // gd ≈ 4.6e-3 S.
    const double id = m_is * (e - 1.0) + m_gj * vd;
    const double gd = m_is * e / m_nvt + m_gj;
    // Builds slope·v[1] + (value − slope·vd): a KNLVar equal to value at the present voltage,
    // whose partials are slope times those of v[1].
    const auto line = [&](double value, double slope) { return slope * v[1] + (value - slope * vd); };
    i[1] = m_fail == 1 ? line(std::numeric_limits<double>::quiet_NaN(), gd) : line(id, gd);
    if (!q) return;
    double charge = m_tt * m_is * (e - 1.0), capacitance = m_tt * m_is * e / m_nvt;
    const double corner = m_fc * m_vj;
    // The corner is FC·VJ, 0.25 V with the defaults. Below it the depletion charge follows (1 −
    // vd/VJ)^(1 − M), and at vd 0 it is 0 with capacitance CJO.
    if (vd < corner) {
        const double s = std::pow(1.0 - vd / m_vj, -m_m);
        charge += m_cjo * m_vj * (1.0 - (1.0 - vd / m_vj) * s) / (1.0 - m_m);
        capacitance += m_cjo * s;
    } else {
        // The linear extension continues smoothly from the corner. At vd equal to the corner the
        // added term is 0, leaving CJO·f1, which equals the lower branch's charge there. The
        // capacitance CJO/f2·(f3 + M·FC) reduces to CJO·(1 − FC)^−M, the lower branch's value.
        const double f1 = m_vj * (1.0 - std::pow(1.0 - m_fc, 1.0 - m_m)) / (1.0 - m_m);
        const double f2 = std::pow(1.0 - m_fc, 1.0 + m_m);
        const double f3 = 1.0 - m_fc * (1.0 + m_m);
        charge += m_cjo * f1 + m_cjo / f2 * (f3 * (vd - corner) + m_m / (2.0 * m_vj) * (vd * vd - corner * corner));
        capacitance += m_cjo / f2 * (f3 + m_m * vd / m_vj);
    }
    q[1] = line(charge, capacitance);
}

// As the framework's models report: each sample's density 2 q |I| (A^2/Hz)
// through the noise row, which hands the spectrum normalised to 4kT0.
void KTestDiodeCore::EvalNoise(int, KRealMatrix& I, KRealMatrix&, KReal3DArray&, KReal3DArray&, KRealMatrix&,
                               KRealVector& frequencies, KCmplx3DArray& perFrequency, KReal3DArray& perSample) {
    const int nTime = I.GetNumbCols();
    KRealVector shot(nTime);
    // For example, 1 mA gives 2 × 1.602e-19 × 1e-3 ≈ 3.2e-22 A^2/Hz.
    for (int t = 1; t <= nTime; ++t) shot(t) = 2 * kCharge * std::fabs(I(1, t));
    ComputeFlickerNoiseRow(1, shot, 0.0, frequencies, perFrequency, perSample);
}

// The diode's parameters after ID: the junction's, RS, then T.
constinit KParamDef KTestDiode::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, kString, 0, u"D", u"Element ID"),
    KParamDef(u"IS", IKParamDef::Real, kCurrent, 0, u"1e-14", u"Saturation current"),
    KParamDef(u"N", IKParamDef::Real, kNone, 0, u"1", u"Emission coefficient"),
    KParamDef(u"CJO", IKParamDef::Real, kCapacitance, 0, u"0", u"Zero-bias junction capacitance"),
    KParamDef(u"VJ", IKParamDef::Real, kNone, 0, u"1", u"Junction potential"),
    KParamDef(u"M", IKParamDef::Real, kNone, 0, u"0.5", u"Grading coefficient"),
    KParamDef(u"FC", IKParamDef::Real, kNone, 0, u"0.5", u"Forward-bias depletion capacitance coefficient"),
    KParamDef(u"TT", IKParamDef::Real, kNone, 0, u"0", u"Transit time"),
    KParamDef(u"GJ", IKParamDef::Real, kNone, 0, u"1e-12", u"Conductance across the junction"),
    KParamDef(u"T", IKParamDef::Real, kTemperature, 1, u"_TEMP", u"Temperature"),
    KParamDef(u"FAIL", IKParamDef::Real, kNone, 0, u"0", u"1: the current is NaN; 2: evaluation fails"),
    KParamDef(u"RS", IKParamDef::Real, kResistance, 0, u"0", u"Series resistance"),
    KParamDef::Terminator(),
};

// RS runs from node 1 to node 3 and the junction from node 3 to node 2, so the two are in series
// between nodes 1 and 2.
KTestDiode::KTestDiode()
    : KNLAgregateModelEx1(2, 3, 0),
      m_junction(u"_TEST_DIODE_CORE", &m_firstComponent, 3, 2, 1),
      m_series(u"RES", &m_firstComponent, 1, 3) {
    // Gives the junction component 0.6 as its DC guess; at 0.6 V the default junction carries
    // about 0.12 mA.
    m_junction.SetDCGuess(0, 0.6);
}

// Unset values (DBL_MAX, from an aggregate above) pass on; the junction takes its defaults for them.
void KTestDiode::SetComponentParams(const KIndex& point) {
    // Indexes 1 to 10 (IS through FAIL, with T at 9) match the core's table one for one, so they
    // pass unchanged. RS, at index 11, belongs to the diode alone.
    for (int p = 1; p <= 10; ++p) m_junction.SetRealParam(p, point, GetRealParam(p, point));
    const double rs = GetRealParam(11, point);
    m_series.SetRealParam(1, point, rs == std::numeric_limits<double>::max() ? 0.0 : rs);
}

namespace {
// Indexes of the diode's table.
constexpr int kIS = 1, kCJO = 3, kTT = 7, kRS = 11;
}  // namespace

constinit KParamDef KTestDiodeDivider::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, kString, 0, u"X", u"Element ID"),
    KParamDef(u"R1", IKParamDef::Real, kResistance, 0, u"1000", u"Upper resistor"),
    KParamDef(u"R2", IKParamDef::Real, kResistance, 0, u"2000", u"Lower resistor"),
    KParamDef(u"IS", IKParamDef::Real, kCurrent, 0, u"1e-14", u"Saturation current"),
    KParamDef(u"RS", IKParamDef::Real, kResistance, 0, u"10", u"Series resistance"),
    KParamDef(u"CJO", IKParamDef::Real, kCapacitance, 0, u"1e-12", u"Zero-bias junction capacitance"),
    KParamDef(u"TT", IKParamDef::Real, kNone, 0, u"1e-9", u"Transit time"),
    KParamDef::Terminator(),
};

KTestDiodeDivider::KTestDiodeDivider()
    : KNLAgregateModelEx1(2, 3, 0),
      m_upper(u"RES", &m_firstComponent, 1, 3),
      m_lower(u"RES", &m_firstComponent, 3, 0),
      m_diode(u"D^TEST_DIODE", &m_firstComponent, 3, 2) {}

// Only IS, RS, CJO and TT reach the diode; its other values stay unset and fall to the core's
// defaults.
void KTestDiodeDivider::SetComponentParams(const KIndex& point) {
    m_upper.SetRealParam(1, point, GetRealParam(1, point));
    m_lower.SetRealParam(1, point, GetRealParam(2, point));
    m_diode.SetRealParam(kIS, point, GetRealParam(3, point));
    m_diode.SetRealParam(kRS, point, GetRealParam(4, point));
    m_diode.SetRealParam(kCJO, point, GetRealParam(5, point));
    m_diode.SetRealParam(kTT, point, GetRealParam(6, point));
}

constinit KParamDef KTestDiodePair::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, kString, 0, u"X", u"Element ID"),
    KParamDef(u"R", IKParamDef::Real, kResistance, 0, u"500", u"Base resistance"),
    KParamDef(u"IS", IKParamDef::Real, kCurrent, 0, u"1e-14", u"Saturation current"),
    KParamDef(u"RS", IKParamDef::Real, kResistance, 0, u"5", u"Series resistance"),
    KParamDef(u"CJO", IKParamDef::Real, kCapacitance, 0, u"2e-12", u"Zero-bias junction capacitance"),
    KParamDef::Terminator(),
};

KTestDiodePair::KTestDiodePair()
    : KNLAgregateModelEx1(2, 4, 0),
      m_r1(u"RES", &m_firstComponent, 1, 3),
      m_d1(u"D1^TEST_DIODE", &m_firstComponent, 3, 0),
      m_r2(u"RES", &m_firstComponent, 3, 4),
      m_d2(u"D2^TEST_DIODE", &m_firstComponent, 4, 2),
      m_r3(u"RES", &m_firstComponent, 4, 0) {}

// With the default R of 500 the three resistors are 500, 1000 and 1500 ohm. Both diodes share IS,
// RS and CJO from indexes 2 to 4.
void KTestDiodePair::SetComponentParams(const KIndex& point) {
    const double r = GetRealParam(1, point);
    m_r1.SetRealParam(1, point, r);
    m_r2.SetRealParam(1, point, 2 * r);
    m_r3.SetRealParam(1, point, 3 * r);
    for (KModelComponent* d : {&m_d1, &m_d2}) {
        d->SetRealParam(kIS, point, GetRealParam(2, point));
        d->SetRealParam(kRS, point, GetRealParam(3, point));
        d->SetRealParam(kCJO, point, GetRealParam(4, point));
    }
}

constinit KParamDef KTestFloatingPair::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, kString, 0, u"X", u"Element ID"),
    KParamDef(u"GJ1", IKParamDef::Real, kNone, 0, u"1e-15", u"Conductance across junction 1"),
    KParamDef(u"GJ2", IKParamDef::Real, kNone, 0, u"1e-15", u"Conductance across junction 2"),
    KParamDef::Terminator(),
};

KTestFloatingPair::KTestFloatingPair()
    : KNLAgregateModelEx1(2, 4, 0),
      m_upper(u"_TEST_DIODE_CORE", &m_firstComponent, 3, 1, 1),
      m_tie(u"_TEST_DIODE_CORE", &m_firstComponent, 3, 4, 2),
      m_lower(u"_TEST_DIODE_CORE", &m_firstComponent, 2, 4, 3) {}

// The tie junction gets IS 1 A and GJ 0, so it conducts readily, while the outer junctions get IS
// 1e-15 and only GJ1 or GJ2 across them. Nodes 3 and 4 reach the terminals only through these
// junctions and have no path to ground.
void KTestFloatingPair::SetComponentParams(const KIndex& point) {
    // The junction's table: IS first, GJ eighth.
    constexpr int kJunctionIS = 1, kJunctionGJ = 8;
    m_upper.SetRealParam(kJunctionIS, point, 1e-15);
    m_upper.SetRealParam(kJunctionGJ, point, GetRealParam(1, point));
    m_tie.SetRealParam(kJunctionIS, point, 1.0);
    m_tie.SetRealParam(kJunctionGJ, point, 0.0);
    m_lower.SetRealParam(kJunctionIS, point, 1e-15);
    m_lower.SetRealParam(kJunctionGJ, point, GetRealParam(2, point));
}

constinit KParamDef KTestDiodeNest::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, kString, 0, u"X", u"Element ID"),
    KParamDef(u"R", IKParamDef::Real, kResistance, 0, u"300", u"Shunt resistance"),
    KParamDef::Terminator(),
};

KTestDiodeNest::KTestDiodeNest()
    : KNLAgregateModelEx1(2, 3, 0),
      m_pair(u"P^TEST_DIODE_PAIR", &m_firstComponent, 1, 3),
      m_diode(u"D3^TEST_DIODE", &m_firstComponent, 3, 2),
      m_shunt(u"RES", &m_firstComponent, 3, 0) {}

// The pair keeps its own defaults (R, IS, RS, CJO unset).
void KTestDiodeNest::SetComponentParams(const KIndex& point) {
    // All four of the pair's values are set here, so its resistors become 400, 800 and 1200 ohm.
    // D3 gets only RS 8; its other values reach its core unset.
    m_pair.SetRealParam(1, point, 400.0);
    m_pair.SetRealParam(2, point, 2e-14);
    m_pair.SetRealParam(3, point, 4.0);
    m_pair.SetRealParam(4, point, 1e-12);
    m_diode.SetRealParam(kRS, point, 8.0);
    m_shunt.SetRealParam(1, point, GetRealParam(1, point));
}

constinit KParamDef KTestHotResistorCore::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, kString, 0, u"X", u"Element ID"),
    KParamDef(u"R0", IKParamDef::Real, kResistance, 0, u"100", u"Resistance at no temperature rise"),
    KParamDef(u"TC", IKParamDef::Real, kNone, 0, u"0.004", u"Temperature coefficient (1/K)"),
    KParamDef::Terminator(),
};
const char16_t* const KTestHotResistorCore::s_BranchNames[] = {u"V", u"DT"};

void KTestHotResistorCore::DeviceSetup(int opIndex) {
    const KIndex point = SweepPointOf(opIndex);
    // Unlike in the diode core, no default replaces a DBL_MAX value here.
    m_r0 = GetRealParam(1, point);
    m_tc = GetRealParam(2, point);
}

void KTestHotResistorCore::DeviceEval(KNLVar* v, KNLVar* i, KNLVar* q) {
    // The resistance rises with the branch 2 voltage. With R0 100 and TC 0.004, DT 250 gives 100 ×
    // (1 + 1) = 200 ohm, so 1 V drives 5 mA.
    i[1] = v[1] / (m_r0 * (1.0 + m_tc * v[2]));
    i[2] = -(v[1] * i[1]);
    if (q) q[1] = q[2] = 0.0 * v[1];
}

constinit KParamDef KTestHotResistor::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, kString, 0, u"X", u"Element ID"),
    KParamDef(u"R0", IKParamDef::Real, kResistance, 0, u"100", u"Resistance at no temperature rise"),
    KParamDef(u"TC", IKParamDef::Real, kNone, 0, u"0.004", u"Temperature coefficient (1/K)"),
    KParamDef(u"RTH", IKParamDef::Real, kNone, 0, u"50", u"Thermal resistance (K/W)"),
    KParamDef::Terminator(),
};

namespace {
const int kHotNodes[] = {1, 2, 3, 0, -1};
const int kHotBranches[] = {1, 2};
}  // namespace

// Three terminals over three nodes leave no internal node: node 3, the core's third node, is a
// terminal, and RTH also ties it to ground.
KTestHotResistor::KTestHotResistor()
    : KNLAgregateModelEx1(3, 3, 0),
      m_core(u"_TEST_HOTRES_CORE", &m_firstComponent, kHotNodes, kHotBranches),
      m_thermal(u"RES", &m_firstComponent, 3, 0) {}

void KTestHotResistor::SetComponentParams(const KIndex& point) {
    m_core.SetRealParam(1, point, GetRealParam(1, point));
    m_core.SetRealParam(2, point, GetRealParam(2, point));
    m_thermal.SetRealParam(1, point, GetRealParam(3, point));
}

constinit KParamDef KTestDiodeLadder::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, kString, 0, u"X", u"Element ID"),
    KParamDef(u"RL", IKParamDef::Real, kResistance, 0, u"1000", u"Load resistance"),
    KParamDef::Terminator(),
};

KTestDiodeLadder::KTestDiodeLadder()
    : KNLAgregateModelEx1(2, 4, 0),
      m_ladder(u"TEST_AGG_LADDER", &m_firstComponent, 1, 3),
      m_diode(u"D^TEST_DIODE", &m_firstComponent, 3, 2),
      m_load(u"RES", &m_firstComponent, 3, 0),
      m_rc(u"TEST_AGG_RC", &m_firstComponent, 3, 4),
      m_drain(u"RES", &m_firstComponent, 4, 0) {}

// The ladder: L 1 nH, R 20 ohm, C 1 pF; the RC: 50 ohm, 1 pF; the diode: RS
// 10 ohm, CJO 1 pF, TT 1 ns, its other values its defaults.
void KTestDiodeLadder::SetComponentParams(const KIndex& point) {
    m_ladder.SetRealParam(1, point, 1e-9);
    m_ladder.SetRealParam(2, point, 20.0);
    m_ladder.SetRealParam(3, point, 1e-12);
    m_rc.SetRealParam(1, point, 50.0);
    m_rc.SetRealParam(2, point, 1e-12);
    m_diode.SetRealParam(kRS, point, 10.0);
    m_diode.SetRealParam(kCJO, point, 1e-12);
    m_diode.SetRealParam(kTT, point, 1e-9);
    // RL sets both the load at node 3 and the drain at node 4, so with the default of 1000 ohm the
    // RC branch also ends in 1000 ohm to ground.
    m_load.SetRealParam(1, point, GetRealParam(1, point));
    m_drain.SetRealParam(1, point, GetRealParam(1, point));
}
