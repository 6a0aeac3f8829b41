#pragma once
// The parameter check of the aggregate elements, read from the constraint
// texts their parameter tables carry after a line feed in the description:
// a single bound "RO>0.000000e+000" or a range "-(2.730000e+002)<=TR<=1000",
// a bound written as a number, an integer or a negative number in brackets.
// Bounds are tested in table order, the lower bound of a range before its
// upper one; the first that fails throws std::runtime_error
// "Parameter violates model constraint " followed by the bound's own text
// ("TR>=-(2.730000e+002)", "TR<=1000"), formatted into one static buffer of
// at most 255 characters.
//
// A positive bound b is tested with 0.1 % of tolerance in the accepting
// direction (at least b passes from b - 0.001 b, at most b up to
// b + 0.001 b); a bound of 0 or below and every strict bound are exact. A
// value that is not a number fails every bound.
#include <string_view>

#include "Simulate/KParamDef.h"

class KConstraintChecker {
public:
    // Tests value against every bound of one constraint text. Throws
    // std::logic_error for a text that is no constraint.
    static void Check(std::u16string_view constraint, double value);

    // The constraint text of a table row: its description after the first
    // line feed, empty when it has none.
    static std::u16string_view ConstraintOf(const KParamDef& row);

    // rows[i] against values[i] for i in 0..count-1, in that order; rows
    // without a constraint are passed over.
    static void CheckRows(const KParamDef* rows, const double* values, int count);
};
