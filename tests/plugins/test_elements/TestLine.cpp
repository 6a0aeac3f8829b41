/*
 * Computes a uniform transmission line's exact two-port admittance at each sweep point from its
 * per-metre R, L, C, G and its length, and writes the line to a netlist writer. ComputeYMatrix and
 * ExtractNetlist each read the same rows through the Parameter enum. ExtractNetlist first gathers
 * one value of R, L, C and G per sweep frequency, then passes those tables to
 * WriteTransmissionLine inside the writer's subcircuit.
 */
#include "test_elements/TestLine.h"

#include <algorithm>
#include <complex>
#include <vector>

#include "ComSim/ExtractorUtilities.h"

namespace {
// Starting at 1 maps kLen..kG onto the table rows after ID (row 0), in the order LEN, R, L, C, G.
enum Parameter { kLen = 1, kR, kL, kC, kG };
}

constinit KParamDef KTestLine::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, 16, 0, u"X", u"Element ID"),
    KParamDef(u"LEN", IKParamDef::Real, 5, 0, u"1.000000e-003", u"Length (m)"),
    KParamDef(u"R", IKParamDef::Real, 3, 0, u"0.000000e+000", u"Resistance per metre"),
    KParamDef(u"L", IKParamDef::Real, 2, 0, u"2.500000e-007", u"Inductance per metre"),
    KParamDef(u"C", IKParamDef::Real, 1, 0, u"1.000000e-010", u"Capacitance per metre"),
    KParamDef(u"G", IKParamDef::Real, 4, 0, u"0.000000e+000", u"Conductance per metre"),
    KParamDef::Terminator(),
};

void KTestLine::ComputeYMatrix(const KIndex& point, KCmplxMatrix& y) {
    const double omega = 6.283185307179586 * GetFrequency(point);
    const std::complex<double> series(GetRealParam(kR, point), omega * GetRealParam(kL, point));
    const std::complex<double> shunt(GetRealParam(kG, point), omega * GetRealParam(kC, point));
    // Characteristic impedance sqrt(Z/Y). With the defaults R = G = 0, L = 2.5e-7 and C = 1e-10,
    // this is sqrt(L/C) = sqrt(2500) = 50 ohms at any frequency.
    const std::complex<double> z = std::sqrt(series / shunt);
    const std::complex<double> gl = std::sqrt(series * shunt) * GetRealParam(kLen, point);
    // The two-port of a line: Y11 = Y22 = 1/(Z0 tanh(gamma len)) and Y12 = Y21 = -1/(Z0 sinh(gamma
    // len)), so the matrix is symmetric.
    const std::complex<double> self = 1.0 / (z * std::tanh(gl));
    const std::complex<double> mutual = -1.0 / (z * std::sinh(gl));
    y(1, 1) = y(2, 2) = KComplex{self.real(), self.imag()};
    y(1, 2) = y(2, 1) = KComplex{mutual.real(), mutual.imag()};
}

void KTestLine::ExtractNetlist(IKNetlistWriter* writer, int) {
    const int n = GetNumbFreqs();
    // frequencies is sized up front while r, l, c and g grow by push_back, so all five end up n
    // long.
    std::vector<double> frequencies(static_cast<std::size_t>(n)), r, l, c, g;
    for (int i = 0; i < n; ++i) {
        // Each frequency's parameters are read at sweep point {i, 0}.
        const KIndex point{i, 0};
        frequencies[static_cast<std::size_t>(i)] = GetFrequency(point);
        r.push_back(GetRealParam(kR, point));
        l.push_back(GetRealParam(kL, point));
        c.push_back(GetRealParam(kC, point));
        g.push_back(GetRealParam(kG, point));
    }
    // An empty sweep gives fmax 0, which selects 0 in place of 1/(20 fmax). For example, fmax = 1
    // GHz gives 50 ps.
    const double fmax = frequencies.empty() ? 0.0 : *std::max_element(frequencies.begin(), frequencies.end());
    const int terminals[2] = {1, 2};
    writer->SetExternalNodes(2, terminals);
    // LEN is read without a sweep point, so only one length is written for the whole sweep.
    WriteTransmissionLine(writer, 1, 2, GetRealParam(kLen), r.data(), l.data(), c.data(), g.data(),
                          frequencies.data(), n, fmax > 0 ? 1 / (20 * fmax) : 0.0);
    writer->EndSubcircuit();
}
