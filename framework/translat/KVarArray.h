#pragma once
// The owned elements of an array netlist value: 32-bit integers, doubles,
// complex numbers or bytes. Element access is bounded and typed: an index
// outside the elements, or an element kind the buffer does not hold, gives
// null.
#include <cstdint>
#include <variant>
#include <vector>

#include "sdk/KComplex.h"

class KVarArray {
public:
    // Room for n value-initialised elements, only into an empty buffer (false
    // otherwise). A count whose byte size does not fit the address range
    // throws KAllocationTooLarge, a std::bad_alloc.
    bool AllocateInts(int n);
    bool AllocateReals(int n);
    bool AllocateComplex(int n);
    bool AllocateChars(int n);
    // n elements copied from source, only into an empty buffer and for n > 0
    // (false otherwise); the same limit on the size as above.
    bool AssignInts(const std::int32_t* source, int n);
    bool AssignReals(const double* source, int n);
    bool AssignComplex(const KComplex* source, int n);
    bool AssignChars(const char* source, int n);
    // Assigns the elements of another buffer: false, as above, and also when
    // that buffer holds elements of another kind or none.
    bool CopyInts(const KVarArray& other);
    bool CopyReals(const KVarArray& other);
    bool CopyComplex(const KVarArray& other);
    bool CopyChars(const KVarArray& other);
    void Free() { m_elements = std::monostate(); }

    std::int32_t* IntAt(int i) { return At<std::int32_t>(i); }
    double* RealAt(int i) { return At<double>(i); }
    KComplex* ComplexAt(int i) { return At<KComplex>(i); }
    const std::int32_t* IntAt(int i) const { return const_cast<KVarArray*>(this)->IntAt(i); }
    const double* RealAt(int i) const { return const_cast<KVarArray*>(this)->RealAt(i); }
    const KComplex* ComplexAt(int i) const { return const_cast<KVarArray*>(this)->ComplexAt(i); }
    // The bytes, or null when the buffer holds none.
    const char* Chars() const;
    int Count() const;

private:
    template <class T>
    bool Allocate(int n);
    template <class T>
    bool Assign(const T* source, int n);
    template <class T>
    bool CopyFrom(const KVarArray& other);
    template <class T>
    T* At(int i) {
        auto* elements = std::get_if<std::vector<T>>(&m_elements);
        return elements && i >= 0 && static_cast<std::size_t>(i) < elements->size()
                   ? &(*elements)[static_cast<std::size_t>(i)]
                   : nullptr;
    }

    std::variant<std::monostate, std::vector<std::int32_t>, std::vector<double>, std::vector<KComplex>,
                 std::vector<char>>
        m_elements;
};
