#pragma once
// Linear aggregates of the simulator's built-in elements (and of each
// other), for the host's analyses and the oracle tests. Terminals are the
// last nodes; the networks are drawn in TestAggregates.cpp.
#include "Simulate/KAgregateModel.h"
#include "Simulate/KAgregateNoiseMod.h"

// R from node 1 to terminal 2 (node 3), C from terminal 1 (node 2) to node 1:
// a series RC between the terminals.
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

// Two TEST_AGG_RC in series with R to ground at their junction.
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
