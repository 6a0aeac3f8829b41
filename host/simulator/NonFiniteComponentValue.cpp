/*
 * Finds the first real parameter value of an aggregate's leaf components that is not a finite
 * number. CollectReals flattens the aggregate and gathers each real parameter with its leaf path
 * and row count, entering linear aggregates held by a nonlinear one. FirstNonFiniteComponentValue
 * then scans the parameters row by row.
 */
#include "simulator/NonFiniteComponentValue.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/com_ptr.h"
#include "platform/text.h"
#include "sdk/IKEnumParamData.h"
#include "sdk/IKModelComponent.h"
#include "sdk/IKParamDef.h"
#include "sdk/IKParameterData.h"
#include "simulator/AggregateWalk.h"

namespace zar::host {
namespace {

struct RealParameter {
    std::string path;
    IKParameterData* data;  // owned by the component
    int rows;
};

// The real parameters of the leaves below model, paths prefixed by prefix;
// false when model is no aggregate.
bool CollectReals(IKElectModel* model, int terminals, const std::string& prefix, std::vector<RealParameter>& reals) {
    const auto flat = FlattenAggregate(model, terminals);
    // A model that cannot be flattened gives false, so a recursive call on a leaf that is no
    // aggregate lets the caller fall through and read that leaf's own parameters.
    if (!flat) return false;
    for (const FlatLeaf& leaf : flat->leaves) {
        // A nested leaf "RES(1)" under a held aggregate at "BPad_C(2)" gets the path
        // "BPad_C(2)/RES(1)".
        const std::string path = prefix + leaf.path;
        // A linear aggregate held by a nonlinear one is a leaf of its walk, with leaves of its own.
        if (flat->nonlinear && leaf.model && leaf.modelType != 6 &&
            CollectReals(leaf.model, static_cast<int>(leaf.nodes.size()), path + "/", reals))
            continue;
        ComPtr<IKEnumParamData> list;
        if (!leaf.component ||
            leaf.component->QueryInterface(IID_IKEnumParamData, reinterpret_cast<void**>(list.Put())) != S_OK)
            continue;
        int count = 0;
        list->GetCount(&count);
        for (int i = 0; i < count; ++i) {
            IKParameterData* p = nullptr;
            // rows starts at 1, so a failed GetNumRows still leaves one row to check.
            int type = -1, rows = 1;
            if (list->GetParameter(i, &p) != S_OK || !p || p->GetType(&type) != S_OK || type != IKParamDef::Real)
                continue;
            p->GetNumRows(&rows);
            reals.push_back({path, p, std::max(rows, 1)});
        }
    }
    return true;
}

}  // namespace

std::optional<ComponentValue> FirstNonFiniteComponentValue(IKElectModel* model, int terminals) {
    std::vector<RealParameter> reals;
    // The result is ignored: for a model that is no aggregate, reals stays empty, points stays 0
    // and the function returns nullopt.
    CollectReals(model, terminals, "", reals);
    int points = 0;
    for (const RealParameter& r : reals) points = std::max(points, r.rows);
    // With parameter A of 3 rows and B of 1 row, the order is A0, B0, A1, A2; B is skipped from
    // row 1 on because row >= r.rows.
    for (int row = 0; row < points; ++row) {
        for (const RealParameter& r : reals) {
            const KIndex point{row, 0};
            double value = 0.0;
            // A failed GetReal is skipped like a finite value; only a value that is read and is
            // NaN or an infinity is reported.
            if (row >= r.rows || r.data->GetReal(&point, &value) != S_OK || std::isfinite(value)) continue;
            const char16_t* name = nullptr;
            r.data->GetName(&name);
            return ComponentValue{r.path, Utf16ToUtf8(WideView(name)), value};
        }
    }
    return std::nullopt;
}

}  // namespace zar::host
