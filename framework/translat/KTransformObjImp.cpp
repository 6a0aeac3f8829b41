/*
 * Builds a transform's result through item builders. DoTransform asks BuildResultItem for a
 * builder. BuildResultItem copies the source item and offers it, with a copy of the parent, to
 * CreateItemWithParent. Failing that, it hands CreateItem the parent-merged item, or the plain
 * copy when merging fails. Subclasses make their results with NewItem, which keeps every builder
 * in m_builders and fills in the target simulator's defaults; DoTransform empties that store when
 * it returns.
 */
#include "translat/KTransformObjImp.h"

#include <exception>

#include "platform/com_ptr.h"
#include "simframe/FactoryLookup.h"
#include "translat/LookupName.h"

namespace {

// The first parameter named exactly "LEVEL", read as a real; 0 without one.
double ItemLevel(KNetlistItemData* item) {
    // GetReal reads only a real-typed value, so a LEVEL stored as an integer leaves level at 0,
    // and 0 is returned.
    for (const KVarParam& param : item->Params()) {
        if (param.Name() != "LEVEL") continue;
        double level = 0.0;
        param.Value().GetReal(0, &level);
        return level;
    }
    return 0.0;
}

}  // namespace

bool KTransformObjImp::DoTransform(IKNetlistItem* source, IKNetlistItem** result, IKNetlistItem* parent,
                                   int extra) {
    *result = nullptr;
    // The builders of the call go in every case.
    struct ClearBuilders {
        std::vector<std::unique_ptr<KNetlistItem>>& builders;
        ~ClearBuilders() { builders.clear(); }
    } clear{m_builders};
    try {
        if (KNetlistItem* built = BuildResultItem(source, parent, extra)) {
            *result = built->Item();
            (*result)->AddRef();
        }
    } catch (const std::exception& error) {
        // Only standard exceptions are caught here; any other one reaches TransformEx, which fails
        // the call.
        ReportError("error: %s", error.what());
    }
    return *result != nullptr;
}

// The default gives no parent-aware result, so BuildResultItem goes on to merge the source with
// its parent.
KNetlistItem* KTransformObjImp::CreateItemWithParent(KNetlistItem&, KNetlistItem&, int) { return nullptr; }

KNetlistItem* KTransformObjImp::BuildResultItem(IKNetlistItem* source, IKNetlistItem* parent, int extra) {
    KNetlistItem copy(source, KNetlistItem::CopyAll);
    if (!parent) return CreateItem(copy);
    KNetlistItem parentCopy(parent, KNetlistItem::CopyAll);
    if (KNetlistItem* result = CreateItemWithParent(copy, parentCopy, extra)) return result;
    IKNetlistItem* merged = nullptr;
    // A failed or empty merge still yields a result, built from the source copy alone.
    if (FAILED(MergeItems(source, parent, &merged)) || !merged) return CreateItem(copy);
    // mergedCopy is declared after this holder, so it is destroyed first, while merged still holds
    // its reference.
    const ComPtr<IKNetlistItem> mergedReference = ComPtr<IKNetlistItem>::Adopt(merged);
    KNetlistItem mergedCopy(merged, KNetlistItem::CopyAll);
    return CreateItem(mergedCopy);
}

KNetlistItem* KTransformObjImp::NewItem(const KNetlistItem& source, int flags) {
    // Reserving first means the push_back below does not have to grow the vector once the builder
    // is made and filled.
    m_builders.reserve(m_builders.size() + 1);
    auto builder = std::make_unique<KNetlistItem>(source, flags | KNetlistItem::CopyNameAndType);
    AddSimulatorDefaults(builder.get());
    builder->SetKindFlags(1);
    m_builders.push_back(std::move(builder));
    return m_builders.back().get();
}

void KTransformObjImp::AddSimulatorDefaults(KNetlistItem* builder) {
    if (SimulatorName().empty() || !builder) return;
    ISimulatorDefaultValues* found = nullptr;
    // With no simulator set, or no defaults object for it, the builder is left unchanged.
    if (!GetSimulatorDefaultValues(SimulatorName().c_str(), &found) || !found) return;
    const ComPtr<ISimulatorDefaultValues> defaults = ComPtr<ISimulatorDefaultValues>::Adopt(found);
    std::string name = LookupNameOf(builder->GetName());
    // Example: for a target that IsHSpiceTarget accepts, an item whose lookup name is "X" and
    // whose LEVEL is 3.7 has its defaults looked up under "X_L3".
    if (IsHSpiceTarget(SimulatorName().c_str())) AppendLevelSuffix(name, ItemLevel(builder->Item()));
    const KVarParam* params = nullptr;
    int count = 0;
    if (FAILED(defaults->GetDefaultParams(name.c_str(), &params, &count)) || !params) return;
    // A default is added only when the builder's value for that name carries the invalid flag, so
    // a parameter the item already has keeps its own value.
    for (int i = 0; i < count; ++i)
        if (builder->FindParamValue(params[i].Name().c_str()).GetFlags() & KVarData::kInvalid)
            builder->AddParam(params[i]);
}
