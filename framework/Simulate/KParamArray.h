#pragma once
// An ordered list of parameter objects, one per row of an element's
// parameter table (position = parameter index), with the binned-set
// selection of KBinnedParameters. The list does not own its items: Clear
// deletes them, the destructor does not.
#include <vector>

#include "Simulate/KBinnedParameters.h"
#include "Simulate/KParameterData.h"
#include "sdk/IKEnumParamData.h"

class KParamArray final : public IKEnumParamData, public KBinnedParameters {
public:
    explicit KParamArray(int reserve = 0);
    KParamArray(const KParamArray&) = delete;
    KParamArray& operator=(const KParamArray&) = delete;
    ~KParamArray() = default;

    HRESULT QueryInterface(REFIID iid, void** ppvObject) override;
    // Owned by whoever created it; never deleted through Release.
    ULONG AddRef() override { return StaticAddRef(); }
    ULONG Release() override { return StaticRelease(); }
    HRESULT GetParameter(int index, IKParameterData** parameter) override;
    HRESULT GetCount(int* count) override;
    HRESULT GetItem(int index, IKParameterData** parameter) override { return GetParameter(index, parameter); }

    // Appends the item of the next parameter index.
    void Append(KParameterData* item) { m_items.push_back(item); }
    // The item at index, or null outside the list.
    KParameterData* GetAt(int index) const;
    int Count() const { return static_cast<int>(m_items.size()); }
    // Deletes every item and empties the list.
    void Clear();
    // A box "Error in KParamArray" with the text; answers its button.
    static int ShowError(const char* text);

private:
    std::vector<KParameterData*> m_items;
};
