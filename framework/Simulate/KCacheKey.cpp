/*
 * Builds a cache key as a byte string of little-endian fields, appended in call order. It opens,
 * creates or removes the entry named by the key text together with those bytes. A key that would
 * exceed the int32 maximum, or that is given a null array, becomes invalid. From then on every
 * append is dropped and every entry call answers -1. CacheKeyName forms the key text from the
 * demangled class name and a version.
 */
#include "Simulate/KCacheKey.h"

#include <cxxabi.h>

#include <bit>
#include <cstdlib>
#include <limits>
#include <memory>

namespace {
constexpr std::uint64_t kMaxKeyBytes = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
}  // namespace

KCacheKey::KCacheKey(const char* keyText) : m_text(keyText ? keyText : "") {}

bool KCacheKey::Reserve(std::uint64_t byteCount) {
    if (m_valid && m_bytes.size() + byteCount > kMaxKeyBytes) m_valid = false;
    return m_valid;
}

void KCacheKey::AppendLittleEndian(std::uint64_t value, int byteCount) {
    // Lowest byte first, so 0x0102 with byteCount 2 appends 02 then 01.
    for (int i = 0; i < byteCount; ++i) m_bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void KCacheKey::AppendReal(double value) {
    if (Reserve(8)) AppendLittleEndian(std::bit_cast<std::uint64_t>(value), 8);
}

void KCacheKey::AppendComplex(const KComplex& value) {
    if (!Reserve(16)) return;
    AppendLittleEndian(std::bit_cast<std::uint64_t>(value.re), 8);
    AppendLittleEndian(std::bit_cast<std::uint64_t>(value.im), 8);
}

void KCacheKey::AppendInt(int value) {
    if (Reserve(4)) AppendLittleEndian(static_cast<std::uint32_t>(value), 4);
}

void KCacheKey::AppendText(const char16_t* text) {
    const std::size_t length = text ? std::char_traits<char16_t>::length(text) : 0;
    // A 4-byte length prefix, then 2 bytes per UTF-16 unit, so "ab" takes 8 bytes.
    if (!Reserve(4 + 2 * static_cast<std::uint64_t>(length))) return;
    AppendLittleEndian(static_cast<std::uint32_t>(length), 4);
    for (std::size_t i = 0; i < length; ++i) AppendLittleEndian(text[i], 2);
}

void KCacheKey::AppendRealArray(const double* values, int count) {
    // A non-positive count appends nothing, not even a length.
    if (count <= 0) return;
    if (!values) {
        m_valid = false;
        return;
    }
    if (!Reserve(4 + 8 * static_cast<std::uint64_t>(count))) return;
    AppendLittleEndian(static_cast<std::uint32_t>(count), 4);
    for (int i = 0; i < count; ++i) AppendLittleEndian(std::bit_cast<std::uint64_t>(values[i]), 8);
}

int KCacheKey::OpenEntry() {
    if (!m_valid) return -1;
    return Open(m_text.c_str(), m_bytes.data(), static_cast<int>(m_bytes.size())) == 0 ? 0 : -1;
}

int KCacheKey::CreateEntry() {
    if (!m_valid) return -1;
    // Success is 1 here, unlike OpenEntry's 0; InitSweep tests for exactly these values.
    return Create(m_text.c_str(), m_bytes.data(), static_cast<int>(m_bytes.size())) == 0 ? 1 : -1;
}

int KCacheKey::RemoveEntry() {
    if (!m_valid) return -1;
    return Remove(m_text.c_str(), m_bytes.data(), static_cast<int>(m_bytes.size()));
}

std::string CacheKeyName(const std::type_info& modelClass, int version) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(modelClass.name(), nullptr, nullptr, &status), &std::free);
    const std::string className = status == 0 && demangled ? demangled.get() : modelClass.name();
    // For example, class KFoo with version 3 gives "KFoo VERSION3 ", trailing space included. If
    // demangling fails, the raw type name is used.
    return className + " VERSION" + std::to_string(version) + " ";
}
