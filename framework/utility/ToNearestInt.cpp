/*
 * Rounds by adding or subtracting 0.5 and truncating toward zero: 2.5 gives 3.0 and so 3, -2.5
 * gives -3.0 and so -3. The range checks test the shifted value before the cast.
 */
#include "utility/ToNearestInt.h"

#include <climits>
#include <cmath>

#include "Simulate/TBaseException.h"

int ToNearestInt(const double* x) {
    if (!x) throw TBaseException("Null double can't be rounded to integer");
    // Converting NaN to int is undefined; the answer for it is fixed here.
    if (std::isnan(*x)) return INT_MIN;
    const double y = *x >= 0 ? *x + 0.5 : *x - 0.5;
    if (y > 2147483647.0) {
        // For example 2147483647.3 shifts to 2147483647.8, which truncates to INT_MAX.
        if (y < 2147483648.0) return INT_MAX;
        throw TBaseException("Large double float can't be rounded to integer");
    }
    if (y < -2147483648.0) {
        if (y > -2147483649.0) return INT_MIN;
        throw TBaseException("Large double float can't be rounded to integer");
    }
    return static_cast<int>(y);
}
