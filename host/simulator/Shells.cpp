/*
 * FindShells lists a placed instance's shells. When its model flattens as an aggregate, these are
 * the paths of the flagged leaves; otherwise it is the element's own name if its model is a shell.
 * RequireShellsOpen throws for a non-empty list unless shells may stay open, naming them through
 * JoinShells.
 */
#include "simulator/Shells.h"

#include "platform/text.h"
#include "sdk/IKElementRecord.h"
#include "simulator/AggregateWalk.h"
#include "simulator/LinearAnalysis.h"

namespace zar::host {

std::vector<std::string> FindShells(PlacedInstance& instance) {
    std::vector<std::string> shells;
    // An aggregate without shell leaves yields an empty list; IsShellModel is then not asked.
    if (const auto flat = FlattenAggregate(instance.Model(), instance.NodeCount())) {
        for (const FlatLeaf& leaf : flat->leaves)
            if (leaf.shell) shells.push_back(leaf.path);
    } else if (IsShellModel(instance.Model())) {
        const char16_t* name = nullptr;
        instance.Record()->GetName(&name);
        shells.push_back(Utf16ToUtf8(WideView(name)));
    }
    return shells;
}

void RequireShellsOpen(const std::vector<std::string>& shells, bool shellsOpen) {
    if (shells.empty() || shellsOpen) return;
    throw AnalysisError("the element is or holds shells, whose models another engine computes: " +
                        JoinShells(shells) + " (--shells-open leaves them open)");
}

std::string JoinShells(const std::vector<std::string>& shells) {
    std::string list;
    for (const auto& shell : shells) list += (list.empty() ? "" : ", ") + shell;
    return list;
}

}  // namespace zar::host
