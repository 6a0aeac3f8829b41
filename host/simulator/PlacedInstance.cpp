#include "simulator/PlacedInstance.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "ele_fact/ElementRegistry.h"
#include "platform/text.h"
#include "sdk/IKElementRecord.h"
#include "sdk/IKNLAgregateModel.h"
#include "simulator/DynamicElement.h"
#include "simulator/NonFiniteComponentValue.h"

namespace zar::host {

std::vector<ParameterSetting> PlacedInstance::ParseSettings(const std::vector<std::string>& arguments) {
    std::vector<ParameterSetting> settings;
    for (const auto& argument : arguments) settings.push_back(SplitSetting(argument));
    return settings;
}

namespace {

// A definition flag: the parameter's values need not follow the sweep.
constexpr unsigned kAnyVectorLength = 0x2000;

// One value, or one per sweep point: said before the model would say it in
// terms of its own sweep.
void CheckValueCounts(HostParameterList& parameters, int points, const std::string& sweepName) {
    for (int k = 0; k < parameters.Count(); ++k) {
        HostParameter* parameter = parameters.At(k);
        int rows = 0;
        unsigned flags = 0;
        parameter->GetNumRows(&rows);
        parameter->GetFlags(&flags);
        if (rows <= 1 || rows == points || (flags & kAnyVectorLength)) continue;
        const char16_t* name = nullptr;
        parameter->GetName(&name);
        throw ParameterError("parameter " + Utf16ToUtf8(WideView(name)) + " has " + std::to_string(rows) +
                             " values; the points of " + sweepName + " are " + std::to_string(points) +
                             ": give one value, or one per point");
    }
}

// Of an aggregate that wrote a value its components cannot take: which
// component got which value, from which of the user's settings; empty when
// its components hold finite numbers only.
std::string NonFiniteSource(IKElectModel* model, int terminals, const std::string& elementName,
                            const std::vector<ParameterSetting>& settings) {
    const std::optional<ComponentValue> found = FirstNonFiniteComponentValue(model, terminals);
    if (!found) return {};
    std::string given;
    for (const ParameterSetting& setting : settings) {
        if (setting.name == "ID") continue;  // it names the instance only
        given += (given.empty() ? "" : ", ") + setting.name + "=" + setting.value;
    }
    const char* value = std::isnan(found->value) ? "nan" : found->value > 0 ? "inf" : "-inf";
    return elementName + " computed " + found->parameter + " = " + value + " for its component " + found->path +
           (given.empty() ? " from its default values" : " from the settings " + given);
}

}  // namespace

PlacedInstance::PlacedInstance(const std::string& elementName, const std::vector<ParameterSetting>& settings,
                               std::vector<double> frequencies, HostElementOptions options,
                               const std::string& sweepName) {
    m_record = ElementRegistry::Instance().Find(Utf8ToUtf16(elementName));
    if (!m_record) throw InstanceError("no element named '" + elementName + "' is registered");
    m_parameters = BuildInstanceParameters(m_record, settings);
    const int points = std::max<int>(1, static_cast<int>(frequencies.size()));
    CheckValueCounts(*m_parameters, points, sweepName);
    m_sweep = std::make_unique<Sweep>(std::move(frequencies));
    try {
        SynthesizeSwitches(m_record, *m_parameters, points);
        m_nodeCount = InstanceNodeCount(m_record);
    } catch (const DynamicElementError& error) {
        throw InstanceError(error.what());
    }

    // The element object is named as the instance: the ID row's value.
    std::string instanceName = elementName;
    if (HostParameter* id = m_parameters->At(0)) {
        const char16_t* text = nullptr;
        int type = -1;
        id->GetType(&type);
        if (type == IKParamDef::ElementName && SUCCEEDED(id->GetString(&text)) && text)
            instanceName = Utf16ToUtf8(text);
    }
    m_element = std::make_unique<HostElement>(instanceName, options);

    void* created = nullptr;
    const HRESULT hr = m_record->CreateInstance(nullptr, IID_IKElectModel, &created);
    if (hr == S_FALSE) throw InstanceError("element '" + elementName + "' has no model (a null model)");
    if (hr != S_OK || !created) throw InstanceError("cannot create a model of element '" + elementName + "'");
    m_model = static_cast<IKElectModel*>(created);
    // An element whose node count is set per instance builds its topology first.
    unsigned flags = 0;
    m_record->GetFlags(&flags);
    IKNLAgregateModelEx3* dynamic = nullptr;
    if ((flags & IKElementRecord::PerInstanceNodeCount) &&
        m_model->QueryInterface(IID_IKNLAgregateModelEx3, reinterpret_cast<void**>(&dynamic)) == S_OK && dynamic) {
        dynamic->SetupTopology(m_nodeCount, m_parameters.get());
        dynamic->Release();
    }
    // A nonlinear aggregate sets its nested components up from the values first.
    IKNLAgregateModelEx4* aggregate = nullptr;
    if (m_model->QueryInterface(IID_IKNLAgregateModelEx4, reinterpret_cast<void**>(&aggregate)) == S_OK && aggregate) {
        aggregate->SetupFromHost(m_parameters.get());
        aggregate->Release();
    }
    if (m_model->Initialize(m_sweep.get(), m_parameters.get(), m_element.get()) != S_OK) {
        std::string why = m_element->UnprintedErrors();
        const std::string source = NonFiniteSource(m_model, m_nodeCount, elementName, settings);
        if (!source.empty()) why += (why.empty() ? "" : "; ") + source;
        m_model->Release();
        m_model = nullptr;
        throw InstanceError("the model of '" + instanceName + "' did not initialise" +
                            (why.empty() ? std::string() : ": " + why));
    }
    m_nodeCount = InitialisedNodeCount(m_record, m_model, m_nodeCount);
    m_sweep->MarkSetUp();
}

PlacedInstance::~PlacedInstance() {
    if (m_model) m_model->Release();
}

}  // namespace zar::host
