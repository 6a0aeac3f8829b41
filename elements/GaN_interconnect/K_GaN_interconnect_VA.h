#pragma once
// The hidden core "_GaN_interconnect_VA" of the GaN interconnect: seven
// branches whose voltages are the temperature rise of the thermal node (1),
// the currents through the gate, drain and source inductances (2..4) and
// through the three series resistances (5..7), as the visible element's
// gyrators wire them. It has no noise sources.
#include "GaN_interconnect/GaNInterconnectEquations.h"
#include "VerilogA/KVaCoreModel.h"

using K_GaN_interconnect_VA_Imp = KVaCoreImp<KGaNInterconnectEquations>;
template <class Imp, class T>
using KNLNBranchIQT_K_GaN_interconnect_VA = KVaCoreIQT<Imp, KGaNInterconnectEquations, T>;

class K_GaN_interconnect_VA final : public KVaCoreModel<K_GaN_interconnect_VA_Imp, KGaNInterconnectEquations> {
public:
    static decltype(VaCoreTable(kGaNInterconnectRows)) s_ParamDefs;
};
