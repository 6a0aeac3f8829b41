#include "Orlek_TRQ4E_160/KDrel_KRV6_QD4410_P58_209c324_RFLDM_gateresistor_v2_SDD.h"

#include "TableDevice/DeviceRows.h"

using namespace device_rows;
using namespace device_writes;

constinit KParamDef KDrel_KRV6_QD4410_P58_209c324_RFLDM_gateresistor_v2_SDD::s_ParamDefs[] = {
    Id(), SimulationTemperature(), KParamDef::Terminator()};

const KOpPoint KDrel_KRV6_QD4410_P58_209c324_RFLDM_gateresistor_v2_SDD::s_OpPoints[] = {
    KOpPoint::Static(u"VEZUVOR010"), KOpPoint()};

namespace {
constexpr int T = 1;
// Orlek_TRQ9A: NCELL, LGF, PCELL, DTA, RTHSW, INCGATEBARCAP, INCGATEBARIND,
// INCDRAINBARCAP, INCDRAINBARIND, SIMULATION_TEMP. The negative capacitance
// between the card's gate and drain is part of the model, written as it is.
constexpr KDeviceRow kRows[] = {
    {u"CAP", {5, 4}, {Const(1, -1e-12)}},
    {u"RES", {1, 4}, {Const(1, 0.4)}},
    {u"^Orlek_TRQ9A", {4, 5, 3, 0, 0},
     {Const(1, 209), Const(2, 0.000324), Const(3, 5.3e-05), Const(4, 0), Const(5, 1), Const(6, 1), Const(7, 0),
      Const(8, 1), Const(9, 0), Own(10, T)}},
    {u"RES", {2, 5}, {Const(1, 0.5)}},
    {u"CAP", {4, 3}, {Const(1, 6e-18)}},
    {u"CAP", {5, 3}, {Const(1, 2.7e-17)}},
};
}  // namespace

const KDeviceDescription KDrel_KRV6_QD4410_P58_209c324_RFLDM_gateresistor_v2_SDD::s_Description{3, 5, 1, kRows};
