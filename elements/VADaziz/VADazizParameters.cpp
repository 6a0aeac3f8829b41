// The parameter tables of the GaN core elements: the hidden core's 131 model
// parameters, and the visible element's table of the same parameters behind
// its ID, followed by its synthesized switches.
#include <string_view>

#include "K_VADaziz_VA.h"
#include "KVADaziz_VA.h"
#include "VADazizParameters.h"

namespace {
constexpr int kReal = IKParamDef::Real;
constexpr int kInt = IKParamDef::Integer;
constexpr int kNoUnit = 15;

// Every switch row is an integer with default text "1" and the SynthesizedSwitch flag.
constexpr KParamDef SwitchRow(const char16_t* name) {
    return KParamDef(name, IKParamDef::Integer, kNoUnit, IKParamDef::SynthesizedSwitch, u"1", u"Description");
}

// The visible element gives the temperature row its global meaning and SWET
// its range.
constexpr KParamDef VisibleModelRow(const char16_t* name, int type, const char16_t* defaultText) {
    // Because the function is constexpr, the name comparison can run at compile time for the
    // constinit table.
    const std::u16string_view n(name);
    if (n == u"SIMULATION_TEMPERATURE")
        return KParamDef(name, type, 6, IKParamDef::GlobalTemperature, defaultText, u"Global Temperature");
    // SetComponentParams reads this constraint text back through KConstraintChecker::ConstraintOf,
    // so it must keep the form 0<=SWET<=1.
    if (n == u"SWET") return KParamDef(name, type, kNoUnit, 0, defaultText, u"Description\n0<=SWET<=1");
    return KParamDef(name, type, kNoUnit, 0, defaultText, u"Description");
}
}  // namespace

#define VADAZIZ_KIND_Real kReal
#define VADAZIZ_KIND_Int kInt
// u"" #name turns the macro argument into a UTF-16 literal by concatenation; defaultText is made a
// UTF-16 literal the same way.
#define VADAZIZ_CORE_ROW(name, kind, defaultText) \
    KParamDef(u"" #name, VADAZIZ_KIND_##kind, kNoUnit, 0, u"" defaultText, u"Description"),
#define VADAZIZ_VISIBLE_ROW(name, kind, defaultText) \
    VisibleModelRow(u"" #name, VADAZIZ_KIND_##kind, u"" defaultText),

// Row i of this table is parameter i, matching the read order in DeviceSetup.
constinit KParamDef K_VADaziz_VA::s_ParamDefs[] = {
    VADAZIZ_MODEL_PARAMETERS(VADAZIZ_CORE_ROW)
    KParamDef::Terminator(),
};

// ID takes row 0, which moves parameter i to row i + 1 and puts the 24 switch rows at 132..155,
// the row constants used in KVADaziz_VA.cpp.
constinit KParamDef KVADaziz_VA::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, 16, 0, u"X", u"Element ID"),
    VADAZIZ_MODEL_PARAMETERS(VADAZIZ_VISIBLE_ROW)
    SwitchRow(u"CNTACT0"),
    SwitchRow(u"CNTACT1"),
    SwitchRow(u"CNTACT2"),
    SwitchRow(u"CNTACT3"),
    SwitchRow(u"CNTACT4"),
    SwitchRow(u"CNTACT5"),
    SwitchRow(u"CNTACT6"),
    SwitchRow(u"CNTACT7"),
    SwitchRow(u"CNTACT8"),
    SwitchRow(u"CNTACT9"),
    SwitchRow(u"CNTACT10"),
    SwitchRow(u"CNTACT11"),
    SwitchRow(u"OPEN_Ysrc_TINTGND"),
    SwitchRow(u"PROBE_Ysrc_TINTGND"),
    SwitchRow(u"OPEN_Ysrc_GS"),
    SwitchRow(u"PROBE_Ysrc_GS"),
    SwitchRow(u"OPEN_Ysrc_DS"),
    SwitchRow(u"PROBE_Ysrc_DS"),
    SwitchRow(u"OPEN_Ysrc_SB"),
    SwitchRow(u"PROBE_Ysrc_SB"),
    SwitchRow(u"OPEN_Ysrc_DB"),
    SwitchRow(u"PROBE_Ysrc_DB"),
    SwitchRow(u"OPEN_Ysrc_GD"),
    SwitchRow(u"PROBE_Ysrc_GD"),
    KParamDef::Terminator(),
};
