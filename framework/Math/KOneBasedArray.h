#pragma once
// Storage of the one-based containers. Cells are indexed from 1 in every
// dimension and reached through a pointer table that the simulator reads
// directly: a vector hands out its data pointer (element 0 unused), a matrix
// a table of row pointers (entry 0 points at the block), a 3-D array a table
// of such row tables. An owning object keeps all cells in one contiguous,
// zeroed block of count + 1 cells and frees it; a wrapping object uses a
// table that someone else owns and never frees it.
#include <array>
#include <concepts>
#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <utility>

#include "utility/ReportAssertion.h"

// The extents under the names the containers' own code uses for them.
template <int Rank>
struct KOneBasedExtents;

template <>
struct KOneBasedExtents<1> {
    int count = 0;
    std::array<int, 1> Get() const { return {count}; }
    void Set(const std::array<int, 1>& e) { count = e[0]; }
};

template <>
struct KOneBasedExtents<2> {
    int rCount = 0;
    int cCount = 0;
    std::array<int, 2> Get() const { return {rCount, cCount}; }
    void Set(const std::array<int, 2>& e) {
        rCount = e[0];
        cCount = e[1];
    }
};

template <>
struct KOneBasedExtents<3> {
    int I = 0;
    int J = 0;
    int K = 0;
    std::array<int, 3> Get() const { return {I, J, K}; }
    void Set(const std::array<int, 3>& e) {
        I = e[0];
        J = e[1];
        K = e[2];
    }
};

// Cell* for rank 1, Cell** for rank 2, Cell*** for rank 3.
template <typename Cell, int Rank>
struct KOneBasedTableOf {
    using type = typename KOneBasedTableOf<Cell, Rank - 1>::type*;
};
template <typename Cell>
struct KOneBasedTableOf<Cell, 1> {
    using type = Cell*;
};

template <typename Cell, int Rank>
class KOneBasedArray : protected KOneBasedExtents<Rank> {
    static_assert(Rank >= 1 && Rank <= 3);

public:
    using Extents = std::array<int, Rank>;
    using Table = typename KOneBasedTableOf<Cell, Rank>::type;

    KOneBasedArray() = default;

    // Owned, zeroed storage. A negative or overflowing size throws
    // std::bad_array_new_length, as an impossible allocation would.
    template <std::convertible_to<int>... Size>
        requires(sizeof...(Size) == Rank)
    explicit KOneBasedArray(Size... sizes) {
        Allocate(Extents{static_cast<int>(sizes)...});
    }

    // Wraps a table owned elsewhere, taken to have the given sizes.
    template <std::convertible_to<int>... Size>
        requires(sizeof...(Size) == Rank)
    KOneBasedArray(Table table, Size... sizes) : m_table(table) {
        this->Set(Extents{static_cast<int>(sizes)...});
    }

    // A copy owns its storage, even when the original wraps someone else's.
    KOneBasedArray(const KOneBasedArray& other) : KOneBasedArray() {
        Allocate(other.GetExtents());
        CopyOverlap(other);
    }
    KOneBasedArray(KOneBasedArray&& other) noexcept { Swap(other); }
    KOneBasedArray& operator=(KOneBasedArray&& other) noexcept {
        KOneBasedArray(std::move(other)).Swap(*this);
        return *this;
    }
    // Assignment copies cells into existing storage; only the containers
    // that define it have it.
    KOneBasedArray& operator=(const KOneBasedArray&) = delete;
    ~KOneBasedArray() = default;

    Extents GetExtents() const { return this->Get(); }
    int GetNumbRows() const
        requires(Rank == 2)
    {
        return this->rCount;
    }
    int GetNumbCols() const
        requires(Rank == 2)
    {
        return this->cCount;
    }
    int GetCount() const
        requires(Rank == 1)
    {
        return this->count;
    }

    // Whether every cell within the sizes can be reached: false only when the
    // sizes are not zero but there is no table (after Free).
    bool CellsReachable() const {
        if (m_table) return true;
        for (int size : GetExtents())
            if (size == 0) return true;
        return false;
    }

    // Owned storage is released (the sizes stay); wrapped storage is left
    // to its owner and stays wrapped.
    void Free() {
        if (!m_owned) return;
        m_table = nullptr;
        m_planes.reset();
        m_rows.reset();
        m_cells.reset();
    }

    // Owned storage of the same sizes is kept with its contents; otherwise
    // new zeroed storage is allocated (a wrapped table is left to its owner).
    template <std::convertible_to<int>... Size>
        requires(sizeof...(Size) == Rank)
    void Resize(Size... sizes) {
        const Extents extents{static_cast<int>(sizes)...};
        if (m_owned && m_table && extents == GetExtents()) return;
        Allocate(extents);
    }

    // Frees owned storage and wraps the given table.
    template <std::convertible_to<int>... Size>
        requires(sizeof...(Size) == Rank)
    void Attach(Table table, Size... sizes) {
        *this = KOneBasedArray(table, sizes...);
    }

    // The table (null without storage) and, for every non-null out, its size.
    template <typename... SizeOut>
        requires(sizeof...(SizeOut) == Rank && (std::convertible_to<SizeOut, int*> && ...))
    void GetData(Table* table, SizeOut... sizes) const {
        if (table) *table = m_table;
        int* const outs[] = {static_cast<int*>(sizes)...};
        const Extents extents = GetExtents();
        for (int d = 0; d < Rank; ++d)
            if (outs[d]) *outs[d] = extents[d];
    }

    // Checked access. An index outside 1..size, or any index without storage,
    // is reported and answered with a scratch cell of value zero, so that
    // nothing outside the storage is read or written.
    template <std::convertible_to<int>... Index>
        requires(sizeof...(Index) == Rank)
    Cell& operator()(Index... index) {
        return At(Extents{static_cast<int>(index)...});
    }
    template <std::convertible_to<int>... Index>
        requires(sizeof...(Index) == Rank)
    const Cell& operator()(Index... index) const {
        return At(Extents{static_cast<int>(index)...});
    }

    void Fill(const Cell& value) {
        if (!m_table) return;
        ForEachIndex(GetExtents(), [&](const Extents& at) { Element(at) = value; });
    }

protected:
    // Copies the cells that both hold, so that sizes that differ never make
    // it read or write outside either storage.
    void CopyOverlap(const KOneBasedArray& other) {
        if (!m_table || !other.m_table) return;
        Extents common = GetExtents();
        const Extents theirs = other.GetExtents();
        for (int d = 0; d < Rank; ++d)
            if (theirs[d] < common[d]) common[d] = theirs[d];
        ForEachIndex(common, [&](const Extents& at) { Element(at) = other.Element(at); });
    }

    Table RawTable() const { return m_table; }

    // Reports, with the container's own text for each dimension, every size
    // that differs from the other's.
    void ReportShapeDifference(const KOneBasedArray& other, const std::array<const char*, Rank>& texts) const {
        const Extents mine = GetExtents();
        const Extents theirs = other.GetExtents();
        for (int d = 0; d < Rank; ++d)
            if (mine[d] != theirs[d]) ReportAssertion(texts[d], "cmat_com", __LINE__, "PF");
    }

private:
    void Swap(KOneBasedArray& other) noexcept {
        std::swap(static_cast<KOneBasedExtents<Rank>&>(*this), static_cast<KOneBasedExtents<Rank>&>(other));
        std::swap(m_owned, other.m_owned);
        std::swap(m_table, other.m_table);
        std::swap(m_cells, other.m_cells);
        std::swap(m_rows, other.m_rows);
        std::swap(m_planes, other.m_planes);
    }

    static std::size_t CheckedProduct(std::size_t a, int b) {
        std::size_t product = 0;
        if (b < 0 || __builtin_mul_overflow(a, static_cast<std::size_t>(b), &product))
            throw std::bad_array_new_length();
        return product;
    }

    // Builds the new storage completely before it replaces the old one, so
    // that a failed allocation leaves the object as it was.
    void Allocate(const Extents& extents) {
        std::size_t cells = 1;
        for (int size : extents) cells = CheckedProduct(cells, size);
        if (cells >= std::numeric_limits<std::size_t>::max() / sizeof(Cell)) throw std::bad_array_new_length();
        KOneBasedArray fresh;
        fresh.Set(extents);
        fresh.m_owned = true;
        if (cells > 0) {
            fresh.m_cells = std::make_unique<Cell[]>(cells + 1);
            Cell* const block = fresh.m_cells.get();
            if constexpr (Rank == 1) {
                fresh.m_table = block;
            } else if constexpr (Rank == 2) {
                const auto [rows, cols] = extents;
                fresh.m_rows = std::make_unique<Cell*[]>(static_cast<std::size_t>(rows) + 1);
                fresh.m_rows[0] = block;
                for (int i = 1; i <= rows; ++i) fresh.m_rows[i] = block + std::size_t(i - 1) * cols;
                fresh.m_table = fresh.m_rows.get();
            } else {
                const auto [planes, rows, cols] = extents;
                const std::size_t stride = static_cast<std::size_t>(rows) + 1;
                fresh.m_rows = std::make_unique<Cell*[]>((static_cast<std::size_t>(planes) + 1) * stride);
                fresh.m_planes = std::make_unique<Cell**[]>(static_cast<std::size_t>(planes) + 1);
                for (int i = 0; i <= planes; ++i) fresh.m_planes[i] = fresh.m_rows.get() + i * stride;
                fresh.m_planes[0][0] = block;
                for (int i = 1; i <= planes; ++i)
                    for (int j = 1; j <= rows; ++j)
                        fresh.m_planes[i][j] = block + (std::size_t(i - 1) * rows + (j - 1)) * cols;
                fresh.m_table = fresh.m_planes.get();
            }
        }
        fresh.Swap(*this);
    }

    bool IsInRange(const Extents& at) const {
        if (!m_table) return false;
        const Extents extents = GetExtents();
        for (int d = 0; d < Rank; ++d)
            if (at[d] < 1 || at[d] > extents[d]) return false;
        return true;
    }

    Cell& At(const Extents& at) const {
        if (!KCHECK(IsInRange(at), "PF", "cmat_com")) {
            m_outside = Cell{};
            return m_outside;
        }
        return Element(at);
    }

    Cell& Element(const Extents& at) const {
        if constexpr (Rank == 1)
            return m_table[at[0]];
        else if constexpr (Rank == 2)
            return m_table[at[0]][at[1]];
        else
            return m_table[at[0]][at[1]][at[2]];
    }

    template <typename Visit>
    static void ForEachIndex(const Extents& extents, Visit&& visit) {
        Extents at{};
        ForEachIndexFrom<0>(extents, at, visit);
    }
    template <int D, typename Visit>
    static void ForEachIndexFrom(const Extents& extents, Extents& at, Visit& visit) {
        for (at[D] = 1; at[D] <= extents[D]; ++at[D]) {
            if constexpr (D + 1 == Rank)
                visit(std::as_const(at));
            else
                ForEachIndexFrom<D + 1>(extents, at, visit);
        }
    }

    bool m_owned = false;
    Table m_table = nullptr;
    std::unique_ptr<Cell[]> m_cells;
    std::unique_ptr<Cell*[]> m_rows;     // matrices and 3-D arrays
    std::unique_ptr<Cell**[]> m_planes;  // 3-D arrays
    mutable Cell m_outside{};            // answer to out-of-range access
};
