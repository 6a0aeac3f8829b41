#pragma once
// What the packaged GaN devices share: the GaN parameter card with its fixed
// settings, and the operating-point references of the composite transistor
// that the card holds.
#include <initializer_list>

#include "Simulate/KOpPoint.h"
#include "TableDevice/KDeviceTable.h"

namespace gan_device_rows {

// Every GaN device's own parameters: 1 Zth_Enable, 2 SIMULATION_TEMPERATURE.
constexpr int Zth = 1, T = 2;

// The card "^Orlek_GNW9A_V03" on (drain, gate, source, t, t), its two thermal
// terminals on the die's thermal node t: NCELL per device, TSUB 0.0001,
// SWRTHEXT 1, SWDIO 1, DTA 0 and the device's temperature.
constexpr KDeviceRow Card(std::initializer_list<int> nodes, double ncell) {
    using namespace device_writes;
    return {u"^Orlek_GNW9A_V03",
            nodes,
            {Const(1, ncell), Const(2, 0.0001), Const(3, 1), Const(4, 1), Const(5, 0), Own(6, T)}};
}

}  // namespace gan_device_rows

// The eight named children of the composite transistor, each name after the
// text P ("HFET1." gives "HFET1.Heat^VA:self_heating_ext").
#define ZAR_GAN_COMPOSITE_CHILDREN(P)                                                                         \
    KOpPoint::Static(P u"Heat^VA:self_heating_ext"), KOpPoint::Static(P u"Interconnect^VA:GaN_interconnect"), \
        KOpPoint::Static(P u"Rsource^VA:sclimr"), KOpPoint::Static(P u"Rdrain^VA:sclimr"),                    \
        KOpPoint::Static(P u"Sdires^VA:restemp"), KOpPoint::Static(P u"Ddires^VA:restemp"),                   \
        KOpPoint::Static(P u"Foot^VA:VADaziz"), KOpPoint::Static(P u"Head^VA:VADaziz")

// One half of a dual-path device placed as instance I: the composite under
// I, then its children under "I." twice, as the dual-path lists hold them.
#define ZAR_GAN_DUAL_PATH_HALF(I) \
    KOpPoint::Static(I u"^Orlek_RFHFET303"), ZAR_GAN_COMPOSITE_CHILDREN(I u"."), ZAR_GAN_COMPOSITE_CHILDREN(I u".")

namespace gan_device_rows {

// The composite and its children without a prefix.
inline constinit const KOpPoint kCompositeOpPoints[] = {KOpPoint::Static(u"Orlek_RFHFET303"),
                                                        ZAR_GAN_COMPOSITE_CHILDREN(u""), KOpPoint()};
// The card alone, whose own list names the composite.
inline constinit const KOpPoint kCardOpPoints[] = {KOpPoint::Static(u"Orlek_GNW9A_V03"), KOpPoint()};

}  // namespace gan_device_rows
