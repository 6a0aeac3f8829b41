#pragma once
// "BB1_DWuq_sym_lossy_RFLDMOS1": the die of the Orlek_TRQ4A_50 device. Two
// Orlek_TRQ9A cells A and B share node 41 with the on-die metal lines
// (three-port Touchstone blocks whose third port is the return) and seven
// bond pads; a DC source of value Ths holds node 34, which the cells' fifth
// nodes reach through 1 milliohm each; eight current-controlled sources of
// gain Scale_factor - 1 feed the terminals. radius1 is read and changes
// nothing.
#include "Simulate/KOpPoint.h"
#include "TableDevice/KTableDevice.h"

class KBB1_DWuq_sym_lossy_RFLDMOS1_SDD final : public KTableDevice {
public:
    static KParamDef s_ParamDefs[];
    static const char16_t* const s_BranchNames[];
    static const KOpPoint s_OpPoints[];
    static const KDeviceDescription s_Description;

    KBB1_DWuq_sym_lossy_RFLDMOS1_SDD() : KTableDevice(s_Description) {}
};
