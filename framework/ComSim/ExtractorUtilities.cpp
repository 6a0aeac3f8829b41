/*
 * Writes equivalent circuits through the netlist writer. Small helpers open an element, add its
 * parameters and close it. The public writers build controlled sources, pi sections, single lines
 * and coupled-line subcircuits from them. Per-unit-length data either comes in directly or is
 * derived from mode impedances and propagation constants (ModeToRLGC, EvenOddToCoupled). Whether a
 * lumped pi or a distributed line is written depends on comparing the line's delay with a limit.
 * The subcircuit writers declare terminals and call EndSubcircuit but never begin a subcircuit.
 * Square matrices are arrays of rows from NewSquare, freed with DeleteSquare.
 */
#include "ComSim/ExtractorUtilities.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "utility/ReportAssertion.h"

namespace {

constexpr char kUnit[] = "ExtractorUtilities";
constexpr double kTwoPi = 6.283185307179586;

// An element of one real parameter (or none when name is null).
HRESULT WriteElement(IKNetlistWriter* writer, const char* type, int count, const int* nodes, const char* name,
                     double value) {
    writer->BeginElement(type, count, nodes);
    if (name) writer->AddRealParameter(name, value);
    return writer->EndElement();
}

HRESULT WriteArrayElement(IKNetlistWriter* writer, const char* type, int count, const int* nodes,
                          const double* values, int valueCount) {
    writer->BeginElement(type, count, nodes);
    writer->AddRealArrayParameter("COEF", values, valueCount);
    return writer->EndElement();
}

HRESULT DeclareTerminals(IKNetlistWriter* writer, int n) {
    // A negative n gives an empty list. Terminals are numbered from 1, so n = 3 declares 1, 2, 3.
    std::vector<int> terminals(static_cast<std::size_t>(n > 0 ? n : 0));
    for (int i = 0; i < n; ++i) terminals[static_cast<std::size_t>(i)] = i + 1;
    return writer->SetExternalNodes(n, terminals.data());
}

// The body of the lossy pi, without its end.
void WriteLossyPiBody(IKNetlistWriter* writer, double l, double c, double r) {
    const int terminals[2] = {1, 2};
    writer->SetExternalNodes(2, terminals);
    // Node 3 is the internal node between the series inductor and the series resistor. A
    // non-positive inductance becomes a short, so terminal 1 is still joined to node 3.
    if (l > 0)
        writer->WriteInductor(1, 3, l);
    else
        writer->WriteShort(1, 3);
    if (r > 0.0005)
        writer->WriteResistor(3, 2, r);
    else
        writer->WriteShort(3, 2);
    // The total capacitance is split evenly between the two terminals.
    writer->WriteCapacitor(1, 0, c / 2);
    writer->WriteCapacitor(2, 0, c / 2);
}

}  // namespace

HRESULT WriteRest(IKNetlistWriter* writer, int node1, int node2, double resistance) {
    const int nodes[2] = {node1, node2};
    writer->BeginElement("REST", 2, nodes);
    writer->AddRealParameter("R", resistance);
    // The T parameter is written as 0 on every call.
    writer->AddRealParameter("T", 0);
    return writer->EndElement();
}

HRESULT WriteVCCS(IKNetlistWriter* writer, const int nodes[4], double transconductance) {
    return WriteElement(writer, "VCCS_CONST", 4, nodes, "TRANSCONDUCTANCE", transconductance);
}

HRESULT WriteCCCS(IKNetlistWriter* writer, const int nodes[4], double gain) {
    return WriteElement(writer, "CCCS_CONST", 4, nodes, "GAIN", gain);
}

HRESULT WriteVCVS(IKNetlistWriter* writer, const int nodes[4], double gain) {
    return WriteElement(writer, "VCVS_CONST", 4, nodes, "K", gain);
}

HRESULT WriteCCVS(IKNetlistWriter* writer, const int nodes[4], double transresistance) {
    return WriteElement(writer, "CCVS_CONST", 4, nodes, "K", transresistance);
}

HRESULT WriteCurrentSummer2(IKNetlistWriter* writer, const int nodes[8], const double coefficients[4]) {
    return WriteArrayElement(writer, "CURRENT_SUMMER2", 8, nodes, coefficients, 4);
}

HRESULT WriteVoltageSummer(IKNetlistWriter* writer, const int nodes[6]) {
    return WriteElement(writer, "VOLTAGE_SUMMER", 6, nodes, nullptr, 0);
}

HRESULT WriteVoltageSummer2(IKNetlistWriter* writer, const int nodes[6], const double coefficients[2]) {
    return WriteArrayElement(writer, "VOLTAGE_SUMMER2", 6, nodes, coefficients, 2);
}

HRESULT WriteTransformer(IKNetlistWriter* writer, const int nodes[4], double turnsRatio) {
    return WriteElement(writer, "XFMR", 4, nodes, "N", turnsRatio);
}

HRESULT WriteIdealDelay(IKNetlistWriter* writer, const int nodes[4], double delay, double scale) {
    writer->BeginElement("IDEAL_DELAY", 4, nodes);
    writer->AddRealParameter("DELAY", delay);
    writer->AddRealParameter("SCALE", scale);
    return writer->EndElement();
}

HRESULT WriteCoupledLines(IKNetlistWriter* writer, int n, const int* nodes, const double* r, const double* l,
                          const double* const* k) {
    // The element has 2n nodes, so nodes must hold 2n entries.
    writer->BeginElement("MUC_N", 2 * n, nodes);
    writer->AddIntParameter("N", n);
    char name[32];
    for (int i = 1; i <= n; ++i) {
        std::snprintf(name, sizeof name, "R%d", i);
        writer->AddRealParameter(name, r[i - 1]);
        std::snprintf(name, sizeof name, "L%d", i);
        writer->AddRealParameter(name, l[i - 1]);
    }
    // Only the upper triangle of k (j > i) is read. For n = 3 this writes K1_2, K1_3 and K2_3; the
    // diagonal and the lower triangle are never used.
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j) {
            std::snprintf(name, sizeof name, "K%d_%d", i, j);
            writer->AddRealParameter(name, k[i - 1][j - 1]);
        }
    return writer->EndElement();
}

HRESULT WriteLosslessPi(IKNetlistWriter* writer, int a, int b, double l, double c) {
    writer->WriteInductor(a, b, l);
    writer->WriteCapacitor(a, 0, c / 2);
    return writer->WriteCapacitor(b, 0, c / 2);
}

HRESULT WriteLineOrPi(IKNetlistWriter* writer, int a, int b, double z0, double e, double f, double fmax) {
    const double omega = kTwoPi * f;
    // Delay is the electrical length over omega: e = pi/2 at f = 1 GHz gives 0.25 ns. A zero
    // frequency takes 1 ps instead of dividing by zero.
    const double delay = f == 0 ? 1e-12 : e / omega;
    // With fmax = 10 GHz the limit is 1 / 2e11 = 5 ps, so the 0.25 ns example is written as an
    // ideal line. A zero fmax gives a 1 ps limit.
    const double limit = fmax == 0 ? 1e-12 : 1 / (20 * fmax);
    // For a lossless line delay = sqrt(LC) and z0 = sqrt(L/C), so the totals are L = delay z0 and
    // C = delay / z0. Example: 1 ps at 50 Ohm gives 50 pH and 0.02 pF.
    if (delay < limit) return WriteLosslessPi(writer, a, b, delay * z0, delay / z0);
    return writer->WriteIdealLine(a, b, z0, e, f);
}

HRESULT WriteLossyPi(IKNetlistWriter* writer, double l, double c, double r) {
    WriteLossyPiBody(writer, l, c, r);
    return writer->EndSubcircuit();
}

HRESULT WriteLossyPiWithShunt(IKNetlistWriter* writer, double l, double c, double r, double g) {
    WriteLossyPiBody(writer, l, c, r);
    // Each shunt is 2/g, so the two in parallel give the total conductance g, split half per end
    // like the capacitance.
    if (g > 1e-6) {
        writer->WriteResistor(1, 0, 2 / g);
        writer->WriteResistor(2, 0, 2 / g);
    }
    return writer->EndSubcircuit();
}

bool IsLossless(const double* r, const double* g, int count) {
    for (int i = 0; i < count; ++i)
        if (r[i] > 1e-9 || g[i] > 1e-9) return false;
    return true;
}

HRESULT WriteTransmissionLine(IKNetlistWriter* writer, int a, int b, double len, const double* r, const double* l,
                              const double* c, const double* g, const double* frequencies, int count,
                              double maxDelay) {
    // A negative length is only reported; the writing goes on.
    if (len < -1e-12) writer->ReportError("Negative transmission line length not allowed in transient simulations.");
    // The delay uses only the first frequency's L and C.
    const double delay = len * std::sqrt(l[0] * c[0]);
    const int nodes[2] = {a, b};
    // A line whose delay is below maxDelay is written as a lumped pi. SetElementNodes binds the
    // pi's terminals 1 and 2 to a and b.
    if (maxDelay > delay) {
        writer->SetElementNodes(2, nodes);
        return WriteLossyPiWithShunt(writer, len * l[0], len * c[0], len * r[0], len * g[0]);
    }
    if (IsLossless(r, g, count))
        return writer->WriteIdealLine(a, b, std::sqrt(l[0] / c[0]), len * std::sqrt(l[0] * c[0]) * 6283185307.179586,
                                      1e9);
    // Otherwise a tabulated line is written, with one point per frequency carrying that
    // frequency's own R, L, C and G.
    writer->BeginTabulatedLine(1, nodes, len, 0);
    for (int i = 0; i < count; ++i) writer->AddTabulatedLinePoint(frequencies[i], r[i], l[i], c[i], g[i]);
    return writer->EndTabulatedLine();
}

bool ModeToRLGC(double f, double len, Complex z, Complex gamma, LineRLGC& out) {
    // Not written !(f > 0) so that a NaN frequency is refused too.
    const bool usable = f > 0;
    if (!usable) ReportAssertion("f>0", kUnit, __LINE__, "PF");
    // For a line with z = sqrt((R+jwL)/(G+jwC)) and gamma = sqrt((R+jwL)(G+jwC)), gamma z = R +
    // jwL and gamma / z = G + jwC. Real parts give R and G; imaginary parts over omega give L and
    // C.
    const Complex series = gamma * z;
    const Complex shunt = gamma / z;
    out.r = series.real();
    out.g = shunt.real();
    out.l = usable ? series.imag() / (kTwoPi * f) : 0.0;
    out.c = usable ? shunt.imag() / (kTwoPi * f) : 0.0;
    // Losses that are negligible over the whole length are cleared: r = 1e-8 per unit length with
    // len = 0.05 gives 5e-10 < 1e-9, so r becomes 0. Negative values are cleared as well.
    if (out.r * len < 1e-9) out.r = 0;
    if (out.g * len < 1e-9) out.g = 0;
    return usable;
}

HRESULT WriteLineFromModes(IKNetlistWriter* writer, double f, double len, Complex z, Complex gamma) {
    LineRLGC line;
    if (!ModeToRLGC(f, len, z, gamma, line))
        return writer->ReportError("A line point needs a frequency above 0; the point is left out.");
    return writer->AddTabulatedLinePoint(f, line.r, line.l, line.c, line.g);
}

namespace {

struct ModeRLGC {
    double r, l, g, c;
};

bool BuildCoupled(const ModeRLGC& m1, const ModeRLGC& m2, CoupledRLGC& out) {
    const auto fill = [](double (&m)[2][2], double diagonal, double offDiagonal) {
        m[0][0] = m[1][1] = diagonal;
        m[0][1] = m[1][0] = offDiagonal;
    };
    // m1 and m2 are the two modes. The self term is their mean and the mutual term half their
    // difference: mode inductances of 300 and 200 give a self term of 250 and a mutual term of 50.
    fill(out.r, (m1.r + m2.r) / 2, (m1.r - m2.r) / 2);
    // The mutual L is made non-negative and the mutual C non-positive whatever the order of the
    // modes. Mutual R and G keep the sign of m1 minus m2.
    fill(out.l, (m1.l + m2.l) / 2, std::fabs(m1.l - m2.l) / 2);
    fill(out.g, (m1.g + m2.g) / 2, (m1.g - m2.g) / 2);
    fill(out.c, (m1.c + m2.c) / 2, -std::fabs(m1.c - m2.c) / 2);
    // When both self R and G are below 1e-12, both lines get a self resistance of 0.001; the
    // mutual terms keep their values. The answer is true in every case.
    if (out.r[0][0] < 1e-12 && out.g[0][0] < 1e-12) out.r[0][0] = out.r[1][1] = 0.001;
    return true;
}

// omega of f, reported when negative; false when nothing may be written.
bool CoupledOmega(double f, double& omega) {
    // Zero or negative f answers false, so the caller leaves out unchanged. Only a negative omega
    // is reported, and a NaN frequency answers false without a report.
    omega = kTwoPi * f;
    if (omega < 0) ReportAssertion("w>=0", kUnit, __LINE__, "PF");
    return omega > 0;
}

}  // namespace

bool EvenOddToCoupled(double f, double z1, double z2, Complex g1, Complex g2, CoupledRLGC& out) {
    double w = 0;
    if (!CoupledOmega(f, w)) return false;
    const auto mode = [w](double z, Complex g) {
        // The same products as the complex form, with a real impedance: R = Re(g) z, L = Im(g) z /
        // w, G = Re(g) / z, C = Im(g) / (z w).
        return ModeRLGC{g.real() * z, g.imag() * z / w, g.real() / z, g.imag() / (z * w)};
    };
    return BuildCoupled(mode(z1, g1), mode(z2, g2), out);
}

bool EvenOddToCoupledComplex(double f, Complex z1, Complex z2, Complex g1, Complex g2, CoupledRLGC& out) {
    double w = 0;
    if (!CoupledOmega(f, w)) return false;
    const auto mode = [w](Complex z, Complex g) {
        const Complex series = g * z;
        const Complex shunt = g / z;
        return ModeRLGC{series.real(), series.imag() / w, shunt.real(), shunt.imag() / w};
    };
    return BuildCoupled(mode(z1, g1), mode(z2, g2), out);
}

HRESULT WriteMultiLine(IKNetlistWriter* writer, const double* const* r, const double* const* l,
                       const double* const* cm, double len, int n) {
    // The Maxwell matrix becomes nodal form: the diagonal is the row sum and the mutual entries
    // change sign. For example, cm = [[3,-1],[-1,3]] gives 2 to ground per line and 1 between the
    // lines.
    double** cn = NewSquare(n);
    for (int i = 0; i < n; ++i) {
        double sum = cm[i][i];
        for (int j = 0; j < n; ++j)
            if (j != i) {
                sum += cm[i][j];
                cn[i][j] = -cm[i][j];
            }
        cn[i][i] = sum;
    }
    // Terminals 1 to n are one end of each line and n+1 to 2n the other end. Every capacitance is
    // split half per end.
    DeclareTerminals(writer, 2 * n);
    std::vector<double> rl(static_cast<std::size_t>(n)), ll(static_cast<std::size_t>(n));
    std::vector<int> nodes(static_cast<std::size_t>(2 * n));
    for (int i = 0; i < n; ++i) {
        rl[static_cast<std::size_t>(i)] = r[i][i] * len;
        ll[static_cast<std::size_t>(i)] = l[i][i] * len;
        writer->WriteCapacitor(i + 1, 0, cn[i][i] * len / 2);
        writer->WriteCapacitor(n + i + 1, 0, cn[i][i] * len / 2);
    }
    for (int i = 0; i < 2 * n; ++i) nodes[static_cast<std::size_t>(i)] = i + 1;
    double** k = NewSquare(n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) k[i][j] = i == j ? 0.0 : l[i][j] / std::sqrt(l[j][j] * l[i][i]);
    WriteCoupledLines(writer, n, nodes.data(), rl.data(), ll.data(), k);
    // Each mutual capacitance is taken once (j < i) and written at both ends, half at each.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < i; ++j) {
            writer->WriteCapacitor(i + 1, j + 1, cn[i][j] * len / 2);
            writer->WriteCapacitor(n + i + 1, n + j + 1, cn[i][j] * len / 2);
        }
    DeleteSquare(k, n);
    DeleteSquare(cn, n);
    return writer->EndSubcircuit();
}

HRESULT WriteAdmittanceSources(IKNetlistWriter* writer, const KCmplxMatrix& y, int n) {
    DeclareTerminals(writer, n);
    for (int i = 1; i <= n; ++i) {
        // 1 GOhm to ground gives every terminal a path to ground even when its row adds no source.
        writer->WriteResistor(i, 0, 1e9);
        for (int j = 1; j <= n; ++j) {
            // Only the real part of each entry is used, and y is indexed from 1. The source is
            // controlled by the voltage from terminal j to ground and drives between terminal i
            // and ground.
            const double g = y(i, j).re;
            if (std::fabs(g) < 1e-12) continue;
            const int nodes[4] = {j, 0, i, 0};
            WriteVCCS(writer, nodes, g);
        }
    }
    return writer->EndSubcircuit();
}

HRESULT WriteShortedTerminals(IKNetlistWriter* writer, int n) {
    DeclareTerminals(writer, n);
    // Chains the terminals with shorts 1-2, 2-3, and so on. For n of 1 or less no short is
    // written.
    for (int i = 1; i < n; ++i) writer->WriteShort(i, i + 1);
    return writer->EndSubcircuit();
}

double** NewSquare(int n) {
    double** m = new double*[static_cast<std::size_t>(n)];
    // Rows are value-initialised, so every entry starts at 0.
    for (int i = 0; i < n; ++i) m[i] = new double[static_cast<std::size_t>(n)]();
    return m;
}

void DeleteSquare(double** m, int n) {
    // A null matrix is accepted and nothing is freed.
    if (!m) return;
    for (int i = 0; i < n; ++i) delete[] m[i];
    delete[] m;
}

namespace {
template <class T>
int FillSquare(double** m, int n, const T* values, double factor) {
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) m[i][j] = values[i * n + j] * factor;
    // The answer is the number of bytes read from values: n = 3 floats gives 4 times 9 = 36.
    return static_cast<int>(sizeof(T)) * n * n;
}
}  // namespace

int FillSquareFromFloats(double** m, int n, const float* values, double factor) {
    return FillSquare(m, n, values, factor);
}

int FillSquareFromDoubles(double** m, int n, const double* values, double factor) {
    return FillSquare(m, n, values, factor);
}

void FillSquareLinear(double** m, int n, const float* a, const float* b, double factor) {
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) m[i][j] = b[i * n + j] * factor + a[i * n + j];
}

void ScaleSquare(double** m, int n, double factor) {
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) m[i][j] *= factor;
}

Complex DivideComplex(Complex value, double divisor) { return {value.real() / divisor, value.imag() / divisor}; }

bool IsLongLine(double a, double b, double c, double d) { return d / c > std::sqrt(b) * a / 2.997925e8; }

void CollectDistinctPoles(const std::vector<Complex>& in, std::vector<Complex>& out) {
    for (const Complex& pole : in) {
        // Near-real poles are put on the real axis and always appended, even when repeated. For
        // example, (-2, 1e-6) has 1e-6 <= 2e-5, so it is stored as (-2, 0).
        if (std::fabs(pole.imag()) <= 1e-5 * std::fabs(pole.real())) {
            out.emplace_back(pole.real(), 0.0);
            continue;
        }
        bool conjugateHeld = false;
        for (const Complex& held : out) {
            // The tolerance scales with both magnitudes. A complex pole is dropped only when out
            // already holds its conjugate within that tolerance, so one of each conjugate pair is
            // kept, while a repeated identical pole is appended again.
            const double tolerance = 1e-5 * (std::abs(pole) + std::abs(held));
            if (std::fabs(held.real() - pole.real()) <= tolerance && std::fabs(held.imag() + pole.imag()) <= tolerance) {
                conjugateHeld = true;
                break;
            }
        }
        if (!conjugateHeld) out.push_back(pole);
    }
}
