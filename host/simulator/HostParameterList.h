#pragma once
// The parameter list of a placed element, in the order of its parameter
// table, as the simulator hands it to the element's model.
#include <memory>
#include <vector>

#include "sdk/IKEnumParamData.h"
#include "simulator/HostParameter.h"

namespace zar::host {

class HostParameterList final : public IKEnumParamData {
public:
    HostParameterList() = default;
    HostParameterList(const HostParameterList&) = delete;
    HostParameterList& operator=(const HostParameterList&) = delete;

    HRESULT QueryInterface(REFIID iid, void** ppvObject) override;
    // Owned by the instance that holds it.
    ULONG AddRef() override { return StaticAddRef(); }
    ULONG Release() override { return StaticRelease(); }
    HRESULT GetParameter(int index, IKParameterData** parameter) override;
    HRESULT GetCount(int* count) override;
    HRESULT GetItem(int index, IKParameterData** parameter) override { return GetParameter(index, parameter); }

    void Append(std::unique_ptr<HostParameter> parameter) { m_parameters.push_back(std::move(parameter)); }
    HostParameter* At(int index) const;
    int Count() const { return static_cast<int>(m_parameters.size()); }

private:
    std::vector<std::unique_ptr<HostParameter>> m_parameters;
};

}  // namespace zar::host
