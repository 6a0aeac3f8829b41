#pragma once
// Conversions between the network parameters that zarsim reports.
#include <complex>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <Eigen/Dense>

namespace zar::host {

using ComplexMatrix = Eigen::Matrix<std::complex<double>, Eigen::Dynamic, Eigen::Dynamic>;

// Whether a factorised circuit matrix is singular: a pivot that vanishes
// (a loop of ideal sources gives an exact 0) or is not finite, or is below
// 1e-20 of the largest (a cheap guard; a condition estimate costs several
// solves).
template <class LU>
bool IsSingular(const LU& lu) {
    if (lu.matrixLU().size() == 0) return false;
    const auto pivots = lu.matrixLU().diagonal().cwiseAbs();
    return !(pivots.minCoeff() > 1e-20 * pivots.maxCoeff()) || !pivots.allFinite();
}

// The LU of a circuit matrix whose rows and columns are first scaled by
// powers of two (exactly) so that the largest entry of each lies in
// [0.5, 1]: partial pivoting then compares like with like whatever the
// scales of the reference impedance, the admittances and the impedances
// (1e-30 to 1e30 ohm against 1e-12 to 1e12 ohm), and the exact
// cancellations of a stamp (g and -g) stay exact. Such a matrix may be
// well posed with pivots far apart (a near short terminated in z0), so it
// counts as singular only where a pivot vanishes or is not finite: an
// ideal loop or a node that nothing holds gives an exact 0.
//
// Every solve is checked: its normwise backward error in the coordinates of
// the matrix's own scaling, |R r| / (|R m C| |C^-1 x| + |R b|), must lie
// within kResidualTolerance (round-off keeps it near 1e-16). A solve above
// it is refined, then solved again on the other scaling; one that no
// scaling solves throws InaccurateSolve, never returns its x.
class EquilibratedLu {
public:
    static constexpr double kResidualTolerance = 1e-11;

    // m must outlive the factorisation: the solves check their residuals on it.
    explicit EquilibratedLu(const Eigen::MatrixXcd& m);
    explicit EquilibratedLu(Eigen::MatrixXcd&&) = delete;
    EquilibratedLu(const EquilibratedLu&) = delete;
    EquilibratedLu& operator=(const EquilibratedLu&) = delete;
    // Also scaled for the solutions of m x = b: each unknown to the size of
    // its solution (found through the first scaling), each row then to a
    // largest entry in [0.5, 1]. Equilibration alone may balance a near
    // short's current against the wrong terms. That scaling serves m x = b
    // first; an unknown whose solution is round-off of an exact 0 (a part
    // of the circuit that b does not reach) gets a scale that leaves other
    // right-hand sides, and the transposed system, unsolved: those solves
    // fall back on the first scaling.
    EquilibratedLu(const Eigen::MatrixXcd& m, const Eigen::MatrixXcd& b);
    EquilibratedLu(Eigen::MatrixXcd&&, const Eigen::MatrixXcd&) = delete;
    bool Singular() const { return m_singular; }
    Eigen::Index Size() const { return m_matrix.rows(); }
    // x with m x = b, and with m^T x = b.
    Eigen::MatrixXcd Solve(const Eigen::MatrixXcd& b) const;
    Eigen::MatrixXcd SolveTransposed(const Eigen::MatrixXcd& b) const;

private:
    // The LU of m with its columns scaled by 2^columns and its rows to a
    // largest entry in [0.5, 1], computed in place in scaled (never moved).
    struct Factors {
        std::vector<int> rowExponents;  // row i scaled by 2^rowExponents[i]
        std::vector<int> colExponents;
        Eigen::MatrixXcd scaled;
        std::optional<Eigen::PartialPivLU<Eigen::Ref<Eigen::MatrixXcd>>> lu;
        bool singular = false;
        std::pair<double, double> norms{0.0, 0.0};  // the scaled matrix's largest row and column sums
    };
    void Factor(std::vector<int> columns, Factors& f) const;
    Eigen::MatrixXcd SolveWith(const Factors& f, const Eigen::MatrixXcd& b, bool transposed) const;
    Eigen::MatrixXcd Checked(const Eigen::MatrixXcd& b, bool transposed) const;
    Eigen::MatrixXcd Residual(const Eigen::MatrixXcd& x, const Eigen::MatrixXcd& b, bool transposed) const;
    // The normwise backward error of the worst right-hand side.
    double BackwardError(const Eigen::MatrixXcd& x, const Eigen::MatrixXcd& b, const Eigen::MatrixXcd& residual,
                         bool transposed) const;

    const Eigen::MatrixXcd& m_matrix;
    Eigen::MatrixXd m_magnitudes;  // |m|
    Factors m_own;                    // the matrix's own scaling
    std::optional<Factors> m_fitted;  // the scaling for the solutions of m x = b, where given
    bool m_singular = false;
};

// A solve whose residual stays far above round-off (EquilibratedLu).
struct InaccurateSolve : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A modified-nodal matrix a (rows: the currents drawn out of its nodes and
// its branch equations) terminated for S parameters: each unknown in
// grounded held at 0 by an ideal source, each port unknown p driven by a
// source E_p behind zs (V_p + zs i_p = E_p, i_p entering at p). Unknowns:
// a's, then the grounded sources' currents, then the ports' currents (in
// volts, zs i_p, where zs > 0; in amperes where zs = 0). The
// terminations are unknowns of their own, so that no entry of a is summed
// with 1 / zs: a near short keeps the ports' terms that I + z0 Y rounds away.
// Several ports may share a node.
Eigen::MatrixXcd TerminatedSystem(const Eigen::MatrixXcd& a, const std::vector<Eigen::Index>& ports,
                                  const std::vector<Eigen::Index>& grounded, double zs);

// The right-hand sides E = e_q of a terminated system of size unknowns
// whose last ports unknowns are the ports' (TerminatedSystem).
Eigen::MatrixXcd PortExcitation(Eigen::Index size, Eigen::Index ports);

// S(p, q) = 2 V_p - [p = q] with E = e_q, from the LU of TerminatedSystem
// (..., z0). Throws std::domain_error when it is singular or S is not finite.
ComplexMatrix TerminatedScattering(const EquilibratedLu& terminated, const std::vector<Eigen::Index>& ports);

// The correlation of the noise waves b_p = V_p / sqrt(z0) that leave the
// ports of TerminatedSystem(a, ..., z0) with no wave incident, from the
// correlation of the noise sources on a's rows (normalised to 4kT0);
// normalised to kT0 (T0 = 290 K), so that a passive network at T0 gives
// I - S S^H.
ComplexMatrix NoiseWaves(const EquilibratedLu& terminated, const std::vector<Eigen::Index>& ports,
                         const Eigen::MatrixXcd& sources, double z0);

// Whether every row and every column of y (two terminals or more) sums to
// 0 within the round-off of its entries, not every one exactly: a network
// with no path to ground (its terminals' common voltage draws no current,
// its terminal currents cancel) whose entries as they stand hold one. An
// exact stamp (g and -g) is floating as it stands.
bool FloatsWithinRoundOff(const ComplexMatrix& y);

// Adds a floating network of admittance y (FloatsWithinRoundOff) to the modified-nodal
// matrix a, its terminal k at a's unknown nodes[k] (-1: ground), so that it
// stays floating exactly: stamped as it stands, the round-off of its rows'
// sums would be a path to ground, of the order of 1e-16 |Y|, that a large
// Y (a near short, many in parallel) makes comparable with the rest of the
// circuit. Its 2(n - 1) unknowns, zero in a so far, start at first: the
// voltages u of terminals 1..n-1 against terminal n, then the currents into
// terminals 1..n-1 (Y's first n-1 rows over u; terminal n's is minus their
// sum).
inline Eigen::Index FloatingUnknowns(const ComplexMatrix& y) { return 2 * (y.rows() - 1); }
void AddFloatingAdmittance(Eigen::MatrixXcd& a, Eigen::Index first, const ComplexMatrix& y,
                           const std::vector<Eigen::Index>& nodes);

// S parameters of an admittance matrix, every port referred to z0 ohms:
// S = (I - z0 Y)(I + z0 Y)^-1, formed from Y terminated in z0 (above), which
// stays accurate where z0 Y is huge or tiny. A floating Y (FloatsWithinRoundOff)
// is kept floating exactly (AddFloatingAdmittance). Throws std::domain_error when I + z0 Y is
// singular.
ComplexMatrix AdmittanceToScattering(const ComplexMatrix& y, double z0);

// The noise parameters of a two-port: the minimum noise factor, the
// equivalent noise resistance (ohm) and the source reflection coefficient
// (at z0) that gives the minimum.
struct NoiseParameters {
    double fmin = 1.0;
    double rn = 0.0;
    std::complex<double> gammaOpt;
};

// A two-port transmits when its forward entry (y21, s21) exceeds this
// fraction of its matrix's largest entry: below it lies the round-off of a
// reduction (an output with no path from the input gives |y21| near 1e-17 S
// beside entries of 1e-3 S), and the chain form would turn it into noise
// figures of hundreds of dB.
inline constexpr double kNoTransmission = 1e-12;

// From the two-port's admittance matrix and the correlation matrix of its
// short-circuit noise currents normalised to 4kT0, through the chain
// representation's correlation matrix. Throws std::domain_error when the
// two-port does not transmit (kNoTransmission).
NoiseParameters TwoPortNoiseParameters(const ComplexMatrix& y, const ComplexMatrix& noise, double z0);

// The same from the two-port's S parameters at z0 and the correlation of
// the noise waves leaving its ports terminated in z0 (normalised to kT0,
// NoiseWaves), for a two-port that has no Y. The waves c referred to the
// input of a noiseless two-port, a = c2 / s21 towards it and
// b = c1 - s11 c2 / s21 back to the source (F = 1 + <|a + G b|^2> /
// (1 - |G|^2) for a source of reflection G at T0), are the chain form's
// u = sqrt(z0) (a - b) and i = (a + b) / sqrt(z0). Throws
// std::domain_error when the two-port does not transmit.
NoiseParameters TwoPortNoiseParametersFromWaves(const ComplexMatrix& s, const ComplexMatrix& waves, double z0);

}  // namespace zar::host
