#pragma once
// The parameter list of a placed element, built from the element's
// parameter-definition table: each row holds the user's setting or else the
// row's default, evaluated as the simulator does: numbers in its expression
// syntax, "_TEMP" for the simulation temperature, a conditional default
// (flag IKParamDef::ConditionalDefault) from the "[Default=(...)]" head of
// the description, and for the ID row the instance name (the default prefix
// and the instance number). A swept setting ("v1;v2;...") gives one value per
// frequency point, and so does a default that depends on it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "simulator/HostParameterList.h"
#include "simulator/ParameterValueParser.h"

struct IKElementRecord;

namespace zar::host {

struct InstanceEnvironment {
    double temperature = 300.15;  // kelvin: the value of "_TEMP"
    int instanceNumber = 1;
};

struct ParameterSetting {
    std::string name;
    std::string value;
};

// "NAME=VALUE"; throws SettingError when there is no '=' or no name.
ParameterSetting SplitSetting(std::string_view text);

// Throws SettingError for an unknown name, a name set twice, a row the user
// may not set (a synthesized switch), a value that does not parse or suit
// the row's type; ParameterError for a default that cannot be evaluated.
std::unique_ptr<HostParameterList> BuildInstanceParameters(IKElementRecord* record,
                                                           const std::vector<ParameterSetting>& settings,
                                                           const InstanceEnvironment& environment = {});
std::unique_ptr<HostParameterList> BuildInstanceParameters(std::string_view elementName,
                                                           const std::vector<IKParamDef*>& rows,
                                                           const std::vector<ParameterSetting>& settings,
                                                           const InstanceEnvironment& environment = {});

}  // namespace zar::host
