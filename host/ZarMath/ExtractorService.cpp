// The extractor service of the math library ("GetExtractorService").
//
// Extractor classes offered, by class number (any other number is refused):
//   0  KExtract_OpenShort            ideal connections: branches of at least
//                                    1 kS become shorts, the rest stay open
//   1  KExtract_RLC_Pi_TwoPort       up to 2 nodes, branches of R, L and C
//   3  KExtract_3C_Pi_TwoPort        up to 2 nodes, branches of one C each
//   4  KExtract_3LCGamma_ThreePort   up to 3 nodes, branches of L and C
//   5  KExtract_3RCGamma_ThreePort   up to 3 nodes, branches of R and C
//   6  KExtract_3RLCGamma_ThreePort  up to 3 nodes, branches of R, L and C
// Classes 1 to 6 write the element as the mesh of branches between its
// nodes and ground (for two nodes: a pi), each branch fitted by least
// squares as a parallel G-C-L or a series R-L-C (BranchFit.h). A one-node
// element is a single branch to ground, a floating two-node element a
// single branch between its nodes. The extraction level is not used.
#include <new>

#include "ZarMath/BranchMeshExtractor.h"
#include "ZarMath/OpenShortExtractor.h"
#include "platform/api.h"
#include "sdk/IKExtractorService.h"

namespace zar::math {
namespace {

class ExtractorService final : public IKExtractorService {
public:
    HRESULT CreateExtractor(int classNumber, IKNetExtractor** extractor) override {
        if (!extractor) return E_POINTER;
        *extractor = nullptr;
        try {
            *extractor = New(classNumber);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        return *extractor ? S_OK : E_INVALIDARG;
    }

private:
    static IKNetExtractor* New(int classNumber) {
        constexpr BranchFamily kRLC{true, true, true};
        constexpr BranchFamily kC{false, false, true};
        constexpr BranchFamily kLC{false, true, true};
        constexpr BranchFamily kRC{true, false, true};
        switch (classNumber) {
            case 0: return new OpenShortExtractor("KExtract_OpenShort");
            case 1: return new BranchMeshExtractor("KExtract_RLC_Pi_TwoPort", kRLC, 2);
            case 3: return new BranchMeshExtractor("KExtract_3C_Pi_TwoPort", kC, 2);
            case 4: return new BranchMeshExtractor("KExtract_3LCGamma_ThreePort", kLC, 3);
            case 5: return new BranchMeshExtractor("KExtract_3RCGamma_ThreePort", kRC, 3);
            case 6: return new BranchMeshExtractor("KExtract_3RLCGamma_ThreePort", kRLC, 3);
            default: return nullptr;
        }
    }
};

ExtractorService g_service;

}  // namespace
}  // namespace zar::math

extern "C" ZAR_API IKExtractorService* GetExtractorService() { return &zar::math::g_service; }
