/*
 * Tracks whether a real or integer write altered a stored value. Each setter compares only while
 * the mark is clear, then forwards to KParameterData, and IsUnchanged reads the mark.
 */
#include "Simulate/KAgParameterData.h"

#include <cfloat>
#include <climits>

int KAgParameterData::IsUnchanged() {
    int type = IKParamDef::Terminator;
    GetType(&type);
    if (type == IKParamDef::Real || type == IKParamDef::Integer) return m_changed ? 0 : 1;
    // Other types, data models included (a component's parameter owns its
    // data), count as changed.
    return 0;
}

HRESULT KAgParameterData::SetReal(const KIndex& point, double value) {
    if (!m_changed) {
        double stored = DBL_MAX;
        // A failed read counts as a change, so a point with no stored value sets the mark. Once
        // the mark is set, later writes skip the comparison.
        m_changed = FAILED(GetReal(&point, &stored)) || stored != value;
    }
    return KParameterData::SetReal(point, value);
}

HRESULT KAgParameterData::SetInteger(const KIndex& point, int value) {
    if (!m_changed) {
        int stored = INT_MAX;
        m_changed = FAILED(GetInteger(&point, &stored)) || stored != value;
    }
    return KParameterData::SetInteger(point, value);
}
