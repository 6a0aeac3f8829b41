#pragma once
// Nonlinear evaluation of a model as the simulator runs it: the branch
// currents and charges of a series of time samples of the branch voltages,
// with their derivatives of the requested order, and the large-signal noise
// at given frequencies. The entry is chosen by interface: an N-branch model
// (IKNLElectModel_N) or a model with one controlled current (the
// single-branch entries of IKNLElectModel). The evaluator creates nothing:
// it works on a model that is already initialised.
#include <complex>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "simulator/OneBasedTable.h"

struct IKElectModel;
struct IKElementRecord;
struct IKNLElectModel;
struct IKNLElectModel_N;
struct IKNLElectNoiseModel;

namespace zar::host {

struct EvaluationError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class NonlinearEntry { NBranch, OneCurrent };

// One output over the time samples with its derivatives.
struct OutputSeries {
    // values[t - 1]; DBL_MAX where the model computed none.
    std::vector<double> values;
    // derivatives[k - 1][j - 1][t - 1]: the k-th derivative with respect to
    // the voltage of branch j (pure derivatives for k >= 2).
    std::vector<std::vector<std::vector<double>>> derivatives;
    // absent[j - 1]: the output depended on the voltage of branch j at no
    // sample (reported by first-order evaluations of N-branch models).
    std::vector<bool> absent;
};

struct BranchResult {
    std::string name;  // empty for the one current of a one-current model
    OutputSeries current;
    std::optional<OutputSeries> charge;  // N-branch models only
};

struct NoiseSourceResult {
    std::string name;
    // perFrequency[f][b][j] and perSample[t][b][j] from 0; one-current
    // models give one value per frequency and sample ([f][0][0]).
    std::vector<std::vector<std::vector<std::complex<double>>>> perFrequency;
    std::vector<std::vector<std::vector<double>>> perSample;
};

// One time sample evaluated to first order, as the circuit solvers use it.
// Outputs: one per branch (N-branch), or the one current (one-current
// model). The model's undefined marks (DBL_MAX, an absent derivative) read
// as 0.
struct Linearisation {
    std::vector<double> current;  // [output]
    std::vector<double> charge;   // [output]; empty when not asked for
    // d(output)/d(voltage of branch j) at [output * branches + j].
    std::vector<double> dCurrent;
    std::vector<double> dCharge;
};

// The first current, charge or derivative of lin that is not finite, named
// by the branches it belongs to ("NaN for d I(Vgs) / d V(Vds)", names[b] naming
// branch b + 1); empty when every one is finite.
std::string NonFiniteOutput(const Linearisation& lin, const std::vector<std::string>& names);

// Whether the model answers the simulator's nonlinear entry: a linear
// model (admittance only) has none.
bool HasNonlinearEntry(IKElectModel* model);

class NonlinearEvaluator {
public:
    // The branches are named as the model's operating-point report gives
    // them: under the target that the model's component set (the branch
    // names of the aggregate that holds it), else under record's branch
    // names, one to one; record may be null. Throws EvaluationError when the
    // model has no nonlinear entry.
    NonlinearEvaluator(IKElectModel* model, IKElementRecord* record);
    ~NonlinearEvaluator();
    NonlinearEvaluator(const NonlinearEvaluator&) = delete;
    NonlinearEvaluator& operator=(const NonlinearEvaluator&) = delete;

    NonlinearEntry Entry() const { return m_entry; }
    int BranchCount() const { return m_nBranches; }
    // The reported branch names, or "B1", "B2", ... where there are none.
    const std::vector<std::string>& BranchNames() const { return m_names; }

    // samples[t][b]: the voltage of branch b + 1 at time sample t + 1, one
    // value per branch. order 0..3. One result per branch (N-branch) or one
    // for the current (one-current). Throws EvaluationError when the samples
    // do not suit the model or the model fails.
    std::vector<BranchResult> Evaluate(int opIndex, const std::vector<std::vector<double>>& samples, int order);
    // The outputs at one sample of the branch voltages (one per branch) and
    // their first derivatives; charges only when asked for. Allocates only on
    // its first call. Throws EvaluationError when the model fails or answers
    // NaN.
    void Linearise(int opIndex, const std::vector<double>& voltages, bool charges, Linearisation& out);
    // Every noise source of the model at the operating point of the samples.
    std::vector<NoiseSourceResult> Noise(int opIndex, const std::vector<std::vector<double>>& samples,
                                         const std::vector<double>& frequencies);

private:
    // Starts an analysis of the samples and answers their voltages as the
    // simulator hands them over, V[b][t].
    OneBasedMatrix<double> StartAnalysis(const std::vector<std::vector<double>>& samples);
    std::vector<BranchResult> EvaluateNBranch(int opIndex, OneBasedMatrix<double>& V, int nTime, int order);
    BranchResult EvaluateOneCurrent(int opIndex, OneBasedMatrix<double>& V, int nTime, int order);

    NonlinearEntry m_entry = NonlinearEntry::NBranch;
    IKNLElectModel* m_model = nullptr;
    IKNLElectModel_N* m_nBranch = nullptr;
    IKNLElectNoiseModel* m_noise = nullptr;
    int m_nBranches = 0;
    std::vector<std::string> m_names;
    struct Buffers;
    std::unique_ptr<Buffers> m_buffers;  // of Linearise
};

}  // namespace zar::host
