/*
 * Wraps a model's nonlinear interfaces so that the host can evaluate branch currents, charges,
 * their derivatives and noise over time samples of branch voltages. The constructor picks the
 * N-branch or one-current entry by the interfaces the model answers, then counts and names the
 * branches. Evaluate and Noise first start an analysis over all their samples through
 * StartAnalysis. Linearise sets up a one-sample analysis each time and reuses Buffers across
 * calls. Every failing model call passes through Check, which turns it into an EvaluationError
 * naming the entry and its HRESULT.
 */
#include "simulator/NonlinearEvaluator.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "platform/text.h"
#include "sdk/IKElectModel.h"
#include "sdk/IKNLElectModel.h"
#include "sdk/IKNLElectModel_N.h"
#include "sdk/IKNLElectNoiseModel.h"
#include "sdk/IKReportOpPoint.h"

namespace zar::host {
namespace {

// Any code other than S_OK throws, success codes such as S_FALSE included; the code is printed as
// eight hex digits, so E_FAIL reads 0x80004005.
void Check(HRESULT hr, const char* entry) {
    if (hr == S_OK) return;
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
    throw EvaluationError(std::string("the model's ") + entry + " failed (" + code + ")");
}

// The interface returned is the caller's to Release; nullptr when object is null or the query
// fails.
template <class Interface>
Interface* Query(IUnknown* object, REFIID iid) {
    void* out = nullptr;
    if (!object || object->QueryInterface(iid, &out) != S_OK) return nullptr;
    return static_cast<Interface*>(out);
}

// Every branch's name as the report gives it; none unless it names them all.
std::vector<std::string> ReportedNames(IKReportOpPoint* report, int nBranches) {
    std::vector<std::string> names;
    // Names are asked for branches 1..nBranches; a null report or a count of 0 gives an empty
    // list.
    for (int b = 1; report && b <= nBranches; ++b) {
        const char16_t* name = nullptr;
        if (report->GetOpPointBranchName(b, &name) != S_OK || !name) return {};
        names.push_back(Utf16ToUtf8(name));
    }
    return names;
}

// A series read from the simulator's arrays through cell(c, t): the value in
// column valueColumn (none when 0), the k-th derivative with respect to
// branch j in column offset + (k - 1) * nb + j.
template <class Cell>
OutputSeries ReadSeries(Cell cell, int valueColumn, int offset, int nb, int nTime, int order) {
    OutputSeries series;
    // With valueColumn 0, values stays empty so that the caller can fill it from a separate array.
    for (int t = 1; valueColumn > 0 && t <= nTime; ++t) series.values.push_back(cell(valueColumn, t));
    series.derivatives.assign(order, std::vector<std::vector<double>>(nb));
    for (int k = 1; k <= order; ++k)
        for (int j = 1; j <= nb; ++j)
            for (int t = 1; t <= nTime; ++t)
                series.derivatives[k - 1][j - 1].push_back(cell(offset + (k - 1) * nb + j, t));
    // absent is only sized here; MarkAbsent sets it, and only where a caller runs it.
    series.absent.assign(nb, false);
    return series;
}

// First derivatives absent over the whole series carry DBL_MAX in the first sample.
void MarkAbsent(OutputSeries& series) {
    // At order 0 there are no derivatives, so absent stays all false.
    if (series.derivatives.empty()) return;
    for (std::size_t j = 0; j < series.absent.size(); ++j) {
        const auto& first = series.derivatives[0][j];
        series.absent[j] = !first.empty() && first[0] == DBL_MAX;
    }
}

// A value the model left undefined counts as nothing.
double Defined(double value) { return value == DBL_MAX ? 0.0 : value; }

}  // namespace

// The simulator's arrays for one time sample.
struct NonlinearEvaluator::Buffers {
    // Every array has one time column, to match the SetAnalysis(1, 0, 1) that Linearise issues;
    // one and oneD serve only the one-current entry.
    explicit Buffers(int nb) : V(nb, 1), I(nb, 1), Q(nb, 1), dI(nb, nb, 1), dQ(nb, nb, 1), one(1, 1), oneD(nb, 1) {}
    OneBasedMatrix<double> V, I, Q;
    OneBased3DArray<double> dI, dQ;
    OneBasedMatrix<double> one, oneD;  // one-current model: I(1, t) and dI(b, t)
};

bool HasNonlinearEntry(IKElectModel* model) {
    // Only whether the query succeeds is kept; the interface obtained is released at once.
    IKNLElectModel* entry = Query<IKNLElectModel>(model, IID_IKNLElectModel);
    if (entry) entry->Release();
    return entry != nullptr;
}

NonlinearEvaluator::NonlinearEvaluator(IKElectModel* model, IKElementRecord* record) {
    m_nBranch = Query<IKNLElectModel_N>(model, IID_IKNLElectModel_N);
    m_model = Query<IKNLElectModel>(model, IID_IKNLElectModel);
    // Both interfaces are queried before this test, so the N-branch one, already obtained, must be
    // released here; the destructor does not run for a constructor that throws.
    if (!m_model) {
        if (m_nBranch) m_nBranch->Release();
        m_nBranch = nullptr;
        throw EvaluationError("the model has no nonlinear evaluation entry");
    }
    // A model that answers the N-branch interface always takes that entry. The noise interface is
    // looked for only with the one-current entry.
    m_entry = m_nBranch ? NonlinearEntry::NBranch : NonlinearEntry::OneCurrent;
    if (m_entry == NonlinearEntry::OneCurrent) m_noise = Query<IKNLElectNoiseModel>(model, IID_IKNLElectNoiseModel);
    // A failed or negative count becomes 0, which leaves every loop over branches empty.
    if (m_model->GetNumberBranches(&m_nBranches) != S_OK || m_nBranches < 0) m_nBranches = 0;

    // The names the model gives its branches: under the target its component
    // set when that names them all, else under the record's names, one to one.
    IKReportOpPoint* report = Query<IKReportOpPoint>(model, IID_IKReportOpPoint);
    m_names = ReportedNames(report, m_nBranches);
    if (m_names.empty() && report && record) {
        std::vector<int> map;
        // map is the identity 1..nBranches, so the record's branch b names the model's branch b.
        for (int b = 1; b <= m_nBranches; ++b) map.push_back(b);
        // The result of SetOpPointTarget is not checked; a failure shows only as a second empty
        // ReportedNames.
        report->SetOpPointTarget(record, map.data(), m_nBranches);
        m_names = ReportedNames(report, m_nBranches);
    }
    if (report) report->Release();
    // Three unnamed branches become B1, B2, B3; NonFiniteOutput uses the same scheme for indices
    // beyond names.
    if (m_names.empty())
        for (int b = 1; b <= m_nBranches; ++b) m_names.push_back(std::string(1, 'B').append(std::to_string(b)));
}

void NonlinearEvaluator::Linearise(int opIndex, const std::vector<double>& voltages, bool charges,
                                   Linearisation& out) {
    const int nb = m_nBranches;
    if (static_cast<int>(voltages.size()) != nb)
        throw EvaluationError("the model has " + std::to_string(nb) + " branch(es), not " +
                              std::to_string(voltages.size()));
    // Buffers are sized once by nb, which does not change after construction, so later calls
    // allocate nothing.
    if (!m_buffers) m_buffers = std::make_unique<Buffers>(nb);
    Buffers& s = *m_buffers;
    for (int b = 1; b <= nb; ++b) s.V(b, 1) = voltages[std::size_t(b - 1)];
    // The sample count is set before each call, because Evaluate or Noise may have set another
    // count since the last one.
    Check(m_model->SetAnalysis(1, 0, 1), "SetAnalysis");
    const bool nBranch = m_entry == NonlinearEntry::NBranch;
    // dCurrent holds outputs x nb entries, so the one-current entry gives a single row of nb
    // derivatives.
    const int outputs = nBranch ? nb : 1;
    out.current.resize(std::size_t(outputs));
    out.dCurrent.resize(std::size_t(outputs * nb));
    // Only the N-branch entry produces charges; for a one-current model, charge and dCharge stay
    // empty even when charges is true.
    out.charge.resize(nBranch && charges ? std::size_t(outputs) : 0);
    out.dCharge.resize(nBranch && charges ? std::size_t(outputs * nb) : 0);
    if (nBranch) {
        // When charges are not asked for, null is passed for the charge derivative table, as it is
        // for Q in CalcIQ.
        double*** dQ = charges ? s.dQ.Table() : nullptr;
        Check(m_nBranch->CalcIQ(opIndex, s.V.Table(), s.I.Table(), charges ? s.Q.Table() : nullptr), "CalcIQ");
        // Outside its domain a model answers NaN; its derivatives there are
        // not asked for (the model would report them as not finite).
        for (int b = 1; b <= nb; ++b)
            for (const auto& [what, value] : {std::pair{"I", s.I(b, 1)}, std::pair{"Q", charges ? s.Q(b, 1) : 0.0}})
                if (std::isnan(value))
                    throw EvaluationError(std::string("the model answered NaN for ") + what + "(" +
                                          m_names[std::size_t(b - 1)] + ")");
        // Derivatives are asked for only once no current or charge is NaN.
        Check(m_nBranch->CalcIQDerivs(opIndex, s.V.Table(), s.dI.Table(), dQ), "CalcIQDerivs");
        for (int b = 1; b <= nb; ++b) {
            // Defined maps DBL_MAX to 0, while NaN and infinities pass through to the check at the
            // end.
            out.current[std::size_t(b - 1)] = Defined(s.I(b, 1));
            if (charges) out.charge[std::size_t(b - 1)] = Defined(s.Q(b, 1));
            for (int j = 1; j <= nb; ++j) {
                // Row-major: with nb 3, dI(2, 3, 1) goes to index (2-1)*3 + (3-1) = 5.
                const std::size_t k = std::size_t((b - 1) * nb + (j - 1));
                out.dCurrent[k] = Defined(s.dI(b, j, 1));
                if (charges) out.dCharge[k] = Defined(s.dQ(b, j, 1));
            }
        }
    } else {
        // Table()[1] is the pointer to row 1, so the model writes the single current into one(1,
        // 1).
        Check(m_model->CalcBranchCurrent(opIndex, s.V.Table(), s.one.Table()[1]), "CalcBranchCurrent");
        Check(m_model->CalcBranchCurrentDerivs(opIndex, s.V.Table(), s.oneD.Table()), "CalcBranchCurrentDerivs");
        out.current[0] = Defined(s.one(1, 1));
        for (int j = 1; j <= nb; ++j) out.dCurrent[std::size_t(j - 1)] = Defined(s.oneD(j, 1));
    }
    // This is the only NaN check for the one-current entry and for the derivatives. The message
    // names the first value that is not finite, which may be an infinity ahead of the NaN that
    // caused the throw.
    for (const auto* values : {&out.current, &out.charge, &out.dCurrent, &out.dCharge})
        for (double value : *values)
            if (std::isnan(value)) throw EvaluationError("the model answered " + NonFiniteOutput(out, m_names));
}

std::string NonFiniteOutput(const Linearisation& lin, const std::vector<std::string>& names) {
    const std::size_t nb = names.size();
    // name(0) is branch 1; an index beyond names reads B followed by index + 1.
    const auto name = [&](std::size_t b) { return b < nb ? names[b] : "B" + std::to_string(b + 1); };
    // Only values that are not finite reach number, so anything that is not NaN is an infinity.
    const auto number = [](double value) { return std::string(std::isnan(value) ? "NaN" : value > 0 ? "inf" : "-inf"); };
    for (const auto& [values, what] : {std::pair{&lin.current, "I"}, std::pair{&lin.charge, "Q"}})
        for (std::size_t o = 0; o < values->size(); ++o)
            if (!std::isfinite((*values)[o])) return number((*values)[o]) + " for " + what + "(" + name(o) + ")";
    // k / nb is the output and k % nb the branch of the voltage; with nb 2, k = 3 reads d I(B2) /
    // d V(B2). With nb 0 the loop is skipped, which avoids a division by zero.
    for (const auto& [values, what] : {std::pair{&lin.dCurrent, "I"}, std::pair{&lin.dCharge, "Q"}})
        for (std::size_t k = 0; nb && k < values->size(); ++k)
            if (!std::isfinite((*values)[k]))
                return number((*values)[k]) + " for d " + what + "(" + name(k / nb) + ") / d V(" + name(k % nb) + ")";
    return "";
}

// m_model is not null here: the constructor throws before finishing when the query for it fails.
NonlinearEvaluator::~NonlinearEvaluator() {
    if (m_noise) m_noise->Release();
    if (m_nBranch) m_nBranch->Release();
    m_model->Release();
}

OneBasedMatrix<double> NonlinearEvaluator::StartAnalysis(const std::vector<std::vector<double>>& samples) {
    if (samples.empty()) throw EvaluationError("no time samples of the branch voltages");
    const int nTime = static_cast<int>(samples.size());
    OneBasedMatrix<double> V(m_nBranches, nTime);
    for (int t = 1; t <= nTime; ++t) {
        const auto& sample = samples[t - 1];
        if (static_cast<int>(sample.size()) != m_nBranches)
            throw EvaluationError("time sample " + std::to_string(t) + " has " + std::to_string(sample.size()) +
                                  " voltage(s); the model has " + std::to_string(m_nBranches) + " branch(es)");
        // V(b, t) takes samples[t-1][b-1]: branches by row, samples by column.
        for (int b = 1; b <= m_nBranches; ++b) V(b, t) = sample[b - 1];
    }
    // The analysis starts only after every sample has passed the size check.
    Check(m_model->SetAnalysis(nTime, 0, 1), "SetAnalysis");
    return V;
}

std::vector<BranchResult> NonlinearEvaluator::Evaluate(int opIndex, const std::vector<std::vector<double>>& samples,
                                                       int order) {
    // The order is checked before StartAnalysis, so a bad order starts no analysis.
    if (order < 0 || order > 3) throw EvaluationError("the derivative order must be 0, 1, 2 or 3");
    OneBasedMatrix<double> V = StartAnalysis(samples);
    const int nTime = static_cast<int>(samples.size());
    if (m_entry == NonlinearEntry::NBranch) return EvaluateNBranch(opIndex, V, nTime, order);
    return {EvaluateOneCurrent(opIndex, V, nTime, order)};
}

// Values through CalcIQ and first derivatives through CalcIQDerivs, as the
// simulator asks for them; higher orders through CalcIQDerivsN.
std::vector<BranchResult> NonlinearEvaluator::EvaluateNBranch(int opIndex, OneBasedMatrix<double>& V, int nTime,
                                                              int order) {
    const int nb = m_nBranches;
    std::vector<BranchResult> results(nb);
    for (int b = 1; b <= nb; ++b) results[b - 1].name = m_names[b - 1];
    // Order 1 adds CalcIQDerivs; at order 0, dI and dQ are zero-filled and ReadSeries reads none
    // of them.
    if (order <= 1) {
        OneBasedMatrix<double> I(nb, nTime), Q(nb, nTime);
        Check(m_nBranch->CalcIQ(opIndex, V.Table(), I.Table(), Q.Table()), "CalcIQ");
        OneBased3DArray<double> dI(nb, nb, nTime), dQ(nb, nb, nTime);
        if (order == 1) Check(m_nBranch->CalcIQDerivs(opIndex, V.Table(), dI.Table(), dQ.Table()), "CalcIQDerivs");
        for (int b = 1; b <= nb; ++b) {
            const auto read = [&](OneBasedMatrix<double>& values, OneBased3DArray<double>& derivatives) {
                OutputSeries series = ReadSeries([&](int c, int t) { return derivatives(b, c, t); }, 0, 0, nb,
                                                 nTime, order);
                for (int t = 1; t <= nTime; ++t) series.values.push_back(values(b, t));
                // Only this path marks absent derivatives; at orders 2 and 3, absent stays all
                // false.
                MarkAbsent(series);
                return series;
            };
            results[b - 1].current = read(I, dI);
            results[b - 1].charge = read(Q, dQ);
        }
        return results;
    }
    // One value column, then one block of nb derivatives per order; nb 2 at order 3 gives 7
    // columns.
    const int columns = 1 + order * nb;
    OneBased3DArray<double> Icol(nb, columns, nTime), Qcol(nb, columns, nTime);
    Check(m_nBranch->CalcIQDerivsN(opIndex, order, V.Table(), Icol.Table(), Qcol.Table()), "CalcIQDerivsN");
    for (int b = 1; b <= nb; ++b) {
        results[b - 1].current = ReadSeries([&](int c, int t) { return Icol(b, c, t); }, 1, 1, nb, nTime, order);
        results[b - 1].charge = ReadSeries([&](int c, int t) { return Qcol(b, c, t); }, 1, 1, nb, nTime, order);
    }
    return results;
}

BranchResult NonlinearEvaluator::EvaluateOneCurrent(int opIndex, OneBasedMatrix<double>& V, int nTime, int order) {
    const int nb = m_nBranches;
    BranchResult result;  // the one current has no branch name
    if (order <= 1) {
        OneBasedMatrix<double> I(1, nTime);
        Check(m_model->CalcBranchCurrent(opIndex, V.Table(), I.Table()[1]), "CalcBranchCurrent");
        // One row per branch voltage: the derivatives of the single current.
        OneBasedMatrix<double> dI(nb, nTime);
        if (order == 1) Check(m_model->CalcBranchCurrentDerivs(opIndex, V.Table(), dI.Table()), "CalcBranchCurrentDerivs");
        // charge stays unset, because the one-current entry reports no charge.
        result.current = ReadSeries([&](int c, int t) { return dI(c, t); }, 0, 0, nb, nTime, order);
        for (int t = 1; t <= nTime; ++t) result.current.values.push_back(I(1, t));
        return result;
    }
    OneBasedMatrix<double> columns(1 + order * nb, nTime);
    Check(m_model->CalcBranchCurrentDerivsN(opIndex, order, V.Table(), columns.Table()), "CalcBranchCurrentDerivsN");
    result.current = ReadSeries([&](int c, int t) { return columns(c, t); }, 1, 1, nb, nTime, order);
    return result;
}

std::vector<NoiseSourceResult> NonlinearEvaluator::Noise(int opIndex, const std::vector<std::vector<double>>& samples,
                                                         const std::vector<double>& frequencies) {
    OneBasedMatrix<double> V = StartAnalysis(samples);
    const int nTime = static_cast<int>(samples.size());
    const int nFreq = static_cast<int>(frequencies.size());
    const int nb = m_nBranches;
    // The leading 0 fills element 0, which one-based arrays leave unused, so the requested
    // frequencies start at element 1.
    std::vector<double> f(1, 0.0);
    f.insert(f.end(), frequencies.begin(), frequencies.end());

    // For a one-current model without the noise interface, count stays 0 and no source is
    // returned.
    int count = 0;
    if (m_nBranch)
        Check(m_nBranch->GetNumLSNoiseSources(&count), "GetNumLSNoiseSources");
    else if (m_noise)
        Check(m_noise->GetNumNoiseSources(&count), "GetNumNoiseSources");

    std::vector<NoiseSourceResult> sources;
    // Source 1 first: it evaluates the operating point the others use.
    for (int s = 1; s <= count; ++s) {
        NoiseSourceResult source;
        if (m_nBranch) {
            const char* name = nullptr;
            // Names are asked for with a zero-based index (s - 1), while CalcLSNoise takes s
            // counted from 1.
            Check(m_nBranch->GetLSNoiseSourceName(s - 1, &name), "GetLSNoiseSourceName");
            source.name = name ? name : "";
            OneBased3DArray<KComplex> perFrequency(nb, nb, nFreq);
            OneBased3DArray<double> perSample(nb, nb, nTime);
            Check(m_nBranch->CalcLSNoise(s, opIndex, V.Table(), nFreq, f.data(), perFrequency.Table(),
                                         perSample.Table()),
                  "CalcLSNoise");
            // perFrequency(b, j, k) is copied to [k-1][b-1][j-1], and perSample likewise with t.
            source.perFrequency.assign(nFreq, std::vector<std::vector<std::complex<double>>>(
                                                  nb, std::vector<std::complex<double>>(nb)));
            source.perSample.assign(nTime, std::vector<std::vector<double>>(nb, std::vector<double>(nb)));
            for (int b = 1; b <= nb; ++b)
                for (int j = 1; j <= nb; ++j) {
                    for (int k = 1; k <= nFreq; ++k)
                        source.perFrequency[k - 1][b - 1][j - 1] = {perFrequency(b, j, k).re, perFrequency(b, j, k).im};
                    for (int t = 1; t <= nTime; ++t) source.perSample[t - 1][b - 1][j - 1] = perSample(b, j, t);
                }
        } else {
            // The vectors have size n + 1, so that the model fills elements 1..n; element 0 is
            // skipped when copying.
            std::vector<double> perFrequency(nFreq + 1, 0.0), perSample(nTime + 1, 0.0);
            Check(m_noise->CalcNoise(s, opIndex, V.Table(), nFreq, f.data(), perFrequency.data(), perSample.data()),
                  "CalcNoise");
            // Each scalar is wrapped as a 1 x 1 matrix, read as [f][0][0].
            for (int k = 1; k <= nFreq; ++k) source.perFrequency.push_back({{perFrequency[k]}});
            for (int t = 1; t <= nTime; ++t) source.perSample.push_back({{perSample[t]}});
        }
        sources.push_back(std::move(source));
    }
    return sources;
}

}  // namespace zar::host
