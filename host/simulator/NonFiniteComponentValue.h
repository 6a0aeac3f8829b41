#pragma once
// Where an aggregate wrote a value its components cannot take: the first
// real parameter value of a leaf component that is not a finite number.
#include <optional>
#include <string>

struct IKElectModel;

namespace zar::host {

struct ComponentValue {
    std::string path;       // the leaf as `zarsim tree` names it, "BPad_C(2)/RES(1)"
    std::string parameter;  // the component's parameter name
    double value = 0.0;
};

// The value in the order an aggregate computes its components: sweep point
// by sweep point, leaves in walk order (a linear aggregate that a nonlinear
// one holds as a leaf entered). Nothing when model is no aggregate or its
// components hold finite numbers only. terminals: the element's node count.
std::optional<ComponentValue> FirstNonFiniteComponentValue(IKElectModel* model, int terminals);

}  // namespace zar::host
