/*
 * Writes a short for each mesh branch whose admittance magnitude reaches kShortAdmittance at every
 * sample, after the common checks. It writes nothing for the other branches.
 */
#include "ZarMath/OpenShortExtractor.h"

#include <algorithm>

#include "sdk/IKNetlistWriter.h"

namespace zar::math {

HRESULT OpenShortExtractor::Write(IKNetlistWriter& writer, const SampledNetwork& network) {
    if (const HRESULT begun = BeginCircuit(writer, network); FAILED(begun)) return begun;
    for (const auto& [i, j] : MeshBranches(network.Size())) {
        const std::vector<Complex> y = network.Branch(i, j);
        // A single frequency below the threshold keeps the branch open.
        if (std::all_of(y.begin(), y.end(), [](const Complex& v) { return std::abs(v) >= kShortAdmittance; }))
            writer.WriteShort(i, j);
    }
    return writer.EndSubcircuit();
}

}  // namespace zar::math
