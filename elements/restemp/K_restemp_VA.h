/*
 * Declares the hidden restemp core as the generic Verilog-A core on the restemp equations, with a
 * table of its six rows, the temperature row and a terminator.
 */
#pragma once
// The hidden core "_restemp_VA" of the temperature resistor.
#include <array>

#include "VerilogA/KVaCoreModel.h"
#include "restemp/RestempModule.h"

using K_restemp_VA_Imp = KVaCoreImp<KRestempEquations>;
template <class Imp, class T>
using KNLNBranchIQT_K_restemp_VA = KVaCoreIQT<Imp, KRestempEquations, T>;

class K_restemp_VA final : public KVaCoreModel<K_restemp_VA_Imp, KRestempEquations> {
public:
    static decltype(VaCoreTable(kRestempRows)) s_ParamDefs;
};
