// Cost of the GaN interconnect's core over 1,000 time samples with its
// charges: the plain values against the values' first derivatives, with
// self-heating on and every temperature exponent set, so that the partials
// by the thermal node are formed.
#include <string>
#include <vector>

#include "GaN_interconnect/K_GaN_interconnect_VA.h"
#include "NBranchCoreSamples.h"

namespace {

// The table's defaults with self-heating and the temperature exponents.
std::vector<double> Values() {
    std::vector<double> values;
    for (KParamDef& row : K_GaN_interconnect_VA::s_ParamDefs) {
        if (row.Type() == IKParamDef::Terminator) break;
        const char16_t* text = nullptr;
        row.GetDefault(&text);
        const std::u16string name = row.Name(), value = text;
        values.push_back(value == u"_TEMP" ? 300.15 : std::stod(std::string(value.begin(), value.end())));
        if (name == u"SWET") values.back() = 1.0;
        if (name == u"STRGSHT" || name == u"STRBARSHT") values.back() = 1.3;
        if (name == u"STRDSHT") values.back() = -0.6;
        if (name == u"STRSSHT") values.back() = 2.0;
    }
    return values;
}

struct InterconnectCore : NBranchCoreSamples<K_GaN_interconnect_VA> {
    InterconnectCore()
        : NBranchCoreSamples(7, Values(),
                             [](int b, int t) { return b == 1 ? 0.05 * (t % 200) : -1.0 + 0.002 * t / b; }) {}
};

}  // namespace

BENCHMARK_TEMPLATE(BM_CoreCalcIQ, InterconnectCore)->Name("BM_GaNInterconnectCalcIQ");
BENCHMARK_TEMPLATE(BM_CoreCalcIQDerivs, InterconnectCore)->Name("BM_GaNInterconnectCalcIQDerivs");
