#pragma once
// Linear and nonlinear aggregates of the simulator's built-in elements, the
// test resistor and capacitor (and of each other), for the host's analyses and
// the oracle tests. Terminals are the
// last nodes; the networks are drawn in TestAggregates.cpp.
#include "Simulate/KAgregateModel.h"
#include "Simulate/KAgregateNoiseMod.h"
#include "Simulate/KNLAgModelComponent.h"
#include "Simulate/KNLAgregateModelEx.h"
#include "Simulate/KNLModelComponent.h"

// TEST_RES R from node 1 to terminal 2 (node 3), TEST_CAP C from terminal 1
// (node 2) to node 1: a series RC between the terminals, of elements that the
// extraction map names.
class KTestAggRC : public KAgregateModel {
public:
    static KParamDef s_ParamDefs[];
    KTestAggRC();
    void SetComponentParams(const KIndex& point) override;

private:
    KModelComponent m_res;
    KModelComponent m_cap;
};

// A ladder of R, L, C, SRL and SRC with three internal nodes, keeping the
// noise of its components.
class KTestAggNet : public KAgregateNoiseMod {
public:
    static KParamDef s_ParamDefs[];
    KTestAggNet();
    void SetComponentParams(const KIndex& point) override;

private:
    KModelComponent m_input;
    KModelComponent m_shunt1;
    KModelComponent m_series;
    KModelComponent m_coil;
    KModelComponent m_shunt2;
    KModelComponent m_output;
    KModelComponent m_leak;
};

// Two gyrators of gyration resistance R with C to ground between them: a
// series inductance R^2 C between the terminals.
class KTestAggGyrator : public KAgregateModel {
public:
    static KParamDef s_ParamDefs[];
    KTestAggGyrator();
    void SetComponentParams(const KIndex& point) override;

private:
    KModelComponent m_first;
    KModelComponent m_cap;
    KModelComponent m_second;
};

// Two TEST_AGG_RC in series with TEST_RES to ground at their junction.
class KTestAggNested : public KAgregateModel {
public:
    static KParamDef s_ParamDefs[];
    KTestAggNested();
    void SetComponentParams(const KIndex& point) override;

private:
    KModelComponent m_left;
    KModelComponent m_shunt;
    KModelComponent m_right;
};

// A resistor and a component whose element does not exist.
class KTestAggMissing : public KAgregateModel {
public:
    static KParamDef s_ParamDefs[];
    KTestAggMissing();
    void SetComponentParams(const KIndex& point) override;

private:
    KModelComponent m_res;
    KModelComponent m_missing;
};

// IND L from terminal 1 (node 2) to node 1, RES R from node 1 to terminal 2
// (node 3): built-in elements only, with an internal node.
class KTestAggCoil : public KAgregateModel {
public:
    static KParamDef s_ParamDefs[];
    KTestAggCoil();
    void SetComponentParams(const KIndex& point) override;

private:
    KModelComponent m_coil;
    KModelComponent m_res;
};

// A ladder of built-in elements whose DC path holds ideal shorts, as in a
// bond-wire model: internal nodes 1 and 2, terminals 3 and 4:
//   3 -SRL(0 ohm, L)- 1 -IND(2 L) parallel RES(R)- 2 -TEST_AGG_COIL(3 L, R / 4)- 4
//   CAP(C) from 2 to ground.
// At 0 Hz it has no admittance; its DC resistance is R / 4.
class KTestAggLadder : public KAgregateModel {
public:
    static KParamDef s_ParamDefs[];
    KTestAggLadder();
    void SetComponentParams(const KIndex& point) override;

private:
    KModelComponent m_lead;
    KModelComponent m_coil;
    KModelComponent m_res;
    KModelComponent m_tail;
    KModelComponent m_cap;
};

// Terminals 1 and 2, internal node 3: IND from 1 to 3, RES from 3 to 2. make V(1, 3) and
// V(3, 2) the branches 1 and 2, TEST_NLPOLY's two currents flow through them,
// and R joins node 3 to ground. At zero bias: G across (1, 3), G and C
// across (3, 2).
class KTestNLAggInner : public KNLAgregateModelEx1 {
public:
    static KParamDef s_ParamDefs[];
    KTestNLAggInner();
    void SetComponentParams(const KIndex& point) override;

private:
    KNLModelComponent m_sampleA;
    KNLModelComponent m_sampleB;
    KNLModelComponent m_core;
    KModelComponent m_leak;
};

// Terminals 1 and 2, internal nodes 3 to 5: a current sensor S1 from 1 to 3
// (its reference terminal on 5, open), A^TEST_NLAGG_INNER from 3 to 4,
// B^TEST_NLAGG_INNER from 4 to 2, and CAP and SRL from 4 to ground.
class KTestNLAgg : public KNLAgregateModelEx1 {
public:
    static KParamDef s_ParamDefs[];
    static const KOpPoint s_OpPoints[];
    KTestNLAgg();
    void SetComponentParams(const KIndex& point) override;

private:
    KNLAgModelComponent m_sensor;
    KNLAgModelComponent m_first;
    KNLAgModelComponent m_second;
    KModelComponent m_cap;
    KModelComponent m_coil;
};
