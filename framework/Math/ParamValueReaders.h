#pragma once
// Single values out of any parameter-value interface, the simulator's or the
// plug-in's own. A read that fails answers 0.
#include "sdk/IKParameterData.h"

double GetParamReal(IKParameterData* parameter, const KIndex& point);
int GetParamInteger(IKParameterData* parameter, const KIndex& point);
int GetParamNumRows(IKParameterData* parameter);
// The real value at {row, 0}.
double GetParamRealAt(IKParameterData* parameter, int row);

// Item index of the parameter list of a data-model parameter, no reference
// taken. Throws std::runtime_error when the parameter, its list or the item
// is missing.
IKParameterData* GetDataBlockParameter(IKParameterData* dataModel, int index);
