#pragma once
// The expressions of parameter defaults in the simulator's syntax:
//   1.000000e+000   -(2.731500e+002)   _TEMP   (((type == 1)) ? 5e-3 : 0.5)
// numbers, names, parentheses, unary + and -, * / + -, the comparisons
// == != < <= > >= (1 or 0), && and ||, and cond ? a : b.
#include <functional>
#include <stdexcept>
#include <string_view>

namespace zar::host {

struct ExpressionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// lookup gives the value of a name (and throws for a name it does not know).
// Throws ExpressionError for text that is not an expression.
double EvaluateExpression(std::string_view text, const std::function<double(std::string_view name)>& lookup);

}  // namespace zar::host
