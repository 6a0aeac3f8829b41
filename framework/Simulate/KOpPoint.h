#pragma once
// One operating-point entry of an element type. A reference entry names an
// element ("prefix^element" or a bare element name) whose operating points are
// merged into the run-time list of the record.
#include <cstdint>

class KOpPoint {
public:
    static constexpr int Reference = 0x8;
    static constexpr int Merged = 0x10;
    static constexpr int OwnsName = 0x20;

    constexpr KOpPoint() = default;
    // Copies name to the heap when flags contain OwnsName.
    KOpPoint(const char16_t* name, int value, int flags);
    // Static list entries: constant-initialised, pointing at static text.
    static constexpr KOpPoint Static(const char16_t* name, int flags = Reference, int value = 0) {
        return KOpPoint(StaticText{}, name, value, flags & ~OwnsName);
    }
    KOpPoint(const KOpPoint& other);
    KOpPoint& operator=(const KOpPoint& other);
    constexpr ~KOpPoint() {
        if (m_flags & OwnsName) FreeName();
    }

    // Replaces the name with an owned copy of text.
    void SetName(const char16_t* text);

    const char16_t* Name() const { return m_name; }
    int Value() const { return m_value; }
    int Flags() const { return m_flags; }

private:
    struct StaticText {};
    constexpr KOpPoint(StaticText, const char16_t* name, int value, int flags)
        : m_name(name), m_value(value), m_flags(flags) {}
    void FreeName();
    static char16_t* CopyName(const char16_t* text);

    const char16_t* m_name = nullptr;
    std::int32_t m_value = 0;
    std::int32_t m_flags = 0;
};
