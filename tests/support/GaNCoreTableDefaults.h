#pragma once
// The GaN core parameters at the defaults of the element's table, as the
// simulator reads the default texts: "-(x)" is -x and "_TEMP" the
// simulation temperature (300 K here).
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

}  // namespace zar::test
