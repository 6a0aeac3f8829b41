/*
 * Fills an LDMOS shell's hidden switches: the eight CNTACT rows are set to 0, then each OPEN row
 * takes IsBranchOpen; a null array throws.
 */
#include "ShellElement/KShellElement.h"

#include "models/BranchTopology.h"

void SynthesizeLdmosSwitches(double* values, int firstCntact, const KLdmosOpenRow (&open)[6]) {
    if (!values) throw std::invalid_argument("no parameter values to synthesize");
    for (int k = 0; k < 8; ++k) values[firstCntact + k] = 0.0;
    for (const KLdmosOpenRow& o : open) values[o.row] = IsBranchOpen(0, 0, 0, o.s4, o.s5, 0, 0, 0);
}
