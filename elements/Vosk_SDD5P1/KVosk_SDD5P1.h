#pragma once
// The ten-node SDD element: ports 2 to 5 (nodes 3-4, 5-6, 7-8, 9-10) sense
// voltages, port 1 (nodes 1-2) is the output. Four voltage samplers make the
// input ports the aggregate's branches 1 to 4; the one-current core computes
// its current from them into the internal node 11 (branch 5, node 11 against
// ground); a current-controlled voltage source of gain -1 senses that
// current and drives it, as a voltage, onto the output port. The element
// checks nothing and forwards its eight model parameters to the core.
#include "Simulate/KModelComponent.h"
#include "Simulate/KNLAgregateModel.h"
#include "Simulate/KNLModelComponent.h"

class KVosk_SDD5P1 : public KNLAgregateModel {
public:
    static KParamDef s_ParamDefs[];
    static const char16_t* const s_BranchNames[];

    KVosk_SDD5P1();
    void SetComponentParams(const KIndex& point) override;

private:
    KNLModelComponent m_vds1;
    KNLModelComponent m_vbs1;
    KNLModelComponent m_vds;
    KNLModelComponent m_vfinal;
    KNLModelComponent m_core;
    KModelComponent m_output;
};
