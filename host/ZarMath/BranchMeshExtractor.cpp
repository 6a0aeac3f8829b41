/*
 * Writes each mesh branch that is not negligible as fitted lumped elements, after the common
 * reciprocity check and terminal setup, then remarks on the worst fit. Write walks MeshBranches in
 * order and fits each branch's admittance with FitBranch over the network's angular frequencies.
 * It hands each fit to WriteBranch, which takes internal nodes from one counter shared across all
 * branches, so no two series chains meet at a node.
 */
#include "ZarMath/BranchMeshExtractor.h"

#include <cstdio>

#include "sdk/IKNetlistWriter.h"

namespace zar::math {
namespace {

// Writes a fitted branch between nodes from and to; series elements are
// chained through new internal nodes taken from nextNode.
void WriteBranch(IKNetlistWriter& writer, const FittedBranch& fit, int from, int to, int& nextNode) {
    // Parallel coefficients are (G, C, 1/L), so the resistor gets 1/a ohm, the inductor 1/c henry
    // and the capacitor b farad.
    if (fit.form == BranchForm::Parallel) {
        if (fit.a > 0) writer.WriteResistor(from, to, 1.0 / fit.a);
        if (fit.c > 0) writer.WriteInductor(from, to, 1.0 / fit.c);
        if (fit.b > 0) writer.WriteCapacitor(from, to, fit.b);
        return;
    }
    // An Open fit writes nothing, so the branch stays open.
    if (fit.form != BranchForm::Series) return;
    int left = fit.ElementCount();
    // A series fit with no element has zero impedance, so a short joins the terminals.
    if (left == 0) {
        writer.WriteShort(from, to);
        return;
    }
    // The node after the current element: the far terminal for the last one.
    auto next = [&] { return --left == 0 ? to : nextNode++; };
    int node = from;
    if (fit.a > 0) {
        const int after = next();
        writer.WriteResistor(node, after, fit.a);
        node = after;
    }
    if (fit.b > 0) {
        const int after = next();
        writer.WriteInductor(node, after, fit.b);
        node = after;
    }
    if (fit.c > 0) writer.WriteCapacitor(node, next(), 1.0 / fit.c);
}

std::string BranchName(int i, int j) { return std::to_string(i) + "-" + std::to_string(j); }

}  // namespace

HRESULT BranchMeshExtractor::Write(IKNetlistWriter& writer, const SampledNetwork& network) {
    const int n = network.Size();
    if (n > m_maxNodes)
        return Fail(writer, "the element has " + std::to_string(n) + " nodes; this extractor takes at most " +
                                std::to_string(m_maxNodes));
    if (const HRESULT begun = BeginCircuit(writer, network); FAILED(begun)) return begun;
    const std::vector<double> omegas = network.AngularFrequencies();
    // Internal nodes start above the terminals 1..n, and node 0 is ground.
    int nextNode = n + 1;
    double worst = 0;
    std::string worstBranch;
    for (const auto& [i, j] : MeshBranches(n)) {
        const std::vector<Complex> y = network.Branch(i, j);
        if (network.IsNegligible(y, kOpenRelative)) continue;
        const FittedBranch fit = FitBranch(omegas, y, m_family);
        WriteBranch(writer, fit, i, j, nextNode);
        if (fit.relativeError > worst) {
            worst = fit.relativeError;
            worstBranch = BranchName(i, j);
        }
    }
    // Only the branch with the largest error is named, and only when that error exceeds 1 %.
    if (worst > kRemarkError) {
        char percent[32];
        std::snprintf(percent, sizeof percent, "%.3g %%", 100 * worst);
        Remark(writer, "branch " + worstBranch + " is fitted with a relative error of " + percent);
    }
    return writer.EndSubcircuit();
}

}  // namespace zar::math
