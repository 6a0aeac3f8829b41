// The framework build of the device plug-ins Orlek_TRQ4A_50 and Orlek_TRQxx.
#include "simframe/FrameworkProfile.h"

const FrameworkProfile& ActiveFrameworkProfile() {
    static constexpr FrameworkProfile profile{true, false, "Unable to locate the component named %S"};
    return profile;
}
