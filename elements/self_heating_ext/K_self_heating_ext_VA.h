/*
 * Binds the self-heating equations to the generic Verilog-A core through an implementation alias,
 * a branch IQT alias template and the core model class that holds its compile-time parameter
 * table.
 */
#pragma once
// The hidden core "_self_heating_ext_VA" of the self-heating network.
#include "VerilogA/KVaCoreModel.h"
#include "self_heating_ext/SelfHeatingModule.h"

using K_self_heating_ext_VA_Imp = KVaCoreImp<KSelfHeatingEquations>;
template <class Imp, class T>
using KNLNBranchIQT_K_self_heating_ext_VA = KVaCoreIQT<Imp, KSelfHeatingEquations, T>;

class K_self_heating_ext_VA final : public KVaCoreModel<K_self_heating_ext_VA_Imp, KSelfHeatingEquations> {
public:
    static decltype(VaCoreTable(kSelfHeatingRows)) s_ParamDefs;
};
