#pragma once
// The library of equivalent-circuit writers: one function per controlled
// source, transformer, delay and resistor element; pi and line equivalents
// from per-unit-length data; a real admittance matrix realised by
// controlled sources; mode data turned into single- and coupled-line
// matrices. Node 0 is ground; the circuits number their own terminals from
// 1 and internal nodes after them. Writers answer the writer's result and do
// not check it.
#include <complex>
#include <vector>

#include "Math/KCmplxMatrix.h"
#include "sdk/IKNetlistWriter.h"

using Complex = std::complex<double>;

// Elements written as themselves; nodes has the element's node count.
HRESULT WriteRest(IKNetlistWriter* writer, int node1, int node2, double resistance);
HRESULT WriteVCCS(IKNetlistWriter* writer, const int nodes[4], double transconductance);
HRESULT WriteCCCS(IKNetlistWriter* writer, const int nodes[4], double gain);
HRESULT WriteVCVS(IKNetlistWriter* writer, const int nodes[4], double gain);
HRESULT WriteCCVS(IKNetlistWriter* writer, const int nodes[4], double transresistance);
HRESULT WriteCurrentSummer2(IKNetlistWriter* writer, const int nodes[8], const double coefficients[4]);
HRESULT WriteVoltageSummer(IKNetlistWriter* writer, const int nodes[6]);
HRESULT WriteVoltageSummer2(IKNetlistWriter* writer, const int nodes[6], const double coefficients[2]);
HRESULT WriteTransformer(IKNetlistWriter* writer, const int nodes[4], double turnsRatio);
HRESULT WriteIdealDelay(IKNetlistWriter* writer, const int nodes[4], double delay, double scale);
// n coupled lines on 2n nodes: "N", then R1, L1, ..., Rn, Ln, then K1_2,
// K1_3, ..., K(n-1)_n from the rows of the n x n matrix K.
HRESULT WriteCoupledLines(IKNetlistWriter* writer, int n, const int* nodes, const double* r, const double* l,
                          const double* const* k);

// Inductor L between a and b, C/2 from each to ground.
HRESULT WriteLosslessPi(IKNetlistWriter* writer, int a, int b, double l, double c);
// Below the delay limit 1 / (20 fmax) a lossless pi, else an ideal line of
// impedance z0 and electrical length e (radians) at frequency f.
HRESULT WriteLineOrPi(IKNetlistWriter* writer, int a, int b, double z0, double e, double f, double fmax);
// Subcircuits of terminals 1 and 2: series L (a short when not above 0) and
// R (a short up to 0.5 mOhm) between them, C/2 from each to ground; the
// shunt form adds 2/G from each terminal to ground when G is above 1 uS.
HRESULT WriteLossyPi(IKNetlistWriter* writer, double l, double c, double r);
HRESULT WriteLossyPiWithShunt(IKNetlistWriter* writer, double l, double c, double r, double g);
// A line of length len between a and b from per-unit-length R, L, C, G at
// count frequencies: a lossy pi when its delay is below maxDelay, else an
// ideal line at 1 GHz when it is lossless, else the tabulated line.
HRESULT WriteTransmissionLine(IKNetlistWriter* writer, int a, int b, double len, const double* r, const double* l,
                              const double* c, const double* g, const double* frequencies, int count,
                              double maxDelay);
// One point of a tabulated line from its impedance and propagation constant
// at f; a frequency not above 0 writes no point but an error text.
HRESULT WriteLineFromModes(IKNetlistWriter* writer, double f, double len, Complex z, Complex gamma);
// n lines of length len from per-unit-length R and L matrices and the Maxwell
// capacitance matrix cm (rows of n).
HRESULT WriteMultiLine(IKNetlistWriter* writer, const double* const* r, const double* const* l,
                       const double* const* cm, double len, int n);
// 1 GOhm from every terminal to ground and a VCCS for every real part of
// the one-based matrix y of at least 1e-12.
HRESULT WriteAdmittanceSources(IKNetlistWriter* writer, const KCmplxMatrix& y, int n);
HRESULT WriteShortedTerminals(IKNetlistWriter* writer, int n);

struct LineRLGC {
    double r = 0.0;
    double l = 0.0;
    double g = 0.0;
    double c = 0.0;
};
// Per-unit-length R, L, G, C of a line of length len from z and gamma at f;
// R and G below 1e-9 over the length become 0. For f not above 0 (reported)
// L and C are 0 and the answer is false.
bool ModeToRLGC(double f, double len, Complex z, Complex gamma, LineRLGC& out);

// Symmetric 2 x 2 matrices of two coupled lines.
struct CoupledRLGC {
    double r[2][2] = {};
    double l[2][2] = {};
    double g[2][2] = {};
    double c[2][2] = {};
};
// From the even and odd modes' impedances and propagation constants at f;
// false (out untouched) unless f is above 0.
bool EvenOddToCoupled(double f, double z1, double z2, Complex g1, Complex g2, CoupledRLGC& out);
bool EvenOddToCoupledComplex(double f, Complex z1, Complex z2, Complex g1, Complex g2, CoupledRLGC& out);

// Every R and G entry at most 1e-9.
bool IsLossless(const double* r, const double* g, int count);
// n x n matrices as n rows (NewSquare; freed by DeleteSquare).
double** NewSquare(int n);
void DeleteSquare(double** m, int n);
// m = values * factor row by row; the bytes of values read.
int FillSquareFromFloats(double** m, int n, const float* values, double factor);
int FillSquareFromDoubles(double** m, int n, const double* values, double factor);
// m = b * factor + a, element by element.
void FillSquareLinear(double** m, int n, const float* a, const float* b, double factor);
void ScaleSquare(double** m, int n, double factor);
Complex DivideComplex(Complex value, double divisor);
// d / c > sqrt(b) a / c0 with c0 = 2.997925e8 m/s.
bool IsLongLine(double a, double b, double c, double d);
// Real values (|Im| <= 1e-5 |Re|) as (Re, 0); a complex value unless its
// conjugate is already in out.
void CollectDistinctPoles(const std::vector<Complex>& in, std::vector<Complex>& out);
