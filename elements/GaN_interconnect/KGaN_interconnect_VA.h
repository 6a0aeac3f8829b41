#pragma once
// "VA:GaN_interconnect": the GaN interconnect, terminals 1 Gin, 2 Din, 3 Sin
// (inner gate, drain and source, towards the device), 4 Gout, 5 Dout, 6 Sout
// (outer) and 7 Dt (the thermal node), around the hidden core
// "_GaN_interconnect_VA".
//
// Between each outer and inner terminal lie an inductance and a resistance
// in series (Gout - L - Gint - R - Gin, with the internal nodes 8 Sint,
// 9 Dint, 10 Gint). Six gyrators (GYR8R, gain 1) put each series position on
// a core branch to ground, on nodes 16..11: the current through the position
// becomes the branch voltage, and the branch's current (resistances, branches
// 5..7) or the time derivative of its charge (inductances, branches 2..4)
// the voltage across the position. Core branch 1 lies between Dt and ground.
//
// Beyond the checks of the pattern, the element warns once when the values
// leave the equations' domain (MULT = 0, a finger width or a conductor
// distance not positive): the outputs are then not finite or not physical,
// and the equations are left as they are.
#include "GaN_interconnect/GaNInterconnectEquations.h"
#include "VerilogA/KVaWrapperModel.h"

// The six gyrators, in the order of their series positions: the gate, drain
// and source inductances, then the gate, drain and source resistances.
struct KGaNInterconnectGyrators {
    explicit KGaNInterconnectGyrators(KModelComponent** head);

    KModelComponent gyrators[6];
};

class KGaN_interconnect_VA final
    : public KVaWrapperModel<std::size(kGaNInterconnectRows) + 1, KGaNInterconnectGyrators> {
public:
    static decltype(VaWrapperTable(kGaNInterconnectRows)) s_ParamDefs;
    static const char16_t* const s_BranchNames[];

    KGaN_interconnect_VA();

    void SetComponentParams(const KIndex& point) override;

private:
    // The warning on values outside the equations' domain, once.
    void WarnOutsideDomain(const ModuleValues& values);

    bool m_warned = false;
};
