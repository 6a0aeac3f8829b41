// The framework build of the element library.
#include "simframe/FrameworkProfile.h"

const FrameworkProfile& ActiveFrameworkProfile() {
    static constexpr FrameworkProfile profile{false, true, "Unable to locate the component named '%S'"};
    return profile;
}
