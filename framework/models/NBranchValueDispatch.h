#pragma once
// The entry that N-branch translated models share: their equations exist as
// a value-only instance (double), a first-derivative instance (KNLVar) and a
// higher-order instance (KNLVar_N). A request whose voltages carry no
// partials runs the value-only instance, so that values cost no derivative
// work; outputs the equations do not write come back as DBL_MAX without
// partials.
#include <cfloat>

#include "Math/KNLVar.h"

// Whether any of the voltages 1..N carries first partials (its mask).
template <int N>
bool AnyVoltageCarriesPartials(const KNLVar* voltages) {
    for (int b = 1; b <= N; ++b)
        if (GetMaxOrder(voltages[b]) != 0) return true;
    return false;
}

// Runs plain(v, i, q) on one-based double arrays of N + 1 elements: the
// voltage values, currents and charges preset to DBL_MAX, and the charges
// only when the caller asked for them. Then stores every output as a value
// without partials.
template <int N, class Plain>
void EvaluateOnValues(const KNLVar* voltages, KNLVar* currents, KNLVar* charges, Plain plain) {
    double v[N + 1] = {}, i[N + 1], q[N + 1];
    for (int b = 0; b <= N; ++b) i[b] = q[b] = DBL_MAX;
    for (int b = 1; b <= N; ++b) v[b] = voltages[b].GetValue();
    plain(v, i, charges ? q : nullptr);
    for (int b = 1; b <= N; ++b) {
        currents[b] = KNLVar(i[b], 0, 1);
        if (charges) charges[b] = KNLVar(q[b], 0, 1);
    }
}
