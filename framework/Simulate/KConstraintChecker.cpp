/*
 * Parses and tests the constraint texts of parameter tables. Check picks the single-bound or the
 * range form from the first character. ReadRelation and ReadBound split the text into relations
 * and numbers, and Passes applies each bound with its tolerance. Violated formats a failure into
 * the shared g_message buffer. CheckRows drives Check row by row through ConstraintOf.
 */
#include "Simulate/KConstraintChecker.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

enum class Relation { AtLeast, Greater, AtMost, Less };

struct Bound {
    Relation relation;
    double value;
};

bool IsNameChar(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_';
}

std::string Narrow(std::u16string_view text) {
    std::string narrow;
    for (char16_t c : text) {
        // Each character is kept as a single byte, so only ASCII can be narrowed.
        if (c > 0x7F) throw std::logic_error("A constraint text holds a character that is not ASCII");
        narrow += static_cast<char>(c);
    }
    return narrow;
}

[[noreturn]] void Unreadable(std::u16string_view constraint) {
    throw std::logic_error("Unreadable constraint text \"" + Narrow(constraint) + "\"");
}

// The relation at the start of text ("<=", "<", ">=" or ">"), its length in
// length; none when text starts otherwise.
bool ReadRelation(std::u16string_view text, Relation& relation, std::size_t& length) {
    if (text.empty() || (text[0] != u'<' && text[0] != u'>')) return false;
    // For example, ">=5" gives AtLeast with length 2, and ">5" gives Greater with length 1.
    const bool orEqual = text.size() > 1 && text[1] == u'=';
    length = orEqual ? 2 : 1;
    if (text[0] == u'>')
        relation = orEqual ? Relation::AtLeast : Relation::Greater;
    else
        relation = orEqual ? Relation::AtMost : Relation::Less;
    return true;
}

// A bound as written: a number, or a negative one as "-(number)".
double ReadBound(std::u16string_view text, std::u16string_view constraint) {
    bool negative = false;
    // A size above 3 leaves at least one character between "-(" and ")". For example, "-(2.73e2)"
    // becomes "2.73e2" with negative set.
    if (text.size() > 3 && text.substr(0, 2) == u"-(" && text.back() == u')') {
        negative = true;
        text = text.substr(2, text.size() - 3);
    }
    char number[64];
    // The copy needs room for its terminator in the 64-byte buffer, so empty texts and texts of 64
    // characters or more are unreadable.
    if (text.empty() || text.size() >= sizeof number) Unreadable(constraint);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool numberChar = (c >= u'0' && c <= u'9') || c == u'.' || c == u'e' || c == u'E' || c == u'+' ||
                                c == u'-';
        if (!numberChar) Unreadable(constraint);
        number[i] = static_cast<char>(c);
    }
    number[text.size()] = '\0';
    char* end = nullptr;
    const double value = std::strtod(number, &end);
    // strtod must consume the whole copy, so texts such as "1.2.3" or "1e", where it stops early,
    // are refused.
    if (end != number + text.size()) Unreadable(constraint);
    return negative ? -value : value;
}

bool Passes(const Bound& bound, double value) {
    const double b = bound.value;
    switch (bound.relation) {
        case Relation::AtLeast:
            // For example, with b = 100, AtLeast accepts 99.9 and above, and AtMost accepts up to
            // 100.1. With b = 0 or below the comparison is exact.
            return b > 0 ? value >= b - 0.001 * b : value >= b;
        case Relation::AtMost:
            return b > 0 ? value <= b + 0.001 * b : value <= b;
        case Relation::Greater:
            return value > b;
        case Relation::Less:
            return value < b;
    }
    // Reached only for a relation value outside the enumeration.
    return false;
}

// The buffer the messages of every check are formatted into.
char g_message[256];

[[noreturn]] void Violated(const std::string& bound) {
    // The text is cut at 255 characters, and std::runtime_error keeps its own copy, so the next
    // check can reuse the buffer.
    std::snprintf(g_message, sizeof g_message, "Parameter violates model constraint %s", bound.c_str());
    throw std::runtime_error(g_message);
}

// The part of text before the first relation.
std::u16string_view BeforeRelation(std::u16string_view text) {
    return text.substr(0, text.find_first_of(u"<>"));
}

}  // namespace

void KConstraintChecker::Check(std::u16string_view constraint, double value) {
    if (constraint.empty()) Unreadable(constraint);
    Relation relation;
    std::size_t length = 0;
    // A text starting with a letter or an underscore is the single-bound form. One starting with a
    // digit, a '-' or anything else is read as a range.
    if (IsNameChar(constraint[0]) && !(constraint[0] >= u'0' && constraint[0] <= u'9')) {
        // "NAME op BOUND": the bound's text is the constraint itself.
        const std::u16string_view name = BeforeRelation(constraint);
        // For example, "RO>0.000000e+000" gives name "RO", relation Greater of length 1, and bound
        // 0. A text with no relation leaves nothing after the name, so it is unreadable.
        if (!ReadRelation(constraint.substr(name.size()), relation, length)) Unreadable(constraint);
        const double bound = ReadBound(constraint.substr(name.size() + length), constraint);
        // The message quotes the whole constraint text.
        if (!Passes({relation, bound}, value)) Violated(Narrow(constraint));
        return;
    }
    // "LOW op NAME op HIGH", both relations "<" or "<=".
    const std::u16string_view low = BeforeRelation(constraint);
    Relation lowRelation;
    std::size_t lowLength = 0;
    if (!ReadRelation(constraint.substr(low.size()), lowRelation, lowLength) ||
        (lowRelation != Relation::AtMost && lowRelation != Relation::Less))
        Unreadable(constraint);
    const std::u16string_view rest = constraint.substr(low.size() + lowLength);
    const std::u16string_view name = BeforeRelation(rest);
    if (name.empty() || !ReadRelation(rest.substr(name.size()), relation, length) ||
        (relation != Relation::AtMost && relation != Relation::Less))
        Unreadable(constraint);
    const std::u16string_view high = rest.substr(name.size() + length);
    const bool strictLow = lowRelation == Relation::Less;
    // The left relation is written from the bound's side, so "LOW<=NAME" is tested as NAME>=LOW
    // and "LOW<NAME" as NAME>LOW.
    const Bound lower{strictLow ? Relation::Greater : Relation::AtLeast, ReadBound(low, constraint)};
    const Bound upper{relation, ReadBound(high, constraint)};
    // The lower bound's message is rebuilt name first, while the upper one quotes the text after
    // the first relation as written.
    if (!Passes(lower, value)) Violated(Narrow(name) + (strictLow ? ">" : ">=") + Narrow(low));
    if (!Passes(upper, value)) Violated(Narrow(rest));
}

std::u16string_view KConstraintChecker::ConstraintOf(const KParamDef& row) {
    const std::u16string_view description = row.Description() ? row.Description() : u"";
    const std::size_t lineFeed = description.find(u'\n');
    // A null description reads as empty. The constraint is everything after the first line feed,
    // later line feeds included.
    return lineFeed == std::u16string_view::npos ? std::u16string_view() : description.substr(lineFeed + 1);
}

void KConstraintChecker::CheckRows(const KParamDef* rows, const double* values, int count) {
    for (int i = 0; i < count; ++i) {
        const std::u16string_view constraint = ConstraintOf(rows[i]);
        if (!constraint.empty()) Check(constraint, values[i]);
    }
}
