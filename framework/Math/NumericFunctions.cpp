/*
 * Floating-point helpers: tolerant comparisons, rounding, decibel and angle conversions, phase
 * unwrapping and complex conversions. Comparisons share a near-zero bound of 1e-30 and a default
 * tolerance of 1e-10. DBL_MAX marks an unset real and INT_MAX an unset integer. No state is kept
 * beyond the underflow limit computed at load.
 */
#include "Math/NumericFunctions.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Math/ComplexMath.h"

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kNearZero = 1e-30;
constexpr double kDefaultTolerance = 1e-10;
constexpr int kSignificantDigits = 4;
constexpr double kRealRatio = 1e10;
constexpr double kSmallestNormal = 2.2250738585072014e-308;
// log of the smallest normal double, computed once when the library loads.
const double g_underflowLimit = std::log(kSmallestNormal);
}  // namespace

bool ApproxEqual(double a, double b, double tol) {
    // Equal values, or two both below the smallest normal, match at once; otherwise mantissas are
    // compared, so the tolerance is relative to a power of two.
    if (a == b || (std::fabs(a) < kSmallestNormal && std::fabs(b) < kSmallestNormal)) return true;
    int ea = 0, eb = 0;
    double ma = std::frexp(a, &ea);
    double mb = std::frexp(b, &eb);
    // Exponents more than one apart never match; one apart, the larger's mantissa is doubled. For
    // 1.0 and 0.9999999999, frexp gives 0.5 (exponent 1) and about 0.99999999995 (exponent 0);
    // doubling 0.5 leaves a difference of 5e-11, inside 1e-10.
    if (std::abs(ea - eb) > 1) return false;
    if (ea == eb + 1) ma *= 2;
    if (eb == ea + 1) mb *= 2;
    const double t = tol <= 0 ? kDefaultTolerance : tol;
    const double d = ma - mb;
    return -t < d && d < t;
}

bool RelativeEqual(double a, double b, double tol) {
    if (a == b) return true;
    // Relative to a; when a is zero, the absolute size of b.
    const double d = a == 0 ? std::fabs(b) : std::fabs(a - b) / std::fabs(a);
    return d < tol;
}

bool IsNearZero(double x) { return -kNearZero < x && x < kNearZero; }
bool IsImagNearZero(const KComplex& z) { return IsNearZero(z.im); }
bool IsComplexNearZero(const KComplex& z) { return ComplexAbs(z) < kNearZero; }
bool ComplexNearEqual(const KComplex& a, const KComplex& b) { return ComplexNorm(a - b) < kNearZero * kNearZero; }
bool IsEssentiallyReal(const KComplex& z) { return z.im == 0 || std::fabs(z.re / z.im) > kRealRatio; }

double RoundSignificant(double x, bool zeroSmall) {
    if (zeroSmall && IsNearZero(x)) return 0.0;
    char text[64];
    // %g with four significant digits turns 3.14159 into 3.142, which atof reads back.
    std::snprintf(text, sizeof text, "%.*g", kSignificantDigits, x);
    return std::atof(text);
}

int RoundToInt(double x) {
    // NaN has no int; it answers INT_MIN, as ToNearestInt does.
    if (std::isnan(x)) return INT_MIN;
    // Halves round away from zero, 2.5 to 3 and -2.5 to -3; values beyond the int range clamp.
    if (x >= 0) {
        if (x + 0.5 >= 2147483647.0) return INT_MAX;
        return static_cast<int>(x + 0.5);
    }
    if (x - 0.5 <= -2147483648.0) return INT_MIN;
    return static_cast<int>(x - 0.5);
}

bool IsWholeNumber(double x) {
    if (x >= 2147483647.0 || x <= -2147483648.0) return false;
    return IsNearZero(x - RoundToInt(x));
}

double FloorTolerant(double x) {
    const double c = std::ceil(x);
    // Zero selects the default tolerance, so 2.9999999999 counts as whole and answers 3, not 2.
    return ApproxEqual(c, x, 0) ? c : std::floor(x);
}

double CeilTolerant(double x) {
    const double f = std::floor(x);
    return ApproxEqual(f, x, 0) ? f : std::ceil(x);
}

// Below the log of the smallest normal the answer is exactly zero.
double SafeExp(double x) { return x < g_underflowLimit ? 0.0 : std::exp(x); }
double PowerToDb(double x) { return x <= 0 ? -3070.0 : 10 * std::log10(x); }
double AmplitudeToDb(double x) { return x <= 0 ? -6140.0 : 20 * std::log10(x); }

namespace {
double FromDb(double y) {
    // Cut off before pow would underflow or overflow; DbToPower(30) reaches pow(10, 3) = 1000.
    if (y <= -307) return 0.0;
    if (y >= 308) return DBL_MAX;
    return std::pow(10.0, y);
}
}  // namespace

double DbToPower(double x) { return FromDb(x / 10); }
double DbToAmplitude(double x) { return FromDb(x / 20); }

double WrapToRange(double x, double h) {
    // Maps x into [-h, h) modulo 2h: with h = π, x = 4 has fmod 4, which is at least h, so it
    // answers 4 - 2π ≈ -2.283.
    if (x >= 0) {
        if (x < h) return x;
        const double r = std::fmod(x, 2 * h);
        return r >= h ? r - 2 * h : r;
    }
    if (-h < x) return x;
    const double r = std::fmod(x, 2 * h);
    return r < -h ? r + 2 * h : r;
}

double WrapAngle(double x) { return WrapToRange(x, kPi); }
bool IsMultipleOfTwoPi(double x) { return std::fabs(WrapAngle(x)) < kDefaultTolerance; }

bool AnglesEqual(double p, double q) {
    const auto reduce = [](double x) {
        const double r = std::fmod(x, kTwoPi);
        return r < 0 ? r + kTwoPi : r;
    };
    const double d = std::fabs(reduce(p) - reduce(q));
    // Both are reduced to [0, 2π); a difference within tolerance of a full turn also matches, as
    // for angles just either side of 0.
    return d < kDefaultTolerance || d > 6.283185307079586;
}

void UnwrapPhase(double* values, int count, double h, int reference) {
    if (count <= 0 || !values) return;
    // The reference is clamped into 0..count-1; its value is left as it is and anchors both walks.
    int k = reference > count - 1 ? count - 1 : reference;
    if (k < 0) k = 0;
    h = std::fabs(h);
    const double period = 2 * h;
    // Unset and non-finite values are no phases: they stay as they are and
    // the walk joins their neighbours across them.
    const auto skipped = [](double v) { return v == DBL_MAX || !std::isfinite(v); };
    const double start = skipped(values[k]) ? 0.0 : values[k];
    // Steps are measured between raw values, so the unwrapped sums never feed back. For h = π and
    // {0, 3, -3} from reference 0, the step -6 reduces to about 0.283, giving {0, 3, 3.283}.
    const auto walk = [&](int from, int to, int step) {
        double previousRaw = start;
        double running = start;
        for (int i = from; i != to; i += step) {
            if (skipped(values[i])) continue;
            double d = values[i] - previousRaw;
            // Whole periods off at once. The remainder is exact, as is
            // taking off one period at a time for differences of up to two
            // periods, so both agree there; a half-period tie keeps the side
            // the stepwise reduction ends on.
            if (d < -h || d > h) {
                const bool below = d < -h;
                d = std::remainder(d, period);
                if (below && d == h) d = -h;
                if (!below && d == -h) d = h;
            }
            previousRaw = values[i];
            running += d;
            values[i] = running;
        }
    };
    walk(k - 1, -1, -1);
    walk(k + 1, count, 1);
}

void UnwrapPhaseRadians(double* values, int count, int reference) { UnwrapPhase(values, count, kPi, reference); }

bool SnapToAxis(KComplex& z) {
    // Values already on an axis answer false unchanged; an argument within about 1e-10 of an axis
    // zeroes the other part.
    if (z.re == 0 || z.im == 0) return false;
    const double theta = std::fabs(ComplexArg(z));
    if (theta <= kDefaultTolerance || theta >= 3.141592653489793) {
        z.im = 0;
        return true;
    }
    if (1.5707963266948965 <= theta && theta <= 1.5707963268948966) {
        z.re = 0;
        return true;
    }
    return false;
}

void ToPolarForm(KComplex& z, double angleUnit, bool logarithm, bool power) {
    // g is a half turn in the output unit: 180 when angleUnit is below 1, else π; angleUnit π/180
    // turns π/2 into 90.
    const double g = angleUnit < 1 ? 180.0 : kPi;
    double magnitude = 0;
    double angle = 0;
    if (z.re == 0) {
        magnitude = std::fabs(z.im);
        angle = z.im < 0 ? -g / 2 : g / 2;
    } else {
        magnitude = std::hypot(z.re, z.im);
        angle = std::atan2(z.im, z.re) / angleUnit;
        if (angle < -g) angle += 2 * g;
        if (angle > g) angle -= 2 * g;
    }
    // Zero is floored at 1e-100, giving -2000 in amplitude or -1000 in power form.
    if (logarithm) magnitude = (power ? 10 : 20) * std::log10(std::fmax(magnitude, 1e-100));
    z = {magnitude, angle};
}

void ReflectionToImpedance(KComplex& gamma, double z0) {
    const double a = gamma.re, b = gamma.im;
    const double d = Square(1 - a) + b * b;
    // Computes z0(1 + Γ)/(1 - Γ) expanded over d = |1 - Γ|²; Γ near 1 answers 1e100.
    gamma = d < 1e-100 ? KComplex{1e100, 0.0} : z0 * KComplex{(1 - a * a - b * b) / d, 2 * b / d};
}

void ReflectionToAdmittance(KComplex& gamma, double y0) {
    const double a = gamma.re, b = gamma.im;
    const double d = Square(1 + a) + b * b;
    gamma = d < 1e-100 ? KComplex{1e100, 0.0} : y0 * KComplex{(1 - a * a - b * b) / d, -2 * b / d};
}

bool IsUnsetReal(double x) { return x == DBL_MAX; }
bool IsUnsetInt(int n) { return n == INT_MAX; }
int LargerInt(int a, int b) { return a > b ? a : b; }
int SmallerInt(int a, int b) { return a < b ? a : b; }
