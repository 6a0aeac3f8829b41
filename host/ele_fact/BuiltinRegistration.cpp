// The built-in elements, registered in this order while "ele_fact.dll" loads
// and removed when it unloads. What each element is stands in BuiltinElements.h.
#include "ele_fact/BuiltinElements.h"

namespace zar::host {
namespace {

// Parameter unit codes.
constexpr int kCapacitance = 1;
constexpr int kInductance = 2;
constexpr int kResistance = 3;
constexpr int kTemperature = 6;
constexpr int kTime = 8;
constexpr int kVoltage = 9;
// kNone marks the rows with no physical unit here: gains, coupling factors, the port count, the
// file name and the reserved rows.
constexpr int kNone = 15;

// Used by every element below except _VSAMP, which gets HiddenCore alone; NPORT_F adds
// PerInstanceNodeCount.
constexpr unsigned kVisible = IKElementRecord::UserPlaced | IKElementRecord::LumpedGroup;

template <class Model>
IKElectModel* Create(const BuiltinRecord& record) {
    // Each instantiation matches BuiltinModelFactory, so a definition stores it as its create
    // field and the model is built from the record, including its parameter table.
    return new Model(record);
}

std::vector<BuiltinParam> ControlledSourceParams(BuiltinParam gain) {
    // The gain row lands at index 1, just after "ID", followed by TD, RIN, ROUT and two reserved
    // rows at 2..6, so CCCS and CCVS share the same layout from index 2 on.
    return {gain,
            {u"TD", kTime, 0.0, u"Delay"},
            {u"RIN", kResistance, 0.0, u"Resistance of the sensing path"},
            {u"ROUT", kResistance, 0.0, u"Output resistance"},
            {u"P5", kNone, 0.0, u"Reserved, must be 0"},
            {u"P6", kNone, 0.0, u"Reserved, must be 0"}};
}

// Each global registers while the library's statics initialize, in the order written here, and is
// removed by its destructor at unload. Fields in order: name, node count, model type, flags,
// description, ID prefix, parameters, branch names, operating-point names, factory.
BuiltinRecord g_res({u"RES", 2, IKElementRecord::LinearModel, kVisible, u"Resistor", u"R",
                     {{u"R", kResistance, 50.0, u"Resistance"}}, {}, {}, Create<ResistorModel>});
BuiltinRecord g_cap({u"CAP", 2, IKElementRecord::LinearModel, kVisible, u"Capacitor", u"C",
                     {{u"C", kCapacitance, 1e-12, u"Capacitance"}}, {}, {}, Create<CapacitorModel>});
BuiltinRecord g_ind({u"IND", 2, IKElementRecord::LinearModel, kVisible, u"Inductor", u"L",
                     {{u"L", kInductance, 1e-9, u"Inductance"}}, {}, {}, Create<InductorModel>});
BuiltinRecord g_srl({u"SRL", 2, IKElementRecord::LinearModel, kVisible, u"Series resistor and inductor", u"RL",
                     {{u"R", kResistance, 0.0, u"Resistance"}, {u"L", kInductance, 1e-9, u"Inductance"}},
                     {},
                     {},
                     Create<SeriesRLModel>});
BuiltinRecord g_src({u"SRC", 2, IKElementRecord::LinearModel, kVisible, u"Series resistor and capacitor", u"RC",
                     {{u"R", kResistance, 0.0, u"Resistance"}, {u"C", kCapacitance, 1e-12, u"Capacitance"}},
                     {},
                     {},
                     Create<SeriesRCModel>});
// The same R and L rows as SRL, on three nodes instead of two.
BuiltinRecord g_indrk({u"INDRK", 3, IKElementRecord::LinearModel, kVisible, u"Inductor with coupling node", u"LK",
                       {{u"R", kResistance, 0.0, u"Series resistance"}, {u"L", kInductance, 1e-9, u"Inductance"}},
                       {},
                       {},
                       Create<CoupledInductorModel>});
// The row layout matches K: the coupling value at index 1, then L1 and L2 at 2 and 3.
BuiltinRecord g_indm({u"INDM", 2, IKElementRecord::LinearModel, kVisible, u"Mutual inductance", u"M",
                      {{u"M", kInductance, 0.0, u"Mutual inductance"},
                       {u"L1", kInductance, 1e-9, u"Not used"},
                       {u"L2", kInductance, 1e-9, u"Not used"}},
                      {},
                      {},
                      Create<MutualCouplingModel>});
BuiltinRecord g_k({u"K", 2, IKElementRecord::LinearModel, kVisible, u"Inductive coupling", u"K",
                   {{u"K", kNone, 0.0, u"Coupling factor"},
                    {u"L1", kInductance, 1e-9, u"Inductance on the first node"},
                    {u"L2", kInductance, 1e-9, u"Inductance on the second node"}},
                   {},
                   {},
                   Create<CouplingFactorModel>});
// Four nodes, with parameters at indexes 1..5: L1, R1, L2, R2, then K.
BuiltinRecord g_muc2({u"MUC2", 4, IKElementRecord::LinearModel, kVisible, u"Coupled inductor pair", u"MU",
                      {{u"L1", kInductance, 1e-9, u"First inductance"},
                       {u"R1", kResistance, 0.0, u"First series resistance"},
                       {u"L2", kInductance, 1e-9, u"Second inductance"},
                       {u"R2", kResistance, 0.0, u"Second series resistance"},
                       {u"K", kNone, 0.0, u"Coupling factor"}},
                      {},
                      {},
                      Create<CoupledPairModel>});
BuiltinRecord g_gyrator({u"GYR8R", 4, IKElementRecord::LinearModel, kVisible, u"Gyrator", u"GY",
                         {{u"R", kResistance, 1.0, u"Gyration resistance"}}, {}, {}, Create<GyratorModel>});
BuiltinRecord g_cccs({u"CCCS", 4, IKElementRecord::LinearModel, kVisible, u"Current-controlled current source",
                      u"F", ControlledSourceParams({u"A", kNone, 1.0, u"Current gain"}), {}, {}, Create<CccsModel>});
BuiltinRecord g_ccvs({u"CCVS", 4, IKElementRecord::LinearModel, kVisible, u"Current-controlled voltage source",
                      u"H", ControlledSourceParams({u"R", kResistance, 1.0, u"Transresistance"}), {}, {},
                      Create<CcvsModel>});
// The only element here with two operating-point names; it has no branch names.
BuiltinRecord g_dcvs({u"DCVS", 2, IKElementRecord::LinearModel, kVisible, u"DC voltage source", u"V",
                      {{u"V", kVoltage, 0.0, u"DC voltage"}}, {}, {u"V", u"I"}, Create<DCSourceModel>});
// With an empty list its parameter table holds only the "ID" row.
BuiltinRecord g_isense({u"ISENSE", 3, IKElementRecord::LinearModel, kVisible, u"Current sensor", u"IS", {}, {},
                        {u"I"}, Create<SensorModel>});
// The table holds nine rows after "ID", mostly Integer; FILE sits at index 2 as a FileName with an
// empty default, and TNOISE, at index 8, is the only Real row.
BuiltinRecord g_nport({u"NPORT_F", 3, IKElementRecord::LinearModel, kVisible | IKElementRecord::PerInstanceNodeCount,
                       u"N-port of a Touchstone file", u"S",
                       {{u"N", kNone, 2.0, u"Number of ports", IKParamDef::Integer},
                        {u"FILE", kNone, 0.0, u"Touchstone file", IKParamDef::FileName},
                        {u"P3", kNone, 0.0, u"Not used", IKParamDef::Integer},
                        {u"P4", kNone, 0.0, u"Not used", IKParamDef::Integer},
                        {u"P5", kNone, 0.0, u"Not used", IKParamDef::Integer},
                        {u"P6", kNone, 0.0, u"Not used", IKParamDef::Integer},
                        {u"P7", kNone, 0.0, u"Not used", IKParamDef::Integer},
                        {u"TNOISE", kTemperature, 290.0, u"Noise temperature"},
                        {u"P9", kNone, 0.0, u"Not used", IKParamDef::Integer}},
                       {},
                       {},
                       Create<TouchstoneModel>});
// The only nonlinear element, and the only one without UserPlaced; it has one branch name, V, no
// parameters after "ID" and no operating points.
BuiltinRecord g_vsamp({u"_VSAMP", 2, IKElementRecord::NonlinearModel, IKElementRecord::HiddenCore,
                       u"Voltage sampler", u"VS", {}, {u"V"}, {}, Create<VoltageSamplerModel>});

}  // namespace
}  // namespace zar::host
