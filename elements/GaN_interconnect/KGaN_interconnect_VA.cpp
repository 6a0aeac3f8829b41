/*
 * Wraps the hidden core "_GaN_interconnect_VA" as the visible interconnect element and runs it
 * from the element's own values. The constructor hands the base the terminal and node counts, the
 * core's node pairs and branch list, and the parameter table. At each point SetComponentParams
 * reads and checks the module values, sets every gyrator's parameter 1 to 1, forwards the values
 * to the core, and only then looks for values outside the equations' domain, so the core always
 * receives the values as entered.
 */
#include "GaN_interconnect/KGaN_interconnect_VA.h"

#include <string>

namespace {
constexpr int kTerminals = 7;
// Seven terminals, the three series nodes 8..10 and the six gyrator nodes 11..16 give 16.
constexpr int kNodes = 16;
// Core branch b on the aggregate nodes of entries 2b - 1 and 2b.
constexpr int kCoreNodes[] = {7, 0, 16, 0, 15, 0, 14, 0, 13, 0, 12, 0, 11, 0};
constexpr int kBranches[] = {1, 2, 3, 4, 5, 6, 7};
}  // namespace

// Built at compile time from the shared row list, so the visible table and the core's table come
// from the same rows.
constinit decltype(VaWrapperTable(kGaNInterconnectRows)) KGaN_interconnect_VA::s_ParamDefs =
    VaWrapperTable(kGaNInterconnectRows);
// Branch b is entry b - 1 here; the order follows kCoreNodes, for example GoutGint_ps is branch 2
// on node 16.
const char16_t* const KGaN_interconnect_VA::s_BranchNames[] = {
    u"DtGround", u"GoutGint_ps", u"DoutDint_ps", u"SoutSint_ps", u"GintGin_ps", u"DintDin_ps", u"SintSin_ps"};

// First port: the series position; second port: the core branch's node and ground.
KGaNInterconnectGyrators::KGaNInterconnectGyrators(KModelComponent** head)
    : gyrators{{u"GYR8R", head, 4, 10, 16, 0}, {u"GYR8R", head, 5, 9, 15, 0}, {u"GYR8R", head, 6, 8, 14, 0},
               {u"GYR8R", head, 10, 1, 13, 0}, {u"GYR8R", head, 9, 2, 12, 0}, {u"GYR8R", head, 8, 3, 11, 0}} {}

KGaN_interconnect_VA::KGaN_interconnect_VA()
    : KVaWrapperModel(kTerminals, kNodes, static_cast<int>(std::size(kBranches)), u"_GaN_interconnect_VA",
                      kCoreNodes, kBranches, s_ParamDefs.data()) {}

void KGaN_interconnect_VA::SetComponentParams(const KIndex& point) {
    ModuleValues values;
    ReadModuleValues(point, values);
    CheckModuleValues(values);
    // Parameter 1 of GYR8R is its gyration resistance.
    for (KModelComponent& gyrator : m_components.gyrators) gyrator.SetRealParam(1, point, 1.0);
    ForwardToCore(point, values);
    WarnOutsideDomain(values);
}

void KGaN_interconnect_VA::WarnOutsideDomain(const ModuleValues& values) {
    // m_warned is never reset, so only the first faulting point of the element's life warns.
    if (m_warned) return;
    GaNInterconnectParameters p{};
    int i = 1;
    // values[0] is skipped, and value i fills the i-th field of kFields, so that list must keep
    // the module values' order.
    for (double GaNInterconnectParameters::*field : KGaNInterconnectEquations::kFields) p.*field = values[i++];
    const char16_t* fault = GaNInterconnectDomainFault(p);
    if (!fault) return;
    m_warned = true;
    // The fault names the offending field. MULT gets its own wording because its fault is being 0;
    // any other field is not positive.
    const std::u16string cause = std::u16string(fault) == u"MULT" ? u"MULT is 0"
                                                                  : std::u16string(fault) + u" is not positive";
    ReportWarning((u"Warning: " + cause + u": the interconnect's outputs are not finite or not physical").c_str());
}
