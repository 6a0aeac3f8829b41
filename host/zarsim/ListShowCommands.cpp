// zarsim list and zarsim show: what the loaded plug-ins registered.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "ele_fact/ElementRegistry.h"
#include "platform/text.h"
#include "simulator/DynamicElement.h"
#include "simulator/InstanceParameters.h"
#include "simulator/ParameterValueText.h"
#include "simulator/RecordInfo.h"
#include "zarsim/Commands.h"
#include "zarsim/OptionValues.h"

namespace zar::zarsim {
namespace {

using host::ElementRegistry;
using host::ParamInfo;
using host::RecordInfo;

// The separator goes only between items: {"a","b"} with "," gives "a,b", and an empty list gives
// an empty string.
std::string Join(const std::vector<std::string>& items, const char* separator) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += separator;
        out += items[i];
    }
    return out;
}

// Every branch name in its position, an empty one as ""; "-" for none.
std::string BranchNames(const std::vector<std::string>& names, const char* separator) {
    std::vector<std::string> shown;
    // An empty name is shown as a quoted pair so that its position still shows, e.g. {"p","","n"}
    // gives p,"",n.
    for (const std::string& name : names) shown.push_back(name.empty() ? "\"\"" : name);
    return shown.empty() ? "-" : Join(shown, separator);
}

// The sweep points the values describe: the longest row of values.
int SweepPoints(host::HostParameterList& values) {
    // Starts at 1 so that values with no rows, or with a row count that cannot be read, still
    // describe one point; e.g. rows of 3 and 5 give 5.
    int points = 1;
    for (int i = 0; i < values.Count(); ++i) {
        int rows = 0;
        if (values.At(i)->GetNumRows(&rows) == S_OK) points = std::max(points, rows);
    }
    return points;
}

}  // namespace

int RunList(const CommandLine& line) {
    if (!line.arguments.empty()) return Usage("list takes no arguments");
    // loadPlugins answers the number of plug-in modules loaded, or nothing when loading failed,
    // which ends the command.
    const std::optional<std::size_t> modules = line.loadPlugins();
    if (!modules) return kExitFailed;
    const auto records = ElementRegistry::Instance().Records();
    // One line per registered record, in the registry's order, with branch names joined by a comma
    // and no space.
    for (IKElementRecord* record : records) {
        const RecordInfo info = host::DescribeRecord(record);
        std::printf("%-40s %-24s nodes=%d params=%d model=%d flags=0x%X branches=%s\n", info.path.c_str(),
                    info.name.c_str(), info.numbNodes, info.numbParams, info.modelType, info.flags,
                    BranchNames(info.branchNames, ",").c_str());
    }
    std::printf("%zu element(s) from %zu plug-in module(s) and the simulator\n", records.size(), *modules);
    return kExitDone;
}

int RunShow(const CommandLine& line) {
    if (line.arguments.empty()) return Usage("show takes an element name and optional settings NAME=VALUE");
    // Only the form of the settings after the element name is checked here, before any plug-in
    // loads, so a malformed setting is a usage error.
    if (!SettingsHaveTheirForm({line.arguments.begin() + 1, line.arguments.end()})) return kExitUsage;
    if (!line.loadPlugins()) return kExitFailed;
    const std::string& name = line.arguments.front();
    // Registry names are UTF-16, so the command-line name is converted before the lookup.
    IKElementRecord* record = ElementRegistry::Instance().Find(Utf8ToUtf16(name));
    if (!record) {
        Say("no element named '" + name + "' is registered");
        return kExitFailed;
    }
    // Settings are checked before anything is shown. The values are shown
    // when settings are given or the element synthesizes switches.
    std::unique_ptr<host::HostParameterList> values;
    try {
        std::vector<host::ParameterSetting> settings;
        for (std::size_t i = 1; i < line.arguments.size(); ++i)
            settings.push_back(host::SplitSetting(line.arguments[i]));
        values = host::BuildInstanceParameters(record, settings);
        // Switches are synthesized for as many sweep points as the longest row of values.
        const bool synthesized = host::SynthesizeSwitches(record, *values, SweepPoints(*values));
        // With no settings, the values are kept only when switches were synthesized; otherwise the
        // values section is not printed.
        if (settings.empty() && !synthesized) values.reset();
    } catch (const host::SettingError& error) {
        return SettingProblem(error.what());
    } catch (const std::runtime_error& error) {
        Say(error.what());
        return kExitFailed;
    }
    const RecordInfo info = host::DescribeRecord(record);
    std::printf("name         %s\npath         %s\nsymbol       %s\ndescription  %s\nvendor       %s\n",
                info.name.c_str(), info.path.c_str(), info.symbol.c_str(), info.description.c_str(),
                info.vendor.c_str());
    std::printf("nodes        %d\nmodel type   %d\nrecord code  %d\nflags        0x%X\ndevice flag  %d\n",
                info.numbNodes, info.modelType, info.recordCode, info.flags, info.deviceFlag);
    if (!info.shortCode.empty()) std::printf("short code   %s\n", info.shortCode.c_str());
    std::printf("branches     %s\n", BranchNames(info.branchNames, ", ").c_str());
    // The element's own entries, then what merges through each reference.
    std::vector<std::string> own;
    for (const host::OpPointEntry& entry : info.ownOpPoints) own.push_back(entry.name);
    std::printf("op points    %s\n", own.empty() ? "-" : Join(own, ", ").c_str());
    for (const host::OpPointEntry& entry : info.ownOpPoints)
        if (!entry.merged.empty())
            std::printf("  through %s: %s\n", entry.name.c_str(), Join(entry.merged, ", ").c_str());
    std::printf("parameters   %d\n", info.numbParams);
    std::printf("  %-4s %-24s %-12s %-5s %-10s %-20s %s\n", "#", "name", "type", "unit", "flags", "default",
                "description");
    for (std::size_t i = 0; i < info.params.size(); ++i) {
        const ParamInfo& p = info.params[i];
        std::string description = p.description;
        // Each newline becomes " | " so that a parameter stays on one table line; the search can
        // resume at pos because the inserted text holds no newline.
        for (auto pos = description.find('\n'); pos != std::string::npos; pos = description.find('\n', pos))
            description.replace(pos, 1, " | ");
        // The row number is the zero-based index into info.params.
        std::printf("  %-4zu %-24s %-12s %-5d 0x%-8X %-20s %s\n", i, p.name.c_str(),
                    host::ParamTypeName(p.type).c_str(), p.unit, p.flags, p.defaultText.c_str(),
                    description.c_str());
    }
    if (values) {
        std::printf("values\n");
        for (int i = 0; i < values->Count(); ++i) {
            const char16_t* parameterName = nullptr;
            values->At(i)->GetName(&parameterName);
            // The UTF-16 name is converted for printing, and each value is shown as text by
            // ParameterValueText.
            std::printf("  %-4d %-24s %s\n", i, Utf16ToUtf8(WideView(parameterName)).c_str(),
                        host::ParameterValueText(values->At(i)).c_str());
        }
    }
    return kExitDone;
}

}  // namespace zar::zarsim
