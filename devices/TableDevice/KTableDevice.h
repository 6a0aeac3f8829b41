#pragma once
// A packaged device built from its description: a nonlinear aggregate whose
// components are the description's rows, built in row order, and whose
// SetComponentParams reads the device's own parameters at the sweep point and
// writes every row's values, row by row, with no check and no clamp. The
// device classes derive from it, each with its own static parameter table
// and operating-point list for its element record.
#include <memory>
#include <vector>

#include "Simulate/KNLAgregateModelEx.h"
#include "TableDevice/KDeviceTable.h"

class KModelComponent;

class KTableDevice : public KNLAgregateModelEx1 {
public:
    static constexpr int kMaxOwnParams = 16;

    ~KTableDevice() override;
    void SetComponentParams(const KIndex& point) override;

    // The component built from row k (0-based), for tests and reports.
    KModelComponent& Component(std::size_t k) const { return *m_components[k]; }
    std::size_t NumbComponents() const { return m_components.size(); }

protected:
    explicit KTableDevice(const KDeviceDescription& description);

private:
    void Write(KModelComponent& component, const KIndex& point, const KDeviceWrite& write, const double* own) const;

    const KDeviceDescription& m_description;
    std::vector<std::unique_ptr<KModelComponent>> m_components;
};
