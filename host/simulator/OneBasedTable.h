#pragma once
// Storage the simulator hands to a model: cells indexed from 1 in every
// dimension and reached through tables of pointers, element 0 of every level
// unused. Cells are contiguous and start with a fill value.
#include <cstddef>
#include <vector>

namespace zar::host {

// rows x cols; Table() is Cell** with Table()[i][j] the cell (i, j).
template <class Cell>
class OneBasedMatrix {
public:
    OneBasedMatrix(int rows, int cols, Cell fill = Cell{})
        : m_cells(Count(rows) * Count(cols) + 1, fill), m_rows(Count(rows) + 1, nullptr) {
        for (int i = 1; i <= rows; ++i) m_rows[i] = m_cells.data() + std::size_t(i - 1) * Count(cols);
    }
    Cell** Table() { return m_rows.data(); }
    Cell& operator()(int i, int j) { return m_rows[i][j]; }

private:
    static std::size_t Count(int n) { return n > 0 ? std::size_t(n) : 0; }
    std::vector<Cell> m_cells;
    std::vector<Cell*> m_rows;
};

// I x J x K; Table() is Cell*** with Table()[i][j][k] the cell (i, j, k).
template <class Cell>
class OneBased3DArray {
public:
    OneBased3DArray(int I, int J, int K, Cell fill = Cell{}) {
        const std::size_t ni = Count(I), nj = Count(J), nk = Count(K);
        m_cells.assign(ni * nj * nk + 1, fill);
        m_rows.assign((ni + 1) * (nj + 1), nullptr);
        m_planes.assign(ni + 1, nullptr);
        for (std::size_t i = 1; i <= ni; ++i) {
            m_planes[i] = m_rows.data() + i * (nj + 1);
            for (std::size_t j = 1; j <= nj; ++j) m_planes[i][j] = m_cells.data() + ((i - 1) * nj + (j - 1)) * nk;
        }
    }
    Cell*** Table() { return m_planes.data(); }
    Cell& operator()(int i, int j, int k) { return m_planes[i][j][k]; }

private:
    static std::size_t Count(int n) { return n > 0 ? std::size_t(n) : 0; }
    std::vector<Cell> m_cells;
    std::vector<Cell*> m_rows;
    std::vector<Cell**> m_planes;
};

}  // namespace zar::host
