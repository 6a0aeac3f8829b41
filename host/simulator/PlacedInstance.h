#pragma once
// One element placed as the simulator places it: its record found by name,
// its parameter list built from the user's settings (with the switches its
// parameter synthesis writes at every sweep point), its model created
// through the record and initialised with the sweep, the parameter list and
// the instance's element object.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "sdk/IKElectModel.h"
#include "simulator/HostElement.h"
#include "simulator/HostParameterList.h"
#include "simulator/InstanceParameters.h"
#include "simulator/Sweep.h"

struct IKElementRecord;

namespace zar::host {

struct InstanceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class PlacedInstance {
public:
    // Throws InstanceError for an unknown element, a model that cannot be
    // created or initialised (with the model's own messages), and
    // ParameterError for settings that are refused: among them a parameter
    // given more than one value but not one per sweep point (unless its
    // definition takes any length), named with sweepName as the user knows
    // the sweep ("--freq").
    PlacedInstance(const std::string& elementName, const std::vector<ParameterSetting>& settings,
                   std::vector<double> frequencies, HostElementOptions options = {},
                   const std::string& sweepName = "the analysis");
    ~PlacedInstance();
    PlacedInstance(const PlacedInstance&) = delete;
    PlacedInstance& operator=(const PlacedInstance&) = delete;

    IKElectModel* Model() const { return m_model; }
    IKElementRecord* Record() const { return m_record; }
    // The instance's terminals: the record's node count, or for an element
    // with a per-instance node count what its dynamic model announced or,
    // without one, its initialised model states.
    int NodeCount() const { return m_nodeCount; }
    HostElement& Element() { return *m_element; }
    const Sweep& GetSweep() const { return *m_sweep; }
    HostParameterList& Parameters() { return *m_parameters; }

    // "NAME=VALUE" arguments as settings; throws ParameterError.
    static std::vector<ParameterSetting> ParseSettings(const std::vector<std::string>& arguments);

private:
    IKElementRecord* m_record = nullptr;
    int m_nodeCount = 0;
    std::unique_ptr<HostParameterList> m_parameters;
    std::unique_ptr<Sweep> m_sweep;
    std::unique_ptr<HostElement> m_element;
    IKElectModel* m_model = nullptr;
};

}  // namespace zar::host
