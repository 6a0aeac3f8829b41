#pragma once
// Plain reads of a data-table column: the numbers as they stand, or a power
// column in dBW (a dBm column moved down by 30 dB). Each answers false with a
// message in error when it cannot read.
#include <string>
#include <vector>

#include "sdk/IKTabularData.h"

// Column col (from 0) of every row into values.
bool ReadTableColumn(IKTabularData* table, int col, std::vector<double>& values, std::string& error);
bool ReadPowerColumn(IKTabularData* table, int col, std::vector<double>& values, std::string& error);
