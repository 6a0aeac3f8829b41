/*
 * Stores array elements in a variant of typed vectors. The Allocate, Assign and Copy families fill
 * only a buffer that holds no elements. Accessors pick elements by type through std::get_if. An
 * empty buffer of any kind counts as empty, so it may be filled again with another kind.
 */
#include "translat/KVarArray.h"

#include <type_traits>

#include "utility/AllocationLimit.h"

template <class T>
bool KVarArray::Allocate(int n) {
    // A zero-count buffer, even one allocated with n = 0, counts as empty and may be replaced.
    if (Count() != 0) return false;
    // CheckedArrayCount throws before any allocation when n elements of T exceed the address
    // range.
    m_elements = std::vector<T>(CheckedArrayCount(n, sizeof(T)));
    return true;
}

bool KVarArray::AllocateInts(int n) { return Allocate<std::int32_t>(n); }
bool KVarArray::AllocateReals(int n) { return Allocate<double>(n); }
bool KVarArray::AllocateComplex(int n) { return Allocate<KComplex>(n); }
bool KVarArray::AllocateChars(int n) { return Allocate<char>(n); }

template <class T>
bool KVarArray::Assign(const T* source, int n) {
    // Rejecting n <= 0 means an empty source never makes an empty vector here.
    if (Count() != 0 || n <= 0 || !source) return false;
    m_elements = std::vector<T>(source, source + CheckedArrayCount(n, sizeof(T)));
    return true;
}

bool KVarArray::AssignInts(const std::int32_t* source, int n) { return Assign(source, n); }
bool KVarArray::AssignReals(const double* source, int n) { return Assign(source, n); }
bool KVarArray::AssignComplex(const KComplex* source, int n) { return Assign(source, n); }
bool KVarArray::AssignChars(const char* source, int n) { return Assign(source, n); }

template <class T>
bool KVarArray::CopyFrom(const KVarArray& other) {
    const auto* elements = std::get_if<std::vector<T>>(&other.m_elements);
    // Another kind of element gives null and false; an empty vector of the right kind fails in
    // Assign because n is 0.
    return elements && Assign(elements->data(), static_cast<int>(elements->size()));
}

bool KVarArray::CopyInts(const KVarArray& other) { return CopyFrom<std::int32_t>(other); }
bool KVarArray::CopyReals(const KVarArray& other) { return CopyFrom<double>(other); }
bool KVarArray::CopyComplex(const KVarArray& other) { return CopyFrom<KComplex>(other); }
bool KVarArray::CopyChars(const KVarArray& other) { return CopyFrom<char>(other); }

const char* KVarArray::Chars() const {
    const auto* bytes = std::get_if<std::vector<char>>(&m_elements);
    // An empty byte vector gives null rather than a pointer to no data.
    return bytes && !bytes->empty() ? bytes->data() : nullptr;
}

int KVarArray::Count() const {
    return std::visit(
        [](const auto& elements) -> int {
            // The monostate of a freed or new buffer counts 0.
            if constexpr (std::is_same_v<std::decay_t<decltype(elements)>, std::monostate>)
                return 0;
            else
                return static_cast<int>(elements.size());
        },
        m_elements);
}
