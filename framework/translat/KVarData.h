#pragma once
// A typed value of the netlist code: an integer, a real, a narrow text or a
// complex number, or an array of integers, reals or complex numbers, with a
// flag that marks a missing value. Flags: bits 0-29 the type, bit 30 array,
// bit 31 invalid. The getters read only what is stored: a read as another
// type, or at an index outside an array, answers E_FAIL without writing.
#include <cstdint>
#include <variant>

#include "platform/types.h"
#include "sdk/KComplex.h"
#include "translat/KVarArray.h"

struct IKNetlistParam;

class KVarData {
public:
    enum Type : std::uint32_t { Integer = 1, Real = 2, Text = 4, Complex = 8 };
    static constexpr std::uint32_t kTypeMask = 0x3FFFFFFFu;
    static constexpr std::uint32_t kArray = 0x40000000u;
    static constexpr std::uint32_t kInvalid = 0x80000000u;

    // Integer 0; with invalid set, the invalid bit too.
    KVarData() = default;
    explicit constexpr KVarData(bool invalid) : m_flags(invalid ? kInvalid | Integer : Integer) {}
    explicit KVarData(const char* text) { SetString(text); }
    KVarData(const KVarData& other) = default;
    KVarData& operator=(const KVarData& other);
    virtual ~KVarData() = default;

    // 1, or the element count of an integer, real or complex array.
    virtual HRESULT GetCount(int* count) const;
    // A scalar ignores index; an array answers element index.
    virtual HRESULT GetInteger(int index, int* value) const;
    virtual HRESULT GetReal(int index, double* value) const;
    // index is not used.
    virtual HRESULT GetString(int index, const char** text) const;
    // A scalar complex answers its one element whatever the index.
    virtual HRESULT GetComplex(int index, KComplex* value) const;

    // Integer 0, every other flag bit cleared.
    void Clear();
    // A text (array bit set) owning a copy of text; null is the empty text.
    void SetString(const char* text);
    // Copies an outside parameter: its type, and its elements when it has two
    // or more (reals and integers; other types get no elements).
    void SetFromNetlistParam(IKNetlistParam* source);

    std::uint32_t GetFlags() const { return m_flags; }
    std::uint32_t GetTypeCode() const { return m_flags & kTypeMask; }
    void SetTypeCode(std::uint32_t type) { m_flags = (m_flags & ~kTypeMask) | (type & kTypeMask); }
    void SetArray(bool array) { m_flags = array ? m_flags | kArray : m_flags & ~kArray; }
    int Count() const;

private:
    bool IsArray() const { return (m_flags & kArray) != 0; }
    // Integers are stored for type 1 and for type 3 (integer and real bits).
    bool HoldsIntegers() const { return GetTypeCode() == Integer || GetTypeCode() == (Integer | Real); }
    const KVarArray* Elements() const { return std::get_if<KVarArray>(&m_value); }

    std::uint32_t m_flags = Integer;
    std::variant<std::int32_t, double, KVarArray> m_value = std::int32_t{0};
};
