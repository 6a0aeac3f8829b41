/*
 * Manages the name of an operating-point entry. The name either points at text the entry does not
 * own or, when OwnsName is set, at a heap copy the entry frees. The constructor, the copy
 * operations and SetName make a copy whenever the entry is to own its name, so no two entries
 * share an owned buffer.
 */
#include "Simulate/KOpPoint.h"

#include <algorithm>
#include <string>

char16_t* KOpPoint::CopyName(const char16_t* text) {
    // A null text yields an owned empty string.
    const std::size_t n = text ? std::char_traits<char16_t>::length(text) : 0;
    auto* copy = new char16_t[n + 1];
    std::copy_n(text ? text : u"", n, copy);
    copy[n] = u'\0';
    return copy;
}

void KOpPoint::FreeName() {
    delete[] m_name;
    m_name = nullptr;
}

KOpPoint::KOpPoint(const char16_t* name, int value, int flags)
    : m_name((flags & OwnsName) ? CopyName(name) : name), m_value(value), m_flags(flags) {}

KOpPoint::KOpPoint(const KOpPoint& other)
    : m_name((other.m_flags & OwnsName) ? CopyName(other.m_name) : other.m_name),
      m_value(other.m_value),
      m_flags(other.m_flags) {}

KOpPoint& KOpPoint::operator=(const KOpPoint& other) {
    if (this == &other) return *this;
    // The new name is copied before the old one is freed, so a failed allocation leaves this entry
    // unchanged.
    const char16_t* name = (other.m_flags & OwnsName) ? CopyName(other.m_name) : other.m_name;
    if (m_flags & OwnsName) FreeName();
    m_name = name;
    m_value = other.m_value;
    m_flags = other.m_flags;
    return *this;
}

void KOpPoint::SetName(const char16_t* text) {
    char16_t* copy = CopyName(text);
    if (m_flags & OwnsName) FreeName();
    m_name = copy;
    // After SetName the entry always owns its name, even if the previous name was borrowed.
    m_flags |= OwnsName;
}
