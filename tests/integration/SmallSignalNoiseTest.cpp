// The small-signal noise of the LDMOS packages with their shells open, which
// leaves passive networks of resistors, capacitors, inductors and their
// gmin ties: by Twiss's theorem their port noise is C = (T / T0) Re Y (the
// Hermitian part, in units of 4kT0), at any bias, with any terminal left
// open, at any gmin (to round-off of the largest admittance).
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "simulator/SmallSignalAnalysis.h"
#include "simulator/FlatCircuit.h"
#include "simulator/OperatingPoint.h"
#include "support/ElementLibraryTest.h"

namespace {

using zar::host::DriveKind;
using zar::host::TerminalDrive;

// One analysis: the ports, the terminals left open (the others held at
// their bias: drains 28 V, gates 2.5 V, the rest 0 V), the frequencies and
// the gmins.
struct Configuration {
    std::vector<int> ports;
    std::vector<int> open;
    std::vector<double> frequencies{1e7, 2e9};
    std::vector<double> gmins{1e-12};
    std::string Describe() const {
        std::string text = "ports";
        for (int p : ports) text += " " + std::to_string(p);
        text += ", open";
        for (int t : open) text += " " + std::to_string(t);
        return text;
    }
};

struct Device {
    const char* plugin;
    const char* name;
    int terminals;
    std::vector<std::pair<int, int>> paths;  // (gate, drain) of each path
    std::vector<Configuration> more;         // beside those of the paths
};

// Every LDMOS package that holds no controlled source (its card alone is
// an open circuit once its shell is).
const Device kDevices[] = {
    {"Orlek_TRQ4C_40P",
     "Orlek_TRQ4C_40P_V0p1",
     6,
     {{2, 1}, {4, 3}},
     {{{4, 3}, {1, 2}, {5e8}}, {{2, 1}, {3, 4}, {1.025e9}, {1e-15}}}},
    {"Orlek_TRQ4C_40P", "Orlek_TRQ4CL_40P_A1", 4, {{2, 1}}, {}},
    {"Orlek_TRQ4C_40P", "Orlek_TRQ4CL_40P_C", 4, {{2, 1}}, {}},
    {"Orlek_TRQ4D_40P", "Orlek_TRQ4D_40P_V0p1", 6, {{2, 1}, {4, 3}}, {{{4, 3}, {1, 2}, {5e8}, {1e-15}}}},
    {"Orlek_TRQ4D_40P", "Orlek_TRQ4D_40P_A", 4, {{2, 1}}, {}},
    {"Orlek_TRQ4D_40P", "Orlek_TRQ4D_40P_C", 4, {{2, 1}}, {}},
    {"Orlek_TRQ4F", "Orlek_TRQ4F_V0p4", 4, {{2, 1}}, {{{4, 1}, {2}, {5.5e7}}}},
    {"Orlek_TRQ4F", "Orlek_TRQ4F_C2", 4, {{2, 1}}, {}},
    {"Orlek_TRQ4E_160", "Orlek_TRQ4E_160_V1p1", 3, {{2, 1}}, {}},
    {"Orlek_TRQ4E_160", "Drel_KRV6_QD4410_P58_209c324_RFLDM_gateresistor_v2", 3, {{2, 1}}, {}},
};

void PrintTo(const Device& d, std::ostream* out) { *out << d.name; }

// Per path, both port orientations with every other terminal held and
// with each other path open (at both gmins: only gmin holds the open path),
// and with each other terminal open in turn.
std::vector<Configuration> Configurations(const Device& d) {
    std::vector<Configuration> list = d.more;
    for (const auto& [gate, drain] : d.paths) {
        for (const std::vector<int>& ports : {std::vector<int>{gate, drain}, std::vector<int>{drain, gate}}) {
            list.push_back({ports, {}});
            for (const auto& [otherGate, otherDrain] : d.paths)
                if (otherGate != gate) list.push_back({ports, {otherGate, otherDrain}, {1e7, 2e9}, {1e-12, 1e-15}});
        }
        for (int t = 1; t <= d.terminals; ++t)
            if (t != gate && t != drain) list.push_back({{gate, drain}, {t}, {1e7, 2e9}, {1e-12, 1e-15}});
    }
    return list;
}

class PassivePackageNoiseTest : public zar::test::ElementLibraryTest,
                                public ::testing::WithParamInterface<Device> {};

TEST_P(PassivePackageNoiseTest, MeetsTwissTheoremWithAnyTerminalOpen) {
    const Device& d = GetParam();
    plugins.Load(std::string(ZAR_BIN_DIR) + "/" + d.plugin + ".so");
    for (const Configuration& c : Configurations(d))
        for (const double gmin : c.gmins) {
            SCOPED_TRACE(c.Describe() + (gmin == 1e-12 ? ", gmin 1e-12" : ", gmin 1e-15"));
            std::vector<double> sweep{0.0};
            sweep.insert(sweep.end(), c.frequencies.begin(), c.frequencies.end());
            zar::host::PlacedInstance instance(d.name, {}, sweep, zar::test::QuietElementOptions());
            zar::host::FlatCircuit circuit(instance, true);
            double kelvin = 0.0;
            instance.Element().GetTemperature(&kelvin);
            std::vector<TerminalDrive> drives(std::size_t(d.terminals), {DriveKind::Voltage, 0.0});
            for (const auto& [gate, drain] : d.paths) {
                drives[std::size_t(gate - 1)].value = 2.5;
                drives[std::size_t(drain - 1)].value = 28.0;
            }
            for (int t : c.open) drives[std::size_t(t - 1)] = {DriveKind::Open, 0.0};
            zar::host::DcOptions options;
            options.gmin = gmin;
            zar::host::DcAnalysis dc(circuit, drives, options);
            const zar::host::DcSolution solution = dc.Solve();
            std::vector<int> grounded;
            for (int t = 1; t <= d.terminals; ++t)
                if (std::find(c.ports.begin(), c.ports.end(), t) == c.ports.end() &&
                    dc.Drives()[std::size_t(t - 1)].kind == DriveKind::Voltage)
                    grounded.push_back(t);
            zar::host::SmallSignalAnalysis analysis(circuit, dc.LeafVoltages(solution), c.ports, grounded, 50.0, true);
            analysis.SetGmin(gmin, dc.GminNodes());
            for (int row = 1; row < static_cast<int>(sweep.size()); ++row) {
                const zar::host::SmallSignalPoint p = analysis.At(row);
                ASSERT_EQ(p.y.rows(), 2) << sweep[std::size_t(row)] << " Hz";
                ASSERT_EQ(p.noise.rows(), 2) << sweep[std::size_t(row)] << " Hz";
                const zar::host::ComplexMatrix twiss = kelvin / 290.0 * 0.5 * (p.y + p.y.adjoint());
                // Within round-off of the admittances: where only gmin
                // holds the ports, Re Y is a residue of reactances.
                const double largest =
                    std::max(kelvin / 290.0 * p.y.cwiseAbs().maxCoeff(), p.noise.cwiseAbs().maxCoeff());
                EXPECT_LE((p.noise - twiss).cwiseAbs().maxCoeff(), 1e-9 * largest)
                    << sweep[std::size_t(row)] << " Hz: C =\n"
                    << p.noise << "\n(T/T0) Re Y =\n"
                    << twiss;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(LdmosPackages, PassivePackageNoiseTest, ::testing::ValuesIn(kDevices),
                         [](const ::testing::TestParamInfo<Device>& info) {
                             const std::string name = info.param.name;
                             return name.substr(0, name.find("_P58"));
                         });

}  // namespace
