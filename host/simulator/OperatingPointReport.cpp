/*
 * Builds the operating-point report of a DC solution by walking the flattened circuit's leaves in
 * order. A stamp leaf is reported only as a sensor, when its model names branch 1. A nonlinear
 * leaf is evaluated once more at its branch voltages from DcAnalysis::LeafVoltages, inside the
 * model's Begin/EndOpPointReport pair. All other leaves are skipped. Branch names come from the
 * model's report interface, then the element record, then a fallback.
 */
#include "simulator/OperatingPointReport.h"

#include <optional>

#include "platform/text.h"
#include "sdk/IKElectModel.h"
#include "sdk/IKElementRecord.h"
#include "sdk/IKReportOpPoint.h"

namespace zar::host {
namespace {

// Branches are numbered from 1. The record's name is used only when the branch is within its
// count, so branch 3 of a record with two names falls back to "B3".
std::string BranchName(IKReportOpPoint* report, IKElementRecord* record, int branch) {
    const char16_t* name = nullptr;
    if (report && report->GetOpPointBranchName(branch, &name) == S_OK && name) return Utf16ToUtf8(name);
    int count = 0;
    if (record && record->GetNumbBranchNames(&count) == S_OK && branch <= count &&
        record->GetBranchName(branch, &name) == S_OK && name)
        return Utf16ToUtf8(name);
    return std::string("B").append(std::to_string(branch));
}

// A built-in element that names its branch current in reports (a current
// sensor): that current, entering at its first node, and the voltage from its
// first to its second node. None for other elements or without a name.
std::optional<LeafReport> SensorReport(FlatCircuit& circuit, const CircuitLeaf& l, const DcSolution& solution) {
    ComPtr<IKReportOpPoint> op = ComPtr<IKElectModel>(l.leaf.model).As<IKReportOpPoint>(IID_IKReportOpPoint);
    const char16_t* name = nullptr;
    if (!op || l.extras < 1 || l.leaf.nodes.size() < 2 || op->GetOpPointBranchName(1, &name) != S_OK || !name)
        return std::nullopt;
    const auto voltage = [&](int i) {
        // An unknown below 0 is read as 0 V, so a terminal on ground adds nothing to the voltage.
        const int unknown = circuit.StampUnknown(l, i);
        return unknown < 0 ? 0.0 : solution.x[unknown];
    };
    BranchReport branch;
    branch.name = Utf16ToUtf8(name);
    branch.voltage = voltage(1) - voltage(2);
    // The sensor's current is its first extra unknown, the branch row its stamp adds.
    branch.current = solution.x[circuit.ExtraIndex(l.firstExtra)];
    return LeafReport{l.leaf.path, l.leaf.element, {branch}};
}

}  // namespace

std::vector<LeafReport> ReportOperatingPoint(DcAnalysis& dc, const DcSolution& solution) {
    FlatCircuit& circuit = dc.Circuit();
    const auto voltages = dc.LeafVoltages(solution);
    std::vector<LeafReport> reports;
    for (std::size_t k = 0; k < circuit.Leaves().size(); ++k) {
        const CircuitLeaf& l = circuit.Leaves()[k];
        if (l.role == LeafRole::Stamp) {
            if (auto sensor = SensorReport(circuit, l, solution)) reports.push_back(std::move(*sensor));
            continue;
        }
        if (l.role != LeafRole::Nonlinear) continue;
        LeafReport report{l.leaf.path, l.leaf.element, {}};
        ComPtr<IKReportOpPoint> op =
            ComPtr<IKElectModel>(l.leaf.model).As<IKReportOpPoint>(IID_IKReportOpPoint);
        // The values are evaluated while the report runs; a model without a report name runs none.
        const bool running = op && op->BeginOpPointReport(1) == S_OK;
        std::vector<BranchResult> results;
        try {
            results = l.evaluator->Evaluate(0, {voltages[k]}, 0);
        } catch (const EvaluationError& error) {
            if (running) op->EndOpPointReport();
            const std::string why = circuit.TakeModelMessages();
            throw AnalysisError(FlatCircuit::Describe(l.leaf) + " (" + l.leaf.element + "): " + error.what() +
                                (why.empty() ? "" : ": " + why));
        }
        if (running) op->EndOpPointReport();
        // A one-current model answers one result: only the first branch gets a current, taken from
        // results[0], and no branch gets a charge.
        const bool oneCurrent = l.evaluator->Entry() == NonlinearEntry::OneCurrent;
        for (std::size_t b = 0; b < voltages[k].size(); ++b) {
            BranchReport branch;
            branch.name = BranchName(op.Get(), l.leaf.record, int(b) + 1);
            branch.voltage = voltages[k][b];
            branch.hasCurrent = !oneCurrent || b == 0;
            // at(0) throws where a result carries no value rather than reading past it.
            if (branch.hasCurrent) branch.current = results[oneCurrent ? 0 : b].current.values.at(0);
            if (!oneCurrent && results[b].charge) {
                branch.hasCharge = true;
                branch.charge = results[b].charge->values.at(0);
            }
            report.branches.push_back(std::move(branch));
        }
        reports.push_back(std::move(report));
    }
    return reports;
}

}  // namespace zar::host
