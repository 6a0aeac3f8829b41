#pragma once
// The operating-point report of every nonlinear leaf at a DC solution: the
// leaf evaluated once more inside the model's operating-point report
// (BeginOpPointReport ... EndOpPointReport, during which a model may send
// its operating-point messages), each branch under the name the model
// reports it by (its report name and its target record's branch name), or
// else the leaf record's own branch name. A current sensor (a built-in
// element that names its branch current) reports that current, in the
// order of the leaves.
#include <string>
#include <vector>

#include "simulator/OperatingPoint.h"

namespace zar::host {

struct BranchReport {
    std::string name;
    double voltage = 0.0;
    // DBL_MAX where the model does not form the output (the framework's mark).
    double current = 0.0;  // the one current of a one-current model is on its first branch
    double charge = 0.0;
    bool hasCurrent = true;
    bool hasCharge = false;
};

struct LeafReport {
    std::string path;
    std::string element;
    std::vector<BranchReport> branches;
};

// Throws AnalysisError naming a leaf whose model fails.
std::vector<LeafReport> ReportOperatingPoint(DcAnalysis& dc, const DcSolution& solution);

}  // namespace zar::host
