/*
 * Runs linear analysis of one placed instance over its sweep, after checking that shells are
 * allowed. An aggregate that AssembledAggregate flattens goes to the flat-circuit analysis. Any
 * other model is asked at each frequency for its admittance and noise correlation matrices, which
 * are copied into zero-based matrices; the admittance matrix is then converted to S parameters at
 * z0. A model failure or a conversion error becomes an AnalysisError naming the frequency.
 */
#include "simulator/LinearAnalysis.h"

#include <string>

#include "simulator/AggregateWalk.h"
#include "simulator/FlatCircuitAnalysis.h"
#include "simulator/FrequencyText.h"
#include "simulator/Shells.h"

namespace zar::host {
namespace {

// The model's rows are indexed from 1: rows[1][1] lands in m(0,0). Size 0 gives an empty matrix
// without reading rows.
ComplexMatrix ToMatrix(KComplex** rows, int size) {
    ComplexMatrix m(size, size);
    for (int i = 1; i <= size; ++i)
        for (int j = 1; j <= size; ++j) m(i - 1, j - 1) = {rows[i][j].re, rows[i][j].im};
    return m;
}

// The message ends with the element's unprinted errors when there are any, for example
// "...admittance matrix at <frequency>: <why>".
[[noreturn]] void Fail(PlacedInstance& instance, const char* what, double frequency) {
    const std::string why = instance.Element().UnprintedErrors();
    throw AnalysisError(std::string("the model failed to give its ") + what + " at " + FrequencyText(frequency) +
                        (why.empty() ? std::string() : ": " + why));
}

}  // namespace

std::vector<LinearPoint> RunLinearAnalysis(PlacedInstance& instance, double z0, bool shellsOpen, GminTies* ties) {
    RequireShellsOpen(FindShells(instance), shellsOpen);
    IKElectModel* model = instance.Model();
    // A nonlinear aggregate has no matrices of its own, nor may a linear
    // aggregate of built-in elements (an inductor is an ideal short at 0 Hz):
    // their components are assembled here.
    const int terminals = instance.NodeCount();
    if (const auto flat = AssembledAggregate(model, terminals)) {
        // Used when the caller passes no ties: the default gmin applies, and the node names
        // gathered are dropped with it after the call.
        GminTies defaults;
        return RunFlatLinearAnalysis(instance, *flat, terminals, z0, ties ? *ties : defaults);
    }
    // A shell left open answers its zero admittance and noise itself.
    const auto& frequencies = instance.GetSweep().Frequencies();
    std::vector<LinearPoint> points;
    for (int row = 0; row < static_cast<int>(frequencies.size()); ++row) {
        // Each point is addressed by its sweep row, with the second index 0.
        const KIndex point{row, 0};
        LinearPoint result;
        result.frequency = frequencies[row];
        KComplex** rows = nullptr;
        int size = 0;
        // A null rows with size 0 is accepted as an empty matrix; with size above 0 it counts as a
        // failure.
        if (model->GetYMatrix(&point, &rows, &size) != S_OK || (size > 0 && !rows))
            Fail(instance, "admittance matrix", result.frequency);
        result.y = ToMatrix(rows, size);
        if (model->GetNCorMatrix(&point, &rows, &size) != S_OK || (size > 0 && !rows))
            Fail(instance, "noise correlation matrix", result.frequency);
        result.noise = ToMatrix(rows, size);
        // Both conversion errors become AnalysisError; the domain error gets the frequency in
        // parentheses, the inaccurate solve gets " at " and the frequency.
        try {
            result.s = AdmittanceToScattering(result.y, z0);
        } catch (const std::domain_error& error) {
            throw AnalysisError(std::string(error.what()) + " (" + FrequencyText(result.frequency) + ")");
        } catch (const InaccurateSolve& error) {
            throw AnalysisError(std::string(error.what()) + " at " + FrequencyText(result.frequency));
        }
        points.push_back(std::move(result));
    }
    return points;
}

}  // namespace zar::host
