#pragma once
// The key of a data-cache entry: a name and a block of bytes that encode a
// model's parameter values and its sweep, little-endian without padding:
//   real 8 bytes; complex 16 (real, imaginary); integer 4 (signed);
//   text: 4-byte character count n, then the 2n bytes of its UTF-16;
//   real array of n >= 1 values: 4-byte n, then 8n bytes (nothing for n <= 0).
// A key whose bytes or counts would not fit the manager's 32-bit sizes is
// refused by every entry operation rather than cut short.
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "Simulate/CCachedData.h"
#include "sdk/KComplex.h"

class KCacheKey : public CCachedData {
public:
    explicit KCacheKey(const char* keyText);

    void AppendReal(double value);
    void AppendComplex(const KComplex& value);
    void AppendInt(int value);
    // A null text counts as empty.
    void AppendText(const char16_t* text);
    void AppendRealArray(const double* values, int count);

    // 0 with the entry open, else -1.
    int OpenEntry();
    // 1 with a new entry open for writing, else -1.
    int CreateEntry();
    // The manager's answer, -1 without a manager or for a refused key.
    int RemoveEntry();

    const std::string& Text() const { return m_text; }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    // False once an append could not be encoded.
    bool IsValid() const { return m_valid; }

private:
    void AppendLittleEndian(std::uint64_t value, int byteCount);
    // True when byteCount more bytes keep the key within 32-bit sizes.
    bool Reserve(std::uint64_t byteCount);

    std::string m_text;
    std::vector<std::uint8_t> m_bytes;
    bool m_valid = true;
};

// The entry name of a model class's cache: "<class name> VERSION<version> ",
// the class name demangled (this compiler's type names carry no leading
// keyword such as "class").
std::string CacheKeyName(const std::type_info& modelClass, int version);
