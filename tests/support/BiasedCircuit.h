#pragma once
// An element placed as zarsim places it for a DC or small-signal analysis:
// its flattened circuit (shells left open when asked) and the DC analysis
// of it with the given terminal drives.
#include <string>
#include <utility>
#include <vector>

#include "simulator/FlatCircuit.h"
#include "simulator/OperatingPoint.h"
#include "simulator/PlacedInstance.h"
#include "support/QuietElement.h"

namespace zar::test {

struct BiasedCircuit {
    BiasedCircuit(const std::string& element, const std::vector<std::string>& settings,
                  std::vector<host::TerminalDrive> drives, std::vector<double> frequencies = {0.0},
                  host::DcOptions options = {}, bool shellsOpen = false)
        : instance(element, host::PlacedInstance::ParseSettings(settings), std::move(frequencies),
                   QuietElementOptions()),
          circuit(instance, shellsOpen),
          dc(circuit, std::move(drives), options) {}
    host::PlacedInstance instance;
    host::FlatCircuit circuit;
    host::DcAnalysis dc;
};

// Tight tolerances, so that comparisons see the models and not the stopping rule.
inline host::DcOptions TightDcOptions() {
    host::DcOptions options;
    options.reltol = 1e-9;
    options.vntol = 1e-12;
    options.abstol = 1e-18;
    return options;
}

}  // namespace zar::test
