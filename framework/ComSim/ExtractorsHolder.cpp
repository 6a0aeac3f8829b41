/*
 * Maps extractor class names to the service's class numbers and creates one extractor per class
 * when the holder is built. Each extractor is kept under its name until the destructor releases
 * it. Lookups hand out the held pointer without adding a reference, so it is valid only while the
 * holder lives. A separate table gives display descriptions for some of the classes.
 */
#include "ComSim/ExtractorsHolder.h"

#include <array>

#include "sdk/IKExtractorService.h"
#include "sdk/IKNetExtractor.h"

namespace {

// The numbers are passed to CreateExtractor as they stand; they are not in order and not
// contiguous.
constexpr std::array<ExtractorsHolder::ExtractorClass, 13> kClasses = {{
    {"KExtract_OpenShort", 0},
    {"KExtract_RLC_Pi_TwoPort", 1},
    {"KExtract_3C_Pi_TwoPort", 3},
    {"KExtract_3LCGamma_ThreePort", 4},
    {"KExtract_3RCGamma_ThreePort", 5},
    {"KExtract_3RLCGamma_ThreePort", 6},
    {"KExtract_TJunction", 19},
    {"KExtract_PoleResidueApprox", 8},
    {"KExtract_MatrixFit", 10},
    {"KExtract_RadialStub", 9},
    {"KExtract_LargeMatrixFitDC", 13},
    {"KExtract_MatrixFitDC", 11},
    {"KExtract_SmatrixFitDC", 15},
}};

struct ExtractorDescriptionRow {
    std::string_view className;
    const char* description;
};
// Nine of the thirteen classes have a description. The four fit and radial-stub classes left out
// make ExtractorDescription answer null.
constexpr std::array<ExtractorDescriptionRow, 9> kDescriptions = {{
    {"KExtract_OpenShort", "Open Short"},
    {"KExtract_RLC_Pi_TwoPort", "Two Ports Pi RLC"},
    {"KExtract_3C_Pi_TwoPort", "Two Ports Pi 3C"},
    {"KExtract_3LCGamma_ThreePort", "Three Ports 3LC Gamma"},
    {"KExtract_3RCGamma_ThreePort", "Three Ports 3RC Gamma"},
    {"KExtract_3RLCGamma_ThreePort", "Three Ports"},
    {"KExtract_TJunction", "T Junction"},
    {"KExtract_PoleResidueApprox", "Pole Residue Approx"},
    {"KExtract_MatrixFit", "N-port Rational Approx."},
}};

}  // namespace

std::span<const ExtractorsHolder::ExtractorClass> ExtractorsHolder::Classes() { return kClasses; }

ExtractorsHolder::ExtractorsHolder(IKExtractorService* service) {
    if (!service) return;
    for (const ExtractorClass& extractorClass : kClasses) {
        IKNetExtractor* extractor = nullptr;
        // A class whose creation fails or yields null is not stored, so GetExtractor answers null
        // for it.
        if (SUCCEEDED(service->CreateExtractor(extractorClass.number, &extractor)) && extractor)
            m_extractors.emplace(extractorClass.name, extractor);
    }
}

ExtractorsHolder::~ExtractorsHolder() {
    // Each stored extractor is released once. Copying is deleted, so no second holder can release
    // the same objects.
    for (auto& [name, extractor] : m_extractors) extractor->Release();
}

IKNetExtractor* ExtractorsHolder::GetExtractor(const char* className) {
    if (!className) return nullptr;
    // The transparent comparator lets a string_view search the map without building a std::string.
    const auto found = m_extractors.find(std::string_view(className));
    return found == m_extractors.end() ? nullptr : found->second;
}

const char* ExtractorDescription(std::string_view className) {
    for (const ExtractorDescriptionRow& row : kDescriptions)
        if (row.className == className) return row.description;
    return nullptr;
}
