#pragma once
// The DC operating point of a placed element whose terminals are driven
// against ground: each by an ideal DC voltage source, a DC current source
// (the current flows into the element), or left open. The circuit is the
// element's flattened circuit at 0 Hz (sweep point 0 must be 0 Hz): the
// built-in elements by their stamps (their DC sources on their branch
// equations), the other linear components by their admittance at 0 Hz, the
// nonlinear leaves by their currents and first derivatives; charges carry
// no current at DC. A thermal node is an ordinary node.
//
// Newton-Raphson from the models' DC guesses (a branch without one starts
// from its node voltages, 0 at first), or from a previous solution. Each
// iterate solves the circuit linearised where its nonlinear leaves were
// evaluated, and each leaf is evaluated within bounds of where it was
// evaluated before: a branch whose current grows faster than linearly with
// its voltage (an exponential junction) moves by a logarithm of the step in
// units of I / (dI/dV) (at least 0.1 mV), and no branch moves by more than its own magnitude
// or 2 V (100 K on a thermal branch: one that reaches a heated node, a
// group of nodes, joined to a terminal, that nonlinear branches reach only
// from ground; the thermal node of a device whose temperature terminal is
// driven). Plain Newton solves the matrix equilibrated (rows and columns
// scaled by their largest entry, pivots judged on the scaled matrix), with
// a pseudo-transient term after its first step: every heated node held to
// its last iterate by a fifth of its row's scale, relaxed by the ratio of
// successive residual norms as the residual falls and dropped near
// convergence, and raised on a heated node whose row, the other unknowns
// solved out, is negative (its channels' power growing faster with
// temperature than its heat leaves: the step would run against the heat
// balance); no node moves by more than four times its magnitude or 8 V
// in one step, nor a heated node to more than 20 K below its heat sink
// (the lowest terminal its thermal network reaches), and where a heated
// node's step is so held the other unknowns take the step that solves
// their rows with it; and a group of nodes that nothing linear holds, tied to each
// other by nonlinear branches, has its summed current equation assembled
// without its inner branches in place of its first node's row; a node that
// nothing linear holds and that moves by the same step again is tried four
// steps ahead, kept where the residual there is lower. Converged
// when no bound held the last evaluation, the Newton update is within
// reltol of every unknown plus vntol (voltages) or abstol (currents) and
// every row's residual is within reltol of its largest term plus the same
// absolute tolerance (the circuit's own residual: the pseudo-transient term
// and the summed rows change the path, not the solution). When plain
// Newton fails, gmin stepping (a conductance from every node to ground,
// from 1e-2 S down by decades), then source stepping (every independent
// source ramped from 0) are tried; their Newton steps are limited on the
// exponential branches and halved while the residual grows, which holds
// them on a path that creeps along a steep stage.
//
// Nodes that nothing joins to ground at DC (only capacitors reach them, an
// open sensor reference, a shell left open, a current-driven terminal) are
// tied to ground by gmin.
#include <Eigen/Dense>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "simulator/FlatCircuit.h"

namespace zar::host {

enum class DriveKind { Voltage, Current, Open };

struct TerminalDrive {
    DriveKind kind = DriveKind::Voltage;
    double value = 0.0;  // volts or amperes
    // The 0 V source of a terminal that nobody drove: left open where it
    // would close a loop of ideal shorts with the other terminals' sources.
    bool implied = false;
};

// Terminals that ideal shorts or sources join at DC (JoinedTerminals.h):
// one voltage source biases the group, the others' implied sources are
// left open. biased: the terminal that keeps its source, 0 when the group
// is joined to ground (then every one is open).
struct JoinedGroup {
    std::vector<int> terminals;  // in order, biased included
    int biased = 0;
};

struct DcOptions {
    double gmin = kDefaultGmin;  // siemens, on the nodes nothing else holds
    double reltol = 1e-3;
    double vntol = 1e-6;    // volts
    double abstol = 1e-12;  // amperes
    int maxIterations = 100;  // per Newton solve
};

struct DcSolution {
    // Node voltages 1..N, the stamps' branch currents, then the currents of
    // the voltage-driven terminals' sources.
    Eigen::VectorXd x;
    int iterations = 0;  // Newton iterations (linear solves), every stepping stage included
    std::string method;  // "Newton", "gmin stepping" or "source stepping"
    std::vector<double> terminalVoltages;  // [terminal - 1]
    std::vector<double> terminalCurrents;  // into the element, [terminal - 1]
    // The weakly held terminals (see DcAnalysis::kWeakHold), in order.
    struct WeakTerminal {
        int terminal;
        double conductance;  // siemens, to ground
        // The round-off of the entries it is computed from: a conductance
        // below it is not resolved, only bounded.
        double resolution;
        bool Resolved() const { return std::fabs(conductance) >= resolution; }
    };
    std::vector<WeakTerminal> weakTerminals;
};

// A point that does not converge.
struct ConvergenceError : AnalysisError {
    using AnalysisError::AnalysisError;
};

class DcAnalysis {
public:
    // drives[t - 1] drives terminal t. Throws AnalysisError for a drive list
    // of the wrong length, a linear component without a finite admittance
    // at 0 Hz, or a circuit that is singular even with gmin.
    DcAnalysis(FlatCircuit& circuit, std::vector<TerminalDrive> drives, DcOptions options = {});
    ~DcAnalysis();
    DcAnalysis(const DcAnalysis&) = delete;
    DcAnalysis& operator=(const DcAnalysis&) = delete;

    FlatCircuit& Circuit() { return m_circuit; }
    const FlatCircuit& Circuit() const { return m_circuit; }
    const std::vector<TerminalDrive>& Drives() const { return m_drives; }
    // The value of terminal t's drive (volts or amperes); an open terminal keeps none.
    void SetDrive(int terminal, double value);
    // Nodes tied to ground by gmin, in order.
    const std::vector<int>& GminNodes() const { return m_gminNodes; }
    // The groups of terminals whose implied sources were left open.
    const std::vector<JoinedGroup>& JoinedGroups() const { return m_joined; }

    // Solves from the models' DC guesses, or from start when it is given.
    // Throws ConvergenceError (with the iterations, the node of the
    // largest residual and the last component whose model refused a step:
    // its current, charge or derivative not finite, named by branch) and
    // AnalysisError naming the element whose model fails or answers NaN.
    DcSolution Solve(const DcSolution* start = nullptr);

    // A terminal left open or driven by a current (and not tied by gmin) is
    // weakly held where its driving-point conductance at the solution, the
    // inverse of (J^-1)_tt, is below kWeakHold: only the element's own
    // leakages or ties (a self-heating model's 1e12-ohm tie to ambient) take
    // its current to ground, and its value rests on them. Where that
    // conductance is below the round-off of the entries it comes from, it
    // is named when that bound is below kWeakHold.
    static constexpr double kWeakHold = 1e-9;  // siemens

    // The nonlinear leaves' branch voltages at a solution, per leaf (empty for other leaves).
    std::vector<std::vector<double>> LeafVoltages(const DcSolution& solution) const;

private:
    struct Attempt;
    void AssembleLinear();
    // Leaves out the implied sources that would close a loop of ideal
    // shorts in the circuit with its terminals open (JoinedTerminals.h);
    // throws AnalysisError, naming the terminals, where sources the user
    // set would.
    void JoinTerminals(const Eigen::MatrixXd& open);
    void Condense();
    // The sources of the condensed system.
    Eigen::VectorXd Sources(double scale) const;
    // Jacobian and residual at x (nonlinear leaves at their DC guesses when
    // guesses is set, else within bounds of where a's last accepted load
    // evaluated them); false when a residual is not finite, or, at a trial
    // step, when a model fails there.
    bool Load(const Eigen::VectorXd& x, bool guesses, const Eigen::VectorXd& sources, double gstep, Attempt& a,
              bool trial = false);
    // bounded: leaves evaluated within bounds of their last evaluation, no
    // line search (plain Newton); else steps limited on the exponential
    // branches and halved while the residual grows (the stepping stages).
    bool Newton(Eigen::VectorXd& x, bool guesses, double scale, double gstep, Attempt& a, bool bounded = false);
    double StepLimit(const Eigen::VectorXd& x, const Eigen::VectorXd& dx, bool guesses, const Attempt& a) const;
    bool Converged(const Eigen::VectorXd& x, const Eigen::VectorXd& dx, const Attempt& a) const;
    // Forms a's Newton system: each group of nodes that nothing linear holds
    // and nonlinear branches tie together has its first row replaced by the
    // group's summed row, assembled without the inner branches.
    void SumFloatingGroups(const Eigen::VectorXd& x, const Eigen::VectorXd& b, double gstep, Attempt& a) const;
    // Fills solution's weakly held terminals from the attempt that converged.
    void FindWeakTerminals(Attempt& a, DcSolution& solution) const;
    std::string UnknownName(int index) const;
    std::string Undetermined(const Eigen::MatrixXd& J) const;
    [[noreturn]] void ModelFailed(const CircuitLeaf& leaf, const std::string& what);
    // Keeps where a trial step was refused: the leaf and what its model answered.
    void Refused(const CircuitLeaf& leaf, const std::string& what);

    FlatCircuit& m_circuit;
    std::vector<TerminalDrive> m_drives;
    DcOptions m_options;
    int m_size = 0;                // unknowns
    std::vector<int> m_driveIndex;  // unknown of terminal t's source current, -1 when none
    Eigen::MatrixXd m_full;          // the linear part over every unknown, gmin ties included
    std::vector<int> m_heated;  // the rows of the heated nodes (see AssembleLinear)
    std::vector<std::vector<int>> m_heatSinks;  // per heated row, the rows of the terminals its group holds
    std::vector<char> m_heatedNode;  // [node], 0..N: heated
    std::vector<int> m_unheld;       // the node rows that nothing linear holds (see Condense)
    Eigen::VectorXd m_stampSources;  // the stamps' DC sources, on their branch rows
    // The branch currents of elements with an impedance (of 1e-6 ohm or
    // more) are eliminated once (their equations are linear): the Newton
    // system holds the unknowns
    // m_kept (the nodes first), m_linear = A_KK - A_KE inverse(A_EE) A_EK.
    std::vector<int> m_kept;
    std::vector<int> m_eliminated;
    Eigen::MatrixXd m_linear;
    Eigen::MatrixXd m_sourceTransfer;  // A_KE inverse(A_EE)
    Eigen::PartialPivLU<Eigen::MatrixXd> m_eliminatedLu;
    std::vector<int> m_gminNodes;
    std::vector<JoinedGroup> m_joined;
    // Plain Newton's state, kept from one solve to the next for its storage
    // (a sweep solves a point in two or three iterations).
    std::unique_ptr<Attempt> m_plain;
    // The last step a model refused in this solve (named by Refused), and how many it refused.
    std::string m_refusal;
    int m_refusals = 0;
};

}  // namespace zar::host
