#pragma once
// An inductor with quality factor Q at the frequency F, a resistance Rdc at
// DC and a loss that grows with the square root of frequency, as in a bond
// wire or a package lead: a series R-L followed by a ladder of four inductors
// and four resistors scaled from L, Q, F and Rdc. The ladder's impedance
// follows Rx (1 + j) sqrt(f / F) over about two decades around F, Rx being
// the resistance at F that Q demands beyond Rdc.
//
// Internal nodes 1 to 4, terminals 5 and 6: the current enters at 5, passes
// the SRL to 4, then the inductor chain 4-3-2-1-6; every resistor starts at 4
// and ends on the chain (3, 2, 1, 6).
//
// The values are taken as entered and checked by nobody: Q = 0 or F = 0
// makes ladder values non-finite, which the simulator refuses; Rdc above
// w0 L / Q makes the ladder values negative, and Rdc equal to it makes them
// zero, ideal shorts that have no admittance of their own.
#include "Simulate/KAgregateModel.h"

class INDQ_Orlek : public KAgregateModel {
public:
    static KParamDef s_ParamDefs[];

    INDQ_Orlek();
    void SetComponentParams(const KIndex& point) override;

private:
    KModelComponent m_l1;
    KModelComponent m_series;
    KModelComponent m_l2;
    KModelComponent m_l3;
    KModelComponent m_l4;
    KModelComponent m_r1;
    KModelComponent m_r2;
    KModelComponent m_r3;
    KModelComponent m_r4;
};
