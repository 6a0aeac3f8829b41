/*
 * Computes the shape that KVarDimDataT's Allocate and Free install through SetShape: ShapeOf picks
 * the mode and checked element count, and Contains and Offset read the stored fields.
 */
#include "Math/KVarDimData.h"

bool KVarDimBase::Contains(int row, int column) const {
    switch (m_mode) {
    case Single: return true;
    case Column: return row >= 0 && row < m_rows;
    default: return row >= 0 && row < m_rows && column >= 0 && column < m_columns;
    }
}

KVarDimBase::Shape KVarDimBase::ShapeOf(int rows, int columns, std::size_t elementSize) {
    // Negative dimensions pass -1, which the count check rejects.
    const std::int64_t product = rows < 0 || columns < 0 ? -1 : std::int64_t{rows} * columns;
    const auto count = static_cast<std::uint32_t>(CheckedArrayCount(product, elementSize));
    // Empty or 1 x 1 is Single, one column is Column, otherwise Matrix; 5 x 1 gives Column and 5 x
    // 3 Matrix.
    const int mode = rows == 0 || columns == 0 || (rows == 1 && columns == 1) ? Single : columns < 2 ? Column : Matrix;
    return {mode, rows, columns, count};
}

void KVarDimBase::SetShape(const Shape& shape) {
    m_mode = shape.mode;
    m_rows = shape.rows;
    m_columns = shape.columns;
    m_count = shape.count;
}
