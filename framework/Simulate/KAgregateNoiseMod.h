#pragma once
// A linear aggregate whose noise is that of its components rather than the
// thermal noise of its reduced admittance: at every sweep point the
// components' noise correlation matrices are stamped beside their
// admittances and reduced to the terminals with them, and the result is kept
// per point for GetNCorMatrix.
#include <memory>
#include <optional>
#include <vector>

#include "Simulate/KAgregateModel.h"

class KAgregateNoiseMod : public KAgregateModel {
public:
    KAgregateNoiseMod(int nTerminals, int nNodes);

    int HasNoiseModel() override { return 1; }
    // The matrix kept for the point; a point outside the sweep is an error.
    HRESULT GetNCorMatrix(const KIndex* point, KComplex*** rows, int* size) override;
    void InitSweep(int argument) override;
    void ComputeYMatrix(const KIndex& point, KCmplxMatrix& y) override;

private:
    // The position of the point's matrix; none outside the sweep.
    std::optional<std::size_t> PointIndex(const KIndex& point) const;

    // One nTerminals x nTerminals matrix per point (row + nFreq x column).
    std::vector<std::unique_ptr<KCmplxMatrix>> m_pointNoise;
    KCmplxMatrix m_noiseAccumulator;
};
