/*
 * Recomputes a model's admittance and noise-correlation matrices on every request, into matrix
 * members created at construction, and hands those members out through HandOut inside RunGuarded
 * with a context text. A subclass's Compute method fills the cells, so each hand-out shows the
 * same storage, overwritten by the next request.
 */
#include "Simulate/KNoCacheElectModel.h"

#include "utility/ReportAssertion.h"

HRESULT KNoCacheElectModel::GetYMatrix(const KIndex* point, KComplex*** rows, int* size) {
    return RunGuarded(" while computing the model matrix", [&] {
        ComputeYMatrix(*point, m_y);
        return HandOut(m_y, rows, size);
    });
}

int KNoCacheElectModel::GetNumbTerminals() {
    // A non-square matrix is only reported, and the column count is still returned.
    if (m_y.GetNumbCols() != m_y.GetNumbRows())
        ReportAssertion("m_yParam.GetNumbCols() == m_yParam.GetNumbRows()", "model2", __LINE__, "CF");
    return m_y.GetNumbCols();
}

void KNoCacheBranchModel::ComputeYMatrix(const KIndex& point, KCmplxMatrix& ymtx) {
    // Only a 2-row matrix is filled; any other size is reported and left untouched.
    if (!KCHECK_TEXT(ymtx.GetNumbRows() == 2, "ymtx.GetNumbRows()==2", "CF", "model2")) return;
    const std::complex<double> b = ComputeBranchY(point);
    // Example: b = 1 + 2i writes (1, 2) on the diagonal cells (1,1) and (2,2) and (-1, -2) off it.
    // The indices are 1-based.
    const KComplex plus{b.real(), b.imag()};
    const KComplex minus{-b.real(), -b.imag()};
    ymtx(1, 1) = plus;
    ymtx(2, 2) = plus;
    ymtx(1, 2) = minus;
    ymtx(2, 1) = minus;
}

HRESULT KNoCacheNoiseModel::GetNCorMatrix(const KIndex* point, KComplex*** rows, int* size) {
    return RunGuarded(" while computing the noise matrix", [&] {
        ComputeNCorMatrix(*point, m_noise);
        return HandOut(m_noise, rows, size);
    });
}
