#pragma once
// The value that stands for a parameter an item does not have: integer 0
// with the invalid bit.
#include "translat/KVarData.h"

class KInvalidVarData : public KVarData {
public:
    constexpr KInvalidVarData() : KVarData(true) {}

    // The one instance of the module that the netlist code answers for a
    // parameter name an item does not have. It is ready before any static
    // initialiser of the module runs and destroyed when the module unloads.
    static const KInvalidVarData& Shared();
};
