/*
 * Binds the sclimr equations to the generic Verilog-A core through an implementation alias, a
 * branch IQT alias template and the core model class that holds its compile-time parameter table.
 */
#pragma once
// The hidden core "_sclimr_VA" of the space-charge-limited resistor.
#include "VerilogA/KVaCoreModel.h"
#include "sclimr/SclimrModule.h"

using K_sclimr_VA_Imp = KVaCoreImp<KSclimrEquations>;
template <class Imp, class T>
using KNLNBranchIQT_K_sclimr_VA = KVaCoreIQT<Imp, KSclimrEquations, T>;

class K_sclimr_VA final : public KVaCoreModel<K_sclimr_VA_Imp, KSclimrEquations> {
public:
    static decltype(VaCoreTable(kSclimrRows)) s_ParamDefs;
};
