/*
 * Prints and writes per-component branch reports, taking DBL_MAX as an output the model does not
 * form. PrintOperatingPointReport prints one line per branch. WriteReportHeader and
 * WriteReportFields must be given the same reports: both walk leaves and branches in the same
 * order and skip the same absent current and charge columns, so fields line up under their
 * headers. Each value that is printed or written passes CheckFinite, so non-finite ones count
 * toward the exit code.
 */
#include "zarsim/OperatingPointText.h"

#include <cfloat>
#include <cstdio>
#include <string>

#include "zarsim/FiniteValues.h"

namespace zar::zarsim {
namespace {

// "  I = -1.000000000e-03 A", or "  I = -" for an output the model does not form.
void PrintValue(const char* quantity, double value, const char* unit) {
    if (value == DBL_MAX)
        std::printf("  %s = -", quantity);
    else
        std::printf("  %s = % .9e %s", quantity, CheckFinite(value), unit);
}

void WriteField(std::ostream& out, double value) {
    out << ',';
    // A value marked DBL_MAX leaves the field empty, while the comma still keeps its column.
    if (value != DBL_MAX) out << CheckFinite(value);
}

}  // namespace

void PrintOperatingPointReport(const std::vector<host::LeafReport>& reports) {
    for (const host::LeafReport& leaf : reports) {
        std::printf("component %s (%s):\n", leaf.path.c_str(), leaf.element.c_str());
        for (const host::BranchReport& b : leaf.branches) {
            std::printf("  %-16s", b.name.c_str());
            PrintValue("V", b.voltage, "V");
            if (b.hasCurrent) PrintValue("I", b.current, "A");
            if (b.hasCharge) PrintValue("Q", b.charge, "C");
            std::printf("\n");
        }
    }
}

void WriteReportHeader(std::ostream& out, const std::vector<host::LeafReport>& reports) {
    for (const host::LeafReport& leaf : reports)
        for (const host::BranchReport& b : leaf.branches) {
            const std::string name = "(" + leaf.path + ":" + b.name + ") [";
            out << ",V" << name << "V]";
            if (b.hasCurrent) out << ",I" << name << "A]";
            if (b.hasCharge) out << ",Q" << name << "C]";
        }
}

void WriteReportFields(std::ostream& out, const std::vector<host::LeafReport>& reports) {
    for (const host::LeafReport& leaf : reports)
        for (const host::BranchReport& b : leaf.branches) {
            WriteField(out, b.voltage);
            if (b.hasCurrent) WriteField(out, b.current);
            if (b.hasCharge) WriteField(out, b.charge);
        }
}

}  // namespace zar::zarsim
