#pragma once
// The GaN core parameters at the defaults of the element's table, as the
// simulator reads the default texts ("-(x)" is -x and "_TEMP" the
// simulation temperature, 300 K here), and with every mechanism on.
#include <cstdlib>
#include <string>

#include "VADaziz/K_VADaziz_VA_Imp.h"

namespace zar::test {

inline double GaNCoreDefaultValue(const std::string& text) {
    if (text == "_TEMP") return 300.0;
    if (text.rfind("-(", 0) == 0) return -std::strtod(text.c_str() + 2, nullptr);
    return std::strtod(text.c_str(), nullptr);
}

inline void SetGaNCoreTableDefaults(K_VADaziz_VA_Imp& p) {
#define GAN_CORE_TABLE_DEFAULT(name, kind, text) p.name = static_cast<decltype(p.name)>(GaNCoreDefaultValue(text));
    VADAZIZ_MODEL_PARAMETERS(GAN_CORE_TABLE_DEFAULT)
#undef GAN_CORE_TABLE_DEFAULT
}

// Every mechanism on: gate currents, impact ionisation, leakage, junctions
// and self-heating, with the gate currents, leakage, body-factor slope and
// the smaller corrections in a range where they matter.
inline void SwitchOnEveryGaNCoreMechanism(K_VADaziz_VA_Imp& p) {
    p.LEVEL = 303;
    p.SWIGATE = p.SWIMPACT = p.SWGIDL = p.SWJUNCAP = 1;
    p.SWET = 1;
    p.IGINV = 1e-3;
    p.IGOV = 1e-4;
    p.AGIDL = 1e-3;
    p.CGIDL = 0.5;
    p.DNSUB = 0.5;
    p.VNSUB = 0.2;
    p.CF = 0.1;
    p.CFB = 0.2;
    p.XCOR = p.CS = 0.1;
    p.RSB = 0.1;
    p.RSG = -0.1;
    p.THESATB = p.THESATG = 0.1;
    p.ALP1 = p.ALP2 = 0.01;
    p.A4 = 0.5;
    p.CGBOV = p.CFR = 1e-15;
    p.GC3 = -0.1;
    PrepareJunction(p, p.junction);
}

}  // namespace zar::test
