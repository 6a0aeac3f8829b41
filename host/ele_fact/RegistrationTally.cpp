/*
 * Holds the process's single registration tally, built on first use.
 */
#include "ele_fact/RegistrationTally.h"

namespace zar::host {

RegistrationTally& Registrations() {
    static RegistrationTally tally;
    return tally;
}

}  // namespace zar::host
