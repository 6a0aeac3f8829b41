/*
 * Maps eight switches to six flags through Resolve, and hands the flags out together or one at a
 * time. Each entry point recomputes the table, and none of them keeps state.
 */
#include "models/BranchTopology.h"

#include <array>

#include "utility/ReportAssertion.h"

namespace {

using Flags = std::array<int, 6>;  // t1..t6

Flags Resolve(int s1, int s2, int s3, int s4, int s5, int s6, int s7, int s8) {
    // x groups s4 and s7, and y groups s6 and s8. With both groups set every flag is 0; for
    // example, s4 = 1 and s8 = 1 give all zeros whatever the rest.
    const bool x = s4 || s7;
    const bool y = s6 || s8;
    if (x && y) return {0, 0, 0, 0, 0, 0};
    if (x) return {s3 == 0, s3 && s1 && s2, s5, s3, s4 ? 1 : s5, s3};
    if (y && s6) return {1, 0, s5, s3, s5, 1};
    if (y) return {1, s3 == 0, s5, s3, s5, s3};
    if (s3 && !s5) return {1, 0, 0, 1, 0, 1};
    if (!s3 && s5) return {1, 0, 1, 0, 1, 0};
    return {1, 0, 0, 0, 0, 0};
}

}  // namespace

int ResolveBranchTopology(int s1, int s2, int s3, int s4, int s5, int s6, int s7, int s8, int* t1, int* t2,
                          int* t3, int* t4, int* t5, int* t6) {
    const Flags flags = Resolve(s1, s2, s3, s4, s5, s6, s7, s8);
    int* const outputs[] = {t1, t2, t3, t4, t5, t6};
    // The check only reports. Each null output is still skipped below, and 0 is returned either
    // way.
    KCHECK(t1 && t2 && t3 && t4 && t5 && t6, "CF", "mod_func");
    for (int k = 0; k < 6; ++k)
        if (outputs[k]) *outputs[k] = flags[k];
    return 0;
}

int IsBranchOpen(int s1, int s2, int s3, int s4, int s5, int s6, int s7, int s8) {
    return Resolve(s1, s2, s3, s4, s5, s6, s7, s8)[4] == 0 ? 1 : 0;
}

int BranchTopologyFlag3(int s1, int s2, int s3, int s4, int s5, int s6, int s7, int s8) {
    return Resolve(s1, s2, s3, s4, s5, s6, s7, s8)[2];
}
