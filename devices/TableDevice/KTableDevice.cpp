/*
 * Builds a packaged device's components from the rows of its description and writes their values
 * at each sweep point. The constructor turns each row, in order, into a component linked through
 * m_firstComponent. SetComponentParams reads the device's own parameters once, then hands each
 * row's writes to Write for the component built from that row. This works only because
 * m_components and the description's rows share the same index order.
 */
#include "TableDevice/KTableDevice.h"

#include <stdexcept>

#include "DataFiles/DataFilePath.h"
#include "DataFiles/TouchstoneBlock.h"
#include "Simulate/KNLAgModelComponent.h"

namespace {
// The eight-node constructors take -1 for an unused place.
struct EightNodes {
    // A row with nodes {10, 9} gives {10, 9, -1, -1, -1, -1, -1, -1}.
    int n[KModelComponent::kMaxListNodes] = {-1, -1, -1, -1, -1, -1, -1, -1};
    explicit EightNodes(const KDeviceRow& row) {
        for (int k = 0; k < row.numbNodes; ++k) n[k] = row.nodes[k];
    }
};

std::unique_ptr<KModelComponent> Build(const KDeviceRow& row, KModelComponent** head) {
    // Rows longer than the eight fixed places use the list constructor, which has no reporting
    // form.
    if (row.numbNodes > KModelComponent::kMaxListNodes)
        return std::make_unique<KModelComponent>(row.reference, head, row.nodes, row.numbNodes, false);
    const EightNodes e(row);
    if (row.IsReportingComponent())
        return std::make_unique<KNLAgModelComponent>(row.reference, head, e.n[0], e.n[1], e.n[2], e.n[3], e.n[4],
                                                     e.n[5], e.n[6], e.n[7]);
    return std::make_unique<KModelComponent>(row.reference, head, e.n[0], e.n[1], e.n[2], e.n[3], e.n[4], e.n[5],
                                             e.n[6], e.n[7], false);
}
}  // namespace

KTableDevice::KTableDevice(const KDeviceDescription& description)
    : KNLAgregateModelEx1(description.numbTerminals, description.numbNodes, 0), m_description(description) {
    // SetComponentParams keeps own[] with kMaxOwnParams + 1 slots, so a larger count is refused
    // before any component is built.
    if (description.numbOwnParams > kMaxOwnParams) throw std::logic_error("device with too many parameters");
    m_components.reserve(description.rows.size());
    for (const KDeviceRow& row : description.rows) m_components.push_back(Build(row, &m_firstComponent));
}

KTableDevice::~KTableDevice() {
    // Components go in reverse order of construction, before the base.
    while (!m_components.empty()) m_components.pop_back();
}

void KTableDevice::SetComponentParams(const KIndex& point) {
    double own[kMaxOwnParams + 1] = {};
    // Own parameters count from 1, so own[0] stays 0.
    for (int k = 1; k <= m_description.numbOwnParams; ++k) own[k] = GetRealParam(k, point);
    for (std::size_t r = 0; r < m_components.size(); ++r) {
        const KDeviceRow& row = m_description.rows[r];
        for (int w = 0; w < row.numbWrites; ++w) Write(*m_components[r], point, row.writes[w], own);
    }
}

void KTableDevice::Write(KModelComponent& component, const KIndex& point, const KDeviceWrite& write,
                         const double* own) const {
    switch (write.form) {
        case KDeviceWrite::Real: component.SetRealParam(write.index, point, write.Evaluate(own)); return;
        case KDeviceWrite::Int: component.SetIntParam(write.index, point, write.Evaluate(own)); return;
        case KDeviceWrite::TouchstoneBlock:
            // For a Touchstone write, value holds the port count.
            WriteTouchstoneBlock(component, point, static_cast<int>(write.value),
                                 DataFilePath(m_description.dataModule, write.file));
            return;
    }
}
