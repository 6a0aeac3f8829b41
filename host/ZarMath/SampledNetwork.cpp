/*
 * Stores an element's admittance matrices per frequency, checks them, and derives the branch
 * admittances of the mesh they describe. SetFrequencies starts a data set and sizes the matrix
 * list, and SetMatrix fills the list by frequency index. Problem must return empty before the
 * accessors are used, because At, Scale and Branch index the stored matrices without bounds
 * checks.
 */
#include "ZarMath/SampledNetwork.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zar::math {

// Example: size 3 gives (1,0), (2,0), (3,0), (1,2), (1,3), (2,3). A size below 1 gives an empty
// list.
std::vector<std::pair<int, int>> MeshBranches(int size) {
    std::vector<std::pair<int, int>> branches;
    for (int i = 1; i <= size; ++i) branches.emplace_back(i, 0);
    for (int i = 1; i <= size; ++i)
        for (int j = i + 1; j <= size; ++j) branches.emplace_back(i, j);
    return branches;
}

HRESULT SampledNetwork::SetFrequencies(int count, const double* frequencies) {
    // Clearing first means that a rejected call leaves an empty data set rather than the previous
    // one.
    m_frequencies.clear();
    m_matrices.clear();
    m_size = 0;
    if (count < 0) return E_INVALIDARG;
    if (count > 0 && !frequencies) return E_POINTER;
    m_frequencies.assign(frequencies, frequencies + count);
    m_matrices.resize(m_frequencies.size());
    return S_OK;
}

HRESULT SampledNetwork::SetMatrix(int index, const KComplex* const* rows, int size) {
    // Rows are one-based: only rows[1]..rows[size] and their entries 1..size are read. For size 2,
    // rows[1][1], rows[1][2], rows[2][1] and rows[2][2] become matrix entries 0..3.
    if (index < 0 || static_cast<std::size_t>(index) >= m_matrices.size() || size < 1) return E_INVALIDARG;
    if (!rows) return E_POINTER;
    for (int i = 1; i <= size; ++i)
        if (!rows[i]) return E_POINTER;
    std::vector<Complex>& matrix = m_matrices[static_cast<std::size_t>(index)];
    // Setting the same index again replaces the earlier matrix, possibly with another size.
    matrix.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (int i = 1; i <= size; ++i)
        for (int j = 1; j <= size; ++j)
            matrix[static_cast<std::size_t>((i - 1) * size + (j - 1))] = Complex(rows[i][j].re, rows[i][j].im);
    // Size of the first matrix set; Problem() reports a mismatch of the others.
    if (m_size == 0) m_size = size;
    return S_OK;
}

std::string SampledNetwork::Problem() const {
    if (m_frequencies.empty()) return "no frequencies were given";
    bool anyPositive = false;
    // Frequencies are checked in order, so the first problem found is the one reported.
    for (std::size_t k = 0; k < m_frequencies.size(); ++k) {
        const double f = m_frequencies[k];
        if (!std::isfinite(f) || f < 0) return "frequency " + std::to_string(k) + " is not a frequency";
        anyPositive = anyPositive || f > 0;
        const std::vector<Complex>& matrix = m_matrices[k];
        if (matrix.empty()) return "no admittance matrix was given at frequency " + std::to_string(k);
        if (matrix.size() != static_cast<std::size_t>(m_size) * static_cast<std::size_t>(m_size))
            return "the admittance matrices differ in size";
        for (const Complex& value : matrix)
            if (!std::isfinite(value.real()) || !std::isfinite(value.imag()))
                return "the admittance matrix at frequency " + std::to_string(k) + " is not finite";
    }
    // A zero frequency is accepted as a sample, but at least one must lie above zero.
    if (!anyPositive) return "no frequency is above zero";
    return {};
}

std::string SampledNetwork::ReciprocityProblem(double tolerance) const {
    for (std::size_t k = 0; k < Count(); ++k)
        for (int i = 1; i <= m_size; ++i)
            for (int j = i + 1; j <= m_size; ++j)
                if (std::abs(At(k, i, j) - At(k, j, i)) > tolerance * Scale(k))
                    return "the element is not reciprocal (Y[" + std::to_string(i) + "][" + std::to_string(j) +
                           "] differs from Y[" + std::to_string(j) + "][" + std::to_string(i) + "])";
    return {};
}

// For example, 1 GHz gives about 6.283e9 rad/s.
double SampledNetwork::AngularFrequency(std::size_t k) const { return 2 * std::numbers::pi * m_frequencies[k]; }

Complex SampledNetwork::At(std::size_t k, int i, int j) const {
    // Row-major storage: with m_size 3, At(k, 2, 3) reads entry 1*3 + 2 = 5.
    return m_matrices[k][static_cast<std::size_t>((i - 1) * m_size + (j - 1))];
}

double SampledNetwork::Scale(std::size_t k) const {
    double scale = 0;
    for (const Complex& value : m_matrices[k]) scale = std::max(scale, std::abs(value));
    return scale;
}

std::vector<Complex> SampledNetwork::Branch(int i, int j) const {
    std::vector<Complex> branch(Count());
    for (std::size_t k = 0; k < Count(); ++k) {
        // The ground branch is the row sum. For a pi with shunt y1 at node 1 and series ys, Y11 =
        // y1 + ys and Y12 = -ys, so the sum leaves y1.
        if (j == 0) {
            for (int column = 1; column <= m_size; ++column) branch[k] += At(k, i, column);
        } else {
            branch[k] = -At(k, i, j);
        }
    }
    return branch;
}

std::vector<double> SampledNetwork::AngularFrequencies() const {
    std::vector<double> omegas(Count());
    for (std::size_t k = 0; k < Count(); ++k) omegas[k] = AngularFrequency(k);
    return omegas;
}

bool SampledNetwork::IsNegligible(const std::vector<Complex>& branch, double relative) const {
    // The loop stops at the shorter of the two lengths, and an empty branch counts as negligible.
    for (std::size_t k = 0; k < branch.size() && k < Count(); ++k)
        if (std::abs(branch[k]) > relative * Scale(k)) return false;
    return true;
}

}  // namespace zar::math
