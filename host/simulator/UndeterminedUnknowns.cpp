/*
 * Names the unknowns that a singular matrix leaves free, through one template for real and complex
 * matrices. The last column of V belongs to the smallest singular value, since Eigen orders them
 * decreasingly. Its magnitudes are ranked, largest first, and the names above a tenth of the
 * largest are joined.
 */
#include "simulator/UndeterminedUnknowns.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace zar::host {
namespace {

template <class Matrix>
std::string Named(const Matrix& a, const std::function<std::string(int)>& name) {
    if (a.cols() == 0) return "";
    // Jacobi rotations keep the small singular values accurate beside a
    // 1e15 S tie, where a divide-and-conquer SVD rounds them to 0.
    const Eigen::JacobiSVD<Matrix> svd(a, Eigen::ComputeFullV);
    const Eigen::VectorXd direction = svd.matrixV().col(a.cols() - 1).cwiseAbs();
    std::vector<int> order(std::size_t(direction.size()));
    std::iota(order.begin(), order.end(), 0);
    // A stable sort keeps equal moves in index order.
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return direction[x] > direction[y]; });
    std::string names;
    constexpr std::size_t kNamed = 6;
    std::size_t named = 0;
    for (int k : order) {
        // The negated comparison also stops at a NaN magnitude.
        if (!(direction[k] > 0.1 * direction[order.front()])) break;
        // After six names a seventh candidate adds ", ..." instead of its name.
        if (named == kNamed) {
            names += ", ...";
            break;
        }
        names += (named++ ? ", " : "") + name(k);
    }
    return names;
}

}  // namespace

std::string UndeterminedUnknowns(const Eigen::MatrixXd& a, const std::function<std::string(int)>& name) {
    return Named(a, name);
}

std::string UndeterminedUnknowns(const Eigen::MatrixXcd& a, const std::function<std::string(int)>& name) {
    return Named(a, name);
}

}  // namespace zar::host
