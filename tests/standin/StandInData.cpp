#include "standin/StandInData.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>

namespace zar::standin {
namespace {

using Complex = std::complex<double>;

constexpr double kPadCapacitance = 6.383861597880559e-6;  // F/m^2, the bond pad's
constexpr double kSheetResistance = 0.02;                 // ohm per square
constexpr double kReference = 50.0;

// %.17g gives enough digits for a double to read back unchanged, so both texts carry the exact
// values computed here.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Grover's partial self-inductance of a thin straight strip of width w and
// length l (metres).
double StripInductance(double w, double l) { return 2e-7 * l * (std::log(2.0 * l / w) + 0.5 + 0.2235 * w / l); }

// A w x l (micrometres) strip from a to b as a pi: its sheet resistance and
// inductance in series, its capacitance to port 3 halved at either end.
void AddStrip(Network& n, int a, int b, double wMicro, double lMicro) {
    const double w = wMicro * 1e-6;
    const double l = lMicro * 1e-6;
    // For 30 x 100 um the area 3e-9 m^2 gives about 19.2 fF, so each end gets 9.6 fF to node 3,
    // the return port rather than the reference.
    const double c = w * l * kPadCapacitance;
    // Resistance counts squares, so l / w = 3.33 gives 0.0667 ohm; the inductance of the same
    // strip is 2e-11 x (ln 6.67 + 0.5 + 0.067), about 49.3 pH.
    n.wires.push_back({a, b, kSheetResistance * l / w, StripInductance(w, l)});
    n.capacitors.push_back({a, 3, c / 2.0});
    n.capacitors.push_back({b, 3, c / 2.0});
}

Network Strip(const std::string& name, double w, double l) {
    Network n{name + ".s3p", "Orlek_TRQ4A_50",
              "a " + Number(w) + " x " + Number(l) + " um strip from port 1 to port 2 over the return, port 3", 3,
              {}, {}, {}};
    AddStrip(n, 1, 2, w, l);
    return n;
}

// A package lead: 0.02 ohm + 0.35 nH, cFirst at port 1 and cSecond at port 2.
Network Lead(const std::string& file, const std::string& plugin, double cFirst, double cSecond) {
    return Network{file, plugin, "a package lead from port 1 to port 2", 2, {{1, 2, 0.02, 0.35e-9}},
                   {{1, 0, cFirst}, {2, 0, cSecond}}, {}};
}

}  // namespace

std::vector<Network> Networks() {
    std::vector<Network> all;
    Network wires{"BW_Die2_Wuq_alu5_om2_WCDMA.s18p", "Orlek_TRQ4A_50",
                  "nine bond wires, port 2k-1 to port 2k, each coupled to its neighbours", 18, {}, {}, {}};
    // Wire k is index k - 1 and runs from port 2k-1 to 2k; from k = 2 on it is coupled by 0.1 to
    // the previous wire, so k = 2 adds {0, 1}, eight couplings in all.
    for (int k = 1; k <= 9; ++k) {
        wires.wires.push_back({2 * k - 1, 2 * k, 0.05, 0.8e-9});
        if (k > 1) wires.couplings.push_back({k - 2, k - 1, 0.1});
    }
    for (int p = 1; p <= 18; ++p) wires.capacitors.push_back({p, 0, 0.05e-12});
    all.push_back(wires);

    Network sections{"L3Sect_C_T2p5.s3p", "Orlek_TRQ4A_50",
                     "three 30 x 100 um strips in cascade from port 1 to port 2 over the return, port 3", 3, {}, {},
                     {}};
    // Nodes 4 and 5 are above the three ports and so internal; the strips chain 1-4-5-2.
    AddStrip(sections, 1, 4, 30, 100);
    AddStrip(sections, 4, 5, 30, 100);
    AddStrip(sections, 5, 2, 30, 100);
    all.push_back(sections);
    const struct {
        const char* name;
        double w;
        double l;
    } strips[] = {{"CapS_W390L200", 390, 200}, {"CapG_W350L220", 350, 220}, {"M4line_W30L15", 30, 15},
                  {"M4line_W30L300", 30, 300}, {"M4line_W30L60", 30, 60},   {"M4line_W30L30", 30, 30},
                  {"M4line_W60L40", 60, 40},   {"M4line_W10L140", 10, 140}, {"M4line_W50L80", 50, 80}};
    for (const auto& s : strips) all.push_back(Strip(s.name, s.w, s.l));

    all.push_back(Lead("Orlek_TRQ4A_50_Data1.s2p", "Orlek_TRQ4A_50", 0.8e-12, 0.3e-12));
    all.push_back(Lead("Orlek_TRQ4A_50_Data2.s2p", "Orlek_TRQ4A_50", 0.3e-12, 0.8e-12));
    // The coupling's 0 and 1 are wire indices, here the 1-2 and 4-3 wires, not port numbers.
    all.push_back(Network{"Orlek_TRQ4E_160_B_data1.s4p", "Orlek_TRQ4E_160",
                          "two coupled wire arrays, port 1 to port 2 and port 4 to port 3", 4,
                          {{1, 2, 0.03, 0.6e-9}, {4, 3, 0.03, 0.6e-9}},
                          {{1, 0, 0.2e-12}, {4, 0, 0.2e-12}, {2, 0, 0.05e-12}, {3, 0, 0.05e-12}},
                          {{0, 1, 0.05}}});
    all.push_back(Lead("Orlek_TRQ4E_160_A_data1.s2p", "Orlek_TRQ4E_160", 0.3e-12, 0.8e-12));
    all.push_back(Lead("Orlek_TRQ4E_160_A_data2.s2p", "Orlek_TRQ4E_160", 0.3e-12, 0.8e-12));
    return all;
}

std::vector<double> Frequencies() {
    std::vector<double> f;
    // 0 to 1.375 GHz in 0.125 GHz steps (12 points), then 1.5 to 10 GHz in 0.25 GHz steps (35
    // points), 47 in all with no duplicate.
    for (int k = 0; k < 12; ++k) f.push_back(0.125e9 * k);
    for (int k = 6; k <= 40; ++k) f.push_back(0.25e9 * k);
    return f;
}

// Modified nodal analysis: node voltages 1..nodes, then the wire currents;
// the port block remains after the rest is eliminated.
std::vector<Complex> PortAdmittance(const Network& network, double frequency) {
    int nodes = network.ports;
    for (const Wire& w : network.wires) nodes = std::max({nodes, w.a, w.b});
    for (const Capacitor& c : network.capacitors) nodes = std::max({nodes, c.a, c.b});
    const int wires = static_cast<int>(network.wires.size());
    const int size = nodes + wires;
    const double omega = 2.0 * std::numbers::pi * frequency;
    Eigen::MatrixXcd a = Eigen::MatrixXcd::Zero(size, size);
    // Unknowns are numbered from 1, and any stamp touching 0 is dropped, which takes the reference
    // node out of the system.
    const auto add = [&](int row, int col, Complex v) {
        if (row > 0 && col > 0) a(row - 1, col - 1) += v;
    };
    for (const Capacitor& c : network.capacitors) {
        const Complex y(0.0, omega * c.c);
        add(c.a, c.a, y);
        add(c.b, c.b, y);
        add(c.a, c.b, -y);
        add(c.b, c.a, -y);
    }
    // Each wire's current enters the KCL rows of a (+1) and b (-1), and its branch row states Va -
    // Vb - (r + jωL) I = 0.
    for (int i = 0; i < wires; ++i) {
        const Wire& w = network.wires[static_cast<std::size_t>(i)];
        const int row = nodes + 1 + i;
        add(w.a, row, 1.0);
        add(w.b, row, -1.0);
        add(row, w.a, 1.0);
        add(row, w.b, -1.0);
        add(row, row, -Complex(w.r, omega * w.l));
    }
    for (const Coupling& k : network.couplings) {
        const Wire& first = network.wires[static_cast<std::size_t>(k.first)];
        const Wire& second = network.wires[static_cast<std::size_t>(k.second)];
        // M = k sqrt(L1 L2) goes off the diagonal of the two branch rows with the same sign as
        // each wire's own -jωL.
        const Complex jwm(0.0, omega * k.k * std::sqrt(first.l * second.l));
        add(nodes + 1 + k.first, nodes + 1 + k.second, -jwm);
        add(nodes + 1 + k.second, nodes + 1 + k.first, -jwm);
    }
    // Ports are the first p unknowns because they are numbered 1..p, and Y = A_pp - A_pi A_ii^-1
    // A_ip. One wire between ports 1 and 2 gives Y = [[1, -1], [-1, 1]] / (r + jωL), so a 0.02 ohm
    // lead at 0 Hz has 50 S on the diagonal.
    const int p = network.ports;
    const int inner = size - p;
    const Eigen::MatrixXcd y = a.topLeftCorner(p, p) - a.topRightCorner(p, inner) *
                                                           a.bottomRightCorner(inner, inner).partialPivLu().solve(
                                                               a.bottomLeftCorner(inner, p));
    std::vector<Complex> out(static_cast<std::size_t>(p * p));
    for (int i = 0; i < p; ++i)
        for (int j = 0; j < p; ++j) out[static_cast<std::size_t>(i * p + j)] = y(i, j);
    return out;
}

std::string TouchstoneText(const Network& network) {
    const int n = network.ports;
    std::ostringstream out;
    // The option line declares GHz frequencies, S as real and imaginary pairs and a 50 ohm
    // reference, matching kReference and the f / 1e9 below.
    out << "! " << network.file << ": synthetic stand-in, not measured data: " << network.description << ".\n"
        << "! Written by the stand_in_data program from the subcircuit " << SubcircuitName(network) << ".\n"
        << "# GHZ S RI R 50\n";
    for (double f : Frequencies()) {
        const std::vector<Complex> yv = PortAdmittance(network, f);
        Eigen::MatrixXcd y(n, n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) y(i, j) = yv[static_cast<std::size_t>(i * n + j)];
        const Eigen::MatrixXcd identity = Eigen::MatrixXcd::Identity(n, n);
        // S = (1 + z0 Y)^-1 (1 - z0 Y)
        const Eigen::MatrixXcd solved = (identity + kReference * y).partialPivLu().solve(identity - kReference * y);
        // The network is reciprocal; the mean removes the solver's rounding asymmetry.
        const Eigen::MatrixXcd s = 0.5 * (solved + solved.transpose());
        const auto pair = [&](int i, int j) { return " " + Number(s(i, j).real()) + " " + Number(s(i, j).imag()); };
        out << Number(f / 1e9);
        // One and two ports fit one line per frequency, in column order S11 S21 S12 S22.
        if (n <= 2) {
            // S11 S21 S12 S22
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) out << pair(i, j);
            out << '\n';
            continue;
        }
        // Each row of S starts a new line and wraps after every four pairs. With 18 ports a row
        // takes lines of 4, 4, 4, 4 and 2 pairs, and only the first row shares its line with the
        // frequency.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                if (j > 0 && j % 4 == 0) out << '\n';
                out << pair(i, j);
                if (j == n - 1) out << '\n';
            }
    }
    return out.str();
}

// Everything before the last dot, so Orlek_TRQ4A_50_Data1.s2p gives Orlek_TRQ4A_50_Data1; without
// a dot rfind gives npos and the whole name returns.
std::string SubcircuitName(const Network& network) { return network.file.substr(0, network.file.rfind('.')); }

std::string SubcircuitText(const Network& network) {
    // 0 prints as ref, ports as pK and internal nodes as nK, so the cascade's node 4 is n4.
    const auto node = [&](int k) {
        return k == 0 ? std::string("ref") : k <= network.ports ? "p" + std::to_string(k) : "n" + std::to_string(k);
    };
    std::ostringstream out;
    out << "* " << network.file << ": synthetic stand-in: " << network.description << ".\n";
    out << ".subckt " << SubcircuitName(network);
    for (int p = 1; p <= network.ports; ++p) out << ' ' << node(p);
    out << " ref\n";
    // Each wire is split at its own node wI into R then L, so inductor Li belongs to wire index i
    // - 1, and the couplings below add 1 to name it.
    for (std::size_t i = 0; i < network.wires.size(); ++i) {
        const Wire& w = network.wires[i];
        const std::string mid = "w" + std::to_string(i + 1);
        out << "R" << i + 1 << ' ' << node(w.a) << ' ' << mid << ' ' << Number(w.r) << '\n';
        out << "L" << i + 1 << ' ' << mid << ' ' << node(w.b) << ' ' << Number(w.l) << '\n';
    }
    for (std::size_t i = 0; i < network.couplings.size(); ++i) {
        const Coupling& k = network.couplings[i];
        out << "K" << i + 1 << " L" << k.first + 1 << " L" << k.second + 1 << ' ' << Number(k.k) << '\n';
    }
    for (std::size_t i = 0; i < network.capacitors.size(); ++i) {
        const Capacitor& c = network.capacitors[i];
        out << "C" << i + 1 << ' ' << node(c.a) << ' ' << node(c.b) << ' ' << Number(c.c) << '\n';
    }
    out << ".ends " << SubcircuitName(network) << '\n';
    return out.str();
}

}  // namespace zar::standin
