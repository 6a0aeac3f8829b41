#pragma once
// Writes an element as ideal connections: each branch of its mesh (each
// node to ground, each pair of nodes) whose admittance is at least
// kShortAdmittance at every frequency becomes a short, every other branch
// is left open. The element must be reciprocal.
#include "ZarMath/NetExtractor.h"

namespace zar::math {

class OpenShortExtractor final : public NetExtractor {
public:
    explicit OpenShortExtractor(std::string className) : NetExtractor(std::move(className)) {}

    static constexpr double kShortAdmittance = 1e3;  // siemens: 1 milliohm

private:
    HRESULT Write(IKNetlistWriter& writer, const SampledNetwork& network) override;
};

}  // namespace zar::math
