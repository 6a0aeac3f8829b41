#pragma once
// The composite GaN HFETs "Orlek_RFHFET303" (terminals drain, gate, source,
// device temperature, external thermal node) and "Orlek_RFHFET303en" (the
// same and the intrinsic drain as terminal 6): nonlinear aggregates of
// thirteen elements of the library, in this order: the self-heating network
// Heat, the finger and bar Interconnect, the access resistors Rsource and
// Rdrain, two gate diodes, each with a temperature resistor in series
// (Sdires, Ddires), three parasitic capacitances, and the GaN core sections
// Foot (source side) and Head (drain side) in series under one gate.
//
// Both variants share the parameter table and the setter: for every sweep
// point it reads the 114 user values, tests every bound of the table's
// constraint texts, and only then writes the children. NCELL scales every
// child's multiplier except the interconnect's (INTMULT); the H parameters
// give Head its own values of nine core parameters.
#include <memory>

#include "Simulate/KNLAgModelComponent.h"
#include "Simulate/KNLAgregateModelEx.h"
#include "Simulate/KOpPoint.h"

// The aggregate's node of every child terminal, in the child's terminal order.
struct KRFHFET303Layout {
    int terminals;
    bool namedDiodes;  // diodes under instance names (in reports and branch names)
    int heat[2], interconnect[7], rsource[3], rdrain[3], sdiode[3], ddiode[3], sdires[3], ddires[3];
    int cgs[2], cgd[2], cdb[2], foot[5], head[5];
};

class KOrlek_RFHFET303_VA : public KNLAgregateModelEx1 {
public:
    static KParamDef s_ParamDefs[];
    static const char16_t* const s_BranchNames[];
    static const KOpPoint s_OpPoints[];

    KOrlek_RFHFET303_VA();

    void SetComponentParams(const KIndex& point) override;

protected:
    explicit KOrlek_RFHFET303_VA(const KRFHFET303Layout& layout);

private:
    KNLAgModelComponent m_heat;
    KNLAgModelComponent m_interconnect;
    KNLAgModelComponent m_rsource;
    KNLAgModelComponent m_rdrain;
    std::unique_ptr<KModelComponent> m_sdiode;
    std::unique_ptr<KModelComponent> m_ddiode;
    KNLAgModelComponent m_sdires;
    KNLAgModelComponent m_ddires;
    KModelComponent m_cgs;  // inner gate - intrinsic source
    KModelComponent m_cgd;  // inner gate - intrinsic drain
    KModelComponent m_cdb;  // intrinsic drain - inner source
    KNLAgModelComponent m_foot;
    KNLAgModelComponent m_head;
};

class KOrlek_RFHFET303en_VA final : public KOrlek_RFHFET303_VA {
public:
    static const char16_t* const s_BranchNames[];
    static const KOpPoint s_OpPoints[];

    KOrlek_RFHFET303en_VA();
};
