#pragma once
// An element's admittance matrices at a list of frequencies, as an extractor
// receives them, and the two-terminal branches they decompose into.
#include <complex>
#include <string>
#include <utility>
#include <vector>

#include "platform/types.h"
#include "sdk/KComplex.h"

namespace zar::math {

using Complex = std::complex<double>;

// The node pairs of the branches of a mesh of size nodes: each node to ground
// (j = 0) in order, then each pair i < j.
std::vector<std::pair<int, int>> MeshBranches(int size);

class SampledNetwork {
public:
    // Starts a new data set; a bad count or list leaves an empty one.
    HRESULT SetFrequencies(int count, const double* frequencies);
    // Copies the one-based table of frequency index.
    HRESULT SetMatrix(int index, const KComplex* const* rows, int size);

    // Empty when every frequency has a matrix, all of one size, with finite
    // values, and at least one frequency is above zero; otherwise what is
    // wrong, for the user.
    std::string Problem() const;
    // Empty when Y equals its transpose within relative tolerance at every
    // frequency; otherwise which entries differ.
    std::string ReciprocityProblem(double tolerance) const;

    int Size() const { return m_size; }
    std::size_t Count() const { return m_frequencies.size(); }
    double AngularFrequency(std::size_t k) const;
    // Y[i][j] at frequency k; i and j from 1.
    Complex At(std::size_t k, int i, int j) const;
    // The largest magnitude of Y at frequency k.
    double Scale(std::size_t k) const;

    // The admittance of the branch between nodes i and j (j = 0: ground) of
    // the reciprocal network that is a mesh of two-terminal branches:
    // -Y[i][j] between nodes, the row sum of i to ground; one per frequency.
    std::vector<Complex> Branch(int i, int j) const;
    std::vector<double> AngularFrequencies() const;
    // True when a branch's admittance is at most `relative` times the
    // largest magnitude of Y at every frequency: the branch is open.
    bool IsNegligible(const std::vector<Complex>& branch, double relative) const;

private:
    std::vector<double> m_frequencies;
    std::vector<std::vector<Complex>> m_matrices;  // row-major size x size, empty until set
    int m_size = 0;
};

}  // namespace zar::math
