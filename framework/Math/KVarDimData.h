#pragma once
// A parameter value held per sweep point: one value for the whole sweep, one
// per frequency point (a column indexed by row), or one per (frequency,
// second-sweep) point (a matrix stored column by column).
#include <algorithm>
#include <memory>
#include <new>
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/KComplex.h"
#include "sdk/KIndex.h"
#include "utility/AllocationLimit.h"
#include "utility/ReportAssertion.h"

class KVarDimBase {
public:
    enum Mode : int { Single = 0, Column = 1, Matrix = 2 };

    virtual ~KVarDimBase() = default;

    int GetMode() const { return m_mode; }
    int GetRows() const { return m_rows; }
    int GetColumns() const { return m_columns; }
    std::uint32_t GetCount() const { return m_count; }
    // Whether (row, column) addresses an element; a single value answers every point.
    bool Contains(int row, int column) const;

protected:
    struct Shape {
        int mode;
        int rows;
        int columns;
        std::uint32_t count;
    };
    // The mode rule; throws KAllocationTooLarge for negative dimensions or a
    // product beyond the limit.
    static Shape ShapeOf(int rows, int columns, std::size_t elementSize);
    void SetShape(const Shape& shape);
    // Position of a contained element in the array.
    std::size_t Offset(int row, int column) const {
        return m_mode == Column ? static_cast<std::size_t>(row)
                                : static_cast<std::size_t>(row) + static_cast<std::size_t>(column) * m_rows;
    }

    int m_mode = Single;
    int m_rows = 1;
    int m_columns = 1;
    std::uint32_t m_count = 1;
};

template <class T>
class KVarDimDataT : public KVarDimBase {
public:
    explicit KVarDimDataT(int rows = 1, int columns = 1) { Resize(rows, columns); }
    // Copies take the other's shape, then its values.
    KVarDimDataT(const KVarDimDataT& other) : KVarDimBase() {
        Resize(other.m_rows, other.m_columns);
        CopyValues(other);
    }
    KVarDimDataT& operator=(const KVarDimDataT& other) {
        if (this == &other) return *this;
        Resize(other.m_rows, other.m_columns);
        CopyValues(other);
        return *this;
    }
    // The other's values into this block of the same shape. Shapes that
    // differ are reported, and then only the elements both hold are copied.
    void CopyValues(const KVarDimDataT& other) {
        constexpr char kUnit[] = "var_dim";
        if (m_mode != other.m_mode) ReportAssertion("dimensions==other.dimensions", kUnit, __LINE__, "CF");
        if (m_rows != other.m_rows || m_columns != other.m_columns)
            ReportAssertion("dimSizes[i]==other.dimSizes[i]", kUnit, __LINE__, "CF");
        if (m_count != other.m_count) ReportAssertion("m_Size == other.m_Size", kUnit, __LINE__, "CF");
        if (other.m_mode != Single && m_mode != Single && m_array.empty()) {
            ReportAssertion("data", kUnit, __LINE__, "CF");
            return;
        }
        const int rows = std::min(m_rows, other.m_rows);
        const int columns = std::min(m_columns, other.m_columns);
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r) *At(r, c) = *other.At(r, c);
    }
    // Resize to (rows, columns), as Resize.
    void ResizeTo(int rows, int columns) { Resize(rows, columns); }
    // The inline value of a single-value block.
    void SetScalar(const T& value) { m_inline = value; }

    // Re-creates the storage when the dimensions change; contents are not kept.
    void Resize(int rows, int columns) {
        if (rows != m_rows || columns != m_columns) {
            Free();
            Allocate(rows, columns);
        }
    }
    // New storage of rows x columns elements, value-initialised. A failure
    // leaves the block freed.
    void Allocate(int rows, int columns) {
        Free();
        const Shape shape = ShapeOf(rows, columns, sizeof(T));
        if (shape.mode != Single) m_array.resize(shape.count);
        SetShape(shape);
    }
    void Free() {
        std::vector<T>().swap(m_array);
        SetShape({Single, 1, 1, 1});
    }
    // The element at (row, column), or null when the block has no such element.
    T* At(int row, int column) {
        if (!Contains(row, column)) return nullptr;
        return m_mode == Single ? &m_inline : &m_array[Offset(row, column)];
    }
    const T* At(int row, int column) const { return const_cast<KVarDimDataT*>(this)->At(row, column); }
    T* At(const KIndex& point) { return At(point.row, point.col); }
    const T* At(const KIndex& point) const { return At(point.row, point.col); }

    // Grows to at least rows x columns, keeping every value held; the new
    // elements take fill.
    void Widen(int rows, int columns, const T& fill) {
        rows = std::max(rows, m_rows);
        columns = std::max(columns, m_columns);
        if (rows == m_rows && columns == m_columns) return;
        KVarDimDataT wider;
        wider.Assign(rows, columns, fill);
        for (int c = 0; c < m_columns; ++c)
            for (int r = 0; r < m_rows; ++r) *wider.At(r, c) = *At(r, c);
        *this = wider;
    }
    // Resize, then every element becomes value; returns the element count.
    std::uint32_t Assign(int rows, int columns, const T& value) {
        Resize(rows, columns);
        if (m_mode == Single) {
            if (m_count) m_inline = value;
        } else {
            std::fill(m_array.begin(), m_array.end(), value);
        }
        return m_count;
    }

private:
    T m_inline{};
    std::vector<T> m_array;
};

using KRealParameter = KVarDimDataT<double>;
using KCmplxParameter = KVarDimDataT<KComplex>;
using KTextParameter = KVarDimDataT<std::string>;

// The 1 x 1 real and complex blocks of the device plug-ins' framework build.
class KVarDimRealImp : public KVarDimDataT<double> {
public:
    KVarDimRealImp() : KVarDimDataT<double>(1, 1) {}
    ~KVarDimRealImp() override = default;
};

class KVarDimCmplxImp : public KVarDimDataT<KComplex> {
public:
    KVarDimCmplxImp() : KVarDimDataT<KComplex>(1, 1) {}
    ~KVarDimCmplxImp() override = default;
};

// Owns one such block; Resize takes (rows, columns) as a sweep-point pair.
template <class Block>
class KVarDimHolder {
public:
    KVarDimHolder() : m_block(new (std::nothrow) Block()) {}
    Block* Get() const { return m_block.get(); }
    void Resize(const KIndex& size) {
        if (m_block) m_block->ResizeTo(size.row, size.col);
    }

private:
    std::unique_ptr<Block> m_block;
};

using KVarDimRealHolder = KVarDimHolder<KVarDimRealImp>;
using KVarDimCmplxHolder = KVarDimHolder<KVarDimCmplxImp>;

// The sweep points of a (first, second) sweep, the first index fastest.
class KIndexIterator {
public:
    KIndexIterator(int firstSize, int secondSize) : m_firstSize(firstSize), m_secondSize(secondSize) {}
    void Next() {
        if (++m_first >= m_firstSize) {
            m_first = 0;
            ++m_second;
        }
    }
    KIndex Current() const { return KIndex{m_first, m_second}; }
    // Past the last point.
    bool Done() const { return m_second >= m_secondSize; }

private:
    int m_firstSize;
    int m_secondSize;
    int m_first = 0;
    int m_second = 0;
};
