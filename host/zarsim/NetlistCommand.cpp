// zarsim netlist: an element written as an equivalent netlist, as the
// simulator asks an aggregate to write itself; with --aplac, for the APLAC
// engine through the item transformer "VIZ_TO_APLAC".
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "platform/com_ptr.h"
#include "sdk/IKElementRecord.h"
#include "sdk/IKExtract_Model.h"
#include "simulator/AggregateWalk.h"
#include "simulator/AliasService.h"
#include "simulator/ItemTranslation.h"
#include "simulator/NetlistWriter.h"
#include "simulator/PlacedInstance.h"
#include "zarsim/Commands.h"
#include "zarsim/OptionValues.h"
#include "zarsim/FiniteValues.h"

namespace zar::zarsim {
namespace {

// The placed element itself as the netlist's one element: its nodes 1 to n
// and every parameter, "ID" first.
void WriteElementItself(const std::string& element, host::PlacedInstance& instance, host::NetlistWriter& writer) {
    // Nodes are numbered 1 to n from the record's node count, e.g. 3 nodes give 1, 2, 3; a
    // negative count gives no nodes.
    int count = 0;
    instance.Record()->GetNumbNodes(&count);
    std::vector<int> nodes(static_cast<std::size_t>(std::max(count, 0)));
    std::iota(nodes.begin(), nodes.end(), 1);
    writer.BeginElement(element.c_str(), static_cast<int>(nodes.size()), nodes.data());
    host::HostParameterList& parameters = instance.Parameters();
    for (int i = 0; i < parameters.Count(); ++i) {
        IKParameterData* parameter = nullptr;
        // A parameter that cannot be fetched, or that comes back null, is left out of the element.
        if (SUCCEEDED(parameters.GetParameter(i, &parameter)) && parameter) writer.AddParameter(parameter);
    }
    writer.EndElement();
}

// The element written by its own model, as an aggregate writes itself.
void WriteByModel(const std::string& element, host::PlacedInstance& instance, host::NetlistWriter& writer,
                  int level) {
    ComPtr<IKExtract_ModelEx> extract;
    // The model must offer IKExtract_ModelEx and report that it can extract; either failure is
    // reported as an element that does not write itself.
    if (FAILED(instance.Model()->QueryInterface(IID_IKExtract_ModelEx, reinterpret_cast<void**>(extract.Put()))) ||
        extract->CanExtract() != S_OK)
        throw std::runtime_error("element '" + element + "' does not write itself as a netlist");
    // level comes from --level, 0 to 4, and is passed to the extraction as given.
    if (extract->ExtractModel(&writer, level, nullptr) != S_OK)
        throw std::runtime_error("the model of '" + element + "' failed to write its netlist");
}

}  // namespace

int RunNetlist(const CommandLine& line) {
    std::string element;
    std::vector<std::string> settings;
    std::string frequencies = "1G";
    int level = 0;
    bool aplac = false;
    const auto& args = line.arguments;
    // One OptionValues serves the whole line, so --freq or --level given twice is refused.
    OptionValues values;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--aplac") {
            aplac = true;
        } else if (args[i] == "--freq" || args[i] == "--level") {
            std::string problem;
            const std::string* value = values.Take(args, i, problem);
            if (!value) return Usage(problem);
            // Take has advanced i to the value, so the option itself stands at i - 1.
            if (args[i - 1] == "--freq") {
                frequencies = *value;
            } else {
                char* end = nullptr;
                const long parsed = std::strtol(value->c_str(), &end, 10);
                // The whole value must be a decimal integer from 0 to 4; e.g. "2x" stops at x and
                // is refused, as is "5".
                if (*end != '\0' || parsed < 0 || parsed > 4)
                    return Usage("--level must be 0 to 4, not '" + *value + "'");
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
    std::vector<double> sweep;
    try {
        // Frequencies are parsed before plug-ins load, so a bad --freq is a usage error.
        sweep = host::Sweep::ParseFrequencies(frequencies);
    } catch (const std::invalid_argument& error) {
        return Usage(error.what());
    }
    // Settings read as far as they can be without the element: their form,
    // and values that no netlist line can carry (the command line's fault).
    std::vector<host::ParameterSetting> parsed;
    try {
        parsed = host::PlacedInstance::ParseSettings(settings);
        for (const host::ParameterSetting& setting : parsed)
            host::RequireNetlistText(setting.value, "parameter " + setting.name);
    } catch (const host::SettingError& error) {
        return SettingProblem(error.what());
    } catch (const host::NetlistTextError& error) {
        return SettingProblem(error.what());
    }
    if (!line.loadPlugins()) return kExitFailed;
    try {
        host::PlacedInstance instance(element, parsed, std::move(sweep), {}, "--freq");
        const int terminals = instance.NodeCount();
        host::ReturnNestedNumbering(instance.Model(), terminals);
        host::AliasService aliases;
        host::NetlistWriter writer(&aliases);
        std::unique_ptr<host::ItemTranslation> translation;
        if (aplac) {
            // With --aplac, the names the translation covers are written as themselves by the
            // alias service, and the writer translates items through it.
            translation = std::make_unique<host::ItemTranslation>("VIZ_TO_APLAC", "APLAC");
            aliases.SetWrittenAsItself([&](const std::string& name) { return translation->Translates(name); });
            writer.SetTranslator(translation.get());
        }
        // An element the translation covers is written as one element with its own nodes and
        // parameters; any other element is written by its model.
        if (translation && translation->Translates(element)) {
            WriteElementItself(element, instance, writer);
        } else {
            WriteByModel(element, instance, writer, level);
        }
        std::vector<std::string> headers;
        // The translation's header lines, each made a netlist global line, are printed before the
        // writer's text.
        if (translation)
            for (const std::string& header : translation->HeaderLines())
                headers.push_back(host::NetlistGlobalLine(header));
        for (const std::string& header : headers) std::printf("%s\n", header.c_str());
        std::fputs(writer.Text().c_str(), stdout);
        // The writer's count of non-finite values joins the count that is flagged when the command
        // ends.
        NoteNotFinite(writer.NotFiniteValues());
        // The netlist has already been printed; translation errors fail the command with no
        // message here, while writer errors are counted and said.
        if (translation && !translation->Errors().empty()) return kExitFailed;
        if (writer.Errors().empty()) return kExitDone;
        Say("the netlist of '" + element + "' has " + std::to_string(writer.Errors().size()) +
            " error(s), marked \"* error:\"");
        return kExitFailed;
    } catch (const host::SettingError& error) {
        return SettingProblem(error.what());
    } catch (const std::exception& error) {
        Say(error.what());
        return kExitFailed;
    }
}

}  // namespace zar::zarsim
