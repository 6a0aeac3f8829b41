/*
 * Evaluates an expression text to a double in a single recursive-descent pass, resolving names
 * through the caller's lookup. Each level calls the next tighter one: ?: first, then ||, &&, one
 * comparison, + and -, * and /, unary sign, and finally parenthesised terms, names and numbers.
 * Logical results are 1.0 or 0.0, and any nonzero value counts as true. Errors throw
 * ExpressionError with a position counted from 1.
 */
#include "simulator/ExpressionEvaluator.h"

#include <cctype>
#include <charconv>
#include <string>

namespace zar::host {
namespace {

// Recursive descent over the text, evaluating as it goes.
class Evaluator {
public:
    Evaluator(std::string_view text, const std::function<double(std::string_view)>& lookup)
        : m_text(text), m_lookup(lookup) {}

    double Run() {
        const double value = Conditional();
        SkipSpace();
        // Text after a complete expression is an error. For '1 2', parsing stops after 1, spaces
        // are skipped, and the failure is reported at position 3.
        if (m_pos != m_text.size()) Fail("unexpected text");
        return value;
    }

private:
    [[noreturn]] void Fail(const char* what) const {
        throw ExpressionError(std::string(what) + " at position " + std::to_string(m_pos + 1) + " of '" +
                              std::string(m_text) + "'");
    }
    void SkipSpace() {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos]))) ++m_pos;
    }
    bool Accept(std::string_view token) {
        SkipSpace();
        // This is a plain prefix match, so '<' also matches the start of '<='. That is why
        // Comparison tries the two-character operators first.
        if (m_text.substr(m_pos, token.size()) != token) return false;
        m_pos += token.size();
        return true;
    }
    void Expect(std::string_view token) {
        if (Accept(token)) return;
        std::string message = "'";
        message += token;
        message += "' expected";
        Fail(message.c_str());
    }

    double Conditional() {
        const double condition = Or();
        if (!Accept("?")) return condition;
        // Right-associative: a ? b : c ? d : e groups as a ? b : (c ? d : e). Both branches are
        // evaluated, so lookups in the branch not taken still run and can throw.
        const double whenTrue = Conditional();
        Expect(":");
        const double whenFalse = Conditional();
        return condition != 0.0 ? whenTrue : whenFalse;
    }
    double Or() {
        double value = And();
        // The right side is always evaluated, with no short-circuit, so its lookups run and its
        // errors throw even when the left side already decides the result.
        while (Accept("||")) {
            const double right = And();
            value = (value != 0.0 || right != 0.0) ? 1.0 : 0.0;
        }
        return value;
    }
    double And() {
        double value = Comparison();
        while (Accept("&&")) {
            const double right = Comparison();
            value = (value != 0.0 && right != 0.0) ? 1.0 : 0.0;
        }
        return value;
    }
    // At most one comparison is taken: in '1 < 2 < 3' the trailing '< 3' stays unparsed and Run
    // fails.
    double Comparison() {
        const double left = Sum();
        if (Accept("==")) return left == Sum() ? 1.0 : 0.0;
        if (Accept("!=")) return left != Sum() ? 1.0 : 0.0;
        if (Accept("<=")) return left <= Sum() ? 1.0 : 0.0;
        if (Accept(">=")) return left >= Sum() ? 1.0 : 0.0;
        if (Accept("<")) return left < Sum() ? 1.0 : 0.0;
        if (Accept(">")) return left > Sum() ? 1.0 : 0.0;
        return left;
    }
    double Sum() {
        double value = Product();
        for (;;) {
            if (Accept("+"))
                value += Product();
            else if (Accept("-"))
                value -= Product();
            else
                return value;
        }
    }
    double Product() {
        double value = Unary();
        for (;;) {
            if (Accept("*"))
                value *= Unary();
            else if (Accept("/"))
                value /= Unary();
            else
                return value;
        }
    }
    double Unary() {
        // The sign is taken before the number is read, so from_chars never sees a leading '-';
        // '--2' evaluates to 2.
        if (Accept("-")) return -Unary();
        if (Accept("+")) return Unary();
        return Primary();
    }
    double Primary() {
        SkipSpace();
        if (Accept("(")) {
            const double value = Conditional();
            Expect(")");
            return value;
        }
        const auto isNameCharacter = [this](bool first) {
            if (m_pos >= m_text.size()) return false;
            const auto c = static_cast<unsigned char>(m_text[m_pos]);
            // A name starts with a letter or underscore and continues with letters, digits or
            // underscores; isalpha and isalnum follow the current C locale. Because names are
            // tried before numbers, 'inf' and 'nan' go to the lookup.
            return c == '_' || (first ? std::isalpha(c) : std::isalnum(c));
        };
        if (isNameCharacter(true)) {
            const std::size_t start = m_pos;
            while (isNameCharacter(false)) ++m_pos;
            return m_lookup(m_text.substr(start, m_pos - start));
        }
        double value = 0.0;
        const char* begin = m_text.data() + m_pos;
        // The general format reads forms such as 2.5 and 1e-3 but no unit suffix: for '2k' it
        // reads 2 and leaves 'k' for Run to reject.
        const auto [end, error] = std::from_chars(begin, m_text.data() + m_text.size(), value);
        if (error != std::errc() || end == begin) Fail("number, name or '(' expected");
        m_pos += static_cast<std::size_t>(end - begin);
        return value;
    }

    std::string_view m_text;
    // Held by reference, so the Evaluator must not outlive the function object passed in;
    // EvaluateExpression ensures this by using a temporary.
    const std::function<double(std::string_view)>& m_lookup;
    std::size_t m_pos = 0;
};

}  // namespace

double EvaluateExpression(std::string_view text, const std::function<double(std::string_view name)>& lookup) {
    return Evaluator(text, lookup).Run();
}

}  // namespace zar::host
