/*
 * At each point, turns L_m, W_m and Shield into the capacitor and resistor values.
 */
#include "Orlek_TRQxx/KBPad_C_SDD.h"

#include <cmath>

#include "TableDevice/DeviceRows.h"

using namespace device_rows;

constinit KParamDef KBPad_C_SDD::s_ParamDefs[] = {
    Id(),
    Real(u"L_m", u"1.000000e-004"),
    Real(u"W_m", u"1.000000e-004"),
    Real(u"Shield", u"0.000000e+000"),
    SimulationTemperature(),
    KParamDef::Terminator(),
};

// 2 and 3 match the header's terminal and node counts.
KBPad_C_SDD::KBPad_C_SDD()
    : KAgregateNoiseMod(2, 3), m_capacitor(u"CAP", &m_firstComponent, 2, 1), m_resistor(u"RES", &m_firstComponent, 1, 3) {}

namespace {
// 1 when the condition holds, else 0: the shield code selects its capacitance
// per area by exact comparison.
double Indicator(bool condition) { return condition ? 1.0 : 0.0; }
}  // namespace

void KBPad_C_SDD::SetComponentParams(const KIndex& point) {
    const double L_m = GetRealParam(1, point);
    const double W_m = GetRealParam(2, point);
    const double Shield = GetRealParam(3, point);

    // Sizes in micrometres.
    const double Lu = L_m * 1e6;
    const double Wu = W_m * 1e6;
    const double A = Wu * Lu;
    const double P = Lu + Wu;

    // With the defaults (100 by 100 µm, shield 0), C = 6.5 × 1e4 × 1e-18 = 6.5e-14 F; a shield
    // code other than 0, 1 or 2 gives 0.
    const double C =
        (8.5 * Indicator(Shield == 1) + 6.5 * Indicator(Shield == 0) + 11.5 * Indicator(Shield == 2)) * A * 1e-18;
    // With the defaults, P = 200 and A = 1e4, so R = ln(5.8) × 131.58 / 300 + 0.001 ≈ 0.772 ohm.
    const double R = std::log((P * 240 + A) / A) * (131.57894736842104 / (P * 1.5)) + 0.001;

    m_capacitor.SetRealParam(1, point, C);
    m_resistor.SetRealParam(1, point, R);
}
