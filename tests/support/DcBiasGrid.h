#pragma once
// The I-V grid on which the GaN devices must reach their operating point by
// plain Newton: drain 0 to 50 V by 5 V, gate -4 to 1 V by 0.5 V, every
// other terminal held at 0 V (source, bulk, temperature), shells open. Each
// point is solved on its own, from the models' DC guesses.
#include <string>
#include <vector>

#include "simulator/OperatingPoint.h"
#include "support/BiasedCircuit.h"

namespace zar::test {

struct GridDevice {
    const char* name;
    std::vector<int> drains;  // terminals driven with the drain voltage
    std::vector<int> gates;   // terminals driven with the gate voltage
    int terminals;
};

// Every packaged GaN device (drain 1, gate 2; the dual-path ones drains 1
// and 3, gates 2 and 4) and the bare core (drain 1, gate 2).
inline const std::vector<GridDevice>& GaNGridDevices() {
    static const std::vector<GridDevice> devices = {
        {"Orlek_GNW7A_50_V0p13", {1}, {2}, 4},    {"Orlek_GNW7A_50_V0p13_PP", {1}, {2}, 4},
        {"Orlek_GNW7A_100_V0p6", {1}, {2}, 4},    {"Orlek_GNW7A_100_V0p6_pp", {1}, {2}, 4},
        {"Orlek_GNW7B_10_V1p1", {1}, {2}, 4},     {"Orlek_GNW7B_30_V0p1", {1}, {2}, 4},
        {"Orlek_GNW7A_200P_V0p1", {1, 3}, {2, 4}, 6}, {"Orlek_GNW7A_100P_V1p0", {1, 3}, {2, 4}, 6},
        {"VA:VADaziz", {1}, {2}, 5},
    };
    return devices;
}

struct GridPoint {
    double drain = 0.0;
    double gate = 0.0;
};

inline std::vector<GridPoint> GaNGridPoints() {
    std::vector<GridPoint> points;
    for (int d = 0; d <= 10; ++d)
        for (int g = 0; g <= 10; ++g) points.push_back({5.0 * d, -4.0 + 0.5 * g});
    return points;
}

// The device placed with every terminal held at 0 V.
inline BiasedCircuit PlaceOnGrid(const GridDevice& device, host::DcOptions options = {}) {
    return BiasedCircuit(device.name, {},
                         std::vector<host::TerminalDrive>(std::size_t(device.terminals), {host::DriveKind::Voltage, 0.0}),
                         {0.0}, options, true);
}

inline void SetGridPoint(host::DcAnalysis& dc, const GridDevice& device, const GridPoint& point) {
    for (int t : device.drains) dc.SetDrive(t, point.drain);
    for (int t : device.gates) dc.SetDrive(t, point.gate);
}

}  // namespace zar::test
