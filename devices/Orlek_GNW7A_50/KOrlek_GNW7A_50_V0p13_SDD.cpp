/*
 * Gives the standalone GNW7A_50 element its parameters and rows. The rows are the same fifteen
 * package rows as the PP path's. Its operating-point list names only the composite's children,
 * adding the diodes and parasitic capacitors that the shared composite list leaves out.
 */
#include "Orlek_GNW7A_50/KOrlek_GNW7A_50_V0p13_SDD.h"

#include "GaNDevices/GNW7A_50Package.h"
#include "TableDevice/DeviceRows.h"

using namespace device_rows;

constinit KParamDef KOrlek_GNW7A_50_V0p13_SDD::s_ParamDefs[] = {Id(), ZthEnable(u"1.000000e+000"),
                                                                SimulationTemperature(), KParamDef::Terminator()};

// The composite's children by name, its diodes and capacitances among them,
// without the composite itself.
const KOpPoint KOrlek_GNW7A_50_V0p13_SDD::s_OpPoints[] = {
    KOpPoint::Static(u"Heat^VA:self_heating_ext"), KOpPoint::Static(u"Interconnect^VA:GaN_interconnect"),
    KOpPoint::Static(u"Rsource^VA:sclimr"),        KOpPoint::Static(u"Rdrain^VA:sclimr"),
    KOpPoint::Static(u"Sdiode^VA:ldiode"),         KOpPoint::Static(u"Ddiode^VA:ldiode"),
    KOpPoint::Static(u"Sdires^VA:restemp"),        KOpPoint::Static(u"Ddires^VA:restemp"),
    KOpPoint::Static(u"Gscap^VA:parcap"),          KOpPoint::Static(u"Gdcap^VA:parcap"),
    KOpPoint::Static(u"Dscap^VA:parcap"),          KOpPoint::Static(u"Foot^VA:VADaziz"),
    KOpPoint::Static(u"Head^VA:VADaziz"),          KOpPoint()};

namespace {
// Pads of 2e-12 F, against 2.7e-12 F in the PP path; only the third and fourth rows take this
// value.
constexpr auto kRows = gan_device_rows::GNW7A_50Rows(2e-12);
}  // namespace

const KDeviceDescription KOrlek_GNW7A_50_V0p13_SDD::s_Description{4, 12, 2, kRows};
