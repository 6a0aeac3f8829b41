#pragma once
// Synthetic stand-ins for the Touchstone files that the device plug-ins name:
// small passive, reciprocal networks (series R > 0 in every wire), written
// as S parameters at 0 Hz and 0.25 to 10 GHz and as the ngspice subcircuit
// they were computed from. They are not measured data. The points are the
// multiples of 0.25 GHz up to 10 GHz and, where the small pads curve most,
// those of 0.125 GHz up to 1.5 GHz: linear interpolation between them stays
// within 1e-3 of each network's S.
#include <complex>
#include <string>
#include <vector>

namespace zar::standin {

// Nodes: 0 the file's reference, 1..ports the ports, higher numbers internal.
struct Wire {
    int a;
    int b;
    double r;  // ohm, > 0
    double l;  // henry
};
struct Capacitor {
    int a;
    int b;
    double c;  // farad
};
struct Coupling {
    int first;   // wire indices from 0; dots at both wires' a
    int second;
    double k;
};

struct Network {
    std::string file;     // the Touchstone file name
    std::string plugin;   // the plug-in beside which it lies
    std::string description;
    int ports = 0;
    std::vector<Wire> wires;
    std::vector<Capacitor> capacitors;
    std::vector<Coupling> couplings;
};

// The sixteen networks.
std::vector<Network> Networks();
// 0, 0.125, ..., 1.5, 1.75, 2, ..., 10 GHz.
std::vector<double> Frequencies();
// The port admittance matrix (row-major) at f.
std::vector<std::complex<double>> PortAdmittance(const Network& network, double frequency);
// The Touchstone text (GHZ S RI R 50, 17 significant digits).
std::string TouchstoneText(const Network& network);
// The subcircuit NAME p1 .. pN ref, NAME being the file name without its extension.
std::string SubcircuitText(const Network& network);
std::string SubcircuitName(const Network& network);

}  // namespace zar::standin
