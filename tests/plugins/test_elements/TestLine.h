#pragma once
// A two-terminal transmission line from per-unit-length R, L, C and G and a
// length: its admittance is the exact line's, and it writes itself as an
// equivalent netlist by the line writers: a lossy pi while its delay stays
// below 1 / (20 fmax) of the sweep, else an ideal line (lossless) or the
// line tabulated over the sweep's frequencies.
#include "Simulate/KNoCacheElectModel.h"

class KTestLine : public KNoCacheElectModel {
public:
    static KParamDef s_ParamDefs[];
    KTestLine() : KNoCacheElectModel(2) {}

    void ComputeYMatrix(const KIndex& point, KCmplxMatrix& y) override;
    HRESULT CanExtract() override { return S_OK; }
    void ExtractNetlist(IKNetlistWriter* writer, int level) override;
};
