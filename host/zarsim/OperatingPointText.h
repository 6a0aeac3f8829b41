#pragma once
// The operating-point report of a DC solution (simulator/OperatingPointReport.h)
// as zarsim dc and sp print it and dc writes it into its CSV: per component,
// each branch's voltage, current and charge where its model has them. An
// output the model does not form (it leaves the framework's DBL_MAX mark)
// is printed as "-" and written as an empty field.
#include <ostream>
#include <vector>

#include "simulator/OperatingPointReport.h"

namespace zar::zarsim {

void PrintOperatingPointReport(const std::vector<host::LeafReport>& reports);

// The CSV columns of a report, each field led by a comma:
// "V(PATH:NAME) [V]", "I(PATH:NAME) [A]", "Q(PATH:NAME) [C]" per branch.
void WriteReportHeader(std::ostream& out, const std::vector<host::LeafReport>& reports);
// The values of one point, under the header written from the same element's report.
void WriteReportFields(std::ostream& out, const std::vector<host::LeafReport>& reports);

}  // namespace zar::zarsim
