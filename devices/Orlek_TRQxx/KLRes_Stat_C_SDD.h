#pragma once
// "LRes_Stat_C": a resistor strip over the substrate, M of them in parallel.
// A three-section R-L ladder from terminal 1 (node 5) through the body nodes
// 4, 3, 2 and 1 to terminal 2 (node 6), with a head resistance at each end
// and a series R-C substrate branch from every body node to terminal 3
// (node 7). The strip's length is given (Mode 0) or follows from the
// required resistance R_Req (Mode 1); Rsil_Stat is the deviation of the body
// and end resistances in percent.
//
// Every component carries M as its multiplier. A component has one
// multiplier for the whole sweep, so M must not vary over it.
#include "Simulate/KAgregateNoiseMod.h"

class KLRes_Stat_C_SDD final : public KAgregateNoiseMod {
public:
    static KParamDef s_ParamDefs[];

    KLRes_Stat_C_SDD();
    // Throws std::runtime_error for M < 0 or not a number, and for an M that
    // differs from the first sweep point's, before writing anything.
    void SetComponentParams(const KIndex& point) override;

private:
    KModelComponent m_head1;
    KModelComponent m_body1;
    KModelComponent m_body2;
    KModelComponent m_substrate4;
    KModelComponent m_body3;
    KModelComponent m_substrate1;
    KModelComponent m_substrate2;
    KModelComponent m_substrate3;
    KModelComponent m_head2;
    double m_sweepMultiplicity = 1.0;  // M at the first sweep point
};
