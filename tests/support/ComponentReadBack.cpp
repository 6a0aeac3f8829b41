/*
 * Reads back what an aggregate model holds through its COM interfaces: its components, a
 * component's nested aggregate, element name, nodes, parameter count and parameter values. When an
 * interface is missing or a call fails, the helpers fall back to an empty vector or string, null,
 * 0 or NaN.
 */
#include "support/ComponentReadBack.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

#include "platform/com_ptr.h"
#include "platform/text.h"
#include "sdk/IKElectModel.h"
#include "sdk/IKEnumParamData.h"
#include "sdk/IKModelComponent.h"
#include "sdk/IKNLAgregateModel.h"
#include "sdk/IKParamDef.h"
#include "sdk/IKParameterData.h"

namespace zar::test {

std::vector<IKModelComponent*> Components(IKNLAgregateModel* aggregate) {
    std::vector<IKModelComponent*> components;
    IKModelComponent* c = nullptr;
    // Walks GetNextComponent until it fails or gives null, then reverses, so the result runs
    // opposite to the walk.
    for (HRESULT hr = aggregate->GetNextComponent(&c); hr == S_OK && c; hr = aggregate->GetNextComponent(&c))
        components.push_back(c);
    std::reverse(components.begin(), components.end());
    return components;
}

std::vector<IKModelComponent*> Components(IKElectModel* model) {
    ComPtr<IKNLAgregateModel> aggregate;
    if (!model || model->QueryInterface(IID_IKNLAgregateModel, reinterpret_cast<void**>(aggregate.Put())) != S_OK)
        return {};
    return Components(aggregate.Get());
}

IKNLAgregateModel* NestedAggregate(IKModelComponent* component) {
    ComPtr<IKModelComponentEx> ex;
    IKNLAgregateModel* nested = nullptr;
    if (component->QueryInterface(IID_IKModelComponentEx, reinterpret_cast<void**>(ex.Put())) != S_OK ||
        ex->GetNLAgregateModel(&nested) != S_OK)
        return nullptr;
    return nested;
}

std::string ElementOf(IKModelComponent* component) {
    const char16_t* name = nullptr;
    component->GetElementName(&name);
    return name ? Utf16ToUtf8(WideView(name)) : std::string();
}

std::vector<int> NodesOf(IKModelComponent* component) {
    int n = 0;
    component->GetNumbNodes(&n);
    // A negative count becomes an empty vector instead of a huge size.
    std::vector<int> nodes(std::size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i) component->GetNode(i, &nodes[std::size_t(i)]);
    return nodes;
}

int ParamCount(IKModelComponent* component) {
    ComPtr<IKEnumParamData> list;
    int count = 0;
    if (component->QueryInterface(IID_IKEnumParamData, reinterpret_cast<void**>(list.Put())) == S_OK)
        list->GetCount(&count);
    return count;
}

double ValueOf(IKModelComponent* component, int index, int row) {
    ComPtr<IKEnumParamData> list;
    IKParameterData* p = nullptr;
    if (component->QueryInterface(IID_IKEnumParamData, reinterpret_cast<void**>(list.Put())) != S_OK ||
        list->GetParameter(index, &p) != S_OK || !p)
        return std::nan("");
    int type = -1;
    p->GetType(&type);
    // row is the first KIndex coordinate; the second is always 0.
    const KIndex point{row, 0};
    if (type == IKParamDef::Integer) {
        int value = 0;
        p->GetInteger(&point, &value);
        // INT_MAX maps to DBL_MAX, so an integer at its maximum stays the largest value after
        // conversion.
        return value == INT_MAX ? DBL_MAX : value;
    }
    double value = 0.0;
    p->GetReal(&point, &value);
    return value;
}

}  // namespace zar::test
