// zarsim: the stand-in simulator's command line.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ele_fact/ElementRegistry.h"
#include "platform/loader.h"
#include "platform/text.h"
#include "simulator/PluginSet.h"
#include "simulator/RecordInfo.h"

namespace {

using namespace zar::host;

constexpr const char kUsage[] =
    "usage: zarsim COMMAND [ARGS] [--plugins DIR]\n"
    "\n"
    "Loads the plug-in modules of a folder (default: the folder of zarsim) and\n"
    "works on the elements they register.\n"
    "\n"
    "commands:\n"
    "  list          every registered element: browser path, name, nodes,\n"
    "                parameters, model type, flags and branch names\n"
    "  show NAME     one element's record and its parameter table\n"
    "  --help        this text\n";

struct Options {
    std::string command;
    std::vector<std::string> arguments;
    std::string pluginFolder;
};

int Usage(const char* problem) {
    std::fprintf(stderr, "zarsim: %s\n\n%s", problem, kUsage);
    return 2;
}

std::string Join(const std::vector<std::string>& items, const char* separator) {
    std::string out;
    for (const auto& item : items) {
        if (!out.empty()) out += separator;
        out += item;
    }
    return out;
}

void PrintRecordLine(const RecordInfo& info) {
    std::printf("%-40s %-24s nodes=%d params=%d model=%d flags=0x%X branches=%s\n", info.path.c_str(),
                info.name.c_str(), info.numbNodes, info.numbParams, info.modelType, info.flags,
                info.branchNames.empty() ? "-" : Join(info.branchNames, ",").c_str());
}

int List() {
    const auto records = ElementRegistry::Instance().Records();
    for (IKElementRecord* record : records) PrintRecordLine(DescribeRecord(record));
    std::printf("%zu element(s)\n", records.size());
    return 0;
}

int Show(const std::string& name) {
    IKElementRecord* record = ElementRegistry::Instance().Find(Utf8ToUtf16(name));
    if (!record) {
        std::fprintf(stderr, "zarsim: no element named '%s' is registered\n", name.c_str());
        return 1;
    }
    const RecordInfo info = DescribeRecord(record);
    std::printf("name         %s\npath         %s\nsymbol       %s\ndescription  %s\nvendor       %s\n",
                info.name.c_str(), info.path.c_str(), info.symbol.c_str(), info.description.c_str(),
                info.vendor.c_str());
    std::printf("nodes        %d\nmodel type   %d\nrecord code  %d\nflags        0x%X\ndevice flag  %d\n",
                info.numbNodes, info.modelType, info.recordCode, info.flags, info.deviceFlag);
    if (!info.shortCode.empty()) std::printf("short code   %s\n", info.shortCode.c_str());
    std::printf("branches     %s\n", info.branchNames.empty() ? "-" : Join(info.branchNames, ", ").c_str());
    std::printf("op points    %s\n", info.opPoints.empty() ? "-" : Join(info.opPoints, ", ").c_str());
    std::printf("parameters   %d\n", info.numbParams);
    std::printf("  %-4s %-24s %-12s %-5s %-10s %-20s %s\n", "#", "name", "type", "unit", "flags", "default",
                "description");
    for (std::size_t i = 0; i < info.params.size(); ++i) {
        const ParamInfo& p = info.params[i];
        std::string description = p.description;
        for (auto pos = description.find('\n'); pos != std::string::npos; pos = description.find('\n', pos))
            description.replace(pos, 1, " | ");
        std::printf("  %-4zu %-24s %-12s %-5d 0x%-8X %-20s %s\n", i, p.name.c_str(), ParamTypeName(p.type).c_str(),
                    p.unit, p.flags, p.defaultText.c_str(), description.c_str());
    }
    return 0;
}

bool Parse(int argc, char** argv, Options& options, std::string& problem) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--plugins") {
            if (i + 1 >= argc) {
                problem = "--plugins needs a folder";
                return false;
            }
            options.pluginFolder = argv[++i];
        } else if (options.command.empty()) {
            options.command = arg;
        } else {
            options.arguments.push_back(arg);
        }
    }
    if (options.command.empty()) {
        problem = "no command given";
        return false;
    }
    if (options.pluginFolder.empty()) options.pluginFolder = zar::platform::ExecutableFolder();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    Options options;
    std::string problem;
    if (!Parse(argc, argv, options, problem)) return Usage(problem.c_str());
    if (options.command != "list" && options.command != "show")
        return Usage(("unknown command '" + options.command + "'").c_str());
    if (options.command == "list" && !options.arguments.empty()) return Usage("list takes no arguments");
    if (options.command == "show" && options.arguments.size() != 1) return Usage("show takes one element name");

    PluginSet plugins;
    try {
        plugins.LoadFolder(options.pluginFolder);
    } catch (const PluginSet::LoadError& error) {
        std::fprintf(stderr, "zarsim: %s\n", error.what());
        return 1;
    }
    return options.command == "list" ? List() : Show(options.arguments.front());
}
