/*
 * Turns the status-returning getters of a parameter-data interface into plain values, so a null
 * interface or a failed call reads as zero. It also walks a data-model parameter through its
 * parameter list to one item, throwing std::runtime_error at any step that yields nothing.
 */
#include "Math/ParamValueReaders.h"

#include <stdexcept>

#include "sdk/IKEnumParamData.h"

double GetParamReal(IKParameterData* parameter, const KIndex& point) {
    double value = 0.0;
    // The reset makes a failed read answer 0 whatever the getter left in value; a null parameter
    // skips the call.
    if (parameter && FAILED(parameter->GetReal(&point, &value))) value = 0.0;
    return value;
}

int GetParamInteger(IKParameterData* parameter, const KIndex& point) {
    int value = 0;
    if (parameter && FAILED(parameter->GetInteger(&point, &value))) value = 0;
    return value;
}

int GetParamNumRows(IKParameterData* parameter) {
    int rows = 0;
    if (parameter && FAILED(parameter->GetNumRows(&rows))) rows = 0;
    return rows;
}

double GetParamRealAt(IKParameterData* parameter, int row) { return GetParamReal(parameter, KIndex{row, 0}); }

IKParameterData* GetDataBlockParameter(IKParameterData* dataModel, int index) {
    if (!dataModel) throw std::runtime_error("Data block not found");
    IKEnumParamData* list = nullptr;
    if (FAILED(dataModel->GetDataModel(&list)) || !list)
        throw std::runtime_error("Failed to retrieve parameter enumeration interface from data block");
    IKParameterData* item = nullptr;
    if (FAILED(list->GetParameter(index, &item)) || !item)
        throw std::runtime_error("Failed to retrieve parameter from data block");
    return item;
}
