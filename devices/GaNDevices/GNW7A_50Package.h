#pragma once
// The package network of the Orlek_GNW7A_50 die, which "Orlek_GNW7A_50_V0p13"
// and the path "Orlek_GNW7A_50_V0p13_PP" share but for the capacitance of the
// two pads (rows 3 and 4). The two capacitors between nodes 3 and 12, the
// first one negative, stay as the model was fitted (together -7e-13 F).
#include <array>

#include "GaNDevices/GaNDeviceRows.h"

namespace gan_device_rows {

constexpr std::array<KDeviceRow, 15> GNW7A_50Rows(double padCapacitance) {
    using namespace device_writes;
    // SRL: R, L.
    return {{
        {u"SRL", {8, 7}, {Const(1, 0), Const(2, 9.5e-11)}},
        {u"SRL", {7, 1}, {Const(1, 0), Const(2, 9.5e-11)}},
        {u"CAP", {7, 3}, {Const(1, padCapacitance)}},
        {u"CAP", {6, 3}, {Const(1, padCapacitance)}},
        {u"SRL", {6, 5}, {Const(1, 0), Const(2, 9.5e-11)}},
        {u"SRL", {2, 6}, {Const(1, 0), Const(2, 9.5e-11)}},
        Card({12, 11, 10, 9, 9}, 5),
        {u"SRL", {5, 11}, {Const(1, 0.8001), Const(2, 3.6e-10)}},
        {u"SRL", {10, 3}, {Const(1, 0.028072), Const(2, 1.5e-11)}},
        {u"SRL", {8, 12}, {Const(1, 0.0001), Const(2, 3.2e-10)}},
        {u"CAP", {3, 12}, {Const(1, -4.5e-12)}},
        {u"CAP", {3, 12}, {Const(1, 3.8e-12)}},
        {u"RES", {9, 4}, {ThermalSwitch(1, Zth)}},
        {u"RES", {9, 4}, {Const(1, 2.18)}},
        {u"CAP", {9, 4}, {Const(1, 4.9999999999999996e-05)}},
    }};
}

}  // namespace gan_device_rows
