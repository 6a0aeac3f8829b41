#pragma once
// The visible element of a Verilog-A pair: a nonlinear aggregate around the
// hidden core, with the core's branches as control branches 1..N. As a rule
// the core is its one component, on the wrapper's terminals (no internal
// nodes); a wrapper that needs more holds them in Components, built before
// the core on the same list (and destroyed after it), and may have internal
// nodes. It owns the user's parameter table: for every sweep point it reads
// the P module parameters (SIMULATION_TEMPERATURE the last), tests the
// constraint texts of the table's rows, and only then writes wrapper
// parameter i + 1 to core parameter i.
#include <array>

#include "Simulate/KConstraintChecker.h"
#include "Simulate/KNLAgregateModel.h"
#include "Simulate/KNLModelComponent.h"

// The Components of a wrapper whose one component is the core.
struct KVaNoComponents {
    explicit KVaNoComponents(KModelComponent**) {}
};

template <int P, class Components = KVaNoComponents>
class KVaWrapperModel : public KNLAgregateModel {
public:
    // values[i] is wrapper parameter i, from 1.
    using ModuleValues = std::array<double, P + 1>;

    void SetComponentParams(const KIndex& point) override {
        ModuleValues values;
        ReadModuleValues(point, values);
        CheckModuleValues(values);
        ForwardToCore(point, values);
    }

protected:
    // nodes: the wrapper node of each of the core's 2 nBranches nodes (0 is
    // ground); table: the wrapper's parameter table.
    KVaWrapperModel(int nTerminals, int nBranches, const char16_t* core, const int* nodes, const int* branches,
                    const KParamDef* table)
        : KVaWrapperModel(nTerminals, nTerminals, nBranches, core, nodes, branches, table) {}
    // nNodes: the terminals and the internal nodes.
    KVaWrapperModel(int nTerminals, int nNodes, int nBranches, const char16_t* core, const int* nodes,
                    const int* branches, const KParamDef* table)
        : KNLAgregateModel(nTerminals, nNodes, nBranches),
          m_components(&m_firstComponent),
          m_core(core, &m_firstComponent, nodes, branches),
          m_table(table) {}

    void ReadModuleValues(const KIndex& point, ModuleValues& values) {
        for (int i = 1; i <= P; ++i) values[i] = GetRealParam(i, point);
    }
    void CheckModuleValues(const ModuleValues& values) const {
        KConstraintChecker::CheckRows(m_table + 1, values.data() + 1, P);
    }
    void ForwardToCore(const KIndex& point, const ModuleValues& values) {
        for (int i = 0; i < P; ++i) m_core.SetRealParam(i, point, values[i + 1]);
    }

    [[no_unique_address]] Components m_components;
    KNLModelComponent m_core;

private:
    const KParamDef* m_table;
};
