/*
 * Holds the packaged GaN devices' component tables as text, with each device's name, the plug-in
 * that registers it, its terminal and node counts and its Zth_Enable default. kDevices follows the
 * plug-ins' registration order, and kPlugins lists the plug-ins in that same order. PluginPath
 * turns a plug-in name into the library file to load. Device looks a table up by its exact name,
 * and the tests parse its rows and compare them with what a placed element builds. A quoted caret
 * reference such as "HFET1^Orlek_GNW7A_100_V0p6_pp" names another entry of kDevices, so a path's
 * own table is reached through Device too.
 */
#pragma once
// The packaged GaN devices as their component tables give them, shared by the
// GaN device tests.
#include <stdexcept>
#include <string>

namespace zar::test::gan {

// The component tables as they stand; the dual-path devices write their own
// Zth_Enable (1) and temperature (2) into both paths.
struct DeviceText {
    // The element's record name, compared exactly with the registry's names and with the argument
    // of Device.
    const char* name;
    // Base name of the plug-in that registers this device; several devices share one, as
    // Orlek_GNW7A_200P registers both Orlek_GNW7A_100_V0p6_pp and Orlek_GNW7A_200P_V0p1.
    const char* plugin;
    // External terminals, which the record's node count must equal: 4 for single devices, 6 for
    // the dual-path ones.
    int terminals;
    // The highest node number the rows use, for example 14 in the first table; some rows also
    // connect to node 0.
    int nodes;
    // Zth_Enable's default as the record reports its text; the two 100 W paths have 0, so at
    // default their switch resistor is 0 × 1e9 + 1e-18 = 1e-18 ohm.
    const char* zthDefault;
    // One table line per component, in component order: reference number, element (backquoted
    // built-in or quoted caret reference), node tuple, then index: value writes, where
    // `Zth_Enable` and T stand for the received parameter and temperature.
    const char* rows;
};

// In the order the plug-ins register them.
inline const DeviceText kDevices[] = {
    {"Orlek_GNW7A_100_V0p6_pp", "Orlek_GNW7A_200P", 4, 14, "0.000000e+000", R"(
| 1 | `INDRK` | (10, 14, 9) | 1: 0.03; 2: 2.45e-10 |
| 2 | `INDRK` | (13, 8, 7) | 1: 0.0123; 2: 1.5e-10 |
| 3 | `CAP` | (6, 0) | 1: 2.7e-12 |
| 4 | `CAP` | (5, 0) | 1: 2.7e-12 |
| 5 | "^Orlek_GNW9A_V03" | (13, 14, 12, 11, 11) | 1: 10; 2: 0.0001; 3: 1; 4: 1; 5: 0; 6: T |
| 6 | `INDM` | (7, 9) | 1: -3.2e-11 |
| 7 | `CAP` | (11, 4) | 1: 4.9999999999999996e-05 |
| 8 | `RES` | (11, 4) | 1: 3 |
| 9 | `RES` | (11, 4) | 1: `Zth_Enable` × 1e9 + 1e-18 |
| 10 | `IND` | (12, 3) | 1: 5e-12 |
| 11 | `IND` | (2, 5) | 1: 9.5e-11 |
| 12 | `IND` | (5, 10) | 1: 9.5e-11 |
| 13 | `IND` | (6, 1) | 1: 9e-11 |
| 14 | `IND` | (8, 6) | 1: 9e-11 |
)"},
    {"Orlek_GNW7A_200P_V0p1", "Orlek_GNW7A_200P", 6, 6, "1.000000e+000", R"(
| 1 | "HFET1^Orlek_GNW7A_100_V0p6_pp" | (1, 2, 5, 6) | 1: `Zth_Enable`; 2: T |
| 2 | "HFET2^Orlek_GNW7A_100_V0p6_pp" | (3, 4, 5, 6) | 1: `Zth_Enable`; 2: T |
)"},
    {"Orlek_GNW7A_50_V0p13_PP", "Orlek_GNW7A_100P", 4, 12, "1.000000e+000", R"(
| 1 | `SRL` | (8, 7) | 1: 0; 2: 9.5e-11 |
| 2 | `SRL` | (7, 1) | 1: 0; 2: 9.5e-11 |
| 3 | `CAP` | (7, 3) | 1: 2.7e-12 |
| 4 | `CAP` | (6, 3) | 1: 2.7e-12 |
| 5 | `SRL` | (6, 5) | 1: 0; 2: 9.5e-11 |
| 6 | `SRL` | (2, 6) | 1: 0; 2: 9.5e-11 |
| 7 | "^Orlek_GNW9A_V03" | (12, 11, 10, 9, 9) | 1: 5; 2: 0.0001; 3: 1; 4: 1; 5: 0; 6: T |
| 8 | `SRL` | (5, 11) | 1: 0.8001; 2: 3.6e-10 |
| 9 | `SRL` | (10, 3) | 1: 0.028072; 2: 1.5e-11 |
| 10 | `SRL` | (8, 12) | 1: 0.0001; 2: 3.2e-10 |
| 11 | `CAP` | (3, 12) | 1: -4.5e-12 |
| 12 | `CAP` | (3, 12) | 1: 3.8e-12 |
| 13 | `RES` | (9, 4) | 1: `Zth_Enable` × 1e9 + 1e-18 |
| 14 | `RES` | (9, 4) | 1: 2.18 |
| 15 | `CAP` | (9, 4) | 1: 4.9999999999999996e-05 |
)"},
    {"Orlek_GNW7A_100P_V1p0", "Orlek_GNW7A_100P", 6, 6, "1.000000e+000", R"(
| 1 | "HFET_GaN2^Orlek_GNW7A_50_V0p13_PP" | (3, 4, 5, 6) | 1: `Zth_Enable`; 2: T |
| 2 | "HFET_GaN1^Orlek_GNW7A_50_V0p13_PP" | (1, 2, 5, 6) | 1: `Zth_Enable`; 2: T |
)"},
    {"Orlek_GNW7A_50_V0p13", "Orlek_GNW7A_50", 4, 12, "1.000000e+000", R"(
| 1 | `SRL` | (8, 7) | 1: 0; 2: 9.5e-11 |
| 2 | `SRL` | (7, 1) | 1: 0; 2: 9.5e-11 |
| 3 | `CAP` | (7, 3) | 1: 2e-12 |
| 4 | `CAP` | (6, 3) | 1: 2e-12 |
| 5 | `SRL` | (6, 5) | 1: 0; 2: 9.5e-11 |
| 6 | `SRL` | (2, 6) | 1: 0; 2: 9.5e-11 |
| 7 | "^Orlek_GNW9A_V03" | (12, 11, 10, 9, 9) | 1: 5; 2: 0.0001; 3: 1; 4: 1; 5: 0; 6: T |
| 8 | `SRL` | (5, 11) | 1: 0.8001; 2: 3.6e-10 |
| 9 | `SRL` | (10, 3) | 1: 0.028072; 2: 1.5e-11 |
| 10 | `SRL` | (8, 12) | 1: 0.0001; 2: 3.2e-10 |
| 11 | `CAP` | (3, 12) | 1: -4.5e-12 |
| 12 | `CAP` | (3, 12) | 1: 3.8e-12 |
| 13 | `RES` | (9, 4) | 1: `Zth_Enable` × 1e9 + 1e-18 |
| 14 | `RES` | (9, 4) | 1: 2.18 |
| 15 | `CAP` | (9, 4) | 1: 4.9999999999999996e-05 |
)"},
    {"Orlek_GNW7B_10_V1p1", "Orlek_GNW7B_10", 4, 14, "1.000000e+000", R"(
| 1 | `IND` | (2, 10) | 1: 8.8e-11 |
| 2 | `IND` | (10, 9) | 1: 8.8e-11 |
| 3 | `IND` | (1, 8) | 1: 8.8e-11 |
| 4 | `CAP` | (3, 10) | 1: 4.5e-13 |
| 5 | `IND` | (8, 7) | 1: 8.8e-11 |
| 6 | `CAP` | (3, 8) | 1: 4.5e-13 |
| 7 | `IND` | (14, 3) | 1: 6e-12 |
| 8 | `INDRK` | (9, 13, 6) | 1: 0.162; 2: 9e-10 |
| 9 | `INDRK` | (7, 12, 5) | 1: 0.08; 2: 9e-10 |
| 10 | `INDM` | (6, 5) | 1: 4.9e-11 |
| 11 | "^Orlek_GNW9A_V03" | (12, 13, 14, 11, 11) | 1: 1; 2: 0.0001; 3: 1; 4: 1; 5: 0; 6: T |
| 12 | `RES` | (11, 4) | 1: `Zth_Enable` × 1e9 + 1e-18 |
| 13 | `RES` | (11, 4) | 1: 11 |
| 14 | `CAP` | (11, 4) | 1: 4.9999999999999996e-05 |
)"},
    {"Orlek_GNW7B_30_V0p1", "Orlek_GNW7B_30", 4, 14, "1.000000e+000", R"(
| 1 | `RES` | (14, 4) | 1: 3 |
| 2 | `CAP` | (14, 4) | 1: 0.001 |
| 3 | `RES` | (14, 4) | 1: `Zth_Enable` × 1e9 + 1e-18 |
| 4 | `IND` | (10, 9) | 1: 8.8e-11 |
| 5 | `IND` | (8, 7) | 1: 8.8e-11 |
| 6 | `IND` | (2, 10) | 1: 8.8e-11 |
| 7 | `IND` | (7, 1) | 1: 8.8e-11 |
| 8 | `CAP` | (3, 10) | 1: 4.5e-13 |
| 9 | `INDRK` | (13, 8, 6) | 1: 0.0426; 2: 3.31e-10 |
| 10 | `IND` | (12, 3) | 1: 6e-12 |
| 11 | `CAP` | (3, 7) | 1: 4.5e-13 |
| 12 | "^Orlek_GNW9A_V03" | (13, 11, 12, 14, 14) | 1: 3; 2: 0.0001; 3: 1; 4: 1; 5: 0; 6: T |
| 13 | `INDRK` | (9, 11, 5) | 1: 0.06; 2: 5e-10 |
| 14 | `INDM` | (5, 6) | 1: -4.8e-11 |
)"},
    {"Orlek_GNW7A_100_V0p6", "Orlek_TRQyy", 4, 14, "0.000000e+000", R"(
| 1 | `INDM` | (10, 9) | 1: -3.2e-11; 2: 1.5e-10; 3: 2.45e-10 |
| 2 | `INDRK` | (8, 14, 9) | 1: 0.03; 2: 2.45e-10 |
| 3 | `INDRK` | (13, 7, 10) | 1: 0.0123; 2: 1.5e-10 |
| 4 | "^Orlek_GNW9A_V03" | (13, 14, 12, 11, 11) | 1: 10; 2: 0.0001; 3: 1; 4: 1; 5: 0; 6: T |
| 5 | `CAP` | (11, 4) | 1: 4.9999999999999996e-05 |
| 6 | `RES` | (11, 4) | 1: 3 |
| 7 | `RES` | (11, 4) | 1: `Zth_Enable` × 1e9 + 1e-18 |
| 8 | `IND` | (12, 3) | 1: 5e-12 |
| 9 | `IND` | (2, 6) | 1: 9.5e-11 |
| 10 | `IND` | (6, 8) | 1: 9.5e-11 |
| 11 | `CAP` | (6, 0) | 1: 2e-12 |
| 12 | `IND` | (5, 1) | 1: 9e-11 |
| 13 | `IND` | (7, 5) | 1: 9e-11 |
| 14 | `CAP` | (5, 0) | 1: 2e-12 |
)"},
};

// One entry per distinct plugin field, ordered so that loading them in turn registers kDevices in
// its own order.
inline const char* const kPlugins[] = {"Orlek_GNW7A_200P", "Orlek_GNW7A_100P", "Orlek_GNW7A_50",
                                "Orlek_GNW7B_10",   "Orlek_GNW7B_30",   "Orlek_TRQyy"};

// ZAR_BIN_DIR comes from the build; "Orlek_GNW7B_10" becomes ZAR_BIN_DIR + "/Orlek_GNW7B_10.so".
inline std::string PluginPath(const std::string& plugin) { return std::string(ZAR_BIN_DIR) + "/" + plugin + ".so"; }

inline const DeviceText& Device(const std::string& name) {
    // Linear search that returns the first exact match; the names in kDevices are distinct.
    for (const DeviceText& d : kDevices)
        if (name == d.name) return d;
    // An unknown name throws instead of returning a default, so a misspelled device or caret
    // reference fails the calling test.
    throw std::invalid_argument("no GaN device " + name);
}

}  // namespace zar::test::gan
