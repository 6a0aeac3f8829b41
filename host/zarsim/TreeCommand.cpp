// zarsim tree: the leaf components of an aggregate element, as the simulator
// walks them.
#include <cfloat>
#include <cstdio>
#include <string>

#include "simulator/AggregateWalk.h"
#include "simulator/PlacedInstance.h"
#include "zarsim/Commands.h"
#include "zarsim/FiniteValues.h"

namespace zar::zarsim {
namespace {

constexpr double kFrequency = 1e9;

// Items separated by blanks; "-" for none.
template <class T, class Format>
std::string Join(const std::vector<T>& values, Format format) {
    std::string text;
    for (const T& v : values) {
        if (!text.empty()) text += ' ';
        text += format(v);
    }
    return text.empty() ? std::string(1, '-') : text;
}

std::string Node(int n) { return std::to_string(n); }

std::string Guess(double v) {
    if (v == DBL_MAX) return "none";
    char number[32];
    std::snprintf(number, sizeof number, "%g", CheckFinite(v));
    return number;
}

const char* Kind(const host::FlatLeaf& leaf) {
    if (!leaf.model) return "no model";
    if (leaf.shell) return "shell";
    return leaf.modelType == 6 ? "nonlinear" : "linear";
}

}  // namespace

int RunTree(const CommandLine& line) {
    if (line.arguments.empty()) return Usage("tree takes an element name and optional settings NAME=VALUE");
    const std::string& name = line.arguments.front();
    try {
        // Placed at one frequency away from 0 Hz, where inductors of linear aggregates are shorts.
        host::PlacedInstance instance(name,
                                      host::PlacedInstance::ParseSettings(
                                          {line.arguments.begin() + 1, line.arguments.end()}),
                                      {kFrequency});
        const int terminals = instance.NodeCount();
        const auto flat = host::FlattenAggregate(instance.Model(), terminals);
        if (!flat) {
            std::fprintf(stderr, "zarsim: '%s' is not an aggregate\n", name.c_str());
            return kExitFailed;
        }
        std::printf("%s: %s aggregate, %d terminal(s), %zu leaf component(s)", name.c_str(),
                    flat->nonlinear ? "nonlinear" : "linear", terminals, flat->leaves.size());
        if (flat->nonlinear)
            std::printf(", %d node(s), %d branch(es)%s", flat->highestNode, flat->branches,
                        flat->shell ? ", a shell" : "");
        std::printf("\n%s\n", flat->nonlinear ? "nodes and branches in the aggregate's numbering"
                                              : "nodes in the numbering of the aggregate holding each leaf");
        std::printf("  %-3s %-40s %-10s %-16s %-16s %s\n", "#", "component", "kind", "nodes", "branches",
                    "DC guesses");
        for (std::size_t k = 0; k < flat->leaves.size(); ++k) {
            const auto& leaf = flat->leaves[k];
            std::printf("  %-3zu %-40s %-10s %-16s %-16s %s\n", k + 1, leaf.path.c_str(), Kind(leaf),
                        Join(leaf.nodes, Node).c_str(), Join(leaf.controlBranches, Node).c_str(),
                        Join(leaf.dcGuesses, Guess).c_str());
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zarsim: %s\n", error.what());
        return kExitFailed;
    }
    return kExitDone;
}

}  // namespace zar::zarsim
