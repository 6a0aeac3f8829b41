// zarsim tree: the leaf components of an aggregate element, as the simulator
// walks them; with --values, each leaf's parameter values at the first
// sweep point, as the aggregates above it wrote them.
#include <cfloat>
#include <climits>
#include <cstdio>
#include <string>

#include "platform/com_ptr.h"
#include "platform/text.h"
#include "sdk/IKEnumParamData.h"
#include "sdk/IKModelComponent.h"
#include "sdk/IKParamDef.h"
#include "sdk/IKParameterData.h"
#include "simulator/AggregateWalk.h"
#include "simulator/ParameterValueText.h"
#include "simulator/PlacedInstance.h"
#include "zarsim/Commands.h"
#include "zarsim/FiniteValues.h"
#include "zarsim/OptionValues.h"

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

// A value at the first sweep point: numbers as "%.15g", "unset" for the
// mark of a value nobody wrote.
std::string ValueText(IKParameterData* p) {
    const KIndex first{0, 0};
    int type = -1;
    p->GetType(&type);
    if (type == IKParamDef::Integer || type == IKParamDef::Enumeration) {
        int value = 0;
        if (p->GetInteger(&first, &value) != S_OK) return "?";
        return value == INT_MAX ? "unset" : std::to_string(value);
    }
    if (type == IKParamDef::Real) {
        double value = 0.0;
        if (p->GetReal(&first, &value) != S_OK) return "?";
        return value == DBL_MAX ? "unset" : host::NumberText(CheckFinite(value));
    }
    return host::ParameterValueText(p);
}

// The leaf component's multiplier (it stands for that many elements side
// by side), then every parameter of it, one per line.
void PrintValues(const host::FlatLeaf& leaf) {
    std::printf("      multiplier %s\n", host::NumberText(CheckFinite(leaf.multiplier)).c_str());
    ComPtr<IKEnumParamData> list;
    if (!leaf.component ||
        leaf.component->QueryInterface(IID_IKEnumParamData, reinterpret_cast<void**>(list.Put())) != S_OK) {
        std::printf("      (no parameter values)\n");
        return;
    }
    int count = 0;
    list->GetCount(&count);
    for (int i = 0; i < count; ++i) {
        IKParameterData* p = nullptr;
        const char16_t* name = nullptr;
        if (list->GetParameter(i, &p) != S_OK || !p || p->GetName(&name) != S_OK) continue;
        std::printf("      %-4d %-24s %s\n", i, Utf16ToUtf8(WideView(name)).c_str(), ValueText(p).c_str());
    }
}

// The walk gives a linear aggregate inside a nonlinear one as one leaf; its
// own components follow it, indented, in its own numbering (terminals last).
// (The analyses assemble them by their stamps where all have one.)
void PrintLinearAggregate(const host::FlatLeaf& leaf, bool values) {
    if (!leaf.model || leaf.modelType == 6) return;
    const auto inner = host::FlattenAggregate(leaf.model, static_cast<int>(leaf.nodes.size()));
    if (!inner) return;
    for (const host::FlatLeaf& part : inner->leaves) {
        std::printf("      %-40s %-10s %-16s\n", (leaf.path + "/" + part.path).c_str(), Kind(part),
                    Join(part.nodes, Node).c_str());
        if (values) PrintValues(part);
    }
}

}  // namespace

int RunTree(const CommandLine& line) {
    std::vector<std::string> arguments;
    bool values = false;
    for (const std::string& argument : line.arguments) {
        if (argument == "--values")
            values = true;
        else if (argument.rfind("--", 0) == 0)
            return Usage("unknown option '" + argument + "'");
        else
            arguments.push_back(argument);
    }
    if (arguments.empty()) return Usage("tree takes an element name and optional settings NAME=VALUE");
    if (!SettingsHaveTheirForm({arguments.begin() + 1, arguments.end()})) return kExitUsage;
    if (!line.loadPlugins()) return kExitFailed;
    const std::string& name = arguments.front();
    try {
        // Placed at one frequency away from 0 Hz, where inductors of linear aggregates are shorts.
        host::PlacedInstance instance(name,
                                      host::PlacedInstance::ParseSettings({arguments.begin() + 1, arguments.end()}),
                                      {kFrequency});
        const int terminals = instance.NodeCount();
        const auto flat = host::FlattenAggregate(instance.Model(), terminals);
        if (!flat) {
            Say("'" + name + "' is not an aggregate");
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
            if (values) PrintValues(leaf);
            if (flat->nonlinear) PrintLinearAggregate(leaf, values);
        }
    } catch (const host::SettingError& error) {
        return SettingProblem(error.what());
    } catch (const std::exception& error) {
        Say(error.what());
        return kExitFailed;
    }
    return kExitDone;
}

}  // namespace zar::zarsim
