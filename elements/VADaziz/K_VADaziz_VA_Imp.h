#pragma once
// The parameter storage of the GaN core model: one field per model parameter,
// named as the parameter and read unchanged for each sweep point, the
// junction quantities that depend on the parameters alone, and the noise
// values of the last evaluation with derivatives. The equations read these
// fields directly; the numeric instances of the equations derive from this
// class virtually and so share one copy.
#include <cstdint>

#include "GaNCorePreparation.h"
#include "VADazizParameters.h"
#include "models/KNL_NBranchModel.h"

class K_VADaziz_VA_Imp : public KNL_NBranchModel9 {
public:
    static constexpr int kNoiseSources = 8;

    void DeviceSetup(int opIndex) override;
    int GetNoiseCount() override { return kNoiseSources; }
    void GetNoiseSourceName(int index, const char** name) override;

#define VADAZIZ_FIELD_Real double
#define VADAZIZ_FIELD_Int std::int32_t
#define VADAZIZ_FIELD(name, kind, defaultText) VADAZIZ_FIELD_##kind name = 0;
    VADAZIZ_MODEL_PARAMETERS(VADAZIZ_FIELD)
#undef VADAZIZ_FIELD
#undef VADAZIZ_FIELD_Int
#undef VADAZIZ_FIELD_Real

    // Value and frequency exponent of noise source k at the last evaluation
    // with derivatives; zero after DeviceSetup.
    double noiseValues[kNoiseSources] = {};
    double noiseExponents[kNoiseSources] = {};

    // Computed by DeviceSetup from the parameters of the sweep point.
    GaNJunctionQuantities junction;
};
