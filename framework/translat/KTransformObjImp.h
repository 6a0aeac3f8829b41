#pragma once
// A transform object that builds its result with item builders: a copy of
// the source item (merged with its parent when there is one) handed to
// CreateItem, with the target simulator's default parameters that the
// result lacks. The builders made during a call live until its end.
#include <memory>
#include <vector>

#include "translat/KNetlistItem.h"
#include "translat/KTransformObject.h"

class KTransformObjImp : public KTransformObject {
public:
    // Reports a standard exception of the building to the client as
    // "error: " and its message; there is then no result.
    bool DoTransform(IKNetlistItem* source, IKNetlistItem** result, IKNetlistItem* parent, int extra) override;
    // The builder of the result (one made by NewItem), or null for none.
    virtual KNetlistItem* CreateItem(KNetlistItem& builder) = 0;
    // The result for a source with a parent; null lets the merged item go
    // to CreateItem.
    virtual KNetlistItem* CreateItemWithParent(KNetlistItem& source, KNetlistItem& parent, int extra);

protected:
    // A new builder of a copy of source's item (name and type always), with
    // the simulator's missing defaults added and kind flags 1.
    KNetlistItem* NewItem(const KNetlistItem& source, int flags);
    // Appends the target simulator's defaults for the item's element that
    // the item lacks.
    void AddSimulatorDefaults(KNetlistItem* builder);

private:
    KNetlistItem* BuildResultItem(IKNetlistItem* source, IKNetlistItem* parent, int extra);

    std::vector<std::unique_ptr<KNetlistItem>> m_builders;
};
