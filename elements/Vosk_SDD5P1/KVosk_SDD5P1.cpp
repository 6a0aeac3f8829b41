/*
 * Builds the SDD element from four voltage samplers, the hidden core and a CCVS, all on one
 * component list. The samplers make the input ports into branches 1 to 4, and the core drives
 * branch 5. SetComponentParams copies the eight model values to the core and sets the CCVS's fixed
 * parameters at each sweep point.
 */
#include "Vosk_SDD5P1/KVosk_SDD5P1.h"

namespace {
constexpr int kNoUnit = 15, kIdUnit = 16;

// The core's five node pairs: its own branch (node 11 against ground, the
// aggregate's branch 5) first, then the four input ports (branches 1 to 4).
constexpr int kCoreNodes[] = {11, 0, 3, 4, 5, 6, 7, 8, 9, 10};
constexpr int kCoreBranches[] = {5, 1, 2, 3, 4};

// Wrapper rows 1 to 8, after ID, map to core parameters 0 to 7. For example, KO is wrapper
// parameter 1 and core parameter 0.
constexpr int kCoreParams = 8;
// CCVS 1 to 6: R (the gain), TD, RIN, ROUT and the two reserved values.
constexpr double kOutputParams[] = {-1, 0, 1e-6, 1e-6, 0, 0};
}  // namespace

constinit KParamDef KVosk_SDD5P1::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, kIdUnit, 0, u"SDD", u"Element ID"),
    KParamDef(u"KO", IKParamDef::Real, kNoUnit, 0, u"1.060", u"Description"),
    KParamDef(u"KPINV", IKParamDef::Real, kNoUnit, 0, u"15e-3", u"Description"),
    KParamDef(u"TR", IKParamDef::Real, kNoUnit, 0, u"25", u"Description"),
    KParamDef(u"VFB", IKParamDef::Real, kNoUnit, 0, u"-1.316", u"Description"),
    KParamDef(u"PHIB", IKParamDef::Real, kNoUnit, 0, u"1.843", u"Description"),
    KParamDef(u"PARASAT", IKParamDef::Real, kNoUnit, 0, u"0", u"Description"),
    KParamDef(u"PNCOR", IKParamDef::Real, kNoUnit, 0, u"250e-3", u"Description"),
    KParamDef(u"VDIMAX", IKParamDef::Real, kNoUnit, 0, u"7", u"Description"),
    KParamDef::Terminator(),
};

const char16_t* const KVosk_SDD5P1::s_BranchNames[] = {u"vds1", u"vbs1", u"vds", u"vfinal", u"vgs1"};

// The aggregate has 10 terminals, internal node 11 and 5 branches. Each sampler takes its port's
// node pair and the branch number it defines.
KVosk_SDD5P1::KVosk_SDD5P1()
    : KNLAgregateModel(10, 11, 5),
      m_vds1(u"_VSAMP", &m_firstComponent, 3, 4, 1),
      m_vbs1(u"_VSAMP", &m_firstComponent, 5, 6, 2),
      m_vds(u"_VSAMP", &m_firstComponent, 7, 8, 3),
      m_vfinal(u"_VSAMP", &m_firstComponent, 9, 10, 4),
      m_core(u"_Vosk_SDD5P1", &m_firstComponent, kCoreNodes, kCoreBranches),
      m_output(u"CCVS", &m_firstComponent, 11, 0, 1, 2) {}

void KVosk_SDD5P1::SetComponentParams(const KIndex& point) {
    double values[kCoreParams];
    for (int k = 1; k <= kCoreParams; ++k) values[k - 1] = GetRealParam(k, point);
    for (int k = 1; k <= kCoreParams; ++k) m_core.SetRealParam(k - 1, point, values[k - 1]);
    // The CCVS values are constants, so they are the same at every sweep point.
    for (int k = 1; k <= 6; ++k) m_output.SetRealParam(k, point, kOutputParams[k - 1]);
}
