// zarsim netlist: an element written as an equivalent netlist, as the
// simulator asks an aggregate to write itself.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/com_ptr.h"
#include "sdk/IKExtract_Model.h"
#include "simulator/AliasService.h"
#include "simulator/NetlistWriter.h"
#include "simulator/PlacedInstance.h"
#include "zarsim/Commands.h"

namespace zar::zarsim {

int RunNetlist(const CommandLine& line) {
    std::string element;
    std::vector<std::string> settings;
    std::string frequencies = "1G";
    int level = 0;
    const auto& args = line.arguments;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--freq" || args[i] == "--level") {
            if (i + 1 >= args.size()) return Usage(args[i] + " needs a value");
            const std::string& value = args[++i];
            if (args[i - 1] == "--freq") {
                frequencies = value;
            } else {
                char* end = nullptr;
                const long parsed = std::strtol(value.c_str(), &end, 10);
                if (value.empty() || *end != '\0' || parsed < 0 || parsed > 4)
                    return Usage("--level must be 0 to 4, not '" + value + "'");
                level = static_cast<int>(parsed);
            }
        } else if (args[i].rfind("--", 0) == 0) {
            return Usage("unknown option '" + args[i] + "'");
        } else if (element.empty()) {
            element = args[i];
        } else {
            settings.push_back(args[i]);
        }
    }
    if (element.empty()) return Usage("netlist needs an element name");
    try {
        host::PlacedInstance instance(element, host::PlacedInstance::ParseSettings(settings),
                                      host::Sweep::ParseFrequencies(frequencies));
        ComPtr<IKExtract_ModelEx> extract;
        if (FAILED(instance.Model()->QueryInterface(IID_IKExtract_ModelEx,
                                                    reinterpret_cast<void**>(extract.Put()))) ||
            extract->CanExtract() != S_OK)
            throw std::runtime_error("element '" + element + "' does not write itself as a netlist");
        host::AliasService aliases;
        host::NetlistWriter writer(&aliases);
        if (extract->ExtractModel(&writer, level, nullptr) != S_OK)
            throw std::runtime_error("the model of '" + element + "' failed to write its netlist");
        std::fputs(writer.Text().c_str(), stdout);
        return writer.Errors().empty() ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zarsim: %s\n", error.what());
        return 1;
    }
}

}  // namespace zar::zarsim
