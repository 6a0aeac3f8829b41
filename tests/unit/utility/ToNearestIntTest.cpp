/*
 * Checks that ToNearestInt rounds a pointed-to double to int with halves going away from zero and
 * NaN mapped to INT_MIN, and that it throws TBaseException with a fixed message when the rounded
 * value leaves int range or the pointer is null.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "Simulate/TBaseException.h"
#include "utility/ToNearestInt.h"

namespace {

TEST(ToNearestIntTest, RoundsHalvesAwayFromZeroAndClampsAtTheEdges) {
    const struct {
        double x;
        int expected;
    } cases[] = {
        {2.5, 3},
        {-2.5, -3},
        {2.4999, 2},
        {-0.4, 0},
        {0.0, 0},
        {2147483647.4, INT_MAX},
        {2147483647.0, INT_MAX},
        {-2147483648.4, INT_MIN},
        {-2147483647.6, INT_MIN},
        {std::numeric_limits<double>::quiet_NaN(), INT_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(ToNearestInt(&c.x), c.expected);
    }
}

TEST(ToNearestIntTest, ResultsOutsideTheIntRangeThrow) {
    // 2147483647.5 rounds away from zero to 2147483648, one past INT_MAX, so it must throw, while
    // 2147483647.4 in the table above does not.
    for (const double x : {2147483647.5, -2147483648.5, 1e300, -HUGE_VAL, HUGE_VAL}) {
        SCOPED_TRACE(x);
        try {
            ToNearestInt(&x);
            ADD_FAILURE() << "no exception";
        } catch (const TBaseException& error) {
            EXPECT_STREQ(error.what(), "Large double float can't be rounded to integer");
        }
    }
    EXPECT_THROW(ToNearestInt(nullptr), TBaseException);
}

}  // namespace
