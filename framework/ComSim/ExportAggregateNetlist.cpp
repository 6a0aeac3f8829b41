#include "ComSim/ExportAggregateNetlist.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "ComSim/ExtractMap.h"
#include "ComSim/ExtractorService.h"
#include "ComSim/ExtractorsHolder.h"
#include "Math/NumericFunctions.h"
#include "Simulate/KModelComponent.h"
#include "Simulate/KModelComponentEleAlias.h"
#include "platform/com_ptr.h"
#include "platform/text.h"
#include "sdk/IKAliasService.h"
#include "sdk/IKExtract_Model.h"
#include "sdk/IKExtractorInfo.h"
#include "sdk/IKNetExtractor.h"
#include "sdk/IKNetlistWriter.h"

namespace {

// The extractor classes and the map, made at the first export of the
// process; the map goes before the holder whose extractors it names.
const ExtractMap& TheExtractMap() {
    static ExtractorsHolder holder(LoadExtractorService());
    static ExtractMap map(&holder);
    return map;
}

struct Alias {
    int kind = 8;
    std::string name;
};

Alias AliasOf(IKAliasService* service, KModelComponent* component) {
    Alias alias;
    if (!service) return alias;
    KModelComponentEleAlias element(component);
    IKExtractorInfo* info = nullptr;
    if (service->GetAliasInfo(&element, &info) != S_OK || !info) return alias;
    info->GetKind(&alias.kind);
    const char* name = nullptr;
    if (SUCCEEDED(info->GetName(&name)) && name) alias.name = name;
    return alias;
}

// The model writes itself when it says it can, directly or for this writer.
bool ModelExtractsItself(IKElectModel* model, IKNetlistWriter* writer, ComPtr<IKExtract_ModelEx>& extract) {
    if (FAILED(model->QueryInterface(IID_IKExtract_Model, reinterpret_cast<void**>(extract.Put()))) || !extract)
        return false;
    if (extract->CanExtract() == S_OK) return true;
    IKNetlistWriter* asWriter = nullptr;
    if (FAILED(writer->QueryInterface(IID_IKNetlistWriter, reinterpret_cast<void**>(&asWriter))) || !asWriter)
        return false;
    const bool again = extract->CanExtractAgain(asWriter) == S_OK;
    asWriter->Release();
    return again;
}

// Hands the extractor the component's admittance (its multiplier applied)
// at every frequency up to the limit (a frequency equal to it included) and
// lets it write; false when it wrote nothing (no data within the limit, a
// failed fit).
bool WriteByExtractor(IKNetExtractor* extractor, double limit, KModelComponent* component, IKNetlistWriter* writer,
                      int level, const std::vector<int>& nodes, int nFreq, const double* frequencies) {
    int m = 0;
    while (m < nFreq && frequencies[m] <= limit) ++m;
    extractor->SetFrequencies(m, frequencies);
    for (int k = 0; k < m; ++k) {
        KComplex** rows = nullptr;
        int size = 0;
        try {
            component->GetYMatrix(KIndex{k, 0}).GetData(&rows, &size, nullptr);
        } catch (const std::runtime_error&) {
            rows = nullptr;
        }
        if (!rows || size < 1) throw std::runtime_error("Element failed to calculate Y matrix ");
        extractor->SetYMatrix(k, rows, size);
    }
    writer->SetElementNodes(static_cast<int>(nodes.size()), nodes.data());
    return extractor->WriteNetlist(writer, level) == S_OK;
}

void WriteAsItself(KModelComponent* component, const std::string& name, const Alias& alias, IKNetlistWriter* writer,
                   const std::vector<int>& nodes) {
    writer->BeginElement(name.c_str(), static_cast<int>(nodes.size()), nodes.data());
    // Row 0 is the "ID" row of a visible element, which the netlist does not
    // carry; a hidden core has none, and its first row is a model parameter.
    int first = 0;
    if (KParameterData* row = component->GetParamData(0)) {
        int type = -1;
        row->GetType(&type);
        if (type == IKParamDef::ElementName) first = 1;
    }
    for (int i = first; i < component->GetNumbParams(); ++i)
        if (KParameterData* parameter = component->GetParamData(i)) writer->AddParameter(parameter);
    // A component that stands for several elements in parallel says so.
    double multiplier = 1.0;
    component->GetMultiplier(&multiplier);
    if (!ApproxEqual(multiplier, 1.0, 0)) writer->AddRealParameter("M", multiplier);
    if (alias.kind == 1 && !alias.name.empty()) {
        writer->SetAliasFlag(1);
        writer->SetAliasName(alias.name.c_str());
    }
    writer->SetElementRecord(component->Record());
    writer->EndElement();
}

}  // namespace

bool ExportAggregateNetlist(IKNetlistWriter* writer, int level, int nTerminals, const int* terminals, int nFreq,
                           const double* frequencies, KModelComponent* first, IKExtractionControl* control) {
    const ExtractMap& map = TheExtractMap();
    IKAliasService* aliases = nullptr;
    writer->GetAliasService(&aliases);
    writer->SetExternalNodes(nTerminals, terminals);
    for (KModelComponent* component = first; component; component = component->Next()) {
        const char16_t* wideName = nullptr;
        component->GetElementName(&wideName);
        std::string name = Utf16ToUtf8(WideView(wideName));
        if (name.size() > 127) name.resize(127);
        const Alias alias = AliasOf(aliases, component);

        int n = 0;
        component->GetNumbNodes(&n);
        IKElectModel* model = nullptr;
        if (n <= 0 || FAILED(component->GetModel(&model)) || !model) continue;
        std::vector<int> nodes(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) component->GetNode(i, &nodes[i]);

        if (alias.kind != 1) {
            ComPtr<IKExtract_ModelEx> extract;
            if (ModelExtractsItself(model, writer, extract)) {
                writer->SetElementNodes(n, nodes.data());
                extract->ExtractModel(writer, level, control);
                continue;
            }
            double limit = 0.0;
            IKNetExtractor* extractor = map.Find(name.c_str(), level, &limit);
            // An extractor that fails has written nothing of the component (the
            // extractors write all or nothing), so it is written as itself
            // rather than lost.
            if (extractor && WriteByExtractor(extractor, limit, component, writer, level, nodes, nFreq, frequencies))
                continue;
        }
        WriteAsItself(component, name, alias, writer, nodes);
    }
    writer->EndSubcircuit();
    return true;
}
