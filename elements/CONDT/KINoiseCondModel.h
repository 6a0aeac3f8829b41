#pragma once
// CONDT: a conductance G between two nodes whose noise is that of its own
// noise temperature T instead of the simulator's:
//   Y = G [[1, -1], [-1, 1]],  N = (T / 290) G [[1, -1], [-1, 1]]
// with G limited to -1e6 .. 1e6 (a negative G is taken as it is) and a
// negative T taken as 0. Both matrices are computed afresh on every request.
#include "Simulate/KNoCacheElectModel.h"

class KINoiseCondModel final : public KNoCacheNoiseModel {
public:
    static KParamDef s_ParamDefs[];

    KINoiseCondModel() : KNoCacheNoiseModel(2) {}

    void ComputeYMatrix(const KIndex& point, KCmplxMatrix& y) override;
    void ComputeNCorMatrix(const KIndex& point, KCmplxMatrix& n) override;

private:
    double LimitedConductance(const KIndex& point);
};
