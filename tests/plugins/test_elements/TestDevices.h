#pragma once
// Devices for the host's DC and small-signal analyses: a junction diode in
// the form of the common circuit simulators' diode (so that they are its
// oracle), aggregates of it, and a resistor that heats itself through a
// thermal node. Node numbers and networks are drawn in TestDevices.cpp.
#include "Simulate/FlickerNoise.h"
#include "Simulate/KNLAgModelComponent.h"
#include "Simulate/KNLAgregateModelEx.h"
#include "Simulate/KNLModelComponent.h"
#include "models/KNL_NBranchModel.h"

// The junction of a diode, one branch: I = IS (exp(V / (N Vt)) - 1) + GJ V,
// Q = TT IS (exp(V / (N Vt)) - 1) plus the depletion charge of CJO, VJ and M,
// continued linearly in capacitance above FC VJ. One noise source, shot
// noise 2 q |I|, reported normalised to 4kT0 as the framework's models do. FAIL = 1 answers NaN, FAIL = 2 fails with an error.
class KTestDiodeCore : public KNL_NBranchModelOf<1> {
public:
    static KParamDef s_ParamDefs[];
    static const char16_t* const s_BranchNames[];
    void DeviceSetup(int opIndex) override;
    void DeviceEval(KNLVar* v, KNLVar* i, KNLVar* q) override;
    int GetNoiseCount() override { return 1; }
    void GetNoiseSourceName(int, const char** name) override { *name = "shot"; }
    void EvalNoise(int source, KRealMatrix& I, KRealMatrix& Q, KReal3DArray& dI, KReal3DArray& dQ, KRealMatrix& V,
                   KRealVector& frequencies, KCmplx3DArray& perFrequency, KReal3DArray& perSample) override;

private:
    double m_is = 0, m_nvt = 0, m_cjo = 0, m_vj = 0, m_m = 0, m_fc = 0, m_tt = 0, m_gj = 0, m_fail = 0;
};

// Anode 1, cathode 2: the junction from internal node 3 to 2 behind the
// series resistance RS from 1 to 3. The junction's DC guess is 0.6 V.
class KTestDiode : public KNLAgregateModelEx1 {
public:
    static KParamDef s_ParamDefs[];
    KTestDiode();
    void SetComponentParams(const KIndex& point) override;

private:
    KNLModelComponent m_junction;
    KModelComponent m_series;
};

// A diode in a divider: R1 from terminal 1 to node 3, R2 from 3 to ground,
// the diode from 3 to terminal 2.
class KTestDiodeDivider : public KNLAgregateModelEx1 {
public:
    static KParamDef s_ParamDefs[];
    KTestDiodeDivider();
    void SetComponentParams(const KIndex& point) override;

private:
    KModelComponent m_upper;
    KModelComponent m_lower;
    KNLAgModelComponent m_diode;
};

// Two diodes and three resistors: R from terminal 1 to node 3, D1 from 3 to
// ground, 2R from 3 to 4, D2 from 4 to terminal 2, 3R from 4 to ground.
class KTestDiodePair : public KNLAgregateModelEx1 {
public:
    static KParamDef s_ParamDefs[];
    KTestDiodePair();
    void SetComponentParams(const KIndex& point) override;

private:
    KModelComponent m_r1;
    KNLAgModelComponent m_d1;
    KModelComponent m_r2;
    KNLAgModelComponent m_d2;
    KModelComponent m_r3;
};

// Two leaking junctions in series, tied in the middle: junction 1 from node 3
// to terminal 1 and junction 2 from terminal 2 to node 4 (IS 1e-15 A, GJ1
// and GJ2 across them), both reverse biased while terminal 1 is above
// terminal 2, and a junction of IS 1 A (39 S at 0 V) from node 3 to node 4.
// Nothing linear holds nodes 3 and 4: they settle where the leakage balances,
// V1 GJ1 / (GJ1 + GJ2), held by 1e-15 S beside the tie's 39 S.
class KTestFloatingPair : public KNLAgregateModelEx1 {
public:
    static KParamDef s_ParamDefs[];
    KTestFloatingPair();
    void SetComponentParams(const KIndex& point) override;

private:
    KNLModelComponent m_upper;
    KNLModelComponent m_tie;
    KNLModelComponent m_lower;
};

// Three levels: the pair from terminal 1 to node 3, a diode from 3 to
// terminal 2, R from 3 to ground.
class KTestDiodeNest : public KNLAgregateModelEx1 {
public:
    static KParamDef s_ParamDefs[];
    KTestDiodeNest();
    void SetComponentParams(const KIndex& point) override;

private:
    KNLAgModelComponent m_pair;
    KNLAgModelComponent m_diode;
    KModelComponent m_shunt;
};

// Two branches: the resistor V1 / (R0 (1 + TC V2)) on branch 1, whose
// temperature rise is the voltage V2 of branch 2, and on branch 2 the
// dissipated power, I2 = -V1 I1 (it flows into the thermal node).
class KTestHotResistorCore : public KNL_NBranchModel2 {
public:
    static KParamDef s_ParamDefs[];
    static const char16_t* const s_BranchNames[];
    void DeviceSetup(int opIndex) override;
    void DeviceEval(KNLVar* v, KNLVar* i, KNLVar* q) override;

private:
    double m_r0 = 0, m_tc = 0;
};

// Terminals 1 and 2 the resistor, terminal 3 its thermal node, held by the
// thermal resistance RTH (K/W) to ground.
class KTestHotResistor : public KNLAgregateModelEx1 {
public:
    static KParamDef s_ParamDefs[];
    KTestHotResistor();
    void SetComponentParams(const KIndex& point) override;

private:
    KNLModelComponent m_core;
    KModelComponent m_thermal;
};

// Terminals 1 and 2, internal nodes 3 and 4: TEST_AGG_LADDER from 1 to 3
// (ideal shorts at DC), the diode from 3 to 2, RES(RL) from 3 to ground and
// TEST_AGG_RC (of elements without circuit stamps) from 3 to 4, RES(RL)
// from 4 to ground.
class KTestDiodeLadder : public KNLAgregateModelEx1 {
public:
    static KParamDef s_ParamDefs[];
    KTestDiodeLadder();
    void SetComponentParams(const KIndex& point) override;

private:
    KModelComponent m_ladder;
    KNLAgModelComponent m_diode;
    KModelComponent m_load;
    KModelComponent m_rc;
    KModelComponent m_drain;
};
