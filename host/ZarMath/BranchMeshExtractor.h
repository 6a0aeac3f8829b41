#pragma once
// Writes an element of up to a given number of nodes as the mesh of
// two-terminal branches that its admittance matrix decomposes into (each
// node to ground, each pair of nodes), every branch fitted by lumped
// elements of a family (BranchFit.h). Branches whose admittance is
// negligible against the matrix are left open. The element must be
// reciprocal. A fit worse than kRemarkError is written and remarked on
// through the writer's error report.
#include "ZarMath/BranchFit.h"
#include "ZarMath/NetExtractor.h"

namespace zar::math {

class BranchMeshExtractor final : public NetExtractor {
public:
    BranchMeshExtractor(std::string className, BranchFamily family, int maxNodes)
        : NetExtractor(std::move(className)), m_family(family), m_maxNodes(maxNodes) {}

    static constexpr double kOpenRelative = 1e-12;
    static constexpr double kRemarkError = 0.01;

private:
    HRESULT Write(IKNetlistWriter& writer, const SampledNetwork& network) override;

    BranchFamily m_family;
    int m_maxNodes;
};

}  // namespace zar::math
