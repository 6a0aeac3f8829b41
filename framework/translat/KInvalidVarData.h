#pragma once
// The value that stands for a parameter an item does not have: integer 0
// with the invalid bit.
#include "translat/KVarData.h"

class KInvalidVarData : public KVarData {
public:
    KInvalidVarData() : KVarData(true) {}
};
