#pragma once
// A formatted text that starts in an inline array of N characters and moves
// to the C heap when it outgrows it. The text is always terminated; when
// formatting fails (a format that cannot be used, memory exhausted) the
// buffer is left empty, earlier text included. See BoundedFormat.h for the
// conversions, %S among them.
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "utility/BoundedFormat.h"

template <class C, int N>
class KPrintfBuffer {
    static_assert(N > 0, "the inline array holds at least the terminator");

public:
    KPrintfBuffer() { m_inline[0] = C(0); }
    explicit KPrintfBuffer(const C* format, ...) : KPrintfBuffer() {
        va_list args;
        va_start(args, format);
        FormatV(format, args);
        va_end(args);
    }
    ~KPrintfBuffer() { Reset(); }
    KPrintfBuffer(const KPrintfBuffer&) = delete;
    KPrintfBuffer& operator=(const KPrintfBuffer&) = delete;

    // Back to the empty inline text.
    void Reset() {
        if (m_text != m_inline) std::free(m_text);
        m_text = m_inline;
        m_inline[0] = C(0);
        m_capacity = N;
        m_length = 0;
    }

    // Appends the formatted text behind the current one. When it does not
    // fit, the capacity doubles until it exceeds the whole text; at most four
    // attempts are made.
    void AppendFormatV(const C* format, va_list args) {
        for (int attempt = 0; attempt < 4; ++attempt) {
            va_list copy;
            va_copy(copy, args);
            const int written = BoundedVPrintf(m_text + m_length, m_capacity - m_length, format, copy);
            va_end(copy);
            if (written >= 0) {
                m_text[m_capacity - 1] = C(0);
                m_length += written;
                return;
            }
            va_copy(copy, args);
            const int needed = FormattedLength(format, copy);
            va_end(copy);
            if (needed < 0) break;  // no capacity makes an unusable format fit
            std::int64_t capacity = 2 * static_cast<std::int64_t>(m_capacity);
            while (capacity <= static_cast<std::int64_t>(needed) + m_length + 1) capacity *= 2;
            if (capacity > INT32_MAX) break;
            C* storage = Grow(static_cast<std::int32_t>(capacity));
            if (!storage) break;
            m_text = storage;
            m_capacity = static_cast<std::int32_t>(capacity);
        }
        Reset();
    }

    void FormatV(const C* format, va_list args) {
        Reset();
        AppendFormatV(format, args);
    }

    void Format(const C* format, ...) {
        va_list args;
        va_start(args, format);
        FormatV(format, args);
        va_end(args);
    }

    const C* Text() const { return m_text; }
    // Characters of the text, terminator excluded.
    int Length() const { return m_length; }
    // Characters available at Text(), terminator included.
    int Capacity() const { return m_capacity; }

private:
    // Storage of newCapacity characters holding the current text, or null
    // (the current storage then stays as it is). The caller adopts it.
    C* Grow(std::int32_t newCapacity) {
        if (newCapacity <= m_length) return nullptr;
        const std::size_t bytes = sizeof(C) * static_cast<std::size_t>(newCapacity);
        if (m_text != m_inline) return static_cast<C*>(std::realloc(m_text, bytes));
        C* storage = static_cast<C*>(std::malloc(bytes));
        if (storage && m_length > 0) std::memcpy(storage, m_inline, sizeof(C) * (m_length + 1));
        return storage;
    }

    C* m_text = m_inline;
    C m_inline[N];
    std::int32_t m_capacity = N;
    std::int32_t m_length = 0;
};
