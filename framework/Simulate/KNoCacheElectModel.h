#pragma once
// A linear model that computes its admittance matrix anew on every request,
// into one matrix allocated at construction.
#include <complex>

#include "Simulate/KElectModel.h"

class KNoCacheElectModel : public KElectModel {
public:
    explicit KNoCacheElectModel(int numbTerminals) : m_y(numbTerminals, numbTerminals) {}

    HRESULT GetYMatrix(const KIndex* point, KComplex*** rows, int* size) override;

    // The columns of the admittance work matrix (reported when it is not square).
    int GetNumbTerminals();

    // Writes every cell of y for the point.
    virtual void ComputeYMatrix(const KIndex& point, KCmplxMatrix& y) = 0;

private:
    KCmplxMatrix m_y;
};

// A two-terminal model given by one complex branch admittance b:
// Y = [[b, -b], [-b, b]].
class KNoCacheBranchModel : public KNoCacheElectModel {
public:
    KNoCacheBranchModel() : KNoCacheElectModel(2) {}

    void ComputeYMatrix(const KIndex& point, KCmplxMatrix& y) override;
    virtual std::complex<double> ComputeBranchY(const KIndex& point) = 0;
};

// A linear model with noise sources of its own: its noise-correlation matrix
// is computed anew on every request.
class KNoCacheNoiseModel : public KNoCacheElectModel {
public:
    explicit KNoCacheNoiseModel(int numbTerminals) : KNoCacheElectModel(numbTerminals), m_noise(numbTerminals, numbTerminals) {
        SetPassiveNoise(false);
    }

    int HasNoiseModel() override { return 1; }
    HRESULT GetNCorMatrix(const KIndex* point, KComplex*** rows, int* size) override;

    // Writes every cell of c for the point.
    virtual void ComputeNCorMatrix(const KIndex& point, KCmplxMatrix& c) = 0;

private:
    KCmplxMatrix m_noise;
};
