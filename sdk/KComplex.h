#pragma once

// A complex number as the simulator's interfaces carry it: two doubles.
struct KComplex {
    double re = 0.0;
    double im = 0.0;

    friend constexpr bool operator==(const KComplex&, const KComplex&) = default;
};
