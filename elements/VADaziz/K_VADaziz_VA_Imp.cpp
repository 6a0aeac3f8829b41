/*
 * Reads every model parameter of a sweep point into its field, clears the noise arrays, and then
 * derives the junction quantities; it also names the noise sources.
 */
#include "K_VADaziz_VA_Imp.h"

#include <algorithm>

namespace {
void Read(K_VADaziz_VA_Imp& model, double& field, int index, const KIndex& point) {
    field = model.GetRealParam(index, point);
}
void Read(K_VADaziz_VA_Imp& model, std::int32_t& field, int index, const KIndex& point) {
    field = model.GetIntParam(index, point);
}
}  // namespace

void K_VADaziz_VA_Imp::DeviceSetup(int opIndex) {
    const KIndex point = SweepPointOf(opIndex);
    int index = 0;
// The index counts up in the macro's parameter order, which is the order of the core's table, so
// field i reads core row i.
#define VADAZIZ_READ(name, kind, defaultText) Read(*this, name, index++, point);
    VADAZIZ_MODEL_PARAMETERS(VADAZIZ_READ)
#undef VADAZIZ_READ
    std::fill(std::begin(noiseValues), std::end(noiseValues), 0.0);
    std::fill(std::begin(noiseExponents), std::end(noiseExponents), 0.0);
    // This call comes after every field is read, since it works from them.
    PrepareJunction(*this, junction);
}

void K_VADaziz_VA_Imp::GetNoiseSourceName(int index, const char** name) {
    static constexpr const char* kNames[] = {"thermal0", "thermal1", "flicker2", "thermal3",
                                             "thermal4", "thermal5", "shot6"};
    *name = index >= 0 && index < 7 ? kNames[index] : "shot7";
}
