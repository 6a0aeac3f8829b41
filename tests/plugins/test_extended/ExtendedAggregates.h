#pragma once
// Aggregates of the framework build that the first two device plug-ins
// carry: a statistical multiplier on its components, a Touchstone block
// placed through a node array with a count, an unknown component and
// nonlinear aggregates (one holding a passive aggregate), for the tests of
// that build's interfaces and texts;
// and the coupled inductors that its devices place.
#include "Simulate/KAgregateModel.h"
#include "Simulate/KAgregateNoiseMod.h"
#include "Simulate/KNLAgregateModelEx.h"

// TEST_RES R from terminal 1 to 2 and TEST_CAP C from terminal 2 to ground
// (elements of the test plug-in test_elements, which the extraction map
// names), both with the multiplier M (as a statistical resistor sets it).
class KTestExtMultiplied : public KAgregateNoiseMod {
public:
    static KParamDef s_ParamDefs[];
    KTestExtMultiplied();
    void SetComponentParams(const KIndex& point) override;

private:
    KModelComponent m_res;
    KModelComponent m_cap;
};

// NPORT_F of N ports on the aggregate's N terminals, the reference on
// ground, file FILE (a string parameter written with the string setter).
class KTestExtNport : public KAgregateNoiseMod {
public:
    static KParamDef s_ParamDefs[];
    KTestExtNport();
    void SetComponentParams(const KIndex& point) override;

private:
    KModelComponent m_block;
};

class KTestExtMissing : public KAgregateNoiseMod {
public:
    static KParamDef s_ParamDefs[];
    KTestExtMissing();
    void SetComponentParams(const KIndex&) override {}

private:
    KModelComponent m_missing;
};

// Two INDRK, R1 + L1 from terminal 1 to 2 and R2 + L2 from terminal 3 to 4,
// coupled both by a K of factor KC and by an INDM of M: their mutual
// inductances add.
class KTestAggCoupled : public KAgregateNoiseMod {
public:
    static KParamDef s_ParamDefs[];
    KTestAggCoupled();
    void SetComponentParams(const KIndex& point) override;

private:
    KModelComponent m_first;
    KModelComponent m_second;
    KModelComponent m_factor;
    KModelComponent m_mutual;
};

// Four INDRK from terminals 1 to 4 to ground, every pair coupled by a K:
// three couplings on each coupling node.
class KTestAggQuad : public KAgregateNoiseMod {
public:
    static KParamDef s_ParamDefs[];
    KTestAggQuad();
    void SetComponentParams(const KIndex& point) override;

private:
    KModelComponent m_coils[4];
    KModelComponent m_couplings[6];
};

// A 100 ohm resistor of multiplier M from terminal 1 to 2 in a nonlinear aggregate.
class KTestExtNLAgg : public KNLAgregateModelEx1 {
public:
    static KParamDef s_ParamDefs[];
    KTestExtNLAgg();
    void SetComponentParams(const KIndex& point) override;

private:
    KModelComponent m_res;
};

// A passive aggregate: a 100 ohm RES of multiplier M from terminal 1 to 2.
class KTestExtPassive : public KAgregateModel {
public:
    static KParamDef s_ParamDefs[];
    KTestExtPassive();
    void SetComponentParams(const KIndex& point) override;

private:
    KModelComponent m_res;
};

// TEST_EXT_PASSIVE of multiplier M (its own M being MI) from terminal 1 to 2
// in a nonlinear aggregate: 100 ohm, M x MI times.
class KTestExtNLNested : public KNLAgregateModelEx1 {
public:
    static KParamDef s_ParamDefs[];
    KTestExtNLNested();
    void SetComponentParams(const KIndex& point) override;

private:
    KModelComponent m_passive;
};
