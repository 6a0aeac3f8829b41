/*
 * Implements KComplex arithmetic and elementary functions. Most functions are built from
 * ComplexAbs and ComplexArg, then pass through PolarToComplex, ComplexExp or the -i log helper, so
 * ComplexArg's atan2 range fixes the branch of log, pow, sqrt and the inverse functions. Purely
 * real or purely imaginary inputs take separate branches that give exact zero parts.
 */
#include "Math/ComplexMath.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "Schematc/Units.h"

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kLog10E = 0.4342944819032518;

// -i log(u), formed as (arg u, -log |u|).
KComplex MinusILog(const KComplex& u) { return {ComplexArg(u), -std::log(ComplexAbs(u))}; }

// The principal square root by the polar form, as ComplexAsin and ComplexAcos take it.
KComplex PolarRoot(const KComplex& w) { return PolarToComplex(std::sqrt(ComplexAbs(w)), ComplexArg(w) / 2); }
}  // namespace

KComplex Conjugate(const KComplex& z) { return {z.re, -z.im}; }
KComplex operator-(const KComplex& z) { return {-z.re, -z.im}; }
KComplex operator+(const KComplex& a, const KComplex& b) { return {a.re + b.re, a.im + b.im}; }
KComplex operator-(const KComplex& a, const KComplex& b) { return {a.re - b.re, a.im - b.im}; }
KComplex& operator+=(KComplex& a, const KComplex& b) { return a = a + b; }
KComplex operator*(const KComplex& a, const KComplex& b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
KComplex& operator*=(KComplex& a, const KComplex& b) { return a = a * b; }
KComplex operator*(const KComplex& z, double x) { return {z.re * x, z.im * x}; }
KComplex operator*(double x, const KComplex& z) { return {x * z.re, x * z.im}; }
KComplex& operator*=(KComplex& z, double x) { return z = z * x; }

// Smith's method divides by the larger of |c| and |d| first, so c*c + d*d is never formed and
// cannot overflow. Example: (1,0)/(2,1) gives r = 0.5 and t = 2.5, so the result is (0.4, -0.2).
KComplex operator/(const KComplex& z, const KComplex& w) {
    const double a = z.re, b = z.im, c = w.re, d = w.im;
    if (std::fabs(d) <= std::fabs(c)) {
        const double r = d / c;
        const double t = c + r * d;
        return {(a + r * b) / t, (b - r * a) / t};
    }
    const double r = c / d;
    const double t = d + r * c;
    return {(r * a + b) / t, (r * b - a) / t};
}
KComplex& operator/=(KComplex& a, const KComplex& b) { return a = a / b; }
KComplex operator/(double x, const KComplex& w) { return KComplex{x, 0.0} / w; }

double ComplexNorm(const KComplex& z) { return z.re * z.re + z.im * z.im; }
double Square(double x) { return x * x; }

// Scaling by the larger part keeps the square from overflowing. Example: (3,4) gives 4 * sqrt(1 +
// 0.5625) = 5.
double ComplexAbs(const KComplex& z) {
    const double p = std::fabs(z.re), q = std::fabs(z.im);
    if (p == 0) return q;
    if (q == 0) return p;
    return p >= q ? p * std::sqrt(1 + Square(q / p)) : q * std::sqrt(1 + Square(p / q));
}

// The origin answers 0 for every signed zero, where atan2 would give plus or minus pi for a
// negative zero real part.
double ComplexArg(const KComplex& z) { return z.re == 0 && z.im == 0 ? 0.0 : std::atan2(z.im, z.re); }
KComplex ComplexExp(const KComplex& z) { return PolarToComplex(std::exp(z.re), z.im); }
KComplex ComplexLog(const KComplex& z) { return {std::log(ComplexAbs(z)), ComplexArg(z)}; }
KComplex ComplexLog10(const KComplex& z) {
    const KComplex l = ComplexLog(z);
    return {l.re * kLog10E, l.im * kLog10E};
}

// A zero base with positive p gives exact zero. Any other p goes to pow, so p = 0 gives modulus 1
// and p < 0 gives an infinite modulus.
KComplex ComplexPow(const KComplex& z, double p) {
    if (z.re == 0 && z.im == 0 && p > 0) return {};
    return PolarToComplex(std::pow(ComplexAbs(z), p), p * ComplexArg(z));
}

// A negative x takes log|x| + i pi as its logarithm. Example: x = -1 and w = (0.5, 0) give exp((0,
// pi/2)), about i.
KComplex ComplexPow(double x, const KComplex& w) {
    if (x == 0 && w.re > 0) return {};
    const double l = std::log(std::fabs(x));
    return x > 0 ? ComplexExp(l * w) : ComplexExp(KComplex{l, kPi} * w);
}

KComplex ComplexPow(const KComplex& z, const KComplex& w) {
    if (z.re == 0 && z.im == 0 && w.re > 0) return {};
    return ComplexExp(w * ComplexLog(z));
}

// A real z skips the polar form, so sqrt(-4) is exactly (0, 2) with no rounding left in the real
// part.
KComplex ComplexSqrt(const KComplex& z) {
    if (z.im != 0) return PolarToComplex(std::sqrt(ComplexAbs(z)), ComplexArg(z) / 2);
    return z.re >= 0 ? KComplex{std::sqrt(z.re), 0.0} : KComplex{0.0, std::sqrt(-z.re)};
}

KComplex ComplexSin(const KComplex& z) {
    const double a = z.re, b = z.im;
    if (a == 0) return {0.0, std::sinh(b)};
    if (b == 0) return {std::sin(a), 0.0};
    const double e = std::exp(b);
    // (e + 1/e)/2 and (e - 1/e)/2 are cosh b and sinh b, both from one exp call.
    return {std::sin(a) * ((e + 1 / e) / 2), std::cos(a) * ((e - 1 / e) / 2)};
}

KComplex ComplexCos(const KComplex& z) {
    const double a = z.re, b = z.im;
    if (b == 0) return {std::cos(a), 0.0};
    if (a == 0) return {std::cosh(b), 0.0};
    const double e = std::exp(b);
    return {std::cos(a) * ((e + 1 / e) / 2), -std::sin(a) * ((e - 1 / e) / 2)};
}

KComplex ComplexSinh(const KComplex& z) {
    const double a = z.re, b = z.im;
    if (a == 0) return {0.0, std::sin(b)};
    if (b == 0) return {std::sinh(a), 0.0};
    const double e = std::exp(a);
    return {std::cos(b) * ((e - 1 / e) / 2), std::sin(b) * ((e + 1 / e) / 2)};
}

KComplex ComplexCosh(const KComplex& z) {
    const double a = z.re, b = z.im;
    if (b == 0) return {std::cosh(a), 0.0};
    if (a == 0) return {std::cos(b), 0.0};
    const double e = std::exp(a);
    return {std::cos(b) * ((e + 1 / e) / 2), std::sin(b) * ((e - 1 / e) / 2)};
}

KComplex ComplexTan(const KComplex& z) {
    const double a = z.re, b = z.im;
    // Past |b| = 30 the imaginary part is plus or minus 1 to double precision. The real part then
    // takes its asymptote 2 sin 2a e^(-2|b|), which is set to zero past |b| = 200 rather than
    // computing an underflowing exp.
    if (b > 30) return {-2 * b < -400 ? 0.0 : 2 * std::sin(2 * a) * std::exp(-2 * b), 1.0};
    if (b < -30) return {2 * b < -400 ? 0.0 : 2 * std::sin(2 * a) * std::exp(2 * b), -1.0};
    if (b == 0) return {std::tan(a), 0.0};
    if (a == 0) return {0.0, std::tanh(b)};
    const double e = std::exp(b);
    // d equals 2 (cos 2a + cosh 2b), so the parts are sin 2a and sinh 2b over cos 2a + cosh 2b.
    const double d = Square(std::sin(a) * (1 / e - e)) + Square(std::cos(a) * (e + 1 / e));
    return {4 * std::sin(a) * std::cos(a) / d, (e - 1 / e) * (e + 1 / e) / d};
}

KComplex ComplexTanh(const KComplex& z) {
    const double a = z.re, b = z.im;
    // This mirrors ComplexTan with the parts swapped: past |a| = 30 the real part is plus or minus
    // 1.
    if (a > 30) return {1.0, -2 * a < -400 ? 0.0 : 2 * std::sin(2 * b) * std::exp(-2 * a)};
    if (a < -30) return {-1.0, 2 * a < -400 ? 0.0 : 2 * std::sin(2 * b) * std::exp(2 * a)};
    if (b == 0) return {std::tanh(a), 0.0};
    if (a == 0) return {0.0, std::tan(b)};
    const double h = std::exp(a);
    const double d = Square((h - 1 / h) * std::sin(b)) + Square((h + 1 / h) * std::cos(b));
    return {(h + 1 / h) * (h - 1 / h) / d, 4 * std::sin(b) * std::cos(b) / d};
}

KComplex ComplexAsin(const KComplex& z) {
    const KComplex r = PolarRoot(KComplex{1.0, 0.0} - z * z);
    // This is asin z = -i log(iz + sqrt(1 - z^2)), where {-z.im, z.re} is iz.
    return MinusILog(KComplex{-z.im, z.re} + r);
}

KComplex ComplexAcos(const KComplex& z) {
    const KComplex r = PolarRoot(KComplex{1.0, 0.0} - z * z);
    // This is acos z = -i log(z + i sqrt(1 - z^2)), where {-r.im, r.re} is i r.
    return MinusILog(z + KComplex{-r.im, r.re});
}

KComplex ComplexAtan(const KComplex& z) {
    const double a = z.re, b = z.im;
    const double d = a * a + Square(1 + b);
    // v is (1 + iz)/(1 - iz) written out, and atan z = -(i/2) log v. Example: z = 1 gives d = 2
    // and v = (0, 1), so the result is (pi/4, 0).
    const KComplex v{(1 - b * b - a * a) / d, 2 * a / d};
    return {ComplexArg(v) / 2, -std::log(ComplexAbs(v)) / 2};
}

std::ostream& operator<<(std::ostream& out, const KComplex& z) { return out << '(' << z.re << ", " << z.im << ')'; }

std::istream& operator>>(std::istream& in, KComplex& z) {
    double re = 0, im = 0;
    char c = 0;
    in >> c;
    // One non-blank character shows whether the parenthesised form follows; if it does not, the
    // character is put back and read as part of the number.
    if (in && c != '(') {
        in.putback(c);
        in >> re;
    } else if (in) {
        c = 0;
        in >> re >> c;
        if (in && c == ',') {
            c = 0;
            in >> im >> c;
        }
        // This is also reached when re or im fails to read, since c was reset to 0. badbit makes
        // fail() true, so z keeps its old value.
        if (c != ')') in.setstate(std::ios::badbit);
    }
    if (!in.fail()) z = {re, im};
    return in;
}
