/*
 * Computes the pad at each sweep point: the capacitor gets l x w x kCapacitancePerArea and the
 * resistor a fixed 1 milliohm. The default 172 µm square gives about 1.89e-13 F.
 */
#include "Orlek_TRQ4A_50/Kbondpad_tovrik4_SDD.h"

#include "TableDevice/DeviceRows.h"

using namespace device_rows;

constinit KParamDef Kbondpad_tovrik4_SDD::s_ParamDefs[] = {
    Id(), Real(u"w", u"1.720000e-004"), Real(u"l", u"1.720000e-004"), SimulationTemperature(),
    KParamDef::Terminator()};

Kbondpad_tovrik4_SDD::Kbondpad_tovrik4_SDD()
    : KAgregateNoiseMod(2, 3),
      m_resistor(u"RES", &m_firstComponent, 1, 3),
      m_capacitor(u"CAP", &m_firstComponent, 2, 1) {}

void Kbondpad_tovrik4_SDD::SetComponentParams(const KIndex& point) {
    // Indices 1 and 2 are w and l, in the order of s_ParamDefs.
    const double w = GetRealParam(1, point);
    const double l = GetRealParam(2, point);
    m_resistor.SetRealParam(1, point, 0.001);
    m_capacitor.SetRealParam(1, point, l * w * kCapacitancePerArea);
}
